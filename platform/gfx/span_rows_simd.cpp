// The vectorised row operations (span_rows.h), written once with Highway and compiled for each
// instruction set it targets; the best one the processor has is chosen at the first call.
//
// Pixels are handled in 32-bit lanes (0xAARRGGBB; a 16-bit target pixel is widened into one
// and narrowed back). Per-channel arithmetic splits each pixel into two 16-bit lanes per half:
// blue and red (the even bytes), green and alpha (the odd bytes), so that products of two
// channel values (at most 65025) and the rounding division by 255 stay exact in 16 bits:
// div255(x) = (x + 128 + ((x + 128) >> 8)) >> 8, as PixelOps computes it.

#undef HWY_TARGET_INCLUDE
#define HWY_TARGET_INCLUDE "platform/gfx/span_rows_simd.cpp"
#include <hwy/foreach_target.h>  // IWYU pragma: keep
#include <hwy/highway.h>

#include <cstring>
#include <type_traits>

#include "platform/gfx/exact_step.h"
#include "platform/gfx/span_rows.h"

HWY_BEFORE_NAMESPACE();
namespace plat::gfx::rows {
namespace HWY_NAMESPACE {
namespace hn = hwy::HWY_NAMESPACE;

#if HWY_TARGET == HWY_SCALAR
// Highway's one-lane fallback cannot view a 32-bit lane as two 16-bit ones; where nothing
// better is compiled in, the reference does the work.
void BlendFragments(const Target& t, const uint32_t* fragments) {
    reference::blendFragments(t, fragments);
}
void BlendConstant(const Target& t, uint32_t fragment) {
    reference::blendConstant(t, fragment);
}
void Modulate(const uint32_t* texels, uint32_t diffuse, uint32_t* out, int count) {
    reference::modulate(texels, diffuse, out, count);
}
void SampleClamped(const Level& level, const int32_t* s, const int32_t* t, bool linear,
                   uint32_t* out, int count) {
    reference::sampleClamped(level, s, t, linear, out, count);
}
void SampleTaps(const uint32_t* top, const uint32_t* bottom, uint32_t fv, const int32_t* i0,
                const int32_t* i1, const int32_t* f, uint32_t* out, int count) {
    reference::sampleTaps(top, bottom, fv, i0, i1, f, out, count);
}
void WidenR5G6B5(const uint16_t* pixels, uint32_t* out, int count) {
    reference::widenR5G6B5(pixels, out, count);
}
void StepExact(int64_t q, int64_t r, int64_t dq, int64_t dr, int64_t den, int32_t* out, int count) {
    reference::stepExact(q, r, dq, dr, den, out, count);
}
void StepLanes(int64_t q, int64_t r, const LaneSteps& steps, int32_t* out, int count) {
    reference::stepLanes(q, r, steps, out, count);
}
void DrawTaps(const Target& target, const TapRows& rows, const int32_t* i0, const int32_t* i1,
              const int32_t* f, int32_t first, int32_t last, uint32_t diffuse) {
    reference::drawTaps(target, rows, i0, i1, f, first, last, diffuse);
}
void DrawAffineRows(const Target& target, const Level& level, bool linear, uint32_t diffuse,
                    const LaneSteps* const steps[2][2], const AffineRow* rows, int count) {
    reference::drawAffineRows(target, level, linear, diffuse, steps, rows, count);
}
#else

using D32 = hn::ScalableTag<uint32_t>;
using V32 = hn::Vec<D32>;
using D16 = hn::Repartition<uint16_t, D32>;  // the same bits as 16-bit lanes
using V16 = hn::Vec<D16>;
using D8 = hn::Repartition<uint8_t, D32>;
using DHalf16 = hn::Rebind<uint16_t, D32>;  // one 16-bit target pixel per 32-bit lane
using DI32 = hn::Rebind<int32_t, D32>;

// The last, partial vector of a run: with AVX-512, masked loads and stores of its first `rest`
// lanes (they touch no memory beyond); elsewhere it goes through a full vector of scratch.
#if HWY_TARGET <= HWY_AVX3
constexpr bool kMaskedTails = true;
#else
constexpr bool kMaskedTails = false;
#endif
template <class D, typename T>
HWY_INLINE hn::Vec<D> LoadFirst(D d, const T* p, size_t rest) {
    return rest >= hn::Lanes(d) ? hn::LoadU(d, p) : hn::MaskedLoad(hn::FirstN(d, rest), d, p);
}
template <class D, typename T>
HWY_INLINE void StoreFirst(hn::Vec<D> v, D d, T* p, size_t rest) {
    if (rest >= hn::Lanes(d))
        hn::StoreU(v, d, p);
    else
        hn::BlendedStore(v, hn::FirstN(d, rest), d, p);
}

// The row loops call their per-vector lambdas once per vector: they must be inlined, or the
// vectors go through memory.
#define kInlineLambda __attribute__((always_inline))

// round(x / 255) in each 16-bit lane, for x <= 65025.
HWY_INLINE V16 Div255(V16 x) {
    const D16 d16;
    x = hn::Add(x, hn::Set(d16, 128));
    return hn::ShiftRight<8>(hn::Add(x, hn::ShiftRight<8>(x)));
}

// Blue and red of each pixel in 16-bit lanes, and green and alpha.
HWY_INLINE V16 EvenChannels(V32 p) {
    const D32 d32;
    return hn::BitCast(D16(), hn::And(p, hn::Set(d32, 0x00FF00FFu)));
}
HWY_INLINE V16 OddChannels(V32 p) {
    const D32 d32;
    return hn::BitCast(D16(), hn::And(hn::ShiftRight<8>(p), hn::Set(d32, 0x00FF00FFu)));
}
HWY_INLINE V32 Join(V16 even, V16 odd) {
    const D32 d32;
    return hn::Or(hn::BitCast(d32, even), hn::ShiftLeft<8>(hn::BitCast(d32, odd)));
}

// A 16-bit target pixel (in a 32-bit lane) to 0x00RRGGBB, and back to the nearest steps.
HWY_INLINE V32 Widen565(V32 v) {
    const D32 d32;
    const V32 r = hn::ShiftRight<11>(v);
    const V32 g = hn::And(hn::ShiftRight<5>(v), hn::Set(d32, 0x3F));
    const V32 b = hn::And(v, hn::Set(d32, 0x1F));
    const V32 r8 = hn::Or(hn::ShiftLeft<3>(r), hn::ShiftRight<2>(r));
    const V32 g8 = hn::Or(hn::ShiftLeft<2>(g), hn::ShiftRight<4>(g));
    const V32 b8 = hn::Or(hn::ShiftLeft<3>(b), hn::ShiftRight<2>(b));
    return hn::Or(hn::Or(hn::ShiftLeft<16>(r8), hn::ShiftLeft<8>(g8)), b8);
}
// Each channel to the nearest 5- or 6-bit step, round(c x steps / 255) = floor((c x steps +
// 127) / 255), in 16-bit lanes: floor(x / 255) = (x + 1 + (x >> 8)) >> 8 for x <= 16192.
HWY_INLINE V16 DivideBy255(V16 x) {
    const D16 d16;
    return hn::ShiftRight<8>(hn::Add(hn::Add(x, hn::Set(d16, 1)), hn::ShiftRight<8>(x)));
}
HWY_INLINE V32 Narrow565(V32 rgb) {
    const D32 d32;
    const D16 d16;
    const V16 k127 = hn::Set(d16, 127);
    const V32 even = hn::BitCast(  // blue and red to 5 bits
        d32, DivideBy255(hn::Add(hn::Mul(EvenChannels(rgb), hn::Set(d16, 31)), k127)));
    const V32 odd = hn::BitCast(  // green to 6 bits
        d32, DivideBy255(hn::Add(hn::Mul(OddChannels(rgb), hn::Set(d16, 63)), k127)));
    const V32 low = hn::Set(d32, 0xFFFF);
    return hn::Or(
        hn::Or(hn::ShiftLeft<11>(hn::ShiftRight<16>(even)), hn::ShiftLeft<5>(hn::And(odd, low))),
        hn::And(even, low));
}

// The blended colour (the new value in the written channels `mask`, the old one elsewhere) of
// fragment `src` over `dst`. No channel's result depends on another's, so whatever `dst`
// holds in its unused byte reaches only that byte.
template <BlendKind kind>
HWY_INLINE V32 Blend(V32 src, V32 dst, V32 mask) {
    const D32 d32;
    V32 out;
    if constexpr (kind == BlendKind::Replace) {
        out = src;
    } else if constexpr (kind == BlendKind::Additive) {
        const D8 d8;
        out = hn::BitCast(d32, hn::SaturatedAdd(hn::BitCast(d8, src), hn::BitCast(d8, dst)));
    } else {
        const D16 d16;
        const V32 a = hn::ShiftRight<24>(src);
        const V16 a16 = hn::BitCast(d16, hn::Or(a, hn::ShiftLeft<16>(a)));
        const V16 ia16 = hn::Sub(hn::Set(d16, 255), a16);
        const V16 even =
            Div255(hn::Add(hn::Mul(EvenChannels(src), a16), hn::Mul(EvenChannels(dst), ia16)));
        const V16 odd =
            Div255(hn::Add(hn::Mul(OddChannels(src), a16), hn::Mul(OddChannels(dst), ia16)));
        out = Join(even, odd);
    }
    return hn::IfVecThenElse(mask, out, dst);
}

// Blends the first `rest` pixels at `p` (all of them when `rest` is a whole vector).
template <BlendKind kind, bool r565>
HWY_INLINE void BlendVector(uint8_t* p, V32 src, V32 mask, size_t rest) {
    const D32 d32;
    if constexpr (r565) {
        const DHalf16 dh;
        const DI32 di;
        auto* q = reinterpret_cast<uint16_t*>(p);
        const V32 dst = Widen565(hn::PromoteTo(d32, LoadFirst(dh, q, rest)));
        const V32 out = Narrow565(Blend<kind>(src, dst, mask));
        StoreFirst(hn::DemoteTo(dh, hn::BitCast(di, out)), dh, q, rest);
    } else {
        const V32 opaque = hn::Set(d32, 0xFF000000u);
        auto* q = reinterpret_cast<uint32_t*>(p);
        StoreFirst(hn::Or(Blend<kind>(src, LoadFirst(d32, q, rest), mask), opaque), d32, q, rest);
    }
}

// BlendVector for a blend kind known at run time: the fused row kernels take it so, which keeps
// one copy of their sampling code per format instead of one per kind (the branch is the same
// for every vector of a draw).
template <bool r565>
HWY_INLINE void BlendVectorOf(BlendKind kind, uint8_t* p, V32 src, V32 mask, size_t rest) {
    switch (kind) {
        case BlendKind::Additive:
            return BlendVector<BlendKind::Additive, r565>(p, src, mask, rest);
        case BlendKind::AlphaBlend:
            return BlendVector<BlendKind::AlphaBlend, r565>(p, src, mask, rest);
        default:
            return BlendVector<BlendKind::Replace, r565>(p, src, mask, rest);
    }
}

template <BlendKind kind, bool r565>
void BlendRun(const Target& t, const uint32_t* fragments, bool constant) {
    const D32 d32;
    const size_t n = hn::Lanes(d32);
    const size_t bpp = r565 ? 2 : 4;
    const V32 mask = hn::Set(d32, t.writeMask & 0x00FFFFFFu);
    const V32 srcConst = hn::Set(d32, constant ? fragments[0] : 0u);
    const size_t count = static_cast<size_t>(t.count);
    size_t i = 0;
    for (; i + n <= count; i += n) {
        const V32 src = constant ? srcConst : hn::LoadU(d32, fragments + i);
        BlendVector<kind, r565>(t.pixels + i * bpp, src, mask, n);
    }
    if (i == count) return;
    const size_t rest = count - i;
    if constexpr (kMaskedTails) {
        const V32 src = constant ? srcConst : LoadFirst(d32, fragments + i, rest);
        BlendVector<kind, r565>(t.pixels + i * bpp, src, mask, rest);
        return;
    }
    // The last few pixels through a full vector's worth of scratch.
    HWY_ALIGN uint32_t frag[hn::MaxLanes(d32)] = {};
    HWY_ALIGN uint8_t row[hn::MaxLanes(d32) * 4] = {};
    std::memcpy(row, t.pixels + i * bpp, rest * bpp);
    if (!constant) std::memcpy(frag, fragments + i, rest * 4);
    BlendVector<kind, r565>(row, constant ? srcConst : hn::Load(d32, frag), mask, n);
    std::memcpy(t.pixels + i * bpp, row, rest * bpp);
}

template <bool r565>
void BlendFormat(const Target& t, const uint32_t* fragments, bool constant) {
    switch (t.kind) {
        case BlendKind::Additive:
            return BlendRun<BlendKind::Additive, r565>(t, fragments, constant);
        case BlendKind::AlphaBlend:
            return BlendRun<BlendKind::AlphaBlend, r565>(t, fragments, constant);
        default:
            return BlendRun<BlendKind::Replace, r565>(t, fragments, constant);
    }
}

// A constant fragment that leaves nothing of the old pixel: the row is one value.
bool FillConstant(const Target& t, uint32_t fragment) {
    if ((t.writeMask & 0x00FFFFFFu) != 0x00FFFFFFu) return false;
    const bool replaces = t.kind == BlendKind::Replace ||
                          (t.kind == BlendKind::AlphaBlend && fragment >= 0xFF000000u);
    if (!replaces) return false;
    if (t.r565) {
        const uint16_t v = r5g6b5FromRgb(fragment & 0x00FFFFFFu);
        const hn::ScalableTag<uint16_t> d16;
        const size_t n = hn::Lanes(d16);
        auto* p = reinterpret_cast<uint16_t*>(t.pixels);
        size_t i = 0;
        for (; i + n <= static_cast<size_t>(t.count); i += n)
            hn::StoreU(hn::Set(d16, v), d16, p + i);
        for (; i < static_cast<size_t>(t.count); ++i) std::memcpy(p + i, &v, 2);
    } else {
        const uint32_t v = fragment | 0xFF000000u;
        const D32 d32;
        const size_t n = hn::Lanes(d32);
        auto* p = reinterpret_cast<uint32_t*>(t.pixels);
        size_t i = 0;
        for (; i + n <= static_cast<size_t>(t.count); i += n)
            hn::StoreU(hn::Set(d32, v), d32, p + i);
        for (; i < static_cast<size_t>(t.count); ++i) std::memcpy(p + i, &v, 4);
    }
    return true;
}

// A constant alpha blend: the fragment's share src x a + 128 is the same for every pixel.
template <bool r565>
void FadeRun(const Target& t, uint32_t fragment) {
    const D32 d32;
    const D16 d16;
    const size_t n = hn::Lanes(d32);
    const size_t bpp = r565 ? 2 : 4;
    const uint32_t a = fragment >> 24;
    const V32 src = hn::Set(d32, fragment);
    const V16 share = hn::Add(hn::Mul(EvenChannels(src), hn::Set(d16, static_cast<uint16_t>(a))),
                              hn::Set(d16, 128));
    const V16 shareOdd = hn::Add(hn::Mul(OddChannels(src), hn::Set(d16, static_cast<uint16_t>(a))),
                                 hn::Set(d16, 128));
    const V16 ia = hn::Set(d16, static_cast<uint16_t>(255 - a));
    const V32 mask = hn::Set(d32, t.writeMask & 0x00FFFFFFu);
    const V32 opaque = hn::Set(d32, 0xFF000000u);
    auto blend = [&](V32 dst) {
        const V16 xe = hn::Add(hn::Mul(EvenChannels(dst), ia), share);
        const V16 xo = hn::Add(hn::Mul(OddChannels(dst), ia), shareOdd);
        const V32 out = Join(hn::ShiftRight<8>(hn::Add(xe, hn::ShiftRight<8>(xe))),
                             hn::ShiftRight<8>(hn::Add(xo, hn::ShiftRight<8>(xo))));
        return hn::IfVecThenElse(mask, out, dst);
    };
    auto vector = [&](uint8_t* p, size_t rest) {
        if constexpr (r565) {
            const DHalf16 dh;
            const DI32 di;
            auto* q = reinterpret_cast<uint16_t*>(p);
            const V32 dst = Widen565(hn::PromoteTo(d32, LoadFirst(dh, q, rest)));
            StoreFirst(hn::DemoteTo(dh, hn::BitCast(di, Narrow565(blend(dst)))), dh, q, rest);
        } else {
            auto* q = reinterpret_cast<uint32_t*>(p);
            StoreFirst(hn::Or(blend(LoadFirst(d32, q, rest)), opaque), d32, q, rest);
        }
    };
    const size_t count = static_cast<size_t>(t.count);
    size_t i = 0;
    for (; i + n <= count; i += n) vector(t.pixels + i * bpp, n);
    if (i == count) return;
    const size_t rest = count - i;
    if constexpr (kMaskedTails) {
        vector(t.pixels + i * bpp, rest);
        return;
    }
    HWY_ALIGN uint8_t row[hn::MaxLanes(d32) * 4] = {};
    std::memcpy(row, t.pixels + i * bpp, rest * bpp);
    vector(row, n);
    std::memcpy(t.pixels + i * bpp, row, rest * bpp);
}

void BlendFragments(const Target& t, const uint32_t* fragments) {
    if (t.r565)
        BlendFormat<true>(t, fragments, false);
    else
        BlendFormat<false>(t, fragments, false);
}

void BlendConstant(const Target& t, uint32_t fragment) {
    if (FillConstant(t, fragment)) return;
    if (t.kind == BlendKind::AlphaBlend) {
        if (t.r565)
            FadeRun<true>(t, fragment);
        else
            FadeRun<false>(t, fragment);
        return;
    }
    if (t.r565)
        BlendFormat<true>(t, &fragment, true);
    else
        BlendFormat<false>(t, &fragment, true);
}

void Modulate(const uint32_t* texels, uint32_t diffuse, uint32_t* out, int count) {
    const D32 d32;
    const D16 d16;
    const size_t n = hn::Lanes(d32);
    const V32 c = hn::Set(d32, diffuse);
    const V16 even = EvenChannels(c), odd = OddChannels(c);
    auto vector = [&](V32 t) {
        return Join(Div255(hn::Mul(EvenChannels(t), even)), Div255(hn::Mul(OddChannels(t), odd)));
    };
    const size_t total = static_cast<size_t>(count);
    size_t i = 0;
    for (; i + n <= total; i += n) hn::StoreU(vector(hn::LoadU(d32, texels + i)), d32, out + i);
    if (i == total) return;
    if constexpr (kMaskedTails) {
        StoreFirst(vector(LoadFirst(d32, texels + i, total - i)), d32, out + i, total - i);
        return;
    }
    HWY_ALIGN uint32_t scratch[hn::MaxLanes(d32)] = {};
    std::memcpy(scratch, texels + i, (total - i) * 4);
    hn::Store(vector(hn::Load(d32, scratch)), d32, scratch);
    std::memcpy(out + i, scratch, (total - i) * 4);
    (void)d16;
}

// Channel by channel: round((c00 (256 - fu) (256 - fv) + c10 fu (256 - fv) + c01 (256 - fu) fv +
// c11 fu fv) / 65536) as Sampler computes it in two exact steps, in 16-bit lanes (blue and red,
// green and alpha): the vertical blends are at most 255 x 256 and fit; the horizontal sum
// L (256 - fu) + R fu is taken as its high and low 16-bit halves, the low halves' carry and
// the rounding bit added to the high ones. The results (0 to 255) come in `even` and `odd`.
HWY_INLINE void BilinearHalves(V32 c00, V32 c10, V32 c01, V32 c11, V32 fu, V32 fv, V16& even,
                               V16& odd) {
    const D16 d16;
    const V16 k256 = hn::Set(d16, 256);
    const V16 fv16 = hn::BitCast(d16, hn::Or(fv, hn::ShiftLeft<16>(fv)));
    const V16 fu16 = hn::BitCast(d16, hn::Or(fu, hn::ShiftLeft<16>(fu)));
    const V16 gv16 = hn::Sub(k256, fv16), gu16 = hn::Sub(k256, fu16);
    auto blend = [&](V16 a00, V16 a10, V16 a01, V16 a11) {
        const V16 left = hn::Add(hn::Mul(a00, gv16), hn::Mul(a01, fv16));
        const V16 right = hn::Add(hn::Mul(a10, gv16), hn::Mul(a11, fv16));
        const V16 lowLeft = hn::Mul(left, gu16);
        const V16 low = hn::Add(lowLeft, hn::Mul(right, fu16));
        const V16 carry = hn::VecFromMask(d16, hn::Lt(low, lowLeft));  // all ones: 1 more
        const V16 high = hn::Add(hn::MulHigh(left, gu16), hn::MulHigh(right, fu16));
        return hn::Add(hn::Sub(high, carry), hn::ShiftRight<15>(low));
    };
    even = blend(EvenChannels(c00), EvenChannels(c10), EvenChannels(c01), EvenChannels(c11));
    odd = blend(OddChannels(c00), OddChannels(c10), OddChannels(c01), OddChannels(c11));
}

HWY_INLINE V32 Bilinear(V32 c00, V32 c10, V32 c01, V32 c11, V32 fu, V32 fv) {
    V16 even, odd;
    BilinearHalves(c00, c10, c01, c11, fu, fv, even, odd);
    return Join(even, odd);
}

// The texels at `index` and index + 1 of each lane, read as one 64-bit value.
// With `lowerHalf`, only the lanes of the vector's first half are read (the others are
// those lanes' again).
HWY_INLINE void Pairs(const uint32_t* texels, hn::Vec<DI32> index, V32& first, V32& second,
                      bool lowerHalf = false) {
    const D32 d32;
    const hn::Repartition<uint64_t, D32> d64;
    const hn::Repartition<int64_t, D32> di64;
    const hn::Half<DI32> dh;
    const uint64_t* base = reinterpret_cast<const uint64_t*>(texels);
    const auto bytes = hn::ShiftLeft<2>(index);
    const auto low = hn::GatherOffset(d64, base, hn::PromoteTo(di64, hn::LowerHalf(dh, bytes)));
    const auto high =
        lowerHalf ? low
                  : hn::GatherOffset(d64, base, hn::PromoteTo(di64, hn::UpperHalf(dh, bytes)));
    first = hn::ConcatEven(d32, hn::BitCast(d32, high), hn::BitCast(d32, low));
    second = hn::ConcatOdd(d32, hn::BitCast(d32, high), hn::BitCast(d32, low));
}

using VI32 = hn::Vec<DI32>;

// The texel of each lane's point sample at (s, t), clamped on both axes.
HWY_INLINE V32 PointTexel(const Level& level, VI32 s, VI32 t) {
    const D32 d32;
    const DI32 di;
    const auto zero = hn::Zero(di);
    const auto iu = hn::Min(hn::Max(hn::ShiftRight<16>(s), zero), hn::Set(di, level.width - 1));
    const auto iv = hn::Min(hn::Max(hn::ShiftRight<16>(t), zero), hn::Set(di, level.height - 1));
    return hn::GatherIndex(d32, level.texels, hn::Add(hn::Mul(iv, hn::Set(di, level.width)), iu));
}

// A bilinear sample's position at (s, t): the position less half a texel, rounded to 1/256
// texel; (u, v) is its texel (possibly beyond the level), (fu, fv) the weights of the next.
HWY_INLINE void BilinearPosition(VI32 s, VI32 t, VI32& u, VI32& v, V32& fu, V32& fv) {
    const D32 d32;
    const DI32 di;
    const auto bias = hn::Set(di, 0x80 - 0x8000);
    const auto pu = hn::ShiftRight<8>(hn::Add(s, bias));
    const auto pv = hn::ShiftRight<8>(hn::Add(t, bias));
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
    const auto zero = hn::Zero(di), one = hn::Set(di, 1);
    const auto width = hn::Set(di, level.width);
    const auto lastU = hn::Set(di, level.width - 1), lastV = hn::Set(di, level.height - 1);
    const auto row0 = hn::Mul(hn::Min(hn::Max(v, zero), lastV), width);
    const auto row1 = hn::Mul(hn::Min(hn::Max(hn::Add(v, one), zero), lastV), width);
    if (level.width >= 2) {
        // Each row's two texels in one 64-bit gather, from the pair starting at u clamped to
        // [0, width - 2]; left of the texture both are the pair's first texel, right of it
        // both its second.
        const auto lastPair = hn::Set(di, level.width - 2);
        const auto start = hn::Min(hn::Max(u, zero), lastPair);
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
    const auto u0 = hn::Min(hn::Max(u, zero), lastU);
    const auto u1 = hn::Min(hn::Max(hn::Add(u, one), zero), lastU);
    c00 = hn::GatherIndex(d32, level.texels, hn::Add(row0, u0));
    c10 = hn::GatherIndex(d32, level.texels, hn::Add(row0, u1));
    c01 = hn::GatherIndex(d32, level.texels, hn::Add(row1, u0));
    c11 = hn::GatherIndex(d32, level.texels, hn::Add(row1, u1));
}

void SampleClamped(const Level& level, const int32_t* s, const int32_t* t, bool linear,
                   uint32_t* out, int count) {
    const D32 d32;
    const DI32 di;
    const size_t n = hn::Lanes(d32);
    auto vector = [&](VI32 sv, VI32 tv) kInlineLambda {
        if (!linear) return PointTexel(level, sv, tv);
        VI32 u, v;
        V32 fu, fv, c00, c10, c01, c11;
        BilinearPosition(sv, tv, u, v, fu, fv);
        ClampedTexels(level, u, v, c00, c10, c01, c11);
        return Bilinear(c00, c10, c01, c11, fu, fv);
    };
    const size_t total = static_cast<size_t>(count);
    size_t i = 0;
    for (; i + n <= total; i += n)
        hn::StoreU(vector(hn::LoadU(di, s + i), hn::LoadU(di, t + i)), d32, out + i);
    if (i == total) return;
    if constexpr (kMaskedTails) {  // lanes beyond read (0, 0): a texel inside
        StoreFirst(vector(LoadFirst(di, s + i, total - i), LoadFirst(di, t + i, total - i)), d32,
                   out + i, total - i);
        return;
    }
    HWY_ALIGN int32_t ss[hn::MaxLanes(d32)] = {}, ts[hn::MaxLanes(d32)] = {};
    HWY_ALIGN uint32_t scratch[hn::MaxLanes(d32)];
    std::memcpy(ss, s + i, (total - i) * 4);
    std::memcpy(ts, t + i, (total - i) * 4);
    hn::Store(vector(hn::Load(di, ss), hn::Load(di, ts)), d32, scratch);
    std::memcpy(out + i, scratch, (total - i) * 4);
}

// The first `rest` values at p (all of them when rest is a whole vector); the lanes beyond
// hold `pad`. Nothing beyond p + rest is read.
template <class D, typename T>
HWY_INLINE hn::Vec<D> LoadPadded(D d, const T* p, size_t rest, T pad) {
    if (rest >= hn::Lanes(d)) return hn::LoadU(d, p);
    if constexpr (kMaskedTails) {
        const auto first = hn::FirstN(d, rest);
        return hn::IfThenElse(first, hn::MaskedLoad(first, d, p), hn::Set(d, pad));
    } else {
        HWY_ALIGN T scratch[hn::MaxLanes(d)];
        for (size_t k = 0; k < hn::Lanes(d); ++k) scratch[k] = k < rest ? p[k] : pad;
        return hn::Load(d, scratch);
    }
}

// A row of samples modulated by `diffuse` (unless it is opaque white) and blended into the
// target, a vector at a time. `sample(i, rest, even, odd)` gives the samples of pixels
// i .. i + rest - 1 (rest at most a vector) as blue and red, green and alpha in 16-bit lanes.
template <bool r565, class Sample>
HWY_INLINE void ShadeRow(const Target& target, uint32_t diffuse, const Sample& sample) {
    const D32 d32;
    const size_t n = hn::Lanes(d32);
    const size_t bpp = r565 ? 2 : 4;
    const bool modulate = diffuse != 0xFFFFFFFFu;
    const V32 colour = hn::Set(d32, diffuse);
    const V16 colourEven = EvenChannels(colour), colourOdd = OddChannels(colour);
    const V32 mask = hn::Set(d32, target.writeMask & 0x00FFFFFFu);
    auto fragment = [&](size_t i, size_t rest) kInlineLambda {
        V16 even, odd;
        sample(i, rest, even, odd);
        if (modulate) {
            even = Div255(hn::Mul(even, colourEven));
            odd = Div255(hn::Mul(odd, colourOdd));
        }
        return Join(even, odd);
    };
    const size_t count = static_cast<size_t>(target.count);
    size_t i = 0;
    for (; i + n <= count; i += n)
        BlendVectorOf<r565>(target.kind, target.pixels + i * bpp, fragment(i, n), mask, n);
    if (i == count) return;
    const size_t rest = count - i;
    if constexpr (kMaskedTails) {
        BlendVectorOf<r565>(target.kind, target.pixels + i * bpp, fragment(i, rest), mask, rest);
        return;
    }
    HWY_ALIGN uint8_t row[hn::MaxLanes(d32) * 4] = {};
    std::memcpy(row, target.pixels + i * bpp, rest * bpp);
    BlendVectorOf<r565>(target.kind, row, fragment(i, rest), mask, n);
    std::memcpy(target.pixels + i * bpp, row, rest * bpp);
}

// The turned-quad kernel's constants.
struct AffineConstants {
    VI32 width;
    V32 lastStartU, lastStartV;  // unsigned: a negative index is beyond too
    V32 mask;
    V16 colourEven, colourOdd;
    AffineConstants(const Level& level, uint32_t diffuse, uint32_t writeMask)
        : width(hn::Set(DI32(), level.width)),
          lastStartU(hn::Set(D32(), static_cast<uint32_t>(level.width - 2))),
          lastStartV(hn::Set(D32(), static_cast<uint32_t>(level.height - 2))),
          mask(hn::Set(D32(), writeMask & 0x00FFFFFFu)),
          colourEven(EvenChannels(hn::Set(D32(), diffuse))),
          colourOdd(OddChannels(hn::Set(D32(), diffuse))) {}
};

// The rows of a turned quad: per row, each part's s and t start from its first pixel with the
// lane table and step a vector at a time in registers; a vector that straddles the parts takes
// its lanes from both. The second part's values are started the vector before its first pixel
// (stepped back by its offset in that vector) so that they stay aligned with the vectors.
//
// The vectors of all the rows form one stream, worked in two stages a vector apart: the texels
// of the next vector are gathered before the samples of this one are weighted, modulated and
// blended. A gather waits long for its texels, and a row has only two or three vectors; with
// the next vector's gathers under way during this one's arithmetic the waits overlap, across
// rows too (the busiest frame: 1.38 against 1.46 ms).
template <bool r565, bool linear>
void DrawAffineRowsRun(const Target& target, const Level& level, uint32_t diffuse,
                       const LaneSteps* const steps[2][2], const AffineRow* rows, int count) {
    if (count <= 0) return;
    const D32 d32;
    const DI32 di;
    const size_t n = hn::Lanes(d32);
    const size_t bpp = r565 ? 2 : 4;
    const bool mayBeInside = level.width >= 2 && level.height >= 2;
    const bool modulate = diffuse != 0xFFFFFFFFu;
    const AffineConstants k(level, diffuse, target.writeMask);
    const V32 index = hn::Iota(d32, 0);

    // (q, r) advanced by a step (stepQ, stepR) in every lane.
    auto advance = [&](V32& q, V32& r, V32 stepQ, V32 stepR, V32 den) kInlineLambda {
        const V32 sum = hn::Add(r, stepR);
        const auto below = hn::Lt(sum, den);
        r = hn::IfThenElse(below, sum, hn::Sub(sum, den));
        q = hn::Add(hn::Add(q, hn::Add(stepQ, hn::Set(d32, 1))), hn::VecFromMask(d32, below));
    };
    // Lane k of (q, r): k steps on from (q0, r0).
    auto start = [&](const LaneSteps& st, uint32_t q0, uint32_t r0, V32& q, V32& r) kInlineLambda {
        q = hn::Set(d32, q0);
        r = hn::Set(d32, r0);
        advance(q, r, hn::LoadU(d32, reinterpret_cast<const uint32_t*>(st.q)), hn::LoadU(d32, st.r),
                hn::Set(d32, static_cast<uint32_t>(st.den)));
    };
    // Each triangle's s and t steps of a whole vector, the same for all its rows.
    V32 dens[2][2], stepsQ[2][2], stepsR[2][2];
    for (int i = 0; i < 2; ++i)
        for (int j = 0; j < 2; ++j) {
            dens[i][j] = hn::Set(d32, static_cast<uint32_t>(steps[i][j]->den));
            stepsQ[i][j] = hn::Set(d32, static_cast<uint32_t>(steps[i][j]->q[n]));
            stepsR[i][j] = hn::Set(d32, steps[i][j]->r[n]);
        }

    // The walk over the stream: row `r`, its vector at pixel `i`, each part's s and t there
    // and their steps of a vector. Most calls have one part a row (a sprite walked as one
    // polygon): the walk is compiled apart for those, without the second part, whose values
    // and steps would otherwise take registers the two stages need.
    struct Part {
        V32 sq, sr, tq, tr;
        V32 denS, denT, stepS, stepSR, stepT, stepTR;
    };
    auto stepsOf = [&](int tri, Part& part) kInlineLambda {
        part.denS = dens[tri][0];
        part.denT = dens[tri][1];
        part.stepS = stepsQ[tri][0];
        part.stepSR = stepsR[tri][0];
        part.stepT = stepsQ[tri][1];
        part.stepTR = stepsR[tri][1];
    };
    auto run = [&](auto twoParts) kInlineLambda {
        constexpr bool kTwoParts = decltype(twoParts)::value;
        int r = 0;
        size_t i = 0, total = 0, split = 0, vectorB = 0;
        Part a, b;
        auto startRow = [&]() kInlineLambda {
            const AffineRow& row = rows[r];
            i = 0;
            total = static_cast<size_t>(row.count);
            split = static_cast<size_t>(row.split);
            start(*steps[row.first][0], static_cast<uint32_t>(row.sq[0]), row.sr[0], a.sq, a.sr);
            start(*steps[row.first][1], static_cast<uint32_t>(row.tq[0]), row.tr[0], a.tq, a.tr);
            stepsOf(row.first, a);
            if constexpr (kTwoParts) {
                // The second part, from the start of the vector its first pixel is in.
                vectorB = split / n * n;
                if (split >= total) return;
                const size_t offset = split - vectorB;
                const int tri = 1 - row.first;
                auto back = [&](const LaneSteps& st, int32_t q, uint32_t rem, V32& qv, V32& rv) {
                    uint32_t q0 = static_cast<uint32_t>(q) - static_cast<uint32_t>(st.q[offset]);
                    int64_t r0 = static_cast<int64_t>(rem) - st.r[offset];
                    if (r0 < 0) {
                        r0 += st.den;
                        --q0;
                    }
                    start(st, q0, static_cast<uint32_t>(r0), qv, rv);
                };
                back(*steps[tri][0], row.sq[1], row.sr[1], b.sq, b.sr);
                back(*steps[tri][1], row.tq[1], row.tr[1], b.tq, b.tr);
                stepsOf(tri, b);
            }
        };
        auto step = [&](Part& part) kInlineLambda {
            advance(part.sq, part.sr, part.stepS, part.stepSR, part.denS);
            advance(part.tq, part.tr, part.stepT, part.stepTR, part.denT);
        };

        // First stage: the texels (or, point sampled, the texel) and weights of the stream's
        // next vector, and where it goes; the walk then moves on to the vector after.
        struct Fetched {
            V32 c00, c10, c01, c11, fu, fv;
            uint8_t* p;
            size_t rest;
        };
        auto fetch = [&](Fetched& f) kInlineLambda {
            VI32 sv = hn::BitCast(di, a.sq), tv = hn::BitCast(di, a.tq);
            if constexpr (kTwoParts) {
                if (i >= split) {
                    sv = hn::BitCast(di, b.sq);
                    tv = hn::BitCast(di, b.tq);
                } else if (i + n > split) {
                    const auto inA = hn::Lt(index, hn::Set(d32, static_cast<uint32_t>(split - i)));
                    sv = hn::BitCast(di, hn::IfThenElse(inA, a.sq, b.sq));
                    tv = hn::BitCast(di, hn::IfThenElse(inA, a.tq, b.tq));
                }
            }
            if constexpr (!linear) {
                f.c00 = PointTexel(level, sv, tv);
                f.c10 = f.c01 = f.c11 = f.fu = f.fv = hn::Zero(d32);  // unused
            } else {
                VI32 u, v;
                BilinearPosition(sv, tv, u, v, f.fu, f.fv);
                const auto beyond = hn::Or(hn::Gt(hn::BitCast(d32, u), k.lastStartU),
                                           hn::Gt(hn::BitCast(d32, v), k.lastStartV));
                if (mayBeInside && hn::AllFalse(d32, beyond)) {
                    // A row's last vector of at most half the lanes reads only those.
                    const bool lowerHalf = total - i <= n / 2;
                    const auto row0 = hn::Add(hn::Mul(v, k.width), u);
                    Pairs(level.texels, row0, f.c00, f.c10, lowerHalf);
                    Pairs(level.texels, hn::Add(row0, k.width), f.c01, f.c11, lowerHalf);
                } else {
                    ClampedTexels(level, u, v, f.c00, f.c10, f.c01, f.c11);
                }
            }
            f.p = rows[r].pixels + i * bpp;
            f.rest = total - i < n ? total - i : n;
            if (i + n >= total) {
                if (++r < count) startRow();
                return;
            }
            if (!kTwoParts || i + n < split) step(a);
            if constexpr (kTwoParts) {
                if (i >= vectorB) step(b);
            }
            i += n;
        };
        // Second stage: weighted, modulated and blended.
        auto finish = [&](const Fetched& f) kInlineLambda {
            V16 even, odd;
            if constexpr (!linear) {
                even = EvenChannels(f.c00);
                odd = OddChannels(f.c00);
            } else {
                BilinearHalves(f.c00, f.c10, f.c01, f.c11, f.fu, f.fv, even, odd);
            }
            if (modulate) {
                even = Div255(hn::Mul(even, k.colourEven));
                odd = Div255(hn::Mul(odd, k.colourOdd));
            }
            const V32 fragment = Join(even, odd);
            if (kMaskedTails || f.rest == n) {
                BlendVectorOf<r565>(target.kind, f.p, fragment, k.mask, f.rest);
                return;
            }
            HWY_ALIGN uint8_t scratch[hn::MaxLanes(d32) * 4] = {};
            std::memcpy(scratch, f.p, f.rest * bpp);
            BlendVectorOf<r565>(target.kind, scratch, fragment, k.mask, n);
            std::memcpy(f.p, scratch, f.rest * bpp);
        };

        startRow();
        Fetched current;
        fetch(current);
        for (;;) {
            const bool more = r < count;
            Fetched next;
            if (more) fetch(next);
            finish(current);
            if (!more) return;
            current = next;
        }
    };
    bool onePart = true;
    for (int r = 0; r < count && onePart; ++r) onePart = rows[r].split >= rows[r].count;
    if (onePart)
        run(std::false_type{});
    else
        run(std::true_type{});
}

template <bool r565>
void DrawAffineRowsIn(const Target& target, const Level& level, bool linear, uint32_t diffuse,
                      const LaneSteps* const steps[2][2], const AffineRow* rows, int count) {
    if (linear)
        DrawAffineRowsRun<r565, true>(target, level, diffuse, steps, rows, count);
    else
        DrawAffineRowsRun<r565, false>(target, level, diffuse, steps, rows, count);
}

void DrawAffineRows(const Target& target, const Level& level, bool linear, uint32_t diffuse,
                    const LaneSteps* const steps[2][2], const AffineRow* rows, int count) {
    if (hn::Lanes(D32()) > static_cast<size_t>(LaneSteps::kMax)) {  // wider than the tables
        reference::drawAffineRows(target, level, linear, diffuse, steps, rows, count);
        return;
    }
    if (target.r565)
        DrawAffineRowsIn<true>(target, level, linear, diffuse, steps, rows, count);
    else
        DrawAffineRowsIn<false>(target, level, linear, diffuse, steps, rows, count);
}

// A rectangle's rows from its column taps. Where the columns a row reads fit in one vector,
// each texel row is loaded once and the texels are picked by lane permutes; elsewhere they
// are gathered.
template <bool r565, bool table>
void DrawTapsRun(const Target& target, const TapRows& rows, const int32_t* i0, const int32_t* i1,
                 const int32_t* f, int32_t first, int32_t last, uint32_t diffuse) {
    const D32 d32;
    const DI32 di;
    const auto origin = hn::Set(di, first);
    const size_t columns = static_cast<size_t>(last - first + 1);
    Target row = target;
    for (int k = 0; k < rows.count; ++k, row.pixels += rows.pitch) {
        const uint32_t* top = rows.texels + rows.top[k];
        const uint32_t* bottom = rows.texels + rows.bottom[k];
        const V32 fvv = hn::Set(d32, static_cast<uint32_t>(rows.fv[k]));
        V32 topRow = hn::Zero(d32), bottomRow = hn::Zero(d32);
        if constexpr (table) {
            topRow = LoadPadded(d32, top + first, columns, 0u);
            bottomRow = LoadPadded(d32, bottom + first, columns, 0u);
        }
        // Lanes beyond the run read the run's first columns with weight 0.
        auto sample = [&](size_t i, size_t rest, V16& even, V16& odd) kInlineLambda {
            const auto a = LoadPadded(di, i0 + i, rest, i0[i]);
            const auto b = LoadPadded(di, i1 + i, rest, i1[i]);
            const V32 fu = hn::BitCast(d32, LoadPadded(di, f + i, rest, 0));
            V32 c00, c10, c01, c11;
            if constexpr (table) {
                const auto ia = hn::IndicesFromVec(d32, hn::BitCast(d32, hn::Sub(a, origin)));
                const auto ib = hn::IndicesFromVec(d32, hn::BitCast(d32, hn::Sub(b, origin)));
                c00 = hn::TableLookupLanes(topRow, ia);
                c10 = hn::TableLookupLanes(topRow, ib);
                c01 = hn::TableLookupLanes(bottomRow, ia);
                c11 = hn::TableLookupLanes(bottomRow, ib);
            } else {
                c00 = hn::GatherIndex(d32, top, a);
                c10 = hn::GatherIndex(d32, top, b);
                c01 = hn::GatherIndex(d32, bottom, a);
                c11 = hn::GatherIndex(d32, bottom, b);
            }
            BilinearHalves(c00, c10, c01, c11, fu, fvv, even, odd);
        };
        ShadeRow<r565>(row, diffuse, sample);
    }
}

template <bool r565>
void DrawTapsIn(const Target& target, const TapRows& rows, const int32_t* i0, const int32_t* i1,
                const int32_t* f, int32_t first, int32_t last, uint32_t diffuse) {
    if (last - first < static_cast<int32_t>(hn::Lanes(D32())))
        DrawTapsRun<r565, true>(target, rows, i0, i1, f, first, last, diffuse);
    else
        DrawTapsRun<r565, false>(target, rows, i0, i1, f, first, last, diffuse);
}

void DrawTaps(const Target& target, const TapRows& rows, const int32_t* i0, const int32_t* i1,
              const int32_t* f, int32_t first, int32_t last, uint32_t diffuse) {
    if (target.r565)
        DrawTapsIn<true>(target, rows, i0, i1, f, first, last, diffuse);
    else
        DrawTapsIn<false>(target, rows, i0, i1, f, first, last, diffuse);
}

void SampleTaps(const uint32_t* top, const uint32_t* bottom, uint32_t fv, const int32_t* i0,
                const int32_t* i1, const int32_t* f, uint32_t* out, int count) {
    const D32 d32;
    const DI32 di;
    const size_t n = hn::Lanes(d32);
    const V32 fvv = hn::Set(d32, fv);
    auto vector = [&](const int32_t* a, const int32_t* b, const int32_t* w, size_t rest) {
        // lanes beyond read column 0 with weight 0
        const auto ia = LoadFirst(di, a, rest), ib = LoadFirst(di, b, rest);
        return Bilinear(hn::GatherIndex(d32, top, ia), hn::GatherIndex(d32, top, ib),
                        hn::GatherIndex(d32, bottom, ia), hn::GatherIndex(d32, bottom, ib),
                        hn::BitCast(d32, LoadFirst(di, w, rest)), fvv);
    };
    const size_t total = static_cast<size_t>(count);
    size_t i = 0;
    for (; i + n <= total; i += n) hn::StoreU(vector(i0 + i, i1 + i, f + i, n), d32, out + i);
    if (i == total) return;
    if constexpr (kMaskedTails) {
        StoreFirst(vector(i0 + i, i1 + i, f + i, total - i), d32, out + i, total - i);
        return;
    }
    HWY_ALIGN int32_t a[hn::MaxLanes(d32)] = {}, b[hn::MaxLanes(d32)] = {},
                      w[hn::MaxLanes(d32)] = {};
    HWY_ALIGN uint32_t scratch[hn::MaxLanes(d32)];
    std::memcpy(a, i0 + i, (total - i) * 4);
    std::memcpy(b, i1 + i, (total - i) * 4);
    std::memcpy(w, f + i, (total - i) * 4);
    hn::Store(vector(a, b, w, n), d32, scratch);
    std::memcpy(out + i, scratch, (total - i) * 4);
}

void WidenR5G6B5(const uint16_t* pixels, uint32_t* out, int count) {
    const D32 d32;
    const DHalf16 dh;
    const size_t n = hn::Lanes(d32);
    const size_t total = static_cast<size_t>(count);
    size_t i = 0;
    for (; i + n <= total; i += n)
        hn::StoreU(Widen565(hn::PromoteTo(d32, hn::LoadU(dh, pixels + i))), d32, out + i);
    for (; i < total; ++i) out[i] = rgbFromR5G6B5(pixels[i]);
}

// Lane k holds the value at pixel i + k. A step of m pixels adds m dq + floor((r + m dr) / den)
// to q; with m dr = c den + e (0 <= e < den) that is m dq + c plus one carry where r + e >= den,
// as a single step has. Steps of 2, 4, ... pixels come from doubling the one before, so no
// division is needed: the lanes start by adding the steps of the bits of their index.
void StepExact(int64_t q, int64_t r, int64_t dq, int64_t dr, int64_t den, int32_t* out, int count) {
    const hn::ScalableTag<uint64_t> d64;
    const hn::Rebind<uint32_t, decltype(d64)> d32;
    const size_t n = hn::Lanes(d64);
    if (den > (int64_t{1} << 61)) {  // r + e and 2 e must not overflow (no triangle is as big)
        reference::stepExact(q, r, dq, dr, den, out, count);
        return;
    }
    const auto denV = hn::Set(d64, static_cast<uint64_t>(den));
    using V64 = hn::Vec<decltype(d64)>;
    // (qv, rv) stepped by (stepQ, stepR) in the lanes of `take`.
    auto advance = [&](V64& qv, V64& rv, uint64_t stepQ, uint64_t stepR) {
        const V64 sum = hn::Add(rv, hn::Set(d64, stepR));
        const auto below = hn::Lt(sum, denV);  // no carry
        rv = hn::IfThenElse(below, sum, hn::Sub(sum, denV));
        qv = hn::Add(hn::Add(qv, hn::Set(d64, stepQ + 1)), hn::VecFromMask(d64, below));
    };
    V64 qv = hn::Set(d64, static_cast<uint64_t>(q)), rv = hn::Set(d64, static_cast<uint64_t>(r));
    uint64_t stepQ = static_cast<uint64_t>(dq), stepR = static_cast<uint64_t>(dr);
    const V64 index = hn::Iota(d64, 0);
    for (size_t bit = 1; bit < n; bit <<= 1) {
        V64 q2 = qv, r2 = rv;
        advance(q2, r2, stepQ, stepR);
        const auto take = hn::TestBit(index, hn::Set(d64, bit));
        qv = hn::IfThenElse(take, q2, qv);
        rv = hn::IfThenElse(take, r2, rv);
        stepQ *= 2;
        stepR *= 2;
        if (stepR >= static_cast<uint64_t>(den)) {
            stepR -= static_cast<uint64_t>(den);
            ++stepQ;
        }
    }
    const size_t total = static_cast<size_t>(count);
    size_t i = 0;
    for (; i + n <= total; i += n) {
        hn::StoreU(hn::TruncateTo(d32, qv), d32, reinterpret_cast<uint32_t*>(out + i));
        advance(qv, rv, stepQ, stepR);
    }
    if (i == total) return;
    HWY_ALIGN uint32_t scratch[hn::MaxLanes(d64)];
    hn::Store(hn::TruncateTo(d32, qv), d32, scratch);
    std::memcpy(out + i, scratch, (total - i) * 4);
}

// Lane k starts k steps on from (q, r), from the prepared table, so a run needs no doubling;
// then each vector steps by the table's whole-vector entry with at most one carry per lane.
void StepLanes(int64_t q, int64_t r, const LaneSteps& steps, int32_t* out, int count) {
    const D32 d32;
    const size_t n = hn::Lanes(d32);
    if (n > static_cast<size_t>(LaneSteps::kMax)) {  // vectors wider than the table
        StepExact(q, r, steps.q[1], steps.r[1], steps.den, out, count);
        return;
    }
    const V32 den = hn::Set(d32, static_cast<uint32_t>(steps.den));
    const V32 one = hn::Set(d32, 1);
    // (qv, rv) advanced by (stepQ, stepR) per lane; remainders stay below 2^32 as den < 2^31.
    auto advance = [&](V32& qv, V32& rv, V32 stepQ, V32 stepR) {
        const V32 sum = hn::Add(rv, stepR);
        const auto below = hn::Lt(sum, den);  // no carry
        rv = hn::IfThenElse(below, sum, hn::Sub(sum, den));
        qv = hn::Add(hn::Add(qv, hn::Add(stepQ, one)), hn::VecFromMask(d32, below));
    };
    V32 qv = hn::Set(d32, static_cast<uint32_t>(q)), rv = hn::Set(d32, static_cast<uint32_t>(r));
    advance(qv, rv, hn::LoadU(d32, reinterpret_cast<const uint32_t*>(steps.q)),
            hn::LoadU(d32, steps.r));
    const V32 vectorQ = hn::Set(d32, static_cast<uint32_t>(steps.q[n]));
    const V32 vectorR = hn::Set(d32, steps.r[n]);
    auto* dst = reinterpret_cast<uint32_t*>(out);
    const size_t total = static_cast<size_t>(count);
    size_t i = 0;
    for (; i + n <= total; i += n) {
        hn::StoreU(qv, d32, dst + i);
        advance(qv, rv, vectorQ, vectorR);
    }
    if (i == total) return;
    if constexpr (kMaskedTails) {
        StoreFirst(qv, d32, dst + i, total - i);
        return;
    }
    HWY_ALIGN uint32_t scratch[hn::MaxLanes(d32)];
    hn::Store(qv, d32, scratch);
    std::memcpy(dst + i, scratch, (total - i) * 4);
}

#endif  // HWY_TARGET != HWY_SCALAR

}  // namespace HWY_NAMESPACE
}  // namespace plat::gfx::rows
HWY_AFTER_NAMESPACE();

#if HWY_ONCE
namespace plat::gfx::rows {

HWY_EXPORT(BlendFragments);
HWY_EXPORT(BlendConstant);
HWY_EXPORT(Modulate);
HWY_EXPORT(SampleClamped);
HWY_EXPORT(SampleTaps);
HWY_EXPORT(WidenR5G6B5);
HWY_EXPORT(StepExact);
HWY_EXPORT(StepLanes);
HWY_EXPORT(DrawTaps);
HWY_EXPORT(DrawAffineRows);

void blendFragments(const Target& target, const uint32_t* fragments) {
    if (target.count > 0) HWY_DYNAMIC_DISPATCH(BlendFragments)(target, fragments);
}
void blendConstant(const Target& target, uint32_t fragment) {
    if (target.count > 0) HWY_DYNAMIC_DISPATCH(BlendConstant)(target, fragment);
}
void modulate(const uint32_t* texels, uint32_t diffuse, uint32_t* out, int count) {
    if (count > 0) HWY_DYNAMIC_DISPATCH(Modulate)(texels, diffuse, out, count);
}

void sampleClamped(const Level& level, const int32_t* s, const int32_t* t, bool linear,
                   uint32_t* out, int count) {
    if (count > 0) HWY_DYNAMIC_DISPATCH(SampleClamped)(level, s, t, linear, out, count);
}
void sampleTaps(const uint32_t* top, const uint32_t* bottom, uint32_t fv, const int32_t* i0,
                const int32_t* i1, const int32_t* f, uint32_t* out, int count) {
    if (count > 0) HWY_DYNAMIC_DISPATCH(SampleTaps)(top, bottom, fv, i0, i1, f, out, count);
}

void widenR5G6B5(const uint16_t* pixels, uint32_t* out, int count) {
    if (count > 0) HWY_DYNAMIC_DISPATCH(WidenR5G6B5)(pixels, out, count);
}

void stepExact(int64_t q, int64_t r, int64_t dq, int64_t dr, int64_t den, int32_t* out, int count) {
    if (count > 0) HWY_DYNAMIC_DISPATCH(StepExact)(q, r, dq, dr, den, out, count);
}

void stepLanes(int64_t q, int64_t r, const LaneSteps& steps, int32_t* out, int count) {
    if (count > 0) HWY_DYNAMIC_DISPATCH(StepLanes)(q, r, steps, out, count);
}

void drawTaps(const Target& target, const TapRows& rows, const int32_t* i0, const int32_t* i1,
              const int32_t* f, int32_t first, int32_t last, uint32_t diffuse) {
    if (target.count > 0 && rows.count > 0)
        HWY_DYNAMIC_DISPATCH(DrawTaps)(target, rows, i0, i1, f, first, last, diffuse);
}

void drawAffineRows(const Target& target, const Level& level, bool linear, uint32_t diffuse,
                    const LaneSteps* const steps[2][2], const AffineRow* rows, int count) {
    if (count > 0)
        HWY_DYNAMIC_DISPATCH(DrawAffineRows)(target, level, linear, diffuse, steps, rows, count);
}

void forEachImplementation(void (*body)(void* context), void* context) {
    const int64_t usable = hwy::SupportedTargets() & HWY_TARGETS;
    for (int64_t left = usable; left != 0; left &= left - 1) {
        hwy::SetSupportedTargetsForTest(left & -left);
        body(context);
    }
    hwy::SetSupportedTargetsForTest(0);
}

const char* implementation() {
    // The best target compiled here that the processor supports: the lowest bit is the best.
    const int64_t usable = hwy::SupportedTargets() & HWY_TARGETS;
    return hwy::TargetName(static_cast<uint32_t>(usable & -usable));
}

}  // namespace plat::gfx::rows
#endif
