#pragma once
// Writes an 8-bit PNG a row at a time, so that callers keep their own pixel layout and only say
// how one row of bytes looks. Used by the replay tool's shots and the desktop icons.

#include <cstdint>
#include <functional>
#include <string>

namespace pngio {

enum class Channels { Rgb = 3, Rgba = 4 };

// Fills the bytes of row `y` (width × channels of them, top row first).
using RowFiller = std::function<void(int y, uint8_t* row)>;

// False when the file cannot be written (no folder, a full disk, a libpng error).
bool writePngRows(const std::string& path, int width, int height, Channels channels,
                  const RowFiller& fillRow);

}  // namespace pngio
