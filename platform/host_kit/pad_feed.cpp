/*
 * Turns pad events into KeySnapshot presses under per-pad source bits, so a pad and the keyboard
 * can hold the same key together. button also returns a virtual key or kFullscreenToggle for the
 * window. Stick directions and Start are remembered per pad, and release clears them along with
 * every key the pad's two sources hold.
 */
#include "platform/host_kit/pad_feed.h"

#include <cmath>

#include "platform/keyboard.h"
#include "platform/window.h"

namespace plat {
namespace {

constexpr uint8_t kStickScan[4] = {scan::Left, scan::Right, scan::Up, scan::Down};

bool validPad(int pad) {
    return pad >= 0 && pad < PadFeed::kMaxPads;
}

}  // namespace

uint8_t padButtonScan(PadButton button) {
    switch (button) {
        case PadButton::DpadUp:
            return scan::Up;
        case PadButton::DpadDown:
            return scan::Down;
        case PadButton::DpadLeft:
            return scan::Left;
        case PadButton::DpadRight:
            return scan::Right;
        case PadButton::South:
            return scan::Z;
        case PadButton::East:
            return scan::X;
        case PadButton::West:
            return scan::C;
        case PadButton::North:
            return scan::V;
        case PadButton::Start:
            return scan::Space;
        case PadButton::Back:
            return scan::Escape;
        case PadButton::Other:
            return 0;
    }
    return 0;
}

int padAxisFromUnit(double value) {
    if (std::isnan(value)) return 0;
    if (value > 1.0) value = 1.0;
    if (value < -1.0) value = -1.0;
    // Example: 0.5 gives 16383, past kStickPress; -2.0 is clamped and gives -32767.
    return static_cast<int>(value * 32767.0);
}

// Each pad holds keys through two sources of its own (buttons, stick); bit 0 is the keyboard's.
uint32_t PadFeed::buttonSource(int pad) {
    // Pad 0 holds buttons with bit 1 and its stick with bit 2; pad 7 uses bits 15 and 16, all
    // within 32 bits.
    return KeySnapshot::kKeyboard << (1 + 2 * pad);
}

uint32_t PadFeed::stickSource(int pad) {
    return KeySnapshot::kKeyboard << (2 + 2 * pad);
}

uint8_t PadFeed::button(int pad, PadButton b, bool down, KeySnapshot& keys) {
    const uint8_t scan = padButtonScan(b);
    if (scan == 0 || !validPad(pad)) return 0;
    // Start is recorded before the up/down split, so its release clears the flag as well.
    if (b == PadButton::Start) start_[pad] = down;
    if (!down) {
        keys.release(scan, buttonSource(pad));
        return 0;
    }
    // Returns before keys.press, so a Start + Back chord never shows Escape in the snapshot.
    if (b == PadButton::Back && start_[pad]) return kFullscreenToggle;  // Start + Back: no quit
    keys.press(scan, buttonSource(pad));
    // Only Back maps to Escape, so only Back yields a window key; other presses return 0.
    return scan == scan::Escape ? vk::Escape : 0;
}

void PadFeed::axis(int pad, PadAxis a, int value, KeySnapshot& keys) {
    if (!validPad(pad)) return;
    int negative, positive;  // indexes into the stick's four directions for this axis
    if (a == PadAxis::LeftX) {
        negative = 0;
        positive = 1;
    } else if (a == PadAxis::LeftY) {
        negative = 2;
        positive = 3;
    } else {
        return;
    }
    // Hysteresis: a direction goes down only past ±16000 and up only back inside ±12000. Example:
    // 17000 presses right, 14000 keeps it held, 11000 lets it go.
    const auto set = [&](int which, bool pastPress, bool insideRelease) {
        bool& held = stick_[pad][which];
        if (!held && pastPress) {
            held = true;
            keys.press(kStickScan[which], stickSource(pad));
        } else if (held && insideRelease) {
            held = false;
            keys.release(kStickScan[which], stickSource(pad));
        }
    };
    set(negative, value<-kStickPress, value> - kStickRelease);
    set(positive, value > kStickPress, value < kStickRelease);
}

void PadFeed::release(int pad, KeySnapshot& keys) {
    if (!validPad(pad)) return;
    keys.releaseSources(buttonSource(pad) | stickSource(pad));
    // Cleared so that the next axis event past the threshold presses the arrow afresh.
    for (bool& s : stick_[pad]) s = false;
    start_[pad] = false;
}

}  // namespace plat
