#pragma once
// Opening the display with a time limit, and a SIGTERM that works while it is being opened.
//
// SDL connects to the display server inside its video start-up and waits for the server's
// answer without a limit: a server that accepts the connection but never answers would hold the
// game there for ever, and SDL's own SIGTERM handler (installed before the connection is made)
// only queues a quit event that nobody reads. So the connection is first tried in a child
// process, which is killed when it has not finished within the limit; the game then goes on
// without a display. While the video start-up runs, SIGTERM (and SIGINT) end the process at once;
// afterwards SDL's own handlers are back, so a signal during play closes the game normally.

#include <string>

namespace plat {

// The display the game tries, by name ("cannot open the X display ":0" (DISPLAY)", or that
// neither DISPLAY nor WAYLAND_DISPLAY is set), for the one line that says it could not be opened.
std::string displayTried();

// How long the display server may take to answer.
constexpr int kDisplayTimeLimitMs = 3000;

// Starts SDL's events and video within `timeLimitMs`. True when SDL's video is up (the caller
// then owns one SDL_Init reference, released with SDL_Quit); false with a message on standard
// error when there is no display, SDL cannot start, or the display did not answer in time.
bool startVideoWithTimeLimit(int timeLimitMs = kDisplayTimeLimitMs);

}  // namespace plat
