/*
 * Translates browser key strings into the game's terms. domCodeScan looks a position name up in a
 * fixed table of the keys the game reads. domKeyVirtualKey matches a meaning against Escape, F1,
 * F2 and single Latin letters. domKeyIsTheGames combines the two lookups.
 */
#include "platform/host_kit/dom_keys.h"

#include <cstring>

#include "platform/keyboard.h"
#include "platform/window.h"

namespace plat {
namespace {

struct CodeMapping {
    const char* code;
    uint8_t scan;
};
constexpr uint8_t kKeypadEnter = 0x9C;  // filled in as natively, and read by nobody
constexpr CodeMapping kCodes[] = {
    {"ArrowUp", scan::Up},     {"ArrowDown", scan::Down},
    {"ArrowLeft", scan::Left}, {"ArrowRight", scan::Right},
    {"Enter", scan::Return},   {"KeyZ", scan::Z},
    {"KeyX", scan::X},         {"KeyC", scan::C},
    {"KeyV", scan::V},         {"Space", scan::Space},
    {"Escape", scan::Escape},  {"F1", scan::F1},
    {"F2", scan::F2},          {"NumpadEnter", kKeypadEnter},
};

}  // namespace

uint8_t domCodeScan(const char* code) {
    if (!code) return 0;
    // Exact, case-sensitive match, so "arrowup" finds nothing and gives 0.
    for (const CodeMapping& m : kCodes)
        if (std::strcmp(m.code, code) == 0) return m.scan;
    return 0;
}

uint8_t domKeyVirtualKey(const char* key) {
    if (!key) return 0;
    if (std::strcmp(key, "Escape") == 0 || std::strcmp(key, "Esc") == 0) return vk::Escape;
    if (std::strcmp(key, "F1") == 0) return vk::F1;
    if (std::strcmp(key, "F2") == 0) return vk::F2;
    // A letter (on any layout that has it), as the native host reports letters too.
    if (key[0] != '\0' && key[1] == '\0') {
        const char c = key[0];
        if (c >= 'a' && c <= 'z') return static_cast<uint8_t>('A' + (c - 'a'));
        if (c >= 'A' && c <= 'Z') return static_cast<uint8_t>(c);
    }
    return 0;
}

bool domKeyIsTheGames(const char* code, const char* key) {
    const uint8_t scan = domCodeScan(code);
    // Escape's position is not claimed here, so Escape claims nothing; F1 or F2 by meaning is
    // claimed wherever the key sits.
    if (scan != 0 && scan != scan::Escape) return true;
    const uint8_t v = domKeyVirtualKey(key);
    return v == vk::F1 || v == vk::F2;
}

}  // namespace plat
