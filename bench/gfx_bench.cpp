// The software device drawing what the game draws: full-screen additive quads and fades,
// rotated sprites and a frame of mixed sprites, each through drawPrimitiveUp as the sprite
// batch calls it. Where pixman is found, the same work done by pixman (the SIMD pixel library
// of X servers and cairo) runs in the same program, and the ratios are printed at the end.

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#if MARLOVEK_HAVE_PIXMAN
#include <pixman.h>
#endif

#include "platform/gfx/device.h"
#include "platform/gfx/graphics_system.h"
#include "platform/gfx/span_rows.h"
#include "platform/headless/headless_host.h"
#include "platform/window.h"

using namespace plat::gfx;

namespace {

// The sprite sheet's texels: a pattern with transparent black holes, and the white texel at
// (1, 129) with white neighbours that fills stretch.
uint32_t sheetTexel(uint32_t x, uint32_t y) {
    if (x < 3 && y >= 128 && y < 131) return 0xFFFFFFFFu;
    const uint32_t rgb = (x * 7 + y * 3) % 5 == 0 ? 0 : (x << 16 | y << 8 | (x ^ y));
    return rgb ? 0xFF000000u | rgb : 0;
}

// A windowed 320 x 240 device on the headless host with a 256 x 256 sprite sheet whose black
// texels are transparent.
class Scene {
  public:
    explicit Scene(Format backBuffer = Format::X8R8G8B8) {
        plat::setHost(&host_);
        plat::resetWindowing();
        host_.config().printMessageBoxes = false;
        system_ = createGraphicsSystem();
        PresentParams p;
        p.backBufferWidth = 320;
        p.backBufferHeight = 240;
        p.backBufferFormat = backBuffer;
        p.backBufferCount = 1;
        p.windowed = true;
        system_->createDevice(DeviceType::Hardware, nullptr, behaviour::MixedVertexProcessing, p,
                              &device_);
        device_->createTexture(256, 256, 1, 0, Format::A8R8G8B8, Pool::Managed, &sheet_);
        LockedRect r;
        sheet_->lockRect(0, r, nullptr, 0);
        for (uint32_t y = 0; y < 256; ++y)
            for (uint32_t x = 0; x < 256; ++x) {
                const uint32_t v = sheetTexel(x, y);
                std::memcpy(static_cast<uint8_t*>(r.bits) + y * r.pitch + x * 4, &v, 4);
            }
        sheet_->unlockRect(0);
        device_->setFvf(fvf::XyzRhw | fvf::Diffuse | fvf::Tex1);
        device_->setRenderState(RenderState::CullMode, cull::None);
        device_->setTextureStageState(0, TextureStageState::ColorArg2, textureArg::Diffuse);
        device_->setTextureStageState(0, TextureStageState::AlphaOp, textureOp::Modulate);
        device_->setTextureStageState(0, TextureStageState::AlphaArg2, textureArg::Diffuse);
        device_->setSamplerState(0, SamplerState::MagFilter, filter::Linear);
        device_->setSamplerState(0, SamplerState::MinFilter, filter::Linear);
        device_->setSamplerState(0, SamplerState::AddressU, address::Clamp);
        device_->setSamplerState(0, SamplerState::AddressV, address::Clamp);
        device_->setTexture(0, sheet_);
    }
    ~Scene() {
        plat::releaseRef(sheet_);
        plat::releaseRef(device_);
        plat::releaseRef(system_);
        plat::resetWindowing();
        plat::setHost(nullptr);
    }

    void additive(bool on) {
        device_->setRenderState(RenderState::AlphaBlendEnable, 1);
        device_->setRenderState(RenderState::SrcBlend, on ? blend::One : blend::SrcAlpha);
        device_->setRenderState(RenderState::DestBlend, on ? blend::One : blend::InvSrcAlpha);
    }

