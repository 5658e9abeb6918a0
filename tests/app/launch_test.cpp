// Around the game: the command line, the full-screen toggle through the game's own F1 and F2,
// the window that fits the screen, and message boxes that say whose they are.
#include <gtest/gtest.h>

#include "app/comfort.h"
#include "app/options.h"
#include "support/shell_harness.h"

namespace {

bool parse(std::vector<std::string> args, options::Options& o, std::string& error) {
    args.insert(args.begin(), "marlovek");
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    return options::parse(static_cast<int>(argv.size()), argv.data(), o, error);
}

TEST(Options, EveryOptionOfALauncher) {
    options::Options o;
    std::string error;
    ASSERT_TRUE(
        parse({"--fullscreen", "--mute", "--volume", "40", "--language=en", "--reset-settings"}, o,
              error))
        << error;
    EXPECT_EQ(o.displayMode, 0);
    EXPECT_EQ(o.mute, true);
    EXPECT_EQ(o.volume, 40);
    EXPECT_EQ(o.language, settings::Language::English);
    EXPECT_TRUE(o.resetSettings);
    settings::Settings s;
    options::applyTo(o, s);
    EXPECT_EQ(s.displayMode, 0);
    EXPECT_EQ(s.volume, 40);

    options::Options small, window, none;
    ASSERT_TRUE(parse({"--small", "--volume=0"}, small, error));
    EXPECT_EQ(small.displayMode, 1);
    EXPECT_EQ(small.volume, 0);
    ASSERT_TRUE(parse({"--window", "--window"}, window, error));
    EXPECT_EQ(window.displayMode, 2);
    ASSERT_TRUE(parse({}, none, error));
    EXPECT_FALSE(none.displayMode || none.mute || none.volume || none.language);
}

TEST(Options, WrongCommandLinesAreRefusedWithTheReason) {
    struct Case {
        std::vector<std::string> args;
        const char* said;
    } cases[] = {
        {{"--fullscren"}, "unknown argument '--fullscren'"},
        {{"game.ini"}, "unknown argument 'game.ini'"},
        {{"--volume"}, "--volume needs a value"},
        {{"--volume", "101"}, "--volume needs a whole number from 0 to 100, not '101'"},
        {{"--volume", "-1"}, "--volume needs a whole number from 0 to 100, not '-1'"},
        {{"--volume", "99999999999999999999"},
         "--volume needs a whole number from 0 to 100, not '99999999999999999999'"},
        {{"--language", "fr"}, "--language is ja or en, not 'fr'"},
        {{"--fullscreen", "--small"}, "--fullscreen and --small ask for two display modes"},
        {{"--mute=yes"}, "--mute takes no value"},
    };
    for (const Case& c : cases) {
        options::Options o;
        std::string error;
        EXPECT_FALSE(parse(c.args, o, error)) << c.said;
        EXPECT_EQ(error, c.said);
    }
}

TEST(Comfort, TheWindowFitsTheScreen) {
    // The 640 x 480 window with its frame is 646 x 505.
    EXPECT_EQ(comfort::fittingStartMode(2, 1024, 768, false), 2);
    EXPECT_EQ(comfort::fittingStartMode(2, 646, 505, false), 2);
    EXPECT_EQ(comfort::fittingStartMode(2, 645, 505, false), 1);
    EXPECT_EQ(comfort::fittingStartMode(2, 640, 480, false), 1);
    EXPECT_EQ(comfort::fittingStartMode(2, 320, 240, false), 1);
    EXPECT_EQ(comfort::fittingStartMode(2, 320, 240, true), 2);  // --window: as asked
    EXPECT_EQ(comfort::fittingStartMode(0, 320, 240, false), 0);
    EXPECT_EQ(comfort::fittingStartMode(1, 320, 240, false), 1);
}

// F11 (the host's ToggleFullscreen) takes the window procedure's own F1 or F2: full screen from
// either window, and back to the window the player had.
TEST(Comfort, FullScreenToggleStepsWithTheGamesOwnKeys) {
    for (int32_t start : {2, 1}) {
        testing_support::ShellHarness shell;
        std::vector<int32_t> modes;
        std::vector<bool> fullscreen;
        shell.onFrameHook = [&](uint64_t frame) {
            modes.push_back(displayMode);
            fullscreen.push_back(shell.host.fullscreen());
            if (frame < 3) shell.host.pushEvent({plat::HostEvent::Type::ToggleFullscreen, 0});
            if (frame == 4) shell.host.requestClose();
        };
        displayMode = start;
        comfort::installFullscreenToggle(start);
        EXPECT_EQ(shell.run(), 0);
        EXPECT_EQ(modes, (std::vector<int32_t>{start, 0, start, 0, 0})) << start;
        EXPECT_EQ(fullscreen, (std::vector<bool>{false, true, false, true, true})) << start;
        plat::setCommandHandler(nullptr);
    }
}

// Without the handler (the replay tool, the original) the command changes nothing.
TEST(Comfort, NoHandlerNoChange) {
    testing_support::ShellHarness shell;
    shell.onFrameHook = [&](uint64_t frame) {
        if (frame == 0) shell.host.pushEvent({plat::HostEvent::Type::ToggleFullscreen, 0});
        if (frame == 2) shell.host.requestClose();
    };
    EXPECT_EQ(shell.run(), 0);
    EXPECT_EQ(displayMode, 2);
    EXPECT_FALSE(shell.host.fullscreen());
}

// A message box without a caption of its own takes the window's: the player sees whose it is.
TEST(Comfort, MessageBoxesCarryTheGamesTitle) {
    plat::HeadlessConfig config;
    config.acceleratedPresenter = false;
    testing_support::ShellHarness shell(config);
    shell.onFrameHook = [&](uint64_t) { shell.host.requestClose(); };
    EXPECT_EQ(shell.run(), 0);
    ASSERT_EQ(shell.host.messageBoxCaptions().size(), 1u);
    EXPECT_EQ(shell.host.messageBoxCaptions()[0], " - Marlovek - ");
}

}  // namespace
