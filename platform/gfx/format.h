#pragma once
// Pixel formats of images, textures and back buffers: how each one lays out its channels, and
// the integer conversion of one pixel to and from 0xAARRGGBB that the device samples with.
// (The texture loader's conversion through floats works over the same layouts.)

#include <cstdint>

namespace plat::gfx {

// The first channel named holds the highest bits of the little-endian pixel value (A8R8G8B8
// keeps blue in byte 0 and alpha in byte 3).
enum class Format : uint8_t {
    Unknown,
    // 32-bit colour
    A8R8G8B8,
    X8R8G8B8,
    A8B8G8R8,
    X8B8G8R8,
    A2R10G10B10,
    A2B10G10R10,
    G16R16,
    // 24-bit colour (an image format; never a texture)
    R8G8B8,
    // 16-bit colour
    R5G6B5,
    X1R5G5B5,
    A1R5G5B5,
    A4R4G4B4,
    X4R4G4B4,
    A8R3G3B2,
    // 8-bit colour
    R3G3B2,
    A8,
    // luminance
    L8,
    A8L8,
    A4L4,
    L16,
    // palette indices
    P8,
    A8P8,
    // wide and float
    A16B16G16R16,
    A32B32G32R32F,  // four 32-bit floats in the order red, green, blue, alpha
    // block-compressed
    DXT1,
    DXT2,
    DXT3,
    DXT4,
    DXT5,
    // depth
    D16,
    Count
};

// One channel: `bits` wide (0: absent), starting at bit `shift` of the pixel value.
struct Channel {
    uint8_t shift = 0;
    uint8_t bits = 0;
};

// How a format lays out one pixel. A luminance format keeps its one colour channel in `red`
// (green and blue absent); a palette format's index has no channel; block-compressed formats
// (stored in 4 x 4 blocks) and the depth format give no per-pixel layout.
struct FormatInfo {
    const char* name = "?";
    uint8_t bitsPerPixel = 0;
    Channel alpha, red, green, blue;
    bool luminance = false;
    bool palette = false;
    bool floating = false;  // channels are 32-bit floats
    bool compressed = false;
};

const FormatInfo& formatInfo(Format format);
// Bytes of one pixel (0 for block-compressed and unknown formats).
int bytesPerPixel(Format format);
// A short name such as "A8R8G8B8", for messages and test output.
const char* formatName(Format format);

// Whether the device can sample and lock textures of this format (then the two conversions
// below handle it).
bool isTextureFormat(Format format);
// One pixel of a texture format to 0xAARRGGBB (a format without alpha gives alpha 0xFF;
// luminance repeats in red, green and blue). Channels widen by repeating their top bits.
uint32_t decodePixel(Format format, const void* pixel);
// 0xAARRGGBB to one pixel of a texture format, each channel rounded to the nearest step.
void encodePixel(Format format, uint32_t argb, void* pixel);

// An R5G6B5 pixel as 0x00RRGGBB, each channel widened by repeating its top bits (so 0 and the
// channel's maximum map to 0 and 255). The one widening of 16-bit colour: decoding, the host's
// copy of a 16-bit frame and the rasteriser's blending all use it.
inline uint32_t rgbFromR5G6B5(uint32_t v) {
    const uint32_t r = (v >> 11) & 0x1F, g = (v >> 5) & 0x3F, b = v & 0x1F;
    return ((r << 3) | (r >> 2)) << 16 | ((g << 2) | (g >> 4)) << 8 | ((b << 3) | (b >> 2));
}
// 0x00RRGGBB (the top byte is ignored) to R5G6B5, each channel rounded to the nearest step.
inline uint16_t r5g6b5FromRgb(uint32_t rgb) {
    const uint32_t r = (((rgb >> 16) & 0xFF) * 31 + 127) / 255;
    const uint32_t g = (((rgb >> 8) & 0xFF) * 63 + 127) / 255;
    const uint32_t b = ((rgb & 0xFF) * 31 + 127) / 255;
    return static_cast<uint16_t>(r << 11 | g << 5 | b);
}

// Luminance of a colour, for writing colour into a luminance format: the Rec. 601 luma weights
// 0.299, 0.587 and 0.114. Pixels here are gamma-encoded 8-bit colour, and these are the weights
// that image files and tools apply to such values (JPEG's YCbCr among them); they sum to
// exactly 1, so grey keeps its value, and as thousandths they keep integer arithmetic exact.
// Both conversions, integer and float, use them.
constexpr uint32_t kLumaRed = 299, kLumaGreen = 587, kLumaBlue = 114;  // thousandths
// Of 8-bit channels, rounded to the nearest step.
inline uint32_t luma8(uint32_t r, uint32_t g, uint32_t b) {
    return (r * kLumaRed + g * kLumaGreen + b * kLumaBlue + 500) / 1000;
}
// Of channels between 0 and 1.
inline double luma(double r, double g, double b) {
    return (r * kLumaRed + g * kLumaGreen + b * kLumaBlue) / 1000.0;
}

}  // namespace plat::gfx
