// Keyboard events into the snapshot: by position, repeats ignored, the window's own keys.
#include "platform/sdl/key_events.h"

#include <gtest/gtest.h>

#include "platform/keyboard.h"
#include "platform/window.h"

namespace plat {
namespace {

SDL_KeyboardEvent keyEvent(Uint32 type, SDL_Scancode code, SDL_Keycode sym, bool repeat = false) {
    SDL_KeyboardEvent e{};
    e.type = type;
    e.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
    e.repeat = repeat ? 1 : 0;
    e.keysym.scancode = code;
    e.keysym.sym = sym;
    return e;
}

TEST(KeyEvents, GameKeysGoByPosition) {
    struct Case {
        SDL_Scancode code;
        SDL_Keycode sym;  // what the layout makes of it
        uint8_t scan;
    };
    const Case cases[] = {
        {SDL_SCANCODE_Z, SDLK_y, scan::Z},  // German layout: the key left of X says Y
        {SDL_SCANCODE_Z, SDLK_w, scan::Z},  // French layout
        {SDL_SCANCODE_SPACE, SDLK_SPACE, scan::Space},
        {SDL_SCANCODE_RETURN, SDLK_RETURN, scan::Return},
        {SDL_SCANCODE_UP, SDLK_UP, scan::Up},
        {SDL_SCANCODE_V, SDLK_v, scan::V},
    };
    for (const Case& c : cases) {
        KeySnapshot keys;
        applyKeyEvent(keyEvent(SDL_KEYDOWN, c.code, c.sym), keys);
        applyKeyEvent(keyEvent(SDL_KEYUP, c.code, c.sym), keys);
        uint8_t state[256];
        keys.take(state);
        EXPECT_EQ(state[c.scan], 0x80) << SDL_GetScancodeName(c.code);
        keys.take(state);
        EXPECT_EQ(state[c.scan], 0) << SDL_GetScancodeName(c.code);
    }
}

TEST(KeyEvents, RepeatsAndUnknownKeysChangeNothing) {
    KeySnapshot keys;
    uint8_t state[256];
    applyKeyEvent(keyEvent(SDL_KEYDOWN, SDL_SCANCODE_X, SDLK_x), keys);
    keys.take(state);
    applyKeyEvent(keyEvent(SDL_KEYUP, SDL_SCANCODE_X, SDLK_x), keys);
    applyKeyEvent(keyEvent(SDL_KEYDOWN, SDL_SCANCODE_X, SDLK_x, true), keys);  // a late repeat
    keys.take(state);
    EXPECT_EQ(state[scan::X], 0);
    applyKeyEvent(keyEvent(SDL_KEYDOWN, SDL_SCANCODE_Q, SDLK_q), keys);
    applyKeyEvent(keyEvent(SDL_KEYDOWN, SDL_SCANCODE_KP_8, SDLK_KP_8), keys);
    keys.take(state);
    for (int i = 0; i < 256; ++i) EXPECT_EQ(state[i], 0) << i;
}

// Bindings from the settings: a game key held by several keys, each its own holder, so letting
// go of one leaves the game key down while another holds it; an unbound default key is silent;
// C, V and the window's keys keep their places.
TEST(KeyEvents, BoundKeysHoldTheirGameKeys) {
    KeyBindings b = KeyBindings::defaults();
    b.keys[static_cast<int>(GameKey::Up)][0] = keyPositionFromName("W");
    b.keys[static_cast<int>(GameKey::Up)][1] = keyPositionFromName("Up");
    b.keys[static_cast<int>(GameKey::Fire)][0] = keyPositionFromName("J");
    b.keys[static_cast<int>(GameKey::Fire)][1] = 0;
    b.keys[static_cast<int>(GameKey::Fire)][2] = 0;
    KeySnapshot keys;
    uint8_t state[256];
    auto press = [&](SDL_Scancode code, bool down) {
        applyKeyEvent(keyEvent(down ? SDL_KEYDOWN : SDL_KEYUP, code, 0), keys, b);
    };
    press(SDL_SCANCODE_W, true);
    press(SDL_SCANCODE_UP, true);
    press(SDL_SCANCODE_W, false);
    keys.take(state);
    EXPECT_EQ(state[scan::Up], 0x80);  // Up still holds it
    press(SDL_SCANCODE_UP, false);
    keys.take(state);
    EXPECT_EQ(state[scan::Up], 0);
    press(SDL_SCANCODE_Z, true);  // no longer fires
    press(SDL_SCANCODE_J, true);
    press(SDL_SCANCODE_C, true);
    keys.take(state);
    EXPECT_EQ(state[scan::Z], 0);
    EXPECT_EQ(state[scan::Return], 0x80);  // J: fire's first key
    EXPECT_EQ(state[scan::C], 0x80);
}

TEST(KeyEvents, WindowKeysGoByMeaning) {
    EXPECT_EQ(windowVirtualKey(SDLK_ESCAPE), vk::Escape);
    EXPECT_EQ(windowVirtualKey(SDLK_F1), vk::F1);
    EXPECT_EQ(windowVirtualKey(SDLK_F2), vk::F2);
    EXPECT_EQ(windowVirtualKey(SDLK_q), 'Q');
    EXPECT_EQ(windowVirtualKey(SDLK_SPACE), 0);
}

}  // namespace
}  // namespace plat