    // One sprite as the batch draws it: source rectangle, scaling about its top-left corner,
    // rotation about a centre (scaled units), translation, colour.
    void sprite(int left, int top, int right, int bottom, float sx, float sy, float cx, float cy,
                float angle, float tx, float ty, uint32_t colour) {
        const float w = static_cast<float>(right - left), h = static_cast<float>(bottom - top);
        const float corners[4][2] = {{0, 0}, {0, h}, {w, h}, {w, 0}};
        const float uv[4][2] = {{left / 256.0f, top / 256.0f},
                                {left / 256.0f, bottom / 256.0f},
                                {right / 256.0f, bottom / 256.0f},
                                {right / 256.0f, top / 256.0f}};
        const float c = std::cos(angle), s = std::sin(angle);
        TransformedVertex v[4];
        for (int i = 0; i < 4; ++i) {
            float x = corners[i][0] * sx, y = corners[i][1] * sy;
            if (angle != 0.0f) {
                const float rx = x - cx, ry = y - cy;
                x = rx * c + ry * s + cx;
                y = -rx * s + ry * c + cy;
            }
            v[i] = {x + tx - 0.5f, y + ty - 0.5f, 0, 1, colour, uv[i][0], uv[i][1]};
        }
        device_->drawPrimitiveUp(PrimitiveType::TriangleFan, 2, v, sizeof v[0]);
    }

    // A rectangle made by stretching the one white texel at (1, 129).
    void fill(int x, int y, int w, int h, uint32_t colour) {
        sprite(1, 129, 2, 130, static_cast<float>(w), static_cast<float>(h), 0, 0, 0,
               static_cast<float>(x), static_cast<float>(y), colour);
    }

    void begin() {
        device_->clear(0, nullptr, clearFlags::Target, 0, 1.0f, 0);
        device_->beginScene();
    }
    void end() { device_->endScene(); }
    uint32_t pixel(int x, int y) const { return device_->backBufferPixel(x, y); }

