// The proof that float sin and cos are correctly rounded: every one of the 2^32 floats, against
// the 64-bit-mantissa long double of the x87 unit where it decides (glibc's sincosl, within a
// couple of its ulps, so anything 2^-60 away from a halfway point between floats is certain) and
// against MPFR where it does not. It takes some minutes, so it is not part of the suite; run it
// by hand after any change of platform/maths:
//   build/tests/test_maths --gtest_also_run_disabled_tests --gtest_filter='*EveryFloat*'

#include <gtest/gtest.h>

#if MARLOVEK_HAVE_MPFR && defined(__GLIBC__) && (defined(__x86_64__) || defined(__i386__))

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "maths/reference.h"
#include "platform/maths/maths.h"

namespace {

namespace m = plat::maths;

static_assert(LDBL_MANT_DIG == 64);

// The float nearest v, if v's error of a few of its ulps cannot change it; else NaN.
float certainFloat(long double v) {
    const float f = static_cast<float>(v);
    if (static_cast<float>(v * (1.0L + 0x1p-60L)) != f) return NAN;
    if (static_cast<float>(v * (1.0L - 0x1p-60L)) != f) return NAN;
    return f;
}

TEST(SinCos, DISABLED_EveryFloatIsCorrectlyRounded) {
    maths_test::Reference ref;
    long undecided = 0, wrong = 0, checked = 0;
    for (uint64_t u = 0; u < (1ull << 32); ++u) {
        const auto bits = static_cast<uint32_t>(u);
        float x;
        std::memcpy(&x, &bits, sizeof x);
        if (!std::isfinite(x)) continue;
        long double s, c;
        sincosl(x, &s, &c);
        const float sin = m::sin(x), cos = m::cos(x);
        for (int which = 0; which < 2; ++which) {
            const float got = which ? cos : sin;
            float want = certainFloat(which ? c : s);
            if (std::isnan(want)) {
                ++undecided;
                which ? ref.cos(x) : ref.sin(x);
                want = ref.nearestFloat();
            }
            if (std::memcmp(&got, &want, sizeof got) != 0) {
                if (++wrong < 20)
                    std::printf("%s(%a): %a, the nearest is %a\n", which ? "cos" : "sin", x, got,
                                want);
            }
        }
        ++checked;
    }
    std::printf("%ld floats, %ld results decided by MPFR, %ld not correctly rounded\n", checked,
                undecided, wrong);
    EXPECT_EQ(wrong, 0);
}

}  // namespace

#endif
