#include "platform/gfx/span_rows.h"

#include <cstring>

#include "platform/gfx/exact_step.h"
#include "platform/gfx/sampler.h"

namespace plat::gfx::rows {
namespace reference {
namespace {

template <BlendKind kind>
void blendRun(const Target& t, const uint32_t* fragments, bool constant) {
    PixelOps ops;
    ops.writeMask = t.writeMask;
    for (int i = 0; i < t.count; ++i) {
        const uint32_t src = constant ? fragments[0] : fragments[i];
        if (t.r565) {
            uint16_t old;
            std::memcpy(&old, t.pixels + i * 2, 2);
            const uint16_t out = r5g6b5FromRgb(ops.blendAs<kind>(src, rgbFromR5G6B5(old)));
            std::memcpy(t.pixels + i * 2, &out, 2);
        } else {
            uint32_t old;
            std::memcpy(&old, t.pixels + i * 4, 4);
            const uint32_t out = ops.blendAs<kind>(src, old & 0x00FFFFFFu) | 0xFF000000u;
            std::memcpy(t.pixels + i * 4, &out, 4);
        }
    }
}

void blend(const Target& t, const uint32_t* fragments, bool constant) {
    switch (t.kind) {
        case BlendKind::Additive:
            return blendRun<BlendKind::Additive>(t, fragments, constant);
        case BlendKind::AlphaBlend:
            return blendRun<BlendKind::AlphaBlend>(t, fragments, constant);
        default:
            return blendRun<BlendKind::Replace>(t, fragments, constant);
    }
}

}  // namespace

void blendFragments(const Target& target, const uint32_t* fragments) {
    blend(target, fragments, false);
}

void blendConstant(const Target& target, uint32_t fragment) {
    blend(target, &fragment, true);
}

void modulate(const uint32_t* texels, uint32_t diffuse, uint32_t* out, int count) {
    for (int i = 0; i < count; ++i) out[i] = PixelOps::modulate(texels[i], diffuse);
}

void sampleClamped(const Level& level, const int32_t* s, const int32_t* t, bool linear,
                   uint32_t* out, int count) {
    Sampler sampler;
    sampler.texels = level.texels;
    sampler.width = level.width;
    sampler.height = level.height;
    sampler.addressU = sampler.addressV = address::Clamp;
    for (int i = 0; i < count; ++i) out[i] = sampler.sample(s[i], t[i], linear);
}

void sampleTaps(const uint32_t* top, const uint32_t* bottom, uint32_t fv, const int32_t* i0,
                const int32_t* i1, const int32_t* f, uint32_t* out, int count) {
    for (int i = 0; i < count; ++i)
        out[i] = Sampler::horizontal(Sampler::vertical(top[i0[i]], bottom[i0[i]], fv),
                                     Sampler::vertical(top[i1[i]], bottom[i1[i]], fv),
                                     static_cast<uint32_t>(f[i]));
}

void stepExact(int64_t q, int64_t r, int64_t dq, int64_t dr, int64_t den, int32_t* out, int count) {
    ExactValue v{q, r};
    const ExactStep step{dq, dr};
    for (int i = 0; i < count; ++i) {
        out[i] = static_cast<int32_t>(v.q);
        v.step(step, den);
    }
}

void widenR5G6B5(const uint16_t* pixels, uint32_t* out, int count) {
    for (int i = 0; i < count; ++i) out[i] = rgbFromR5G6B5(pixels[i]);
}

}  // namespace reference

#if MARLOVEK_SCALAR

void blendFragments(const Target& target, const uint32_t* fragments) {
    reference::blendFragments(target, fragments);
}
void blendConstant(const Target& target, uint32_t fragment) {
    reference::blendConstant(target, fragment);
}
void modulate(const uint32_t* texels, uint32_t diffuse, uint32_t* out, int count) {
    reference::modulate(texels, diffuse, out, count);
}
void sampleClamped(const Level& level, const int32_t* s, const int32_t* t, bool linear,
                   uint32_t* out, int count) {
    reference::sampleClamped(level, s, t, linear, out, count);
}
void sampleTaps(const uint32_t* top, const uint32_t* bottom, uint32_t fv, const int32_t* i0,
                const int32_t* i1, const int32_t* f, uint32_t* out, int count) {
    reference::sampleTaps(top, bottom, fv, i0, i1, f, out, count);
}
void stepExact(int64_t q, int64_t r, int64_t dq, int64_t dr, int64_t den, int32_t* out, int count) {
    reference::stepExact(q, r, dq, dr, den, out, count);
}
void widenR5G6B5(const uint16_t* pixels, uint32_t* out, int count) {
    reference::widenR5G6B5(pixels, out, count);
}
const char* implementation() {
    return "scalar";
}

#endif

}  // namespace plat::gfx::rows
