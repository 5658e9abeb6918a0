#pragma once
// State blocks: a recorded set of device settings that can be captured from the device and
// applied back to it.
//
// `Device::beginStateBlock` starts recording; until `Device::endStateBlock`, every setting call
// is stored in the block instead of changing the device. `capture` then re-reads the current
// device values of exactly the recorded settings, and `apply` sets them on the device. A block
// holds references to the device and to every texture it holds. Blocks live in the default
// pool: release them before `Device::reset`.

#include <bitset>
#include <cstdint>

#include "platform/gfx/pipeline_state.h"
#include "platform/result.h"

namespace plat::gfx {

class Device;

class StateBlock : public RefCounted {
  public:
    Result capture();
    Result apply();
    Result getDevice(Device** out);

  private:
    friend class Device;
    explicit StateBlock(Device* device);
    ~StateBlock() override;

    static constexpr int kRenderStates = static_cast<int>(RenderState::Count);
    static constexpr int kStageStates = static_cast<int>(TextureStageState::Count);
    static constexpr int kSamplerStates = static_cast<int>(SamplerState::Count);
    static constexpr int kTransforms = static_cast<int>(TransformType::Count);

    // What was recorded, and the values (the render, stage and sampler values and the vertex
    // format are read from here once, when recording ends; then they live in words_).
    std::bitset<kRenderStates> renderSet_;
    std::bitset<kMaxStages * kStageStates> stageSet_;
    std::bitset<kMaxStages * kSamplerStates> samplerSet_;
    std::bitset<kMaxStages> textureSet_;
    std::bitset<kTransforms> transformSet_;
    bool fvfSet_ = false;
    bool viewportSet_ = false;
    PipelineState values_;  // its textures hold references

    // Made when recording ends, so that capture and apply visit only what the block holds (a
    // few of hundreds of settings): every recorded render, stage and sampler state and the
    // vertex format as its place in the device's settings and its value here, side by side so
    // that each is one loop of copies; and the recorded texture stages and transforms.
    void index();
    static constexpr int kMaxWords =
        kRenderStates + kMaxStages * (kStageStates + kSamplerStates) + 1;
    uint32_t* deviceWords_[kMaxWords];  // into the device's settings (the block holds the device)
    uint32_t words_[kMaxWords];
    int wordCount_ = 0;
    uint8_t textureStages_[kMaxStages];
    uint8_t transformList_[kTransforms];
    int textureCount_ = 0, transformCount_ = 0;

    // The device's count of setting changes (Device::settingsChanges) when the block last
    // captured or applied: while the count stays there, the device holds the block's values,
    // and capturing or applying again would change nothing (a sprite batch drawing on its own
    // captures the same settings before every draw that it put back after the last one).
    uint64_t inStepAt_ = UINT64_MAX;

    Device* device_;  // a reference is held
};

}  // namespace plat::gfx
