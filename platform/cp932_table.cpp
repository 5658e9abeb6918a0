/*
 * Decodes code page 932 through tables. `next` reads one character: a single byte through
 * kSingleByte, or a lead byte and its trail through kLeadRow and kPairs. It reports a character, a
 * byte that is no character, or a lead byte cut off at the end. `decode` writes code points and
 * stops at a cut lead byte. `toUtf8` replaces a cut lead byte too and writes UTF-8 until its
 * NUL-terminated buffer is full.
 */
#include "platform/cp932_table.h"

#include <cstdint>
#include <cstring>

namespace plat::cp932 {
namespace {

#include "platform/cp932_table_data.inc"

constexpr char32_t kReplacement = 0xFFFD;

enum class Step { Char, Invalid, CutLead };

// One step of decoding at `p` (`left` bytes, at least one): the character and the bytes it took.
Step next(const unsigned char* p, size_t left, char32_t& c, size_t& used) {
    const int row = kLeadRow[p[0]];
    if (row < 0) {
        used = 1;
        c = kSingleByte[p[0]];
        // A zero table entry marks no character, so byte 0 is the only byte allowed to decode to
        // zero.
        return (c != 0 || p[0] == 0) ? Step::Char : Step::Invalid;
    }
    if (left < 2) return Step::CutLead;
    c = p[1] >= 0x40 ? kPairs[row][p[1] - 0x40] : 0;
    // An invalid pair consumes only the lead byte, so the trail byte is read again as the start of
    // the next character.
    used = c != 0 ? 2 : 1;
    return c != 0 ? Step::Char : Step::Invalid;
}

size_t utf8Length(char32_t c) {
    return c < 0x80 ? 1 : c < 0x800 ? 2 : c < 0x10000 ? 3 : 4;
}

void putUtf8(char32_t c, char* out) {
    const size_t n = utf8Length(c);
    if (n == 1) {
        out[0] = static_cast<char>(c);
        return;
    }
    static constexpr unsigned char kFirst[5] = {0, 0, 0xC0, 0xE0, 0xF0};
    // Fills continuation bytes from the end, six bits each; e.g. U+3042 gives E3 81 82.
    for (size_t i = n - 1; i > 0; --i) {
        out[i] = static_cast<char>(0x80 | (c & 0x3F));
        c >>= 6;
    }
    out[0] = static_cast<char>(kFirst[n] | c);
}

}  // namespace

size_t decode(const char* text, size_t length, char32_t* out, size_t capacity) {
    if (!text || !out) return 0;
    const auto* p = reinterpret_cast<const unsigned char*>(text);
    size_t written = 0, i = 0;
    while (i < length && written < capacity) {
        char32_t c = 0;
        size_t used = 1;
        const Step step = next(p + i, length - i, c, used);
        if (step == Step::CutLead) break;  // dropped, as the converter leaves it unread
        out[written++] = step == Step::Char ? c : kReplacement;
        i += used;
    }
    return written;
}

size_t toUtf8(const char* text, char* out, size_t outSize) {
    if (outSize == 0) return 0;
    out[0] = '\0';
    if (!text) return 0;
    const auto* p = reinterpret_cast<const unsigned char*>(text);
    const size_t length = std::strlen(text);
    size_t n = 0, i = 0;
    while (i < length) {
        char32_t c = 0;
        size_t used = 1;
        const Step step = next(p + i, length - i, c, used);
        if (step != Step::Char) c = kReplacement;  // a cut lead byte too, here
        // Keeps one byte for the terminator; e.g. outSize 4 holds one three-byte character but not
        // a second.
        if (n + utf8Length(c) > outSize - 1) break;
        putUtf8(c, out + n);
        n += utf8Length(c);
        i += used;
    }
    out[n] = '\0';
    return n;
}

}  // namespace plat::cp932
