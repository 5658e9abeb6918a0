/*
 * Runs a software graphics device over a rasteriser that owns the back buffer. configure validates
 * present parameters, sizes the rasteriser, unbinds textures and restores the default pipeline
 * state; reset goes through it. Each setter changes the live PipelineState, or, while a StateBlock
 * is being recorded, only stores the value in that block and marks it set. Loss follows the
 * application's activation: a full-screen device becomes Lost when deactivated and NeedsReset once
 * active, and present and beginScene refuse until reset succeeds. drawPrimitiveUp reads vertices
 * by the FVF layout, transforms untransformed positions through world, view, projection and the
 * viewport, and passes triangles or a quad to the rasteriser; present hands the back buffer to the
 * host.
 */
#include "platform/gfx/device.h"

#include <cmath>
#include <cstring>
#include <limits>
#include <new>

#include "platform/call_log.h"
#include "platform/gfx/rasteriser.h"
#include "platform/gfx/state_block.h"
#include "platform/host.h"
#include "platform/window.h"

namespace plat::gfx {
namespace {

// Largest back-buffer width or height configure accepts, checked before the rasteriser is sized.
constexpr uint32_t kMaxBackBufferSide = 4096;

// Only these two formats can be a back buffer; present maps R5G6B5 to its own pixel format and the
// other to X8R8G8B8.
bool isBackBufferFormat(Format f) {
    return f == Format::X8R8G8B8 || f == Format::R5G6B5;
}

}  // namespace

Device::Device(GraphicsSystem* system, DeviceType type, Window* focusWindow, uint32_t behaviour)
    : system_(system) {
    // The device holds a reference on its graphics system for its whole life; the destructor
    // releases it last.
    system_->addRef();
    // Kept for getCreationParameters and for the device type that createTexture's format check
    // passes on.
    creation_ = CreationParameters{type, focusWindow, behaviour};
}

Device::~Device() {
    // Drops the references bindTexture took on the bound textures, and any block still being
    // recorded.
    for (int stage = 0; stage < kMaxStages; ++stage) releaseRef(state_.textures[stage]);
    if (recording_) releaseRef(recording_);
    delete rasteriser_;
    // A full-screen device leaves full screen before the host's presenter is closed.
    if (!windowed_) host().setFullscreen(false);
    host().closePresenter();
    system_->release();
}

Result Device::configure(PresentParams& params) {
    DisplayMode display;
    // If the adapter's mode cannot be read, X8R8G8B8 is assumed, and a windowed back buffer of
    // unknown format gets it.
    if (failed(system_->getAdapterDisplayMode(display))) display.format = Format::X8R8G8B8;
    if (params.windowed && params.backBufferFormat == Format::Unknown)
        params.backBufferFormat = display.format;
    // Rejects a zero or over-4096 side, more than one back buffer, multisampling, any other
    // back-buffer format, and a refresh rate when windowed.
    if (params.backBufferWidth == 0 || params.backBufferHeight == 0 ||
        params.backBufferWidth > kMaxBackBufferSide ||
        params.backBufferHeight > kMaxBackBufferSide || params.backBufferCount > 1 ||
        params.multiSampleType != 0 || !isBackBufferFormat(params.backBufferFormat) ||
        (params.windowed && params.fullScreenRefreshRate != 0))
        return kInvalidCall;
    // The rasteriser is made by the first configure; later calls only resize it.
    if (!rasteriser_) {
        rasteriser_ = new (std::nothrow) Rasteriser();
        if (!rasteriser_) return kOutOfMemory;
    }
    // Width, height and format are recorded only after the resize succeeds, so a failure leaves
    // them as they were.
    if (!rasteriser_->resize(params.backBufferWidth, params.backBufferHeight,
                             params.backBufferFormat))
        return kOutOfMemory;
    // Zero back buffers is written back as one, so the caller's params show what was made.
    if (params.backBufferCount == 0) params.backBufferCount = 1;
    width_ = params.backBufferWidth;
    height_ = params.backBufferHeight;
    backFormat_ = params.backBufferFormat;
    // Every full-screen configure requests full screen; windowed is requested only when switching
    // from full screen.
    if (windowed_ != params.windowed || !params.windowed) host().setFullscreen(!params.windowed);
    windowed_ = params.windowed;
    // Unbinding every stage drops the device's texture references before the defaults, sized to
    // the new back buffer, are restored.
    for (uint32_t stage = 0; stage < kMaxStages; ++stage) bindTexture(stage, nullptr);
    setDefaultPipelineState(state_, width_, height_);
    // Bumps the settings counter, as bindTexture, setTransform and setViewport do.
    ++settingsChanges_;
    inScene_ = false;
    loss_ = Loss::None;
    // Only deactivations after this configure can make a full-screen device lost.
    deactivationsSeen_ = deactivationCount();
    return kOk;
}

bool Device::lost() {
    // A windowed device is never lost to the background, but a refused reset leaves any device
    // needing one, so that the caller sees the failure and tries again.
    if (windowed_) return loss_ == Loss::NeedsReset;
    // Lost on an inactive application, or on any deactivation since configure even if the
    // application is active again.
    if (loss_ == Loss::None && (!applicationActive() || deactivationCount() != deactivationsSeen_))
        loss_ = Loss::Lost;
    // Active again turns Lost into NeedsReset; a deactivation and reactivation between two calls
    // goes from None to NeedsReset in one call.
    if (loss_ == Loss::Lost && applicationActive()) loss_ = Loss::NeedsReset;
    return loss_ != Loss::None;
}

Result Device::testCooperativeLevel() {
    if (!lost()) return kOk;
    // Lost gives kDeviceLost and NeedsReset gives kDeviceNotReset.
    return loss_ == Loss::Lost ? kDeviceLost : kDeviceNotReset;
}

Result Device::reset(PresentParams& params) {
    noteCall("resetDevice");
    // lost() updates the state first; while still Lost the reset is refused and changes nothing.
    if (lost() && loss_ == Loss::Lost) return kDeviceLost;
    if (recording_ || defaultPoolObjects_ > 0) {
        // Objects of the old device memory are still alive: the device stays unusable until a
        // reset succeeds.
        loss_ = Loss::NeedsReset;
        return kInvalidCall;
    }
    const Result r = configure(params);
    // Any failed configure leaves the device needing a reset, so present and beginScene report the
    // loss, windowed or not, until a reset succeeds.
    if (failed(r)) loss_ = Loss::NeedsReset;
    return r;
}

Result Device::present() {
    // Loss takes precedence over being inside a scene.
    if (lost() || inScene_) return lost() ? kDeviceLost : kInvalidCall;
    FrameView frame;
    frame.pixels = rasteriser_->pixels();
    frame.width = static_cast<int>(width_);
    frame.height = static_cast<int>(height_);
    frame.pitch = rasteriser_->pitch();
    frame.format = backFormat_ == Format::R5G6B5 ? PixelFormat::R5G6B5 : PixelFormat::X8R8G8B8;
    // A failed host present returns kDeviceLost without changing the loss state.
    return host().present(frame) ? kOk : kDeviceLost;
}

Result Device::clear(uint32_t count, const Rect* rects, uint32_t flags, uint32_t colour, float z,
                     uint32_t stencil) {
    (void)z;
    (void)stencil;
    // Depth and stencil are ignored; the rects are validated even when the target flag is absent
    // and nothing is cleared.
    if (count > 0 && !rects) return kInvalidCall;
    if (!(flags & clearFlags::Target)) return kOk;
    const Viewport& vp = state_.viewport;
    // The viewport as a rectangle, right and bottom at x + width and y + height; every clear is
    // limited to it.
    const Rect view{static_cast<int32_t>(vp.x), static_cast<int32_t>(vp.y),
                    static_cast<int32_t>(vp.x + vp.width), static_cast<int32_t>(vp.y + vp.height)};
    if (count == 0) {
        // No rects means the whole viewport.
        rasteriser_->clear(view, colour);
        return kOk;
    }
    // Each rect is clamped to the viewport on all four sides before clearing.
    for (uint32_t i = 0; i < count; ++i) {
        Rect r = rects[i];
        if (r.left < view.left) r.left = view.left;
        if (r.top < view.top) r.top = view.top;
        if (r.right > view.right) r.right = view.right;
        if (r.bottom > view.bottom) r.bottom = view.bottom;
        rasteriser_->clear(r, colour);
    }
    return kOk;
}

Result Device::beginScene() {
    // Nested scenes are refused, and a lost device cannot start one.
    if (inScene_) return kInvalidCall;
    if (lost()) return kDeviceLost;
    inScene_ = true;
    return kOk;
}

Result Device::endScene() {
    if (!inScene_) return kInvalidCall;
    inScene_ = false;
    return kOk;
}

// --- Settings ---

Result Device::setRenderState(RenderState state, uint32_t value) {
    const int i = static_cast<int>(state);
    if (i >= static_cast<int>(RenderState::Count)) return kInvalidCall;
    // While recording, the value goes only into the block, so getRenderState still returns the
    // live value.
    if (recording_) {
        recording_->renderSet_[i] = true;
        recording_->values_.renderStates[i] = value;
    } else {
        change(state_.renderStates[i], value);
    }
    return kOk;
}

Result Device::getRenderState(RenderState state, uint32_t& value) const {
    const int i = static_cast<int>(state);
    if (i >= static_cast<int>(RenderState::Count)) return kInvalidCall;
    value = state_.renderStates[i];
    return kOk;
}

Result Device::setTextureStageState(uint32_t stage, TextureStageState state, uint32_t value) {
    const int i = static_cast<int>(state);
    if (stage >= kMaxStages || i >= static_cast<int>(TextureStageState::Count)) return kInvalidCall;
    if (recording_) {
        // The block's stage flags are flattened, kStageStates per stage: stage 1, state 3 is flag
        // kStageStates + 3.
        recording_->stageSet_[stage * StateBlock::kStageStates + i] = true;
        recording_->values_.stageStates[stage][i] = value;
    } else {
        change(state_.stageStates[stage][i], value);
    }
    return kOk;
}

Result Device::getTextureStageState(uint32_t stage, TextureStageState state,
                                    uint32_t& value) const {
    const int i = static_cast<int>(state);
    if (stage >= kMaxStages || i >= static_cast<int>(TextureStageState::Count)) return kInvalidCall;
    value = state_.stageStates[stage][i];
    return kOk;
}

Result Device::setSamplerState(uint32_t sampler, SamplerState state, uint32_t value) {
    const int i = static_cast<int>(state);
    if (sampler >= kMaxStages || i >= static_cast<int>(SamplerState::Count)) return kInvalidCall;
    if (recording_) {
        // Sampler flags are flattened the same way, kSamplerStates per sampler.
        recording_->samplerSet_[sampler * StateBlock::kSamplerStates + i] = true;
        recording_->values_.samplerStates[sampler][i] = value;
    } else {
        change(state_.samplerStates[sampler][i], value);
    }
    return kOk;
}

Result Device::getSamplerState(uint32_t sampler, SamplerState state, uint32_t& value) const {
    const int i = static_cast<int>(state);
    if (sampler >= kMaxStages || i >= static_cast<int>(SamplerState::Count)) return kInvalidCall;
    value = state_.samplerStates[sampler][i];
    return kOk;
}

void Device::bindTexture(uint32_t stage, Texture* texture) {
    Texture*& slot = state_.textures[stage];
    // Binding the same texture again changes nothing and is not counted as a settings change;
    // otherwise the new one is referenced before the old is released.
    if (slot == texture) return;
    if (texture) texture->addRef();
    releaseRef(slot);
    slot = texture;
    ++settingsChanges_;
}

Result Device::setTexture(uint32_t stage, Texture* texture) {
    if (stage >= kMaxStages) return kInvalidCall;
    // A system-memory texture cannot be bound; it serves as updateTexture's source.
    if (texture && texture->pool() == Pool::SystemMemory) return kInvalidCall;
    if (recording_) {
        // The block holds its own references on recorded textures, as the live state does on bound
        // ones.
        Texture*& slot = recording_->values_.textures[stage];
        recording_->textureSet_[stage] = true;
        if (slot != texture) {
            if (texture) texture->addRef();
            releaseRef(slot);
            slot = texture;
        }
        return kOk;
    }
    bindTexture(stage, texture);
    return kOk;
}

Result Device::getTexture(uint32_t stage, Texture** out) const {
    if (stage >= kMaxStages || !out) return kInvalidCall;
    *out = state_.textures[stage];
    // The caller receives a reference of its own; an empty stage gives nullptr.
    if (*out) (*out)->addRef();
    return kOk;
}

Result Device::setTransform(TransformType type, const Matrix& matrix) {
    const int i = static_cast<int>(type);
    if (i >= static_cast<int>(TransformType::Count)) return kInvalidCall;
    if (recording_) {
        recording_->transformSet_[i] = true;
        recording_->values_.transforms[i] = matrix;
    } else {
        state_.transforms[i] = matrix;
        ++settingsChanges_;
    }
    return kOk;
}

Result Device::getTransform(TransformType type, Matrix& out) const {
    const int i = static_cast<int>(type);
    if (i >= static_cast<int>(TransformType::Count)) return kInvalidCall;
    out = state_.transforms[i];
    return kOk;
}

Result Device::setViewport(const Viewport& viewport) {
    // A viewport must be non-empty and lie within the back buffer, checked also while recording.
    if (viewport.width == 0 || viewport.height == 0 || viewport.x + viewport.width > width_ ||
        viewport.y + viewport.height > height_)
        return kInvalidCall;
    if (recording_) {
        recording_->viewportSet_ = true;
        recording_->values_.viewport = viewport;
    } else {
        state_.viewport = viewport;
        ++settingsChanges_;
    }
    return kOk;
}

Result Device::getViewport(Viewport& out) const {
    out = state_.viewport;
    return kOk;
}

Result Device::setFvf(uint32_t fvf) {
    if (recording_) {
        recording_->fvfSet_ = true;
        recording_->values_.fvf = fvf;
    } else {
        change(state_.fvf, fvf);
    }
    return kOk;
}

Result Device::getFvf(uint32_t& fvf) const {
    fvf = state_.fvf;
    return kOk;
}

// --- State blocks ---

Result Device::beginStateBlock() {
    if (recording_) return kInvalidCall;
    // Setters write into this block until endStateBlock hands it out; a second begin while
    // recording is refused.
    recording_ = new (std::nothrow) StateBlock(this);
    return recording_ ? kOk : kOutOfMemory;
}

Result Device::endStateBlock(StateBlock** out) {
    if (!recording_ || !out) return kInvalidCall;
    // The block is indexed before the caller gets it, and the device keeps no pointer to it
    // afterward.
    recording_->index();
    *out = recording_;
    recording_ = nullptr;
    return kOk;
}

// --- Resources ---

namespace {

// Whether the adapter takes a texture of this size: within its largest, a power of two or
// square where it asks for one, within its aspect ratio.
bool textureSizeAllowed(const DeviceCaps& caps, uint32_t width, uint32_t height) {
    if (width == 0 || height == 0 || width > caps.maxTextureWidth || height > caps.maxTextureHeight)
        return false;
    if ((caps.textureCaps & textureCaps::Pow2) &&
        ((width & (width - 1)) != 0 || (height & (height - 1)) != 0))
        return false;
    if ((caps.textureCaps & textureCaps::SquareOnly) && width != height) return false;
    // An aspect limit of zero means none; with limit 8, 256x32 passes and 512x32 does not.
    return caps.maxTextureAspectRatio == 0 || (width <= height * caps.maxTextureAspectRatio &&
                                               height <= width * caps.maxTextureAspectRatio);
}

}  // namespace

Result Device::createTexture(uint32_t width, uint32_t height, uint32_t levels, uint32_t usageFlags,
                             Format format, Pool pool, Texture** out) {
    if (!out) return kInvalidCall;
    *out = nullptr;
    const DeviceCaps& caps = adapterProfile().caps;
    if (!textureSizeAllowed(caps, width, height)) return kInvalidCall;
    // Dynamic is the only usage accepted, and not for managed textures or on adapters without
    // dynamic textures.
    if (usageFlags & ~usage::Dynamic) return kInvalidCall;
    if ((usageFlags & usage::Dynamic) &&
        (pool == Pool::Managed || !(caps.caps2 & caps2::DynamicTextures)))
        return kInvalidCall;
    // Counts levels down to 1x1 along the longer side: 256x64 gives 9 (256, 128, ..., 2, 1).
    uint32_t chain = 1;
    for (uint32_t side = width > height ? width : height; side > 1; side >>= 1) ++chain;
    // Zero levels asks for the full chain.
    if (levels == 0) levels = chain;
    if (levels > chain || levels > Texture::kMaxLevels) return kInvalidCall;
    if (levels > 1 && !(caps.textureCaps & textureCaps::MipMap)) return kInvalidCall;
    DisplayMode display;
    if (failed(system_->getAdapterDisplayMode(display))) display.format = Format::X8R8G8B8;
    // An unsupported format gives kNotAvailable rather than kInvalidCall.
    if (!isTextureFormat(format) ||
        failed(system_->checkDeviceFormat(creation_.deviceType, display.format, usageFlags,
                                          ResourceType::Texture, format)))
        return kNotAvailable;
    auto* texture =
        new (std::nothrow) Texture(this, width, height, levels, usageFlags, format, pool);
    if (!texture) return kOutOfMemory;
    // A texture whose storage cannot be allocated is released at once, and *out stays nullptr.
    if (!texture->allocate()) {
        texture->release();
        return kOutOfMemory;
    }
    *out = texture;
    return kOk;
}

Result Device::updateTexture(Texture* source, Texture* destination) {
    noteCall("updateTexture");
    // Needs a system-memory source and default-pool destination of equal format and size, at least
    // as many source levels, and neither locked.
    if (!source || !destination || source->pool() != Pool::SystemMemory ||
        destination->pool() != Pool::Default || source->format() != destination->format() ||
        source->width() != destination->width() || source->height() != destination->height() ||
        source->levelCount() < destination->levelCount() || source->anyLocked() ||
        destination->anyLocked())
        return kInvalidCall;
    destination->copyLevelsFrom(*source);
    return kOk;
}

// --- Drawing ---

namespace {

// Where each part of a vertex lies, from the vertex format.
struct VertexLayout {
    bool transformed = false;  // x, y, z, 1/w in screen space
    // Byte offsets within a vertex; -1 when the format has no such part.
    int diffuseOffset = -1;
    int uvOffset = -1;
    // Bytes the format needs per vertex; drawPrimitiveUp refuses a smaller stride.
    uint32_t size = 0;
};

bool vertexLayout(uint32_t format, VertexLayout& out) {
    constexpr uint32_t known = fvf::Xyz | fvf::XyzRhw | fvf::Diffuse | fvf::Tex1;
    const bool xyz = (format & fvf::Xyz) != 0, rhw = (format & fvf::XyzRhw) != 0;
    // Exactly one kind of position, and no bits beyond the four known ones.
    if ((format & ~known) != 0 || xyz == rhw) return false;
    out.transformed = rhw;
    // A transformed position is four floats, an untransformed one three, then diffuse (4) and one
    // coordinate pair (8): XyzRhw, Diffuse and Tex1 make 28 bytes.
    uint32_t offset = rhw ? 16 : 12;
    if (format & fvf::Diffuse) {
        out.diffuseOffset = static_cast<int>(offset);
        offset += 4;
    }
    if (format & fvf::Tex1) {
        out.uvOffset = static_cast<int>(offset);
        offset += 8;
    }
    out.size = offset;
    return true;
}

struct Transform {
    double m[4][4];
};

// World, then view, then projection, in double, for row vectors: a position p becomes p x World x
// View x Projection.
Transform combined(const PipelineState& s) {
    Transform out{};
    const Matrix* ms[3] = {&s.transforms[static_cast<int>(TransformType::World)],
                           &s.transforms[static_cast<int>(TransformType::View)],
                           &s.transforms[static_cast<int>(TransformType::Projection)]};
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) out.m[r][c] = ms[0]->m[r][c];
    for (int k = 1; k < 3; ++k) {
        Transform next{};
        for (int r = 0; r < 4; ++r)
            for (int c = 0; c < 4; ++c)
                for (int i = 0; i < 4; ++i) next.m[r][c] += out.m[r][i] * ms[k]->m[i][c];
        out = next;
    }
    return out;
}

float readFloat(const uint8_t* p) {
    float f;
    std::memcpy(&f, p, 4);
    return f;
}

// Reads vertex `index`; untransformed positions go through `t` and the viewport. A vertex
// behind the eye (w <= 0) gets a position that drops its triangles. Every field is read on its
// own, at a fixed size.
ScreenVertex readVertex(const uint8_t* base, uint32_t index, uint32_t stride,
                        const VertexLayout& layout, const Transform& t, const Viewport& vp) {
    // The offset is computed in size_t, so index x stride is not cut to 32 bits.
    const uint8_t* p = base + static_cast<size_t>(index) * stride;
    ScreenVertex v{};
    // Without a diffuse part the colour is opaque white.
    v.diffuse = 0xFFFFFFFFu;
    if (layout.diffuseOffset >= 0) std::memcpy(&v.diffuse, p + layout.diffuseOffset, 4);
    if (layout.uvOffset >= 0) {
        v.u = readFloat(p + layout.uvOffset);
        v.v = readFloat(p + layout.uvOffset + 4);
    }
    // Pretransformed vertices are taken as screen coordinates as they stand.
    if (layout.transformed) {
        v.x = readFloat(p);
        v.y = readFloat(p + 4);
        v.z = readFloat(p + 8);
        v.rhw = readFloat(p + 12);
        return v;
    }
    const float pos[3] = {readFloat(p), readFloat(p + 4), readFloat(p + 8)};
    double clip[4];
    for (int c = 0; c < 4; ++c)
        clip[c] = pos[0] * t.m[0][c] + pos[1] * t.m[1][c] + pos[2] * t.m[2][c] + t.m[3][c];
    // The negated test also treats a NaN w as behind the eye.
    if (!(clip[3] > 0.0)) {
        v.x = v.y = std::numeric_limits<float>::quiet_NaN();
        return v;
    }
    // Positions far beyond any screen become NaN (dropping the triangle) rather than
    // overflowing the float.
    const auto narrow = [](double d) {
        return std::fabs(d) < 1e30 ? static_cast<float>(d)
                                   : std::numeric_limits<float>::quiet_NaN();
    };
    const double w = clip[3];
    // x/w of -1..1 maps across the viewport's width, y flipped so +1 is its top; with width 640
    // and x/w 0, x is vp.x + 320.
    v.x = narrow(vp.x + (clip[0] / w + 1.0) * vp.width * 0.5);
    v.y = narrow(vp.y + (1.0 - clip[1] / w) * vp.height * 0.5);
    // z/w of 0..1 maps to minZ..maxZ.
    v.z = narrow(vp.minZ + clip[2] / w * (vp.maxZ - vp.minZ));
    v.rhw = narrow(1.0 / w);
    return v;
}

}  // namespace

