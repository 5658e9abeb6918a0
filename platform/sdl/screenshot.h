#pragma once
// F12's pictures: where they go and how they are written. No SDL here.
//
// The folder is the XDG pictures folder: XDG_PICTURES_DIR from $XDG_CONFIG_HOME/user-dirs.dirs
// (else ~/.config/user-dirs.dirs), else ~/Pictures; it is made when missing. A picture is named
// after the moment, marlovek-YYYYMMDD-HHMMSS.png (with -2, -3, ... when that name is taken), and
// is never written over another file.

#include <cstdint>
#include <ctime>
#include <string>

#include "platform/host.h"

namespace plat {

// The pictures folder from the contents of user-dirs.dirs (may be empty) and HOME.
std::string picturesFolder(const std::string& userDirs, const std::string& home);
// The same from the process's environment and files; empty without a home folder.
std::string picturesFolder();

// Writes `frame` (320 x 240, either pixel format) as an RGB PNG into `folder`, named after
// `when`. Returns the path written, or empty with a reason in `error`.
std::string savePicture(const FrameView& frame, const std::string& folder, std::time_t when,
                        std::string& error);

}  // namespace plat
