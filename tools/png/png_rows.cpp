/*
 * Writes an 8-bit RGB or RGBA PNG through libpng using one reusable row buffer: the caller's
 * filler writes each row's bytes, top row first, and libpng encodes the row straight away. libpng
 * reports errors by jumping back to the setjmp point, where the structures and the file are
 * released and false is returned.
 */
#include "tools/png/png_rows.h"

#include <png.h>

#include <csetjmp>
#include <cstdio>
#include <vector>

namespace pngio {

bool writePngRows(const std::string& path, int width, int height, Channels channels,
                  const RowFiller& fillRow) {
    if (width <= 0 || height <= 0) return false;
    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!png || !info) {
        png_destroy_write_struct(&png, &info);
        std::fclose(file);
        return false;
    }
    // The Channels values are bytes per pixel, so a row holds width × 3 or width × 4 bytes.
    const int perPixel = static_cast<int>(channels);
    std::vector<png_byte> row(static_cast<size_t>(width) * perPixel);
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        std::fclose(file);
        return false;
    }
    png_init_io(png, file);
    png_set_IHDR(png, info, width, height, 8,
                 channels == Channels::Rgba ? PNG_COLOR_TYPE_RGBA : PNG_COLOR_TYPE_RGB,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = 0; y < height; ++y) {
        fillRow(y, row.data());
        png_write_row(png, row.data());
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    // fclose's result counts, so a failed final flush makes the call return false.
    return std::fclose(file) == 0;
}

}  // namespace pngio
