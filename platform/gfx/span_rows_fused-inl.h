// The vector rows' fused kernels (span_rows_simd.cpp): sample, modulate and blend in one pass,
// for the rows of a rectangle (drawTaps) and of a turned quad (drawAffineRows).

#if defined(PLATFORM_GFX_SPAN_ROWS_FUSED_INL_H_) == defined(HWY_TARGET_TOGGLE)
#ifdef PLATFORM_GFX_SPAN_ROWS_FUSED_INL_H_
#undef PLATFORM_GFX_SPAN_ROWS_FUSED_INL_H_
#else
#define PLATFORM_GFX_SPAN_ROWS_FUSED_INL_H_
#endif

#include <hwy/highway.h>

#include "platform/gfx/exact_step.h"
#include "platform/gfx/span_rows.h"
#include "platform/gfx/span_rows_blend-inl.h"
#include "platform/gfx/span_rows_lanes-inl.h"
#include "platform/gfx/span_rows_sample-inl.h"
#include "platform/gfx/span_rows_step-inl.h"

HWY_BEFORE_NAMESPACE();
namespace plat::gfx::rows {
namespace HWY_NAMESPACE {

#if HWY_TARGET != HWY_SCALAR

// A vector of samples (blue and red, green and alpha in 16-bit lanes) modulated by the diffuse
// colour (its channels in colourEven and colourOdd) where `modulate`, and blended with `kind`
// into the channels `mask` of the first `rest` pixels at p. The kernels make the vectors once,
// outside their loops.
template <bool r565>
HWY_INLINE void ShadeVector(BlendKind kind, bool modulate, V16 colourEven, V16 colourOdd, V32 mask,
                            V16 even, V16 odd, uint8_t* p, size_t rest) {
    if (modulate) {
        even = Modulated(even, colourEven);
        odd = Modulated(odd, colourOdd);
    }
    BlendVectorOf<r565>(kind, p, Join(even, odd), mask, rest);
}

// The samples of one of a rectangle's rows at columns i0 and i1 (weights w of i1): with
// `table`, picked by lane permutes from the texel rows' columns `first` on (topRow and
// bottomRow); else gathered.
template <bool table>
HWY_INLINE void TapSamples(const uint32_t* top, const uint32_t* bottom, V32 fv, V32 topRow,
                           V32 bottomRow, VI32 origin, VI32 a, VI32 b, V32 w, V16& even, V16& odd) {
    if constexpr (table) {
        const D32 d32;
        const auto ia = hn::IndicesFromVec(d32, hn::BitCast(d32, hn::Sub(a, origin)));
        const auto ib = hn::IndicesFromVec(d32, hn::BitCast(d32, hn::Sub(b, origin)));
        BilinearHalves(hn::TableLookupLanes(topRow, ia), hn::TableLookupLanes(topRow, ib),
                       hn::TableLookupLanes(bottomRow, ia), hn::TableLookupLanes(bottomRow, ib), w,
                       fv, even, odd);
    } else {
        GatheredTaps(top, bottom, fv, a, b, w, even, odd);
    }
}

// A rectangle's rows from its column taps. Where the columns a row reads fit in one vector,
// each texel row is loaded once and the texels are picked by lane permutes; elsewhere they
// are gathered.
template <bool r565, bool table>
void DrawTapsRun(const Target& target, const TapRows& rows, const int32_t* i0, const int32_t* i1,
                 const int32_t* f, int32_t first, int32_t last, uint32_t diffuse) {
    const D32 d32;
    const DI32 di;
    const size_t n = hn::Lanes(d32);
    constexpr size_t bpp = kPixelBytes<r565>;
    const BlendKind kind = target.kind;
    const bool modulate = diffuse != 0xFFFFFFFFu;
    const V32 colour = hn::Set(d32, diffuse);
    const V16 colourEven = EvenChannels(colour), colourOdd = OddChannels(colour);
    const V32 mask = hn::Set(d32, target.writeMask & 0x00FFFFFFu);
    const VI32 origin = hn::Set(di, first);
    const size_t columns = static_cast<size_t>(last - first) + 1;
    const size_t count = static_cast<size_t>(target.count);
    uint8_t* pixels = target.pixels;
    for (int k = 0; k < rows.count; ++k, pixels += rows.pitch) {
        const uint32_t* top = rows.texels + rows.top[k];
        const uint32_t* bottom = rows.texels + rows.bottom[k];
        const V32 fv = hn::Set(d32, static_cast<uint32_t>(rows.fv[k]));
        V32 topRow = hn::Zero(d32), bottomRow = hn::Zero(d32);
        if constexpr (table) {
            topRow = LoadPadded(d32, top + first, columns, 0u);
            bottomRow = LoadPadded(d32, bottom + first, columns, 0u);
        }
        ForEachVector(count, n, [&](size_t i, size_t rest) ROWS_INLINE_BODY {
            // Lanes beyond the run read the run's first columns with weight 0.
            V16 even, odd;
            TapSamples<table>(top, bottom, fv, topRow, bottomRow, origin,
                              LoadPadded(di, i0 + i, rest, i0[i]),
                              LoadPadded(di, i1 + i, rest, i1[i]),
                              hn::BitCast(d32, LoadPadded(di, f + i, rest, 0)), even, odd);
            ShadeVector<r565>(kind, modulate, colourEven, colourOdd, mask, even, odd,
                              pixels + i * bpp, rest);
        });
    }
}

void DrawTaps(const Target& target, const TapRows& rows, const int32_t* i0, const int32_t* i1,
              const int32_t* f, int32_t first, int32_t last, uint32_t diffuse) {
    const bool table = last - first < static_cast<int32_t>(hn::Lanes(D32()));
    WithFormat(target.r565, [&](auto r565) {
        constexpr bool kR565 = decltype(r565)::value;
        if (table)
            DrawTapsRun<kR565, true>(target, rows, i0, i1, f, first, last, diffuse);
        else
            DrawTapsRun<kR565, false>(target, rows, i0, i1, f, first, last, diffuse);
    });
}

// The turned-quad kernel.
//
// Per row, each part's s and t start from its first pixel with the lane table and step a
// vector at a time in registers; a vector that straddles the parts takes its lanes from both.
// The second part's values are started the vector before its first pixel (stepped back by its
// offset in that vector) so that they stay aligned with the vectors.
//
// The vectors of all the rows form one stream, worked in two stages a vector apart: the texels
// of the next vector are gathered before the samples of this one are weighted, modulated and
// blended. A gather waits long for its texels, and a row has only two or three vectors; with
// the next vector's gathers under way during this one's arithmetic the waits overlap, across
// rows too.

// Where the stream is: row r, its vector at pixel i, the row's pixels, where its second part
// starts and the vector that part's values start at. `kTwoParts`: rows may have two parts.
template <bool kTwoParts>
struct AffineCursor {
    int r = 0;
    size_t i = 0, total = 0, split = 0, vectorB = 0;

