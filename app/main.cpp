// marlovek: the game in a real window.

#include <cstdio>
#include <cstring>

#include "app/data_folder.h"
#include "app/shell.h"

#if MARLOVEK_HAVE_SDL
#include "platform/sdl/sdl_host.h"
#endif

#ifndef MARLOVEK_VERSION
#define MARLOVEK_VERSION "unknown"
#endif
#ifndef MARLOVEK_DATA_DIR
#define MARLOVEK_DATA_DIR "not installed"
#endif

namespace {

constexpr char kUsage[] =
    "Usage: marlovek [--help | --version]\n"
    "\n"
    "A submarine fires torpedoes at piranhas in a side-view sea. With no arguments\n"
    "the game opens its window; it takes no other options and writes no file.\n"
    "\n"
    "Keys: arrow keys steer; Return, Z or Space fire (and start a game at the\n"
    "title); X gives a burst of speed; F1 and F2 cycle the display modes (640 x 480\n"
    "window, 320 x 240 window, full screen); Escape quits. A game controller works\n"
    "too: d-pad or left stick steer, A or Start fire, B bursts, Back quits.\n"
    "\n"
    "Data: res/ in the working folder, else beside the executable, else the\n"
    "installed data folder (" MARLOVEK_DATA_DIR
    ").\n"
    "\n"
    "  --help     print this help and exit\n"
    "  --version  print the version and exit\n";

// Options only print and exit; anything else is refused, so that a typo is not taken for a game.
// Returns -1 when the game should run.
int handleArguments(int argc, char** argv) {
    if (argc < 2) return -1;
    if (argc == 2 && std::strcmp(argv[1], "--version") == 0) {
        std::printf("marlovek %s\n", MARLOVEK_VERSION);
        return 0;
    }
    if (argc == 2 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0)) {
        std::fputs(kUsage, stdout);
        return 0;
    }
    if (argc > 2)
        std::fprintf(stderr, "marlovek: takes at most one argument (see marlovek --help)\n");
    else
        std::fprintf(stderr, "marlovek: unknown argument '%s' (see marlovek --help)\n", argv[1]);
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    if (const int code = handleArguments(argc, argv); code >= 0) return code;
    datafolder::enterDataFolder();
#if MARLOVEK_HAVE_SDL
    plat::SdlHost host;
    plat::setHost(&host);
    return winMain();
#else
    std::fprintf(stderr,
                 "marlovek: this build has no real window yet (the SDL2 host is not built); "
                 "use marlovek-replay to run the game headless.\n");
    return 1;
#endif
}
