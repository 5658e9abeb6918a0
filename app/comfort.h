#pragma once
// What the entry point adds around the game for the player's comfort, through the game's own
// paths: the full-screen toggle (F11, Alt+Enter, a pad's Start + Back) steps the display mode
// with the window procedure's own F1 or F2, and a screen too small for the 640 x 480 window
// starts the game in the 320 x 240 one.

#include <cstdint>

namespace comfort {

// Carries out the window's ToggleFullscreen command: from a window, the one step (F1 from
// 640 x 480, F2 from 320 x 240) that reaches full screen; from full screen, the step back to
// the window the player last had (`windowedMode` until then: 1 or 2).
void installFullscreenToggle(int32_t windowedMode);

// The display mode to start in: `mode`, except that the 640 x 480 window becomes the 320 x 240
// one when its frame would not fit the usable area, unless the player asked for it by name.
int32_t fittingStartMode(int32_t mode, int usableWidth, int usableHeight, bool askedByName);

}  // namespace comfort
