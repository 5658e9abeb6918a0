/*
 * Turns a replay script into a list of timed input events. loadScript reads a whole file and hands
 * the text to parseScript, which splits it into lines of frame number, action and argument, with
 * lookupKey mapping key names through a fixed table. Each line becomes one ScriptEvent that keeps
 * its line number. Parsing stops at the first bad line with a message naming that line, and on
 * success the events are ordered by frame, with ties kept in file order.
 */
#include "tools/replay/script.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>

#include "platform/keyboard.h"
#include "platform/window.h"

namespace replay {
namespace {

struct NamedKey {
    const char* name;
    ScriptKey key;
};

// Names accepted by press, release and tap. The match is exact and case-sensitive, so 'Up' is
// rejected. Only escape, f1 and f2 carry a nonzero second value.
constexpr NamedKey kKeys[] = {
    {"up", {plat::scan::Up, 0}},
    {"down", {plat::scan::Down, 0}},
    {"left", {plat::scan::Left, 0}},
    {"right", {plat::scan::Right, 0}},
    {"return", {plat::scan::Return, 0}},
    {"z", {plat::scan::Z, 0}},
    {"space", {plat::scan::Space, 0}},
    {"x", {plat::scan::X, 0}},
    {"c", {plat::scan::C, 0}},
    {"v", {plat::scan::V, 0}},
    {"escape", {plat::scan::Escape, plat::vk::Escape}},
    {"f1", {plat::scan::F1, plat::vk::F1}},
    {"f2", {plat::scan::F2, plat::vk::F2}},
};

// Accepts only plain decimal digits, with no sign or spaces. The 18-digit cap keeps every accepted
// value below 10^18, so stoull cannot overflow or throw. For example '600' gives 600, while '-1',
// '+5' and an empty word are refused.
bool parseCount(const std::string& s, uint64_t& out) {
    if (s.empty() || s.size() > 18) return false;
    for (char c : s)
        if (c < '0' || c > '9') return false;
    out = std::stoull(s);
    return true;
}

}  // namespace

bool lookupKey(const std::string& name, ScriptKey& key) {
    for (const NamedKey& k : kKeys)
        if (name == k.name) {
            key = k.key;
            return true;
        }
    return false;
}

bool parseScript(const std::string& text, std::vector<ScriptEvent>& events, std::string& error) {
    // Cleared first so old events never mix with new ones. On failure, the events read before the
    // bad line stay in the vector.
    events.clear();
    std::istringstream in(text);
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        ++number;
        // Everything from the first '#' on is a comment, so '30 tap z # start' reads as frame 30,
        // tap, z.
        const size_t hash = line.find('#');
        if (hash != std::string::npos) line.erase(hash);
        std::istringstream words(line);
        std::string frameWord, action, argument, extra;
        if (!(words >> frameWord)) continue;  // blank or comment
        // A fourth word means trailing text. Missing words stay empty and are rejected by the
        // action checks.
        words >> action >> argument >> extra;
        const std::string where = "script line " + std::to_string(number) + ": ";
        ScriptEvent event;
        event.line = number;
        if (!parseCount(frameWord, event.frame)) {
            error = where + "bad frame number '" + frameWord + "'";
            return false;
        }
        if (!extra.empty()) {
            error = where + "unexpected '" + extra + "'";
            return false;
        }
        if (action == "press" || action == "release" || action == "tap") {
            event.action = action == "press"     ? Action::Press
                           : action == "release" ? Action::Release
                                                 : Action::Tap;
            if (!lookupKey(argument, event.key)) {
                error = where + "unknown key '" + argument + "'";
                return false;
            }
        } else if (action == "pause") {
            event.action = Action::Pause;
            if (!parseCount(argument, event.turns)) {
                error = where + "bad turn count '" + argument + "'";
                return false;
            }
        } else if (action == "close") {
            event.action = Action::Close;
            if (!argument.empty()) {
                error = where + "unexpected '" + argument + "'";
                return false;
            }
        } else {
            error = where + (action.empty() ? "missing action" : "unknown action '" + action + "'");
            return false;
        }
        events.push_back(event);
    }
    // Stable, so two events on the same frame, such as a press then a release, keep their file
    // order.
    std::stable_sort(events.begin(), events.end(),
                     [](const ScriptEvent& a, const ScriptEvent& b) { return a.frame < b.frame; });
    return true;
}

bool loadScript(const std::string& path, std::vector<ScriptEvent>& events, std::string& error) {
    // Only a regular file is a script: a folder would read as empty, a device or a pipe might
    // never end.
    struct stat info {};
    if (stat(path.c_str(), &info) != 0) {
        error = "cannot read script '" + path + "': " + std::strerror(errno);
        return false;
    }
    if (!S_ISREG(info.st_mode)) {
        error = "script '" + path + "' is not a regular file";
        return false;
    }
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        error = "cannot read script '" + path + "'";
        return false;
    }
    std::ostringstream text;
    text << file.rdbuf();
    if (file.bad()) {
        error = "cannot read script '" + path + "'";
        return false;
    }
    return parseScript(text.str(), events, error);
}

}  // namespace replay
