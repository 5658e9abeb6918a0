// English texts: the game keeps drawing its Japanese texts, and the text surface draws their
// translation instead, at the same places and sizes. Texts without a translation, and every
// text when no table is set, are drawn as they are.

#include "platform/text/translation.h"

#include <gtest/gtest.h>

#include <cstring>

#include "app/english.h"
#include "gfx/gfx_fixture.h"
#include "render/draw.h"
#include "render/facility/text_font.h"
#include "render/graphics.h"
#include "render/graphics_objects.h"
#include "text/text_fixture.h"

using namespace plat::gfx;
using namespace textfix;

namespace {

// The fixture sets the graphicsDevice global and creates the game's fonts, so drawText and
// textFonts work during each test.
class English : public GfxTest {
  protected:
    void SetUp() override {
        GfxTest::SetUp();
        createDevice();
        graphicsDevice = device;
        createFonts();
    }
    void TearDown() override {
        // The translation table is global state. Clearing it first keeps a table set here from
        // reaching later tests.
        plat::text::setTranslations(nullptr, 0);
        releaseFonts();
        graphicsDevice = nullptr;
        GfxTest::TearDown();
    }
    // Clears the back buffer to black and draws white text at the given size. Returns the 320×240
    // back buffer row by row, so two drawings can be compared whole.
    std::vector<uint32_t> picture(int x, int y, const char* text, int size) {
        device->clear(0, nullptr, clearFlags::Target, 0, 1, 0);
        device->beginScene();
        drawText(x, y, text, 0xFFFFFFFF, size);
        device->endScene();
        std::vector<uint32_t> out;
        for (int j = 0; j < 240; ++j)
            for (int i = 0; i < 320; ++i) out.push_back(device->backBufferPixel(i, j));
        return out;
    }
    void useEnglish() {
        size_t count = 0;
        const plat::text::Translation* table = englishTexts(count);
        plat::text::setTranslations(table, count);
    }
};

TEST_F(English, EachTextIsDrawnAsItsTranslationInItsPlace) {
    struct Case {
        int x, y, size;
        const char* japanese;
        const char* english;
    } cases[] = {
        {64, 200, 1, kPrompt, "Press the space key"},
        {72, 64, 2, kSunk, "SUBMARINE SUNK!"},
        {64, 160, 1, kResult, "Piranhas destroyed: 12"},
    };
    for (const Case& c : cases) {
        const std::vector<uint32_t> japanese = picture(c.x, c.y, c.japanese, c.size);
        const std::vector<uint32_t> english = picture(c.x, c.y, c.english, c.size);
        // If the two pictures matched, the equality check after useEnglish would prove nothing.
        // This check makes sure the English text really looks different.
        ASSERT_NE(japanese, english) << c.english;
        useEnglish();
        EXPECT_EQ(picture(c.x, c.y, c.japanese, c.size), english) << c.english;
        plat::text::setTranslations(nullptr, 0);
        // Removing the table must bring back the Japanese picture exactly, so translation only
        // changes the text while a table is set.
        EXPECT_EQ(picture(c.x, c.y, c.japanese, c.size), japanese) << c.english;
        // The translation stays inside the picture.
        Rect box{c.x, c.y, 0, 0};
        // Measures the English text at the Japanese text's place and size. Its right edge must not
        // pass 320, the back buffer's width.
        textFonts[c.size]->renderText(c.english, -1, &box,
                                      textFormat::NoClip | textFormat::CalcRect, 0);
        EXPECT_LE(box.right, 320) << c.english;
    }
    // "  GAMEOVER" is English already, and a count outside the table's pattern stays as it is.
    useEnglish();
    // The first picture is drawn with the table set and the second without. Equal pictures show
    // that kGameOver passes through untranslated.
    const std::vector<uint32_t> gameOver = picture(72, 96, kGameOver, 2);
    plat::text::setTranslations(nullptr, 0);
    EXPECT_EQ(picture(72, 96, kGameOver, 2), gameOver);
}

TEST(Translation, NumbersAndNearMisses) {
    // In "A%dB", %d matches a signed number, which is put into "x%dy". "A12B" shows "x12y" and
    // "A-3B" shows "x-3y". A missing number ("AB", "A-B"), extra bytes ("A1x2B") or a number too
    // long all leave the text as it was.
    static const plat::text::Translation table[] = {{"A%dB", "x%dy"}, {"hello", "bye"}};
    plat::text::setTranslations(table, 2);
    char buffer[plat::text::kMaxTranslatedText];
    struct Case {
        const char* text;
        int count;
        const char* shown;
    } cases[] = {
        {"A12B", -1, "x12y"},
        {"A-3B", -1, "x-3y"},
        {"A0B", -1, "x0y"},
        {"AB", -1, "AB"},
        {"A1x2B", -1, "A1x2B"},
        {"A-B", -1, "A-B"},
        {"hello", -1, "bye"},
        {"hello!", -1, "hello!"},
        {"hello!", 5, "bye"},  // the first five bytes are the text
        {"A99999999999999999999B", -1, "A99999999999999999999B"},  // too long a number
    };
    for (const Case& c : cases) {
        int count = c.count;
        // translate returns either its own text or the translated text in buffer, and takes count
        // by reference.
        const char* shown = plat::text::translate(c.text, count, buffer);
        // With count -1 the result is NUL-terminated. Otherwise count comes back as the shown
        // length: "hello!" with count 5 matches "hello" and shows the three bytes "bye".
        const int length = count == -1 ? static_cast<int>(std::strlen(shown)) : count;
        EXPECT_EQ(std::string(shown, static_cast<size_t>(length)), c.shown) << c.text;
    }
    plat::text::setTranslations(nullptr, 0);
    int count = -1;
    // With no table set, translate gives back the text unchanged.
    EXPECT_STREQ(plat::text::translate("hello", count, buffer), "hello");
}

}  // namespace
