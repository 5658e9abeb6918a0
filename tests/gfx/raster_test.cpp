// The pixel pipeline on its own: the fill rule, the rectangle road against the general one,
// stage-0 modulate, blending formulas, the alpha test and 16-bit targets.

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

#include "draw_helpers.h"
#include "gfx_fixture.h"
#include "platform/gfx/rasteriser.h"
#include "random_rectangles.h"

using namespace plat::gfx;
using namespace drawtest;

namespace {

// Fixture for the rasteriser tests: it owns one PipelineState that every test edits and hands to
// Rasteriser::prepare, plus each texture made through texture().
class RasterTest : public GfxTest {
  protected:
    // The base SetUp comes first, then the device and the default 320 x 240 state. CullMode None
    // lets the fans, rectangles and quads draw in either winding;
    // StageOperationsWriteMaskAndCulling sets CullMode per case.
    void SetUp() override {
        GfxTest::SetUp();
        createDevice();
        setDefaultPipelineState(state, 320, 240);
        state.renderStates[static_cast<int>(RenderState::CullMode)] = cull::None;
        state.viewport = Viewport{0, 0, 4096, 4096};  // the whole of any target
    }
    // Releases each texture made through texture() before GfxTest::TearDown runs, so tests never
    // release their own textures.
    void TearDown() override {
        for (Texture*& t : textures) plat::releaseRef(t);
        GfxTest::TearDown();
    }
    // Writes one render state by its enum index; like stage and sampler, it only edits `state`,
    // which the tests change before calling prepare.
    void set(RenderState s, uint32_t v) { state.renderStates[static_cast<int>(s)] = v; }
    // Only stage 0 is written; stage and sampler never touch any other stage.
    void stage(TextureStageState s, uint32_t v) { state.stageStates[0][static_cast<int>(s)] = v; }
    void sampler(SamplerState s, uint32_t v) { state.samplerStates[0][static_cast<int>(s)] = v; }
    // Both colour and alpha become texture times diffuse, so a white diffuse passes each texel
    // through unchanged.
    void modulate() {
        stage(TextureStageState::ColorOp, textureOp::Modulate);
        stage(TextureStageState::ColorArg1, textureArg::Texture);
        stage(TextureStageState::ColorArg2, textureArg::Diffuse);
        stage(TextureStageState::AlphaOp, textureOp::Modulate);
        stage(TextureStageState::AlphaArg1, textureArg::Texture);
        stage(TextureStageState::AlphaArg2, textureArg::Diffuse);
    }
    // The defaults One, Zero and Add make an enabled blend a plain replace; blending(false) still
    // writes all four factors.
    void blending(bool on, uint32_t src = blend::One, uint32_t dest = blend::Zero,
                  uint32_t op = blendOp::Add) {
        set(RenderState::AlphaBlendEnable, on ? 1 : 0);
        set(RenderState::SrcBlend, src);
        set(RenderState::DestBlend, dest);
        set(RenderState::BlendOp, op);
    }
    Texture* texture(uint32_t w, uint32_t h,
                     const std::function<uint32_t(uint32_t, uint32_t)>& texel) {
        // The texture is recorded in `textures` so that TearDown releases it.
        Texture* t = makeTexture(device, w, h, texel);
        textures.push_back(t);
        return t;
    }
    // A rasteriser with the target format, each column cleared to dst(x).
    static Rasteriser target(Format format, uint32_t (*dst)(int)) {
        // 256 x 256 matches the quad drawRows draws, so the quad covers the whole target.
        Rasteriser r;
        r.resize(256, 256, format);
        // One clear per one-pixel-wide column makes the destination vary along x while drawRows
        // varies the source along y, so each pixel holds a different source and destination pair.
        for (int x = 0; x < 256; ++x) r.clear(Rect{x, 0, x + 1, 256}, dst(x));
        return r;
    }
    // A 256 x 256 quad mapping texel row j of a 1 x 256 texture onto pixel row j.
    static void drawRows(Rasteriser& r, uint32_t colour) {
        const Quad q = spriteQuad(0, 0, 0, 0, 1, 256, 1, 256, colour, 256, 1);
        // Copies each TransformedVertex field by field into a ScreenVertex, so the sprite quad can
        // go straight to drawQuad.
        const auto sv = [](const TransformedVertex& v) {
            return ScreenVertex{v.x, v.y, v.z, v.rhw, v.diffuse, v.u, v.v};
        };
        r.drawQuad(sv(q.v[0]), sv(q.v[1]), sv(q.v[2]), sv(q.v[3]));
    }

