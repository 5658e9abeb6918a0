/*
 * Fits a wanted texture format and size to what a device can take. fitFormat asks the graphics
 * system whether the device, with its device type and display format, supports the wanted format.
 * If not, it runs nearestFormat with deviceSupports as the filter and the query as its context.
 * fitToDevice cuts a size to the reported maximum sides and aspect ratio, rounds it to powers of
 * two when required, and sets the level count when mipmaps are supported.
 */
#include "render/facility/texture_fit.h"

#include <algorithm>

#include "render/facility/format_choice.h"
#include "render/facility/mip_chain.h"

namespace texload {

namespace gfx = plat::gfx;

namespace {

// What the device is asked about a texture format.
struct SupportQuery {
    gfx::GraphicsSystem* system;
    gfx::DeviceType type;
    gfx::Format displayFormat;
    uint32_t usage;
};

// context must point to a SupportQuery. Non-texture formats are refused before the device is
// asked.
bool deviceSupports(Format format, const void* context) {
    const auto* q = static_cast<const SupportQuery*>(context);
    return gfx::isTextureFormat(format) &&
           plat::succeeded(q->system->checkDeviceFormat(q->type, q->displayFormat, q->usage,
                                                        gfx::ResourceType::Texture, format));
}

}  // namespace

// The wanted format if the device takes it, else the nearest one it takes; Unknown if none.
Result fitFormat(gfx::Device* device, uint32_t usage, Format wanted, Format& out) {
    // The graphics system reference is released on every path after it is obtained.
    gfx::GraphicsSystem* system = nullptr;
    Result r = device->getGraphicsSystem(&system);
    if (plat::failed(r)) return r;
    gfx::CreationParameters creation;
    gfx::DisplayMode display;
    r = device->getCreationParameters(creation);
    if (plat::succeeded(r)) r = device->getDisplayMode(display);
    if (plat::failed(r)) {
        plat::releaseRef(system);
        return r;
    }
    const SupportQuery query{system, creation.deviceType, display.format, usage};
    // A luminance format wanted lets the luminance candidates compete as well.
    out = deviceSupports(wanted, &query)
              ? wanted
              : nearestFormat(channelBits(wanted), formatInfo(wanted).luminance, deviceSupports,
                              &query);
    plat::releaseRef(system);
    return out == Format::Unknown ? kNotAvailable : kOk;
}

uint32_t powerOfTwoAtLeast(uint32_t n) {
    uint32_t p = 1;
    while (p < n && p < (1u << 31)) p <<= 1;
    return p;
}

namespace {

// A reported maximum of 0 sets no limit.
uint32_t limitOf(uint32_t reported) {
    return reported ? reported : UINT32_MAX;
}

uint32_t powerOfTwoWithin(uint32_t n, uint32_t max) {
    uint32_t p = powerOfTwoAtLeast(n);
    while (p > max && p > 1) p >>= 1;
    return p;
}

}  // namespace

TextureSize fitToDevice(uint32_t width, uint32_t height, uint32_t levels,
                        const gfx::DeviceCaps& caps) {
    const uint32_t maxW = limitOf(caps.maxTextureWidth);
    const uint32_t maxH = limitOf(caps.maxTextureHeight);
    // A zero side becomes 1.
    uint64_t w = std::min(std::max(width, 1u), maxW);
    uint64_t h = std::min(std::max(height, 1u), maxH);
    const uint64_t ratio =
        (caps.textureCaps & gfx::textureCaps::SquareOnly) ? 1 : caps.maxTextureAspectRatio;
    // A ratio of 0 sets no limit. Example: 1024x16 with ratio 8 gives width min(1024, 128) = 128
    // and height 16. The height step uses the width already cut.
    if (ratio) {
        w = std::min(w, h * ratio);
        h = std::min(h, w * ratio);
    }
    TextureSize size{static_cast<uint32_t>(w), static_cast<uint32_t>(h), 1};
    if (caps.textureCaps & gfx::textureCaps::Pow2) {
        size.width = powerOfTwoWithin(size.width, maxW);
        size.height = powerOfTwoWithin(size.height, maxH);
    }
    if (caps.textureCaps & gfx::textureCaps::MipMap) {
        const uint32_t chain = fullMipCount(size.width, size.height);
        // A request of 0 levels, or more than the chain holds, gives the full chain; without
        // mipmap support one level is kept.
        size.levels = (levels == 0 || levels > chain) ? chain : levels;
    }
    return size;
}

}  // namespace texload
