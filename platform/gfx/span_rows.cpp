#include "platform/gfx/span_rows.h"

#include <cstring>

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
            const uint16_t out = to565(ops.blendAs<kind>(src, from565(old)));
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
const char* implementation() {
    return "scalar";
}

#endif

}  // namespace plat::gfx::rows
