#pragma once
// Where the settings file lives and how it is read and written: $XDG_CONFIG_HOME/marlovek/
// settings.ini, or ~/.config/marlovek/settings.ini when XDG_CONFIG_HOME is unset, empty or not
// an absolute path. It is read once at start-up and written only after the player changed
// something, atomically (a temporary file beside it, flushed to disk, then renamed over it), so
// that a crash or a full disk never leaves half a file. A file that exists but cannot be read is
// never written over: what the player wrote there is not lost.

#include <string>

namespace settings {

// The settings file's path from these environment values; empty when neither gives one.
std::string settingsPath(const char* xdgConfigHome, const char* home);
// The same from the process's environment (HOME, else the user database).
std::string settingsPath();

struct ReadResult {
    enum class State { Missing, Read, Unreadable } state = State::Missing;
    std::string text;
    std::string error;  // for Unreadable: why, in a few words
};
// A file larger than this is taken for something else and not read.
inline constexpr size_t kMaxFileSize = 64 * 1024;
ReadResult readFile(const std::string& path);

// Writes `text` to `path` atomically, making the missing folders (0700, as the XDG rules ask of
// the config folder). Follows a symbolic link at `path` (dotfile managers link the file from
// elsewhere) and keeps the old file's permissions. False with a reason in `error`.
bool writeFileAtomically(const std::string& path, const std::string& text, std::string& error);

// --reset-settings: moves the file aside to `path`.old (replacing an older one). True when
// there was nothing to move or it moved; false with a reason.
bool moveAside(const std::string& path, std::string& movedTo, std::string& error);

}  // namespace settings
