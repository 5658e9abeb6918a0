#pragma once
// The command line of `marlovek`: what a launcher or a player may ask for one run. Options
// change this run only; the settings file keeps what the player changes while playing.

#include <optional>
#include <string>

#include "app/settings.h"

namespace options {

struct Options {
    bool help = false;
    bool version = false;
    std::optional<int32_t> displayMode;  // --fullscreen 0, --small 1, --window 2
    std::optional<bool> mute;            // --mute
    std::optional<int> volume;           // --volume N
    std::optional<settings::Language> language;
    bool resetSettings = false;
};

// Parses argv. False with a one-line reason in `error` (the caller exits with status 2).
bool parse(int argc, char** argv, Options& out, std::string& error);

// Applies what the options ask for over `s`.
void applyTo(const Options& o, settings::Settings& s);

}  // namespace options