  private:
    plat::HeadlessHost host_;
    GraphicsSystem* system_ = nullptr;
    Device* device_ = nullptr;
    Texture* sheet_ = nullptr;
};

// A 256 x 256 picture stretched over the whole screen, added (bilinear, rectangle road).
void FullScreenAdditiveQuad(benchmark::State& st) {
    Scene scene;
    scene.additive(true);
    for (auto _ : st) {
        scene.begin();
        scene.sprite(0, 0, 256, 256, 320 / 256.0f, 240 / 256.0f, 0, 0, 0, 0, 0, 0xFFFFFFFFu);
        scene.end();
        benchmark::DoNotOptimize(scene.pixel(160, 120));
    }
    st.SetItemsProcessed(st.iterations() * 320 * 240);
}
BENCHMARK(FullScreenAdditiveQuad)->Unit(benchmark::kMicrosecond);

// One texel stretched over the whole screen, added (ONE/ONE): an additive solid colour.
void FullScreenAdditiveSolid(benchmark::State& st) {
    Scene scene;
    scene.additive(true);
    for (auto _ : st) {
        scene.begin();
        scene.fill(0, 0, 320, 240, 0xFF102030u);
        scene.end();
        benchmark::DoNotOptimize(scene.pixel(160, 120));
    }
    st.SetItemsProcessed(st.iterations() * 320 * 240);
}
BENCHMARK(FullScreenAdditiveSolid)->Unit(benchmark::kMicrosecond);

// One texel stretched over the whole screen with alpha 0x80: the fade overlay.
void FullScreenFade(benchmark::State& st) {
    Scene scene;
    scene.additive(false);
    for (auto _ : st) {
        scene.begin();
        scene.fill(0, 0, 320, 240, 0x80000000u);
        scene.end();
        benchmark::DoNotOptimize(scene.pixel(160, 120));
    }
    st.SetItemsProcessed(st.iterations() * 320 * 240);
}
BENCHMARK(FullScreenFade)->Unit(benchmark::kMicrosecond);

// 200 sprites of 30 x 30 texels, each turned by a different angle, alpha blended.
void RotatedSprites(benchmark::State& st) {
    Scene scene;
    scene.additive(false);
    for (auto _ : st) {
        scene.begin();
        for (int i = 0; i < 200; ++i)
            scene.sprite(30 * (i % 8), 30 * (i / 8 % 8), 30 * (i % 8) + 30, 30 * (i / 8 % 8) + 30,
                         1, 1, 15, 15, 0.1f + 0.031f * i, static_cast<float>(i * 37 % 300),
                         static_cast<float>(i * 53 % 220), 0xFFFFFFFFu);
        scene.end();
        benchmark::DoNotOptimize(scene.pixel(160, 120));
    }
    st.SetItemsProcessed(st.iterations() * 200);
}
BENCHMARK(RotatedSprites)->Unit(benchmark::kMicrosecond);

// About what a busy play frame draws: scenery tiles, fish turned and scaled, torpedoes,
// additive bubbles and explosions, the gauge, and a fade over it all (151 sprites).
void GameFrame(benchmark::State& st, Format backBuffer) {
    Scene scene(backBuffer);
    for (auto _ : st) {
        scene.begin();
        scene.additive(false);
        for (int i = 0; i < 60; ++i) {  // scenery: whole-pixel tiles, one texel per pixel
            const int row = i / 10;     // ten tiles a row
            scene.sprite(32 * (i % 8), 128, 32 * (i % 8) + 32, 160, 1, 1, 0, 0, 0,
                         static_cast<float>(32 * (i % 10) - 7), static_cast<float>(32 * row),
                         0xFFFFFFFFu);
        }
        for (int i = 0; i < 40; ++i) {  // piranhas: scaled, mirrored, turned, fading
            const float scale = 0.5f + 0.04f * i;
            scene.sprite(0, 0, 32, 24, i % 2 ? scale : -scale, scale, 16 * scale, 12 * scale,
                         0.05f * (i % 7) - 0.15f, static_cast<float>(i * 41 % 300),
                         static_cast<float>(i * 29 % 200), (0xFF - 3 * i) << 24 | 0xFFFFFFu);
        }
        for (int i = 0; i < 10; ++i)  // torpedoes
            scene.sprite(64, 0, 80, 4, 1, 1, 8, 2, 0.2f * i, static_cast<float>(20 + 28 * i),
                         static_cast<float>(60 + 9 * i), 0xFFFFFFFFu);
        for (int i = 0; i < 5; ++i)  // energy gauge: stretched single texels
            scene.fill(8 + 2 * i, 8, 100 - 15 * i, 6, 0xC0FF0000u | (40u * i) << 8);
        scene.additive(true);
        for (int i = 0; i < 20; ++i)  // bubbles
            scene.sprite(96, 0, 104, 8, 1, 1, 0, 0, 0, static_cast<float>(i * 71 % 310),
                         static_cast<float>(i * 43 % 230), 0xFFFFFFFFu);
        for (int i = 0; i < 15; ++i) {  // explosions: growing, additive
            const float scale = 1.0f + 0.1f * i;
            scene.sprite(128, 0, 160, 32, scale, scale, 0, 0, 0, static_cast<float>(i * 59 % 290),
                         static_cast<float>(i * 37 % 210), 0xFFFFFFFFu);
        }
        scene.additive(false);
        scene.fill(0, 0, 320, 240, 0x40000000u);  // fade
        scene.end();
        benchmark::DoNotOptimize(scene.pixel(160, 120));
    }
    st.SetItemsProcessed(st.iterations() * 151);
}
BENCHMARK_CAPTURE(GameFrame, x8r8g8b8, Format::X8R8G8B8)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(GameFrame, r5g6b5, Format::R5G6B5)->Unit(benchmark::kMicrosecond);

#if MARLOVEK_HAVE_PIXMAN
// The same work through pixman, into a 320 x 240 x8r8g8b8 image cleared the same way.
class PixmanScene {
  public:
    PixmanScene() : pixels_(320 * 240, 0xFF000000u), sheet_(256 * 256) {
        dst_ = pixman_image_create_bits(PIXMAN_x8r8g8b8, 320, 240, pixels_.data(), 320 * 4);
        // pixman takes premultiplied alpha.
        for (uint32_t y = 0; y < 256; ++y)
            for (uint32_t x = 0; x < 256; ++x) {
                const uint32_t v = sheetTexel(x, y), a = v >> 24;
                uint32_t p = a << 24;
                for (int sh = 0; sh < 24; sh += 8) p |= ((v >> sh & 0xFF) * a + 127) / 255 << sh;
                sheet_[y * 256 + x] = p;
            }
    }
    ~PixmanScene() { pixman_image_unref(dst_); }
    void clear() { std::fill(pixels_.begin(), pixels_.end(), 0xFF000000u); }
    void solid(pixman_op_t op, uint32_t argb) {
        const auto c16 = [&](int sh) { return static_cast<uint16_t>((argb >> sh & 0xFF) * 0x101); };
        const uint32_t a = argb >> 24;
        // premultiplied colour
        const auto pm = [&](int sh) {
            return static_cast<uint16_t>(((argb >> sh & 0xFF) * a + 127) / 255 * 0x101);
        };
        pixman_color_t colour{pm(16), pm(8), pm(0), c16(24)};
        pixman_image_t* src = pixman_image_create_solid_fill(&colour);
        pixman_image_composite32(op, src, nullptr, dst_, 0, 0, 0, 0, 0, 0, 320, 240);
        pixman_image_unref(src);
    }
    // A 30 x 30 source rectangle of the sheet turned by `angle` about its centre, its top-left
    // corner at (tx, ty) before turning, bilinear, over the picture: pixman composites the
    // turned square's bounding box (texels beyond the rectangle read as transparent).
    void turnedSprite(int left, int top, double angle, double tx, double ty) {
        pixman_image_t* src = pixman_image_create_bits(PIXMAN_a8r8g8b8, 30, 30,
                                                       sheet_.data() + top * 256 + left, 256 * 4);
        pixman_image_set_filter(src, PIXMAN_FILTER_BILINEAR, nullptr, 0);
        pixman_image_set_repeat(src, PIXMAN_REPEAT_NONE);
        // Destination point p maps to the source at R(-angle)(p - (t + c)) + c, c = (15, 15).
        const double c = std::cos(angle), s = std::sin(angle);
        const double cx = tx + 15, cy = ty + 15;
        pixman_transform_t t;
        // The forward turn on the screen is (x c + y s, -x s + y c); its inverse is the transpose.
        const auto fx = [](double v) { return pixman_double_to_fixed(v); };
        t.matrix[0][0] = fx(c);
        t.matrix[0][1] = fx(-s);
        t.matrix[0][2] = fx(-(c * cx - s * cy) + 15);
        t.matrix[1][0] = fx(s);
        t.matrix[1][1] = fx(c);
        t.matrix[1][2] = fx(-(s * cx + c * cy) + 15);
        t.matrix[2][0] = 0;
        t.matrix[2][1] = 0;
        t.matrix[2][2] = pixman_fixed_1;
        pixman_image_set_transform(src, &t);
        const double r = 15 * (std::fabs(c) + std::fabs(s));
        const int x0 = static_cast<int>(std::floor(cx - r)),
                  y0 = static_cast<int>(std::floor(cy - r));
        const int x1 = static_cast<int>(std::ceil(cx + r)),
                  y1 = static_cast<int>(std::ceil(cy + r));
        pixman_image_composite32(PIXMAN_OP_OVER, src, nullptr, dst_, x0, y0, 0, 0, x0, y0, x1 - x0,
                                 y1 - y0);
        pixman_image_unref(src);
    }
    uint32_t pixel(int x, int y) const { return pixels_[y * 320 + x]; }

