#pragma once
// Game controllers into the keyboard snapshot, the same for every host: the d-pad and the left
// stick are the arrows, south (A) is Z, east (B) X, west (X) C, north (Y) V, Start is Space and
// Back is Escape (which also reaches the window procedure, as the key does); Back pressed while
// the same pad holds Start asks for full screen (or back) instead. A host names the buttons and
// axes of its own pad interface in these terms; the rules live here, so that they are the same
// for every host and tested without a pad.

#include <cstdint>

#include "platform/host_kit/key_snapshot.h"

namespace plat {

// The buttons of a pad in the standard layout (positions, not labels).
enum class PadButton : uint8_t {
    South,
    East,
    West,
    North,
    Back,
    Start,
    DpadUp,
    DpadDown,
    DpadLeft,
    DpadRight,
    Other,  // any button the game does not use
};
enum class PadAxis : uint8_t { LeftX, LeftY, Other };

// The game's scan code for a button, 0 for a button the game does not use.
uint8_t padButtonScan(PadButton button);

// A stick position from an interface that gives it as -1..1: clamped, and a value that is no
// number (a pad sending nonsense) counts as the centre. The result is on the scale of
// PadFeed::axis, -32767..32767.
int padAxisFromUnit(double value);

class PadFeed {
  public:
    static constexpr int kMaxPads = 8;
    // Stick positions past these count as an arrow held; back inside the second it is let go.
    static constexpr int kStickPress = 16000;
    static constexpr int kStickRelease = 12000;

    // What `button` returns for Back pressed while Start is held: a full-screen toggle for the
    // window, not a quit (no virtual key has this value).
    static constexpr uint8_t kFullscreenToggle = 0xFF;

    // A button of pad `pad` (0..kMaxPads-1) went down or up. Returns the virtual key of a
    // key-down message for the window procedure (Back: Escape), kFullscreenToggle, or 0.
    uint8_t button(int pad, PadButton button, bool down, KeySnapshot& keys);
    // An axis of pad `pad` moved to `value` (-32768..32767; other values are clamped).
    void axis(int pad, PadAxis axis, int value, KeySnapshot& keys);
    // The pad went away (or is read afresh): every key it held goes up, and Start is up.
    void release(int pad, KeySnapshot& keys);

  private:
    static uint32_t buttonSource(int pad);
    static uint32_t stickSource(int pad);
    bool stick_[kMaxPads][4] = {};  // left, right, up, down held by each pad's stick
    bool start_[kMaxPads] = {};     // Start held by each pad
};

}  // namespace plat
