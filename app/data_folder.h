#pragma once
// Where the game finds its data. The game opens every file by a path relative to the working
// folder ("res/image.bmp", "res/piko.wav", ...). When the working folder has no res/, the game
// moves into the first folder that has one: the executable's own folder, then the installed data
// folder (found relative to the executable, so that a relocated or staged install works, then at
// the path compiled in from the install prefix). Runs once, before start-up; it may allocate.

#include <string>
#include <vector>

namespace datafolder {

// The file whose presence marks a folder as holding the game's data.
inline constexpr char kMarker[] = "res/image.bmp";

// The folders to try, in order, without duplicates: `workingFolder`, `executableFolder`,
// `executableFolder`/`relativeDataFolder` (skipped when empty), `installedDataFolder`.
std::vector<std::string> candidates(const std::string& workingFolder,
                                    const std::string& executableFolder,
                                    const std::string& relativeDataFolder,
                                    const std::string& installedDataFolder);

// The first folder of `folders` whose marker file can be read, or an empty string.
std::string firstWithData(const std::vector<std::string>& folders);
// When none has the marker: the first folder whose res/ holds any of the game's files (a data
// folder with a missing or unreadable sprite sheet, which the game's own message then names),
// or an empty string: there is no game data at all.
std::string firstWithSomeData(const std::vector<std::string>& folders);

// The one line that says where the data was looked for, for when none of `folders` holds it.
std::string notFoundMessage(const std::vector<std::string>& folders);

// For the game's start-up: finds the data folder from the working folder, the running
// executable (/proc/self/exe) and the compiled-in install paths, and makes it the working folder.
// Returns false, after writing notFoundMessage to stderr, when no folder holds any of the data;
// the game then does not start (it would be a black window with a message about its sprite
// sheet). A folder with part of the data is entered, and the game's own message names what is
// missing.
bool enterDataFolder();

}  // namespace datafolder
