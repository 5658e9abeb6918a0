// Fuzzes text drawing with arbitrary bytes: the game's three fonts (made once, with the Japanese
// face the set-up installs) draw the input as Shift-JIS text on the device, at a position and
// with format flags taken from its first bytes, counted or up to a NUL.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "render/facility/text_font.h"
#include "render/messages.h"
#include "tests/fuzz/fuzz_support.h"

namespace {

constexpr size_t kMaxText = 512;

TextFont* makeFont(int32_t height, int32_t weight) {
    const plat::text::FontDesc desc = plat::text::makeFontDesc(height, weight, kFontFace);
    TextFont* font = nullptr;
    if (plat::failed(createTextFont(fuzzsupport::device(), &desc, &font))) __builtin_trap();
    return font;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    constexpr size_t kHeader = 6;
    if (size < kHeader || size > kMaxText + kHeader) return 0;
    static TextFont* fonts[3] = {makeFont(12, plat::text::weight::Regular),
                                 makeFont(16, plat::text::weight::Bold),
                                 makeFont(32, plat::text::weight::Regular)};
    // The header: font, x, y, flags, rectangle width and height. Positions run from -64 to 383
    // around the 320 x 240 picture. Flags 0 give the game's own call (NoClip, an empty
    // rectangle at the position, the text up to its NUL); its bits choose other format flags,
    // a rectangle of the given size and a byte count instead.
    TextFont* font = fonts[data[0] % 3];
    const int x = data[1] * 448 / 256 - 64, y = data[2] * 448 / 256 - 64;
    const uint8_t flags = data[3];
    uint32_t format = textFormat::NoClip;
    plat::gfx::Rect rect{x, y, 0, 0};
    if (flags & 1) {
        constexpr uint32_t kChoices[] = {textFormat::NoClip, textFormat::Center,
                                         textFormat::Right,  textFormat::VCenter,
                                         textFormat::Bottom, textFormat::CalcRect};
        format = 0;
        for (int bit = 0; bit < 6; ++bit)
            if (flags & (2 << bit)) format |= kChoices[bit];
        rect = {x, y, x + data[4], y + data[5]};
    }
    const bool counted = flags & 0x80;
    std::vector<char> text(data + kHeader, data + size);
    if (!counted) text.push_back('\0');
    plat::gfx::Device* device = fuzzsupport::device();
    device->beginScene();
    const int height = font->renderText(text.data(), counted ? static_cast<int>(text.size()) : -1,
                                        &rect, format, 0xFFFFFFFF);
    device->endScene();
    if (height < 0) __builtin_trap();
    return 0;
}
