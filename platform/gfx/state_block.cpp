/*
 * Records which device settings a block holds and copies exactly those between the block and the
 * device's pipeline state. index builds flat tables of addresses into the device's settings beside
 * the block's values, so capture and apply are short copy loops. Both return at once while the
 * device's change count still equals inStepAt_, the count they last left behind. Textures are held
 * by reference: capture swaps references, and apply binds through the device.
 */
#include "platform/gfx/state_block.h"

#include "platform/gfx/device.h"
#include "platform/gfx/result_codes.h"
#include "platform/gfx/texture.h"

namespace plat::gfx {

// The block holds a device reference for its whole life and is counted as a default-pool object,
// so the device's reset refuses while it lives.
StateBlock::StateBlock(Device* device) : device_(device) {
    device_->addRef();
    device_->defaultPoolObjectCreated();
}

StateBlock::~StateBlock() {
    // The texture references held in the slots are dropped before the device reference, which goes
    // last.
    for (Texture*& t : values_.textures) releaseRef(t);
    device_->defaultPoolObjectDestroyed();
    device_->release();
}

void StateBlock::index() {
    PipelineState& device = device_->pipeline();
    // The counters restart at zero, so calling index again replaces the tables rather than
    // appending to them.
    wordCount_ = textureCount_ = transformCount_ = 0;
    // Pairs a device setting's address with its value at the same index; every word comes from
    // values_ now, so values_ must already hold the recorded values.
    const auto add = [&](uint32_t& deviceWord, uint32_t value) {
        deviceWords_[wordCount_] = &deviceWord;
        words_[wordCount_++] = value;
    };
    for (int i = 0; i < kRenderStates; ++i)
        if (renderSet_[i]) add(device.renderStates[i], values_.renderStates[i]);
    for (int stage = 0; stage < kMaxStages; ++stage) {
        for (int i = 0; i < kStageStates; ++i)
            if (stageSet_[stage * kStageStates + i])
                add(device.stageStates[stage][i], values_.stageStates[stage][i]);
        for (int i = 0; i < kSamplerStates; ++i)
            if (samplerSet_[stage * kSamplerStates + i])
                add(device.samplerStates[stage][i], values_.samplerStates[stage][i]);
        if (textureSet_[stage]) textureStages_[textureCount_++] = static_cast<uint8_t>(stage);
    }
    if (fvfSet_) add(device.fvf, values_.fvf);
    for (int i = 0; i < kTransforms; ++i)
        if (transformSet_[i]) transformList_[transformCount_++] = static_cast<uint8_t>(i);
}

Result StateBlock::capture() {
    // In step with the device: its values are already the device's.
    if (inStepAt_ == device_->settingsChanges()) return kOk;
    const PipelineState& now = device_->pipeline();
    // Reads the device's current value of each recorded word through its stored address.
    for (int k = 0, n = wordCount_; k < n; ++k) words_[k] = *deviceWords_[k];
    for (int k = 0; k < textureCount_; ++k) {
        const int stage = textureStages_[k];
        // Only a slot that differs touches references: the device's texture gains one and the
        // block's old one is released.
        if (values_.textures[stage] != now.textures[stage]) {
            if (now.textures[stage]) now.textures[stage]->addRef();
            releaseRef(values_.textures[stage]);
            values_.textures[stage] = now.textures[stage];
        }
    }
    for (int k = 0; k < transformCount_; ++k)
        values_.transforms[transformList_[k]] = now.transforms[transformList_[k]];
    if (viewportSet_) values_.viewport = now.viewport;
    // Capture changes nothing on the device, so after it a capture or apply returns at once until
    // another setting changes.
    inStepAt_ = device_->settingsChanges();
    return kOk;
}

Result StateBlock::apply() {
    // In step with the device: applying would change nothing.
    if (inStepAt_ == device_->settingsChanges()) return kOk;
    PipelineState& now = device_->pipeline();
    for (int k = 0, n = wordCount_; k < n; ++k) *deviceWords_[k] = words_[k];
    for (int k = 0; k < textureCount_; ++k)
        device_->bindTexture(textureStages_[k], values_.textures[textureStages_[k]]);
    for (int k = 0; k < transformCount_; ++k)
        now.transforms[transformList_[k]] = values_.transforms[transformList_[k]];
    if (viewportSet_) now.viewport = values_.viewport;
    // Notes the change first and then reads the new count, so the block counts as in step with
    // what it just set.
    device_->settingsChanged();
    inStepAt_ = device_->settingsChanges();
    return kOk;
}

Result StateBlock::getDevice(Device** out) {
    // A null out is refused; otherwise the caller receives an added device reference.
    if (!out) return kInvalidCall;
    device_->addRef();
    *out = device_;
    return kOk;
}

}  // namespace plat::gfx
