/*
 * Loads a bitmap file into a new device texture. It reads the whole file, decodes it with the
 * bitmap reader, then picks a texel format: one derived from the image and colour key when none is
 * given, fitted to what the device takes. The size and level count are also fitted to the device
 * before the texture is created and every level is filled. A default-pool texture is filled
 * through a system-memory staging texture of the same size, levels and format, then uploaded;
 * other pools are locked and filled directly. On any failure the out pointer stays null and a
 * texture already created is released.
 */
#include "render/facility/texture_loader.h"

#include <vector>

#include "platform/gfx/graphics_system.h"
#include "render/facility/bmp_reader.h"
#include "render/facility/file_bytes.h"
#include "render/facility/format_choice.h"
#include "render/facility/mip_chain.h"
#include "render/facility/texel_copy.h"
#include "render/facility/texture_fit.h"

namespace texload {

namespace gfx = plat::gfx;

namespace {

// Fills every level of a lockable texture: level 0 from the image, each further level
// box-filtered from the one above.
Result fillLevels(gfx::Texture* texture, const DecodedImage& image, uint32_t colourKey) {
    // The format is read back from the texture, so the level views describe what was created
    // rather than what was asked for.
    const Format format = texture->format();
    // The previous level's view, still locked, because the current level is filtered from it.
    LevelView above;
    for (uint32_t level = 0; level < texture->levelCount(); ++level) {
        gfx::LevelDesc desc;
        gfx::LockedRect locked;
        Result r = texture->getLevelDesc(level, desc);
        // The lock is tried only when the level's description was obtained, so either failure ends
        // the loop at the same point.
        if (plat::succeeded(r)) r = texture->lockRect(level, locked, nullptr, 0);
        if (plat::failed(r)) {
            // The level above is still locked at this point; unlocking it before returning means
            // no lock outlives a failed fill.
            if (level > 0) texture->unlockRect(level - 1);
            return r;
        }
        const LevelView view{static_cast<uint8_t*>(locked.bits), desc.width, desc.height,
                             static_cast<uint32_t>(locked.pitch), format};
        if (level == 0) {
            // Level 0 takes the decoded image with the colour key passed along.
            copyImageToLevel(image, colourKey, view);
        } else {
            // A smaller level is filtered from the parent while both are locked; only afterwards
            // is the parent unlocked, so at most two levels are ever locked at once.
            boxFilterLevel(above, view);
            texture->unlockRect(level - 1);
        }
        above = view;
    }
    // The loop leaves the last level locked; this unlock ends the fill, and its result is the
    // function's. For a one-level texture it unlocks level 0.
    return texture->unlockRect(texture->levelCount() - 1);
}

}  // namespace

Result createTextureFromFile(gfx::Device* device, const char* file, uint32_t width, uint32_t height,
                             uint32_t mipLevels, uint32_t usage, gfx::Format format, gfx::Pool pool,
                             uint32_t filter, uint32_t mipFilter, uint32_t colourKey,
                             ImageInfo* sourceInfo, std::array<PaletteEntry, 256>* palette,
                             gfx::Texture** texture) {
    // Cleared first so that every early return leaves the caller's pointer null.
    if (texture) *texture = nullptr;
    if (!device || !file || !texture) return kInvalidCall;
    // Level 0 is never resized by filtering, and further levels are always box-filtered by
    // fillLevels, so only the box filter or the default is accepted for them.
    if (filter != kFilterNone) return kInvalidCall;
    if (mipFilter != kTextureDefault && mipFilter != kFilterBox) return kInvalidCall;

    DecodedImage image;
    {
        std::vector<uint8_t> bytes;
        Result r = readWholeFile(file, bytes);
        if (plat::failed(r)) return r;
        // Only the bitmap reader exists; anything it refuses is no image we can read.
        r = readBmp(bytes.data(), bytes.size(), image);
        if (plat::failed(r)) return r;
    }

    // The short-circuit means keyPalette is consulted only for palette images.
    const bool paletteAlpha =
        formatInfo(image.format).palette && keyPalette(image.palette, colourKey);
    Format wanted = format;
    // Unknown lets the loader derive a format from the image format, whether a colour key is in
    // use, and paletteAlpha. An explicit format must be one hasTexels accepts.
    if (format == Format::Unknown) {
        wanted = textureFormatFor(image.format, colourKey != kNoColourKey, paletteAlpha);
    } else if (!hasTexels(wanted)) {
        return kNotAvailable;  // a format this loader cannot write
    }
    Format chosen = Format::Unknown;
    // chosen may differ from wanted when the device does not take it for this usage; the texture
    // is created with chosen.
    Result r = fitFormat(device, usage, wanted, chosen);
    if (plat::failed(r)) return r;

    gfx::DeviceCaps caps;
    r = device->getDeviceCaps(caps);
    if (plat::failed(r)) return r;
    // A default or zero side is the image side rounded up to a power of two, e.g. a 100 x 60 image
    // asks for 128 x 64. fitToDevice may still clamp or round it.
    const uint32_t wantW =
        (width == kTextureDefault || width == 0) ? powerOfTwoAtLeast(image.width) : width;
    const uint32_t wantH =
        (height == kTextureDefault || height == 0) ? powerOfTwoAtLeast(image.height) : height;
    const TextureSize size =
        fitToDevice(wantW, wantH, mipLevels == kTextureDefault ? 0 : mipLevels, caps);

    gfx::Texture* result = nullptr;
    r = device->createTexture(size.width, size.height, size.levels, usage, chosen, pool, &result);
    if (plat::failed(r)) return r;
    // The staging copy uses usage 0 in system memory, where its levels can be locked.
    if (pool == gfx::Pool::Default) {
        // The device's own memory is filled by an upload from a system-memory copy.
        gfx::Texture* staging = nullptr;
        r = device->createTexture(size.width, size.height, size.levels, 0, chosen,
                                  gfx::Pool::SystemMemory, &staging);
        if (plat::succeeded(r)) r = fillLevels(staging, image, colourKey);
        if (plat::succeeded(r)) r = device->updateTexture(staging, result);
        // Released on every path, whether the fill or the upload succeeded.
        plat::releaseRef(staging);
    } else {
        r = fillLevels(result, image, colourKey);
    }
    // A failed fill or upload releases the device texture, so no partly filled texture reaches the
    // caller.
    if (plat::failed(r)) {
        plat::releaseRef(result);
        return r;
    }

    // This reports the file's own size and format with one level, not the fitted texture's size.
    if (sourceInfo) *sourceInfo = ImageInfo{image.width, image.height, 1, image.format};
    // The decoded palette is copied whatever the image format.
    if (palette) *palette = image.palette;
    *texture = result;
    return kOk;
}

}  // namespace texload
