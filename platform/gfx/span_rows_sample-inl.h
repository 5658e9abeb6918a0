// The vector rows' sampling (span_rows_simd.cpp): bilinear weights, texel fetches with clamped
// addressing, and the row operations sampleClamped, sampleTaps and widenR5G6B5.

#if defined(PLATFORM_GFX_SPAN_ROWS_SAMPLE_INL_H_) == defined(HWY_TARGET_TOGGLE)
#ifdef PLATFORM_GFX_SPAN_ROWS_SAMPLE_INL_H_
#undef PLATFORM_GFX_SPAN_ROWS_SAMPLE_INL_H_
#else
#define PLATFORM_GFX_SPAN_ROWS_SAMPLE_INL_H_
#endif

#include <hwy/highway.h>

#include "platform/gfx/span_rows.h"
#include "platform/gfx/span_rows_blend-inl.h"
#include "platform/gfx/span_rows_lanes-inl.h"

HWY_BEFORE_NAMESPACE();
namespace plat::gfx::rows {
namespace HWY_NAMESPACE {

#if HWY_TARGET != HWY_SCALAR

// One channel pair of a bilinear sample: round((a00 gu gv + a10 fu gv + a01 gu fv + a11 fu fv)
// / 65536) with gu = 256 - fu, gv = 256 - fv, as Sampler computes it in two exact steps, in
// 16-bit lanes: the vertical blends are at most 255 x 256 and fit; the horizontal sum
// L gu + R fu is taken as its high and low 16-bit halves, the low halves' carry and the
// rounding bit added to the high ones.
HWY_INLINE V16 BilinearChannels(V16 a00, V16 a10, V16 a01, V16 a11, V16 fu, V16 gu, V16 fv,
                                V16 gv) {
    const D16 d16;
    const V16 left = hn::Add(hn::Mul(a00, gv), hn::Mul(a01, fv));
    const V16 right = hn::Add(hn::Mul(a10, gv), hn::Mul(a11, fv));
    const V16 lowLeft = hn::Mul(left, gu);
    const V16 low = hn::Add(lowLeft, hn::Mul(right, fu));
    const V16 carry = hn::VecFromMask(d16, hn::Lt(low, lowLeft));  // all ones: 1 more
    const V16 high = hn::Add(hn::MulHigh(left, gu), hn::MulHigh(right, fu));
    return hn::Add(hn::Sub(high, carry), hn::ShiftRight<15>(low));
}

// The bilinear samples of texels c00, c10 (the next column), c01 (the next row) and c11 with
// weights fu and fv (0 to 255) of the next, channel by channel: blue and red in `even`, green
// and alpha in `odd` (0 to 255 each).
HWY_INLINE void BilinearHalves(V32 c00, V32 c10, V32 c01, V32 c11, V32 fu, V32 fv, V16& even,
                               V16& odd) {
    const V16 k256 = hn::Set(D16(), 256);
    const V16 fv16 = Both16(fv), fu16 = Both16(fu);
    const V16 gv16 = hn::Sub(k256, fv16), gu16 = hn::Sub(k256, fu16);
    even = BilinearChannels(EvenChannels(c00), EvenChannels(c10), EvenChannels(c01),
                            EvenChannels(c11), fu16, gu16, fv16, gv16);
    odd = BilinearChannels(OddChannels(c00), OddChannels(c10), OddChannels(c01), OddChannels(c11),
                           fu16, gu16, fv16, gv16);
}

HWY_INLINE V32 Bilinear(V32 c00, V32 c10, V32 c01, V32 c11, V32 fu, V32 fv) {
    V16 even, odd;
    BilinearHalves(c00, c10, c01, c11, fu, fv, even, odd);
    return Join(even, odd);
}

// The texels at `index` and index + 1 of each lane, read as one 64-bit value.
// With `lowerHalf`, only the lanes of the vector's first half are read (the others are
// those lanes' again).
HWY_INLINE void Pairs(const uint32_t* texels, VI32 index, V32& first, V32& second,
                      bool lowerHalf = false) {
    const D32 d32;
    const hn::Repartition<uint64_t, D32> d64;
    const hn::Repartition<int64_t, D32> di64;
    const hn::Half<DI32> dh;
    const uint64_t* base = reinterpret_cast<const uint64_t*>(texels);
    const VI32 bytes = hn::ShiftLeft<2>(index);
    const auto low = hn::GatherOffset(d64, base, hn::PromoteTo(di64, hn::LowerHalf(dh, bytes)));
    const auto high =
        lowerHalf ? low
                  : hn::GatherOffset(d64, base, hn::PromoteTo(di64, hn::UpperHalf(dh, bytes)));
    first = hn::ConcatEven(d32, hn::BitCast(d32, high), hn::BitCast(d32, low));
    second = hn::ConcatOdd(d32, hn::BitCast(d32, high), hn::BitCast(d32, low));
}

// The texel of each lane's point sample at (s, t), clamped on both axes.
HWY_INLINE V32 PointTexel(const Level& level, VI32 s, VI32 t) {
    const DI32 di;
    const VI32 zero = hn::Zero(di);
    const VI32 iu = hn::Min(hn::Max(hn::ShiftRight<16>(s), zero), hn::Set(di, level.width - 1));
    const VI32 iv = hn::Min(hn::Max(hn::ShiftRight<16>(t), zero), hn::Set(di, level.height - 1));
    return hn::GatherIndex(D32(), level.texels, hn::Add(hn::Mul(iv, hn::Set(di, level.width)), iu));
}

// A bilinear sample's position at (s, t): the position less half a texel, rounded to 1/256
// texel; (u, v) is its texel (possibly beyond the level), (fu, fv) the weights of the next.
HWY_INLINE void BilinearPosition(VI32 s, VI32 t, VI32& u, VI32& v, V32& fu, V32& fv) {
    const D32 d32;
    const DI32 di;
    const VI32 bias = hn::Set(di, 0x80 - 0x8000);
    const VI32 pu = hn::ShiftRight<8>(hn::Add(s, bias));
    const VI32 pv = hn::ShiftRight<8>(hn::Add(t, bias));
    u = hn::ShiftRight<8>(pu);
    v = hn::ShiftRight<8>(pv);
    fu = hn::BitCast(d32, hn::And(pu, hn::Set(di, 0xFF)));
    fv = hn::BitCast(d32, hn::And(pv, hn::Set(di, 0xFF)));
}

// The four texels of the bilinear samples at texels (u, v), clamped on both axes as Sampler
// clamps them.
HWY_INLINE void ClampedTexels(const Level& level, VI32 u, VI32 v, V32& c00, V32& c10, V32& c01,
                              V32& c11) {
    const D32 d32;
    const DI32 di;
    const VI32 zero = hn::Zero(di), one = hn::Set(di, 1);
    const VI32 width = hn::Set(di, level.width);
    const VI32 lastU = hn::Set(di, level.width - 1), lastV = hn::Set(di, level.height - 1);
    const VI32 row0 = hn::Mul(hn::Min(hn::Max(v, zero), lastV), width);
    const VI32 row1 = hn::Mul(hn::Min(hn::Max(hn::Add(v, one), zero), lastV), width);
    if (level.width >= 2) {
        // Each row's two texels in one 64-bit gather, from the pair starting at u clamped to
        // [0, width - 2]; left of the texture both are the pair's first texel, right of it
        // both its second.
        const VI32 lastPair = hn::Set(di, level.width - 2);
        const VI32 start = hn::Min(hn::Max(u, zero), lastPair);
        Pairs(level.texels, hn::Add(row0, start), c00, c10);
        Pairs(level.texels, hn::Add(row1, start), c01, c11);
        const auto left = hn::RebindMask(d32, hn::Lt(u, zero));
        const auto right = hn::RebindMask(d32, hn::Gt(u, lastPair));
        c00 = hn::IfThenElse(right, c10, c00);
        c01 = hn::IfThenElse(right, c11, c01);
        c10 = hn::IfThenElse(left, c00, c10);
        c11 = hn::IfThenElse(left, c01, c11);
        return;
    }
    const VI32 u0 = hn::Min(hn::Max(u, zero), lastU);
    const VI32 u1 = hn::Min(hn::Max(hn::Add(u, one), zero), lastU);
    c00 = hn::GatherIndex(d32, level.texels, hn::Add(row0, u0));
    c10 = hn::GatherIndex(d32, level.texels, hn::Add(row0, u1));
    c01 = hn::GatherIndex(d32, level.texels, hn::Add(row1, u0));
    c11 = hn::GatherIndex(d32, level.texels, hn::Add(row1, u1));
}

// The clamped sample at (s, t) of each lane, point or bilinear.
HWY_INLINE V32 ClampedSample(const Level& level, bool linear, VI32 s, VI32 t) {
    if (!linear) return PointTexel(level, s, t);
    VI32 u, v;
    V32 fu, fv, c00, c10, c01, c11;
    BilinearPosition(s, t, u, v, fu, fv);
    ClampedTexels(level, u, v, c00, c10, c01, c11);
    return Bilinear(c00, c10, c01, c11, fu, fv);
}

void SampleClamped(const Level& level, const int32_t* s, const int32_t* t, bool linear,
                   uint32_t* out, int count) {
    const D32 d32;
    const DI32 di;
    const Level lv = level;
    ForEachVector(static_cast<size_t>(count), hn::Lanes(d32),
                  [&](size_t i, size_t rest) ROWS_INLINE_BODY {
                      // Lanes beyond the run sample (0, 0), a texel inside.
                      const VI32 sv = LoadFirst(di, s + i, rest), tv = LoadFirst(di, t + i, rest);
                      StoreFirst(ClampedSample(lv, linear, sv, tv), d32, out + i, rest);
                  });
}

// The bilinear samples of texel columns a and b (weights w of b) of the rows `top` and
// `bottom` (weight fv of `bottom`), gathered.
HWY_INLINE void GatheredTaps(const uint32_t* top, const uint32_t* bottom, V32 fv, VI32 a, VI32 b,
                             V32 w, V16& even, V16& odd) {
    const D32 d32;
    BilinearHalves(hn::GatherIndex(d32, top, a), hn::GatherIndex(d32, top, b),
                   hn::GatherIndex(d32, bottom, a), hn::GatherIndex(d32, bottom, b), w, fv, even,
                   odd);
}

void SampleTaps(const uint32_t* top, const uint32_t* bottom, uint32_t fv, const int32_t* i0,
                const int32_t* i1, const int32_t* f, uint32_t* out, int count) {
    const D32 d32;
    const DI32 di;
    const V32 fvv = hn::Set(d32, fv);
    ForEachVector(
        static_cast<size_t>(count), hn::Lanes(d32), [&](size_t i, size_t rest) ROWS_INLINE_BODY {
            // Lanes beyond the run read column 0 with weight 0.
            V16 even, odd;
            GatheredTaps(top, bottom, fvv, LoadFirst(di, i0 + i, rest), LoadFirst(di, i1 + i, rest),
                         hn::BitCast(d32, LoadFirst(di, f + i, rest)), even, odd);
            StoreFirst(Join(even, odd), d32, out + i, rest);
        });
}

void WidenR5G6B5(const uint16_t* pixels, uint32_t* out, int count) {
    const D32 d32;
    const uint8_t* bytes = reinterpret_cast<const uint8_t*>(pixels);
    ForEachVector(static_cast<size_t>(count), hn::Lanes(d32),
                  [&](size_t i, size_t rest) ROWS_INLINE_BODY {
                      StoreFirst(LoadPixels<true>(bytes + i * 2, rest), d32, out + i, rest);
                  });
}

#endif  // HWY_TARGET != HWY_SCALAR

}  // namespace HWY_NAMESPACE
}  // namespace plat::gfx::rows
HWY_AFTER_NAMESPACE();

#endif  // per-target include guard
