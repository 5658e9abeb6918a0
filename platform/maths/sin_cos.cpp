// sin and cos: the argument is reduced to r in about -pi/4..pi/4 and a quadrant (reduce.h),
// then sin r and cos r come from their Taylor series, the leading terms carried as exact pairs
// and only the small rest in plain doubles. The series' coefficients are the reciprocals of the
// factorials, each rounded once; to the 17th and 18th power their truncation is below 2^-63 of
// the result on |r| <= pi/4.

#include <limits>

#include "platform/maths/exact.h"
#include "platform/maths/maths.h"
#include "platform/maths/reduce.h"
#include "platform/maths/tables.h"

namespace plat::maths {
namespace {

using exact::Pair;

// 1 / n!, computed while compiling.
template <int n>
constexpr double kInverseFactorial = tables::inverseFactorial(n);

// Below this |x|, sin x rounds to x and cos x to 1 (the next terms are below a quarter ulp),
// for doubles and floats alike.
constexpr double kTiny = 0x1p-27;

constexpr double kSixth[2] = {0x1.5555555555555p-3, 0x1.5555555555555p-57};  // 1/6 as a pair

// sin r = r - r^3/6 + r^5 * (1/5! - r^2/7! + ... + r^12/17!).
Pair sinKernel(Pair r) {
    const Pair z = exact::twoSquare(r.hi);
    // r^3 and r^3 / 6 as pairs.
    const Pair hiCubed = exact::twoProduct(r.hi, z.hi);
    const Pair cube = exact::fastTwoSum(hiCubed.hi, hiCubed.lo + r.hi * z.lo);
    const Pair third = exact::multiply(cube, {kSixth[0], kSixth[1]});
    const double z2 = z.hi;
    double p = kInverseFactorial<17>;
    p = kInverseFactorial<15> - z2 * p;
    p = kInverseFactorial<13> - z2 * p;
    p = kInverseFactorial<11> - z2 * p;
    p = kInverseFactorial<9> - z2 * p;
    p = kInverseFactorial<7> - z2 * p;
    p = kInverseFactorial<5> - z2 * p;
    const double rest = cube.hi * z2 * p;
    // sin(hi + lo) = sin hi + lo cos hi, and cos hi = 1 - hi^2/2 well enough for lo's share.
    const Pair head = exact::fastTwoSum(r.hi, -third.hi);
    const double tail = head.lo + ((rest - third.lo) + r.lo * (1.0 - 0.5 * z2));
    return exact::fastTwoSum(head.hi, tail);
}

// cos r = 1 - r^2/2 + r^4/24 - r^6 * (1/6! - r^2/8! + ... + r^12/18!).
Pair cosKernel(Pair r) {
    const Pair square = exact::twoSquare(r.hi);
    const double z = square.hi;
    const double zLo = square.lo + 2.0 * r.hi * r.lo;  // r^2 = z + zLo
    const double half = 0.5 * z;
    const double w = 1.0 - half;
    const double wError = (1.0 - w) - half;  // exact: 1 - w is exact and so is the difference
    const Pair zSquared = exact::twoSquare(z);
    const Pair fourth =
        exact::multiply({zSquared.hi, zSquared.lo + 2.0 * z * zLo}, {kSixth[0], kSixth[1]});
    double q = kInverseFactorial<18>;
    q = kInverseFactorial<16> - z * q;
    q = kInverseFactorial<14> - z * q;
    q = kInverseFactorial<12> - z * q;
    q = kInverseFactorial<10> - z * q;
    q = kInverseFactorial<8> - z * q;
    q = kInverseFactorial<6> - z * q;
    const double rest = zSquared.hi * z * q;
    // fourth is r^4/6; a quarter of it is exact.
    const Pair head = exact::fastTwoSum(w, 0.25 * fourth.hi);
    const double tail = head.lo + (((wError - 0.5 * zLo) + 0.25 * fourth.lo) - rest);
    return exact::fastTwoSum(head.hi, tail);
}

Pair negate(Pair a) {
    return {-a.hi, -a.lo};
}

struct SinCos {
    Pair sine, cosine;
};

enum Want { kSine = 1, kCosine = 2 };

// sin and cos of a finite x (only those asked for are computed).
SinCos sinCosPairs(double x, int want) {
    const bool negative = x < 0;
    const double ax = negative ? -x : x;
    if (ax < kTiny) return {{x, 0.0}, {1.0, 0.0}};
    const Reduced reduced = reduceHalfPi(ax);
    const unsigned q = reduced.quadrant;
    // Quadrant 1 swaps the two (sin = cos r, cos = -sin r), quadrant 2 negates both.
    const bool sineFromCos = (q & 1) != 0;
    Pair s{}, c{};
    if (want & (sineFromCos ? kCosine : kSine)) s = sinKernel(reduced.r);
    if (want & (sineFromCos ? kSine : kCosine)) c = cosKernel(reduced.r);
    SinCos out;
    out.sine = sineFromCos ? c : s;
    out.cosine = sineFromCos ? negate(s) : c;
    if (q & 2) out.sine = negate(out.sine), out.cosine = negate(out.cosine);
    if (negative) out.sine = negate(out.sine);
    return out;
}

bool finite(double x) {
    return x - x == 0.0;  // NaN - NaN and inf - inf are NaN
}

// The float nearest hi + lo: the conversion rounds hi, and only when hi lies exactly halfway
// between two floats does lo decide (it cannot move the sum past any other halfway point).
float nearestFloat(Pair v) {
    const float f = static_cast<float>(v.hi);
    const double back = f;
    if (back == v.hi || v.lo == 0.0) return f;
    const bool awayFromZero = (v.hi < 0) == (v.hi < back);  // hi lies beyond f, seen from 0
    const float g = exact::fromBits(exact::bits(f) + (awayFromZero ? 1u : 0xFFFFFFFFu));
    if (v.hi != (back + static_cast<double>(g)) * 0.5) return f;
    return ((v.lo > 0) == (static_cast<double>(g) > back)) ? g : f;
}

// Floats first take a quick road in plain doubles: the argument reduced like reduceHalfPi's
// medium road but with rounded differences, and the series without pairs. Its result is within
// 2^-50 of the exact value, relatively (each step errs by a few 2^-53, and no float lies closer
// to a multiple of pi/2 than 2^-30, so the rounded products of pi/2's tail stay negligible);
// when the result 2^-46 either way still rounds to the same float, that float is the nearest.
// Otherwise (about one argument in two million) the pair road decides. The run over every
// float proves both roads together.
constexpr double kQuickError = 0x1p-46;

double quickSin(double r, double z) {
    double p = kInverseFactorial<17>;
    p = kInverseFactorial<15> - z * p;
    p = kInverseFactorial<13> - z * p;
    p = kInverseFactorial<11> - z * p;
    p = kInverseFactorial<9> - z * p;
    p = kInverseFactorial<7> - z * p;
    p = kInverseFactorial<5> - z * p;
    p = kInverseFactorial<3> - z * p;
    return r - r * z * p;
}

double quickCos(double z) {
    double q = kInverseFactorial<18>;
    q = kInverseFactorial<16> - z * q;
    q = kInverseFactorial<14> - z * q;
    q = kInverseFactorial<12> - z * q;
    q = kInverseFactorial<10> - z * q;
    q = kInverseFactorial<8> - z * q;
    q = kInverseFactorial<6> - z * q;
    q = kInverseFactorial<4> - z * q;
    return (1.0 - 0.5 * z) + z * z * q;
}

// The float nearest y if y's error cannot change it.
bool settled(double y, float& out) {
    const double margin = (y < 0 ? -y : y) * kQuickError;
    const float f = static_cast<float>(y);
    if (static_cast<float>(y - margin) != f || static_cast<float>(y + margin) != f) return false;
    out = f;
    return true;
}

// sin and cos of a finite float by the quick road; false when it cannot tell.
bool quickSinCos(float x, float& sine, float& cosine) {
    const double xd = x;
    const bool negative = xd < 0;
    const double ax = negative ? -xd : xd;
    if (ax < kTiny || ax >= 0x1.8p20) return false;
    const double shifted = ax * tables::kTwoOverPi + 0x1.8p52;
    const double k = shifted - 0x1.8p52;
    const auto q = static_cast<unsigned>(exact::bits(shifted) & 3);
    const double* part = tables::kHalfPiPart;
    const double r = (((ax - k * part[0]) - k * part[1]) - k * part[2]) - k * part[3];
    const double z = r * r;
    const double s = quickSin(r, z), c = quickCos(z);
    double sy = (q & 1) ? c : s, cy = (q & 1) ? -s : c;
    if (q & 2) sy = -sy, cy = -cy;
    if (negative) sy = -sy;
    return settled(sy, sine) && settled(cy, cosine);
}

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr float kNaNf = std::numeric_limits<float>::quiet_NaN();

}  // namespace

double sin(double x) {
    return finite(x) ? sinCosPairs(x, kSine).sine.hi : kNaN;
}

double cos(double x) {
    return finite(x) ? sinCosPairs(x, kCosine).cosine.hi : kNaN;
}

void sinCos(double x, double& sine, double& cosine) {
    if (!finite(x)) {
        sine = cosine = kNaN;
        return;
    }
    const SinCos both = sinCosPairs(x, kSine | kCosine);
    sine = both.sine.hi;
    cosine = both.cosine.hi;
}

float sin(float x) {
    float s, c;
    sinCos(x, s, c);
    return s;
}

float cos(float x) {
    float s, c;
    sinCos(x, s, c);
    return c;
}

void sinCos(float x, float& sine, float& cosine) {
    if (!finite(x)) {
        sine = cosine = kNaNf;
        return;
    }
    if (quickSinCos(x, sine, cosine)) return;
    const SinCos both = sinCosPairs(x, kSine | kCosine);
    sine = nearestFloat(both.sine);
    cosine = nearestFloat(both.cosine);
}

}  // namespace plat::maths
