#pragma once
// The settings file through one run: read at start-up (its problems told in one line on
// standard error), and written again only when the player changes something while playing
// (the display mode, mute), with just those values changed. Options of the command line are
// for one run and are not written.

#include <cstdint>
#include <string>

#include "app/settings.h"
#include "app/settings_file.h"

namespace settings {

class Keeper {
  public:
    // Reads the file at `path` (empty: no settings file this run). Says on standard error what
    // could not be read.
    void load(const std::string& path);
    // The settings the file gives (defaults where it gives none).
    const Settings& fromFile() const { return file_; }
    // The values the game starts with, after the options and the window fit: the yardstick
    // of what the player changes.
    void started(int32_t displayMode, bool mute);
    // The values now. Writes the file when one differs from the last seen. Returns false when
    // a write failed (said once on standard error; no more writes are tried this run).
    bool note(int32_t displayMode, bool mute);
    // How many times the file was written (tests).
    int writes() const { return writes_; }

  private:
    std::string path_;
    ReadResult::State state_ = ReadResult::State::Missing;
    Document doc_;
    Settings file_;
    int32_t seenMode_ = 2;
    bool seenMute_ = false;
    bool givenUp_ = false;
    int writes_ = 0;
};

}  // namespace settings
