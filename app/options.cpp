#include "app/options.h"

#include <cstring>

namespace options {
bool parse(int argc, char** argv, Options& out, std::string& error) {
    const char* modeOption = nullptr;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        std::string value;
        bool hasValue = false;
        // --volume=N and --language=en as well as --volume N and --language en.
        if (const size_t eq = arg.find('='); arg.starts_with("--") && eq != std::string::npos) {
            value = arg.substr(eq + 1);
            arg.resize(eq);
            hasValue = true;
        }
        auto takeValue = [&]() {
            if (hasValue) return true;
            if (i + 1 >= argc) {
                error = arg + " needs a value";
                return false;
            }
            value = argv[++i];
            return true;
        };
        auto noValue = [&]() {
            if (!hasValue) return true;
            error = arg + " takes no value";
            return false;
        };
        auto mode = [&](int32_t m) {
            if (modeOption && std::strcmp(modeOption, argv[i]) != 0) {
                error = std::string(modeOption) + " and " + arg + " ask for two display modes";
                return false;
            }
            modeOption = argv[i];
            out.displayMode = m;
            return true;
        };
        if (arg == "--help" || arg == "-h") {
            if (!noValue()) return false;
            out.help = true;
        } else if (arg == "--version") {
            if (!noValue()) return false;
            out.version = true;
        } else if (arg == "--fullscreen") {
            if (!noValue() || !mode(0)) return false;
        } else if (arg == "--small") {
            if (!noValue() || !mode(1)) return false;
        } else if (arg == "--window") {
            if (!noValue() || !mode(2)) return false;
        } else if (arg == "--mute") {
            if (!noValue()) return false;
            out.mute = true;
        } else if (arg == "--reset-settings") {
            if (!noValue()) return false;
            out.resetSettings = true;
        } else if (arg == "--volume") {
            if (!takeValue()) return false;
            int v = 0;
            if (!settings::percentFromText(value, v)) {
                error = "--volume needs a whole number from 0 to 100, not '" + value + "'";
                return false;
            }
            out.volume = v;
        } else if (arg == "--language") {
            if (!takeValue()) return false;
            settings::Language l;
            if (!settings::languageFromName(value, l)) {
                error = "--language is ja or en, not '" + value + "'";
                return false;
            }
            out.language = l;
        } else {
            error = "unknown argument '" + arg + "'";
            return false;
        }
    }
    return true;
}

void applyTo(const Options& o, settings::Settings& s) {
    if (o.displayMode) s.displayMode = *o.displayMode;
    if (o.mute) s.mute = *o.mute;
    if (o.volume) s.volume = *o.volume;
    if (o.language) s.language = *o.language;
}

}  // namespace options
