/*
 * Turns SDL game-controller events into presses and releases on the key snapshot through one
 * PadFeed, indexed by a pad's place in pads_. A device-added event opens the pad into the first
 * free place. Later button, axis and removal events carry the pad's instance id, which find maps
 * back to its place. Closing a place first releases its keys through the feed, and resync rebuilds
 * each open pad's keys from its present state.
 */
#include "platform/sdl/gamepads.h"

#include <initializer_list>

namespace plat {
namespace {

// SDL's controller buttons in the shared mapping's terms.
PadButton padButton(int button) {
    switch (button) {
        case SDL_CONTROLLER_BUTTON_DPAD_UP:
            return PadButton::DpadUp;
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
            return PadButton::DpadDown;
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
            return PadButton::DpadLeft;
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
            return PadButton::DpadRight;
        case SDL_CONTROLLER_BUTTON_A:
            return PadButton::South;
        case SDL_CONTROLLER_BUTTON_B:
            return PadButton::East;
        case SDL_CONTROLLER_BUTTON_X:
            return PadButton::West;
        case SDL_CONTROLLER_BUTTON_Y:
            return PadButton::North;
        case SDL_CONTROLLER_BUTTON_START:
            return PadButton::Start;
        case SDL_CONTROLLER_BUTTON_BACK:
            return PadButton::Back;
        // Any button not listed above, such as a shoulder button, comes out as Other.
        default:
            return PadButton::Other;
    }
}

PadAxis padAxis(int axis) {
    switch (axis) {
        case SDL_CONTROLLER_AXIS_LEFTX:
            return PadAxis::LeftX;
        case SDL_CONTROLLER_AXIS_LEFTY:
            return PadAxis::LeftY;
        default:
            return PadAxis::Other;
    }
}

}  // namespace

bool Gamepads::start() {
    // A second start while already started returns at once, so the subsystem is initialised at
    // most once between stops.
    if (started_) return true;
    started_ = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
    // Pads present at start-up are announced by device-added events.
    return started_;
}

void Gamepads::stop() {
    if (!started_) return;
    // Every occupied place is closed and emptied, so count returns 0 afterwards.
    for (Pad& pad : pads_)
        if (pad.controller) {
            SDL_GameControllerClose(pad.controller);
            pad = Pad{};
        }
    feed_ = PadFeed{};
    SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    started_ = false;
}

int Gamepads::count() const {
    int n = 0;
    for (const Pad& pad : pads_) n += pad.controller ? 1 : 0;
    return n;
}

// This is a linear scan over the places. An empty place never matches, because the controller is
// tested before the id.
int Gamepads::find(SDL_JoystickID id) const {
    for (int i = 0; i < kMaxPads; ++i)
        if (pads_[i].controller && pads_[i].id == id) return i;
    return -1;
}

void Gamepads::open(int deviceIndex) {
    if (!SDL_IsGameController(deviceIndex)) return;
    // deviceIndex is a position in SDL's device list, not an instance id. The id is looked up from
    // it so that a pad which already has a place does not get a second one.
    if (find(SDL_JoystickGetDeviceInstanceID(deviceIndex)) >= 0) return;  // already open
    for (Pad& pad : pads_) {
        if (pad.controller) continue;
        pad.controller = SDL_GameControllerOpen(deviceIndex);
        // A failed open leaves this place empty and gives up without trying the other places.
        if (!pad.controller) return;
        pad.id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad.controller));
        return;
    }
    // More pads than places: the extra one is not heard.
}

void Gamepads::close(int place, KeySnapshot& keys) {
    // The keys are released before the place is cleared, while the place still names the pad that
    // held them.
    feed_.release(place, keys);
    SDL_GameControllerClose(pads_[place].controller);
    pads_[place] = Pad{};
}

uint8_t Gamepads::handle(const SDL_Event& e, KeySnapshot& keys) {
    int place;
    switch (e.type) {
        case SDL_CONTROLLERDEVICEADDED:
            // For device-added events `which` is a device index. In the other events below it is
            // the joystick instance id that find matches.
            open(e.cdevice.which);
            return 0;
        case SDL_CONTROLLERDEVICEREMOVED:
            if ((place = find(e.cdevice.which)) >= 0) close(place, keys);
            return 0;
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP:
            if ((place = find(e.cbutton.which)) < 0) return 0;
            // Only button events can return something other than 0: the feed's key-down key or
            // kFullscreenToggle.
            return feed_.button(place, padButton(e.cbutton.button),
                                e.type == SDL_CONTROLLERBUTTONDOWN, keys);
        case SDL_CONTROLLERAXISMOTION:
            if ((place = find(e.caxis.which)) >= 0)
                feed_.axis(place, padAxis(e.caxis.axis), e.caxis.value, keys);
            return 0;
        default:
            return 0;
    }
}

void Gamepads::resync(KeySnapshot& keys) {
    for (int place = 0; place < kMaxPads; ++place) {
        SDL_GameController* controller = pads_[place].controller;
        if (!controller) continue;
        // Everything the place held is let go first, so a button released while the focus was away
        // ends up released. Buttons still held are then pressed again.
        feed_.release(place, keys);
        for (int b = 0; b < SDL_CONTROLLER_BUTTON_MAX; ++b) {
            // Back is a quit request when pressed, not a state to pick up again.
            if (b == SDL_CONTROLLER_BUTTON_BACK) continue;
            if (SDL_GameControllerGetButton(controller, static_cast<SDL_GameControllerButton>(b)))
                feed_.button(place, padButton(b), true, keys);
        }
        // Both left-stick axes are fed their present value, centred or not, because the release
        // above cleared every key the stick held.
        for (const SDL_GameControllerAxis a :
             {SDL_CONTROLLER_AXIS_LEFTX, SDL_CONTROLLER_AXIS_LEFTY})
            feed_.axis(place, padAxis(a), SDL_GameControllerGetAxis(controller, a), keys);
    }
}

}  // namespace plat
