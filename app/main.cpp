// marlovek: the game in a real window.
//
// Around the game, never instead of it: the command line, the settings file, the data folder,
// the window fit and the comfort keys' commands. With no arguments and no settings file the
// game starts exactly as it always did and no file is written.

#include <cstdio>
#include <string>

#include "app/comfort.h"
#include "app/data_folder.h"
#include "app/english.h"
#include "app/options.h"
#include "app/settings_file.h"
#include "app/settings_keeper.h"
#include "app/shell.h"
#include "platform/text/translation.h"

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
    "Usage: marlovek [--fullscreen | --window | --small] [--mute] [--volume N]\n"
    "                [--language ja|en] [--reset-settings]\n"
    "       marlovek --help | --version\n"
    "\n"
    "A submarine fires torpedoes at piranhas in a side-view sea.\n"
    "\n"
    "  --fullscreen       start in full screen\n"
    "  --window           start in the 640 x 480 window (the game's own start)\n"
    "  --small            start in the 320 x 240 window\n"
    "  --mute             start without sound\n"
    "  --volume N         loudness from 0 to 100 (100: the game's own)\n"
    "  --language ja|en   the game's texts in Japanese (its own) or English\n"
    "  --reset-settings   move the settings file aside and start from the defaults\n"
    "  --help             print this help and exit\n"
    "  --version          print the version and exit\n"
    "Options are for this run; the settings file keeps what you change while playing.\n"
    "\n"
    "Keys: arrow keys steer; Return, Z or Space fire (and start a game at the\n"
    "title); X gives a burst of speed; F1 and F2 cycle the display modes (640 x 480\n"
    "window, 320 x 240 window, full screen); F11 or Alt+Enter: full screen or back;\n"
    "P or Pause: pause; M: mute; F12: save the picture in your pictures folder;\n"
    "Escape quits. A game controller works too: d-pad or left stick steer, A or Start\n"
    "fire, B bursts, Back quits, Start held with Back: full screen or back.\n"
    "\n"
    "Settings: $XDG_CONFIG_HOME/marlovek/settings.ini (else ~/.config/marlovek/),\n"
    "written only after you change something while playing.\n"
    "Data: res/ in the working folder, else beside the executable, else the\n"
    "installed data folder (" MARLOVEK_DATA_DIR
    ").\n"
    "Exit status: 0 after the game ends, 1 when it cannot start (no display, no\n"
    "window, no graphics device, no game data; the line on standard error says\n"
    "which), 2 for a wrong command line.\n";

// Could not start: the line on standard error said why.
constexpr int kCannotStart = 1;

#if MARLOVEK_HAVE_SDL
settings::Keeper* keeper = nullptr;
plat::SdlHost* sdlHost = nullptr;

// After every frame: what the player changed while playing goes into the settings file.
void noteSettings() {
    keeper->note(displayMode, sdlHost->muted());
}
#endif

}  // namespace

int main(int argc, char** argv) {
    options::Options opts;
    std::string error;
    if (!options::parse(argc, argv, opts, error)) {
        std::fprintf(stderr, "marlovek: %s (see marlovek --help)\n", error.c_str());
        return 2;
    }
    if (opts.help) {
        std::fputs(kUsage, stdout);
        return 0;
    }
    if (opts.version) {
        std::printf("marlovek %s\n", MARLOVEK_VERSION);
        return 0;
    }
    const std::string settingsPath = settings::settingsPath();
    if (opts.resetSettings) {
        std::string movedTo;
        if (!settings::moveAside(settingsPath, movedTo, error)) {
            std::fprintf(stderr, "marlovek: settings not reset: %s\n", error.c_str());
            return kCannotStart;
        }
        if (!movedTo.empty())
            std::fprintf(stderr, "marlovek: settings reset; the old file is now %s\n",
                         movedTo.c_str());
    }
    if (!datafolder::enterDataFolder()) return kCannotStart;  // it said where it looked

#if MARLOVEK_HAVE_SDL
    settings::Keeper settingsKeeper;
    settingsKeeper.load(settingsPath);
    settings::Settings s = settingsKeeper.fromFile();
    options::applyTo(opts, s);

    plat::SdlHost host;
    if (!host.displayReady()) return kCannotStart;  // it named the display it tried
    plat::setHost(&host);

    int usableWidth = 0, usableHeight = 0;
    host.usableArea(usableWidth, usableHeight);
    const int32_t windowed =
        comfort::fittingStartMode(2, usableWidth, usableHeight, opts.displayMode == 2);
    displayMode =
        comfort::fittingStartMode(s.displayMode, usableWidth, usableHeight, opts.displayMode == 2);
    comfort::installFullscreenToggle(displayMode == 0 ? windowed : displayMode);
    host.setVolume(s.volume, s.mute);
    host.setKeyBindings(s.keys);
    if (s.language == settings::Language::English) {
        size_t count = 0;
        const plat::text::Translation* texts = englishTexts(count);
        plat::text::setTranslations(texts, count);
    }

    settingsKeeper.started(displayMode, s.mute);
    keeper = &settingsKeeper;
    sdlHost = &host;
    setFrameObserver(noteSettings);
    const int code = winMain();
    setFrameObserver(nullptr);
    // With a display, a failed start is the window or the graphics device (the game's message
    // boxes have been shown): the line says which, where a launcher or a terminal reads it.
    if (code == kStartFailedExitCode) {
        std::fprintf(stderr, "marlovek: %s\n", host.startError().c_str());
        return code;
    }
    noteSettings();  // a change made while no frame ran (paused, in the background)
    return code;
#else
    std::fprintf(stderr,
                 "marlovek: this build has no real window (the SDL2 host is not built); "
                 "use marlovek-replay to run the game headless.\n");
    return kCannotStart;
#endif
}
