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

// A frame of `bytes`-byte pixels (pixelAt's low bytes), each row followed by `padding` bytes
// of `pad`.
std::vector<uint8_t> frameOf(const Case& c, int bytes, uint8_t pad) {
    const int pitch = c.width * bytes + c.padding;
    std::vector<uint8_t> frame(static_cast<size_t>(pitch) * c.height, pad);
    for (int y = 0; y < c.height; ++y)
        for (int x = 0; x < c.width; ++x) {
            const uint32_t v = pixelAt(x, y);
            std::memcpy(&frame[static_cast<size_t>(y) * pitch + x * bytes], &v, bytes);
        }
    return frame;
}

TEST_P(HeadlessPresentTest, KeepsTheFrameAsRgbPixels) {
    const Case c = GetParam();
    plat::HeadlessHost host;
    ASSERT_TRUE(host.openPresenter(false));
    struct Kind {
        const char* what;
        int bytes;
        plat::PixelFormat format;
        uint8_t pad;
        uint32_t (*expected)(uint32_t pixel);
    };
    const Kind kinds[] = {
        {"32-bit: the unused top byte dropped", 4, plat::PixelFormat::X8R8G8B8, 0xAB,
         [](uint32_t v) { return v & 0x00FFFFFFu; }},
        {"16-bit: widened", 2, plat::PixelFormat::R5G6B5, 0xCD,
         [](uint32_t v) { return plat::gfx::rgbFromR5G6B5(static_cast<uint16_t>(v)); }},
    };
    for (const Kind& k : kinds) {
        const std::vector<uint8_t> frame = frameOf(c, k.bytes, k.pad);
        ASSERT_TRUE(host.present(
            {frame.data(), c.width, c.height, c.width * k.bytes + c.padding, k.format}));
        ASSERT_EQ(host.lastFrame().size(), static_cast<size_t>(c.width) * c.height);
        for (int y = 0; y < c.height; ++y)
            for (int x = 0; x < c.width; ++x)
                ASSERT_EQ(host.lastFrame()[static_cast<size_t>(y) * c.width + x],
                          k.expected(pixelAt(x, y)))
                    << k.what << " at " << x << ", " << y;
    }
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