    PipelineState state;
    std::vector<Texture*> textures;
};

// Extracts the 8-bit channel at `shift`; shifts 0, 8, 16 and 24 give blue, green, red and alpha,
// e.g. ch(0xFF102030u, 8) is 0x20.
uint32_t ch(uint32_t c, int shift) {
    return (c >> shift) & 0xFF;
}
// The source texel of row j and the destination of column x: every channel differs.
uint32_t rowTexel(uint32_t j) {
    // Red j, green 255 - j, blue j / 2 and opaque alpha; for j = 10 this gives 0xFF0AF505.
    return 0xFF000000u | j << 16 | (255 - j) << 8 | j / 2;
}
uint32_t columnColour(int x) {
    // Red x, green x / 3 and blue 255 - x, with alpha 0; x = 30 gives 0x001E0AE1, and x stays
    // below 256 so no channel spills into the next.
    return static_cast<uint32_t>(x) << 16 | static_cast<uint32_t>(x / 3) << 8 |
           static_cast<uint32_t>(255 - x);
}
long nearest(double v) {
    // Rounds halves upward: 2.5 gives 3 and -2.5 gives -2, where std::lround alone would give -3.
    return std::lround(std::floor(v + 0.5));
}

TEST_F(RasterTest, SharedEdgesAreCoveredOnce) {
    // Fans of triangles drawn one by one with additive blending: each pixel whose centre is
    // clearly inside gets exactly 1, clearly outside 0, and none ever 2.
    struct Case {
        // Named in each failure message so a failing case can be found.
        const char* what;
        std::vector<std::pair<float, float>> fan;  // first point is the hub
        int exactCount;                            // -1: not checked
    };
    const Case cases[] = {
        {"rectangle on pixel centres", {{10, 10}, {10, 30}, {40, 30}, {40, 10}}, 30 * 20},
        {"rectangle on pixel edges",
         {{9.5f, 9.5f}, {9.5f, 29.5f}, {39.5f, 29.5f}, {39.5f, 9.5f}},
         30 * 20},
        {"rotated quad", {{60.2f, 5.7f}, {45.1f, 50.3f}, {90.8f, 70.1f}, {105.4f, 20.9f}}, -1},
        {"octagon on pixel centres",
         {{160, 120},
          {200, 120},
          {188, 148},
          {160, 160},
          {132, 148},
          {120, 120},
          {132, 92},
          {160, 80},
          {188, 92},
          {200, 120}},
         -1},
        {"thin fan", {{250, 200}, {300, 201}, {300, 202}, {299, 230}, {251, 231}}, -1},
    };
    set(RenderState::FillMode, fill::Solid);
    // SelectArg2 with Diffuse ignores the texture, and the diffuse 0xFF000001 adds 1 to blue for
    // each draw, so a pixel drawn twice reads 2.
    stage(TextureStageState::ColorOp, textureOp::SelectArg2);
    stage(TextureStageState::ColorArg2, textureArg::Diffuse);
    blending(true, blend::One, blend::One);
    for (const Case& c : cases) {
        // A fresh target for each case; the checks below need every undrawn pixel to read 0.
        Rasteriser r;
        r.resize(320, 240, Format::X8R8G8B8);
        r.prepare(state);
        const auto v = [](std::pair<float, float> p) {
            return ScreenVertex{p.first, p.second, 0, 1, 0xFF000001u, 0, 0};
        };
        // Triangles (hub, rim i, rim i + 1); a four-point rectangle gives two triangles that share
        // the diagonal from the hub.
        for (size_t i = 1; i + 1 < c.fan.size(); ++i)
            r.drawTriangle(v(c.fan[0]), v(c.fan[i]), v(c.fan[i + 1]));
        // The outline: the hub is a corner unless the fan closes on its first rim point.
        std::vector<std::pair<float, float>> outline(c.fan.begin(), c.fan.end());
        // In the octagon the hub is the centre and the rim repeats its first point at the end;
        // dropping the hub and that repeat leaves the eight rim corners.
        if (c.fan[1] == c.fan.back()) {
            outline.erase(outline.begin());
            outline.pop_back();
        }
        // Inside (1), outside (-1) or within `margin` of an edge (0); the outline is convex.
        const auto inside = [&](double x, double y, double margin) {
            // The sign of the first edge sets the expected side, so either winding of the outline
            // counts as inside.
            int sign = 0;
            for (size_t i = 0; i < outline.size(); ++i) {
                const auto& a = outline[i];
                const auto& b = outline[(i + 1) % outline.size()];
                const double ex = b.first - a.first, ey = b.second - a.second;
                // The cross product of the edge with the point's offset from `a`, divided by the
                // edge length, gives the signed perpendicular distance from the edge's line.
                const double d = (ex * (y - a.second) - ey * (x - a.first)) / std::hypot(ex, ey);
                // A point within `margin` of any edge is returned as 0 at once, and its pixel is
                // left to the fill rule.
                if (std::fabs(d) < margin) return 0;
                const int s = d > 0 ? 1 : -1;
                if (sign != 0 && s != sign) return -1;
                sign = s;
            }
            return 1;
        };
        int covered = 0;
        for (int y = 0; y < 240; ++y)
            for (int x = 0; x < 320; ++x) {
                const uint32_t p = r.pixel(x, y);
                // A value of 2 would mean both triangles on a shared edge drew this pixel.
                ASSERT_LE(p, 1u) << c.what << " pixel " << x << "," << y;
                covered += static_cast<int>(p);
                // Pixel centres sit on integer coordinates, so (x, y) is tested as it is; the
                // margin of 1e-3 leaves out only centres on or very near an edge.
                const int in = inside(x, y, 1e-3);
                if (in != 0) {
                    EXPECT_EQ(p, in > 0 ? 1u : 0u) << c.what << " " << x << "," << y;
                }
            }
        // Both rectangles cover centres 10 to 39 across and 10 to 29 down, 30 x 20 = 600 pixels;
        // the half-pixel one contains them strictly and the other gets them by the fill rule.
        if (c.exactCount >= 0) {
            EXPECT_EQ(covered, c.exactCount) << c.what;
        }
        // Guards the cases without an exact count against a fan that draws nothing.
        EXPECT_GT(covered, 0) << c.what;
    }
    // The top-left rule on a rectangle with corners on pixel centres: left and top edges in,
    // right and bottom out.
    Rasteriser r;
    r.resize(320, 240, Format::X8R8G8B8);
    r.prepare(state);
    const ScreenVertex a{10, 10, 0, 1, 0xFF000001u, 0, 0}, b{10, 30, 0, 1, 0xFF000001u, 0, 0},
        cc{40, 30, 0, 1, 0xFF000001u, 0, 0}, d{40, 10, 0, 1, 0xFF000001u, 0, 0};
    r.drawTriangle(a, b, cc);
    r.drawTriangle(a, cc, d);
    // (10, 10) is the top-left corner and (39, 29) the last centre inside; (40, 20) lies on the
    // right edge and (20, 30) on the bottom edge, so both stay 0.
    EXPECT_EQ(r.pixel(10, 10), 1u);
    EXPECT_EQ(r.pixel(39, 29), 1u);
    EXPECT_EQ(r.pixel(40, 20), 0u);
    EXPECT_EQ(r.pixel(20, 30), 0u);
}

TEST_F(RasterTest, ModulateMultipliesEachChannel) {
    Texture* t = texture(
        1, 256, [](uint32_t, uint32_t j) { return (rowTexel(j) & 0x00FFFFFFu) | (255 - j) << 24; });
    state.textures[0] = t;
    modulate();
    blending(false);
    // White leaves the texel unchanged, grey halves it, blue-only zeroes red and green, and the
    // last two vary alpha, which the X8R8G8B8 target does not show.
    const uint32_t diffuses[] = {0xFFFFFFFFu, 0xFF808080u, 0xFF0000FFu, 0x80C0A060u, 0x00000000u};
    for (uint32_t diffuse : diffuses) {
        // Blending is off, so the cleared columns are overwritten; they only show whether a row
        // was drawn.
        Rasteriser r = target(Format::X8R8G8B8, columnColour);
        r.prepare(state);
        drawRows(r, diffuse);
        for (uint32_t j = 0; j < 256; ++j) {
            const uint32_t texel = rowTexel(j);
            uint32_t expected = 0;
            // Only blue, green and red are compared; the expected alpha byte is 0 because the
            // target keeps no alpha. Texel 200 times diffuse 0x80 gives 200 * 128 / 255 = 100.4,
            // rounded to 100.
            for (int shift = 0; shift < 24; shift += 8)
                expected |=
                    static_cast<uint32_t>(nearest(ch(texel, shift) * ch(diffuse, shift) / 255.0))
                    << shift;
            // Column 17 is arbitrary; without blending every column of row j holds the same value.
            ASSERT_EQ(r.pixel(17, static_cast<int>(j)), expected)
                << std::hex << diffuse << " row " << j;
        }
    }
}

TEST_F(RasterTest, BlendingFollowsItsFormula) {
    Texture* t = texture(1, 256, [](uint32_t, uint32_t j) { return rowTexel(j); });
    state.textures[0] = t;
    modulate();
    struct Case {
        const char* what;
        uint32_t src, dest, diffuse;
        Format format;
    };
    const Case cases[] = {
        {"alpha 0x80", blend::SrcAlpha, blend::InvSrcAlpha, 0x80FFFFFFu, Format::X8R8G8B8},
        {"alpha 0x64", blend::SrcAlpha, blend::InvSrcAlpha, 0x64FFFFFFu, Format::X8R8G8B8},
        {"alpha 0", blend::SrcAlpha, blend::InvSrcAlpha, 0x00FFFFFFu, Format::X8R8G8B8},
        {"additive", blend::One, blend::One, 0xFFFFFFFFu, Format::X8R8G8B8},
        {"additive, alpha 0x80 does not scale", blend::One, blend::One, 0x80FFFFFFu,
         Format::X8R8G8B8},
        {"additive, tinted", blend::One, blend::One, 0xFF40C0FFu, Format::X8R8G8B8},
        {"alpha 0x64 on 16 bits", blend::SrcAlpha, blend::InvSrcAlpha, 0x64FFFFFFu, Format::R5G6B5},
        {"additive on 16 bits", blend::One, blend::One, 0xFFFFFFFFu, Format::R5G6B5},
        {"dest colour x zero", blend::DestColor, blend::Zero, 0xFFFFFFFFu, Format::X8R8G8B8},
    };
    for (const Case& c : cases) {
        blending(true, c.src, c.dest);
        Rasteriser r = target(c.format, columnColour);
        r.prepare(state);
        drawRows(r, c.diffuse);
        // Only R5G6B5 quantises; the 32-bit target keeps 8 bits per channel.
        const bool r565 = c.format == Format::R5G6B5;
        const int bits[3] = {5, 6, 5};  // blue, green, red
        for (int j = 0; j < 256; ++j)
            for (int x = 0; x < 256; ++x) {
                const uint32_t texel = rowTexel(static_cast<uint32_t>(j));
                // The texel alpha is always 0xFF, so the modulated alpha equals the diffuse alpha.
                const long a = nearest(255.0 * ch(c.diffuse, 24) / 255.0);
                uint32_t expected = 0;
                for (int k = 0; k < 3; ++k) {
                    const int shift = 8 * k;
                    // 16-bit channels are stored to the nearest step and read back by
                    // repeating their top bits.
                    const auto store = [&](long v) -> long {
                        if (!r565) return v;
                        // Five bits with v = 200: 200 * 31 / 255 = 24.3, so q = 24, read back as
                        // 24 << 3 | 24 >> 2 = 198; six bits give 49, read back as 199.
                        const long max = (1L << bits[k]) - 1;
                        const long q = nearest(v * max / 255.0);
                        return bits[k] == 5 ? (q << 3 | q >> 2) : (q << 2 | q >> 4);
                    };
                    const long s = nearest(ch(texel, shift) * ch(c.diffuse, shift) / 255.0);
                    // The destination as cleared, which for R5G6B5 is already the quantised value.
                    const long d = store(ch(columnColour(x), shift));
                    long v;
                    // The source factor picks the formula: SrcAlpha with s = 200, d = 100 and a =
                    // 128 gives (25600 + 12700) / 255 = 150.2, so 150; One adds and saturates at
                    // 255; DestColor times Zero is s * d / 255.
                    if (c.src == blend::SrcAlpha)
                        v = nearest((s * a + d * (255 - a)) / 255.0);
                    else if (c.src == blend::One)
                        v = std::min(255L, s + d);
                    else
                        v = nearest(s * d / 255.0);
                    // The blended value is stored again, so 16-bit targets quantise it a second
                    // time.
                    expected |= static_cast<uint32_t>(store(v)) << shift;
                }
                ASSERT_EQ(r.pixel(x, j), expected) << c.what << " at " << x << "," << j;
            }
    }
}

TEST_F(RasterTest, StageOperationsWriteMaskAndCulling) {
    constexpr uint32_t kTexel = 0x80C04020u, kDiffuse = 0x40608090u, kFactor = 0xFF0A0B0Cu;
    constexpr uint32_t kDst = 0x00112233u;
    Texture* t = texture(1, 1, [](uint32_t, uint32_t) { return kTexel; });
    struct Case {
        const char* what;
        uint32_t colorOp, colorArg1, colorArg2, alphaOp, alphaArg1, alphaArg2;
        uint32_t mask, cull;
        bool textured;
        uint32_t expected;  // 0x00RRGGBB after alpha blending over kDst
    };
    // Alpha blending over kDst shows the colour and the alpha of the stage output.
    const auto over = [](uint32_t argb) {
        const uint32_t a = argb >> 24;
        uint32_t out = 0;
        for (int shift = 0; shift < 24; shift += 8)
            out |= static_cast<uint32_t>(
                       nearest((ch(argb, shift) * a + ch(kDst, shift) * (255.0 - a)) / 255.0))
                   << shift;
        return out;
    };
    // A saturating add on all four bytes, alpha included: alpha 0x80 + 0x40 gives 0xC0, and red
    // 0xC0 + 0x60 saturates to 0xFF.
    const auto add = [](uint32_t a, uint32_t b) {
        uint32_t out = 0;
        for (int shift = 0; shift < 32; shift += 8)
            out |= std::min(255u, ch(a, shift) + ch(b, shift)) << shift;
        return out;
    };
    using namespace textureOp;
    constexpr uint32_t Tex = textureArg::Texture, Diffuse = textureArg::Diffuse,
                       Current = textureArg::Current, Factor = textureArg::Factor;
    const uint32_t all = colorWrite::All, none = cull::None;
    // With no texture the stage reads opaque white, and alpha 0xFF over any destination gives
    // 0xFFFFFF. On stage 0 Current equals the diffuse, as the third case expects. Disabling the
    // colour op yields the diffuse alpha too, even though AlphaOp selects the texture.
    const Case cases[] = {
        {"select texture", SelectArg1, Tex, Diffuse, SelectArg1, Tex, Diffuse, all, none, true,
         over(kTexel)},
        {"select diffuse", SelectArg2, Tex, Diffuse, SelectArg2, Tex, Diffuse, all, none, true,
         over(kDiffuse)},
        {"texture colour, diffuse alpha", SelectArg1, Tex, Diffuse, SelectArg2, Tex, Current, all,
         none, true, over((kDiffuse & 0xFF000000u) | (kTexel & 0xFFFFFFu))},
        {"disabled stage passes the diffuse colour", Disable, Tex, Diffuse, SelectArg1, Tex,
         Diffuse, all, none, true, over(kDiffuse)},
        {"texture factor", SelectArg1, Factor, Diffuse, SelectArg1, Factor, Diffuse, all, none,
         true, over(kFactor)},
        {"add saturates", Add, Tex, Diffuse, Add, Tex, Diffuse, all, none, true,
         over(add(kTexel, kDiffuse))},
        {"no texture reads opaque white", SelectArg1, Tex, Diffuse, SelectArg1, Tex, Diffuse, all,
         none, false, 0xFFFFFFu},
        {"red and blue only", SelectArg1, Tex, Diffuse, SelectArg1, Tex, Diffuse,
         colorWrite::Red | colorWrite::Blue, none, true,
         (over(kTexel) & 0xFF00FFu) | (kDst & 0x00FF00u)},
        {"nothing written", SelectArg1, Tex, Diffuse, SelectArg1, Tex, Diffuse, 0, none, true,
         kDst},
        // The quad below runs counter-clockwise on the screen.
        {"clockwise culled", SelectArg1, Tex, Diffuse, SelectArg1, Tex, Diffuse, all,
         cull::Clockwise, true, over(kTexel)},
        {"counter-clockwise culled", SelectArg1, Tex, Diffuse, SelectArg1, Tex, Diffuse, all,
         cull::CounterClockwise, true, kDst},
    };
    // One blend setting for every case, so each expectation goes through over() except those that
    // leave kDst untouched.
    blending(true, blend::SrcAlpha, blend::InvSrcAlpha);
    set(RenderState::TextureFactor, kFactor);
    for (const Case& c : cases) {
        // The untextured case clears the texture binding, and the next case sets it again.
        state.textures[0] = c.textured ? t : nullptr;
        stage(TextureStageState::ColorOp, c.colorOp);
        stage(TextureStageState::ColorArg1, c.colorArg1);
        stage(TextureStageState::ColorArg2, c.colorArg2);
        stage(TextureStageState::AlphaOp, c.alphaOp);
        stage(TextureStageState::AlphaArg1, c.alphaArg1);
        stage(TextureStageState::AlphaArg2, c.alphaArg2);
        set(RenderState::ColorWriteEnable, c.mask);
        set(RenderState::CullMode, c.cull);
        Rasteriser r = target(Format::X8R8G8B8, [](int) { return kDst; });
        r.prepare(state);
        // The quad spans 9.5 to 29.5 across and 9.5 to 19.5 down, covering centres 10 to 29 by 10
        // to 19; the texture coordinates reach its single texel everywhere.
        const ScreenVertex a{9.5f, 9.5f, 0, 1, kDiffuse, 0, 0},
            b{9.5f, 19.5f, 0, 1, kDiffuse, 0, 1}, d{29.5f, 19.5f, 0, 1, kDiffuse, 1, 1},
            e{29.5f, 9.5f, 0, 1, kDiffuse, 1, 0};
        r.drawTriangle(a, b, d);
        r.drawTriangle(a, d, e);
        // The first and last covered pixels, then (30, 19) just beyond the right edge, which must
        // keep kDst.
        EXPECT_EQ(r.pixel(10, 10), c.expected) << c.what;
        EXPECT_EQ(r.pixel(29, 19), c.expected) << c.what;
        EXPECT_EQ(r.pixel(30, 19), kDst) << c.what;
    }
}

TEST_F(RasterTest, AlphaTestDropsFragments) {
    // Texel alpha = row; the colour write shows which rows passed.
    Texture* t = texture(1, 256, [](uint32_t, uint32_t j) { return j << 24 | 0x00FFFFFFu; });
    // The texels are white with alpha j, and drawRows uses a white diffuse, so the tested alpha of
    // row j is j.
    state.textures[0] = t;
    modulate();
    blending(false);
    set(RenderState::AlphaTestEnable, 1);
    struct Case {
        uint32_t func, ref;
        bool (*passes)(uint32_t alpha, uint32_t ref);
    };
    const Case cases[] = {
        {cmp::GreaterEqual, 0x7F, [](uint32_t a, uint32_t r) { return a >= r; }},
        {cmp::Greater, 0x7F, [](uint32_t a, uint32_t r) { return a > r; }},
        {cmp::Less, 0x10, [](uint32_t a, uint32_t r) { return a < r; }},
        {cmp::LessEqual, 0x10, [](uint32_t a, uint32_t r) { return a <= r; }},
        {cmp::Equal, 0xC8, [](uint32_t a, uint32_t r) { return a == r; }},
        {cmp::NotEqual, 0xC8, [](uint32_t a, uint32_t r) { return a != r; }},
        {cmp::Never, 0, [](uint32_t, uint32_t) { return false; }},
        {cmp::Always, 0, [](uint32_t, uint32_t) { return true; }},
    };
    // The references make the comparisons differ: 0x7F separates GreaterEqual from Greater at row
    // 127, and Equal with 0xC8 passes exactly one row.
    for (const Case& c : cases) {
        set(RenderState::AlphaFunc, c.func);
        set(RenderState::AlphaRef, c.ref);
        // Cleared to 0, a dropped row stays 0 and a passing row reads 0xFFFFFF, since the target
        // keeps no alpha.
        Rasteriser r = target(Format::X8R8G8B8, [](int) { return 0u; });
        r.prepare(state);
        drawRows(r, 0xFFFFFFFFu);
        for (uint32_t j = 0; j < 256; ++j)
            ASSERT_EQ(r.pixel(100, static_cast<int>(j)), c.passes(j, c.ref) ? 0xFFFFFFu : 0u)
                << "function " << c.func << " alpha " << j;
    }
}

TEST_F(RasterTest, BilinearWeightsFollowTheDistanceToTexelCentres) {
    // A 2 x 2 texture stretched over 16 x 16 pixels (and over 12 x 20): pixel centre x lies at
    // texel position (x + 0.5) * 2 / 16 - 0.5, clamped at the edges; weights are that position
    // to the nearest 1/256 texel.
    const uint32_t texels[4] = {0xFF102030u, 0x80F0E0D0u, 0x00405060u, 0xC0A0B0C0u};
    // Row-major lookup: (i, j) reads texels[j * 2 + i].
    Texture* t = texture(2, 2, [&](uint32_t i, uint32_t j) { return texels[j * 2 + i]; });
    state.textures[0] = t;
    stage(TextureStageState::ColorOp, textureOp::SelectArg1);
    stage(TextureStageState::ColorArg1, textureArg::Texture);
    stage(TextureStageState::AlphaOp, textureOp::SelectArg1);
    stage(TextureStageState::AlphaArg1, textureArg::Texture);
    // Only the magnification filter is set, because the 2 x 2 texture is always stretched.
    sampler(SamplerState::MagFilter, filter::Linear);
    sampler(SamplerState::AddressU, address::Clamp);
    sampler(SamplerState::AddressV, address::Clamp);
    blending(false);
    struct Case {
        int w, h;
    };
    for (const Case c : {Case{16, 16}, Case{12, 20}}) {
        Rasteriser r = target(Format::X8R8G8B8, [](int) { return 0u; });
        r.prepare(state);
        // Corners at -0.5 and size - 0.5 put pixel centres 0 to size - 1 strictly inside, and
        // texture coordinates 0 to 1 cover the whole texture.
        const ScreenVertex a{-0.5f, -0.5f, 0, 1, 0xFFFFFFFFu, 0, 0};
        const ScreenVertex b{-0.5f, c.h - 0.5f, 0, 1, 0xFFFFFFFFu, 0, 1};
        const ScreenVertex d{c.w - 0.5f, c.h - 0.5f, 0, 1, 0xFFFFFFFFu, 1, 1};
        const ScreenVertex e{c.w - 0.5f, -0.5f, 0, 1, 0xFFFFFFFFu, 1, 0};
        r.drawQuad(a, b, d, e);
        for (int y = 0; y < c.h; ++y)
            for (int x = 0; x < c.w; ++x) {
                const auto weight = [](double p) {
                    // Clamps to [0, 1] and rounds to 1/256. At w = 16, x = 0 gives -0.4375,
                    // clamped to 0; x = 5 gives 0.1875, that is 48/256; x = 15 gives 1.4375,
                    // clamped to 1.
                    return std::floor(std::clamp(p, 0.0, 1.0) * 256 + 0.5) / 256;
                };
                const double sx = weight((x + 0.5) * 2 / c.w - 0.5);
                const double sy = weight((y + 0.5) * 2 / c.h - 0.5);
                uint32_t expected = 0;
                for (int shift = 0; shift < 24; shift += 8) {
                    // A horizontal blend within each texel row, then a vertical blend of the two
                    // results; alpha is left out because the target does not keep it.
                    const double top = ch(texels[0], shift) * (1 - sx) + ch(texels[1], shift) * sx;
                    const double bottom =
                        ch(texels[2], shift) * (1 - sx) + ch(texels[3], shift) * sx;
                    expected |= static_cast<uint32_t>(nearest(top * (1 - sy) + bottom * sy))
                                << shift;
                }
                ASSERT_EQ(r.pixel(x, y), expected) << c.w << "x" << c.h << " at " << x << "," << y;
            }
    }
}

// Random rectangles drawn by the rectangle road and as two triangles give the same pixels.
TEST_F(RasterTest, RectangleRoadMatchesTheTriangles) {
    // RandomRectangles draws each case into both rasterisers: the fast one by the rectangle road,
    // the general one as triangles.
    RandomRectangles cases(device);
    for (int n = 0; n < RandomRectangles::kCases; ++n) {
        Rasteriser fast, general;
        const RandomRectangles::Placement p = cases.next(fast, general);
        // (or left out whole, where its colour changes nothing)
        ASSERT_EQ(fast.rectanglesDrawn() + fast.drawsSkipped(), 1u) << "case " << n;
        // The general rasteriser must take no rectangle road, or the comparison would check the
        // road against itself.
        ASSERT_EQ(general.rectanglesDrawn(), 0u);
        // Every pixel is compared, not only those inside the rectangle, so writes beyond its edges
        // are caught too.
        for (int y = 0; y < RandomRectangles::kHeight; ++y)
            for (int x = 0; x < RandomRectangles::kWidth; ++x)
                ASSERT_EQ(fast.pixel(x, y), general.pixel(x, y))
                    << "case " << n << " pixel " << x << "," << y << " rect " << p.x0 << "," << p.y0
                    << " " << p.w << "x" << p.h;
    }
}

// The blend rule's claims about fragments, against the formula itself: a fragment it calls
// null leaves every pixel as it was, and (with some channel written) one it does not call null
// changes some pixel; a fragment it says overwrites gives its own colour over any pixel.
TEST(BlendRule, NullAndOverwritingFragmentsFollowTheFormula) {
    // A fixed seed keeps the fragment list the same on every run.
    std::mt19937 random(12);
    // Hand-picked edges: all zero, opaque black, alpha one step above 0 or below 255, single
    // colour bits, transparent white, white and half alpha.
    std::vector<uint32_t> fragments = {0x00000000u, 0xFF000000u, 0x01000000u, 0x00000001u,
                                       0x00000100u, 0x00010000u, 0x00FFFFFFu, 0xFFFFFFFFu,
                                       0x80FFFFFFu, 0xFE000000u};
    for (int i = 0; i < 300; ++i) fragments.push_back(static_cast<uint32_t>(random()));
    // Odd i keeps only the colour (alpha 0); even i keeps only the alpha (colour 0).
    for (int i = 0; i < 100; ++i)  // alpha or colour alone zero
        fragments.push_back(static_cast<uint32_t>(random()) & (i % 2 ? 0x00FFFFFFu : 0xFF000000u));
    const uint32_t pixels[] = {0x000000u, 0xFFFFFFu, 0x808080u, 0x123456u, 0xFEFEFEu, 0x010101u};
    for (const BlendKind kind : {BlendKind::Replace, BlendKind::Additive, BlendKind::AlphaBlend})
        for (const uint32_t mask : {0x00FFFFFFu, 0x0000FF00u, 0x00FF00FFu, 0u}) {
            PixelOps ops;
            ops.blendKind = kind;
            ops.writeMask = mask;
            for (const uint32_t f : fragments) {
                bool changes = false, own = true;
                for (const uint32_t dst : pixels) {
                    // withBlendKind turns the run-time kind into the template argument of blendAs,
                    // so each kind is checked through its own instantiation.
                    const uint32_t out = withBlendKind(
                        kind, [&](auto k) { return ops.blendAs<decltype(k)::value>(f, dst); });
                    // `changes` becomes true if any of the six pixels differs; `own` stays true
                    // only if every pixel becomes the fragment's colour without its alpha.
                    changes |= out != dst;
                    own &= out == (f & 0x00FFFFFFu);
                }
                const bool null = blend_rule::leavesPixel(kind, mask, f);
                SCOPED_TRACE(testing::Message() << std::hex << "kind " << static_cast<int>(kind)
                                                << " mask " << mask << " fragment " << f);
                // A null fragment must never change a pixel; this holds for every kind and mask.
                if (null) {
                    EXPECT_FALSE(changes);
                }
                // The converse is checked only where the rule claims null fragments and some
                // channel is written, because with mask 0 every fragment changes nothing.
                if (mask != 0 && blend_rule::hasNullFragments(kind)) {
                    EXPECT_EQ(null, !changes);
                }
                // A fragment that overwrites must give its own colour over each of the six
                // destinations.
                if (blend_rule::overwrites(kind, mask, f)) {
                    EXPECT_TRUE(own);
                }
            }
        }
    // The classification: One plus One is additive and SrcAlpha with InvSrcAlpha is alpha
    // blending; One with Zero, or any factors with blending off, is a replace, and the Max
    // operation falls to General.
    EXPECT_EQ(blendKindOf(true, blend::One, blend::One, blendOp::Add), BlendKind::Additive);
    EXPECT_EQ(blendKindOf(true, blend::SrcAlpha, blend::InvSrcAlpha, blendOp::Add),
              BlendKind::AlphaBlend);
    EXPECT_EQ(blendKindOf(true, blend::One, blend::Zero, blendOp::Add), BlendKind::Replace);
    EXPECT_EQ(blendKindOf(false, blend::One, blend::One, blendOp::Add), BlendKind::Replace);
    EXPECT_EQ(blendKindOf(true, blend::One, blend::One, blendOp::Max), BlendKind::General);
}

}  // namespace
