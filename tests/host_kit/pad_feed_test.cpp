// The pad mapping every host shares: nonsense from a pad interface never holds a key, several
// pads hold keys independently, and a pad that goes lets go of everything it held. (Each
// button and the stick's hysteresis are checked through SDL's virtual pad in tests/sdl_host.)
#include "platform/host_kit/pad_feed.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/keyboard.h"
#include "platform/window.h"

namespace plat {
namespace {

bool down(KeySnapshot& keys, uint8_t scan) {
    uint8_t state[256];
    keys.take(state);
    return state[scan] == 0x80;
}

TEST(PadFeed, UnitAxesAreClampedAndNonsenseIsTheCentre) {
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        double unit;
        int value;
    };
    const Case cases[] = {
        {0.0, 0},     {1.0, 32767},   {-1.0, -32767}, {0.5, 16383},   {-0.25, -8191},
        {7.5, 32767}, {-3.0, -32767}, {inf, 32767},   {-inf, -32767}, {nan, 0},
        {-nan, 0},    {1e300, 32767}, {-1e-300, 0},
    };
    for (const Case& c : cases) EXPECT_EQ(padAxisFromUnit(c.unit), c.value) << c.unit;
}

TEST(PadFeed, ANonsenseAxisNeverLeavesAnArrowHeld) {
    KeySnapshot keys;
    PadFeed pads;
    pads.axis(0, PadAxis::LeftX, padAxisFromUnit(1.0), keys);
    EXPECT_TRUE(down(keys, scan::Right));
    pads.axis(0, PadAxis::LeftX, padAxisFromUnit(std::nan("")), keys);
    EXPECT_FALSE(down(keys, scan::Right));
    // Values beyond the interface's range are clamped, not wrapped into the other direction.
    pads.axis(0, PadAxis::LeftY, 1 << 30, keys);
    EXPECT_TRUE(down(keys, scan::Down));
    EXPECT_FALSE(down(keys, scan::Up));
    pads.axis(0, PadAxis::LeftY, 0, keys);
    EXPECT_FALSE(down(keys, scan::Down));
}

TEST(PadFeed, PadsHoldKeysOfTheirOwnAndLetGoWhenTheyGo) {
    KeySnapshot keys;
    PadFeed pads;
    EXPECT_EQ(pads.button(0, PadButton::South, true, keys), 0);
    EXPECT_EQ(pads.button(1, PadButton::South, true, keys), 0);
    pads.axis(1, PadAxis::LeftX, -32768, keys);
    keys.press(scan::Left, KeySnapshot::kKeyboard);
    pads.button(0, PadButton::South, false, keys);
    EXPECT_TRUE(down(keys, scan::Z)) << "pad 1 still holds it";
    pads.release(1, keys);
    EXPECT_FALSE(down(keys, scan::Z));
    EXPECT_TRUE(down(keys, scan::Left)) << "the keyboard still holds it";
    keys.release(scan::Left, KeySnapshot::kKeyboard);
    EXPECT_FALSE(down(keys, scan::Left));
    // A stick let go by release() presses again when it moves next.
    pads.axis(1, PadAxis::LeftX, -32768, keys);
    EXPECT_TRUE(down(keys, scan::Left));
}

TEST(PadFeed, BackIsEscapeForTheWindowAndUnusedInputsAreIgnored) {
    KeySnapshot keys;
    PadFeed pads;
    EXPECT_EQ(pads.button(0, PadButton::Back, true, keys), vk::Escape);
    EXPECT_TRUE(down(keys, scan::Escape));
    EXPECT_EQ(pads.button(0, PadButton::Back, false, keys), 0);
    EXPECT_EQ(pads.button(0, PadButton::Other, true, keys), 0);
    pads.axis(0, PadAxis::Other, 32767, keys);
    EXPECT_EQ(pads.button(-1, PadButton::South, true, keys), 0);
    EXPECT_EQ(pads.button(PadFeed::kMaxPads, PadButton::South, true, keys), 0);
    pads.axis(PadFeed::kMaxPads, PadAxis::LeftX, 32767, keys);
    uint8_t state[256];
    keys.take(state);
    for (int i = 0; i < 256; ++i) EXPECT_EQ(state[i], 0) << i;
}

// Back pressed while the same pad holds Start toggles full screen and holds no Escape; Start on
// another pad, or let go (or lost with its pad), does not make Back anything but Escape.
TEST(PadFeed, StartHeldWithBackIsFullScreenNotQuit) {
    KeySnapshot keys;
    PadFeed pads;
    pads.button(0, PadButton::Start, true, keys);
    EXPECT_EQ(pads.button(0, PadButton::Back, true, keys), PadFeed::kFullscreenToggle);
    EXPECT_TRUE(down(keys, scan::Space));
    EXPECT_FALSE(down(keys, scan::Escape));
    EXPECT_EQ(pads.button(0, PadButton::Back, false, keys), 0);
    EXPECT_EQ(pads.button(1, PadButton::Back, true, keys), vk::Escape) << "Start is pad 0's";
    pads.button(1, PadButton::Back, false, keys);
    pads.button(0, PadButton::Start, false, keys);
    EXPECT_EQ(pads.button(0, PadButton::Back, true, keys), vk::Escape);
    pads.button(0, PadButton::Back, false, keys);
    pads.button(0, PadButton::Start, true, keys);
    pads.release(0, keys);
    EXPECT_EQ(pads.button(0, PadButton::Back, true, keys), vk::Escape) << "the pad went away";
}

}  // namespace
}  // namespace plat
