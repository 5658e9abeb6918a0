/*
 * Shared helpers for the text tests. inkBox and inkSum read the low byte of each pixel of a drawn
 * surface, and measure gets a text's box from drawText without drawing. systemFontFile asks
 * fontconfig which file holds an installed family. freshFolder, fontCache and copyInto set up a
 * test's own font folder inside the test's temporary folder.
 */
#include "text/text_fixture.h"

#include <fontconfig/fontconfig.h>
#include <strings.h>

#include <algorithm>
#include <filesystem>

#include "support/temp_folder.h"

namespace textfix {

using plat::text::TextRect;
using plat::text::TextSurface;

TextRect inkBox(const TextSurface& s) {
    // The box starts inverted (left = width, top = height, right = bottom = 0), so the first inked
    // pixel sets all four edges. A blank 320×240 surface returns {320, 240, 0, 0}, where right <=
    // left.
    TextRect box{s.width(), s.height(), 0, 0};
    for (int y = 0; y < s.height(); ++y) {
        for (int x = 0; x < s.width(); ++x) {
            if ((s.pixel(x, y) & 0xFF) == 0) continue;
            box.left = std::min(box.left, x);
            box.top = std::min(box.top, y);
            // Right and bottom are exclusive: a single inked pixel at x = 5 gives left 5 and right
            // 6.
            box.right = std::max(box.right, x + 1);
            box.bottom = std::max(box.bottom, y + 1);
        }
    }
    return box;
}

uint64_t inkSum(const TextSurface& s) {
    uint64_t sum = 0;
    for (int i = 0; i < s.width() * s.height(); ++i) sum += s.pixels()[i] & 0xFF;
    return sum;
}

TextRect measure(TextSurface& s, const char* text, uint32_t format) {
    TextRect r{0, 0, 0, 0};
    // CalcRect makes drawText write the text's box into r instead of drawing. Count -1 reads up to
    // the NUL, and r starts at zero, so the box is placed at the origin.
    s.drawText(text, -1, r, format | plat::text::textFormat::CalcRect);
    return r;
}

std::string systemFontFile(const char* family) {
    FcInit();
    FcPattern* p = FcNameParse(reinterpret_cast<const FcChar8*>(family));
    if (!p) return "";
    FcConfigSubstitute(nullptr, p, FcMatchPattern);
    FcDefaultSubstitute(p);
    FcResult result;
    FcPattern* m = FcFontMatch(nullptr, p, &result);
    FcPatternDestroy(p);
    if (!m) return "";
    std::string file;
    FcChar8* s = nullptr;
    // FcFontMatch returns its nearest font even when the family is missing, so the file is taken
    // only if the matched family equals the request, ignoring case. s points into m, so it is
    // copied into file before m is destroyed.
    if (FcPatternGetString(m, FC_FAMILY, 0, &s) == FcResultMatch &&
        strcasecmp(reinterpret_cast<const char*>(s), family) == 0 &&
        FcPatternGetString(m, FC_FILE, 0, &s) == FcResultMatch)
        file = reinterpret_cast<const char*>(s);
    FcPatternDestroy(m);
    return file;
}

std::string freshFolder(const char* name) {
    namespace fs = std::filesystem;
    const fs::path dir = testing_support::testFolder() / name;
    std::error_code ec;
    // Errors go into ec and are not checked. Removing the folder first means each call starts from
    // an empty folder.
    fs::remove_all(dir, ec);
    fs::create_directories(dir, ec);
    return dir.string();
}

std::string fontCache() {
    return testing_support::testFile("fontconfig-cache");
}

bool copyInto(const std::string& file, const std::string& folder) {
    namespace fs = std::filesystem;
    std::error_code ec;
    fs::copy_file(file, fs::path(folder) / fs::path(file).filename(),
                  fs::copy_options::overwrite_existing, ec);
    // overwrite_existing allows the same file to be copied twice. The result is true only when ec
    // holds no error.
    return !ec;
}

}  // namespace textfix
