// Choosing the face file where there is no fontconfig (the web build): the faces are the font
// files of a few known folders (the data's own `fonts/`, or those a caller names), taken in the
// order of their names. The first that covers kana and kanji stands for the requested family;
// otherwise the first face at all, with the same one-line notice as natively; otherwise none.
#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <system_error>

#include "platform/text/face_resolver.h"

namespace plat::text {

namespace {

constexpr char32_t kJapaneseProbe[] = {0x3042 /* あ */, 0x30A2 /* ア */, 0x6F22 /* 漢 */};

std::vector<std::string>& folders() {
    static std::vector<std::string> list{"fonts"};
    return list;
}

FT_Library library() {
    static FT_Library lib = [] {
        FT_Library l = nullptr;
        if (FT_Init_FreeType(&l) != 0) l = nullptr;
        return l;
    }();
    return lib;
}

bool fontFile(const std::filesystem::path& p) {
    std::string ext = p.extension().string();
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) {
        return static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    });
    return ext == ".ttf" || ext == ".otf" || ext == ".ttc";
}

// The font files of the folders, each folder's in the order of their names.
std::vector<std::string> fontFiles() {
    std::vector<std::string> files;
    for (const std::string& folder : folders()) {
        std::vector<std::string> here;
        std::error_code error;
        for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end;
             it.increment(error)) {
            if (it->is_regular_file(error) && fontFile(it->path())) here.push_back(it->path());
        }
        std::sort(here.begin(), here.end());
        files.insert(files.end(), here.begin(), here.end());
    }
    return files;
}

// Opens face 0 of `file`: whether it opened, its family and whether it has the probe characters.
bool inspect(const std::string& file, int index, std::string& family, bool& japanese) {
    FT_Face face = nullptr;
    if (!library() || FT_New_Face(library(), file.c_str(), index, &face) != 0) return false;
    family = face->family_name ? face->family_name : "";
    japanese = FT_Select_Charmap(face, FT_ENCODING_UNICODE) == 0;
    for (char32_t c : kJapaneseProbe) japanese = japanese && FT_Get_Char_Index(face, c) != 0;
    FT_Done_Face(face);
    return true;
}

}  // namespace

FaceChoice resolveFace(const char* /*familyUtf8*/, int /*pixelSize*/, bool /*bold*/) {
    FaceChoice any;
    for (const std::string& file : fontFiles()) {
        std::string family;
        bool japanese = false;
        if (!inspect(file, 0, family, japanese)) continue;
        if (japanese) return FaceChoice{FaceSource::Requested, file, 0, family};
        if (any.source == FaceSource::None) any = FaceChoice{FaceSource::AnyFace, file, 0, family};
    }
    if (any.source == FaceSource::AnyFace) {
        static bool told = false;
        if (!told) {
            told = true;
            std::fprintf(stderr,
                         "marlovek: no Japanese font found (the data's fonts/ has none); "
                         "Japanese text shows as missing glyphs, using %s\n",
                         any.family.c_str());
        }
    }
    return any;
}

bool coversJapanese(const char* file, int index) {
    std::string family;
    bool japanese = false;
    return file && inspect(file, index, family, japanese) && japanese;
}

void useFontFolders(const std::vector<std::string>& list, const std::string& /*cacheFolder*/) {
    folders() = list;
}

void useSystemFonts() {
    folders() = {"fonts"};
}

}  // namespace plat::text
