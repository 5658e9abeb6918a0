#include "platform/sdl/key_events.h"

#include "platform/keyboard.h"

namespace plat {
namespace {

struct ScanMapping {
    SDL_Scancode sdl;
    uint8_t scan;
};
constexpr uint8_t kKeypadEnter = 0x9C;
constexpr ScanMapping kScanMap[] = {
    {SDL_SCANCODE_UP, scan::Up},         {SDL_SCANCODE_DOWN, scan::Down},
    {SDL_SCANCODE_LEFT, scan::Left},     {SDL_SCANCODE_RIGHT, scan::Right},
    {SDL_SCANCODE_RETURN, scan::Return}, {SDL_SCANCODE_Z, scan::Z},
    {SDL_SCANCODE_X, scan::X},           {SDL_SCANCODE_C, scan::C},
    {SDL_SCANCODE_V, scan::V},           {SDL_SCANCODE_SPACE, scan::Space},
    {SDL_SCANCODE_ESCAPE, scan::Escape}, {SDL_SCANCODE_F1, scan::F1},
    {SDL_SCANCODE_F2, scan::F2},         {SDL_SCANCODE_KP_ENTER, kKeypadEnter},
};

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
            if (key >= SDLK_a && key <= SDLK_z) return static_cast<uint8_t>('A' + (key - SDLK_a));
            return 0;
    }
}

void applyKeyEvent(const SDL_KeyboardEvent& event, KeySnapshot& keys) {
    const uint8_t scan = gameScanCode(event.keysym.scancode);
    if (scan == 0) return;
    if (event.type == SDL_KEYDOWN) {
        if (!event.repeat) keys.press(scan, KeySnapshot::kKeyboard);
    } else if (event.type == SDL_KEYUP) {
        keys.release(scan, KeySnapshot::kKeyboard);
    }
}

}  // namespace plat
