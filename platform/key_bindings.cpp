/*
 * Maps game keys to their default scan codes and key positions to and from their names. Names
 * match regardless of ASCII case. Letters, digits and F1..F12 take their positions from a table
 * index plus an offset; other positions come from a named table. KeyBindings holds position slots
 * per game key, where 0 marks an empty slot.
 */
#include "platform/key_bindings.h"

#include "platform/keyboard.h"

namespace plat {
namespace {

struct NamedPosition {
    const char* name;
    uint16_t position;
};

// Named keys other than letters, digits and F1..F12 (which are made from their names).
constexpr NamedPosition kNamedPositions[] = {
    {"Return", 40},       {"Enter", 40},
    {"Escape", 41},       {"Backspace", 42},
    {"Tab", 43},          {"Space", 44},
    {"Minus", 45},        {"Equals", 46},
    {"LeftBracket", 47},  {"RightBracket", 48},
    {"Backslash", 49},    {"Semicolon", 51},
    {"Apostrophe", 52},   {"Grave", 53},
    {"Comma", 54},        {"Period", 55},
    {"Slash", 56},        {"CapsLock", 57},
    {"PrintScreen", 70},  {"ScrollLock", 71},
    {"Pause", 72},        {"Insert", 73},
    {"Home", 74},         {"PageUp", 75},
    {"Delete", 76},       {"End", 77},
    {"PageDown", 78},     {"Right", 79},
    {"Left", 80},         {"Down", 81},
    {"Up", 82},           {"NumLock", 83},
    {"KeypadDivide", 84}, {"KeypadMultiply", 85},
    {"KeypadMinus", 86},  {"KeypadPlus", 87},
    {"KeypadEnter", 88},  {"Keypad1", 89},
    {"Keypad2", 90},      {"Keypad3", 91},
    {"Keypad4", 92},      {"Keypad5", 93},
    {"Keypad6", 94},      {"Keypad7", 95},
    {"Keypad8", 96},      {"Keypad9", 97},
    {"Keypad0", 98},      {"KeypadPeriod", 99},
    {"LeftCtrl", 224},    {"LeftShift", 225},
    {"LeftAlt", 226},     {"LeftSuper", 227},
    {"RightCtrl", 228},   {"RightShift", 229},
    {"RightAlt", 230},    {"RightSuper", 231},
};

constexpr const char* kLetterNames[26] = {"A", "B", "C", "D", "E", "F", "G", "H", "I",
                                          "J", "K", "L", "M", "N", "O", "P", "Q", "R",
                                          "S", "T", "U", "V", "W", "X", "Y", "Z"};
// "0" comes last, so "1" is position 30 and "0" is 39.
constexpr const char* kDigitNames[10] = {"1", "2", "3", "4", "5", "6", "7", "8", "9", "0"};
constexpr const char* kFunctionNames[12] = {"F1", "F2", "F3", "F4",  "F5",  "F6",
                                            "F7", "F8", "F9", "F10", "F11", "F12"};

struct GameKeyInfo {
    const char* name;
    uint8_t scans[3];
    int scanCount;
};
// Indexed by the GameKey value, so the entries must follow the enum's order; scanCount says how
// many of scans are used.
constexpr GameKeyInfo kGameKeys[kGameKeyCount] = {
    {"up", {scan::Up}, 1},
    {"down", {scan::Down}, 1},
    {"left", {scan::Left}, 1},
    {"right", {scan::Right}, 1},
    {"fire", {scan::Return, scan::Z, scan::Space}, 3},
    {"burst", {scan::X}, 1},
};

// Folds only ASCII A..Z; any other byte is compared as it is.
char lower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool sameName(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (lower(a[i]) != lower(b[i])) return false;
    return true;
}

}  // namespace

const char* gameKeyName(GameKey key) {
    return kGameKeys[static_cast<int>(key)].name;
}

bool gameKeyFromName(std::string_view name, GameKey& out) {
    // Searched in table order; "FIRE" gives Fire, and on failure `out` is left untouched.
    for (int i = 0; i < kGameKeyCount; ++i)
        if (sameName(name, kGameKeys[i].name)) {
            out = static_cast<GameKey>(i);
            return true;
        }
    return false;
}

uint8_t gameKeyScanCode(GameKey key, int slot) {
    const GameKeyInfo& info = kGameKeys[static_cast<int>(key)];
    // The slot wraps around the key's scans: for fire, slot 4 gives Z, and a negative slot gives
    // Return. Keys with one scan give it for every slot.
    return info.scans[(slot < 0 ? 0 : slot) % info.scanCount];
}

uint16_t keyPositionFromName(std::string_view name) {
    for (int i = 0; i < 26; ++i)
        if (sameName(name, kLetterNames[i])) return static_cast<uint16_t>(4 + i);
    for (int i = 0; i < 10; ++i)
        if (sameName(name, kDigitNames[i])) return static_cast<uint16_t>(30 + i);
    for (int i = 0; i < 12; ++i)
        if (sameName(name, kFunctionNames[i])) return static_cast<uint16_t>(58 + i);
    // Several names may share a position: "Return" and "Enter" both give 40.
    for (const NamedPosition& n : kNamedPositions)
        if (sameName(name, n.name)) return n.position;
    return 0;
}

const char* keyPositionName(uint16_t position) {
    // These ranges undo keyPositionFromName's offsets, so a name comes back in its table spelling;
    // "enter" returns as "Return".
    if (position >= 4 && position <= 29) return kLetterNames[position - 4];
    if (position >= 30 && position <= 39) return kDigitNames[position - 30];
    if (position >= 58 && position <= 69) return kFunctionNames[position - 58];
    for (const NamedPosition& n : kNamedPositions)
        if (n.position == position) return n.name;  // the first name of a position
    return "";
}

bool reservedKeyPosition(uint16_t position) {
    return position == keypos::Escape || position == keypos::F1 || position == keypos::F2;
}

KeyBindings KeyBindings::defaults() {
    KeyBindings b;
    b.keys[static_cast<int>(GameKey::Up)][0] = keypos::Up;
    b.keys[static_cast<int>(GameKey::Down)][0] = keypos::Down;
    b.keys[static_cast<int>(GameKey::Left)][0] = keypos::Left;
    b.keys[static_cast<int>(GameKey::Right)][0] = keypos::Right;
    b.keys[static_cast<int>(GameKey::Fire)][0] = keypos::Return;
    // Fire's slots follow the order of its scans in kGameKeys: Return, Z, Space.
    b.keys[static_cast<int>(GameKey::Fire)][1] = keypos::Z;
    b.keys[static_cast<int>(GameKey::Fire)][2] = keypos::Space;
    b.keys[static_cast<int>(GameKey::Burst)][0] = keypos::X;
    return b;
}

bool KeyBindings::binds(uint16_t position) const {
    // Position 0 marks an empty slot and never counts as bound.
    if (position == 0) return false;
    for (const auto& slots : keys)
        for (uint16_t p : slots)
            if (p == position) return true;
    return false;
}

std::string KeyBindings::describe(GameKey key) const {
    std::string out;
    for (uint16_t p : keys[static_cast<int>(key)]) {
        // The first empty slot ends the list; the defaults' fire describes as "Return Z Space".
        if (p == 0) break;
        if (!out.empty()) out += ' ';
        out += keyPositionName(p);
    }
    return out;
}

}  // namespace plat
