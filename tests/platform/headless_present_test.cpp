// The headless host keeps the last presented frame as 0x00RRGGBB pixels, whatever the frame's
// width (whole blocks of pixels and the rest), its row padding and the unused byte of its
// 32-bit pixels.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "platform/gfx/format.h"
#include "platform/headless/headless_host.h"

namespace {

struct Case {
    int width, height, padding;  // padding: bytes after each row
};

class HeadlessPresentTest : public ::testing::TestWithParam<Case> {};

uint32_t pixelAt(int x, int y) {
    return static_cast<uint32_t>(x * 2654435761u) ^ static_cast<uint32_t>(y * 40503u) ^
           (static_cast<uint32_t>(x + y) << 24);  // a varied, often non-zero top byte
}

TEST_P(HeadlessPresentTest, KeepsTheFrameAsRgbPixels) {
    const Case c = GetParam();
    plat::HeadlessHost host;
    ASSERT_TRUE(host.openPresenter(false));

    // 32-bit pixels: the unused top byte is dropped.
    const int pitch32 = c.width * 4 + c.padding;
    std::vector<uint8_t> frame32(static_cast<size_t>(pitch32) * c.height, 0xAB);
    for (int y = 0; y < c.height; ++y)
        for (int x = 0; x < c.width; ++x) {
            const uint32_t v = pixelAt(x, y);
            std::memcpy(&frame32[static_cast<size_t>(y) * pitch32 + x * 4], &v, 4);
        }
    ASSERT_TRUE(
        host.present({frame32.data(), c.width, c.height, pitch32, plat::PixelFormat::X8R8G8B8}));
    ASSERT_EQ(host.lastFrame().size(), static_cast<size_t>(c.width) * c.height);
    for (int y = 0; y < c.height; ++y)
        for (int x = 0; x < c.width; ++x)
            ASSERT_EQ(host.lastFrame()[static_cast<size_t>(y) * c.width + x],
                      pixelAt(x, y) & 0x00FFFFFFu)
                << x << ", " << y;

    // 16-bit pixels: widened.
    const int pitch16 = c.width * 2 + c.padding;
    std::vector<uint8_t> frame16(static_cast<size_t>(pitch16) * c.height, 0xCD);
    for (int y = 0; y < c.height; ++y)
        for (int x = 0; x < c.width; ++x) {
            const auto v = static_cast<uint16_t>(pixelAt(x, y));
            std::memcpy(&frame16[static_cast<size_t>(y) * pitch16 + x * 2], &v, 2);
        }
    ASSERT_TRUE(
        host.present({frame16.data(), c.width, c.height, pitch16, plat::PixelFormat::R5G6B5}));
    ASSERT_EQ(host.lastFrame().size(), static_cast<size_t>(c.width) * c.height);
    for (int y = 0; y < c.height; ++y)
        for (int x = 0; x < c.width; ++x)
            ASSERT_EQ(host.lastFrame()[static_cast<size_t>(y) * c.width + x],
                      plat::gfx::rgbFromR5G6B5(static_cast<uint16_t>(pixelAt(x, y))))
                << x << ", " << y;
    EXPECT_EQ(host.presents(), 2u);
}

INSTANTIATE_TEST_SUITE_P(Sizes, HeadlessPresentTest,
                         ::testing::Values(Case{320, 240, 0}, Case{1, 1, 0}, Case{7, 3, 4},
                                           Case{8, 2, 0}, Case{13, 5, 12}, Case{17, 4, 2}));

TEST(HeadlessPresent, RefusedWithoutAPresenterOrPixels) {
    plat::HeadlessHost host;
    const uint32_t pixel = 0x00112233u;
    EXPECT_FALSE(host.present({&pixel, 1, 1, 4, plat::PixelFormat::X8R8G8B8}));
    ASSERT_TRUE(host.openPresenter(true));
    EXPECT_FALSE(host.present({nullptr, 1, 1, 4, plat::PixelFormat::X8R8G8B8}));
    EXPECT_TRUE(host.lastFrame().empty());
    EXPECT_EQ(host.presents(), 0u);
}

}  // namespace
