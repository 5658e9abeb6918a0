// The rasteriser's fast roads against its general road (two triangles, one pixel at a time):
// rectangles of one colour (stretched single texels: fills, veils, fades), unscaled sprites at
// whole pixels copied texel for texel, and rectangles that must take neither. Each case is
// drawn both ways over the same busy background, and must take the road it names.

#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

#include "draw_helpers.h"
#include "gfx_fixture.h"
#include "platform/gfx/rasteriser.h"

using namespace plat::gfx;
using namespace drawtest;

namespace {

enum class Road { Solid, Copy, Other };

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
    {"transparent fade", Road::Solid, BlendKind::AlphaBlend, 0, 0, 1, 1, 1, 1, 320, 240,
     0x00000000u},
    {"white veil", Road::Solid, BlendKind::AlphaBlend, 0, 0, 1, 1, 1, 1, 320, 240, 0x64FFFFFFu},
    {"gauge, clipped", Road::Solid, BlendKind::AlphaBlend, 300, 230, 1, 1, 1, 1, 55, 17,
     0xC0FF4020u},
    {"fill off the top left", Road::Solid, BlendKind::AlphaBlend, -20, -9, 1, 1, 1, 1, 41, 23,
     0xFE808080u},
    {"fill at a fraction", Road::Solid, BlendKind::AlphaBlend, 10.25f, 7.5f, 1, 1, 1, 1, 33.5f,
     19.75f, 0xA0102030u},
    {"additive fill", Road::Solid, BlendKind::Additive, 5, 5, 1, 1, 1, 1, 300, 200, 0xFF204060u},
    {"additive black", Road::Solid, BlendKind::Additive, 5, 5, 1, 1, 1, 1, 300, 200, 0xFF000000u},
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
            EXPECT_EQ(general.solidRectangles() + general.texelCopies(), 0u);
            for (int y = 0; y < 240; ++y)
                for (int x = 0; x < 320; ++x)
                    ASSERT_EQ(fast.pixel(x, y), general.pixel(x, y))
                        << c.what << " " << formatName(format) << " at " << x << "," << y;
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
        const float cx = q.v[0].x + (q.v[2].x - q.v[0].x) / 2,
                    cy = q.v[0].y + (q.v[2].y - q.v[0].y) / 2;
        for (TransformedVertex& v : q.v) {
            const float dx = v.x - cx, dy = v.y - cy;
            v.x = cx + dx * std::cos(angle) - dy * std::sin(angle);
            v.y = cy + dx * std::sin(angle) + dy * std::cos(angle);
        }
        for (Rasteriser* r : {&fast, &general})
            r->drawQuad(screenVertex(q.v[0]), screenVertex(q.v[1]), screenVertex(q.v[2]),
                        screenVertex(q.v[3]));
        for (int py = 0; py < 240; ++py)
            for (int px = 0; px < 320; ++px)
                ASSERT_EQ(fast.pixel(px, py), general.pixel(px, py))
                    << "case " << n << " scale " << scale << " angle " << angle << " at " << px
                    << "," << py;
    }
}

}  // namespace
