#pragma once
// Which keys of the keyboard play the game's keys: each game key (the arrows, fire, burst) is
// held by one or more keyboard keys, named by their position (USB HID usage codes, the codes SDL
// calls scancodes and a browser calls KeyboardEvent.code), so that a binding means the same
// place on every layout. The default is the game's own: the arrow keys; Return, Z and Space
// fire; X bursts. Hosts read these bindings to build the keyboard snapshot; the game never sees
// them. No host library here.

#include <cstdint>
#include <string>
#include <string_view>

namespace plat {

// The game keys a player can bind, and the scan codes each one sets in the snapshot.
enum class GameKey : uint8_t { Up, Down, Left, Right, Fire, Burst };
inline constexpr int kGameKeyCount = 6;
// A game key holds at most this many keyboard keys.
inline constexpr int kMaxKeysPerGameKey = 4;

// The key's name in the settings file ("up", "fire", ...).
const char* gameKeyName(GameKey key);
// The game key of a settings name (case-insensitive); false for none.
bool gameKeyFromName(std::string_view name, GameKey& out);
// The scan code the `slot`-th keyboard key of `key` sets in the snapshot. Fire has three scan
// codes (Return, Z, Space) and its keys take them in turn, so the default binding gives every
// key its own code, exactly as without bindings.
uint8_t gameKeyScanCode(GameKey key, int slot);

// Key positions by name: "A".."Z", "0".."9", "F1".."F12", "Up", "Down", "Left", "Right",
// "Return", "Space", "Tab", "Backspace", "LeftShift", "RightCtrl", "Keypad5", "KeypadEnter",
// "Minus", "Comma", ... (case-insensitive). 0 for an unknown name.
uint16_t keyPositionFromName(std::string_view name);
// The name of a position, or "" for one without a name here.
const char* keyPositionName(uint16_t position);

// Positions of the keys that have a job of their own and cannot be bound: Escape, F1 and F2
// (the window's keys).
bool reservedKeyPosition(uint16_t position);

struct KeyBindings {
    // keys[game key][slot]: a key position, 0 for an empty slot. Slots are filled from 0.
    uint16_t keys[kGameKeyCount][kMaxKeysPerGameKey] = {};

    static KeyBindings defaults();
    // Whether any game key holds `position` (such a key is the game's, not a comfort key's).
    bool binds(uint16_t position) const;
    // "Up", "Return Z Space", ...: the keys of one game key as the settings file writes them.
    std::string describe(GameKey key) const;
    bool operator==(const KeyBindings&) const = default;
};

// Key positions (USB HID usage codes) the code needs by name.
namespace keypos {
constexpr uint16_t A = 4;
constexpr uint16_t C = 6;
constexpr uint16_t M = 16;
constexpr uint16_t P = 19;
constexpr uint16_t V = 25;
constexpr uint16_t X = 27;
constexpr uint16_t Z = 29;
constexpr uint16_t Return = 40;
constexpr uint16_t Escape = 41;
constexpr uint16_t Space = 44;
constexpr uint16_t F1 = 58;
constexpr uint16_t F2 = 59;
constexpr uint16_t F11 = 68;
constexpr uint16_t F12 = 69;
constexpr uint16_t Pause = 72;
constexpr uint16_t Right = 79;
constexpr uint16_t Left = 80;
constexpr uint16_t Down = 81;
constexpr uint16_t Up = 82;
constexpr uint16_t KeypadEnter = 88;
}  // namespace keypos

}  // namespace plat
