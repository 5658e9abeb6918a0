#pragma once
// A browser's key events into the game's two vocabularies. `KeyboardEvent.code` names the key's
// position (the same on every layout), so the game's keys go by it, as natively by scancode;
// `KeyboardEvent.key` names what the key means, so the window's keys (Escape, F1, F2) go by it.
// No browser here: the web host hands the strings over, and the tables are tested natively.

#include <cstdint>

namespace plat {

// The game's scan code for a `KeyboardEvent.code` value ("ArrowUp", "KeyZ", "Space", ...);
// 0 for a key the game does not know.
uint8_t domCodeScan(const char* code);
// The virtual key of a key-down message for a `KeyboardEvent.key` value ("Escape", "F1", "F2",
// a letter); 0 for none.
uint8_t domKeyVirtualKey(const char* key);
// Whether the browser's own action for the key (scrolling for arrows and Space, help for F1, a
// form's submit for Return) is kept from happening: it is, for every key the game reads.
bool domKeyIsTheGames(const char* code, const char* key);

}  // namespace plat
