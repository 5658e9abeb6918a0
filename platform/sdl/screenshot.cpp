/*
 * Finds where pictures go and writes a frame there as a PNG. The no-argument picturesFolder reads
 * the home folder and XDG_CONFIG_HOME, loads user-dirs.dirs and passes its text to the
 * two-argument form, which parses it. savePicture makes any missing folders, reserves a free
 * timestamped name, writes the PNG beside it as ".part" one converted row at a time, then renames
 * it onto the reserved name; on failure it removes both files and puts the reason in error.
 */
#include "platform/sdl/screenshot.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <vector>

#include "platform/gfx/span_rows.h"
#include "tools/png/png_rows.h"

namespace plat {
namespace {

// Parents are made first, by recursion that stops at the root's slash: "/a/b" makes "/a", then
// "/a/b". An existing path that is not a folder fails. EEXIST is accepted when another process
// makes the folder between stat and mkdir.
bool makeFolders(const std::string& folder) {
    struct stat st {};
    if (stat(folder.c_str(), &st) == 0) return S_ISDIR(st.st_mode);
    const size_t slash = folder.rfind('/');
    if (slash != std::string::npos && slash > 0 && !makeFolders(folder.substr(0, slash)))
        return false;
    return mkdir(folder.c_str(), 0755) == 0 || errno == EEXIST;
}

// HOME counts only when absolute; otherwise the user's password entry gives the folder. Empty when
// neither does.
std::string homeFolder() {
    const char* home = std::getenv("HOME");
    if (home && home[0] == '/') return home;
    if (const passwd* pw = getpwuid(getuid())) return pw->pw_dir ? pw->pw_dir : "";
    return {};
}

}  // namespace

std::string picturesFolder(const std::string& userDirs, const std::string& home) {
    // Lines like XDG_PICTURES_DIR="$HOME/Pictures": an absolute path or one below $HOME.
    std::istringstream in(userDirs);
    std::string line, found;
    // Every matching line overwrites found, so the last valid one wins.
    while (std::getline(in, line)) {
        const std::string key = "XDG_PICTURES_DIR=\"";
        const size_t start = line.find_first_not_of(" \t");
        if (start == std::string::npos || line.compare(start, key.size(), key) != 0) continue;
        const size_t end = line.rfind('"');
        // With only the opening quote on the line, or an empty value, end is at or before the
        // value's start, so the line is skipped.
        if (end <= start + key.size()) continue;
        std::string value = line.substr(start + key.size(), end - start - key.size());
        // With home "/home/u", "$HOME/Pictures" becomes "/home/u/Pictures". A line using $HOME is
        // skipped when there is no home.
        if (value.rfind("$HOME", 0) == 0) {
            if (home.empty()) continue;
            value.replace(0, 5, home);
        }
        if (value.empty() || value[0] != '/') continue;
        while (value.size() > 1 && value.back() == '/') value.pop_back();
        // "$HOME/" alone means "no pictures folder": the home folder itself would fill up.
        if (value == home) continue;
        found = value;
    }
    if (!found.empty()) return found;
    return home.empty() ? std::string() : home + "/Pictures";
}

std::string picturesFolder() {
    const std::string home = homeFolder();
    const char* config = std::getenv("XDG_CONFIG_HOME");
    // An absolute XDG_CONFIG_HOME wins; otherwise HOME's .config; with no home there is no config
    // folder.
    const std::string configFolder = config && config[0] == '/' ? std::string(config)
                                     : home.empty()             ? std::string()
                                                                : home + "/.config";
    std::string userDirs;
    if (!configFolder.empty()) {
        // If the file cannot be read, userDirs stays empty, so the ~/Pictures fallback applies.
        std::ifstream file(configFolder + "/user-dirs.dirs");
        std::ostringstream text;
        text << file.rdbuf();
        userDirs = text.str();
    }
    return picturesFolder(userDirs, home);
}

std::string savePicture(const FrameView& frame, const std::string& folder, std::time_t when,
                        std::string& error) {
    if (folder.empty()) {
        error = "no home folder to put it in";
        return {};
    }
    if (!frame.pixels || frame.width <= 0 || frame.height <= 0) {
        error = "no picture yet";
        return {};
    }
    if (!makeFolders(folder)) {
        error = "cannot make the folder " + folder + ": " + std::strerror(errno);
        return {};
    }
    std::tm local{};
    localtime_r(&when, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
    // Claims a name no file has: the picture is written beside it and renamed onto it.
    std::string path;
    // n = 1 gives the bare stamp, then -2 up to -99. O_EXCL makes creating and claiming one step,
    // so two saves in the same second cannot pick the same name.
    for (int n = 1; n < 100 && path.empty(); ++n) {
        std::string candidate = folder + "/marlovek-" + stamp +
                                (n > 1 ? "-" + std::to_string(n) : std::string()) + ".png";
        const int fd = open(candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        if (fd >= 0) {
            close(fd);
            path = candidate;
        } else if (errno != EEXIST) {
            error = "cannot write in " + folder + ": " + std::strerror(errno);
            return {};
        }
    }
    if (path.empty()) {
        error = "too many pictures of this second in " + folder;
        return {};
    }
    const std::string temporary = path + ".part";
    const bool ok = pngio::writePngRows(
        temporary, frame.width, frame.height, pngio::Channels::Rgb, [&frame](int y, uint8_t* out) {
            const auto* row = static_cast<const uint8_t*>(frame.pixels) +
                              static_cast<size_t>(y) * static_cast<size_t>(frame.pitch);
            std::vector<uint32_t> widened;
            if (frame.format == PixelFormat::R5G6B5) {
                widened.resize(static_cast<size_t>(frame.width));
                gfx::rows::widenR5G6B5(reinterpret_cast<const uint16_t*>(row), widened.data(),
                                       frame.width);
            }
            for (int x = 0; x < frame.width; ++x) {
                uint32_t p;
                if (!widened.empty()) {
                    p = widened[static_cast<size_t>(x)];
                } else {
                    std::memcpy(&p, row + x * 4, 4);
                }
                out[x * 3] = static_cast<uint8_t>(p >> 16);
                out[x * 3 + 1] = static_cast<uint8_t>(p >> 8);
                out[x * 3 + 2] = static_cast<uint8_t>(p);
            }
        });
    // errno is saved before unlink, which may change it. Unlinking path removes the empty file
    // that reserved the name, so a failure leaves no file behind.
    if (!ok || rename(temporary.c_str(), path.c_str()) != 0) {
        const int saved = errno;
        unlink(temporary.c_str());
        unlink(path.c_str());
        error = "cannot write " + path + (saved ? std::string(": ") + std::strerror(saved) : "");
        return {};
    }
    return path;
}

}  // namespace plat