Result Device::drawPrimitiveUp(PrimitiveType type, uint32_t primitiveCount, const void* vertices,
                               uint32_t stride) {
    // Draws are refused outside a scene, with no vertices, a zero stride, or primitive counts of
    // zero or above kMaxPrimitivesPerDraw.
    if (!inScene_ || !vertices || stride == 0 || primitiveCount == 0 ||
        primitiveCount > kMaxPrimitivesPerDraw)
        return kInvalidCall;
    if (type != PrimitiveType::TriangleList && type != PrimitiveType::TriangleStrip &&
        type != PrimitiveType::TriangleFan)
        return kInvalidCall;
    VertexLayout layout;
    if (!vertexLayout(state_.fvf, layout) || stride < layout.size) return kInvalidCall;

    // The rasteriser reads the current state before any triangle of this draw.
    rasteriser_->prepare(state_);
    // Only untransformed positions read the combined transform (not even zeroed otherwise:
    // that was a tenth of a sprite's cost here).
    Transform t;
    if (!layout.transformed) t = combined(state_);
    const auto* base = static_cast<const uint8_t*>(vertices);
    auto vertex = [&](uint32_t i) {
        return readVertex(base, i, stride, layout, t, state_.viewport);
    };
    // A two-triangle fan is four vertices, given to the rasteriser as one quad.
    if (type == PrimitiveType::TriangleFan && primitiveCount == 2) {
        rasteriser_->drawQuad(vertex(0), vertex(1), vertex(2), vertex(3));
        return kOk;
    }
    for (uint32_t i = 0; i < primitiveCount; ++i) {
        switch (type) {
            case PrimitiveType::TriangleList:
                // A list takes three vertices per triangle.
                rasteriser_->drawTriangle(vertex(3 * i), vertex(3 * i + 1), vertex(3 * i + 2));
                break;
            case PrimitiveType::TriangleStrip:
                // Every second triangle swaps its first two vertices to keep the winding.
                if (i % 2 == 0)
                    rasteriser_->drawTriangle(vertex(i), vertex(i + 1), vertex(i + 2));
                else
                    rasteriser_->drawTriangle(vertex(i + 1), vertex(i), vertex(i + 2));
                break;
            default:
                // A fan shares vertex 0: triangle i is (0, i + 1, i + 2).
                rasteriser_->drawTriangle(vertex(0), vertex(i + 1), vertex(i + 2));
                break;
        }
    }
    return kOk;
}

// --- What the device is ---

Result Device::getDeviceCaps(DeviceCaps& out) const {
    return system_->getDeviceCaps(creation_.deviceType, out);
}

Result Device::getCreationParameters(CreationParameters& out) const {
    out = creation_;
    return kOk;
}

Result Device::getDisplayMode(DisplayMode& out) const {
    if (windowed_) return system_->getAdapterDisplayMode(out);
    out = DisplayMode{width_, height_, 60, backFormat_};  // full screen switched the display
    return kOk;
}

Result Device::getGraphicsSystem(GraphicsSystem** out) {
    if (!out) return kInvalidCall;
    // The caller gets a reference of its own on the graphics system.
    system_->addRef();
    *out = system_;
    return kOk;
}

uint32_t Device::backBufferPixel(int x, int y) const {
    return rasteriser_->pixel(x, y);
}

}  // namespace plat::gfx
