#pragma once
// Error-free transformations: a sum or a product of two doubles as the rounded result plus the
// exact rounding error, and the pair of doubles (hi + lo) that the maths functions carry their
// intermediate values in. Each step is a handful of additions and multiplications, every one
// rounded to nearest exactly as IEEE 754 says, so the pairs come out the same on every machine.
// They rely on what the build guarantees: no fused multiply-add (-ffp-contract=off), no excess
// precision (FLT_EVAL_METHOD 0) and round-to-nearest.

#include <cfloat>
#include <cstdint>
#include <cstring>

#if defined(__FAST_MATH__)
#error "the maths functions need IEEE arithmetic: build without -ffast-math"
#endif
static_assert(FLT_EVAL_METHOD == 0,
              "the maths functions need double arithmetic without excess "
              "precision (SSE2 on 32-bit x86)");

namespace plat::maths::exact {

// hi + lo, |lo| at most half an ulp of hi.
struct Pair {
    double hi;
    double lo;
};

inline uint64_t bits(double x) {
    uint64_t u;
    std::memcpy(&u, &x, sizeof u);
    return u;
}

inline double fromBits(uint64_t u) {
    double x;
    std::memcpy(&x, &u, sizeof x);
    return x;
}

inline uint32_t bits(float x) {
    uint32_t u;
    std::memcpy(&u, &x, sizeof u);
    return u;
}

inline float fromBits(uint32_t u) {
    float x;
    std::memcpy(&x, &u, sizeof x);
    return x;
}

// 2^e for -1022 <= e <= 1023, built from its bits (no library call, no rounding).
inline double powerOfTwo(int e) {
    return fromBits(static_cast<uint64_t>(e + 1023) << 52);
}

// a + b exactly, whatever their sizes (Knuth's TwoSum).
inline Pair twoSum(double a, double b) {
    const double s = a + b;
    const double bb = s - a;
    const double err = (a - (s - bb)) + (b - bb);
    return {s, err};
}

// a + b exactly, when |a| >= |b| or a is 0 (Dekker's FastTwoSum).
inline Pair fastTwoSum(double a, double b) {
    const double s = a + b;
    return {s, b - (s - a)};
}

// a split into two halves of 26 bits each, so that products of halves are exact (Veltkamp).
// Valid for |a| below 2^995.
inline Pair split(double a) {
    const double c = 134217729.0 * a;  // 2^27 + 1
    const double hi = c - (c - a);
    return {hi, a - hi};
}

// a * b exactly, without a fused multiply-add (Dekker's TwoProduct). Valid while the product
// neither overflows nor falls below 2^-969 (its error term must stay a normal number).
inline Pair twoProduct(double a, double b) {
    const double p = a * b;
    const Pair x = split(a);
    const Pair y = split(b);
    const double err = ((x.hi * y.hi - p) + x.hi * y.lo + x.lo * y.hi) + x.lo * y.lo;
    return {p, err};
}

// a * a exactly (as twoProduct(a, a), with one split).
inline Pair twoSquare(double a) {
    const double p = a * a;
    const Pair x = split(a);
    const double err = ((x.hi * x.hi - p) + 2.0 * x.hi * x.lo) + x.lo * x.lo;
    return {p, err};
}

// Sum of two pairs, accurate to about 2^-104 of the result (the pairs add their hi parts
// exactly and their lo parts once rounded).
inline Pair add(Pair a, Pair b) {
    const Pair s = twoSum(a.hi, b.hi);
    return fastTwoSum(s.hi, s.lo + (a.lo + b.lo));
}

// Product of two pairs, accurate to about 2^-102 of the result.
inline Pair multiply(Pair a, Pair b) {
    const Pair p = twoProduct(a.hi, b.hi);
    return fastTwoSum(p.hi, p.lo + (a.hi * b.lo + a.lo * b.hi));
}

// Quotient of two pairs, accurate to about 2^-102 of the result.
inline Pair divide(Pair a, Pair b) {
    const double q = a.hi / b.hi;
    // The remainder a - q * b, exact in its leading part.
    const Pair qb = twoProduct(q, b.hi);
    const double r = (((a.hi - qb.hi) - qb.lo) + a.lo) - q * b.lo;
    return fastTwoSum(q, r / b.hi);
}

}  // namespace plat::maths::exact
