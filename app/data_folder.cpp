/*
 * Finds the folder holding the game's res/ files and makes it the working folder. enterDataFolder
 * builds the candidate list (working folder, executable folder, data folder relative to the
 * executable, installed folder) and tries firstWithData, which needs a readable marker. It then
 * tries firstWithSomeData, which needs any game file, and only then gives up with notFoundMessage.
 */
#include "app/data_folder.h"

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <system_error>

#ifndef MARLOVEK_DATA_DIR
// Left empty when not set at build time; candidates skips empty folders, so it then adds nothing.
#define MARLOVEK_DATA_DIR ""
#endif
#ifndef MARLOVEK_DATA_DIR_FROM_BIN
#define MARLOVEK_DATA_DIR_FROM_BIN ""
#endif

namespace datafolder {
namespace fs = std::filesystem;

std::vector<std::string> candidates(const std::string& workingFolder,
                                    const std::string& executableFolder,
                                    const std::string& relativeDataFolder,
                                    const std::string& installedDataFolder) {
    std::vector<std::string> out;
    auto add = [&out](const std::string& folder) {
        if (folder.empty()) return;
        std::error_code ec;
        // Duplicates are judged on the normalised path, so "." and the absolute working folder
        // count once; when normalising fails, the text as given is compared instead.
        const std::string norm = fs::weakly_canonical(fs::path(folder), ec).string();
        const std::string& key = ec || norm.empty() ? folder : norm;
        for (const std::string& f : out)
            if (f == key) return;
        out.push_back(key);
    };
    add(workingFolder);
    add(executableFolder);
    if (!executableFolder.empty() && !relativeDataFolder.empty())
        add((fs::path(executableFolder) / relativeDataFolder).string());
    add(installedDataFolder);
    return out;
}

std::string firstWithData(const std::vector<std::string>& folders) {
    for (const std::string& folder : folders) {
        const std::string marker = (fs::path(folder) / kMarker).string();
        std::error_code ec;
        // The marker must be a regular file that this process can read; a present but unreadable
        // sprite sheet falls through to firstWithSomeData.
        if (fs::is_regular_file(marker, ec) && access(marker.c_str(), R_OK) == 0) return folder;
    }
    return {};
}

std::string firstWithSomeData(const std::vector<std::string>& folders) {
    static constexpr const char* kGameFiles[] = {"res/image.bmp", "res/piko.wav", "res/ban.wav",
                                                 "res/syu.wav",   "res/gogo.wav", "res/ga.wav"};
    for (const std::string& folder : folders)
        for (const char* file : kGameFiles) {
            std::error_code ec;
            if (fs::exists(fs::path(folder) / file, ec)) return folder;
        }
    return {};
}

std::string notFoundMessage(const std::vector<std::string>& folders) {
    std::string line = "marlovek: no game data (";
    line += kMarker;
    line += ") in ";
    for (size_t i = 0; i < folders.size(); ++i) {
        // Example with three folders a, b, c: "a, b or c"; with two: "a or b".
        if (i > 0) line += i + 1 == folders.size() ? " or " : ", ";
        line += folders[i];
    }
    return line;
}

bool enterDataFolder() {
    std::error_code ec;
    const std::string working = fs::current_path(ec).string();
    // When the link cannot be read, exeFolder stays empty and both executable-based candidates
    // drop out.
    const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    const std::string exeFolder = ec ? std::string() : exe.parent_path().string();
    const std::vector<std::string> folders =
        candidates(working.empty() ? std::string(".") : working, exeFolder,
                   MARLOVEK_DATA_DIR_FROM_BIN, MARLOVEK_DATA_DIR);
    std::string found = firstWithData(folders);
    if (found.empty()) found = firstWithSomeData(folders);
    if (found.empty()) {
        std::fprintf(stderr, "%s\n", notFoundMessage(folders).c_str());
        return false;
    }
    // Finding the working folder itself needs no chdir; any other folder must be entered, or the
    // game's relative paths would miss it.
    if (found != folders.front() && chdir(found.c_str()) != 0) {
        std::fprintf(stderr, "marlovek: cannot enter the data folder %s\n", found.c_str());
        return false;
    }
    return true;
}

}  // namespace datafolder
