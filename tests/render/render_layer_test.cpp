// The graphics objects and the drawing primitives without the shell: device creation and its
// fallbacks, the sheet's load failure, resets, and the pixels of sprites, rectangles and fades.

#include <cmath>
#include <vector>

#include "render/facility/sprite_batch.h"
#include "render/graphics_fixture.h"
#include "render/messages.h"
#include "render/texture_fixture.h"

using namespace plat::gfx;
using render_test::Box;
using render_test::GraphicsTest;
using render_test::makeTexture;
using render_test::near;
using render_test::utf8;

namespace {

// Each case sets whether an adapter exists, whether its display mode can be read, and which host
// presenters work, then checks what createGraphics returns, the message boxes it raised in order
// and, for a created device, its type and vertex processing. A failed hardware presenter alone
// gives one box and a software device. Both failing gives two boxes and no device. A missing
// adapter or an unreadable display mode fails without any box.
TEST_F(GraphicsTest, DeviceCreationFallsBackAndFailsWithItsMessages) {
    // Both expected boxes carry kDefaultCaption, the test window's caption, which the host records
    // when createGraphics gives no caption of its own.
    const Box hal{utf8(kHardwareDeviceFailedText), render_test::kDefaultCaption};
    const Box failed{utf8(kDeviceFailedText), render_test::kDefaultCaption};
    struct Case {
        const char* name;
        bool adapter, displayMode, hardware, software;
        bool created;
        std::vector<Box> boxes;
        // Only read when created is true; the failing rows never reach the type check.
        DeviceType type;
    };
    const Case cases[] = {
        {"hardware", true, true, true, true, true, {}, DeviceType::Hardware},
        {"software fallback", true, true, false, true, true, {hal}, DeviceType::Software},
        {"no device at all", true, true, false, false, false, {hal, failed}, DeviceType::Hardware},
        {"no adapter", false, true, true, true, false, {}, DeviceType::Hardware},
        {"display mode unreadable", true, false, true, true, false, {}, DeviceType::Hardware},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        adapterProfile().available = c.adapter;
        adapterProfile().displayModeAvailable = c.displayMode;
        host.config().acceleratedPresenter = c.hardware;
        host.config().softwarePresenter = c.software;
        // Cleared per row so each row's expected list holds only the boxes of its own creation
        // attempt.
        host.boxes.clear();
        EXPECT_EQ(createGraphics(), c.created);
        EXPECT_EQ(host.boxes, c.boxes);
        EXPECT_EQ(graphicsDevice != nullptr, c.created);
        if (c.created) {
            CreationParameters p;
            graphicsDevice->getCreationParameters(p);
            EXPECT_EQ(p.deviceType, c.type);
            EXPECT_EQ(p.behaviourFlags, behaviour::MixedVertexProcessing);
            EXPECT_TRUE(singleDrawBatch && frameBatch && singleDrawBatch != frameBatch);
            EXPECT_EQ(host.presenterAccelerated(), c.type == DeviceType::Hardware);
        }
        // Released after every row, created or not, so the next row starts from no device and a
        // closed presenter.
        releaseGraphics();
        EXPECT_FALSE(host.presenterOpen());
        // Restores the adapter flags so one row's unavailable adapter or display mode cannot leak
        // into the next.
        adapterProfile() = defaultAdapterProfile();
    }
}

// A missing file in slot 0 shows its path as the box text and leaves the slot null. Slot 1 is
// refused without a box. A frame then drawn from the empty slot leaves the back buffer black.
TEST_F(GraphicsTest, UnloadableSheetShowsItsPathAndDrawsNothingFromIt) {
    ASSERT_TRUE(createGraphics());
    loadTexture("res/no-such-image.bmp", 0);
    EXPECT_EQ(host.boxes,
              (std::vector<Box>{{"res/no-such-image.bmp", render_test::kDefaultCaption}}));
    EXPECT_EQ(textureSlots[0], nullptr);
    // A slot that does not exist is left alone.
    loadTexture("res/image.bmp", 1);
    EXPECT_EQ(host.boxes.size(), 1u);

    clearFrame();
    ASSERT_TRUE(beginFrame());
    // The rectangle stays black as well, since fillRect takes its colour through the sheet's white
    // texel, which the veil test loads the real sheet for.
    fillRect(0, 0, 320, 240, 0xFFFFFFFF, false);
    drawSprite(10, 10, 1, 1, 0, 0, 0, 0, 0xFFFFFFFF, 0, 0, 64, 64, true);
    endFrame();
    // Samples every seventh pixel, 46 columns by 35 rows; the assertion stops at the first lit
    // one.
    for (int y = 0; y < 240; y += 7)
        for (int x = 0; x < 320; x += 7) ASSERT_EQ(pixel(x, y), 0u) << x << "," << y;

    // The real sheet loads into the emptied slot.
    loadSpriteSheet();
    // The real sheet fills slot 0 without adding a box, so the earlier failure left nothing behind
    // in the slot.
    EXPECT_NE(textureSlots[0], nullptr);
    EXPECT_EQ(host.boxes.size(), 1u);
}

// A reset into a windowed mode (1 or 2) keeps the format found at creation even after the display
// has changed. Mode 0 goes full screen with R5G6B5 whatever the display reports, as the third case
// shows with an X8R8G8B8 display.
TEST_F(GraphicsTest, ResetsAskForTheDisplayFormatFoundAtCreation) {
    struct Case {
        Format atCreation, later;
        int32_t mode;
        Format backBuffer;
        bool fullscreen;
    };
    const Case cases[] = {
        {Format::X8R8G8B8, Format::R5G6B5, 1, Format::X8R8G8B8, false},
        {Format::R5G6B5, Format::X8R8G8B8, 2, Format::R5G6B5, false},
        {Format::X8R8G8B8, Format::X8R8G8B8, 0, Format::R5G6B5, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << formatName(c.atCreation) << " mode " << c.mode);
        // Every case is created in mode 1, windowed, so only the reset's mode varies.
        displayMode = 1;
        adapterProfile().displayMode.format = c.atCreation;
        ASSERT_TRUE(createGraphics());
        EXPECT_EQ(graphicsDevice->backBufferFormat(), c.atCreation);
        // Changing the display's format after creation shows the reset does not read it again:
        // case one keeps X8R8G8B8 while the display now says R5G6B5.
        adapterProfile().displayMode.format = c.later;
        displayMode = c.mode;
        resetGraphics();
        EXPECT_FALSE(deviceFault(true));  // the reset succeeded: nothing of the old memory lived
        EXPECT_EQ(graphicsDevice->backBufferFormat(), c.backBuffer);
        // 320 by 240 is the window SetUp created, in full screen too.
        EXPECT_EQ(graphicsDevice->backBufferWidth(), 320u);
        EXPECT_EQ(graphicsDevice->backBufferHeight(), 240u);
        EXPECT_EQ(host.fullscreen(), c.fullscreen);
        // The reset must rebuild both batches and reload the sheet into slot 0.
        EXPECT_TRUE(singleDrawBatch && frameBatch && textureSlots[0]);
        releaseGraphics();
        adapterProfile() = defaultAdapterProfile();
    }
    // No reset in any case raised a message box.
    EXPECT_TRUE(host.boxes.empty());
}

// A 4-texel row drawn at x = 3.9 starts at column 3, and one drawn at -0.7 starts at 0; rounding
// down would give -1. At -1.5 it starts at -1, so texel 0 falls off screen and texel 1 lands on
// column 0.
TEST_F(GraphicsTest, PositionsAreTruncatedTowardZero) {
    ASSERT_TRUE(createGraphics());
    // Four distinct opaque texels along the top row, and the same four down the left column.
    const uint32_t line[4] = {0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFFFFFF00};
    // The top row and the left column hold the same four colours, so a 4x1 source drawn across and
    // a 1x4 source drawn down must give the same pixels.
    useSheet(makeTexture(graphicsDevice, 8, 8, [&](int x, int y) -> uint32_t {
        if (y == 0 && x < 4) return line[x];
        if (x == 0 && y < 4) return line[y];
        return 0xFF808080;
    }));
    struct Case {
        float position;
        int lands;
    };
    const Case cases[] = {{3.9f, 3}, {-0.7f, 0}, {-1.5f, -1}, {7.0f, 7}, {12.2f, 12}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.position);
        // The row placed across at x, the column placed down at y.
        for (bool across : {true, false}) {
            SCOPED_TRACE(across ? "across" : "down");
            clearFrame();
            ASSERT_TRUE(beginFrame());
            if (across) {
                drawSprite(c.position, 50.0f, 1, 1, 0, 0, 0, 0, 0xFFFFFFFF, 0, 0, 4, 1, false);
            } else {
                drawSprite(50.0f, c.position, 1, 1, 0, 0, 0, 0, 0xFFFFFFFF, 0, 0, 1, 4, false);
            }
            endFrame();
            // Checks one pixel before and one after the four texels; those must stay black.
            // Columns left of the screen are skipped, so for -1.5 the first pixel checked is
            // column 0, holding texel 1.
            for (int i = -1; i <= 4; ++i) {
                const int at = c.lands + i;
                if (at < 0) continue;
                // The back buffer reads back without alpha, so the expected texel drops its top
                // byte.
                const uint32_t want = i >= 0 && i < 4 ? line[i] & 0xFFFFFF : 0;
                EXPECT_EQ(across ? pixel(at, 50) : pixel(50, at), want) << "texel " << i;
            }
        }
    }
}

