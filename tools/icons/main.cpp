// marlovek-icons FOLDER: writes the window icon as FOLDER/NxN/apps/marlovek.png for the hicolor
// theme's sizes. The icon is 32 x 32 pixel art: sizes that are whole multiples of 32 repeat its
// pixels, the others take each target pixel as the area-weighted mean of the source pixels it
// covers (in premultiplied alpha, so transparent pixels do not darken the edge).

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "sprites.h"
#include "tools/png/png_rows.h"

namespace {

struct Rgba {
    double r = 0, g = 0, b = 0, a = 0;  // premultiplied, 0..1
};

std::vector<Rgba> premultiplied(const assets::Canvas& c) {
    std::vector<Rgba> out(static_cast<size_t>(c.width()) * c.height());
    for (int y = 0; y < c.height(); ++y)
        for (int x = 0; x < c.width(); ++x) {
            const assets::Rgb p = c.at(x, y);
            const double a = p.a / 255.0;
            out[static_cast<size_t>(y) * c.width() + x] = {p.r / 255.0 * a, p.g / 255.0 * a,
                                                           p.b / 255.0 * a, a};
        }
    return out;
}

// Area-weighted resampling of a square picture of side `from` to side `to`.
std::vector<Rgba> resample(const std::vector<Rgba>& src, int from, int to) {
    std::vector<Rgba> out(static_cast<size_t>(to) * to);
    const double step = static_cast<double>(from) / to;  // source pixels per target pixel
    for (int ty = 0; ty < to; ++ty)
        for (int tx = 0; tx < to; ++tx) {
            const double x0 = tx * step, x1 = x0 + step, y0 = ty * step, y1 = y0 + step;
            Rgba sum;
            for (int sy = static_cast<int>(y0); sy < from && sy < y1; ++sy) {
                const double wy = std::fmin(y1, sy + 1.0) - std::fmax(y0, static_cast<double>(sy));
                for (int sx = static_cast<int>(x0); sx < from && sx < x1; ++sx) {
                    const double wx =
                        std::fmin(x1, sx + 1.0) - std::fmax(x0, static_cast<double>(sx));
                    const Rgba& p = src[static_cast<size_t>(sy) * from + sx];
                    const double w = wx * wy;
                    sum.r += p.r * w, sum.g += p.g * w, sum.b += p.b * w, sum.a += p.a * w;
                }
            }
            const double area = step * step;
            out[static_cast<size_t>(ty) * to + tx] = {sum.r / area, sum.g / area, sum.b / area,
                                                      sum.a / area};
        }
    return out;
}

uint8_t byteOf(double v) {
    return static_cast<uint8_t>(std::lround(std::fmin(1.0, std::fmax(0.0, v)) * 255.0));
}

// Straight (not premultiplied) RGBA, as PNG keeps it.
bool writeRgbaPng(const std::string& path, const std::vector<Rgba>& px, int size) {
    return pngio::writePngRows(path, size, size, pngio::Channels::Rgba, [&](int y, uint8_t* row) {
        for (int x = 0; x < size; ++x) {
            const Rgba& p = px[static_cast<size_t>(y) * size + x];
            const double a = p.a;
            uint8_t* out = &row[static_cast<size_t>(x) * 4];
            out[0] = a > 0 ? byteOf(p.r / a) : 0;
            out[1] = a > 0 ? byteOf(p.g / a) : 0;
            out[2] = a > 0 ? byteOf(p.b / a) : 0;
            out[3] = byteOf(a);
        }
    });
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: marlovek-icons OUTPUT_FOLDER\n");
        return 2;
    }
    const assets::Canvas icon = assets::drawIcon();
    const std::vector<Rgba> source = premultiplied(icon);
    for (const int size : {16, 22, 24, 32, 48, 64, 128, 256}) {
        const std::string dims = std::to_string(size) + "x" + std::to_string(size);
        const std::filesystem::path dir = std::filesystem::path(argv[1]) / dims / "apps";
        std::error_code ec;
        std::filesystem::create_directories(dir, ec);
        const std::string path = (dir / "marlovek.png").string();
        if (ec || !writeRgbaPng(path, resample(source, icon.width(), size), size)) {
            std::fprintf(stderr, "marlovek-icons: cannot write %s\n", path.c_str());
            return 1;
        }
    }
    return 0;
}
