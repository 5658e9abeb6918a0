/*
 * Reads and rewrites the settings file's text. Document::parse walks it line by line, keeping each
 * line with its section and lower-cased key, while readSetting turns each key = value into a
 * Settings field or a Problem. applyChanges compares two Settings and calls Document::set for each
 * difference, which edits the matching line in place or inserts one, and text() joins the lines
 * back. set relies on the sections and keys that parse recorded, so parse comes first. freshFile
 * builds a whole file from a Settings alone.
 */
#include "app/settings.h"

#include <cstdio>

namespace settings {
namespace {

char lower(char c) {
    // ASCII letters only, so names compare the same whatever the locale.
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

std::string lowered(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = lower(c);
    return out;
}

std::string_view trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    // A trailing '\r' is dropped with the blanks, so files with CRLF endings read like LF ones.
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r'))
        s.remove_suffix(1);
    return s;
}

// What a value may show of itself in a message: printable ASCII only, and not too much of it.
std::string shown(std::string_view value) {
    std::string out;
    for (char c : value) {
        // Example: a 30-character value shows its first 24 characters followed by "...".
        if (out.size() >= 24) {
            out += "...";
            break;
        }
        out += (c >= 0x20 && c < 0x7F) ? c : '?';
    }
    return out;
}

bool readBool(std::string_view v, bool& out) {
    const std::string s = lowered(v);
    if (s == "yes" || s == "true" || s == "on" || s == "1") {
        out = true;
        return true;
    }
    if (s == "no" || s == "false" || s == "off" || s == "0") {
        out = false;
        return true;
    }
    return false;
}

// Key names separated by blanks or commas, at most kMaxKeysPerGameKey of them.
bool readKeys(std::string_view v, uint16_t (&slots)[plat::kMaxKeysPerGameKey], std::string& why) {
    // Names collect into a local array first, so a rejected value leaves the current bindings
    // untouched.
    uint16_t found[plat::kMaxKeysPerGameKey] = {};
    int count = 0;
    size_t i = 0;
    while (i < v.size()) {
        while (i < v.size() && (v[i] == ' ' || v[i] == '\t' || v[i] == ',')) ++i;
        size_t end = i;
        while (end < v.size() && v[end] != ' ' && v[end] != '\t' && v[end] != ',') ++end;
        // Reached only when trailing separators remain, as in "A, B, "; the names already read
        // still count.
        if (end == i) break;
        const std::string_view name = v.substr(i, end - i);
        i = end;
        const uint16_t position = plat::keyPositionFromName(name);
        if (position == 0) {
            why = "no key is called \"" + shown(name) + "\"";
            return false;
        }
        // Rejected keys are refused outright rather than dropped, so the whole line becomes a
        // problem.
        if (plat::reservedKeyPosition(position)) {
            why = std::string(plat::keyPositionName(position)) + " is the window's own key";
            return false;
        }
        // The limit is checked before the repeat test, so once the slots are full any further
        // name, even a repeat, is refused.
        if (count == plat::kMaxKeysPerGameKey) {
            why = "at most " + std::to_string(plat::kMaxKeysPerGameKey) + " keys";
            return false;
        }
        bool repeated = false;
        for (int k = 0; k < count; ++k) repeated |= found[k] == position;
        // A repeated name is dropped silently: "A A B" binds A and B.
        if (!repeated) found[count++] = position;
    }
    if (count == 0) {
        why = "no key named";
        return false;
    }
    // Every slot is written, unused ones as zero, so naming fewer keys than before clears the
    // rest.
    for (int k = 0; k < plat::kMaxKeysPerGameKey; ++k) slots[k] = found[k];
    return true;
}

// Reads one setting into `s`; false with the reason when it cannot.
bool readSetting(const std::string& section, const std::string& key, std::string_view value,
                 Settings& s, std::string& why) {
    if (section == "display") {
        if (key == "mode") {
            // Section and key arrive lower-cased from parse; the value is lowered here, so
            // "FullScreen" reads as fullscreen.
            if (displayModeFromName(lowered(value), s.displayMode)) return true;
            why = "mode is window, small or fullscreen, not \"" + shown(value) + "\"";
            return false;
        }
    } else if (section == "sound") {
        if (key == "volume") {
            if (percentFromText(value, s.volume)) return true;
            why = "volume is a whole number from 0 to 100, not \"" + shown(value) + "\"";
            return false;
        }
        if (key == "mute") {
            if (readBool(value, s.mute)) return true;
            why = "mute is yes or no, not \"" + shown(value) + "\"";
            return false;
        }
    } else if (section == "text") {
        if (key == "language") {
            if (languageFromName(lowered(value), s.language)) return true;
            why = "language is ja or en, not \"" + shown(value) + "\"";
            return false;
        }
    } else if (section == "keys") {
        plat::GameKey gameKey;
        if (plat::gameKeyFromName(key, gameKey)) {
            // The game key's slot array is filled in place; readKeys leaves it untouched when it
            // fails.
            if (readKeys(value, s.keys.keys[static_cast<int>(gameKey)], why)) return true;
            why = key + ": " + why;
            return false;
        }
    } else {
        why = "unknown section [" + shown(section) + "]";
        return false;
    }
    // Reached for a key that no branch of a known section recognises.
    why = "unknown setting \"" + shown(key) + "\" in [" + section + "]";
    return false;
}

}  // namespace

const char* displayModeName(int32_t mode) {
    switch (mode) {
        case 0:
            return "fullscreen";
        case 1:
            return "small";
        default:
            // Any number other than 0 or 1 is named "window".
            return "window";
    }
}

bool displayModeFromName(std::string_view name, int32_t& mode) {
    // Tries each of the three modes through displayModeName, so names and numbers cannot drift
    // apart.
    for (int32_t m = 0; m < 3; ++m)
        if (name == displayModeName(m)) {
            mode = m;
            return true;
        }
    return false;
}

bool percentFromText(std::string_view v, int& out) {
    // At most three digits, so "0100" is refused although it means 100, while "007" reads as 7.
    if (v.empty() || v.size() > 3) return false;
    int n = 0;
    for (char c : v) {
        if (c < '0' || c > '9') return false;
        n = n * 10 + (c - '0');
    }
    if (n > 100) return false;
    out = n;
    return true;
}

const char* languageName(Language language) {
    return language == Language::English ? "en" : "ja";
}

bool languageFromName(std::string_view name, Language& language) {
    if (name == "ja") {
        language = Language::Japanese;
        return true;
    }
    if (name == "en") {
        language = Language::English;
        return true;
    }
    return false;
}

void Document::parse(std::string_view text, Settings& out, std::vector<Problem>& problems) {
    // Problems are appended, not cleared; only the line list starts afresh.
    lines_.clear();
    std::string section;
    int number = 0;
    size_t pos = 0;
    while (pos < text.size()) {
        size_t end = text.find('\n', pos);
        if (end == std::string_view::npos) end = text.size();
        const std::string_view raw = text.substr(pos, end - pos);
        pos = end + 1;
        ++number;
        Line line;
        // The kept text drops only a final '\r', so a rewritten file uses plain line feeds.
        line.text = std::string(raw.ends_with('\r') ? raw.substr(0, raw.size() - 1) : raw);
        const std::string_view t = trim(raw);
        if (t.empty() || t.front() == '#' || t.front() == ';') {
            line.section = section;
        } else if (t.front() == '[') {
            // "[]" and an unclosed "[name" are problems and leave the previous section in force
            // for the lines that follow.
            if (t.back() != ']' || t.size() < 3) {
                problems.push_back({number, "a section is [name]"});
            } else {
                section = lowered(trim(t.substr(1, t.size() - 2)));
                line.header = true;
            }
            line.section = section;
        } else if (const size_t eq = t.find('='); eq != std::string_view::npos && eq > 0) {
            line.section = section;
            line.key = lowered(trim(t.substr(0, eq)));
            std::string why;
            if (!readSetting(section, line.key, trim(t.substr(eq + 1)), out, why))
                problems.push_back({number, why});
        } else {
            line.section = section;
            problems.push_back({number, "not a setting (key = value), a [section] or a # comment"});
        }
        lines_.push_back(std::move(line));
    }
}

void Document::set(std::string_view sectionName, std::string_view keyName,
                   const std::string& value) {
    const std::string section = lowered(sectionName), key = lowered(keyName);
    // Walks backwards, so when a key appears twice the last line, the one whose value parse kept,
    // is rewritten.
    for (size_t i = lines_.size(); i-- > 0;) {
        if (lines_[i].section != section || lines_[i].key != key) continue;
        // Keep the key as the player spelled it and the blanks before the '='.
        const size_t eq = lines_[i].text.find('=');
        // Example: "Mode  =window" becomes "Mode  = fullscreen".
        lines_[i].text = lines_[i].text.substr(0, eq + 1) + " " + value;
        return;
    }
    Line line{std::string(keyName) + " = " + value, section, key, false};
    size_t after = lines_.size();
    bool found = false;
    for (size_t i = 0; i < lines_.size(); ++i) {
        if (lines_[i].section != section) continue;
        if (lines_[i].header) found = true;
        // after ends just past the section's last header or setting, so comments and blank lines
        // trailing the section stay after the new line.
        if (found && (lines_[i].header || !lines_[i].key.empty())) after = i + 1;
    }
    if (!found) {
        // A blank line separates the new section from text that does not already end with one.
        if (!lines_.empty() && !trim(lines_.back().text).empty())
            lines_.push_back({"", "", "", false});
        lines_.push_back({"[" + std::string(sectionName) + "]", section, "", true});
        lines_.push_back(std::move(line));
        return;
    }
    lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(after), std::move(line));
}

