#include "platform/sdl/gamepads.h"

#include "platform/keyboard.h"
#include "platform/window.h"

namespace plat {
namespace {

// The game's scan code for a controller button, 0 for a button the game does not use.
uint8_t buttonScan(int button) {
    switch (button) {
        case SDL_CONTROLLER_BUTTON_DPAD_UP:
            return scan::Up;
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
            return scan::Down;
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
            return scan::Left;
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
            return scan::Right;
        case SDL_CONTROLLER_BUTTON_A:
            return scan::Z;
        case SDL_CONTROLLER_BUTTON_B:
            return scan::X;
        case SDL_CONTROLLER_BUTTON_X:
            return scan::C;
        case SDL_CONTROLLER_BUTTON_Y:
            return scan::V;
        case SDL_CONTROLLER_BUTTON_START:
            return scan::Space;
        case SDL_CONTROLLER_BUTTON_BACK:
            return scan::Escape;
        default:
            return 0;
    }
}

constexpr uint8_t kStickScan[4] = {scan::Left, scan::Right, scan::Up, scan::Down};

}  // namespace

bool Gamepads::start() {
    if (started_) return true;
    started_ = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
    // Pads present at start-up are announced by device-added events.
    return started_;
}

void Gamepads::stop() {
    if (!started_) return;
    for (Pad& pad : pads_)
        if (pad.controller) {
            SDL_GameControllerClose(pad.controller);
            pad = Pad{};
        }
    SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    started_ = false;
}

int Gamepads::count() const {
    int n = 0;
    for (const Pad& pad : pads_) n += pad.controller ? 1 : 0;
    return n;
}

Gamepads::Pad* Gamepads::find(SDL_JoystickID id) {
    for (Pad& pad : pads_)
        if (pad.controller && pad.id == id) return &pad;
    return nullptr;
}

uint32_t Gamepads::buttonSource(const Pad& pad) const {
    return KeySnapshot::kKeyboard << (1 + 2 * static_cast<int>(&pad - pads_));
}

uint32_t Gamepads::stickSource(const Pad& pad) const {
    return KeySnapshot::kKeyboard << (2 + 2 * static_cast<int>(&pad - pads_));
}

void Gamepads::open(int deviceIndex) {
    if (!SDL_IsGameController(deviceIndex)) return;
    if (find(SDL_JoystickGetDeviceInstanceID(deviceIndex))) return;  // already open
    for (Pad& pad : pads_) {
        if (pad.controller) continue;
        pad.controller = SDL_GameControllerOpen(deviceIndex);
        if (!pad.controller) return;
        pad.id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad.controller));
        for (bool& s : pad.stick) s = false;
        return;
    }
    // More pads than places: the extra one is not heard.
}

void Gamepads::close(Pad& pad, KeySnapshot& keys) {
    keys.releaseSources(buttonSource(pad) | stickSource(pad));
    SDL_GameControllerClose(pad.controller);
    pad = Pad{};
}

uint8_t Gamepads::button(Pad& pad, int b, bool down, KeySnapshot& keys) {
    const uint8_t scan = buttonScan(b);
    if (scan == 0) return 0;
    if (!down) {
        keys.release(scan, buttonSource(pad));
        return 0;
    }
    if (scan == scan::Escape && b == SDL_CONTROLLER_BUTTON_BACK &&
        SDL_GameControllerGetButton(pad.controller, SDL_CONTROLLER_BUTTON_START))
        return kFullscreenToggle;  // Start + Back: not a quit
    keys.press(scan, buttonSource(pad));
    return scan == scan::Escape ? vk::Escape : 0;
}

void Gamepads::axis(Pad& pad, int a, int value, KeySnapshot& keys) {
    int negative, positive;  // indexes into stick[] for the two directions of this axis
    if (a == SDL_CONTROLLER_AXIS_LEFTX) {
        negative = 0;
        positive = 1;
    } else if (a == SDL_CONTROLLER_AXIS_LEFTY) {
        negative = 2;
        positive = 3;
    } else {
        return;
    }
    const auto set = [&](int which, bool pastPress, bool insideRelease) {
        bool& held = pad.stick[which];
        if (!held && pastPress) {
            held = true;
            keys.press(kStickScan[which], stickSource(pad));
        } else if (held && insideRelease) {
            held = false;
            // Another direction of the stick may hold the same key: never; each has its own.
            keys.release(kStickScan[which], stickSource(pad));
        }
    };
    set(negative, value<-kStickPress, value> - kStickRelease);
    set(positive, value > kStickPress, value < kStickRelease);
}

uint8_t Gamepads::handle(const SDL_Event& e, KeySnapshot& keys) {
    switch (e.type) {
        case SDL_CONTROLLERDEVICEADDED:
            open(e.cdevice.which);
            return 0;
        case SDL_CONTROLLERDEVICEREMOVED:
            if (Pad* pad = find(e.cdevice.which)) close(*pad, keys);
            return 0;
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP:
            if (Pad* pad = find(e.cbutton.which))
                return button(*pad, e.cbutton.button, e.type == SDL_CONTROLLERBUTTONDOWN, keys);
            return 0;
        case SDL_CONTROLLERAXISMOTION:
            if (Pad* pad = find(e.caxis.which)) axis(*pad, e.caxis.axis, e.caxis.value, keys);
            return 0;
        default:
            return 0;
    }
}

void Gamepads::resync(KeySnapshot& keys) {
    for (Pad& pad : pads_) {
        if (!pad.controller) continue;
        keys.releaseSources(buttonSource(pad) | stickSource(pad));
        for (bool& s : pad.stick) s = false;
        for (int b = 0; b < SDL_CONTROLLER_BUTTON_MAX; ++b) {
            // Back is a quit request when pressed, not a state to pick up again.
            if (b == SDL_CONTROLLER_BUTTON_BACK) continue;
            if (SDL_GameControllerGetButton(pad.controller,
                                            static_cast<SDL_GameControllerButton>(b)))
                button(pad, b, true, keys);
        }
        axis(pad, SDL_CONTROLLER_AXIS_LEFTX,
             SDL_GameControllerGetAxis(pad.controller, SDL_CONTROLLER_AXIS_LEFTX), keys);
        axis(pad, SDL_CONTROLLER_AXIS_LEFTY,
             SDL_GameControllerGetAxis(pad.controller, SDL_CONTROLLER_AXIS_LEFTY), keys);
    }
}

}  // namespace plat
