// Pads through SDL's game-controller API, on a virtual joystick: each button and the stick feed
// the snapshot, Back also asks the window to quit, and a pad plugged in or out mid-game is
// picked up or lets its keys go.
#include "platform/sdl/gamepads.h"

#include <gtest/gtest.h>

#include "platform/keyboard.h"
#include "platform/window.h"

namespace plat {
namespace {

class GamepadsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_EQ(SDL_Init(SDL_INIT_EVENTS), 0) << SDL_GetError();
        ASSERT_TRUE(pads_.start()) << SDL_GetError();
    }
    void TearDown() override {
        if (device_ >= 0) SDL_JoystickDetachVirtual(device_);
        pads_.stop();
        SDL_Quit();
    }

    // Plugs in a virtual pad with every standard button and axis.
    void plug() {
        SDL_VirtualJoystickDesc desc{};
        desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
        desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
        desc.naxes = SDL_CONTROLLER_AXIS_MAX;
        desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
        desc.button_mask = (1u << SDL_CONTROLLER_BUTTON_MAX) - 1;
        desc.axis_mask = (1u << SDL_CONTROLLER_AXIS_MAX) - 1;
        desc.name = "test pad";
        device_ = SDL_JoystickAttachVirtualEx(&desc);
        ASSERT_GE(device_, 0) << SDL_GetError();
        joystick_ = SDL_JoystickOpen(device_);
        ASSERT_NE(joystick_, nullptr) << SDL_GetError();
        pump();
        ASSERT_EQ(pads_.count(), 1);
    }
    void unplug() {
        SDL_JoystickClose(joystick_);
        joystick_ = nullptr;
        ASSERT_EQ(SDL_JoystickDetachVirtual(device_), 0) << SDL_GetError();
        device_ = -1;
        pump();
    }
    // Lets SDL turn the virtual pad's state into events and hands them to the pads.
    void pump() {
        SDL_Event e;
        while (SDL_PollEvent(&e))
            if (const uint8_t key = pads_.handle(e, keys_)) windowKeys_ += static_cast<char>(key);
    }
    void button(SDL_GameControllerButton b, bool down) {
        SDL_JoystickSetVirtualButton(joystick_, b, down ? SDL_PRESSED : SDL_RELEASED);
        pump();
    }
    void axis(SDL_GameControllerAxis a, int value) {
        SDL_JoystickSetVirtualAxis(joystick_, a, static_cast<Sint16>(value));
        pump();
    }
    bool down(uint8_t scan) {
        keys_.take(state_);
        return state_[scan] == 0x80;
    }

    Gamepads pads_;
    KeySnapshot keys_;
    int device_ = -1;
    SDL_Joystick* joystick_ = nullptr;
    uint8_t state_[256] = {};
    std::string windowKeys_;
};

TEST_F(GamepadsTest, ButtonsAreKeys) {
    plug();
    struct Case {
        SDL_GameControllerButton button;
        uint8_t scan;
    };
    const Case cases[] = {
        {SDL_CONTROLLER_BUTTON_DPAD_UP, scan::Up},
        {SDL_CONTROLLER_BUTTON_DPAD_DOWN, scan::Down},
        {SDL_CONTROLLER_BUTTON_DPAD_LEFT, scan::Left},
        {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, scan::Right},
        {SDL_CONTROLLER_BUTTON_A, scan::Z},
        {SDL_CONTROLLER_BUTTON_B, scan::X},
        {SDL_CONTROLLER_BUTTON_X, scan::C},
        {SDL_CONTROLLER_BUTTON_Y, scan::V},
        {SDL_CONTROLLER_BUTTON_START, scan::Space},
        {SDL_CONTROLLER_BUTTON_BACK, scan::Escape},
    };
    for (const Case& c : cases) {
        button(c.button, true);
        EXPECT_TRUE(down(c.scan)) << SDL_GameControllerGetStringForButton(c.button);
        EXPECT_TRUE(down(c.scan)) << "still held";
        button(c.button, false);
        EXPECT_FALSE(down(c.scan)) << SDL_GameControllerGetStringForButton(c.button);
    }
    // A quick press and release between two snapshots still reads down once.
    button(SDL_CONTROLLER_BUTTON_A, true);
    button(SDL_CONTROLLER_BUTTON_A, false);
    EXPECT_TRUE(down(scan::Z));
    EXPECT_FALSE(down(scan::Z));
    // Only Back reaches the window procedure, as Escape.
    EXPECT_EQ(windowKeys_, std::string(1, static_cast<char>(vk::Escape)));
}