std::string Document::text() const {
    std::string out;
    for (const Line& l : lines_) {
        // A file whose last line had no line feed gains one here.
        out += l.text;
        out += '\n';
    }
    return out;
}

std::string freshFile(const Settings& s) {
    std::string t;
    t += "# Marlovek's settings. The game writes this file when you change something while\n";
    t += "# playing (F1, F2, F11, M); you may edit it too. Lines it cannot read are left alone.\n";
    t += "\n[display]\n";
    t += "# window (640 x 480), small (320 x 240) or fullscreen\n";
    t += std::string("mode = ") + displayModeName(s.displayMode) + "\n";
    t += "\n[sound]\n";
    t += "# volume: 0 to 100; mute: yes or no\n";
    t += "volume = " + std::to_string(s.volume) + "\n";
    t += std::string("mute = ") + (s.mute ? "yes" : "no") + "\n";
    t += "\n[text]\n";
    t += "# ja (Japanese, the game's own) or en (English)\n";
    t += std::string("language = ") + languageName(s.language) + "\n";
    t += "\n[keys]\n";
    t += "# Up to four keys each, by their place on a US keyboard: A to Z, 0 to 9, F3 to F12,\n";
    t += "# Up, Down, Left, Right, Return, Space, Tab, LeftShift, RightCtrl, Keypad0 to Keypad9,\n";
    t += "# KeypadEnter, Comma, Period, Slash, ... (Escape, F1 and F2 stay the window's keys)\n";
    // Every game key is written with its current binding, so the file lists all of them.
    for (int k = 0; k < plat::kGameKeyCount; ++k) {
        const auto key = static_cast<plat::GameKey>(k);
        t += std::string(plat::gameKeyName(key)) + " = " + s.keys.describe(key) + "\n";
    }
    return t;
}

