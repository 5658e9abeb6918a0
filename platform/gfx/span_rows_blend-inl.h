// The vector rows' blending (span_rows_simd.cpp): the target's pixels in 32-bit lanes, the blend
// kinds, the modulate, and the row operations blendFragments, blendConstant and modulate.

#if defined(PLATFORM_GFX_SPAN_ROWS_BLEND_INL_H_) == defined(HWY_TARGET_TOGGLE)
#ifdef PLATFORM_GFX_SPAN_ROWS_BLEND_INL_H_
#undef PLATFORM_GFX_SPAN_ROWS_BLEND_INL_H_
#else
#define PLATFORM_GFX_SPAN_ROWS_BLEND_INL_H_
#endif

#include <hwy/highway.h>

#include <type_traits>

#include "platform/gfx/blend_rule.h"
#include "platform/gfx/span_rows.h"
#include "platform/gfx/span_rows_lanes-inl.h"

HWY_BEFORE_NAMESPACE();
namespace plat::gfx::rows {
namespace HWY_NAMESPACE {

#if HWY_TARGET != HWY_SCALAR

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
// Each channel to the nearest 5- or 6-bit step, round(c x steps / 255).
HWY_INLINE V32 Narrow565(V32 rgb) {
    const D32 d32;
    const D16 d16;
    const V32 even = hn::BitCast(  // blue and red to 5 bits
        d32, Round255(hn::Mul(EvenChannels(rgb), hn::Set(d16, 31))));
    const V32 odd = hn::BitCast(  // green to 6 bits
        d32, Round255(hn::Mul(OddChannels(rgb), hn::Set(d16, 63))));
    const V32 low = hn::Set(d32, 0xFFFF);
    return hn::Or(
        hn::Or(hn::ShiftLeft<11>(hn::ShiftRight<16>(even)), hn::ShiftLeft<5>(hn::And(odd, low))),
        hn::And(even, low));
}

// The bytes of a target pixel.
template <bool r565>
constexpr size_t kPixelBytes = r565 ? 2 : 4;

// The first `rest` pixels of the target at p in 32-bit lanes: 0x00RRGGBB from R5G6B5, the
// pixel as it is from X8R8G8B8.
template <bool r565>
HWY_INLINE V32 LoadPixels(const uint8_t* p, size_t rest) {
    const D32 d32;
    if constexpr (r565) {
        return Widen565(
            hn::PromoteTo(d32, LoadFirst(DHalf16(), reinterpret_cast<const uint16_t*>(p), rest)));
    } else {
        return LoadFirst(d32, reinterpret_cast<const uint32_t*>(p), rest);
    }
}
// Stores what LoadPixels loads: narrowed to R5G6B5, or X8R8G8B8 with its unused byte set.
template <bool r565>
HWY_INLINE void StorePixels(uint8_t* p, V32 rgb, size_t rest) {
    const D32 d32;
    if constexpr (r565) {
        const DHalf16 dh;
        StoreFirst(hn::DemoteTo(dh, hn::BitCast(DI32(), Narrow565(rgb))), dh,
                   reinterpret_cast<uint16_t*>(p), rest);
    } else {
        StoreFirst(hn::Or(rgb, hn::Set(d32, 0xFF000000u)), d32, reinterpret_cast<uint32_t*>(p),
                   rest);
    }
}

// The blended colour (the new value in the written channels `mask`, the old one elsewhere) of
// fragment `src` over `dst`. No channel's result depends on another's, so whatever `dst`
// holds in its unused byte reaches only that byte.
template <BlendKind kind>
HWY_INLINE V32 Blend(V32 src, V32 dst, V32 mask) {
    const D32 d32;
    V32 out = src;  // Replace
    if constexpr (kind == BlendKind::Additive) {
        const D8 d8;
        out = hn::BitCast(d32, hn::SaturatedAdd(hn::BitCast(d8, src), hn::BitCast(d8, dst)));
    } else if constexpr (kind == BlendKind::AlphaBlend) {
        const V16 a = Both16(hn::ShiftRight<24>(src));
        const V16 ia = hn::Sub(hn::Set(D16(), 255), a);
        const V16 even =
            Round255(hn::Add(hn::Mul(EvenChannels(src), a), hn::Mul(EvenChannels(dst), ia)));
        const V16 odd =
            Round255(hn::Add(hn::Mul(OddChannels(src), a), hn::Mul(OddChannels(dst), ia)));
        out = Join(even, odd);
    }
    return hn::IfVecThenElse(mask, out, dst);
}

// Blends the first `rest` pixels at p.
template <BlendKind kind, bool r565>
HWY_INLINE void BlendVector(uint8_t* p, V32 src, V32 mask, size_t rest) {
    StorePixels<r565>(p, Blend<kind>(src, LoadPixels<r565>(p, rest), mask), rest);
}

// fn(format) with the target format as a type: std::true_type for R5G6B5.
template <class Fn>
HWY_INLINE void WithFormat(bool r565, const Fn& fn) {
    if (r565)
        fn(std::true_type());
    else
        fn(std::false_type());
}

// BlendVector for a blend kind known at run time: the fused row kernels take it so, which keeps
// one copy of their sampling code per format instead of one per kind (the branch is the same
// for every vector of a draw).
template <bool r565>
HWY_INLINE void BlendVectorOf(BlendKind kind, uint8_t* p, V32 src, V32 mask, size_t rest) {
    // The switch of withRowBlendKind (blend_rule.h), written here: that one is compiled for no
    // particular instruction set, so a lambda compiled for this one cannot be forced inline
    // into it, and left as a call in the kernels' loops it costs.
    switch (kind) {
        case BlendKind::Additive:
            return BlendVector<BlendKind::Additive, r565>(p, src, mask, rest);
        case BlendKind::AlphaBlend:
            return BlendVector<BlendKind::AlphaBlend, r565>(p, src, mask, rest);
        default:
            return BlendVector<BlendKind::Replace, r565>(p, src, mask, rest);
    }
}

// The fragments (or the one constant fragment) blended into the target's run.
template <BlendKind kind, bool r565>
void BlendRun(const Target& t, const uint32_t* fragments, bool constant) {
    const D32 d32;
    constexpr size_t bpp = kPixelBytes<r565>;
    const V32 mask = hn::Set(d32, t.writeMask & 0x00FFFFFFu);
    const V32 srcConst = hn::Set(d32, fragments[0]);
    uint8_t* pixels = t.pixels;
    ForEachVector(static_cast<size_t>(t.count), hn::Lanes(d32),
                  [&](size_t i, size_t rest) ROWS_INLINE_BODY {
                      V32 src = srcConst;
                      if (!constant) src = LoadFirst(d32, fragments + i, rest);
                      BlendVector<kind, r565>(pixels + i * bpp, src, mask, rest);
                  });
}

// A constant fragment that leaves nothing of the old pixel: the row is one value.
template <typename T>
HWY_INLINE void Fill(T* p, T value, size_t count) {
    const hn::ScalableTag<T> d;
    const auto v = hn::Set(d, value);
    ForEachVector(count, hn::Lanes(d),
                  [&](size_t i, size_t rest) ROWS_INLINE_BODY { StoreFirst(v, d, p + i, rest); });
}
bool FillConstant(const Target& t, uint32_t fragment) {
    if (!blend_rule::overwrites(t.kind, t.writeMask, fragment)) return false;
    const size_t count = static_cast<size_t>(t.count);
    if (t.r565)
        Fill(reinterpret_cast<uint16_t*>(t.pixels), r5g6b5FromRgb(fragment & 0x00FFFFFFu), count);
    else
        Fill(reinterpret_cast<uint32_t*>(t.pixels), fragment | 0xFF000000u, count);
    return true;
}

// A constant alpha blend: the fragment's share src x a + 128 is the same for every pixel.
template <bool r565>
void FadeRun(const Target& t, uint32_t fragment) {
    const D32 d32;
    const D16 d16;
    constexpr size_t bpp = kPixelBytes<r565>;
    const V16 a = hn::Set(d16, static_cast<uint16_t>(fragment >> 24));
    const V16 ia = hn::Set(d16, static_cast<uint16_t>(255 - (fragment >> 24)));
    const V32 src = hn::Set(d32, fragment);
    const V16 k128 = hn::Set(d16, 128);
    const V16 shareEven = hn::Add(hn::Mul(EvenChannels(src), a), k128);
    const V16 shareOdd = hn::Add(hn::Mul(OddChannels(src), a), k128);
    const V32 mask = hn::Set(d32, t.writeMask & 0x00FFFFFFu);
    uint8_t* pixels = t.pixels;
    ForEachVector(
        static_cast<size_t>(t.count), hn::Lanes(d32), [&](size_t i, size_t rest) ROWS_INLINE_BODY {
            uint8_t* p = pixels + i * bpp;
            const V32 dst = LoadPixels<r565>(p, rest);
            const V32 out = Join(Div255(hn::Add(hn::Mul(EvenChannels(dst), ia), shareEven)),
                                 Div255(hn::Add(hn::Mul(OddChannels(dst), ia), shareOdd)));
            StorePixels<r565>(p, hn::IfVecThenElse(mask, out, dst), rest);
        });
}

void BlendFragments(const Target& t, const uint32_t* fragments) {
    WithFormat(t.r565, [&](auto r565) {
        withRowBlendKind(t.kind, [&](auto kind) {
            BlendRun<decltype(kind)::value, decltype(r565)::value>(t, fragments, false);
        });
    });
}

void BlendConstant(const Target& t, uint32_t fragment) {
    if (FillConstant(t, fragment)) return;
    WithFormat(t.r565, [&](auto r565) {
        constexpr bool kR565 = decltype(r565)::value;
        if (t.kind == BlendKind::AlphaBlend) {
            FadeRun<kR565>(t, fragment);
            return;
        }
        withRowBlendKind(
            t.kind, [&](auto kind) { BlendRun<decltype(kind)::value, kR565>(t, &fragment, true); });
    });
}

// The texels' channels times the diffuse colour's (as 16-bit lanes), rounded.
HWY_INLINE V16 Modulated(V16 channels, V16 colour) {
    return Round255(hn::Mul(channels, colour));
}

void Modulate(const uint32_t* texels, uint32_t diffuse, uint32_t* out, int count) {
    const D32 d32;
    const V32 c = hn::Set(d32, diffuse);
    const V16 even = EvenChannels(c), odd = OddChannels(c);
    ForEachVector(
        static_cast<size_t>(count), hn::Lanes(d32), [&](size_t i, size_t rest) ROWS_INLINE_BODY {
            const V32 t = LoadFirst(d32, texels + i, rest);
            StoreFirst(Join(Modulated(EvenChannels(t), even), Modulated(OddChannels(t), odd)), d32,
                       out + i, rest);
        });
}

#endif  // HWY_TARGET != HWY_SCALAR

}  // namespace HWY_NAMESPACE
}  // namespace plat::gfx::rows
HWY_AFTER_NAMESPACE();

#endif  // per-target include guard
