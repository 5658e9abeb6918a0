#pragma once
// Random rectangles for comparing the rasteriser's rectangle road with its general road: each
// case is one quad (whole-pixel, 1/256-step or arbitrary corners; sprite or arbitrary texture
// coordinates; every filter, addressing mode, blend kind, alpha test, cull mode, viewport and
// both target formats) drawn into two rasterisers over the same random background. The
// sequence is fixed by its seed, so the golden test can pin the pixels of every case.

#include <cmath>
#include <random>
#include <vector>

#include "draw_helpers.h"
#include "platform/gfx/pipeline_state.h"
#include "platform/gfx/rasteriser.h"

namespace drawtest {

class RandomRectangles {
  public:
    static constexpr int kCases = 600;
    static constexpr int kWidth = 160, kHeight = 120;

    explicit RandomRectangles(Device* device) : rng_(20261211) {
        const uint32_t sizes[][2] = {{1, 1}, {4, 4}, {16, 8}, {32, 32}, {3, 5}};
        for (const auto& s : sizes)
            pool_.push_back(makeTexture(device, s[0], s[1], [&](uint32_t, uint32_t) {
                const uint32_t v = rng_();
                return (v & 3) == 0 ? 0u : v;  // some transparent black
            }));
    }
    ~RandomRectangles() {
        for (Texture*& t : pool_) plat::releaseRef(t);
    }
    RandomRectangles(const RandomRectangles&) = delete;
    RandomRectangles& operator=(const RandomRectangles&) = delete;

    // The quad of the last case, for messages.
    struct Placement {
        double x0 = 0, y0 = 0, w = 0, h = 0;
    };

