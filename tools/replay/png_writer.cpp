/*
 * Writes a frame of 0x00RRGGBB pixels as an RGB PNG, row by row: each pixel's bytes come from bits
 * 16, 8 and 0, and the top byte is dropped.
 */
#include "tools/replay/png_writer.h"

#include "tools/png/png_rows.h"

namespace replay {

bool writePng(const std::string& path, const uint32_t* pixels, int width, int height) {
    return pngio::writePngRows(path, width, height, pngio::Channels::Rgb, [&](int y, uint8_t* row) {
        const uint32_t* src = pixels + static_cast<size_t>(y) * width;
        for (int x = 0; x < width; ++x) {
            row[x * 3 + 0] = static_cast<uint8_t>(src[x] >> 16);
            row[x * 3 + 1] = static_cast<uint8_t>(src[x] >> 8);
            row[x * 3 + 2] = static_cast<uint8_t>(src[x]);
        }
    });
}

}  // namespace replay
