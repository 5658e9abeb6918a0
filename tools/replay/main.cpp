// marlovek-replay: runs the game headless, driven by a script, and writes what it saw.

#include <cstdio>
#include <cstring>
#include <string>

#include "tools/replay/replay.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>

#include "platform/text/face_resolver.h"
#endif

#ifndef MARLOVEK_VERSION
// The version printed when the build defines none.
#define MARLOVEK_VERSION "unknown"
#endif

namespace {

// Printed to stdout by --help or -h.
constexpr char kUsage[] =
    "Usage: marlovek-replay [--frames N] [--time SECONDS] [--script FILE]\n"
    "                       [--trace FILE.jsonl] [--trace-frames LIST]\n"
    "                       [--shots DIR] [--shot-frames LIST] [--audio FILE.wav]\n"
    "                       [--language ja|en]\n"
    "                       [--frame-hashes FILE]\n"
    "       marlovek-replay --help | --version\n"
    "\n"
    "Runs the game headless in the working folder (data from res/), driven by a\n"
    "script of key presses, and writes what it saw. The exit code is the game's own\n"
    "(0 after a normal quit); bad arguments or an unreadable script give a one-line\n"
    "message and exit code 2.\n"
    "\n"
    "  --frames N           close the window after N frames have run (default 600)\n"
    "  --time SECONDS       the calendar time the game sees, for a reproducible\n"
    "                       seed (default: the real time)\n"
    "  --script FILE        one event a line: FRAME ACTION [ARGUMENT]; '#' starts a\n"
    "                       comment. Actions: press KEY, release KEY, tap KEY,\n"
    "                       pause TURNS, close. Keys: up down left right return z\n"
    "                       space x c v escape f1 f2\n"
    "  --trace FILE.jsonl   one JSON object per frame with the game's state\n"
    "  --trace-frames LIST  the frames to trace: 'all' (default) or a comma-separated\n"
    "                       list of frames and ranges with an optional step,\n"
    "                       e.g. 0-99,500,1000-4000/50\n"
    "  --shots DIR          write the frames of --shot-frames as PNG pictures,\n"
    "                       DIR/frame-NNNNNN.png\n"
    "  --shot-frames LIST   the frames to picture (the same list syntax)\n"
    "  --audio FILE.wav     the mixed sound of the whole run, 16-bit PCM\n"
    "  --language ja|en     the game's texts in Japanese (its own, the default) or\n"
    "                       English\n"
    "  --frame-hashes FILE  for every frame: its number, a hash of its trace line and\n"
    "                       a hash of its picture (the golden replays' lines)\n"
    "  --help               print this help and exit\n"
    "  --version            print the version and exit\n";

#ifdef __EMSCRIPTEN__
// The WebAssembly tool has no fontconfig: its face is the page's, in fonts/ beside its tools/.
void useThePagesFace() {
    // stringToUTF8 writes at most sizeof folder bytes, terminator included, so a longer path is
    // cut short.
    char folder[4096] = {};
    // Copies the tool's own folder from the JavaScript side into folder.
    EM_ASM({ stringToUTF8(__dirname, $0, $1); }, folder, sizeof folder);
    plat::text::useFontFolders({std::string(folder) + "/../fonts"}, "");
}
#endif

}  // namespace

int main(int argc, char** argv) {
    // --help and --version are recognised only as the sole argument. Anywhere else they reach
    // parseArguments, which refuses them as unknown.
    if (argc == 2 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0)) {
        std::fputs(kUsage, stdout);
        return 0;
    }
    if (argc == 2 && std::strcmp(argv[1], "--version") == 0) {
        std::printf("marlovek-replay %s\n", MARLOVEK_VERSION);
        return 0;
    }
#ifdef __EMSCRIPTEN__
    // The font folders are set before run, so the game's texts can find their face.
    useThePagesFace();
#endif
    replay::Options options;
    std::string error;
    if (!replay::parseArguments(argc, argv, options, error)) {
        std::fprintf(stderr, "marlovek-replay: %s\n", error.c_str());
        // Bad arguments give exit code 2, as the usage text states.
        return 2;
    }
    const replay::Outcome outcome = replay::run(options);
    // An output error replaces the game's exit code with 2, even after a normal quit.
    if (!outcome.error.empty()) {
        std::fprintf(stderr, "marlovek-replay: %s\n", outcome.error.c_str());
        return 2;
    }
    return outcome.exitCode;
}
