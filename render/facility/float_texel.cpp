/*
 * Converts single texels between the byte layout in a format's description and an Rgba of floats.
 * Float formats copy four-byte channels at each channel's byte offset. Other formats pack all
 * channels into one little-endian integer of bitsPerPixel/8 bytes, where each channel is a shifted
 * field scaled to 0..1 by its maximum. Luminance formats keep one value in the red field; it is
 * read into all three colours and written from the luma of red, green and blue.
 */
#include "render/facility/float_texel.h"

#include <cstring>

namespace texload {

using plat::gfx::Channel;
using plat::gfx::FormatInfo;

namespace {

uint64_t loadValue(const uint8_t* p, int bytes) {
    uint64_t v = 0;
    for (int i = bytes - 1; i >= 0; --i) v = (v << 8) | p[i];
    return v;
}

void storeValue(uint64_t v, uint8_t* p, int bytes) {
    for (int i = 0; i < bytes; ++i) {
        p[i] = static_cast<uint8_t>(v & 0xFF);
        v >>= 8;
    }
}

uint64_t maxOf(Channel c) {
    return (uint64_t{1} << c.bits) - 1;
}

float readChannel(uint64_t v, Channel c) {
    return static_cast<float>(static_cast<double>((v >> c.shift) & maxOf(c)) /
                              static_cast<double>(maxOf(c)));
}

// Values outside 0..1 are clamped. Example: 0.5 into a 5-bit field gives 0.5*31+0.5 = 16.5,
// truncated to 16, then shifted into place. A channel with zero bits adds nothing to the packed
// value.
uint64_t writeChannel(double value, Channel c) {
    if (c.bits == 0) return 0;
    // NaN counts as 0.
    const double clamped = !(value > 0.0) ? 0.0 : (value >= 1.0 ? 1.0 : value);
    // Not negative, so adding a half and truncating rounds to nearest.
    // NOLINTNEXTLINE(bugprone-incorrect-roundings)
    const auto step = static_cast<uint64_t>(clamped * static_cast<double>(maxOf(c)) + 0.5);
    return step << c.shift;
}

float readFloat(const uint8_t* pixel, Channel c) {
    float f;
    // A float channel's shift is a bit offset; dividing it by 8 gives the channel's byte offset
    // within the pixel.
    std::memcpy(&f, pixel + c.shift / 8, 4);
    return f;
}

void writeFloat(float f, uint8_t* pixel, Channel c) {
    std::memcpy(pixel + c.shift / 8, &f, 4);
}

}  // namespace

// True for formats that are neither palette-indexed nor compressed and have at least one channel.
bool hasTexels(Format format) {
    const FormatInfo& f = plat::gfx::formatInfo(format);
    return !f.palette && !f.compressed &&
           (f.alpha.bits || f.red.bits || f.green.bits || f.blue.bits);
}

Rgba decodeTexel(Format format, const uint8_t* pixel) {
    const FormatInfo& f = plat::gfx::formatInfo(format);
    Rgba out;
    if (f.floating) {
        out.r = readFloat(pixel, f.red);
        out.g = readFloat(pixel, f.green);
        out.b = readFloat(pixel, f.blue);
        out.a = readFloat(pixel, f.alpha);
        return out;
    }
    const uint64_t v = loadValue(pixel, f.bitsPerPixel / 8);
    // An absent alpha reads as opaque. Checking the width first keeps readChannel from dividing by
    // a zero maximum.
    out.a = f.alpha.bits ? readChannel(v, f.alpha) : 1.0f;
    if (f.luminance) {
        out.r = out.g = out.b = readChannel(v, f.red);
        return out;
    }
    // Absent colour channels read 1, but read 0 when the format has no colour channel at all, so
    // an alpha-only texel decodes as black.
    const bool noColour = !f.red.bits && !f.green.bits && !f.blue.bits;
    const float missing = noColour ? 0.0f : 1.0f;
    out.r = f.red.bits ? readChannel(v, f.red) : missing;
    out.g = f.green.bits ? readChannel(v, f.green) : missing;
    out.b = f.blue.bits ? readChannel(v, f.blue) : missing;
    return out;
}

void encodeTexel(Format format, const Rgba& colour, uint8_t* pixel) {
    const FormatInfo& f = plat::gfx::formatInfo(format);
    if (f.floating) {
        writeFloat(colour.r, pixel, f.red);
        writeFloat(colour.g, pixel, f.green);
        writeFloat(colour.b, pixel, f.blue);
        writeFloat(colour.a, pixel, f.alpha);
        return;
    }
    uint64_t v = writeChannel(colour.a, f.alpha);
    if (f.luminance) {
        v |= writeChannel(plat::gfx::luma(colour.r, colour.g, colour.b), f.red);
    } else {
        v |= writeChannel(colour.r, f.red) | writeChannel(colour.g, f.green) |
             writeChannel(colour.b, f.blue);
    }
    storeValue(v, pixel, f.bitsPerPixel / 8);
}

}  // namespace texload
