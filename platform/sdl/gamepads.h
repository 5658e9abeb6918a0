#pragma once
// Game controllers feed the same keyboard snapshot as the keys, so the game needs no change:
// d-pad and left stick are the arrows, south (A) is Z, east (B) X, west (X) C, north (Y) V,
// Start is Space and Back is Escape (which also reaches the window procedure, as the key does);
// Back pressed while Start is held asks for full screen (or back) instead.
// Pads come and go while the game runs; one that goes releases every key it held.

#include <SDL.h>

#include <cstdint>

#include "platform/host_kit/key_snapshot.h"

namespace plat {

class Gamepads {
  public:
    static constexpr int kMaxPads = 8;
    // Stick positions past these count as an arrow held; back inside the second it is let go.
    static constexpr int kStickPress = 16000;
    static constexpr int kStickRelease = 12000;

    // Starts SDL's game-controller subsystem; false when there is none (the game plays on).
    bool start();
    void stop();
    // What `handle` returns for Start + Back.
    static constexpr uint8_t kFullscreenToggle = 0xFF;
    // Handles a controller event (others are ignored). Returns the virtual key of a key-down
    // message for the window procedure, kFullscreenToggle, or 0.
    uint8_t handle(const SDL_Event& event, KeySnapshot& keys);
    // Reads every pad's present state into the snapshot (after the focus came back: what was
    // pressed meanwhile was not heard).
    void resync(KeySnapshot& keys);
    int count() const;

  private:
    struct Pad {
        SDL_GameController* controller = nullptr;
        SDL_JoystickID id = -1;
        bool stick[4] = {};  // left, right, up, down held by the stick
    };
    Pad* find(SDL_JoystickID id);
    void open(int deviceIndex);
    void close(Pad& pad, KeySnapshot& keys);
    uint8_t button(Pad& pad, int button, bool down, KeySnapshot& keys);
    void axis(Pad& pad, int axis, int value, KeySnapshot& keys);
    uint32_t buttonSource(const Pad& pad) const;
    uint32_t stickSource(const Pad& pad) const;

    bool started_ = false;
    Pad pads_[kMaxPads];
};

}  // namespace plat
