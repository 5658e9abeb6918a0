#include "render/facility/float_texel.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>

using namespace texload;
namespace gfx = plat::gfx;

namespace {

// The texture formats whose every pixel pattern can be tried: one and two bytes.
constexpr Format kSmallFormats[] = {
    Format::R5G6B5,   Format::X1R5G5B5, Format::A1R5G5B5, Format::A4R4G4B4,
    Format::X4R4G4B4, Format::A8R3G3B2, Format::R3G3B2,   Format::A8,
    Format::L8,       Format::A8L8,     Format::A4L4,
};

uint32_t patternCount(Format f) {
    return 1u << (8 * gfx::bytesPerPixel(f));
}

uint32_t byteOf(float v) {
    return static_cast<uint32_t>(std::lround(v * 255.0f));
}

// A channel's field of an encoded pixel.
uint32_t field(uint32_t pixel, gfx::Channel c) {
    return c.bits ? (pixel >> c.shift) & ((1u << c.bits) - 1) : 0;
}

}  // namespace

// Every pattern decodes to the same colour, within one 8-bit step, by both conversions.
TEST(FloatTexel, DecodingAgreesWithTheDevicesOnEveryPattern) {
    for (Format f : kSmallFormats) {
        SCOPED_TRACE(gfx::formatName(f));
        ASSERT_TRUE(gfx::isTextureFormat(f));
        ASSERT_TRUE(hasTexels(f));
        for (uint32_t p = 0; p < patternCount(f); ++p) {
            uint8_t bytes[4] = {};
            std::memcpy(bytes, &p, 4);
            const uint32_t argb = gfx::decodePixel(f, bytes);
            const Rgba c = decodeTexel(f, bytes);
            const uint32_t got[4] = {byteOf(c.a), byteOf(c.r), byteOf(c.g), byteOf(c.b)};
            for (int i = 0; i < 4; ++i) {
                const int want = static_cast<int>(argb >> (24 - 8 * i) & 0xFF);
                ASSERT_LE(std::abs(static_cast<int>(got[i]) - want), 1)
                    << "pattern " << p << " channel " << i;
            }
        }
    }
}

// Every colour whose channels run through all 8-bit values encodes to the same steps, within
// one step of each channel, by both conversions; colour into luminance too (the two share the
// luma weights).
TEST(FloatTexel, EncodingAgreesWithTheDevicesOnEveryChannelValue) {
    for (Format f : kSmallFormats) {
        SCOPED_TRACE(gfx::formatName(f));
        const gfx::FormatInfo& info = gfx::formatInfo(f);
        for (uint32_t p = 0; p < 0x10000; ++p) {
            // Red and alpha take every pair of values; green and blue vary against them.
            const uint32_t a = p >> 8, r = p & 0xFF, g = (p * 7 + 13) & 0xFF,
                           b = (p * 37 + 101) & 0xFF;
            const uint32_t argb = a << 24 | r << 16 | g << 8 | b;
            uint32_t byDevice = 0, byLoader = 0;
            gfx::encodePixel(f, argb, &byDevice);
            encodeTexel(f, Rgba{r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f},
                        reinterpret_cast<uint8_t*>(&byLoader));
            for (gfx::Channel c : {info.alpha, info.red, info.green, info.blue}) {
                ASSERT_LE(std::abs(static_cast<int>(field(byDevice, c)) -
                                   static_cast<int>(field(byLoader, c))),
                          1)
                    << "colour " << std::hex << argb << " channel at bit " << int{c.shift};
            }
        }
    }
}

// The loader reads and writes the wide and float formats the device cannot sample, through
// their layouts; grey stays grey in luminance.
TEST(FloatTexel, WideFormatsRoundTripAndGreyKeepsItsValue) {
    struct Case {
        Format format;
        Rgba colour;
    };
    const Case cases[] = {
        {Format::A2R10G10B10, {1.0f, 0.0f, 0.5f, 1.0f / 3.0f}},
        {Format::A2B10G10R10, {1.0f, 0.0f, 0.5f, 1.0f / 3.0f}},
        {Format::A16B16G16R16, {0.25f, 0.5f, 0.75f, 1.0f}},
        {Format::G16R16, {0.25f, 0.5f, 1.0f, 1.0f}},
        {Format::L16, {0.4f, 0.4f, 0.4f, 1.0f}},
        {Format::A8L8, {0.6f, 0.6f, 0.6f, 0.2f}},
        {Format::A32B32G32R32F, {0.1f, 2.0f, -1.0f, 0.5f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(gfx::formatName(c.format));
        uint8_t bytes[16] = {};
        encodeTexel(c.format, c.colour, bytes);
        const Rgba back = decodeTexel(c.format, bytes);
        const gfx::FormatInfo& info = gfx::formatInfo(c.format);
        const double step = info.floating ? 0.0 : 0.5 / ((1u << info.red.bits) - 1);
        EXPECT_NEAR(back.r, c.colour.r, step);
        // G16R16 has no blue: it reads 1.
        EXPECT_NEAR(back.g, c.colour.g, step);
        EXPECT_NEAR(back.b, info.blue.bits || info.luminance || info.floating ? c.colour.b : 1.0f,
                    step);
        const double alphaStep =
            info.alpha.bits && !info.floating ? 0.5 / ((1u << info.alpha.bits) - 1) : 0.0;
        EXPECT_NEAR(back.a, info.alpha.bits ? c.colour.a : 1.0f, alphaStep);
    }
}

TEST(FloatTexel, PaletteCompressedAndDepthFormatsHaveNoTexels) {
    for (Format f :
         {Format::Unknown, Format::P8, Format::A8P8, Format::DXT1, Format::DXT5, Format::D16})
        EXPECT_FALSE(hasTexels(f)) << gfx::formatName(f);
    for (Format f : {Format::A8, Format::L16, Format::R8G8B8, Format::A32B32G32R32F})
        EXPECT_TRUE(hasTexels(f)) << gfx::formatName(f);
}

// The one choice of luma weights: pure red is 76 of 255 in L8 by both conversions (0.299).
TEST(FloatTexel, PureRedIntoLuminanceTakesTheLumaWeight) {
    uint8_t byDevice = 0, byLoader = 0;
    gfx::encodePixel(Format::L8, 0xFFFF0000u, &byDevice);
    encodeTexel(Format::L8, Rgba{1.0f, 0.0f, 0.0f, 1.0f}, &byLoader);
    EXPECT_EQ(byDevice, 76);
    EXPECT_EQ(byLoader, 76);
}
