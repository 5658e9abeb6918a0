/*
 * Keeps every level of a texture in one byte buffer, at offsets computed from each level's padded
 * pitch. For formats other than A8R8G8B8 outside system memory, it also keeps a decoded 0xAARRGGBB
 * copy of level 0 for sampling. Locking hands out a pointer into the buffer and marks the level
 * locked, and unlocking level 0 decodes the copy again. A version number, drawn from one counter
 * shared by every texture, changes whenever level 0 may be rewritten, so caches keyed by it notice
 * new texels.
 */
#include "platform/gfx/texture.h"

#include <atomic>
#include <cstddef>
#include <cstring>
#include <new>

#include "platform/gfx/device.h"
#include "platform/gfx/result_codes.h"

namespace plat::gfx {

Texture::Texture(Device* device, uint32_t width, uint32_t height, uint32_t levels, uint32_t usage,
                 Format format, Pool pool)
    : device_(device),
      width_(width),
      height_(height),
      levelCount_(levels),
      usage_(usage),
      format_(format),
      pool_(pool) {
    // The device reference is released in the destructor; default-pool textures are also counted
    // by the device.
    device_->addRef();
    if (pool_ == Pool::Default) device_->defaultPoolObjectCreated();
}

Texture::~Texture() {
    if (pool_ == Pool::Default) device_->defaultPoolObjectDestroyed();
    device_->release();
}

void Texture::newVersion() {
    // Each call yields a value no texture has had, starting at 1, so a version is never 0; relaxed
    // ordering still keeps every value distinct.
    static std::atomic<uint64_t> last{0};
    version_ = last.fetch_add(1, std::memory_order_relaxed) + 1;
}

bool Texture::allocate() {
    newVersion();
    size_t total = 0;
    // Levels lie back to back: a 5x3 A8R8G8B8 texture with 2 levels puts level 0 at 0 (20-byte
    // pitch, 60 bytes) and level 1 (2x1) at 60 (8 bytes), 68 in total.
    for (uint32_t level = 0; level < levelCount_; ++level) {
        offsets_[level] = static_cast<uint32_t>(total);
        total += static_cast<size_t>(levelPitch(level)) * levelHeight(level);
    }
    // A failed allocation is reported as false instead of an exception; storage starts
    // zero-filled.
    try {
        storage_.assign(total, 0);
        // A8R8G8B8 storage is sampled as it stands, and system-memory textures are never sampled,
        // so only the remaining cases get a decoded copy.
        if (format_ != Format::A8R8G8B8 && pool_ != Pool::SystemMemory) {
            sampleCopy_.assign(static_cast<size_t>(width_) * height_, 0);
            refreshSampleCopy();
        }
    } catch (const std::bad_alloc&) {
        return false;
    }
    return true;
}

uint32_t Texture::levelWidth(uint32_t level) const {
    const uint32_t w = width_ >> level;
    // A side that reaches zero stays at 1: width 8 gives 8, 4, 2, 1, 1 over five levels.
    return w ? w : 1;
}

uint32_t Texture::levelHeight(uint32_t level) const {
    const uint32_t h = height_ >> level;
    return h ? h : 1;
}

uint32_t Texture::levelPitch(uint32_t level) const {
    // Rows start on 4-byte boundaries.
    const uint32_t bytes = levelWidth(level) * static_cast<uint32_t>(bytesPerPixel(format_));
    // Rounds up to a multiple of 4: a 3-texel row of 2-byte texels is 6 bytes, padded to 8.
    return (bytes + 3) & ~3u;
}

Result Texture::getLevelDesc(uint32_t level, LevelDesc& out) const {
    if (level >= levelCount_) return kInvalidCall;
    out.format = format_;
    out.usage = usage_;
    out.pool = pool_;
    out.width = levelWidth(level);
    out.height = levelHeight(level);
    return kOk;
}

Result Texture::lockRect(uint32_t level, LockedRect& out, const Rect* rect, uint32_t flags) {
    (void)flags;
    if (level >= levelCount_) return kInvalidCall;
    if (pool_ == Pool::Default && !(usage_ & usage::Dynamic)) return kInvalidCall;
    // One bit per level in lockedMask_ refuses a second lock on the same level until unlockRect
    // clears it.
    if (lockedMask_ & (1u << level)) return kInvalidCall;
    const int32_t w = static_cast<int32_t>(levelWidth(level));
    const int32_t h = static_cast<int32_t>(levelHeight(level));
    Rect r{0, 0, w, h};
    if (rect) {
        r = *rect;
        if (r.left < 0 || r.top < 0 || r.right > w || r.bottom > h || r.left >= r.right ||
            r.top >= r.bottom)
            return kInvalidCall;
    }
    lockedMask_ |= 1u << level;
    // Only level 0 is sampled, so only its lock gives a new version, and caches keyed by the old
    // one then miss.
    if (level == 0) newVersion();
    out.pitch = static_cast<int32_t>(levelPitch(level));
    // Points at the rectangle's top-left texel; the pitch is the whole level's, so the rectangle's
    // rows stay pitch bytes apart.
    out.bits = levelBits(level) + static_cast<size_t>(r.top) * levelPitch(level) +
               static_cast<size_t>(r.left) * bytesPerPixel(format_);
    return kOk;
}

Result Texture::unlockRect(uint32_t level) {
    if (level >= levelCount_ || !(lockedMask_ & (1u << level))) return kInvalidCall;
    lockedMask_ &= ~(1u << level);
    // Texels written while level 0 was locked reach the sampled copy only here.
    if (level == 0) refreshSampleCopy();
    return kOk;
}

Result Texture::getDevice(Device** out) {
    if (!out) return kInvalidCall;
    device_->addRef();
    *out = device_;
    return kOk;
}

const uint32_t* Texture::samplePixels() const {
    // Level 0 sits at offset 0 and A8R8G8B8 already has the sampled layout, so the storage is
    // returned as it is.
    if (format_ == Format::A8R8G8B8) return reinterpret_cast<const uint32_t*>(storage_.data());
    return sampleCopy_.data();
}

void Texture::refreshSampleCopy() {
    // The copy is empty when none was allocated (A8R8G8B8 or system memory), and then there is
    // nothing to decode.
    if (sampleCopy_.empty()) return;
    const int bpp = bytesPerPixel(format_);
    for (uint32_t y = 0; y < height_; ++y) {
        const uint8_t* row = storage_.data() + static_cast<size_t>(y) * levelPitch(0);
        uint32_t* out = sampleCopy_.data() + static_cast<size_t>(y) * width_;
        for (uint32_t x = 0; x < width_; ++x) out[x] = decodePixel(format_, row + x * bpp);
    }
}

void Texture::copyLevelsFrom(const Texture& source) {
    for (uint32_t level = 0; level < levelCount_; ++level) {
        const size_t bytes = static_cast<size_t>(levelPitch(level)) * levelHeight(level);
        // Copies whole padded levels from the source's own offsets; with the same format and
        // level-0 size, both sides have the same pitches.
        std::memcpy(levelBits(level), source.storage_.data() + source.offsets_[level], bytes);
    }
    refreshSampleCopy();
    // The copy rewrote level 0, so it gets a new version.
    newVersion();
}

}  // namespace plat::gfx
