// Every constant of the maths functions recomputed with MPFR at 1400 bits. A failure prints the
// right value.

#include <gtest/gtest.h>

#if MARLOVEK_HAVE_MPFR

#include <mpfr.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include "platform/maths/tables.h"

namespace {

namespace tables = plat::maths::tables;
using plat::maths::exact::Pair;

// Holds one MPFR number at 1400 bits for the life of the object; copying is deleted because a
// copied mpfr_t would be cleared by both destructors.
class Big {
  public:
    Big() { mpfr_init2(v, 1400); }
    ~Big() { mpfr_clear(v); }
    Big(const Big&) = delete;
    Big& operator=(const Big&) = delete;
    mpfr_t v;
};

// hi = the double nearest v, lo = the double nearest v - hi.
Pair pairOf(const Big& v) {
    // The subtraction is done at 1400 bits, so lo is rounded from the full remainder v - hi, not
    // from a double difference.
    Big rest;
    const double hi = mpfr_get_d(v.v, MPFR_RNDN);
    mpfr_sub_d(rest.v, v.v, hi, MPFR_RNDN);
    return {hi, mpfr_get_d(rest.v, MPFR_RNDN)};
}

void expectPair(const Pair& got, const Big& exact, const char* name) {
    const Pair want = pairOf(exact);
    EXPECT_EQ(got.hi, want.hi) << name << ": want {" << std::hexfloat << want.hi << ", " << want.lo
                               << "}";
    EXPECT_EQ(got.lo, want.lo) << name << ": want {" << std::hexfloat << want.hi << ", " << want.lo
                               << "}";
}

TEST(MathsTables, TwoOverPiBits) {
    Big v;
    mpfr_const_pi(v.v, MPFR_RNDN);
    mpfr_ui_div(v.v, 2, v.v, MPFR_RNDN);
    // Each turn shifts the next 64 fraction bits of 2/pi above the binary point, takes them as
    // word k and keeps only the fraction; 20 words use 1280 of the 1400 bits.
    for (int k = 0; k < 20; ++k) {
        mpfr_mul_2ui(v.v, v.v, 64, MPFR_RNDN);
        Big whole;
        mpfr_floor(whole.v, v.v);
        mpfr_sub(v.v, v.v, whole.v, MPFR_RNDN);
        // The 64-bit word, as two halves.
        Big half;
        // The word is read as two 32-bit halves because mpfr_get_ui returns an unsigned long,
        // which can be only 32 bits wide.
        mpfr_div_2ui(half.v, whole.v, 32, MPFR_RNDN);
        mpfr_floor(half.v, half.v);
        const uint64_t high = mpfr_get_ui(half.v, MPFR_RNDN);
        mpfr_mul_2ui(half.v, half.v, 32, MPFR_RNDN);
        mpfr_sub(half.v, whole.v, half.v, MPFR_RNDN);
        const uint64_t word = high << 32 | mpfr_get_ui(half.v, MPFR_RNDN);
        EXPECT_EQ(tables::kTwoOverPiBits[k], word) << "word " << k;
    }
}

TEST(MathsTables, PiAndItsParts) {
    Big pi, v;
    mpfr_const_pi(pi.v, MPFR_RNDN);
    expectPair(tables::kPi, pi, "pi");
    mpfr_div_2ui(v.v, pi.v, 1, MPFR_RNDN);
    expectPair(tables::kHalfPi, v, "pi/2");
    mpfr_div_2ui(v.v, pi.v, 2, MPFR_RNDN);
    expectPair(tables::kQuarterPi, v, "pi/4");
    mpfr_ui_div(v.v, 2, pi.v, MPFR_RNDN);
    EXPECT_EQ(tables::kTwoOverPi, mpfr_get_d(v.v, MPFR_RNDN));
    // Three parts of 33 bits (so that k times each is exact for k below 2^20), the rest within
    // 2^-155 of pi/2.
    mpfr_div_2ui(v.v, pi.v, 1, MPFR_RNDN);
    // Subtracts all four parts from pi/2 in turn; only the first three are checked for width,
    // since the fourth carries the remainder.
    for (int i = 0; i < 4; ++i) {
        if (i < 3) {
            uint64_t u;
            std::memcpy(&u, &tables::kHalfPiPart[i], sizeof u);
            // A double keeps 53 significant bits, so 20 zero low fraction bits leave at most 33.
            EXPECT_EQ(u & ((1ull << 20) - 1), 0u) << "part " << i << " has more than 33 bits";
        }
        mpfr_sub_d(v.v, v.v, tables::kHalfPiPart[i], MPFR_RNDN);
    }
    // Only the size of what remains matters, whichever side of pi/2 the sum of the parts falls.
    mpfr_abs(v.v, v.v, MPFR_RNDN);
    EXPECT_LT(mpfr_get_d(v.v, MPFR_RNDN), 0x1p-155);
}

TEST(MathsTables, ArctangentsOfSixteenths) {
    // Seventeen entries, from atan(0) to atan(16/16), which is pi/4.
    for (int i = 0; i <= 16; ++i) {
        Big v;
        mpfr_set_ui(v.v, i, MPFR_RNDN);
        mpfr_div_ui(v.v, v.v, 16, MPFR_RNDN);
        mpfr_atan(v.v, v.v, MPFR_RNDN);
        const std::string name = "atan(" + std::to_string(i) + "/16)";
        expectPair(tables::kAtanOfSixteenths[i], v, name.c_str());
    }
}

TEST(MathsTables, InverseFactorialsRoundedOnce) {
    // 1/n! is formed at 1400 bits and rounded to a double only once, in mpfr_get_d.
    for (int n = 0; n <= 18; ++n) {
        Big v;
        mpfr_fac_ui(v.v, n, MPFR_RNDN);
        mpfr_ui_div(v.v, 1, v.v, MPFR_RNDN);
        EXPECT_EQ(tables::inverseFactorial(n), mpfr_get_d(v.v, MPFR_RNDN)) << n << "!";
    }
}

}  // namespace

#endif
