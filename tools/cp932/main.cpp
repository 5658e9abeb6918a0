// marlovek-cp932-table: writes the code page 932 decoding table (platform/cp932_table_data.inc)
// from glibc's iconv ("CP932"), for the builds that have no such converter (the web build).
// Usage: marlovek-cp932-table > platform/cp932_table_data.inc

#include <iconv.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>

namespace {

// Char means the bytes made exactly one character. Lead means iconv stopped mid-sequence (EINVAL),
// so the bytes need a trail byte. Invalid covers everything else.
enum class Result { Char, Lead, Invalid };

// Decodes one sequence of `length` bytes alone; the code point when it is exactly one character.
Result decodeOne(iconv_t cd, const unsigned char* bytes, size_t length, char32_t& out) {
    // Resets the converter's shift state, so an earlier call cannot affect this decode.
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    char* in = reinterpret_cast<char*>(const_cast<unsigned char*>(bytes));
    size_t inLeft = length;
    char* dst = reinterpret_cast<char*>(&out);
    // There is room for exactly one UTF-32 unit, so input that yields two characters fails with
    // E2BIG and counts as Invalid.
    size_t dstLeft = sizeof out;
    out = 0;
    if (iconv(cd, &in, &inLeft, &dst, &dstLeft) == static_cast<size_t>(-1))
        return errno == EINVAL ? Result::Lead : Result::Invalid;
    // Char needs all input consumed and the four output bytes filled; if nothing was written, the
    // result is Invalid.
    return (inLeft == 0 && dstLeft == 0) ? Result::Char : Result::Invalid;
}

}  // namespace

int main() {
    // Each decoded character comes out as one 32-bit unit in out.
    iconv_t cd = iconv_open("UTF-32LE", "CP932");
    // iconv_open's failure value is (iconv_t)-1.
    if (cd == reinterpret_cast<iconv_t>(-1)) {  // NOLINT(performance-no-int-to-ptr)
        std::fprintf(stderr, "marlovek-cp932-table: this C library has no CP932 converter\n");
        return 1;
    }
    uint16_t single[256];
    bool lead[256];
    int leadCount = 0;
    // The first pass classifies every byte on its own, as a character, a lead byte or nothing.
    for (int b = 0; b < 256; ++b) {
        const unsigned char byte = static_cast<unsigned char>(b);
        char32_t c = 0;
        const Result r = decodeOne(cd, &byte, 1, c);
        lead[b] = r == Result::Lead;
        leadCount += lead[b] ? 1 : 0;
        single[b] = r == Result::Char ? static_cast<uint16_t>(c) : 0;
        // Table entries are 16-bit, and 0 means "none". So a character above U+FFFF, or any byte
        // other than 0 decoding to U+0000, stops the tool with code 1.
        if (r == Result::Char && (c > 0xFFFF || (c == 0 && b != 0))) {
            std::fprintf(stderr, "marlovek-cp932-table: byte %02x gives U+%X\n", b,
                         static_cast<unsigned>(c));
            return 1;
        }
    }
    std::printf(
        "// Code page 932 as glibc's iconv (\"CP932\") decodes it, written by tools/cp932 (do not\n"
        "// edit). kSingleByte: the character of each byte alone, 0 for none (byte 0 is U+0000);\n"
        "// kLeadRow: for each lead byte (one that needs a second byte) its row of kPairs, -1 for\n"
        "// others; kPairs: the character of lead and trail byte 0x40 + column, 0 for none.\n");
    std::printf("constexpr uint16_t kSingleByte[256] = {");
    for (int b = 0; b < 256; ++b) std::printf("%s0x%04X,", b % 8 ? " " : "\n    ", single[b]);
    std::printf("\n};\nconstexpr int8_t kLeadRow[256] = {");
    int row = 0;
    for (int b = 0; b < 256; ++b)
        std::printf("%s%d,", b % 16 ? " " : "\n    ", lead[b] ? row++ : -1);
    std::printf("\n};\nconstexpr int kLeadCount = %d;\n", leadCount);
    std::printf("constexpr uint16_t kPairs[kLeadCount][192] = {");
    for (int b = 0; b < 256; ++b) {
        if (!lead[b]) continue;
        std::printf("\n    {  // 0x%02X", b);
        // The trail bytes 0x40 through 0xFF are the 192 columns of kPairs; trail 0x80, for
        // example, is column 64.
        for (int t = 0x40; t < 0x100; ++t) {
            const unsigned char bytes[2] = {static_cast<unsigned char>(b),
                                            static_cast<unsigned char>(t)};
            char32_t c = 0;
            uint16_t v = 0;
            if (decodeOne(cd, bytes, 2, c) == Result::Char) {
                // A pair decoding to U+0000 would read as "none" in the table, so it stops the
                // tool like a character above U+FFFF does.
                if (c > 0xFFFF || c == 0) {
                    std::fprintf(stderr, "marlovek-cp932-table: %02x %02x gives U+%X\n", b, t,
                                 static_cast<unsigned>(c));
                    return 1;
                }
                v = static_cast<uint16_t>(c);
            }
            std::printf("%s0x%04X,", (t - 0x40) % 8 ? " " : "\n        ", v);
        }
        std::printf("\n    },");
    }
    std::printf("\n};\n");
    iconv_close(cd);
    return 0;
}
