#pragma once
// The few questions about an X display that SDL does not answer: whether GL there could be
// hardware-accelerated at all, whether a window manager runs, and placing a window directly
// when none does. On other video drivers (or a build without Xlib) the answers are "yes" and
// placing does nothing.

struct SDL_Window;

namespace plat {

// False when the X server offers no direct rendering (no DRI3, DRI2 or NVIDIA GLX), as on a
// virtual display: GL there is a software rasteriser, no better than SDL's own and far larger.
bool x11DirectRendering(SDL_Window* window);
// Whether a window manager (one that announces itself, as all current ones do) runs.
bool x11WindowManager(SDL_Window* window);
// Moves and sizes the window's X window itself and raises it (the job of a window manager).
void x11PlaceWindow(SDL_Window* window, int x, int y, int width, int height);

}  // namespace plat
