#pragma once
// What each way of combining a fragment with the back buffer means, written once: which render
// states choose it, its formula, which fragments leave a pixel as it was, and whether it reads
// the pixel. The one-pixel reference (pixel_ops.h, span_loop.h, span_rows.cpp), the
// rasteriser's fast roads and the vectorised rows (span_rows_simd.cpp) all take it from here,
// so a new blend kind is added here and in the one switch that turns it into a compile-time
// constant (`withBlendKind`).
//
// Rounding: every product of two 0..255 values divided by 255 is rounded to nearest
// (`div255`); a blend rounds the exact sum once, then saturates to 0..255.

#include <cstdint>
#include <type_traits>

#include "platform/gfx/render_states.h"

namespace plat::gfx {

// round(x / 255), exact for 0 <= x <= 65662 (every product of two channel values and every
// SRCALPHA/INVSRCALPHA sum).
inline uint32_t div255(uint32_t x) {
    x += 128;
    return (x + (x >> 8)) >> 8;
}
inline uint32_t channel(uint32_t argb, int shift) {
    return (argb >> shift) & 0xFF;
}

// The four 8-bit channels of 0xAARRGGBB in the 16-bit lanes of a 64-bit integer (blue lowest),
// and back; sampling and blending work on all four channels at once this way.
inline uint64_t lanes(uint32_t c) {
    uint64_t x = c;
    x = (x | x << 16) & 0x0000FFFF0000FFFFull;
    return (x | x << 8) & 0x00FF00FF00FF00FFull;
}
inline uint32_t packLanes(uint64_t x) {
    x &= 0x00FF00FF00FF00FFull;
    x = (x | x >> 8) & 0x0000FFFF0000FFFFull;
    return static_cast<uint32_t>(x | x >> 16);
}
// div255 in each lane (lanes at most 65025).
inline uint64_t div255Lanes(uint64_t x) {
    x += 0x0080008000800080ull;
    return ((x + ((x >> 8) & 0x00FF00FF00FF00FFull)) >> 8) & 0x00FF00FF00FF00FFull;
}

// How the back buffer is combined with a fragment (src, 0xAARRGGBB) over a pixel (dst). The
// back buffer has no alpha channel; only the written colour channels change.
enum class BlendKind : uint8_t {
    // No blending, or ONE/ZERO with ADD: the fragment's colour. Reads the pixel only for the
    // channels the write mask keeps.
    Replace,
    // ONE/ONE with ADD: min(255, src + dst) per channel; the fragment's alpha plays no part.
    // A fragment with zero in every written colour channel leaves the pixel as it was.
    Additive,
    // SRCALPHA/INVSRCALPHA with ADD: round((src x a + dst x (255 - a)) / 255) per channel, a the
    // fragment's alpha. A fragment of alpha zero leaves the pixel as it was; one of alpha 255
    // replaces it.
    AlphaBlend,
    // Any other factors and operations, one channel at a time (PixelOps::blendGeneral). Only
    // the one-pixel reference loop draws it; no fragment is taken to leave a pixel unchanged.
    General
};

// The blend kind of the render states: blending on or off, its source and destination factors
// (blend::) and its operation (blendOp::).
constexpr BlendKind blendKindOf(bool enable, uint32_t src, uint32_t dest, uint32_t op) {
    if (!enable || (src == blend::One && dest == blend::Zero && op == blendOp::Add))
        return BlendKind::Replace;
    if (src == blend::One && dest == blend::One && op == blendOp::Add) return BlendKind::Additive;
    if (src == blend::SrcAlpha && dest == blend::InvSrcAlpha && op == blendOp::Add)
        return BlendKind::AlphaBlend;
    return BlendKind::General;
}

namespace blend_rule {

// Whether the row operations (span_rows.h) and the fast roads built on them take the kind.
constexpr bool rowsTake(BlendKind kind) {
    return kind != BlendKind::General;
}

// Whether some fragments are known to leave every pixel as it was (`changingBits` says which).
constexpr bool hasNullFragments(BlendKind kind) {
    return kind == BlendKind::Additive || kind == BlendKind::AlphaBlend;
}

// For a kind with null fragments, the fragment bits that can change a pixel when the colour
// channels `writeMask` (0x00RRGGBB) are written: a fragment that is zero in all of them leaves
// every pixel as it was. Under Additive the written colour channels (it adds zero), under
// AlphaBlend the alpha (a weight of zero keeps the pixel). The texture's texel support
// (texel_support.h) and whole draws (the vertex colours) are judged by the same bits, since
// texture x diffuse is zero wherever either factor is.
constexpr uint32_t changingBits(BlendKind kind, uint32_t writeMask) {
    return kind == BlendKind::AlphaBlend ? 0xFF000000u : (writeMask & 0x00FFFFFFu);
}

// Whether `fragment` leaves every pixel as it was (so it need not be written). In X8R8G8B8
// every write sets the unused byte, which the colour buffer starts with, and in R5G6B5 a pixel
// widened and narrowed again is itself: a pixel not written is the same as one written.
constexpr bool leavesPixel(BlendKind kind, uint32_t writeMask, uint32_t fragment) {
    return hasNullFragments(kind) && (fragment & changingBits(kind, writeMask)) == 0;
}

// Whether the result is the fragment's colour whatever the pixel holds: every channel written,
// and Replace, or AlphaBlend at alpha 255 (round(src x 255 / 255) = src).
constexpr bool overwrites(BlendKind kind, uint32_t writeMask, uint32_t fragment) {
    return (writeMask & 0x00FFFFFFu) == 0x00FFFFFFu &&
           (kind == BlendKind::Replace ||
            (kind == BlendKind::AlphaBlend && fragment >= 0xFF000000u));
}

// Whether blending reads the pixel: every kind but Replace, and Replace for the channels a
// partial write mask keeps.
template <BlendKind kind>
constexpr bool readsDestination(uint32_t writeMask) {
    if constexpr (kind == BlendKind::Replace) return (writeMask & 0x00FFFFFFu) != 0x00FFFFFFu;
    return true;
}

// The formula of Replace, Additive and AlphaBlend over any representation of the channels of
// one or many pixels. `Ch` provides:
//   Colour                          the channels of the fragment or the pixel
//   Weight                          a weight 0..255 applied to every channel
//   saturatingAdd(s, d)             min(255, s + d) per channel
//   alphaOf(s)                      the fragment's alpha as a Weight
//   complement(w)                   255 - w
//   mix(s, ws, d, wd)               round((s x ws + d x wd) / 255) per colour channel, for
//                                   ws + wd = 255 (the sum never exceeds 255 x 255)
// The write mask and the pixel format are the caller's (see PixelOps::blendAs).
template <BlendKind kind, class Ch>
[[gnu::always_inline]] inline typename Ch::Colour blendColour(const Ch& ch, typename Ch::Colour src,
                                                              typename Ch::Colour dst) {
    static_assert(kind != BlendKind::General, "General is PixelOps::blendGeneral");
    if constexpr (kind == BlendKind::Replace) {
        return src;
    } else if constexpr (kind == BlendKind::Additive) {
        return ch.saturatingAdd(src, dst);
    } else {
        const typename Ch::Weight a = ch.alphaOf(src);
        return ch.mix(src, a, dst, ch.complement(a));
    }
}

// The channels of one pixel, worked in the 16-bit lanes of a 64-bit integer: the fragment as
// 0xAARRGGBB, the pixel as 0x00RRGGBB, the result's colour in 0x00RRGGBB.
struct PackedChannels {
    using Colour = uint32_t;
    using Weight = uint32_t;
    static uint32_t saturatingAdd(uint32_t s, uint32_t d) {
        const uint64_t sum = lanes(s & 0x00FFFFFFu) + lanes(d);
        const uint64_t over = (sum >> 8) & 0x0001000100010001ull;
        return packLanes(sum | over * 0xFF);
    }
    static uint32_t alphaOf(uint32_t s) { return s >> 24; }
    static uint32_t complement(uint32_t w) { return 255 - w; }
    static uint32_t mix(uint32_t s, uint32_t ws, uint32_t d, uint32_t wd) {
        return packLanes(div255Lanes(lanes(s & 0x00FFFFFFu) * ws + lanes(d) * wd));
    }
};

}  // namespace blend_rule

// Calls f(std::integral_constant<BlendKind, K>{}) with K = kind: the one switch that turns a
// draw's blend kind into a compile-time constant, so that a loop is instantiated per kind and
// chosen once per run of pixels, never per pixel.
template <class F>
[[gnu::always_inline]] inline decltype(auto) withBlendKind(BlendKind kind, F&& f) {
    switch (kind) {
        case BlendKind::Replace:
            return f(std::integral_constant<BlendKind, BlendKind::Replace>{});
        case BlendKind::Additive:
            return f(std::integral_constant<BlendKind, BlendKind::Additive>{});
        case BlendKind::AlphaBlend:
            return f(std::integral_constant<BlendKind, BlendKind::AlphaBlend>{});
        default:
            return f(std::integral_constant<BlendKind, BlendKind::General>{});
    }
}

// The same for the kinds the row operations take (blend_rule::rowsTake); General never reaches
// them and would be read as Replace.
template <class F>
[[gnu::always_inline]] inline decltype(auto) withRowBlendKind(BlendKind kind, F&& f) {
    switch (kind) {
        case BlendKind::Additive:
            return f(std::integral_constant<BlendKind, BlendKind::Additive>{});
        case BlendKind::AlphaBlend:
            return f(std::integral_constant<BlendKind, BlendKind::AlphaBlend>{});
        default:
            return f(std::integral_constant<BlendKind, BlendKind::Replace>{});
    }
}

}  // namespace plat::gfx
