#include "app/english.h"

namespace {

// Keys are the game's texts byte for byte (Shift-JIS). Each translation stays inside the
// 320-pixel picture from its place at its size: the prompt and the count (16-pixel bold, from
// x 64), the headline (32 pixels, from x 72, its half-width letters 16 pixels wide).
constexpr plat::text::Translation kEnglish[] = {
    // "スペースキーを押してね"
    {"\x83X\x83y\x81[\x83X\x83L\x81[\x82\xF0\x89\x9F\x82\xB5\x82\xC4\x82\xCB",
     "Press the space key"},
    // "潜水艦撃沈！"
    {"\x90\xF6\x90\x85\x8A\xCD\x8C\x82\x92\xBE\x81I", "SUBMARINE SUNK!"},
    // "倒したピラニア　%d匹"
    {"\x93|\x82\xB5\x82\xBD\x83s\x83\x89\x83j\x83\x41\x81@%d\x95\x43", "Piranhas destroyed: %d"},
};

}  // namespace

const plat::text::Translation* englishTexts(size_t& count) {
    count = sizeof kEnglish / sizeof kEnglish[0];
    return kEnglish;
}