    void startRow(const AffineRow& row, size_t n) {
        i = 0;
        total = static_cast<size_t>(row.count);
        split = static_cast<size_t>(row.split);
        vectorB = split / n * n;
    }
    bool hasSecondPart() const { return kTwoParts && split < total; }
    // The lanes of the vector at i that are in the first part (n or more: all of them).
    size_t lanesInFirst() const { return split > i ? split - i : 0; }
    // The lanes of the vector at i that are in the row.
    size_t lanes(size_t n) const { return total - i < n ? total - i : n; }
    // Whether a row's last vector has at most half the lanes.
    bool lastIsShort(size_t n) const { return total - i <= n / 2; }
    // Whether each part's values step on after the vector at i: it is not the row's last, and
    // the part goes on (the first) or has begun (the second).
    bool firstStepsOn(size_t n) const { return i + n < total && (!kTwoParts || i + n < split); }
    bool secondStepsOn(size_t n) const { return kTwoParts && i + n < total && i >= vectorB; }
    // On to the next vector; true where that starts a new row (of the `count`).
    bool next(size_t n, int count) {
        i += n;
        if (i < total) return false;
        return ++r < count;
    }
};

// One coordinate (s or t) of a part: its lanes' exact values (q, r), and the step of a whole
// vector (stepQ, stepR over den), started at (q0, r0) on the part's first pixel.
HWY_INLINE void StartAxis(const LaneSteps& st, uint32_t q0, uint32_t r0, size_t n, V32& q, V32& r,
                          V32& stepQ, V32& stepR, V32& den) {
    const D32 d32;
    den = hn::Set(d32, static_cast<uint32_t>(st.den));
    stepQ = hn::Set(d32, static_cast<uint32_t>(st.q[n]));
    stepR = hn::Set(d32, st.r[n]);
    StartLanes(st, q0, r0, den, q, r);
}

// The value `offset` steps before (q, r): a step by the negated step of `offset` pixels.
HWY_INLINE ExactValue StepBack(const LaneSteps& st, int32_t q, uint32_t r, size_t offset) {
    ExactValue v{q, r};
    v.step(negated(ExactStep{st.q[offset], st.r[offset]}, st.den), st.den);
    return v;
}

// The coordinates of a vector whose first `lanesInFirst` lanes are in the first part (s and t
// of the first part in sa, ta; of the second in sb, tb).
template <bool kTwoParts>
HWY_INLINE void Coordinates(size_t lanesInFirst, V32 sa, V32 ta, V32 sb, V32 tb, VI32& s, VI32& t) {
    const D32 d32;
    const DI32 di;
    if constexpr (kTwoParts) {
        const auto inA =
            hn::Lt(hn::Iota(d32, 0), hn::Set(d32, static_cast<uint32_t>(lanesInFirst)));
        sa = hn::IfThenElse(inA, sa, sb);
        ta = hn::IfThenElse(inA, ta, tb);
    }
    s = hn::BitCast(di, sa);
    t = hn::BitCast(di, ta);
}

// The level's constants for FetchTexels: whether a sample may lie inside, the width, and the
// last texel each axis may start a bilinear sample at (unsigned: a negative index is beyond
// too).
HWY_INLINE void LevelConstants(const Level& level, bool& mayBeInside, VI32& width, V32& lastStartU,
                               V32& lastStartV) {
    const D32 d32;
    mayBeInside = level.width >= 2 && level.height >= 2;
    width = hn::Set(DI32(), level.width);
    lastStartU = hn::Set(d32, static_cast<uint32_t>(level.width - 2));
    lastStartV = hn::Set(d32, static_cast<uint32_t>(level.height - 2));
}

// The samples' texels (point sampled: the texel, in c00) and weights at (s, t); `lowerHalf`:
// only the lanes of the vector's first half are needed.
template <bool linear>
HWY_INLINE void FetchTexels(const Level& level, bool mayBeInside, VI32 width, V32 lastStartU,
                            V32 lastStartV, VI32 s, VI32 t, bool lowerHalf, V32& c00, V32& c10,
                            V32& c01, V32& c11, V32& fu, V32& fv) {
    const D32 d32;
    if constexpr (!linear) {
        c00 = PointTexel(level, s, t);
        c10 = c01 = c11 = fu = fv = hn::Zero(d32);  // unused
        return;
    }
    VI32 u, v;
    BilinearPosition(s, t, u, v, fu, fv);
    const auto beyond =
        hn::Or(hn::Gt(hn::BitCast(d32, u), lastStartU), hn::Gt(hn::BitCast(d32, v), lastStartV));
    if (mayBeInside && hn::AllFalse(d32, beyond)) {
        const VI32 row0 = hn::Add(hn::Mul(v, width), u);
        Pairs(level.texels, row0, c00, c10, lowerHalf);
        Pairs(level.texels, hn::Add(row0, width), c01, c11, lowerHalf);
    } else {
        ClampedTexels(level, u, v, c00, c10, c01, c11);
    }
}

// Second stage: the samples weighted, then shaded (ShadeVector).
template <bool r565, bool linear>
HWY_INLINE void FinishTexels(BlendKind kind, bool modulate, V16 colourEven, V16 colourOdd, V32 mask,
                             V32 c00, V32 c10, V32 c01, V32 c11, V32 fu, V32 fv, uint8_t* p,
                             size_t rest) {
    V16 even, odd;
    if constexpr (linear) {
        BilinearHalves(c00, c10, c01, c11, fu, fv, even, odd);
    } else {
        even = EvenChannels(c00);
        odd = OddChannels(c00);
    }
    ShadeVector<r565>(kind, modulate, colourEven, colourOdd, mask, even, odd, p, rest);
}

// The stream, with one part a row or two. Most calls have one (a sprite walked as one
// polygon): the stream is compiled apart for those, without the second part, whose values and
// steps would otherwise take registers the two stages need.
template <bool r565, bool linear, bool kTwoParts>
void AffineStream(const Target& target, const Level& level, uint32_t diffuse,
                  const LaneSteps* const steps[2][2], const AffineRow* rows, int count) {
    const D32 d32;
    const DI32 di;
    const size_t n = hn::Lanes(d32);
    constexpr size_t bpp = kPixelBytes<r565>;
    const BlendKind kind = target.kind;
    const bool modulate = diffuse != 0xFFFFFFFFu;
    const V32 colour = hn::Set(d32, diffuse);
    const V16 colourEven = EvenChannels(colour), colourOdd = OddChannels(colour);
    const V32 mask = hn::Set(d32, target.writeMask & 0x00FFFFFFu);
    bool mayBeInside;
    VI32 width;
    V32 lastStartU, lastStartV;
    LevelConstants(level, mayBeInside, width, lastStartU, lastStartV);
    // Each part's s and t (a, then b) and their steps of a whole vector.
    V32 sa, sra, stepSa, stepSRa, denSa, ta, tra, stepTa, stepTRa, denTa;
    V32 sb = hn::Zero(d32), srb = sb, stepSb = sb, stepSRb = sb, denSb = hn::Set(d32, 1);
    V32 tb = sb, trb = sb, stepTb = sb, stepTRb = sb, denTb = denSb;
    AffineCursor<kTwoParts> at;
    // The row at.r from its first vector: the first part there, the second from the start of
    // the vector its first pixel is in.
    auto startRow = [&]() ROWS_INLINE_BODY {
        const AffineRow& row = rows[at.r];
        at.startRow(row, n);
        const LaneSteps* const* first = steps[row.first];
        StartAxis(*first[0], static_cast<uint32_t>(row.sq[0]), row.sr[0], n, sa, sra, stepSa,
                  stepSRa, denSa);
        StartAxis(*first[1], static_cast<uint32_t>(row.tq[0]), row.tr[0], n, ta, tra, stepTa,
                  stepTRa, denTa);
        if (!at.hasSecondPart()) return;
        const LaneSteps* const* second = steps[1 - row.first];
        const size_t offset = at.split - at.vectorB;
        const ExactValue s = StepBack(*second[0], row.sq[1], row.sr[1], offset);
        const ExactValue t = StepBack(*second[1], row.tq[1], row.tr[1], offset);
        StartAxis(*second[0], static_cast<uint32_t>(s.q), static_cast<uint32_t>(s.r), n, sb, srb,
                  stepSb, stepSRb, denSb);
        StartAxis(*second[1], static_cast<uint32_t>(t.q), static_cast<uint32_t>(t.r), n, tb, trb,
                  stepTb, stepTRb, denTb);
    };

    // The vector in the second stage, and the next one.
    V32 c00 = hn::Zero(d32), c10 = c00, c01 = c00, c11 = c00, fu = c00, fv = c00;
    uint8_t* p = nullptr;
    size_t rest = 0;
    bool started = false;
    startRow();
    for (;;) {
        const bool more = at.r < count;
        V32 n00, n10, n01, n11, nfu, nfv;
        uint8_t* np = nullptr;
        size_t nrest = 0;
        if (more) {
            // First stage: the next vector's texels and weights (where it straddles the parts,
            // each lane's from its part), and where it goes.
            VI32 s, t;
            Coordinates<kTwoParts>(at.lanesInFirst(), sa, ta, sb, tb, s, t);
            FetchTexels<linear>(level, mayBeInside, width, lastStartU, lastStartV, s, t,
                                at.lastIsShort(n), n00, n10, n01, n11, nfu, nfv);
            np = rows[at.r].pixels + at.i * bpp;
            nrest = at.lanes(n);
            // Then the walk moves on to the vector after.
            if (at.firstStepsOn(n)) {
                Advance(d32, sa, sra, stepSa, stepSRa, denSa);
                Advance(d32, ta, tra, stepTa, stepTRa, denTa);
            }
            if (at.secondStepsOn(n)) {
                Advance(d32, sb, srb, stepSb, stepSRb, denSb);
                Advance(d32, tb, trb, stepTb, stepTRb, denTb);
            }
            if (at.next(n, count)) startRow();
        }
        if (started)
            FinishTexels<r565, linear>(kind, modulate, colourEven, colourOdd, mask, c00, c10, c01,
                                       c11, fu, fv, p, rest);
        if (!more) return;
        c00 = n00;
        c10 = n10;
        c01 = n01;
        c11 = n11;
        fu = nfu;
        fv = nfv;
        p = np;
        rest = nrest;
        started = true;
    }
}

void DrawAffineRows(const Target& target, const Level& level, bool linear, uint32_t diffuse,
                    const LaneSteps* const steps[2][2], const AffineRow* rows, int count) {
    if (hn::Lanes(D32()) > static_cast<size_t>(LaneSteps::kMax)) {  // wider than the tables
        reference::drawAffineRows(target, level, linear, diffuse, steps, rows, count);
        return;
    }
    bool onePart = true;
    for (int r = 0; r < count && onePart; ++r) onePart = rows[r].split >= rows[r].count;
    WithFormat(target.r565, [&](auto r565) {
        constexpr bool kR565 = decltype(r565)::value;
        if (linear && onePart)
            AffineStream<kR565, true, false>(target, level, diffuse, steps, rows, count);
        else if (linear)
            AffineStream<kR565, true, true>(target, level, diffuse, steps, rows, count);
        else if (onePart)
            AffineStream<kR565, false, false>(target, level, diffuse, steps, rows, count);
        else
            AffineStream<kR565, false, true>(target, level, diffuse, steps, rows, count);
    });
}

#endif  // HWY_TARGET != HWY_SCALAR

}  // namespace HWY_NAMESPACE
}  // namespace plat::gfx::rows
HWY_AFTER_NAMESPACE();

#endif  // per-target include guard