// Back pressed while Start is held asks for full screen (or back), not to quit; Back alone
// still quits.
TEST_F(GamepadsTest, StartHeldWithBackIsFullScreenNotQuit) {
    plug();
    button(SDL_CONTROLLER_BUTTON_START, true);
    button(SDL_CONTROLLER_BUTTON_BACK, true);
    EXPECT_EQ(windowKeys_, std::string(1, static_cast<char>(Gamepads::kFullscreenToggle)));
    EXPECT_FALSE(down(scan::Escape));
    button(SDL_CONTROLLER_BUTTON_BACK, false);
    button(SDL_CONTROLLER_BUTTON_START, false);
    windowKeys_.clear();
    button(SDL_CONTROLLER_BUTTON_BACK, true);
    EXPECT_EQ(windowKeys_, std::string(1, static_cast<char>(vk::Escape)));
}

TEST_F(GamepadsTest, LeftStickIsTheArrowsWithHysteresis) {
    plug();
    struct Step {
        SDL_GameControllerAxis axis;
        int value;
        uint8_t scan;
        bool down;
    };
    const Step steps[] = {
        {SDL_CONTROLLER_AXIS_LEFTX, -32768, scan::Left, true},
        {SDL_CONTROLLER_AXIS_LEFTX, -14000, scan::Left, true},  // between the two: still held
        {SDL_CONTROLLER_AXIS_LEFTX, -10000, scan::Left, false},
        {SDL_CONTROLLER_AXIS_LEFTX, 14000, scan::Right, false},  // not past the press point
        {SDL_CONTROLLER_AXIS_LEFTX, 20000, scan::Right, true},
        {SDL_CONTROLLER_AXIS_LEFTX, 0, scan::Right, false},
        {SDL_CONTROLLER_AXIS_LEFTY, -32768, scan::Up, true},
        {SDL_CONTROLLER_AXIS_LEFTY, 32767, scan::Down, true},
        {SDL_CONTROLLER_AXIS_LEFTY, 32767, scan::Up, false},
        {SDL_CONTROLLER_AXIS_RIGHTX, 32767, scan::Right, false},  // the right stick is not read
    };
    for (const Step& s : steps) {
        axis(s.axis, s.value);
        EXPECT_EQ(down(s.scan), s.down)
            << SDL_GameControllerGetStringForAxis(s.axis) << " " << s.value;
    }
}

TEST_F(GamepadsTest, StickAndDpadShareAnArrow) {
    plug();
    button(SDL_CONTROLLER_BUTTON_DPAD_LEFT, true);
    axis(SDL_CONTROLLER_AXIS_LEFTX, -32768);
    button(SDL_CONTROLLER_BUTTON_DPAD_LEFT, false);
    EXPECT_TRUE(down(scan::Left));
    axis(SDL_CONTROLLER_AXIS_LEFTX, 0);
    EXPECT_FALSE(down(scan::Left));
}

TEST_F(GamepadsTest, UnpluggedPadLetsGoAndANewOneIsHeard) {
    plug();
    button(SDL_CONTROLLER_BUTTON_START, true);
    axis(SDL_CONTROLLER_AXIS_LEFTX, 32767);
    EXPECT_TRUE(down(scan::Space));
    EXPECT_TRUE(down(scan::Right));
    unplug();
    EXPECT_EQ(pads_.count(), 0);
    EXPECT_FALSE(down(scan::Space));
    EXPECT_FALSE(down(scan::Right));
    plug();  // plugged in again mid-game
    button(SDL_CONTROLLER_BUTTON_A, true);
    EXPECT_TRUE(down(scan::Z));
}

TEST_F(GamepadsTest, ResyncPicksUpWhatIsHeld) {
    plug();
    button(SDL_CONTROLLER_BUTTON_A, true);
    axis(SDL_CONTROLLER_AXIS_LEFTY, 32767);
    keys_.releaseAll();  // the focus went away
    EXPECT_FALSE(down(scan::Z));
    pads_.resync(keys_);  // and came back with the button and stick still held
    EXPECT_TRUE(down(scan::Z));
    EXPECT_TRUE(down(scan::Down));
    button(SDL_CONTROLLER_BUTTON_A, false);
    axis(SDL_CONTROLLER_AXIS_LEFTY, 0);
    EXPECT_FALSE(down(scan::Z));
    EXPECT_FALSE(down(scan::Down));
}

}  // namespace
}  // namespace plat
