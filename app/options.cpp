/*
 * Turns argv into an Options: parse runs a Parser over each argument in turn, filling only the
 * fields the player named and stopping at the first bad one with a one-line reason. applyTo then
 * lays those fields over a Settings read from the file, so the command line wins for this run
 * while unnamed settings keep the file's values.
 */
#include "app/options.h"

#include <cstring>

namespace options {
namespace {

// Reads the command line one argument at a time; an option's value is either after '=' in the
// same argument (--volume=N) or the next argument (--volume N).
class Parser {
  public:
    Parser(int argc, char** argv, Options& out, std::string& error)
        : argc_(argc), argv_(argv), out_(out), error_(error) {}

    bool run() {
        // i_ may also be advanced inside takeValue, so a separate value argument is skipped by the
        // loop.
        for (i_ = 1; i_ < argc_; ++i_) {
            if (!argument()) return false;
        }
        return true;
    }

  private:
    bool argument() {
        arg_ = argv_[i_];
        value_.clear();
        hasValue_ = false;
        // Only arguments starting with "--" are split, and at the first '=': "--volume=5=0" gives
        // the value "5=0", which percentFromText then rejects.
        if (const size_t eq = arg_.find('='); arg_.starts_with("--") && eq != std::string::npos) {
            value_ = arg_.substr(eq + 1);
            // arg_ keeps just the option name, so messages and comparisons never see the value.
            arg_.resize(eq);
            hasValue_ = true;
        }
        if (arg_ == "--help" || arg_ == "-h") return flag(out_.help);
        if (arg_ == "--version") return flag(out_.version);
        if (arg_ == "--fullscreen") return noValue() && mode(0);
        if (arg_ == "--small") return noValue() && mode(1);
        if (arg_ == "--window") return noValue() && mode(2);
        if (arg_ == "--mute") {
            if (!noValue()) return false;
            out_.mute = true;
            return true;
        }
        if (arg_ == "--reset-settings") return flag(out_.resetSettings);
        if (arg_ == "--volume") return volume();
        if (arg_ == "--language") return language();
        error_ = "unknown argument '" + arg_ + "'";
        return false;
    }

    bool takeValue() {
        if (hasValue_) return true;
        if (i_ + 1 >= argc_) {
            error_ = arg_ + " needs a value";
            return false;
        }
        // The next argument is taken whatever it looks like: "--language --mute" fails as
        // "--language is ja or en, not '--mute'".
        value_ = argv_[++i_];
        return true;
    }

    bool noValue() {
        if (!hasValue_) return true;
        error_ = arg_ + " takes no value";
        return false;
    }

    bool flag(bool& field) {
        if (!noValue()) return false;
        field = true;
        return true;
    }

    // One display mode a run; the same option twice is fine.
    bool mode(int32_t m) {
        // Compares the raw argument text with the first mode option seen, so "--small --small"
        // passes but "--small --window" is refused; an '=' form never reaches here because noValue
        // fails first.
        if (modeOption_ && std::strcmp(modeOption_, argv_[i_]) != 0) {
            error_ = std::string(modeOption_) + " and " + arg_ + " ask for two display modes";
            return false;
        }
        modeOption_ = argv_[i_];
        out_.displayMode = m;
        return true;
    }

    bool volume() {
        if (!takeValue()) return false;
        int v = 0;
        if (!settings::percentFromText(value_, v)) {
            error_ = "--volume needs a whole number from 0 to 100, not '" + value_ + "'";
            return false;
        }
        // Only a range-checked value reaches Options; on failure out_.volume is left as it was.
        out_.volume = v;
        return true;
    }

    bool language() {
        if (!takeValue()) return false;
        settings::Language l;
        if (!settings::languageFromName(value_, l)) {
            error_ = "--language is ja or en, not '" + value_ + "'";
            return false;
        }
        out_.language = l;
        return true;
    }

    const int argc_;
    char** const argv_;
    Options& out_;
    std::string& error_;
    int i_ = 1;
    std::string arg_, value_;
    bool hasValue_ = false;
    // Points into argv itself, which outlives the parser, so no copy is needed.
    const char* modeOption_ = nullptr;
};

}  // namespace

bool parse(int argc, char** argv, Options& out, std::string& error) {
    return Parser(argc, argv, out, error).run();
}

void applyTo(const Options& o, settings::Settings& s) {
    // Only options actually given are set, so an absent option leaves the file's value in place.
    if (o.displayMode) s.displayMode = *o.displayMode;
    if (o.mute) s.mute = *o.mute;
    if (o.volume) s.volume = *o.volume;
    if (o.language) s.language = *o.language;
}

}  // namespace options
