#include "platform/maths/reduce.h"

#include <bit>
#include <cstdint>

#include "platform/maths/tables.h"

namespace plat::maths {
namespace {

using exact::Pair;

// Below this the multiple k of pi/2 stays under 2^20, so k times each 33-bit part of pi/2 is
// exact.
constexpr double kMediumLimit = 0x1.8p20;

// 0x1.8p52: adding it to a number below 2^51 in magnitude rounds that number to a whole one,
// which the low bits of the sum then hold.
constexpr double kRoundingShifter = 0x1.8p52;

// Cody and Waite's reduction with pi/2 in four parts: k * each of the first three is exact,
// the differences are carried as exact pairs, and only the fourth part's tiny product rounds.
Reduced reduceMedium(double x) {
    const double shifted = x * tables::kTwoOverPi + kRoundingShifter;
    const double k = shifted - kRoundingShifter;
    const auto quadrant = static_cast<unsigned>(exact::bits(shifted) & 3);
    const double* part = tables::kHalfPiPart;
    const double a = x - k * part[0];  // exact: x and k * part[0] are within a factor 2
    const Pair b = exact::twoSum(a, -(k * part[1]));
    const Pair c = exact::twoSum(b.hi, -(k * part[2]));
    const double tail = (b.lo + c.lo) - k * part[3];
    return {quadrant, exact::twoSum(c.hi, tail)};
}

// The high and low 64 bits of a * b.
void multiply64(uint64_t a, uint64_t b, uint64_t& high, uint64_t& low) {
    const uint64_t a0 = a & 0xFFFFFFFFu, a1 = a >> 32;
    const uint64_t b0 = b & 0xFFFFFFFFu, b1 = b >> 32;
    const uint64_t p00 = a0 * b0, p01 = a0 * b1, p10 = a1 * b0, p11 = a1 * b1;
    const uint64_t middle = (p00 >> 32) + (p01 & 0xFFFFFFFFu) + (p10 & 0xFFFFFFFFu);
    low = (middle << 32) | (p00 & 0xFFFFFFFFu);
    high = p11 + (p01 >> 32) + (p10 >> 32) + (middle >> 32);
}

// Bits of 2/pi as 64-bit words from bit index `first` (bit 1 is the first after the binary
// point; bits at 0 and before are the zeros of the whole part).
uint64_t twoOverPiWord(int first) {
    // Word w of the padded sequence holds bits 64w - 63 .. 64w: word 0 is all zeros.
    const int position = first + 63;
    const int w = position >> 6, shift = position & 63;
    auto word = [](int i) { return i == 0 ? 0 : tables::kTwoOverPiBits[i - 1]; };
    if (shift == 0) return word(w);
    return (word(w) << shift) | (word(w + 1) >> (64 - shift));
}

// Payne and Hanek's reduction, in whole numbers: x = m * 2^e with a 53-bit m, and x * 2/pi
// modulo 4 is m times the 192 bits of 2/pi that start where x's weight reaches 2 (the bits
// before add multiples of 4), taken modulo 2^192: a number of quarter turns with 190 bits
// after its point. The two top bits are the quadrant, the other 190 the fraction, exact to far
// beyond what the closest double to a multiple of pi/2 (about 2^-61 of it away) needs.
Reduced reduceLarge(double x) {
    const uint64_t u = exact::bits(x);
    const int e = static_cast<int>(u >> 52) - 1075;  // x >= 2^20, so x is normal
    const uint64_t m = (u & 0xFFFFFFFFFFFFFull) | (1ull << 52);
    const uint64_t w0 = twoOverPiWord(e - 1), w1 = twoOverPiWord(e + 63),
                   w2 = twoOverPiWord(e + 127);
    uint64_t h2, l2, h1, l1, h0, l0;
    multiply64(m, w2, h2, l2);
    multiply64(m, w1, h1, l1);
    multiply64(m, w0, h0, l0);  // h0 counts whole turns only
    uint64_t f0 = l2;
    uint64_t f1 = h2 + l1;
    uint64_t f2 = h1 + l0 + (f1 < h2 ? 1 : 0);
    unsigned quadrant = static_cast<unsigned>(f2 >> 62);
    f2 &= 0x3FFFFFFFFFFFFFFFull;
    // The nearest quadrant: from half a quarter turn on, the fraction counts back from the next
    // one (2^190 - fraction, negative).
    const bool negative = (f2 >> 61) != 0;
    if (negative) {
        ++quadrant;
        const bool carry0 = f0 == 0;
        f0 = ~f0 + 1;
        const bool carry1 = carry0 && f1 == 0;
        f1 = ~f1 + (carry0 ? 1 : 0);
        f2 = (~f2 + (carry1 ? 1 : 0)) & 0x3FFFFFFFFFFFFFFFull;
    }
    if ((f2 | f1 | f0) == 0) return {quadrant & 3, {0.0, 0.0}};
    // Shift the leading one to the top of the 192 bits, then take 53 bits exactly and the next
    // 64 rounded: fraction = (top * 2^128 + next * 2^64) * 2^(-lead - 190).
    const int lead = f2   ? std::countl_zero(f2)
                     : f1 ? 64 + std::countl_zero(f1)
                          : 128 + std::countl_zero(f0);
    for (int n = lead; n > 0;) {
        const int step = n < 64 ? n : 63;
        f2 = (f2 << step) | (f1 >> (64 - step));
        f1 = (f1 << step) | (f0 >> (64 - step));
        f0 <<= step;
        n -= step;
    }
    const double hi = static_cast<double>(f2 >> 11);  // exact: 53 bits
    const double lo = static_cast<double>(((f2 & 0x7FF) << 53) | (f1 >> 11));
    Pair fraction =
        exact::fastTwoSum(hi * exact::powerOfTwo(-51 - lead), lo * exact::powerOfTwo(-115 - lead));
    if (negative) fraction = {-fraction.hi, -fraction.lo};
    return {quadrant & 3, exact::multiply(fraction, tables::kHalfPi)};
}

}  // namespace

Reduced reduceHalfPi(double x) {
    return x < kMediumLimit ? reduceMedium(x) : reduceLarge(x);
}

}  // namespace plat::maths
