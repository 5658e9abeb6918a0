/*
 * Copies a decoded image into a texture level and applies the colour key. keyPalette keys a
 * palette by rewriting its entries. copyImageToLevel decodes each texel to floats, clears texels
 * that equal the key (for images without a palette), and encodes the result in the level's format.
 * Parts of the level outside the image are filled with transparent black.
 */
#include "render/facility/texel_copy.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

namespace texload {

namespace {

// The key is packed as ARGB, with alpha in the top byte.
Rgba keyColour(uint32_t key) {
    return Rgba{static_cast<float>((key >> 16) & 0xFF) / 255.0f,
                static_cast<float>((key >> 8) & 0xFF) / 255.0f,
                static_cast<float>(key & 0xFF) / 255.0f, static_cast<float>(key >> 24) / 255.0f};
}

Rgba paletteColour(const PaletteEntry& e) {
    return Rgba{e.red / 255.0f, e.green / 255.0f, e.blue / 255.0f, e.alpha / 255.0f};
}

}  // namespace

bool keyPalette(std::array<PaletteEntry, 256>& palette, uint32_t colourKey) {
    const PaletteEntry key{static_cast<uint8_t>(colourKey >> 16),
                           static_cast<uint8_t>(colourKey >> 8), static_cast<uint8_t>(colourKey),
                           static_cast<uint8_t>(colourKey >> 24)};
    bool anyAlpha = false;
    for (PaletteEntry& e : palette) {
        // An entry must match all four components, alpha included, to become transparent black.
        // The returned flag is what textureFormatFor takes as paletteHasAlpha.
        if (colourKey != kNoColourKey && e == key) e = PaletteEntry{0, 0, 0, 0};
        if (e.alpha < 255) anyAlpha = true;
    }
    return anyAlpha;
}

void copyImageToLevel(const DecodedImage& image, uint32_t colourKey, const LevelView& level) {
    const bool palette = formatInfo(image.format).palette;
    const bool keyed = colourKey != kNoColourKey && !palette;
    Rgba key;
    if (keyed) {
        // The key as the image's format can hold it: encoded and decoded back.
        uint8_t encoded[16] = {};
        encodeTexel(image.format, keyColour(colourKey), encoded);
        // Texels can only hold values of the image's own precision, so the key must be rounded in
        // the same way. For example, in R5G6B5 a red of 0x80 encodes as 16 (128/255 * 31 + 0.5 =
        // 16.06) and decodes as 16/31. That value equals what matching texels decode to, while
        // 128/255 does not. The 16-byte buffer covers the widest pixel.
        key = decodeTexel(image.format, encoded);
    }
    const uint32_t srcBytes = bytesPerPixel(image.format);
    const uint32_t dstBytes = bytesPerPixel(level.format);
    // Only the overlap is copied; the rest of each row, and every row below the image, is filled
    // by the loop at the end.
    const uint32_t columns = std::min(image.width, level.width);
    const uint32_t rows = std::min(image.height, level.height);
    const Rgba transparent{0, 0, 0, 0};
    for (uint32_t y = 0; y < level.height; ++y) {
        uint8_t* dst = level.row(y);
        uint32_t x = 0;
        if (y < rows) {
            const uint8_t* src = image.row(y);
            for (; x < columns; ++x) {
                // Palette images skip the key here because keyPalette has already applied it to
                // the entries.
                Rgba c = palette ? paletteColour(image.palette[src[x]])
                                 : decodeTexel(image.format, src + size_t{x} * srcBytes);
                // Exact float comparison works because both sides come out of the same decode of
                // the same format.
                if (keyed && c == key) c = transparent;
                encodeTexel(level.format, c, dst + size_t{x} * dstBytes);
            }
        }
        for (; x < level.width; ++x)
            encodeTexel(level.format, transparent, dst + size_t{x} * dstBytes);
    }
}

}  // namespace texload
