#pragma once
// The texture loader's view of a pixel: red, green, blue and alpha as floats between 0 and 1,
// read from and written to any layout of the device's pixel formats. Decoding divides each
// channel by its maximum and encoding takes the nearest step, so 8-bit channels go through
// unchanged; the device's integer conversion (platform/gfx/format.h) agrees within one step.

#include <cstdint>

#include "platform/gfx/format.h"

namespace texload {

using plat::gfx::Format;

struct Rgba {
    float r = 0, g = 0, b = 0, a = 0;
    friend bool operator==(const Rgba&, const Rgba&) = default;
};

// Whether the loader can write texels of this format: one with a per-pixel colour or alpha
// layout (not a palette, a block-compressed or a depth format).
bool hasTexels(Format format);

// Decodes one pixel. A missing alpha channel reads 1; a missing colour channel reads 1 too,
// except that red, green and blue all read 0 in a format that has none of them (A8).
// Luminance gives red = green = blue. Only for formats with texels (hasTexels).
Rgba decodeTexel(Format format, const uint8_t* pixel);
// Encodes one pixel, each channel clamped to [0, 1] and taken to the nearest step
// (value * max + 0.5, truncated); luminance by the luma weights of platform/gfx/format.h. Bits
// of no channel are written as 0. Only for formats with texels (hasTexels).
void encodeTexel(Format format, const Rgba& colour, uint8_t* pixel);

}  // namespace texload
