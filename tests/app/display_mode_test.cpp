// F1 and F2 cycle the display modes; the device is reset exactly when full screen is entered or
// left, and the window is placed for the new mode.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "support/shell_harness.h"

using testing_support::ShellHarness;

namespace {

// One key press from mode `from`, the mode expected after it, and whether a device reset must be
// recorded.
struct ModeCase {
    uint8_t key;
    int32_t from;
    int32_t to;
    bool reset;
};

// Counts exact matches of `name` in the host's recorded call names.
int countCalls(const std::vector<std::string>& calls, const std::string& name) {
    return static_cast<int>(std::count(calls.begin(), calls.end(), name));
}

}  // namespace

TEST(DisplayMode, TransitionTable) {
    const ModeCase cases[] = {
        {plat::vk::F1, 0, 1, true}, {plat::vk::F1, 1, 2, false}, {plat::vk::F1, 2, 0, true},
        {plat::vk::F2, 0, 2, true}, {plat::vk::F2, 2, 1, false}, {plat::vk::F2, 1, 0, true},
    };
    for (const ModeCase& c : cases) {
        ShellHarness shell;
        int resetsBefore = -1;
        // The hook runs on every turn. The resetsBefore sentinel makes the setup happen once on
        // frame 1, after clearing the start-up calls so that only the key's effects are recorded.
        shell.onTurnHook = [&](plat::HeadlessHost& h) {
            if (shell.frames == 1 && resetsBefore < 0) {
                displayMode = c.from;
                h.clearCalls();
                resetsBefore = 0;
                h.pressWindowKey(c.key);
            }
            // Closing on frame 2 ends run after the turn that took the key.
            if (shell.frames == 2) h.requestClose();
        };
        ASSERT_EQ(shell.run(), 0);
        SCOPED_TRACE(std::string(c.key == plat::vk::F1 ? "F1 " : "F2 ") + std::to_string(c.from));
        EXPECT_EQ(displayMode, c.to);
        EXPECT_EQ(countCalls(shell.host.calls(), "resetDevice"), c.reset ? 1 : 0);
        // The device is reset before the window moves.
        const auto& calls = shell.host.calls();
        // The window is placed on every transition, reset or not, so a setWindowPos call must
        // always be present.
        auto pos = std::find(calls.begin(), calls.end(), "setWindowPos");
        ASSERT_NE(pos, calls.end());
        if (c.reset) {
            EXPECT_LT(std::find(calls.begin(), calls.end(), "resetDevice"), pos);
        }
        const plat::WindowGeometry& g = shell.host.geometry();
        // Mode 0 puts the 320 x 240 window at the origin. Windowed modes have 320 x 240 or 640 x
        // 480 client areas centred on a 1920 x 1080 screen; e.g. a framed width of 646 gives x =
        // (1920 - 646) / 2 = 637.
        if (c.to == 0) {
            EXPECT_EQ(g.x, 0);
            EXPECT_EQ(g.y, 0);
            EXPECT_EQ(g.width, 320);
            EXPECT_EQ(g.height, 240);
        } else {
            const int cw = c.to == 1 ? 320 : 640, ch = c.to == 1 ? 240 : 480;
            EXPECT_EQ(g.clientWidth, cw);
            EXPECT_EQ(g.clientHeight, ch);
            EXPECT_EQ(g.x, (1920 - g.width) / 2);
            EXPECT_EQ(g.y, (1080 - g.height) / 2);
        }
    }
}

TEST(DisplayMode, StartsCentredAtTwiceTheSizeAndHoldingF1Cycles) {
    ShellHarness shell;
    std::vector<int32_t> modes;
    shell.onTurnHook = [&](plat::HeadlessHost& h) {
        // On the first turn the window must start at mode 2's 640 x 480, and four F1 presses are
        // queued. The mode is sampled then and on later turns until five samples are held.
        if (shell.frames == 0 && modes.empty()) {
            EXPECT_EQ(h.geometry().clientWidth, 640);
            EXPECT_EQ(h.geometry().clientHeight, 480);
            for (int i = 0; i < 4; ++i) h.pressWindowKey(plat::vk::F1);  // auto-repeat
            modes.push_back(displayMode);
        } else if (!modes.empty() && modes.size() < 5) {
            modes.push_back(displayMode);
        }
        if (shell.frames == 1) h.requestClose();
    };
    ASSERT_EQ(shell.run(), 0);
    // Each repeat message is one step: 2 -> 0 -> 1 -> 2 -> 0.
    EXPECT_EQ(modes, (std::vector<int32_t>{2, 0, 1, 2, 0}));
}