// A white rectangle at alpha 0x64 (100) over background channel d gives 100 + d * 155 / 255. For
// the grey 0x80 that is 100 + 77.8, about 178, in each channel.
TEST_F(GraphicsTest, VeilOverAKnownColourFollowsTheAlphaBlend) {
    ASSERT_TRUE(createGraphics());
    loadSpriteSheet();
    ASSERT_NE(textureSlots[0], nullptr);  // the real sheet and its white texel
    const uint32_t backgrounds[] = {0x000000, 0x808080, 0x204080, 0xFFFFFF, 0xC01060};
    // The four corners, the centre and one off-centre point, so the veil must cover the whole
    // screen evenly.
    const int probes[][2] = {{0, 0}, {319, 0}, {0, 239}, {319, 239}, {160, 120}, {37, 201}};
    for (uint32_t bg : backgrounds) {
        SCOPED_TRACE(render_test::hex(bg));
        clearFrame();
        clearTo(bg);
        ASSERT_TRUE(beginFrame());
        fillRect(0, 0, 320, 240, 0x64FFFFFF, false);
        endFrame();
        for (const auto& p : probes) {
            auto veil = [&](int shift) {
                const double d = render_test::channel(bg, shift);
                return 255.0 * 100 / 255 + d * (1.0 - 100.0 / 255);
            };
            EXPECT_TRUE(near(pixel(p[0], p[1]), veil(16), veil(8), veil(0))) << p[0] << "," << p[1];
        }
    }
    // An opaque black rectangle covers exactly its area.
    clearTo(0xFFFFFF);
    ASSERT_TRUE(beginFrame());
    fillRect(20, 30, 100, 50, 0xFF000000, false);
    endFrame();
    // Scans a two-pixel margin around the rectangle: its third and fourth arguments are width and
    // height, so x 20 to 119 and y 30 to 79 turn black and the rest stays white.
    for (int y = 28; y < 82; ++y)
        for (int x = 18; x < 122; ++x) {
            const bool inside = x >= 20 && x < 120 && y >= 30 && y < 80;
            ASSERT_EQ(pixel(x, y), inside ? 0u : 0xFFFFFFu) << x << "," << y;
        }
}

