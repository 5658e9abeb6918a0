// The device's life: losing it in full screen, the reset it then needs, resets refused while old
// objects live, scenes, and state blocks that record, capture and apply settings.
#include <gtest/gtest.h>

#include <ostream>

#include "gfx/gfx_fixture.h"
#include "platform/gfx/state_block.h"

namespace {

using namespace plat::gfx;

class DeviceTest : public GfxTest {
  protected:
    void deactivate() {
        host.setActive(false);
        pumpMessages();
    }
    void activate() {
        host.setActive(true);
        pumpMessages();
    }
    Texture* defaultPoolTexture() {
        Texture* t = nullptr;
        EXPECT_EQ(device->createTexture(16, 16, 1, 0, Format::A8R8G8B8, Pool::Default, &t),
                  plat::kOk);
        return t;
    }
};

TEST_F(DeviceTest, FullScreenDeviceIsLostInTheBackgroundUntilResetAfterReactivation) {
    openActiveWindow();
    createDevice(false);
    ASSERT_EQ(device->testCooperativeLevel(), plat::kOk);

    deactivate();
    EXPECT_EQ(device->testCooperativeLevel(), kDeviceLost);
    EXPECT_EQ(device->beginScene(), kDeviceLost);
    EXPECT_EQ(device->present(), kDeviceLost);
    PresentParams p = params(false);
    EXPECT_EQ(device->reset(p), kDeviceLost) << "a lost device cannot be reset in the background";

    activate();
    EXPECT_EQ(device->testCooperativeLevel(), kDeviceNotReset);
    EXPECT_EQ(device->beginScene(), kDeviceLost);

    // A live default-pool texture keeps the reset refused, and the device unusable.
    Texture* texture = defaultPoolTexture();
    p = params(false);
    EXPECT_EQ(device->reset(p), kInvalidCall);
    EXPECT_EQ(device->testCooperativeLevel(), kDeviceNotReset);
    plat::releaseRef(texture);

    p = params(false);
    EXPECT_EQ(device->reset(p), plat::kOk);
    EXPECT_EQ(device->testCooperativeLevel(), plat::kOk);
    EXPECT_EQ(device->beginScene(), plat::kOk);
    EXPECT_EQ(device->endScene(), plat::kOk);
    EXPECT_EQ(device->present(), plat::kOk);
}

TEST_F(DeviceTest, FullScreenDeviceIsLostByADeactivationItNeverSawWhileRunning) {
    openActiveWindow();
    createDevice(false);
    deactivate();
    activate();  // both happened between two calls of the game
    EXPECT_EQ(device->testCooperativeLevel(), kDeviceNotReset);
}

TEST_F(DeviceTest, WindowedDeviceIsNeverLostButARefusedResetLeavesItNeedingOne) {
    openActiveWindow();
    createDevice(true);
    deactivate();
    EXPECT_EQ(device->testCooperativeLevel(), plat::kOk);
    activate();

    Texture* texture = defaultPoolTexture();
    PresentParams p = params(false);
    ASSERT_EQ(device->reset(p), kInvalidCall);
    // The failed switch must show, or nobody would ever retry it.
    EXPECT_EQ(device->testCooperativeLevel(), kDeviceNotReset);
    EXPECT_EQ(device->beginScene(), kDeviceLost);
    plat::releaseRef(texture);

    p = params(false);
    EXPECT_EQ(device->reset(p), plat::kOk);
    EXPECT_EQ(device->testCooperativeLevel(), plat::kOk);
    EXPECT_EQ(device->backBufferFormat(), Format::R5G6B5);
}

TEST_F(DeviceTest, ResetGivesTheBackBufferAndPutsSettingsBack) {
    openActiveWindow();
    createDevice(true);
    ASSERT_EQ(device->setRenderState(RenderState::AlphaBlendEnable, 1), plat::kOk);
    PresentParams p = params(false);
    ASSERT_EQ(device->reset(p), plat::kOk);
    EXPECT_EQ(device->backBufferWidth(), 320u);
    EXPECT_EQ(device->backBufferHeight(), 240u);
    EXPECT_EQ(device->backBufferFormat(), Format::R5G6B5);
    uint32_t value = 1;
    ASSERT_EQ(device->getRenderState(RenderState::AlphaBlendEnable, value), plat::kOk);
    EXPECT_EQ(value, 0u);
}

TEST_F(DeviceTest, ScenesPairUp) {
    createDevice(true);
    EXPECT_EQ(device->endScene(), kInvalidCall);
    EXPECT_EQ(device->beginScene(), plat::kOk);
    EXPECT_EQ(device->beginScene(), kInvalidCall);
    EXPECT_EQ(device->present(), kInvalidCall) << "present inside a scene";
    EXPECT_EQ(device->endScene(), plat::kOk);
    EXPECT_EQ(device->present(), plat::kOk);
}

TEST_F(DeviceTest, StateBlockRecordsCapturesAndAppliesOnlyItsSettings) {
    createDevice(true);
    EXPECT_EQ(device->endStateBlock(nullptr), kInvalidCall);
    ASSERT_EQ(device->beginStateBlock(), plat::kOk);
    EXPECT_EQ(device->beginStateBlock(), kInvalidCall);
    // Recorded, not set.
    ASSERT_EQ(device->setRenderState(RenderState::SrcBlend, blend::DestColor), plat::kOk);
    ASSERT_EQ(device->setRenderState(RenderState::DestBlend, blend::SrcColor), plat::kOk);
    StateBlock* block = nullptr;
    ASSERT_EQ(device->endStateBlock(&block), plat::kOk);
    ASSERT_NE(block, nullptr);
    uint32_t src = 0, dest = 0, ref = 0;
    device->getRenderState(RenderState::SrcBlend, src);
    EXPECT_NE(src, blend::DestColor) << "recording must not change the device";

    ASSERT_EQ(block->apply(), plat::kOk);
    device->getRenderState(RenderState::SrcBlend, src);
    device->getRenderState(RenderState::DestBlend, dest);
    EXPECT_EQ(src, blend::DestColor);
    EXPECT_EQ(dest, blend::SrcColor);

    // Capture takes the current values of exactly the recorded settings.
    device->setRenderState(RenderState::SrcBlend, blend::SrcAlpha);
    device->setRenderState(RenderState::DestBlend, blend::InvSrcAlpha);
    device->setRenderState(RenderState::AlphaRef, 0x7F);
    ASSERT_EQ(block->capture(), plat::kOk);
    device->setRenderState(RenderState::SrcBlend, blend::Zero);
    device->setRenderState(RenderState::DestBlend, blend::Zero);
    device->setRenderState(RenderState::AlphaRef, 0x10);
    ASSERT_EQ(block->apply(), plat::kOk);
    device->getRenderState(RenderState::SrcBlend, src);
    device->getRenderState(RenderState::DestBlend, dest);
    device->getRenderState(RenderState::AlphaRef, ref);
    EXPECT_EQ(src, blend::SrcAlpha);
    EXPECT_EQ(dest, blend::InvSrcAlpha);
    EXPECT_EQ(ref, 0x10u) << "a setting the block never recorded is left alone";

    // A live block, like a default-pool texture, keeps a reset refused.
    PresentParams p = params(true);
    EXPECT_EQ(device->reset(p), kInvalidCall);
    plat::releaseRef(block);
    p = params(true);
    EXPECT_EQ(device->reset(p), plat::kOk);
}

// One setting of each kind a state block holds, as the device reports them.
struct Reading {
    uint32_t render, stage, sampler, fvf;
    Texture* texture;
    float view;
    uint32_t viewportX;
    bool operator==(const Reading&) const = default;
    friend std::ostream& operator<<(std::ostream& out, const Reading& r) {
        return out << "render " << r.render << ", stage " << r.stage << ", sampler " << r.sampler
                   << ", fvf " << r.fvf << ", texture " << r.texture << ", view " << r.view
                   << ", viewport x " << r.viewportX;
    }
};

// Every kind of setting a block can hold, on stages other than the first and next to settings
// it does not hold: recorded without changing the device, applied, captured, applied again.
TEST_F(DeviceTest, StateBlockHoldsEveryKindOfSettingAndOnlyThose) {
    createDevice(true);
    Texture* recorded = defaultPoolTexture();
    Texture* other = defaultPoolTexture();
    Matrix view;
    view.m[3][0] = 5.0f;
    const Viewport port{1, 2, 30, 40, 0.25f, 0.75f};

    ASSERT_EQ(device->beginStateBlock(), plat::kOk);
    device->setRenderState(RenderState::NPatchSegments, 7);
    device->setTextureStageState(3, TextureStageState::ColorArg1, textureArg::Diffuse);
    device->setSamplerState(7, SamplerState::MipFilter, filter::Linear);
    device->setTexture(2, recorded);
    device->setTransform(TransformType::View, view);
    device->setViewport(port);
    device->setFvf(fvf::Xyz | fvf::Diffuse);
    StateBlock* block = nullptr;
    ASSERT_EQ(device->endStateBlock(&block), plat::kOk);

    const auto read = [&] {
        Reading r{};
        device->getRenderState(RenderState::NPatchSegments, r.render);
        device->getTextureStageState(3, TextureStageState::ColorArg1, r.stage);
        device->getSamplerState(7, SamplerState::MipFilter, r.sampler);
        device->getFvf(r.fvf);
        Texture* held = nullptr;
        device->getTexture(2, &held);
        r.texture = held;  // only compared
        plat::releaseRef(held);
        Matrix m;
        device->getTransform(TransformType::View, m);
        r.view = m.m[3][0];
        Viewport v;
        device->getViewport(v);
        r.viewportX = v.x;
        return r;
    };
    // The settings beside the recorded ones, which the block must leave alone.
    const auto setNeighbours = [&](uint32_t value) {
        device->setRenderState(RenderState::AdaptiveTessellation, value);
        device->setTextureStageState(3, TextureStageState::ColorArg2, value);
        device->setTextureStageState(4, TextureStageState::ColorArg1, value);
        device->setSamplerState(7, SamplerState::MinFilter, value);
        device->setSamplerState(6, SamplerState::MipFilter, value);
    };
    const auto expectNeighbours = [&](uint32_t value) {
        uint32_t v = 0;
        device->getRenderState(RenderState::AdaptiveTessellation, v);
        EXPECT_EQ(v, value);
        device->getTextureStageState(3, TextureStageState::ColorArg2, v);
        EXPECT_EQ(v, value);
        device->getTextureStageState(4, TextureStageState::ColorArg1, v);
        EXPECT_EQ(v, value);
        device->getSamplerState(7, SamplerState::MinFilter, v);
        EXPECT_EQ(v, value);
        device->getSamplerState(6, SamplerState::MipFilter, v);
        EXPECT_EQ(v, value);
    };

    const Reading r = read();
    EXPECT_NE(r.render, 7u);
    EXPECT_EQ(r.texture, nullptr) << "recording must not change the device";

    setNeighbours(11);
    ASSERT_EQ(block->apply(), plat::kOk);
    EXPECT_EQ(read(), (Reading{7u, textureArg::Diffuse, filter::Linear, fvf::Xyz | fvf::Diffuse,
                               recorded, 5.0f, 1u}));
    expectNeighbours(11);

    // Capture the device's values of the same settings, change them, apply the captured ones.
    device->setRenderState(RenderState::NPatchSegments, 8);
    device->setTextureStageState(3, TextureStageState::ColorArg1, textureArg::Texture);
    device->setSamplerState(7, SamplerState::MipFilter, filter::Point);
    device->setTexture(2, other);
    view.m[3][0] = 6.0f;
    device->setTransform(TransformType::View, view);
    device->setViewport(Viewport{3, 0, 10, 10, 0.0f, 1.0f});
    device->setFvf(fvf::XyzRhw);
    ASSERT_EQ(block->capture(), plat::kOk);
    device->setRenderState(RenderState::NPatchSegments, 9);
    device->setTextureStageState(3, TextureStageState::ColorArg1, textureArg::Current);
    device->setSamplerState(7, SamplerState::MipFilter, filter::None);
    device->setTexture(2, nullptr);
    device->setTransform(TransformType::View, Matrix{});
    device->setViewport(port);
    device->setFvf(0);
    setNeighbours(12);
    ASSERT_EQ(block->apply(), plat::kOk);
    EXPECT_EQ(read(),
              (Reading{8u, textureArg::Texture, filter::Point, fvf::XyzRhw, other, 6.0f, 3u}));
    expectNeighbours(12);

    device->setTexture(2, nullptr);
    plat::releaseRef(block);
    plat::releaseRef(recorded);
    plat::releaseRef(other);
    EXPECT_EQ(device->defaultPoolObjects(), 0);
}
// Two blocks holding the same settings, used the way a sprite batch brackets a draw (capture
// one, apply the other, apply the first again), with the device changed in between by setting
// calls, by the other block and by nothing at all: every capture reads what the device holds
// and every apply leaves the block's values on the device.
TEST_F(DeviceTest, BlocksHoldingTheSameSettingsFollowEveryChange) {
    createDevice(true);
    Texture* sheet = defaultPoolTexture();
    Texture* other = defaultPoolTexture();
    // A block of the source blend factor and (unless `withTexture` is false) the stage-0
    // texture.
    const auto record = [&](uint32_t src, Texture* texture, bool withTexture = true) {
        EXPECT_EQ(device->beginStateBlock(), plat::kOk);
        device->setRenderState(RenderState::SrcBlend, src);
        if (withTexture) device->setTexture(0, texture);
        StateBlock* block = nullptr;
        EXPECT_EQ(device->endStateBlock(&block), plat::kOk);
        return block;
    };
    StateBlock* saved = record(blend::Zero, nullptr);
    StateBlock* sprite = record(blend::SrcAlpha, sheet);
    const auto expectDevice = [&](uint32_t src, Texture* texture, const char* when) {
        uint32_t v = 0;
        device->getRenderState(RenderState::SrcBlend, v);
        EXPECT_EQ(v, src) << when;
        Texture* held = nullptr;
        device->getTexture(0, &held);
        EXPECT_EQ(held, texture) << when;
        plat::releaseRef(held);
    };

    device->setRenderState(RenderState::SrcBlend, blend::One);
    device->setTexture(0, other);
    saved->capture();
    sprite->apply();
    expectDevice(blend::SrcAlpha, sheet, "the batch's own settings");
    saved->apply();
    expectDevice(blend::One, other, "put back");

    // Nothing changed since: the same again.
    saved->capture();
    sprite->apply();
    expectDevice(blend::SrcAlpha, sheet, "again, the batch's own settings");
    saved->apply();
    expectDevice(blend::One, other, "again, put back");

    // A setting set to the value it has, then to another one.
    device->setRenderState(RenderState::SrcBlend, blend::One);
    saved->capture();
    saved->apply();
    expectDevice(blend::One, other, "set to the same value");
    device->setRenderState(RenderState::SrcBlend, blend::DestColor);
    device->setTexture(0, nullptr);
    saved->capture();
    sprite->apply();
    saved->apply();
    expectDevice(blend::DestColor, nullptr, "changed by setting calls");

    // Changed by the other block only.
    sprite->apply();
    saved->capture();
    device->setRenderState(RenderState::SrcBlend, blend::Zero);
    saved->apply();
    expectDevice(blend::SrcAlpha, sheet, "captured after the other block applied");
    sprite->capture();  // in step: the device holds the sprite block's values
    device->setRenderState(RenderState::SrcBlend, blend::InvSrcAlpha);
    sprite->apply();
    expectDevice(blend::SrcAlpha, sheet, "applied after a setting call");

    // Only the texture changed, by setting calls.
    saved->capture();
    saved->apply();
    device->setTexture(0, other);
    saved->capture();
    device->setTexture(0, nullptr);
    saved->apply();
    expectDevice(blend::SrcAlpha, other, "a texture set on its own");

    // Blocks without a texture: only their values tell them apart.
    StateBlock* savedWords = record(blend::Zero, nullptr, false);
    StateBlock* spriteWords = record(blend::SrcAlpha, nullptr, false);
    for (const uint32_t src : {blend::One, blend::One, blend::DestColor}) {
        device->setRenderState(RenderState::SrcBlend, src);
        savedWords->capture();
        spriteWords->apply();
        expectDevice(blend::SrcAlpha, other, "values only, the batch's own");
        savedWords->apply();
        expectDevice(src, other, "values only, put back");
    }
    plat::releaseRef(savedWords);
    plat::releaseRef(spriteWords);

    device->setTexture(0, nullptr);
    plat::releaseRef(saved);
    plat::releaseRef(sprite);
    plat::releaseRef(sheet);
    plat::releaseRef(other);
    EXPECT_EQ(device->defaultPoolObjects(), 0);
}

}  // namespace
