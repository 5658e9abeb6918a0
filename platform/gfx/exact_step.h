#pragma once
// Exact values of affine functions at pixel centres.
//
// An attribute interpolated over a triangle is the fraction N / D of two integers, where N is
// affine in the pixel position and D is the triangle's doubled area in fixed-point units. It is
// kept as q + r / D with 0 <= r < D, so stepping from one pixel to the next adds integers and
// never drifts: every pixel gets floor(N / D), the same value whichever triangle or road
// computed it.

#include <cstdint>

namespace plat::gfx {

using Wide = __int128;

// floor(n / d) for d > 0, modulo 2^64 when it does not fit.
inline int64_t floorDiv(Wide n, int64_t d) {
    if (n == static_cast<int64_t>(n)) {  // the common case, without a 128-bit division
        const int64_t m = static_cast<int64_t>(n);
        int64_t q = m / d;
        if (m % d != 0 && m < 0) --q;
        return q;
    }
    Wide q = n / d;
    if (n % d != 0 && n < 0) --q;
    return static_cast<int64_t>(static_cast<unsigned __int128>(q));
}
inline int64_t floorDiv64(int64_t n, int64_t d) {
    int64_t q = n / d;
    if (n % d != 0 && (n < 0) != (d < 0)) --q;
    return q;
}
// ceil(n / d) for d > 0.
inline int64_t ceilDiv64(int64_t n, int64_t d) {
    return -floorDiv64(-n, d);
}

struct ExactStep {
    int64_t dq = 0, dr = 0;
};

struct ExactValue {
    int64_t q = 0, r = 0;
    // Wrapping arithmetic: a step past the last pixel of a sliver may leave the range, the
    // values inside it are exact.
    void step(const ExactStep& s, int64_t den) {
        r += s.dr;
        // Without a branch: the carry is as likely as not along a fractional slope.
        const int64_t carry = -static_cast<int64_t>(r >= den);  // 0 or -1
        r -= den & carry;
        q = static_cast<int64_t>(static_cast<uint64_t>(q) + static_cast<uint64_t>(s.dq) -
                                 static_cast<uint64_t>(carry));
    }
};

// The step that undoes `s` (0 <= s.dr < den): -(dq + dr / den) as a quotient and a remainder.
inline ExactStep negated(const ExactStep& s, int64_t den) {
    const uint64_t dq = static_cast<uint64_t>(s.dq);  // wrapping, as ExactValue::step
    if (s.dr == 0) return ExactStep{static_cast<int64_t>(0 - dq), 0};
    return ExactStep{static_cast<int64_t>(~dq), den - s.dr};
}

inline ExactValue exactValue(Wide num, int64_t den) {
    if (num == static_cast<int64_t>(num)) {  // the common case, without a 128-bit division
        const int64_t n = static_cast<int64_t>(num);
        int64_t q = n / den;
        if (n % den != 0 && n < 0) --q;
        return ExactValue{q, n - q * den};
    }
    Wide q = num / den;
    if (num % den != 0 && num < 0) --q;
    ExactValue v;
    v.q = static_cast<int64_t>(static_cast<unsigned __int128>(q));
    v.r = static_cast<int64_t>(num - q * den);
    return v;
}
inline ExactStep exactStep(Wide num, int64_t den) {
    const ExactValue v = exactValue(num, den);
    return ExactStep{v.q, v.r};
}

}  // namespace plat::gfx
