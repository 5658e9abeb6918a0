#pragma once
// Game controllers feed the same keyboard snapshot as the keys, so the game needs no change.
// The mapping is the one every host shares (platform/host_kit/pad_feed.h: d-pad and left stick
// are the arrows, A/B/X/Y are Z/X/C/V, Start is Space, Back is Escape, Start + Back toggles full
// screen); this class names SDL's buttons and axes in its terms. Pads come and go while the game
// runs; one that goes releases every key it held.

#include <SDL.h>

#include <cstdint>

#include "platform/host_kit/key_snapshot.h"
#include "platform/host_kit/pad_feed.h"

namespace plat {

class Gamepads {
  public:
    static constexpr int kMaxPads = PadFeed::kMaxPads;

    // Starts SDL's game-controller subsystem; false when there is none (the game plays on).
    bool start();
    void stop();
    // What `handle` returns for Start + Back.
    static constexpr uint8_t kFullscreenToggle = PadFeed::kFullscreenToggle;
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
    };
    int find(SDL_JoystickID id) const;  // the pad's place, or -1
    void open(int deviceIndex);
    void close(int place, KeySnapshot& keys);

    bool started_ = false;
    Pad pads_[kMaxPads];
    PadFeed feed_;  // by place in pads_
};

}  // namespace plat
