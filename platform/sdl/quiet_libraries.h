#pragma once
// Keeps the libraries under SDL from writing to stderr on their own. Where a machine has no sound
// card, ALSA prints a screenful of configuration errors before SDL learns that there is no audio
// device; where no Wayland compositor can be reached, the Wayland client library prints an error
// while SDL merely probes it. Those findings reach the game as failed calls (silent sound, no
// display) and the game says what matters in its own words. Call before SDL_Init.

namespace plat {

void quietLibraryNoise();

}  // namespace plat
