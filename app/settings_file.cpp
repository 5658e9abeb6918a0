/*
 * Finds, reads and writes the settings file with POSIX calls. settingsPath picks its place from
 * the environment. readFile tells a missing file apart from one it cannot or will not read, and
 * returns text only for a regular file within kMaxFileSize. writeFileAtomically follows links,
 * makes the folders, writes a temporary file in the target's own folder and renames it over the
 * target. moveAside renames the file to a .old neighbour.
 */
#include "app/settings_file.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace settings {
namespace {

// The folder part of a path: "/a/b" gives "/a", "/a" gives "/", and "b" (no slash) gives ".", the
// two ends where makeFolders stops climbing.
std::string parentOf(const std::string& path) {
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// mkdir -p with mode 0700 for the folders it makes.
bool makeFolders(const std::string& folder, std::string& error) {
    // Something already at the path ends the climb: a folder is success, anything else fails, so a
    // file in the way is reported, not replaced.
    struct stat st {};
    if (stat(folder.c_str(), &st) == 0) {
        if (S_ISDIR(st.st_mode)) return true;
        error = folder + " is not a folder";
        return false;
    }
    // Parents are made first, by recursion, from the root end outward.
    if (folder != "/" && folder != "." && !makeFolders(parentOf(folder), error)) return false;
    // EEXIST counts as success, since another process may have made the folder between the stat
    // and here.
    if (mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) {
        error = "cannot make " + folder + ": " + std::strerror(errno);
        return false;
    }
    return true;
}

// The file a symbolic link at `path` points to (through a chain of them), else `path`.
std::string followLinks(const std::string& path) {
    std::string current = path;
    // At most 16 links are followed; a longer chain or a loop returns wherever the walk stopped.
    for (int hops = 0; hops < 16; ++hops) {
        char target[4096];
        // One byte is kept for the terminator; readlink fails on anything that is not a link,
        // including a missing path, which ends the walk there.
        const ssize_t n = readlink(current.c_str(), target, sizeof target - 1);
        if (n <= 0) return current;
        target[n] = '\0';
        // A relative target is taken from the link's own folder, not the working folder.
        current = target[0] == '/' ? std::string(target) : parentOf(current) + "/" + target;
    }
    return current;
}

bool writeAll(int fd, const std::string& text) {
    size_t done = 0;
    while (done < text.size()) {
        // write may take fewer bytes than asked; the loop goes on from where it stopped, retries
        // on EINTR and fails on an error or a zero-byte write.
        const ssize_t n = write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += static_cast<size_t>(n);
    }
    return true;
}

}  // namespace

std::string settingsPath(const char* xdgConfigHome, const char* home) {
    // The XDG rules: a relative path in XDG_CONFIG_HOME is invalid and is ignored.
    if (xdgConfigHome && xdgConfigHome[0] == '/')
        return std::string(xdgConfigHome) + "/marlovek/settings.ini";
    // HOME is used only when absolute; when neither value is absolute the path is empty, which
    // Keeper::load takes as no settings file this run.
    if (home && home[0] == '/') return std::string(home) + "/.config/marlovek/settings.ini";
    return {};
}

std::string settingsPath() {
    const char* home = std::getenv("HOME");
    // A missing or relative HOME falls back to this user's home folder in the user database; if
    // that lookup fails too, the value is passed on and turned down there.
    if (!home || home[0] != '/') {
        if (const passwd* pw = getpwuid(getuid())) home = pw->pw_dir;
    }
    return settingsPath(std::getenv("XDG_CONFIG_HOME"), home);
}

ReadResult readFile(const std::string& path) {
    ReadResult r;
    // O_NONBLOCK keeps the open from waiting when the path is a FIFO with no writer; such a file
    // is then turned down by the S_ISREG check.
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        if (errno == ENOENT) return r;  // no file: the defaults, nothing to say
        r.state = ReadResult::State::Unreadable;
        r.error = std::strerror(errno);
        return r;
    }
    struct stat st {};
    // Unreadable is the outcome of every branch below unless a clean end of file turns it into
    // Read.
    r.state = ReadResult::State::Unreadable;
    if (fstat(fd, &st) != 0) {
        r.error = std::strerror(errno);
    } else if (S_ISDIR(st.st_mode)) {
        r.error = "it is a folder, not a file";
    } else if (!S_ISREG(st.st_mode)) {
        r.error = "it is not a regular file";
    } else if (static_cast<size_t>(st.st_size) > kMaxFileSize) {
        r.error = "it is larger than " + std::to_string(kMaxFileSize / 1024) + " KiB";
    } else {
        // One byte more than the limit, because the file may have grown since fstat: with 64 KiB
        // the buffer holds 65537 bytes, and reading a 65537th byte makes got exceed the limit.
        std::vector<char> buffer(kMaxFileSize + 1);
        size_t got = 0;
        for (;;) {
            const ssize_t n = read(fd, buffer.data() + got, buffer.size() - got);
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) {
                r.error = std::strerror(errno);
                break;
            }
            // Zero bytes read is the end of file; only then is the text kept.
            if (n == 0) {
                r.state = ReadResult::State::Read;
                r.text.assign(buffer.data(), got);
                break;
            }
            got += static_cast<size_t>(n);
            if (got > kMaxFileSize) {
                r.error = "it is larger than " + std::to_string(kMaxFileSize / 1024) + " KiB";
                break;
            }
        }
    }
    close(fd);
    return r;
}

