#include "platform/gfx/state_block.h"

#include "platform/gfx/device.h"
#include "platform/gfx/result_codes.h"
#include "platform/gfx/texture.h"

namespace plat::gfx {

StateBlock::StateBlock(Device* device) : device_(device) {
    device_->addRef();
    device_->defaultPoolObjectCreated();
}

StateBlock::~StateBlock() {
    for (Texture*& t : values_.textures) releaseRef(t);
    device_->defaultPoolObjectDestroyed();
    device_->release();
}

void StateBlock::index() {
    renderCount_ = stageCount_ = samplerCount_ = 0;
    for (int i = 0; i < kRenderStates; ++i)
        if (renderSet_[i]) renderList_[renderCount_++] = static_cast<uint16_t>(i);
    for (int i = 0; i < kMaxStages * kStageStates; ++i)
        if (stageSet_[i]) stageList_[stageCount_++] = static_cast<uint16_t>(i);
    for (int i = 0; i < kMaxStages * kSamplerStates; ++i)
        if (samplerSet_[i]) samplerList_[samplerCount_++] = static_cast<uint16_t>(i);
}

Result StateBlock::capture() {
    const PipelineState& now = device_->pipeline();
    for (int k = 0; k < renderCount_; ++k)
        values_.renderStates[renderList_[k]] = now.renderStates[renderList_[k]];
    for (int k = 0; k < stageCount_; ++k) {
        const int stage = stageList_[k] / kStageStates, i = stageList_[k] % kStageStates;
        values_.stageStates[stage][i] = now.stageStates[stage][i];
    }
    for (int k = 0; k < samplerCount_; ++k) {
        const int stage = samplerList_[k] / kSamplerStates, i = samplerList_[k] % kSamplerStates;
        values_.samplerStates[stage][i] = now.samplerStates[stage][i];
    }
    for (int stage = 0; stage < kMaxStages; ++stage) {
        if (textureSet_[stage] && values_.textures[stage] != now.textures[stage]) {
            if (now.textures[stage]) now.textures[stage]->addRef();
            releaseRef(values_.textures[stage]);
            values_.textures[stage] = now.textures[stage];
        }
    }
    for (int i = 0; i < kTransforms; ++i)
        if (transformSet_[i]) values_.transforms[i] = now.transforms[i];
    if (fvfSet_) values_.fvf = now.fvf;
    if (viewportSet_) values_.viewport = now.viewport;
    return kOk;
}

Result StateBlock::apply() {
    PipelineState& now = device_->pipeline();
    for (int k = 0; k < renderCount_; ++k)
        now.renderStates[renderList_[k]] = values_.renderStates[renderList_[k]];
    for (int k = 0; k < stageCount_; ++k) {
        const int stage = stageList_[k] / kStageStates, i = stageList_[k] % kStageStates;
        now.stageStates[stage][i] = values_.stageStates[stage][i];
    }
    for (int k = 0; k < samplerCount_; ++k) {
        const int stage = samplerList_[k] / kSamplerStates, i = samplerList_[k] % kSamplerStates;
        now.samplerStates[stage][i] = values_.samplerStates[stage][i];
    }
    for (int stage = 0; stage < kMaxStages; ++stage)
        if (textureSet_[stage])
            device_->bindTexture(static_cast<uint32_t>(stage), values_.textures[stage]);
    for (int i = 0; i < kTransforms; ++i)
        if (transformSet_[i]) now.transforms[i] = values_.transforms[i];
    if (fvfSet_) now.fvf = values_.fvf;
    if (viewportSet_) now.viewport = values_.viewport;
    return kOk;
}

Result StateBlock::getDevice(Device** out) {
    if (!out) return kInvalidCall;
    device_->addRef();
    *out = device_;
    return kOk;
}

}  // namespace plat::gfx
