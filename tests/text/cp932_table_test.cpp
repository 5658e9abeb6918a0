// The code page 932 table of the web build against glibc's converter, which the native build
// uses: every one- and two-byte input decodes alike, to code points and to UTF-8, and so do
// inputs cut short by the room for the result.
#include "platform/cp932_table.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "platform/cp932.h"

namespace {

std::u32string viaConverter(plat::Cp932Decoder& d, const char* bytes, size_t length,
                            size_t capacity) {
    std::u32string out(capacity, U'\0');
    out.resize(d.decode(bytes, length, out.data(), capacity));
    return out;
}

std::u32string viaTable(const char* bytes, size_t length, size_t capacity) {
    std::u32string out(capacity, U'\0');
    out.resize(plat::cp932::decode(bytes, length, out.data(), capacity));
    return out;
}

std::string hex(const char* bytes, size_t length) {
    std::string s;
    char b[4];
    for (size_t i = 0; i < length; ++i) {
        std::snprintf(b, sizeof b, "%02x ", static_cast<unsigned char>(bytes[i]));
        s += b;
    }
    return s;
}

}  // namespace

TEST(Cp932Table, DecodesEveryShortInputAsTheConverterDoes) {
    plat::Cp932Decoder d;
    ASSERT_TRUE(d.hasConverter()) << "glibc's CP932 converter is missing";
    int differing = 0;
    for (int a = 0; a < 256; ++a) {
        const char one[1] = {static_cast<char>(a)};
        if (viaConverter(d, one, 1, 4) != viaTable(one, 1, 4)) {
            ADD_FAILURE() << "bytes " << hex(one, 1);
            ++differing;
        }
        for (int b = 0; b < 256 && differing < 10; ++b) {
            // The pair, and the pair followed by an 'A', so a lead byte is never last.
            const char two[3] = {static_cast<char>(a), static_cast<char>(b), 'A'};
            for (size_t length : {size_t{2}, size_t{3}})
                if (viaConverter(d, two, length, 4) != viaTable(two, length, 4)) {
                    ADD_FAILURE() << "bytes " << hex(two, length);
                    ++differing;
                }
        }
    }
}

TEST(Cp932Table, StopsWhereTheConverterStopsForWantOfRoom) {
    plat::Cp932Decoder d;
    const char text[] = "\x83X\x81\x20\x82\xA0z\xFF\x93|\x81";
    const size_t length = sizeof text - 1;
    for (size_t capacity = 0; capacity <= length; ++capacity)
        EXPECT_EQ(viaConverter(d, text, length, capacity), viaTable(text, length, capacity))
            << "room for " << capacity;
}

TEST(Cp932Table, ConvertsToUtf8AsTheConverterDoes) {
    const char* texts[] = {"",
                           "  GAMEOVER",
                           "\x90\xF6\x90\x85\x8A\xCD\x8C\x82\x92\xBE\x81I",
                           "\x81\x20\xFF\x80\xA0\xFD",  // no characters, a lead before a space
                           "\x87\x40\xED\x40\xFA\x40\xF0\x40\x81\x60\x81\x5F",  // extensions
                           "res/image.bmp\x83",  // a lead byte cut off at the end
                           "\xB1\xDD\xC3\xDE\xDF"};
    for (const char* text : texts) {
        for (size_t room :
             {size_t{0}, size_t{1}, size_t{2}, size_t{3}, size_t{4}, size_t{7}, size_t{64}}) {
            char a[64], b[64];
            std::memset(a, 'x', sizeof a);
            std::memset(b, 'y', sizeof b);
            const size_t na = plat::cp932ToUtf8(text, a, room);
            const size_t nb = plat::cp932::toUtf8(text, b, room);
            EXPECT_EQ(na, nb) << hex(text, std::strlen(text)) << "room " << room;
            if (room > 0) {
                EXPECT_EQ(std::string(a), std::string(b))
                    << hex(text, std::strlen(text)) << "room " << room;
            }
        }
    }
}