  private:
    std::vector<uint32_t> pixels_;
    std::vector<uint32_t> sheet_;
    pixman_image_t* dst_ = nullptr;
};

void PixmanAddSolid(benchmark::State& st) {
    PixmanScene scene;
    for (auto _ : st) {
        scene.clear();
        scene.solid(PIXMAN_OP_ADD, 0xFF102030u);
        benchmark::DoNotOptimize(scene.pixel(160, 120));
    }
}
BENCHMARK(PixmanAddSolid)->Unit(benchmark::kMicrosecond);

void PixmanOverSolid(benchmark::State& st) {
    PixmanScene scene;
    for (auto _ : st) {
        scene.clear();
        scene.solid(PIXMAN_OP_OVER, 0x80000000u);
        benchmark::DoNotOptimize(scene.pixel(160, 120));
    }
}
BENCHMARK(PixmanOverSolid)->Unit(benchmark::kMicrosecond);

void PixmanRotatedSprites(benchmark::State& st) {
    PixmanScene scene;
    for (auto _ : st) {
        scene.clear();
        for (int i = 0; i < 200; ++i)
            scene.turnedSprite(30 * (i % 8), 30 * (i / 8 % 8), 0.1 + 0.031 * i, i * 37 % 300,
                               i * 53 % 220);
        benchmark::DoNotOptimize(scene.pixel(160, 120));
    }
}
BENCHMARK(PixmanRotatedSprites)->Unit(benchmark::kMicrosecond);
#endif

// Keeps each benchmark's CPU time (the median when repeated) for the table of ratios.
class RatioReporter : public benchmark::ConsoleReporter {
  public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& r : runs) {
            std::string name = r.benchmark_name();
            const bool median = r.run_type == Run::RT_Aggregate && r.aggregate_name == "median";
            if (r.run_type == Run::RT_Aggregate && !median) continue;
            if (median) name = name.substr(0, name.size() - std::string("_median").size());
            if (median || !cpu_.count(name) || !medians_.count(name)) {
                cpu_[name] = r.GetAdjustedCPUTime();
                if (median) medians_[name] = true;
            }
        }
        ConsoleReporter::ReportRuns(runs);
    }
    void table() const {
        const char* pairs[][3] = {
            {"full-screen additive solid quad / ADD solid", "FullScreenAdditiveSolid",
             "PixmanAddSolid"},
            {"full-screen fade / OVER solid", "FullScreenFade", "PixmanOverSolid"},
            {"200 turned 30x30 bilinear sprites / OVER bilinear", "RotatedSprites",
             "PixmanRotatedSprites"},
        };
        std::printf("\npixel loops: %s\n", plat::gfx::rows::implementation());
        std::printf("%-52s %10s %10s %8s\n", "work", "ours us", "pixman us", "ratio");
        for (const auto& p : pairs) {
            const auto ours = cpu_.find(p[1]), theirs = cpu_.find(p[2]);
            if (ours == cpu_.end() || theirs == cpu_.end()) continue;
            // ratio = pixman time / our time: at least 1 means as fast or faster
            std::printf("%-52s %10.1f %10.1f %8.2f\n", p[0], ours->second, theirs->second,
                        theirs->second / ours->second);
        }
        const auto a = cpu_.find("GameFrame/x8r8g8b8"), b = cpu_.find("GameFrame/r5g6b5");
        if (a != cpu_.end() && b != cpu_.end())
            std::printf("game frame R5G6B5 / X8R8G8B8: %.2f\n", b->second / a->second);
    }

  private:
    std::map<std::string, double> cpu_;
    std::map<std::string, bool> medians_;
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.table();
    benchmark::Shutdown();
    return 0;
}
