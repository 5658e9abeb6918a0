// The rasteriser's fast roads against its general road (two triangles, one pixel at a time):
// rectangles of one colour (stretched single texels: fills, veils, fades), unscaled sprites at
// whole pixels copied texel for texel, and rectangles that must take neither. Each case is
// drawn both ways over the same busy background, and must take the road it names.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "draw_helpers.h"
#include "gfx_fixture.h"
#include "platform/gfx/rasteriser.h"

using namespace plat::gfx;
using namespace drawtest;

namespace {

enum class Road { Solid, Copy, Skipped, Other };

struct Case {
    const char* what;
    Road road;
    BlendKind blend;
    float x, y;           // where the top-left texel centre lands
    int left, top, w, h;  // source rectangle in the 8 x 8 texture
    float sx, sy;         // scale
    uint32_t colour;
    uint32_t address = address::Clamp;
    uint32_t writeMask = colorWrite::All;
};

// An 8 x 8 texture: a white 3 x 3 block at the top-left (the fill texel (1, 1) and its
// neighbours), every other texel different, some transparent.
uint32_t texel(uint32_t i, uint32_t j) {
    if (i < 3 && j < 3) return 0xFFFFFFFFu;
    if ((i + j) % 5 == 0) return 0;
    return (i * 37 + j * 11) << 24 | (i * 29) << 16 | (j * 31) << 8 | (i * j * 7 & 0xFF);
}

const Case kCases[] = {
    {"water fill", Road::Solid, BlendKind::AlphaBlend, 0, 16, 1, 1, 1, 1, 320, 192, 0xFF0032FFu},
    {"full-screen fade", Road::Solid, BlendKind::AlphaBlend, 0, 0, 1, 1, 1, 1, 320, 240,
     0x80000000u},
    {"transparent fade", Road::Skipped, BlendKind::AlphaBlend, 0, 0, 1, 1, 1, 1, 320, 240,
     0x00000000u},
    {"white veil", Road::Solid, BlendKind::AlphaBlend, 0, 0, 1, 1, 1, 1, 320, 240, 0x64FFFFFFu},
    {"gauge, clipped", Road::Solid, BlendKind::AlphaBlend, 300, 230, 1, 1, 1, 1, 55, 17,
     0xC0FF4020u},
    {"fill off the top left", Road::Solid, BlendKind::AlphaBlend, -20, -9, 1, 1, 1, 1, 41, 23,
     0xFE808080u},
    {"fill at a fraction", Road::Solid, BlendKind::AlphaBlend, 10.25f, 7.5f, 1, 1, 1, 1, 33.5f,
     19.75f, 0xA0102030u},
    {"additive fill", Road::Solid, BlendKind::Additive, 5, 5, 1, 1, 1, 1, 300, 200, 0xFF204060u},
    {"additive black", Road::Skipped, BlendKind::Additive, 5, 5, 1, 1, 1, 1, 300, 200, 0xFF000000u},
    {"replaced fill", Road::Solid, BlendKind::Replace, 3, 4, 1, 1, 1, 1, 100, 50, 0x12345678u},
    {"fill, green written only", Road::Solid, BlendKind::AlphaBlend, 0, 0, 1, 1, 1, 1, 320, 240,
     0x80FF00FFu, address::Clamp, colorWrite::Green},
    {"unscaled sprite", Road::Copy, BlendKind::AlphaBlend, 40, 30, 0, 0, 8, 8, 1, 1, 0xFFFFFFFFu},
    {"tinted sprite", Road::Copy, BlendKind::AlphaBlend, 41, 31, 2, 1, 6, 7, 1, 1, 0x80FF8040u},
    {"additive sprite", Road::Copy, BlendKind::Additive, 100, 100, 0, 0, 8, 8, 1, 1, 0xFFFFFFFFu},
    {"sprite off the right edge", Road::Copy, BlendKind::AlphaBlend, 316, 236, 0, 0, 8, 8, 1, 1,
     0xFFC0C0C0u},
    {"sprite off the left edge", Road::Copy, BlendKind::Replace, -3, -2, 1, 2, 7, 6, 1, 1,
     0xFFFFFFFFu},
    {"stretched sprite", Road::Other, BlendKind::AlphaBlend, 20, 20, 0, 0, 8, 8, 3.5f, 2.25f,
     0xFFFFFFFFu},
    {"sprite at half a pixel", Road::Other, BlendKind::AlphaBlend, 20.5f, 20, 0, 0, 8, 8, 1, 1,
     0xFFFFFFFFu},
    {"stretched texel at the white block's edge", Road::Other, BlendKind::AlphaBlend, 0, 0, 2, 2, 1,
     1, 50, 50, 0xFFFFFFFFu},
    {"wrapped sprite", Road::Other, BlendKind::AlphaBlend, 60, 60, 4, 4, 8, 8, 1, 1, 0xFFFFFFFFu,
     address::Wrap},
};

class FastPathTest : public GfxTest {
  protected:
    void TearDown() override {
        plat::releaseRef(texture_);
        GfxTest::TearDown();
    }
    Texture* texture_ = nullptr;
};

// The sprite batch's settings: modulated texture, bilinear, the case's blend and mask.
PipelineState spriteState(BlendKind blendKind, uint32_t addressMode, uint32_t writeMask,
                          Texture* texture) {
    PipelineState state;
    setDefaultPipelineState(state, 320, 240);
    auto rs = [&](RenderState s, uint32_t v) { state.renderStates[static_cast<int>(s)] = v; };
    rs(RenderState::CullMode, cull::None);
    rs(RenderState::AlphaBlendEnable, blendKind != BlendKind::Replace);
    rs(RenderState::SrcBlend, blendKind == BlendKind::Additive ? blend::One : blend::SrcAlpha);
    rs(RenderState::DestBlend, blendKind == BlendKind::Additive ? blend::One : blend::InvSrcAlpha);
    rs(RenderState::ColorWriteEnable, writeMask);
    for (auto [s, v] : {std::pair{TextureStageState::ColorOp, textureOp::Modulate},
                        {TextureStageState::ColorArg1, textureArg::Texture},
                        {TextureStageState::ColorArg2, textureArg::Diffuse},
                        {TextureStageState::AlphaOp, textureOp::Modulate},
                        {TextureStageState::AlphaArg1, textureArg::Texture},
                        {TextureStageState::AlphaArg2, textureArg::Diffuse}})
        state.stageStates[0][static_cast<int>(s)] = v;
    for (auto [s, v] : {std::pair{SamplerState::MagFilter, filter::Linear},
                        {SamplerState::MinFilter, filter::Linear},
                        {SamplerState::AddressU, addressMode},
                        {SamplerState::AddressV, addressMode}})
        state.samplerStates[0][static_cast<int>(s)] = v;
    state.textures[0] = texture;
    return state;
}

// Two rasterisers over the same busy background, the second with the fast roads off.
void prepareBoth(Rasteriser& fast, Rasteriser& general, Format format, const PipelineState& state) {
    for (Rasteriser* r : {&fast, &general}) {
        r->resize(320, 240, format);
        for (int by = 0; by < 240; by += 6)
            for (int bx = 0; bx < 320; bx += 5)
                r->clear(Rect{bx, by, bx + 5, by + 6},
                         static_cast<uint32_t>(bx * 0x010307 + by * 0x0B0503));
        r->prepare(state);
    }
    general.setFastPaths(false);
}

ScreenVertex screenVertex(const TransformedVertex& v) {
    return ScreenVertex{v.x, v.y, v.z, v.rhw, v.diffuse, v.u, v.v};
}

void drawBoth(Rasteriser& fast, Rasteriser& general, const Quad& q) {
    for (Rasteriser* r : {&fast, &general})
        r->drawQuad(screenVertex(q.v[0]), screenVertex(q.v[1]), screenVertex(q.v[2]),
                    screenVertex(q.v[3]));
}

// The first pixel where the two differ, as "x,y", or "" when none does.
std::string firstDifference(const Rasteriser& a, const Rasteriser& b) {
    for (int y = 0; y < 240; ++y)
        for (int x = 0; x < 320; ++x)
            if (a.pixel(x, y) != b.pixel(x, y)) return std::to_string(x) + "," + std::to_string(y);
    return "";
}

// Turns a quad by `angle` about its centre.
void turn(Quad& q, float angle) {
    const float cx = q.v[0].x + (q.v[2].x - q.v[0].x) / 2,
                cy = q.v[0].y + (q.v[2].y - q.v[0].y) / 2;
    for (TransformedVertex& v : q.v) {
        const float dx = v.x - cx, dy = v.y - cy;
        v.x = cx + dx * std::cos(angle) - dy * std::sin(angle);
        v.y = cy + dx * std::sin(angle) + dy * std::cos(angle);
    }
}

TEST_F(FastPathTest, FastRoadsGiveTheGeneralRoadsPixels) {
    createDevice();
    texture_ = makeTexture(device, 8, 8, texel);
    ASSERT_NE(texture_, nullptr);
    for (const Format format : {Format::X8R8G8B8, Format::R5G6B5})
        for (const Case& c : kCases) {
            const PipelineState state = spriteState(c.blend, c.address, c.writeMask, texture_);
            Rasteriser fast, general;
            prepareBoth(fast, general, format, state);
            const Quad q = spriteQuad(c.x, c.y, c.left, c.top, c.left + c.w, c.top + c.h, 8, 8,
                                      c.colour, c.sx, c.sy);
            for (Rasteriser* r : {&fast, &general})
                r->drawQuad(screenVertex(q.v[0]), screenVertex(q.v[1]), screenVertex(q.v[2]),
                            screenVertex(q.v[3]));

            EXPECT_EQ(fast.solidRectangles(), c.road == Road::Solid ? 1u : 0u)
                << c.what << " " << formatName(format);
            EXPECT_EQ(fast.texelCopies(), c.road == Road::Copy ? 1u : 0u)
                << c.what << " " << formatName(format);
            EXPECT_EQ(fast.drawsSkipped(), c.road == Road::Skipped ? 1u : 0u)
                << c.what << " " << formatName(format);
            EXPECT_EQ(general.solidRectangles() + general.texelCopies() + general.drawsSkipped(),
                      0u);
            ASSERT_EQ(firstDifference(fast, general), "") << c.what << " " << formatName(format);
        }
}

// Turned sprites (two triangles, their rows joined, coordinates stepped a vector at a time,
// edges walked row by row) against the general road: random turns, scales and places, some
// partly off the screen, inside the texture and reaching its edges, tinted or not.
TEST_F(FastPathTest, TurnedSpritesGiveTheGeneralRoadsPixels) {
    createDevice();
    texture_ = makeTexture(device, 8, 8, texel);
    ASSERT_NE(texture_, nullptr);
    std::mt19937 rng(31);
    auto uniform = [&](float lo, float hi) {
        return lo + (hi - lo) * static_cast<float>(rng() % 100000) / 100000.0f;
    };
    for (int n = 0; n < 60; ++n) {
        const Format format = n % 2 ? Format::R5G6B5 : Format::X8R8G8B8;
        const BlendKind kind = n % 3 == 0 ? BlendKind::Additive : BlendKind::AlphaBlend;
        const PipelineState state = spriteState(kind, address::Clamp, colorWrite::All, texture_);
        Rasteriser fast, general;
        prepareBoth(fast, general, format, state);
        // Inside the texture (as a sheet's sprite is) or reaching its edges.
        const int left = n % 4 == 0 ? 0 : 1, top = n % 4 == 0 ? 0 : 2;
        const int right = n % 4 == 0 ? 8 : 7, bottom = n % 4 == 0 ? 8 : 6;
        const float scale = n == 1 ? 40.0f : uniform(0.4f, 9.0f);
        const float x = n % 7 == 0 ? uniform(-40, 0) : uniform(0, 320);
        const float y = n % 5 == 0 ? uniform(220, 260) : uniform(0, 240);
        const uint32_t colour = n % 2 ? 0xFFFFFFFFu : (0x40000000u + rng());
        Quad q = spriteQuad(x, y, left, top, right, bottom, 8, 8, colour, scale, scale);
        const float angle = uniform(0, 6.2832f);
        turn(q, angle);
        drawBoth(fast, general, q);
        ASSERT_EQ(firstDifference(fast, general), "")
            << "case " << n << " scale " << scale << " angle " << angle;
    }
}

// A sprite's two triangles walked as one convex polygon cover exactly their pixels: corners
// and edges through pixel centres (where the fill rule decides), horizontal and vertical
// edges, either winding, each cull mode, against the general road's two triangles.
TEST_F(FastPathTest, ConvexQuadsCoverTheirTrianglesPixels) {
    createDevice();
    texture_ = makeTexture(device, 8, 8, texel);
    ASSERT_NE(texture_, nullptr);
    struct Shape {
        const char* what;
        float x[3], y[3];  // three corners; the fourth completes the parallelogram
    };
    const Shape shapes[] = {
        {"diamond, corners on centres", {50, 40, 50}, {40, 50, 60}},
        {"sheared, rows on centres", {10, 5, 35}, {10, 20, 20}},
        {"sheared, columns on centres", {100, 100, 120}, {10, 40, 50}},
        {"thin sliver", {200, 203, 263}, {100, 101, 121}},
        {"corners on half pixels", {150.5f, 140.5f, 160.5f}, {30.5f, 45.5f, 60.5f}},
        {"steep, one centre on each edge", {80, 82, 90}, {150, 190, 191}},
    };
    for (const Format format : {Format::X8R8G8B8, Format::R5G6B5})
        for (const Shape& shape : shapes)
            for (const bool reversed : {false, true})
                for (const uint32_t cullMode :
                     {cull::None, cull::Clockwise, cull::CounterClockwise}) {
                    PipelineState state = spriteState(BlendKind::AlphaBlend, address::Clamp,
                                                      colorWrite::All, texture_);
                    state.renderStates[static_cast<int>(RenderState::CullMode)] = cullMode;
                    Rasteriser fast, general;
                    prepareBoth(fast, general, format, state);
                    Quad q;
                    const float u[4] = {0.125f, 0.125f, 0.875f, 0.875f},
                                v[4] = {0.25f, 0.75f, 0.75f, 0.25f};
                    for (int c = 0; c < 4; ++c) {
                        const float x = c < 3 ? shape.x[c] : shape.x[0] + shape.x[2] - shape.x[1];
                        const float y = c < 3 ? shape.y[c] : shape.y[0] + shape.y[2] - shape.y[1];
                        const int k = reversed ? (4 - c) % 4 : c;
                        q.v[k] = {x, y, 0, 1, 0xC0FFFFFFu, u[c], v[c]};
                    }
                    drawBoth(fast, general, q);
                    ASSERT_EQ(firstDifference(fast, general), "")
                        << shape.what << (reversed ? ", reversed" : "") << ", cull " << cullMode
                        << ", " << formatName(format);
                }
}

// Pixels whose samples can read only texels that leave the target as it was (black under
// additive blending, transparent under alpha blending) are skipped, not drawn. A sheet's cell
// (whole or fractional texel edges) holds a few scattered texels that do change it, one of
// them on the last column or row its taps reach, so the bounds around them are tight and a
// bound a texel short loses pixels. The texels that change the target lack what the other
// blend kind reads (transparent colours under additive, opaque black under alpha blending);
// the null ones are transparent black, or carry what the other kind reads. Turned sprites
// (the polygon walk), quads whose two triangles map differently, single triangles, and
// stretched sprites (the rectangle road), bilinear or point, tinted, with a write mask, and cells
// whose taps reach beyond the sheet (drawn whole: clamping moves their taps), each against the
// general road.
TEST_F(FastPathTest, SkipsOnlyPixelsThatChangeNothing) {
    createDevice();
    std::mt19937 rng(47);
    auto uniform = [&](float lo, float hi) {
        return lo + (hi - lo) * static_cast<float>(rng() % 100000) / 100000.0f;
    };
    uint64_t skippedWalked = 0, skippedRectangles = 0;  // by the triangle walk, the rectangle road
    for (int n = 0; n < 128; ++n) {
        const bool additive = n % 2 == 1;
        const BlendKind kind = additive ? BlendKind::Additive : BlendKind::AlphaBlend;
        const bool fractional = n % 3 == 1;
        float lo = 4 + (fractional ? uniform(0, 1) : 0), hi = 28 - (fractional ? uniform(0, 1) : 0);
        if (n % 8 == 1) hi = 32 + uniform(0.7f, 2.5f);  // beyond the right and bottom
        if (n % 8 == 4) lo = uniform(-2.5f, -0.7f);     // beyond the left and top
        // The texels the taps reach, and one at their last column or row.
        const int reachLo = std::max(0, static_cast<int>(std::floor(lo - 0.5f)));
        const int reachHi = std::min(31, static_cast<int>(std::floor(hi + 0.5f)));
        auto reach = [&] { return reachLo + static_cast<int>(rng() % (reachHi - reachLo + 1)); };
        std::vector<uint32_t> sheet(32 * 32);
        for (uint32_t& t : sheet)  // null
            t = n % 4 == 1 || n % 4 == 2 ? 0 : rng() & (additive ? 0xFF000000u : 0x00FFFFFFu);
        auto set = [&](int i, int j) {
            sheet[j * 32 + i] =
                additive ? (rng() & 0x00FFFFFFu) | 0x00010000u : (1 + rng() % 255) << 24;
        };
        for (int k = 0, count = 1 + static_cast<int>(rng() % 3); k < count; ++k)
            set(reach(), reach());
        if (n % 2)
            set(reachHi, reach());
        else
            set(reach(), reachHi);
        if (n % 8 == 1) set(31, 31);
        if (n % 8 == 4) set(0, 0);
        Texture* texture =
            makeTexture(device, 32, 32, [&](uint32_t i, uint32_t j) { return sheet[j * 32 + i]; });
        ASSERT_NE(texture, nullptr);
        const bool turned = n % 4 < 2;
        const uint32_t mask = n % 5 == 0 ? colorWrite::Green | colorWrite::Blue : colorWrite::All;
        PipelineState state = spriteState(kind, address::Clamp, mask, texture);
        if (n % 3 == 0) {
            state.samplerStates[0][static_cast<int>(SamplerState::MagFilter)] = filter::Point;
            state.samplerStates[0][static_cast<int>(SamplerState::MinFilter)] = filter::Point;
        }
        const Format format = n % 8 < 4 ? Format::X8R8G8B8 : Format::R5G6B5;
        Rasteriser fast, general;
        prepareBoth(fast, general, format, state);
        const float sx = turned ? uniform(0.5f, 6) : uniform(0.3f, 5),
                    sy = turned ? sx : uniform(0.3f, 5);
        Quad q = spriteQuad(uniform(-30, 300), uniform(-30, 220), 4, 4, 28, 28, 32, 32,
                            n % 3 ? 0xFFFFFFFFu : rng() | 0x20000000u, sx, sy);
        for (int c = 0; c < 4; ++c) {  // corners (lo, lo), (lo, hi), (hi, hi), (hi, lo)
            q.v[c].u = (c < 2 ? lo : hi) / 32;
            q.v[c].v = (c == 0 || c == 3 ? lo : hi) / 32;
        }
        if (turned) turn(q, uniform(0, 6.2832f));
        if (n % 8 == 2) {  // no longer a parallelogram
            q.v[2].x += uniform(-20, 20);
            q.v[2].y += uniform(-20, 20);
        }
        if (n % 8 == 5 || n % 8 == 6) {  // one triangle alone
            for (Rasteriser* r : {&fast, &general})
                r->drawTriangle(screenVertex(q.v[0]), screenVertex(q.v[1]), screenVertex(q.v[2]));
        } else {
            drawBoth(fast, general, q);
        }
        const bool rectangle = !turned && n % 8 != 2 && n % 8 != 5 && n % 8 != 6;
        (rectangle ? skippedRectangles : skippedWalked) += fast.pixelsSkipped();
        EXPECT_EQ(general.pixelsSkipped(), 0u);
        ASSERT_EQ(firstDifference(fast, general), "") << "case " << n;
        plat::releaseRef(texture);
    }
    EXPECT_GT(skippedWalked, 0u);
    EXPECT_GT(skippedRectangles, 0u);
}

// A texture changed between two draws is scanned anew: a texel made to count after the first
// draw is drawn by the second.
TEST_F(FastPathTest, ChangedTextureIsScannedAgain) {
    createDevice();
    texture_ = makeTexture(
        device, 16, 16, [](uint32_t i, uint32_t j) { return i == 4 && j == 4 ? 0xFFFFFFFFu : 0u; });
    ASSERT_NE(texture_, nullptr);
    for (const bool turned : {false, true}) {
        const PipelineState state =
            spriteState(BlendKind::Additive, address::Clamp, colorWrite::All, texture_);
        Rasteriser fast, general;
        prepareBoth(fast, general, Format::X8R8G8B8, state);
        Quad q = spriteQuad(40, 40, 2, 2, 14, 14, 16, 16, 0xFFFFFFFFu, 4, 4);
        if (turned) turn(q, 0.5f);
        drawBoth(fast, general, q);
        LockedRect r;
        ASSERT_EQ(texture_->lockRect(0, r, nullptr, 0), plat::kOk);
        const uint32_t lit = 0xFF80FF80u;
        std::memcpy(static_cast<uint8_t*>(r.bits) + 11 * r.pitch + 11 * 4, &lit, 4);
        ASSERT_EQ(texture_->unlockRect(0), plat::kOk);
        for (Rasteriser* ras : {&fast, &general}) ras->prepare(state);
        drawBoth(fast, general, q);
        EXPECT_EQ(firstDifference(fast, general), "") << (turned ? "turned" : "stretched");
        ASSERT_EQ(texture_->lockRect(0, r, nullptr, 0), plat::kOk);  // as it was
        std::memset(static_cast<uint8_t*>(r.bits) + 11 * r.pitch + 11 * 4, 0, 4);
        ASSERT_EQ(texture_->unlockRect(0), plat::kOk);
    }
}

// Vertex colours that zero what the blend reads (every alpha 0 under alpha blending, every
// written colour channel under additive blending) leave the whole draw out; a colour with
// anything the blend reads, or a blend that reads neither, draws it as the general road does.
TEST_F(FastPathTest, ColoursThatChangeNothingSkipTheDraw) {
    createDevice();
    texture_ = makeTexture(device, 8, 8, [](uint32_t, uint32_t) { return 0xFFFFFFFFu; });
    ASSERT_NE(texture_, nullptr);
    struct ColourCase {
        const char* what;
        BlendKind blend;
        uint32_t writeMask;
        uint32_t corners[4];
        bool skipped;
    };
    const uint32_t all = colorWrite::All, green = colorWrite::Green;
    const ColourCase cases[] = {
        {"alpha 0 everywhere",
         BlendKind::AlphaBlend,
         all,
         {0x00FFFFFF, 0x00FFFFFF, 0x0080FF00, 0},
         true},
        {"alpha 1 at one corner", BlendKind::AlphaBlend, all, {0, 0, 0x01FFFFFF, 0}, false},
        {"alpha 0, replaced",
         BlendKind::Replace,
         all,
         {0x00FF8040, 0x00FF8040, 0x00FF8040, 0x00FF8040},
         false},
        {"additive black",
         BlendKind::Additive,
         all,
         {0xFF000000, 0xFF000000, 0xFF000000, 0xFF000000},
         true},
        {"additive blue at one corner",
         BlendKind::Additive,
         all,
         {0xFF000000, 0xFF000001, 0xFF000000, 0},
         false},
        {"additive red and blue, green written",
         BlendKind::Additive,
         green,
         {0xFFFF00FF, 0xFFFF00FF, 0xFFFF00FF, 0xFFFF00FF},
         true},
        {"additive green, green written",
         BlendKind::Additive,
         green,
         {0xFF000000, 0xFF000100, 0xFF000000, 0xFF000000},
         false},
    };
    for (const ColourCase& c : cases)
        for (const Format format : {Format::X8R8G8B8, Format::R5G6B5})
            for (const bool turned : {false, true}) {
                Rasteriser fast, general;
                prepareBoth(fast, general, format,
                            spriteState(c.blend, address::Clamp, c.writeMask, texture_));
                Quad q = spriteQuad(100, 80, 0, 0, 8, 8, 8, 8, 0xFFFFFFFFu, 6, 5);
                for (int k = 0; k < 4; ++k) q.v[k].diffuse = c.corners[k];
                if (turned) turn(q, 0.7f);
                drawBoth(fast, general, q);
                for (Rasteriser* r : {&fast, &general})  // and a triangle alone
                    r->drawTriangle(screenVertex(q.v[1]), screenVertex(q.v[2]),
                                    screenVertex(q.v[3]));
                const std::string where =
                    std::string(c.what) + " " + formatName(format) + (turned ? " turned" : "");
                EXPECT_EQ(fast.drawsSkipped(), c.skipped ? 2u : 0u) << where;
                EXPECT_EQ(general.drawsSkipped(), 0u) << where;
                ASSERT_EQ(firstDifference(fast, general), "") << where;
            }
}

}  // namespace