std::string problemLine(const std::string& path, const std::vector<Problem>& problems) {
    if (problems.empty()) return {};
    std::string line =
        "marlovek: " + path + " line " + std::to_string(problems[0].line) + ": " + problems[0].what;
    if (problems.size() > 1)
        line += " (and " + std::to_string(problems.size() - 1) + " more line" +
                (problems.size() > 2 ? "s" : "") + ")";
    line += "; the defaults stand in, and the file is left as it is";
    return line;
}

bool applyChanges(Document& doc, const Settings& before, const Settings& after) {
    bool any = false;
    if (before.displayMode != after.displayMode) {
        doc.set("display", "mode", displayModeName(after.displayMode));
        any = true;
    }
    if (before.volume != after.volume) {
        doc.set("sound", "volume", std::to_string(after.volume));
        any = true;
    }
    if (before.mute != after.mute) {
        doc.set("sound", "mute", after.mute ? "yes" : "no");
        any = true;
    }
    if (before.language != after.language) {
        doc.set("text", "language", languageName(after.language));
        any = true;
    }
    for (int k = 0; k < plat::kGameKeyCount; ++k) {
        const auto key = static_cast<plat::GameKey>(k);
        // Bindings are compared by their written form, so only a change that alters the text
        // reaches the file.
        if (before.keys.describe(key) == after.keys.describe(key)) continue;
        doc.set("keys", plat::gameKeyName(key), after.keys.describe(key));
        any = true;
    }
    return any;
}

}  // namespace settings
