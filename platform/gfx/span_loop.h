#pragma once
// The rasteriser's inner loops: where a span's texture coordinates and colour come from (a
// triangle's stepped values or a rectangle's taps), and the loop that shades and writes its
// pixels, one instance per blend kind and target format. Used by the rasteriser only.

#include <cstdint>
#include <cstring>

#include "platform/gfx/exact_step.h"
#include "platform/gfx/pixel_ops.h"
#include "platform/gfx/sampler.h"

namespace plat::gfx::rows {
struct LaneSteps;
}

namespace plat::gfx::span {

constexpr int kAttrs = 6;  // s, t, a, r, g, b

inline uint32_t argbOf(const int64_t* colour) {
    uint32_t out = 0;
    for (int i = 0; i < 4; ++i) out = out << 8 | static_cast<uint32_t>((colour[i] + 128) >> 8);
    return out;
}

// The attributes of one triangle, stepped along a span.
struct TriangleSource {
    ExactValue value[kAttrs];
    ExactStep step[kAttrs];
    int64_t den = 1;
    bool flat = true;
    uint32_t flatColour = 0;
    // s's and t's steps prepared for stepping a whole vector at a time (rows::stepLanes), or
    // null where they are not.
    const rows::LaneSteps* lanes = nullptr;

    [[gnu::always_inline]] uint32_t texel(const Sampler& sampler, bool linear) const {
        return sampler.sample(value[0].q, value[1].q, linear);
    }
    uint32_t diffuse() const {
        if (flat) return flatColour;
        const int64_t c[4] = {value[2].q, value[3].q, value[4].q, value[5].q};
        return argbOf(c);
    }
    void next() {
        value[0].step(step[0], den);
        value[1].step(step[1], den);
        if (!flat)
            for (int i = 2; i < kAttrs; ++i) value[i].step(step[i], den);
    }
};

// A rectangle's row: the horizontal taps of each column, one vertical tap and one colour.
struct RectangleSource {
    const Tap* column;
    Tap row;
    uint32_t colour;
    bool flat = true;

    [[gnu::always_inline]] uint32_t texel(const Sampler& sampler, bool) const {
        return sampler.fetch(*column, row);
    }
    uint32_t diffuse() const { return colour; }
    void next() { ++column; }
};

// A rectangle's row whose texel columns were blended vertically once: each pixel blends the
// two columns of its horizontal tap.
struct CachedRowSource {
    const Tap* column;
    const uint64_t* columns;  // vertical blends of texel columns first, first + 1, ...
    int32_t first;
    uint32_t colour;
    bool flat = true;

    [[gnu::always_inline]] uint32_t texel(const Sampler&, bool) const {
        return Sampler::horizontal(columns[column->i0 - first], columns[column->i1 - first],
                                   column->f);
    }
    uint32_t diffuse() const { return colour; }
    void next() { ++column; }
};

template <BlendKind kind, bool r565, class Source>
void spanLoop(uint8_t* row, int x0, int x1, bool linear, const Sampler& sampler,
              const PixelOps& ops, Source& src) {
    // A flat opaque white diffuse colour modulates nothing.
    const bool identity = ops.modulateBoth && src.flat && src.diffuse() == 0xFFFFFFFFu;
    for (int x = x0; x <= x1; ++x, src.next()) {
        const uint32_t texel = ops.usesTexture ? src.texel(sampler, linear) : 0xFFFFFFFFu;
        const uint32_t fragment = identity ? texel : ops.combine(texel, src.diffuse());
        if (!ops.passes(fragment)) continue;
        if (blend_rule::leavesPixel(kind, ops.writeMask, fragment)) continue;
        if constexpr (r565) {
            uint16_t old;
            std::memcpy(&old, row + x * 2, 2);
            const uint16_t out = r5g6b5FromRgb(ops.blendAs<kind>(fragment, rgbFromR5G6B5(old)));
            std::memcpy(row + x * 2, &out, 2);
        } else {
            uint32_t old = 0;
            if (blend_rule::readsDestination<kind>(ops.writeMask))
                std::memcpy(&old, row + x * 4, 4);
            const uint32_t out = ops.blendAs<kind>(fragment, old & 0x00FFFFFFu) | 0xFF000000u;
            std::memcpy(row + x * 4, &out, 4);
        }
    }
}

template <bool r565, class Source>
void spanFor(BlendKind kind, uint8_t* row, int x0, int x1, bool linear, const Sampler& sampler,
             const PixelOps& ops, Source& src) {
    withBlendKind(kind, [&](auto k) {
        spanLoop<decltype(k)::value, r565>(row, x0, x1, linear, sampler, ops, src);
    });
}

}  // namespace plat::gfx::span
