/*
 * Translates SDL keyboard events for the game. gameScanCode looks a scancode up in kScanMap, and
 * windowVirtualKey turns a keycode into the window procedure's key. applyKeyEvent presses or
 * releases snapshot keys: once for every binding slot that names the key's position, under that
 * slot's own source, and once more if the key is one of the fixed keys.
 */
#include "platform/sdl/key_events.h"

#include "platform/keyboard.h"

namespace plat {
namespace {

struct ScanMapping {
    SDL_Scancode sdl;
    uint8_t scan;
};
constexpr uint8_t kKeypadEnter = 0x9C;
// gameScanCode searches this table front to back; a scancode that is absent gives 0.
constexpr ScanMapping kScanMap[] = {
    {SDL_SCANCODE_UP, scan::Up},         {SDL_SCANCODE_DOWN, scan::Down},
    {SDL_SCANCODE_LEFT, scan::Left},     {SDL_SCANCODE_RIGHT, scan::Right},
    {SDL_SCANCODE_RETURN, scan::Return}, {SDL_SCANCODE_Z, scan::Z},
    {SDL_SCANCODE_X, scan::X},           {SDL_SCANCODE_C, scan::C},
    {SDL_SCANCODE_V, scan::V},           {SDL_SCANCODE_SPACE, scan::Space},
    {SDL_SCANCODE_ESCAPE, scan::Escape}, {SDL_SCANCODE_F1, scan::F1},
    {SDL_SCANCODE_F2, scan::F2},         {SDL_SCANCODE_KP_ENTER, kKeypadEnter},
};
// The keys that are not game keys to bind: they keep their place whatever the bindings say.
constexpr ScanMapping kFixedMap[] = {
    {SDL_SCANCODE_C, scan::C},   {SDL_SCANCODE_V, scan::V},   {SDL_SCANCODE_ESCAPE, scan::Escape},
    {SDL_SCANCODE_F1, scan::F1}, {SDL_SCANCODE_F2, scan::F2}, {SDL_SCANCODE_KP_ENTER, kKeypadEnter},
};

// The snapshot source of the `slot`-th key of a game key: the keyboard's own bit for the first,
// bits above the pads' for the others.
constexpr uint32_t slotSource(int slot) {
    // Slot 0 shares the plain keyboard source. Slot 1 gives kKeyboard << 17 and slot 2 gives
    // kKeyboard << 18, each one bit of its own.
    return slot == 0 ? KeySnapshot::kKeyboard : KeySnapshot::kKeyboard << (16 + slot);
}
static_assert(KeySnapshot::kKeyboard << (2 + 2 * 7) < slotSource(1),
              "the pads' sources (two bits a pad) stay below the keyboard's extra ones");

void apply(bool down, uint8_t scanCode, uint32_t source, KeySnapshot& keys) {
    if (down) {
        keys.press(scanCode, source);
    } else {
        keys.release(scanCode, source);
    }
}

}  // namespace

uint8_t gameScanCode(SDL_Scancode code) {
    for (const ScanMapping& m : kScanMap)
        if (m.sdl == code) return m.scan;
    return 0;
}

uint8_t windowVirtualKey(SDL_Keycode key) {
    switch (key) {
        case SDLK_ESCAPE:
            return vk::Escape;
        case SDLK_F1:
            return vk::F1;
        case SDLK_F2:
            return vk::F2;
        default:
            // Letters come out as upper-case ASCII: SDLK_c is SDLK_a + 2, so it gives 'A' + 2,
            // which is 'C'.
            if (key >= SDLK_a && key <= SDLK_z) return static_cast<uint8_t>('A' + (key - SDLK_a));
            return 0;
    }
}

void applyKeyEvent(const SDL_KeyboardEvent& event, KeySnapshot& keys, const KeyBindings& bindings) {
    if (event.type != SDL_KEYDOWN && event.type != SDL_KEYUP) return;
    // Repeated key-downs are dropped; key-ups always apply.
    if (event.type == SDL_KEYDOWN && event.repeat) return;
    const bool down = event.type == SDL_KEYDOWN;
    const auto position = static_cast<uint16_t>(event.keysym.scancode);
    // A scancode of 0 matches no slot, so slots holding 0 match nothing. A position bound to
    // several game keys or slots presses each of them.
    for (int k = 0; k < kGameKeyCount; ++k)
        for (int slot = 0; slot < kMaxKeysPerGameKey; ++slot)
            if (position != 0 && bindings.keys[k][slot] == position)
                apply(down, gameKeyScanCode(static_cast<GameKey>(k), slot), slotSource(slot), keys);
    // The fixed keys apply after the bindings and independently of them, always under the plain
    // keyboard source.
    for (const ScanMapping& m : kFixedMap)
        if (m.sdl == event.keysym.scancode) apply(down, m.scan, KeySnapshot::kKeyboard, keys);
}

}  // namespace plat
