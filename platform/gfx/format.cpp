/*
 * Holds one layout entry per Format in a compile-time table indexed by the enumerator, and
 * converts single texture pixels to and from 0xAARRGGBB. Small builders fill each entry and set at
 * most one kind flag, so the table reads as one row per format. Decoding loads the stored bits
 * with an unaligned-safe copy, cuts out each channel and widens it to 8 bits; encoding narrows
 * 8-bit channels with rounding and packs them back. Only the formats `isTextureFormat` accepts get
 * a conversion: any other format decodes to 0 and encodes nothing.
 */
#include "platform/gfx/format.h"

#include <cstring>

namespace plat::gfx {
namespace {

constexpr Channel ch(int shift, int bits) {
    return Channel{static_cast<uint8_t>(shift), static_cast<uint8_t>(bits)};
}
// An absent channel: zero bits, so every reader sees it as missing.
constexpr Channel none{};

// Every builder below starts from this entry with all four kind flags cleared.
constexpr FormatInfo info(const char* name, int bits, Channel a, Channel r, Channel g, Channel b) {
    return FormatInfo{name, static_cast<uint8_t>(bits), a, r, g, b, false, false, false, false};
}
// The luminance channel goes into the red slot; green and blue stay absent.
constexpr FormatInfo luminance(const char* name, int bits, Channel a, Channel l) {
    FormatInfo f = info(name, bits, a, l, none, none);
    f.luminance = true;
    return f;
}
constexpr FormatInfo palette(const char* name, int bits, Channel a) {
    FormatInfo f = info(name, bits, a, none, none, none);
    f.palette = true;
    return f;
}
constexpr FormatInfo floating(const char* name, int bits, Channel a, Channel r, Channel g,
                              Channel b) {
    FormatInfo f = info(name, bits, a, r, g, b);
    f.floating = true;
    return f;
}
constexpr FormatInfo compressed(const char* name, int bits) {
    FormatInfo f = info(name, bits, none, none, none, none);
    f.compressed = true;
    return f;
}

// Indexed by Format: name, bits per pixel, then alpha, red, green, blue as (shift, bits).
constexpr FormatInfo kFormats[] = {
    info("Unknown", 0, none, none, none, none),
    info("A8R8G8B8", 32, ch(24, 8), ch(16, 8), ch(8, 8), ch(0, 8)),
    info("X8R8G8B8", 32, none, ch(16, 8), ch(8, 8), ch(0, 8)),
    info("A8B8G8R8", 32, ch(24, 8), ch(0, 8), ch(8, 8), ch(16, 8)),
    info("X8B8G8R8", 32, none, ch(0, 8), ch(8, 8), ch(16, 8)),
    info("A2R10G10B10", 32, ch(30, 2), ch(20, 10), ch(10, 10), ch(0, 10)),
    info("A2B10G10R10", 32, ch(30, 2), ch(0, 10), ch(10, 10), ch(20, 10)),
    info("G16R16", 32, none, ch(0, 16), ch(16, 16), none),
    info("R8G8B8", 24, none, ch(16, 8), ch(8, 8), ch(0, 8)),
    info("R5G6B5", 16, none, ch(11, 5), ch(5, 6), ch(0, 5)),
    info("X1R5G5B5", 16, none, ch(10, 5), ch(5, 5), ch(0, 5)),
    info("A1R5G5B5", 16, ch(15, 1), ch(10, 5), ch(5, 5), ch(0, 5)),
    info("A4R4G4B4", 16, ch(12, 4), ch(8, 4), ch(4, 4), ch(0, 4)),
    info("X4R4G4B4", 16, none, ch(8, 4), ch(4, 4), ch(0, 4)),
    info("A8R3G3B2", 16, ch(8, 8), ch(5, 3), ch(2, 3), ch(0, 2)),
    info("R3G3B2", 8, none, ch(5, 3), ch(2, 3), ch(0, 2)),
    info("A8", 8, ch(0, 8), none, none, none),
    luminance("L8", 8, none, ch(0, 8)),
    luminance("A8L8", 16, ch(8, 8), ch(0, 8)),
    luminance("A4L4", 8, ch(4, 4), ch(0, 4)),
    luminance("L16", 16, none, ch(0, 16)),
    palette("P8", 8, none),
    palette("A8P8", 16, ch(8, 8)),
    info("A16B16G16R16", 64, ch(48, 16), ch(0, 16), ch(16, 16), ch(32, 16)),
    floating("A32B32G32R32F", 128, ch(96, 32), ch(0, 32), ch(32, 32), ch(64, 32)),
    compressed("DXT1", 4),
    compressed("DXT2", 8),
    compressed("DXT3", 8),
    compressed("DXT4", 8),
    compressed("DXT5", 8),
    info("D16", 16, none, none, none, none),
};
// Fails to compile when a Format is added without a row. It cannot catch rows out of order, so
// rows must follow the enumerator order.
static_assert(sizeof kFormats / sizeof kFormats[0] == static_cast<size_t>(Format::Count));

// Widens an n-bit channel value to 8 bits by repeating its top bits.
inline uint32_t widen(uint32_t v, int bits) {
    // Repeats the top bits so the channel's maximum maps to 255: five bits 31 gives 248 | 7 = 255,
    // and 16 gives 128 | 4 = 132. Three bits 7 gives 224 | 28 | 3 = 255. The default returns `v`
    // unchanged, which suits 8-bit channels; the callers here pass 1 to 5 bits.
    switch (bits) {
        case 1:
            return v ? 255u : 0u;
        case 2:
            return v * 0x55u;
        case 3:
            return (v << 5) | (v << 2) | (v >> 1);
        case 4:
            return v * 0x11u;
        case 5:
            return (v << 3) | (v >> 2);
        default:
            return v;
    }
}

// An 8-bit channel value to the nearest n-bit step.
inline uint32_t narrow(uint32_t v, int bits) {
    // Rounds v * max / 255 to the nearest step. For 5 bits, 128 gives (3968 + 127) / 255 = 16. For
    // 1 bit the cut lies between 127 (gives 0) and 128 (gives 1).
    const uint32_t max = (1u << bits) - 1;
    return (v * max + 127) / 255;
}

inline uint16_t load16(const void* p) {
    // memcpy reads from any alignment in the host's byte order.
    uint16_t v;
    std::memcpy(&v, p, 2);
    return v;
}
inline uint32_t load32(const void* p) {
    uint32_t v;
    std::memcpy(&v, p, 4);
    return v;
}
inline void store16(void* p, uint32_t v) {
    const uint16_t w = static_cast<uint16_t>(v);
    std::memcpy(p, &w, 2);
}
inline void store32(void* p, uint32_t v) {
    std::memcpy(p, &v, 4);
}

// Each channel must already be within 0..255, or it spills into its neighbour.
inline uint32_t argb(uint32_t a, uint32_t r, uint32_t g, uint32_t b) {
    return a << 24 | r << 16 | g << 8 | b;
}

}  // namespace

// A value at or past Count gets a static empty entry named "?" with no bits, not an out-of-range
// read.
const FormatInfo& formatInfo(Format format) {
    static constexpr FormatInfo kNone{};
    const auto i = static_cast<size_t>(format);
    return i < static_cast<size_t>(Format::Count) ? kFormats[i] : kNone;
}

// Block-compressed formats store 4 or 8 bits per pixel, which is not a whole byte, so they report
// 0. Unknown has 0 bits, and D16 gives 2.
int bytesPerPixel(Format format) {
    const FormatInfo& info = formatInfo(format);
    return info.compressed ? 0 : info.bitsPerPixel / 8;
}

const char* formatName(Format format) {
    return formatInfo(format).name;
}

// This list must match the cases that decodePixel and encodePixel handle. Formats that are
// described in the table but absent here, such as R8G8B8 or the 10-bit ones, fall to the
// converters' default.
bool isTextureFormat(Format format) {
    switch (format) {
        case Format::A8R8G8B8:
        case Format::X8R8G8B8:
        case Format::A8B8G8R8:
        case Format::X8B8G8R8:
        case Format::R5G6B5:
        case Format::X1R5G5B5:
        case Format::A1R5G5B5:
        case Format::A4R4G4B4:
        case Format::X4R4G4B4:
        case Format::A8R3G3B2:
        case Format::R3G3B2:
        case Format::A8:
        case Format::L8:
        case Format::A8L8:
        case Format::A4L4:
            return true;
        default:
            return false;
    }
}

uint32_t decodePixel(Format format, const void* pixel) {
    const auto* b = static_cast<const uint8_t*>(pixel);
    switch (format) {
        case Format::A8R8G8B8:
            return load32(pixel);
        case Format::X8R8G8B8:
            // The stored top byte is ignored and alpha is forced to 0xFF.
            return load32(pixel) | 0xFF000000u;
        case Format::A8B8G8R8: {
            const uint32_t v = load32(pixel);
            // Swaps bytes 0 and 2 and keeps alpha and green: 0x80112233 becomes 0x80332211.
            return (v & 0xFF00FF00u) | (v & 0xFF) << 16 | (v >> 16 & 0xFF);
        }
        case Format::X8B8G8R8: {
            const uint32_t v = load32(pixel);
            return 0xFF000000u | (v & 0x0000FF00u) | (v & 0xFF) << 16 | (v >> 16 & 0xFF);
        }
        case Format::R5G6B5:
            return 0xFF000000u | rgbFromR5G6B5(load16(pixel));
        case Format::X1R5G5B5:
        case Format::A1R5G5B5: {
            const uint32_t v = load16(pixel);
            const uint32_t a = format == Format::A1R5G5B5 ? widen(v >> 15, 1) : 255;
            return argb(a, widen(v >> 10 & 0x1F, 5), widen(v >> 5 & 0x1F, 5), widen(v & 0x1F, 5));
        }
        case Format::A4R4G4B4:
        case Format::X4R4G4B4: {
            const uint32_t v = load16(pixel);
            const uint32_t a = format == Format::A4R4G4B4 ? widen(v >> 12, 4) : 255;
            return argb(a, widen(v >> 8 & 0xF, 4), widen(v >> 4 & 0xF, 4), widen(v & 0xF, 4));
        }
        case Format::A8R3G3B2:
        case Format::R3G3B2: {
            // R3G3B2 is a single byte. A8R3G3B2 takes its alpha from the high byte already at 8
            // bits, so it is not widened.
            const uint32_t v = format == Format::A8R3G3B2 ? load16(pixel) : b[0];
            const uint32_t a = format == Format::A8R3G3B2 ? v >> 8 : 255;
            return argb(a, widen(v >> 5 & 7, 3), widen(v >> 2 & 7, 3), widen(v & 3, 2));
        }
        case Format::A8:
            // Alpha only, so the colour is black.
            return argb(b[0], 0, 0, 0);
        case Format::L8:
            return argb(255, b[0], b[0], b[0]);
        case Format::A8L8:
            // Byte 0 holds the luminance and byte 1 the alpha, matching the table's shifts 0 and
            // 8.
            return argb(b[1], b[0], b[0], b[0]);
        case Format::A4L4: {
            const uint32_t l = widen(b[0] & 0xF, 4);
            return argb(widen(b[0] >> 4, 4), l, l, l);
        }
        default:
            // Any format outside the texture list decodes as transparent black.
            return 0;
    }
}

void encodePixel(Format format, uint32_t value, void* pixel) {
    auto* b = static_cast<uint8_t*>(pixel);
    const uint32_t a = value >> 24, r = value >> 16 & 0xFF, g = value >> 8 & 0xFF,
                   bl = value & 0xFF;
    // Computed for every format but used only by the luminance ones. Pure red (255, 0, 0) gives
    // (76245 + 500) / 1000 = 76.
    const uint32_t l = luma8(r, g, bl);
    switch (format) {
        case Format::A8R8G8B8:
            store32(pixel, value);
            break;
        case Format::X8R8G8B8:
            // The unused top byte is written as 0xFF whatever `value` holds.
            store32(pixel, value | 0xFF000000u);
            break;
        case Format::A8B8G8R8:
            store32(pixel, a << 24 | bl << 16 | g << 8 | r);
            break;
        case Format::X8B8G8R8:
            store32(pixel, 0xFF000000u | bl << 16 | g << 8 | r);
            break;
        case Format::R5G6B5:
            store16(pixel, r5g6b5FromRgb(value));
            break;
        case Format::X1R5G5B5:
        case Format::A1R5G5B5: {
            // The X format's unused bit is stored as 1. A1 keeps alpha only from 128 upwards.
            const uint32_t top = format == Format::A1R5G5B5 ? narrow(a, 1) : 1;
            store16(pixel, top << 15 | narrow(r, 5) << 10 | narrow(g, 5) << 5 | narrow(bl, 5));
            break;
        }
        case Format::A4R4G4B4:
        case Format::X4R4G4B4: {
            const uint32_t top = format == Format::A4R4G4B4 ? narrow(a, 4) : 0xF;
            store16(pixel, top << 12 | narrow(r, 4) << 8 | narrow(g, 4) << 4 | narrow(bl, 4));
            break;
        }
        case Format::A8R3G3B2:
            store16(pixel, a << 8 | narrow(r, 3) << 5 | narrow(g, 3) << 2 | narrow(bl, 2));
            break;
        case Format::R3G3B2:
            // The whole pixel is one byte, so nothing beyond b[0] is written.
            b[0] = static_cast<uint8_t>(narrow(r, 3) << 5 | narrow(g, 3) << 2 | narrow(bl, 2));
            break;
        case Format::A8:
            b[0] = static_cast<uint8_t>(a);
            break;
        case Format::L8:
            b[0] = static_cast<uint8_t>(l);
            break;
        case Format::A8L8:
            b[0] = static_cast<uint8_t>(l);
            b[1] = static_cast<uint8_t>(a);
            break;
        case Format::A4L4:
            // Alpha takes the high nibble and luminance the low one, both rounded to 4 bits.
            b[0] = static_cast<uint8_t>(narrow(a, 4) << 4 | narrow(l, 4));
            break;
        // For formats without a case the pixel bytes are left untouched.
        default:
            break;
    }
}

}  // namespace plat::gfx