    // Draws the next case into `fast` (fast roads on) and `general` (fast roads off), both
    // resized to kWidth x kHeight here.
    Placement next(Rasteriser& fast, Rasteriser& general) {
        const Format format = pick(3) == 0 ? Format::R5G6B5 : Format::X8R8G8B8;
        fast.resize(kWidth, kHeight, format);
        general.resize(kWidth, kHeight, format);
        fast.setFastPaths(true);
        general.setFastPaths(false);
        for (int by = 0; by < kHeight; by += 8)
            for (int bx = 0; bx < kWidth; bx += 8) {
                const uint32_t c = rng_();
                fast.clear(Rect{bx, by, bx + 8, by + 8}, c);
                general.clear(Rect{bx, by, bx + 8, by + 8}, c);
            }
        setDefaultPipelineState(state_, kWidth, kHeight);
        set(RenderState::CullMode, cull::None);
        stage(TextureStageState::ColorOp, textureOp::Modulate);
        stage(TextureStageState::ColorArg1, textureArg::Texture);
        stage(TextureStageState::ColorArg2, textureArg::Diffuse);
        stage(TextureStageState::AlphaOp, textureOp::Modulate);
        stage(TextureStageState::AlphaArg1, textureArg::Texture);
        stage(TextureStageState::AlphaArg2, textureArg::Diffuse);
        Texture* t = pool_[pick(static_cast<int>(pool_.size()))];
        state_.textures[0] = pick(8) == 0 ? nullptr : t;
        sampler(SamplerState::MagFilter, pick(4) ? filter::Linear : filter::Point);
        sampler(SamplerState::MinFilter, pick(2) ? filter::Linear : filter::Point);
        const uint32_t addresses[] = {address::Clamp, address::Wrap, address::Mirror,
                                      address::Border};
        sampler(SamplerState::AddressU, addresses[pick(4)]);
        sampler(SamplerState::AddressV, addresses[pick(4)]);
        sampler(SamplerState::BorderColor, rng_());
        const uint32_t blends[][3] = {{blend::One, blend::Zero, blendOp::Add},
                                      {blend::One, blend::One, blendOp::Add},
                                      {blend::SrcAlpha, blend::InvSrcAlpha, blendOp::Add},
                                      {blend::DestColor, blend::SrcColor, blendOp::Subtract},
                                      {blend::InvDestColor, blend::One, blendOp::Max}};
        const auto& b = blends[pick(5)];
        set(RenderState::AlphaBlendEnable, pick(5) != 0 ? 1 : 0);
        set(RenderState::SrcBlend, b[0]);
        set(RenderState::DestBlend, b[1]);
        set(RenderState::BlendOp, b[2]);
        set(RenderState::AlphaTestEnable, pick(3) == 0);
        set(RenderState::AlphaFunc, cmp::Greater);
        set(RenderState::AlphaRef, rng_() & 0xFF);
        set(RenderState::CullMode, pick(3) == 0 ? cull::Clockwise : cull::None);
        if (pick(4) == 0)
            state_.viewport =
                Viewport{static_cast<uint32_t>(pick(40)), static_cast<uint32_t>(pick(30)), 100, 80};
        // The rectangle: whole pixels (as sprites are placed), 1/256 steps or anything.
        const int kind = pick(3);
        const auto coord = [&](double lo, double hi) {
            const double v = uniform(lo, hi);
            if (kind == 0) return std::floor(v) - 0.5;
            if (kind == 1) return std::floor(v * 256) / 256;
            return v;
        };
        Placement p;
        p.x0 = coord(-30, 170);
        p.y0 = coord(-30, 130);
        p.w = pick(6) == 0 ? std::floor(uniform(0, 3)) : coord(0, 120);
        p.h = pick(6) == 0 ? std::floor(uniform(0, 3)) : coord(0, 90);
        const uint32_t tw = state_.textures[0] ? state_.textures[0]->width() : 1;
        const uint32_t th = state_.textures[0] ? state_.textures[0]->height() : 1;
        // Texture coordinates: one texel per pixel (a sprite) or anything.
        double u0, u1, v0, v1;
        if (pick(2) == 0) {
            u0 = pick(static_cast<int>(tw)) / static_cast<double>(tw);
            v0 = pick(static_cast<int>(th)) / static_cast<double>(th);
            u1 = u0 + p.w / tw;
            v1 = v0 + p.h / th;
        } else {
            u0 = uniform(-1, 2), u1 = uniform(-1, 2), v0 = uniform(-1, 2), v1 = uniform(-1, 2);
        }
        const uint32_t colour = pick(3) == 0 ? 0xFFFFFFFFu : rng_();
        const auto fx = [](double v) { return static_cast<float>(v); };
        const ScreenVertex corners[4] = {
            {fx(p.x0), fx(p.y0), 0, 1, colour, fx(u0), fx(v0)},
            {fx(p.x0), fx(p.y0 + p.h), 0, 1, colour, fx(u0), fx(v1)},
            {fx(p.x0 + p.w), fx(p.y0 + p.h), 0, 1, colour, fx(u1), fx(v1)},
            {fx(p.x0 + p.w), fx(p.y0), 0, 1, colour, fx(u1), fx(v0)}};
        // Any starting corner, either direction around.
        const int start = pick(4), dir = pick(2) ? 1 : 3;
        ScreenVertex q[4];
        for (int i = 0; i < 4; ++i) q[i] = corners[(start + i * dir) % 4];
        fast.prepare(state_);
        general.prepare(state_);
        fast.drawQuad(q[0], q[1], q[2], q[3]);
        general.drawQuad(q[0], q[1], q[2], q[3]);
        return p;
    }

  private:
    int pick(int n) { return static_cast<int>(rng_() % static_cast<uint32_t>(n)); }
    double uniform(double lo, double hi) {
        return std::uniform_real_distribution<double>(lo, hi)(rng_);
    }
    void set(RenderState s, uint32_t v) { state_.renderStates[static_cast<int>(s)] = v; }
    void stage(TextureStageState s, uint32_t v) { state_.stageStates[0][static_cast<int>(s)] = v; }
    void sampler(SamplerState s, uint32_t v) { state_.samplerStates[0][static_cast<int>(s)] = v; }

    std::mt19937 rng_;
    std::vector<Texture*> pool_;
    PipelineState state_;
};

}  // namespace drawtest