// Additive gives min(255, d + s), with s the texel channel scaled by the colour's channel and
// alpha ignored. Blended gives s * a + d * (1 - a), with a the texel's alpha times the colour's.
// For red at alpha 0x80: additive 0x20 + 0x40 = 96, blended 64 * 0.502 + 32 * 0.498, about 48.
TEST_F(GraphicsTest, AdditiveThroughTheFrameBatchAndHalfStrengthThroughTheSingleDrawBatch) {
    ASSERT_TRUE(createGraphics());
    const uint32_t texel = 0xFF406080;
    // Texel (0, 0) is the sprite; (1, 0) is transparent black, as the colour key leaves it.
    useSheet(makeTexture(graphicsDevice, 4, 4, [&](int x, int y) -> uint32_t {
        return x == 0 && y == 0 ? texel : 0x00000000;
    }));
    const uint32_t bg = 0x203040;
    struct Case {
        const char* name;
        int srcX;
        uint32_t colour;
        bool additive;
    };
    const Case cases[] = {
        {"additive at alpha 0x80", 0, 0x80FFFFFF, true},
        {"blended at alpha 0x80", 0, 0x80FFFFFF, false},
        {"additive, opaque, tinted", 0, 0xFFFF8000, true},
        {"blended, opaque", 0, 0xFFFFFFFF, false},
        {"additive keyed texel", 1, 0xFFFFFFFF, true},
        {"blended keyed texel", 1, 0xFFFFFFFF, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        clearFrame();
        clearTo(bg);
        ASSERT_TRUE(beginFrame());
        // srcX 1 picks the transparent texel: additive adds zero and blended has alpha zero, so
        // both leave the background.
        drawSprite(30, 40, 1, 1, 0, 0, 0, 0, c.colour, c.srcX, 0, 1, 1, c.additive);
        // Whatever the draw did, the game's ONE/ONE is in force after it.
        uint32_t src = 0, dest = 0;
        graphicsDevice->getRenderState(RenderState::SrcBlend, src);
        graphicsDevice->getRenderState(RenderState::DestBlend, dest);
        // Checked before endFrame, so the draw itself, by either path, must leave ONE/ONE set.
        EXPECT_EQ(src, blend::One);
        EXPECT_EQ(dest, blend::One);
        endFrame();
        const uint32_t sheet = c.srcX == 0 ? texel : 0;
        const double a = ((sheet >> 24) / 255.0) * ((c.colour >> 24) / 255.0);
        auto expected = [&](int shift) {
            const double s = render_test::channel(sheet, shift) *
                             (render_test::channel(c.colour, shift) / 255.0);
            const double d = render_test::channel(bg, shift);
            return c.additive ? std::fmin(255.0, d + s) : s * a + d * (1 - a);
        };
        EXPECT_TRUE(near(pixel(30, 40), expected(16), expected(8), expected(0)));
        // The neighbours keep the background, so the 1x1 source at scale 1 covers exactly one
        // pixel.
        EXPECT_EQ(pixel(31, 40), bg);
        EXPECT_EQ(pixel(30, 41), bg);
    }
}

// Fade-in runs alpha from 255 down by the step, fade-out from 0 up. Step 5 in draws 255, 250, ...,
// 0 over 52 calls. Step 8 out draws 0 to 248 over 32 calls. Step 64 out draws 0, 64, 128, 192.
// Step 300 in draws only 255.
TEST_F(GraphicsTest, FadesTakeTheirFrameCountsAndEndOnTheirLastAlpha) {
    ASSERT_TRUE(createGraphics());
    loadSpriteSheet();
    struct Case {
        int step;
        bool fadeIn;
        int frames;
    };
    const Case cases[] = {{5, true, 52}, {8, false, 32}, {64, false, 4}, {300, true, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "step " << c.step << (c.fadeIn ? " in" : " out"));
        // Each case needs the counter back at zero, which the previous case's last call must
        // leave.
        ASSERT_EQ(fadeCounter, 0);
        int calls = 0;
        bool done = false;
        // The cap of 1000 calls keeps the loop finite if fadeStep never reports the fade done.
        while (!done && calls < 1000) {
            // Black over white: the overlay's alpha is what it takes off the white.
            clearTo(0xFFFFFF);
            ASSERT_TRUE(beginFrame());
            done = fadeStep(0x00000000, c.step, c.fadeIn);
            endFrame();
            // Black at alpha A over white leaves 255 - A in each channel.
            const int alpha = c.fadeIn ? 255 - c.step * calls : c.step * calls;
            EXPECT_TRUE(near(pixel(160, 120), 255.0 - alpha, 255.0 - alpha, 255.0 - alpha))
                << "call " << calls;
            // Two opposite corners match, so the overlay lies evenly over the whole screen.
            EXPECT_EQ(pixel(0, 0), pixel(319, 239));
            ++calls;
        }
        EXPECT_EQ(calls, c.frames);
        EXPECT_EQ(fadeCounter, 0);
    }
}

// After a frame whose scene could not begin, the next frame must still add, blend and close its
// batch. Additive gives background plus texel, and alpha 0x80 blends 0x40 * a + 0x10 * (1 - a),
// about 40 in red.
TEST_F(GraphicsTest, AFrameWhoseSceneCouldNotBeginLeavesTheNextFrameDrawingNormally) {
    ASSERT_TRUE(createGraphics());
    const uint32_t texel = 0xFF406080;
    useSheet(makeTexture(graphicsDevice, 4, 4, [&](int, int) { return texel; }));
    // A scene already in progress makes the frame's own begin fail; the batch is begun anyway
    // and, as the frame ends without endFrame, stays begun.
    ASSERT_EQ(graphicsDevice->beginScene(), plat::kOk);
    EXPECT_FALSE(beginFrame());
    ASSERT_EQ(graphicsDevice->endScene(), plat::kOk);

    clearFrame();
    clearTo(0x101010);
    ASSERT_TRUE(beginFrame());
    drawSprite(10, 10, 1, 1, 0, 0, 0, 0, 0xFFFFFFFF, 0, 0, 1, 1, true);
    drawSprite(20, 10, 1, 1, 0, 0, 0, 0, 0x80FFFFFF, 0, 0, 1, 1, false);
    endFrame();
    EXPECT_TRUE(near(pixel(10, 10), 0x10 + 0x40, 0x10 + 0x60, 0x10 + 0x80));
    const double a = 128.0 / 255;
    EXPECT_TRUE(near(pixel(20, 10), 0x40 * a + 0x10 * (1 - a), 0x60 * a + 0x10 * (1 - a),
                     0x80 * a + 0x10 * (1 - a)));
    // This frame's endFrame closed the batch, although the failed frame had left it begun.
    EXPECT_FALSE(frameBatch->begun());
    // The frame's end put the device's own settings back: no sheet left bound to it.
    Texture* bound = reinterpret_cast<Texture*>(this);
    graphicsDevice->getTexture(0, &bound);
    EXPECT_EQ(bound, nullptr);
    // Releases the reference getTexture would hand back if a texture were still bound.
    if (bound) bound->release();
}

// Each absurd case is drawn once blended and once additive; reaching the end is the test. NaN and
// infinite positions, scales and rotations, source sizes near the int maximum, negative scales and
// an all-zero sprite are included.
TEST_F(GraphicsTest, AbsurdSpriteArgumentsNeitherCrashNorHang) {
    ASSERT_TRUE(createGraphics());
    loadSpriteSheet();
    const float nan = std::nanf("");
    const float inf = INFINITY;
    struct Case {
        float x, y, scaleX, scaleY, rotation;
        int srcX, srcY, srcWidth, srcHeight;
    };
    const Case cases[] = {
        {nan, 10, 1, 1, 0, 0, 0, 8, 8},
        {10, 10, inf, 1, 0, 0, 0, 8, 8},
        {10, 10, 1e30f, 1e30f, 0, 0, 0, 8, 8},
        {10, 10, 1, 1, nan, 0, 0, 8, 8},
        {10, 10, 1, 1, 1e30f, 0, 0, 8, 8},
        {-1e30f, 1e30f, 1, 1, 0, 0, 0, 8, 8},
        {0, 0, 1, 1, 0, 0, 0, 2147483647, 2147483647},
        {0, 0, 1, 1, 0, 2147483000, 0, 2000, 8},  // right wraps below left: refused
        {0, 0, -3, -2, 0.5f, 0, 0, 64, 64},
        {0, 0, 0, 0, 0, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        clearFrame();
        ASSERT_TRUE(beginFrame());
        drawSprite(c.x, c.y, c.scaleX, c.scaleY, 4, 4, c.rotation, 0, 0xFFFFFFFF, c.srcX, c.srcY,
                   c.srcWidth, c.srcHeight, false);
        drawSprite(c.x, c.y, c.scaleX, c.scaleY, 4, 4, c.rotation, 0, 0xFFFFFFFF, c.srcX, c.srcY,
                   c.srcWidth, c.srcHeight, true);
        endFrame();
    }
    // Out-of-range slots and font sizes draw nothing.
    clearFrame();
    ASSERT_TRUE(beginFrame());
    // The eighth argument, 0 in every other draw, is the slot; -1 and 1 both lie outside the
    // single loaded slot.
    drawSprite(0, 0, 1, 1, 0, 0, 0, -1, 0xFFFFFFFF, 0, 0, 8, 8, false);
    drawSprite(0, 0, 1, 1, 0, 0, 0, 1, 0xFFFFFFFF, 0, 0, 8, 8, true);
    endFrame();
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) EXPECT_EQ(pixel(x, y), 0u);
}

// Runs modes 0, 1, 0: into full screen, back to windowed, and into full screen again. Mode 0
// resets to R5G6B5 and windowed mode to X8R8G8B8.
TEST_F(GraphicsTest, ResetAfterAFrameOfBothKindsOfDrawSucceeds) {
    // An additive draw leaves the sheet bound inside the frame; the single-draw batch's saved
    // state then holds it too. A reset must still find nothing of the old device memory alive.
    ASSERT_TRUE(createGraphics());
    loadSpriteSheet();
    for (int32_t mode : {0, 1, 0}) {
        SCOPED_TRACE(mode);
        clearFrame();
        ASSERT_TRUE(beginFrame());
        // Additive draws go through the frame batch and the blended one through the single-draw
        // batch, so one frame exercises both before the reset.
        drawSprite(10, 10, 1, 1, 0, 0, 0, 0, 0xFFFFFFFF, 0, 128, 3, 3, true);
        drawSprite(20, 10, 1, 1, 0, 0, 0, 0, 0x80FFFFFF, 0, 128, 3, 3, false);
        drawSprite(30, 10, 1, 1, 0, 0, 0, 0, 0xFFFFFFFF, 0, 128, 3, 3, true);
        endFrame();
        // Presents before the reset, as a frame of the game would.
        presentFrame();
        displayMode = mode;
        resetGraphics();
        EXPECT_FALSE(deviceFault(true));
        EXPECT_EQ(graphicsDevice->backBufferFormat(),
                  mode == 0 ? Format::R5G6B5 : Format::X8R8G8B8);
        EXPECT_EQ(host.fullscreen(), mode == 0);
        clearFrame();
        ASSERT_TRUE(beginFrame());
        fillRect(0, 0, 4, 4, 0xFFFFFFFF, false);
        endFrame();
        // The white fill reads white after each reset, so the rebuilt sheet and batches draw
        // again.
        EXPECT_EQ(pixel(2, 2), 0xFFFFFFu);
    }
}

}  // namespace
