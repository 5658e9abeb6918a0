// atan2: the angle is built in the first quadrant from the smaller coordinate over the larger
// (t in 0..1, as an exact pair quotient), then mirrored. atan t = atan c + atan u with c the
// nearest sixteenth to t and u = (t - c) / (1 + t c), |u| <= 1/32, whose series needs seven
// terms; atan c comes from a table of pairs.

#include <limits>

#include "platform/maths/exact.h"
#include "platform/maths/maths.h"
#include "platform/maths/tables.h"

namespace plat::maths {
namespace {

using exact::Pair;

// atan u = u - u^3/3 + u^5/5 - ... for |u| <= 1/32, to u^13 (the next term is below 2^-70 of
// u).
Pair atanSmall(Pair u) {
    const double z = u.hi * u.hi;
    double p = 1.0 / 13;
    p = 1.0 / 11 - z * p;
    p = 1.0 / 9 - z * p;
    p = 1.0 / 7 - z * p;
    p = 1.0 / 5 - z * p;
    p = 1.0 / 3 - z * p;
    return exact::fastTwoSum(u.hi, u.lo - u.hi * z * p);
}

// atan t for t (a pair) in 0..1.
Pair atanUnit(Pair t) {
    // t.hi is in 0..1, so adding a half and truncating rounds to the nearest sixteenth; the
    // table's results are held bit for bit, so this exact rounding stays.
    const int i = static_cast<int>(t.hi * 16.0 + 0.5);  // NOLINT(bugprone-incorrect-roundings)
    if (i == 0) return atanSmall(t);
    const double c = i / 16.0;
    // t - c is exact in its leading part (t lies within 1/32 of c, and c >= 1/16).
    const Pair numerator = exact::fastTwoSum(t.hi - c, t.lo);
    const Pair tc = exact::twoProduct(t.hi, c);
    const Pair denominator = exact::add({1.0, 0.0}, {tc.hi, tc.lo + t.lo * c});
    const Pair u = exact::divide(numerator, denominator);
    return exact::add(tables::kAtanOfSixteenths[i], atanSmall(u));
}

Pair subtract(Pair a, Pair b) {
    return exact::add(a, {-b.hi, -b.lo});
}

// The angle of (x, y) for x, y >= 0, finite, not both 0.
Pair firstQuadrant(double y, double x) {
    const bool steep = y > x;
    double num = steep ? x : y, den = steep ? y : x;  // num / den in 0..1
    Pair angle{0.0, 0.0};
    if (num < den * 0x1p-60) {
        angle = {num / den, 0.0};  // atan t = t (1 - t^2/3 + ...) rounds to t
    } else {
        // Only the ratio counts: bring the larger into 2^-400..2^500 (scaling by a power of two
        // is exact, and the smaller stays above 2^-461), so that the pair quotient's products
        // neither overflow nor underflow.
        if (den > 0x1p500) num *= 0x1p-600, den *= 0x1p-600;
        if (den < 0x1p-400) num *= 0x1p600, den *= 0x1p600;
        angle = atanUnit(exact::divide({num, 0.0}, {den, 0.0}));
    }
    return steep ? subtract(tables::kHalfPi, angle) : angle;
}

}  // namespace

double atan2(double y, double x) {
    if (x != x || y != y) return std::numeric_limits<double>::quiet_NaN();
    const bool negativeY = exact::bits(y) >> 63, negativeX = exact::bits(x) >> 63;
    const double ay = negativeY ? -y : y, ax = negativeX ? -x : x;
    constexpr double kInf = std::numeric_limits<double>::infinity();
    Pair angle;
    if (ax == kInf || ay == kInf) {
        angle = ax != kInf ? tables::kHalfPi : ay != kInf ? Pair{0.0, 0.0} : tables::kQuarterPi;
    } else if (ax == 0.0 && ay == 0.0) {
        angle = {0.0, 0.0};
    } else {
        angle = firstQuadrant(ay, ax);
    }
    if (negativeX) angle = subtract(tables::kPi, angle);
    const double a = angle.hi + angle.lo;
    return negativeY ? -a : a;
}

}  // namespace plat::maths
