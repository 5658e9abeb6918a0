/*
 * Reports one fixed adapter profile to callers and creates devices against it. adapterProfile
 * builds the profile once and hands out a reference to it. The profile holds the caps, the
 * texture-format mask, the display mode and availability flags. Every query method reads that
 * shared profile, so edits made through the reference change all later answers.
 * createGraphicsSystem refuses when the profile is marked unavailable. createDevice allocates a
 * device, opens the host presenter and then configures the device, releasing it if either step
 * fails.
 */
#include "platform/gfx/graphics_system.h"

#include <new>

#include "platform/call_log.h"
#include "platform/gfx/device.h"
#include "platform/gfx/result_codes.h"
#include "platform/host.h"

namespace plat::gfx {

AdapterProfile defaultAdapterProfile() {
    AdapterProfile p;
    DeviceCaps& c = p.caps;
    c.caps2 = caps2::DynamicTextures;
    c.primitiveMiscCaps = primitiveMiscCaps::CullNone | primitiveMiscCaps::CullClockwise |
                          primitiveMiscCaps::CullCounterClockwise |
                          primitiveMiscCaps::ClipTransformedVertices;
    c.textureCaps = textureCaps::MipMap | textureCaps::Alpha;
    uint32_t blends = 0;
    // Each blend value from Zero through InvDestColor gets its bit, and the same mask serves as
    // both the source and the destination caps.
    for (uint32_t b = blend::Zero; b <= blend::InvDestColor; ++b) blends |= blendCaps::bit(b);
    c.srcBlendCaps = blends;
    c.destBlendCaps = blends;
    c.maxTextureWidth = 4096;
    c.maxTextureHeight = 4096;
    c.maxTextureAspectRatio = 0;
    c.maxTextureBlendStages = 1;
    c.maxSimultaneousTextures = 1;
    // Each format that isTextureFormat accepts sets its bit; checkDeviceFormat answers from this
    // mask.
    for (int f = 0; f < static_cast<int>(Format::Count); ++f)
        if (isTextureFormat(static_cast<Format>(f)))
            p.textureFormats |= formatBit(static_cast<Format>(f));
    return p;
}

AdapterProfile& adapterProfile() {
    // Built on the first call; later calls return the same object, so edits through the reference
    // persist.
    static AdapterProfile profile = defaultAdapterProfile();
    return profile;
}

GraphicsSystem* createGraphicsSystem() {
    if (!adapterProfile().available) return nullptr;
    return new (std::nothrow) GraphicsSystem();
}

Result GraphicsSystem::getAdapterDisplayMode(DisplayMode& out) {
    if (!adapterProfile().displayModeAvailable) return kNotAvailable;
    out = adapterProfile().displayMode;
    return kOk;
}

Result GraphicsSystem::checkDeviceFormat(DeviceType type, Format adapterFormat, uint32_t usage,
                                         ResourceType resource, Format format) {
    (void)type;
    (void)resource;
    // Only these two adapter formats are accepted; any other is an invalid call rather than merely
    // unavailable.
    if (adapterFormat != Format::X8R8G8B8 && adapterFormat != Format::R5G6B5) return kInvalidCall;
    // Any usage bit other than Dynamic rules the format out, and Dynamic also needs the
    // DynamicTextures flag in caps2.
    if (usage & ~usage::Dynamic) return kNotAvailable;
    if ((usage & usage::Dynamic) && !(adapterProfile().caps.caps2 & caps2::DynamicTextures))
        return kNotAvailable;
    // Out-of-range formats are rejected before the mask lookup.
    if (format == Format::Unknown || format >= Format::Count) return kNotAvailable;
    return (adapterProfile().textureFormats & formatBit(format)) ? kOk : kNotAvailable;
}

Result GraphicsSystem::getDeviceCaps(DeviceType type, DeviceCaps& out) {
    out = adapterProfile().caps;
    // Only the device type follows the caller; every other cap is the profile's.
    out.deviceType = type;
    return kOk;
}

Result GraphicsSystem::createDevice(DeviceType type, Window* focusWindow, uint32_t behaviourFlags,
                                    PresentParams& params, Device** out) {
    noteCall("createDevice");
    if (!out) return kInvalidCall;
    *out = nullptr;
    auto* device = new (std::nothrow) Device(this, type, focusWindow, behaviourFlags);
    if (!device) return kOutOfMemory;
    // The presenter is opened first: without one there is nothing to draw for.
    if (!host().openPresenter(type == DeviceType::Hardware)) {
        // Released before any presenter is open, so nothing else needs closing here.
        device->release();
        return kNotAvailable;
    }
    // Configuration runs only after the presenter opened.
    const Result r = device->configure(params);
    if (failed(r)) {
        device->release();  // also closes the presenter
        return r;
    }
    *out = device;
    return kOk;
}

}  // namespace plat::gfx