bool writeFileAtomically(const std::string& path, const std::string& text, std::string& error) {
    // The target is the file behind any link, so the link stays in place and the rename replaces
    // the file it points to.
    const std::string target = followLinks(path);
    const std::string folder = parentOf(target);
    if (!makeFolders(folder, error)) return false;
    // New files get the usual permissions (0666 less the umask); a file written before keeps its.
    mode_t mode = 0;
    struct stat st {};
    if (stat(target.c_str(), &st) == 0) {
        if (S_ISDIR(st.st_mode)) {
            error = target + " is a folder, not a file";
            return false;
        }
        // Keeps the permission and special bits, dropping the file type.
        mode = st.st_mode & 07777;
    } else {
        // umask can only be read by setting it, so it is set to 0 and put back at once.
        const mode_t mask = umask(0);
        umask(mask);
        mode = 0666 & ~mask;
    }
    // The temporary file sits in the target's folder, so the rename stays within one file system;
    // mkostemp replaces the six X characters with a unique name.
    std::string temporary = target + ".XXXXXX";
    const int fd = mkostemp(temporary.data(), O_CLOEXEC);
    if (fd < 0) {
        error = "cannot write in " + folder + ": " + std::strerror(errno);
        return false;
    }
    bool ok = writeAll(fd, text);
    // errno is saved at the failing step, since later calls can change it; the first failure is
    // the one reported.
    int saved = ok ? 0 : errno;
    // mkostemp creates the file with mode 0600, so the mode worked out above is set here.
    if (ok && fchmod(fd, mode) != 0) ok = false, saved = errno;
    // fsync before rename, so the name never points at data not yet on disk.
    if (ok && fsync(fd) != 0) ok = false, saved = errno;
    // close runs whatever happened before, so the descriptor is not leaked; its error counts only
    // when nothing failed earlier.
    if (close(fd) != 0 && ok) ok = false, saved = errno;
    if (ok && rename(temporary.c_str(), target.c_str()) != 0) ok = false, saved = errno;
    if (!ok) {
        // On any failure the temporary file is removed and the old file stays as it was.
        unlink(temporary.c_str());
        error = "cannot write " + target + ": " + std::strerror(saved);
        return false;
    }
    return true;
}

bool moveAside(const std::string& path, std::string& movedTo, std::string& error) {
    movedTo.clear();
    struct stat st {};
    // lstat, not stat: a link, even one pointing nowhere, is itself moved aside. Nothing there is
    // success with movedTo left empty.
    if (lstat(path.c_str(), &st) != 0) {
        if (errno == ENOENT) return true;
        error = "cannot reach " + path + ": " + std::strerror(errno);
        return false;
    }
    const std::string old = path + ".old";
    // rename replaces any .old file already there.
    if (rename(path.c_str(), old.c_str()) != 0) {
        error = "cannot move " + path + " to " + old + ": " + std::strerror(errno);
        return false;
    }
    movedTo = old;
    return true;
}

}  // namespace settings
