/*
 * Keeps the settings file in step with the two values the player can change during a run. load
 * reads and parses the file once and keeps its Document; started records the values the game
 * begins with; each note compares against the last values seen and writes only when one differs.
 * Only the changed values go into the file's settings, and one failed write stops all later
 * writes.
 */
#include "app/settings_keeper.h"

#include <cstdio>
#include <vector>

namespace settings {

void Keeper::load(const std::string& path) {
    path_ = path;
    // Defaults are set before any early return, so fromFile gives defaults with no path, a missing
    // file or an unreadable one.
    file_ = Settings{};
    if (path_.empty()) return;
    const ReadResult r = readFile(path_);
    state_ = r.state;
    if (r.state == ReadResult::State::Unreadable) {
        std::fprintf(stderr,
                     "marlovek: cannot read %s: %s; the defaults stand in, and the file is left "
                     "as it is\n",
                     path_.c_str(), r.error.c_str());
        return;
    }
    if (r.state == ReadResult::State::Missing) return;
    std::vector<Problem> problems;
    doc_.parse(r.text, file_, problems);
    if (!problems.empty()) std::fprintf(stderr, "%s\n", problemLine(path_, problems).c_str());
}

void Keeper::started(int32_t displayMode, bool mute) {
    seenMode_ = displayMode;
    seenMute_ = mute;
}

bool Keeper::note(int32_t displayMode, bool mute) {
    // Nothing changed: no write, and the call counts as success.
    if (displayMode == seenMode_ && mute == seenMute_) return true;
    Settings updated = file_;
    if (displayMode != seenMode_) updated.displayMode = displayMode;
    if (mute != seenMute_) updated.mute = mute;
    // The seen values advance even when nothing is written below, so a change that is not saved is
    // not tried again on the next call.
    seenMode_ = displayMode;
    seenMute_ = mute;
    // No file to keep them in, one that must not be written over, or a write that failed.
    if (path_.empty() || state_ == ReadResult::State::Unreadable || givenUp_) return !givenUp_;
    std::string text;
    if (state_ == ReadResult::State::Missing) {
        text = freshFile(updated);
    } else {
        // When applyChanges returns false nothing is written and the call counts as success.
        if (!applyChanges(doc_, file_, updated)) return true;
        text = doc_.text();
    }
    std::string error;
    if (!writeFileAtomically(path_, text, error)) {
        std::fprintf(stderr, "marlovek: settings not saved: %s\n", error.c_str());
        givenUp_ = true;
        return false;
    }
    ++writes_;
    // After the first write of a new file, its text is parsed into doc_ and the state becomes
    // Read, so later changes edit this document instead of making a fresh file; reread is not
    // used.
    if (state_ == ReadResult::State::Missing) {
        std::vector<Problem> ignored;
        Settings reread;
        doc_.parse(text, reread, ignored);
        state_ = ReadResult::State::Read;
    }
    // file_ follows the file only after a successful write.
    file_ = updated;
    return true;
}

}  // namespace settings
