#pragma once
// Keyboard events into the snapshot and the window's key-down messages. Keys are matched by
// their position (SDL scancodes), so the game's keys sit where they sit on a US keyboard
// whatever the layout; the window's keys (Escape, F1, F2) are matched by what they mean.

#include <SDL.h>

#include <cstdint>

#include "platform/host_kit/key_snapshot.h"
#include "platform/key_bindings.h"

namespace plat {

// The game's scan code for an SDL scancode; 0 for a key the game does not know.
uint8_t gameScanCode(SDL_Scancode code);
// The virtual key of a key-down message for the window procedure; 0 for none.
uint8_t windowVirtualKey(SDL_Keycode key);

// Applies a key-down or key-up event to the snapshot (auto-repeats change nothing). The game
// keys (arrows, fire, burst) are the keys `bindings` gives them; C, V, Escape, F1, F2 and the
// keypad's Enter are fixed. Each key of a game key holds it as a source of its own, so two keys
// of one game key never let go of each other's press.
void applyKeyEvent(const SDL_KeyboardEvent& event, KeySnapshot& keys,
                   const KeyBindings& bindings = KeyBindings::defaults());

}  // namespace plat
