#pragma once
// The player's settings, kept between runs in a small INI file: the display mode, the volume,
// mute, the language of the game's texts and the key bindings. They sit around the game: the
// entry point applies them before the game starts (the display mode as its starting mode) and
// hands the rest to the host. Without a file every value is the game's own default.
//
// The file is a list of lines, kept as they are: a change rewrites only the line of the value
// that changed, so comments, unknown keys and lines that could not be read stay as the player
// wrote them. No file system here (see settings_file.h).

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/key_bindings.h"

namespace settings {

enum class Language : uint8_t { Japanese, English };

struct Settings {
    int32_t displayMode = 2;  // the game's modes: 0 full screen, 1 320 x 240, 2 640 x 480
    int volume = 100;         // percent of the game's own loudness, 0..100
    bool mute = false;
    Language language = Language::Japanese;
    plat::KeyBindings keys = plat::KeyBindings::defaults();
    bool operator==(const Settings&) const = default;
};

// "fullscreen", "small", "window"; and back (false for another word).
const char* displayModeName(int32_t mode);
bool displayModeFromName(std::string_view name, int32_t& mode);
// A whole number 0..100 written with digits only (the volume); false for anything else.
bool percentFromText(std::string_view text, int& percent);
// "ja", "en"; and back.
const char* languageName(Language language);
bool languageFromName(std::string_view name, Language& language);

// A line the parser could not take, with its number (from 1) and why.
struct Problem {
    int line = 0;
    std::string what;
};

// The file's lines, and the settings read from them.
class Document {
  public:
    // Reads `text`: every value that can be read replaces the default in `out`; each line that
    // cannot be read (unknown section or key, a value of the wrong kind, out of range, a line
    // that is neither a section, a setting nor a comment) is one problem, and its setting keeps
    // its default.
    void parse(std::string_view text, Settings& out, std::vector<Problem>& problems);
    // Sets `key` of `section` to `value`: the last line that holds it gets the new value; a
    // setting not in the file yet goes at the end of its section (the section is added at the
    // end when missing).
    void set(std::string_view section, std::string_view key, const std::string& value);
    // The lines joined again, each ended by a line feed.
    std::string text() const;
    bool empty() const { return lines_.empty(); }

  private:
    struct Line {
        std::string text;
        std::string section;  // the section the line is in (lower case)
        std::string key;      // for a setting: its key (lower case); empty otherwise
        bool header = false;
    };
    std::vector<Line> lines_;
};

// The text of a whole new file for `s`, with a comment for every setting.
std::string freshFile(const Settings& s);

// The one line that tells about the problems of a file at `path` (empty when there are none).
std::string problemLine(const std::string& path, const std::vector<Problem>& problems);

// Writes the settings that differ between `before` and `after` into `doc`, the way the file
// keeps them. Returns whether anything differed.
bool applyChanges(Document& doc, const Settings& before, const Settings& after);

}  // namespace settings
