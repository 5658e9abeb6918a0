// Fuzzes the bitmap reader and the texture loader behind it. Every input goes through the reader,
// then what it accepts through the colour key, the format choice, the copy into a top level and
// one box-filtered level below it; small images also through the whole loader, file included,
// on a device made once.
//
// Inputs are capped at 64 KiB and images at 256 x 256 declared pixels: the reader's handling of
// huge sides is covered by its tests, and a fuzzer that spends its time clearing 256 MiB images
// finds nothing else.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "render/facility/bmp_reader.h"
#include "render/facility/format_choice.h"
#include "render/facility/mip_chain.h"
#include "render/facility/texel_copy.h"
#include "render/facility/texture_loader.h"
#include "tests/fuzz/fuzz_support.h"

using namespace texload;

namespace {

constexpr size_t kMaxInput = 64 * 1024;
constexpr uint64_t kMaxDeclaredPixels = 256 * 256;

int32_t le(const uint8_t* p, int bytes) {
    uint32_t v = 0;
    for (int i = 0; i < bytes; ++i) v |= static_cast<uint32_t>(p[i]) << (8 * i);
    return bytes == 2 ? static_cast<int16_t>(v) : static_cast<int32_t>(v);
}

// The width times height the bitmap header declares, or 0 where there is none to read.
uint64_t declaredPixels(const uint8_t* data, size_t size) {
    if (size < 26) return 0;
    const uint32_t header = static_cast<uint32_t>(le(data + 14, 4));
    const int bytes = header == 12 ? 2 : 4;
    const int64_t w = le(data + 18, bytes), h = le(data + 18 + bytes, bytes);
    return static_cast<uint64_t>(std::llabs(w)) * static_cast<uint64_t>(std::llabs(h));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > kMaxInput || declaredPixels(data, size) > kMaxDeclaredPixels) return 0;
    DecodedImage image;
    if (readBmp(data, size, image) != kOk) return 0;
    if (image.width == 0 || image.height == 0 ||
        image.pixels.size() < size_t{image.pitch} * image.height)
        __builtin_trap();
    const bool alpha = formatInfo(image.format).palette && keyPalette(image.palette, 0xFF000000);
    const Format format = textureFormatFor(image.format, true, alpha);
    // A level of at most 64 x 64, so that large images are still cut.
    const uint32_t w = image.width < 64 ? image.width + 1 : 64;
    const uint32_t h = image.height < 64 ? image.height : 64;
    const uint32_t bpp = bytesPerPixel(format);
    std::vector<uint8_t> top(size_t{w} * h * bpp),
        below(size_t{mipSize(w, 1)} * mipSize(h, 1) * bpp);
    const LevelView level{top.data(), w, h, w * bpp, format};
    copyImageToLevel(image, 0xFF000000, level);
    boxFilterLevel(
        level, LevelView{below.data(), mipSize(w, 1), mipSize(h, 1), mipSize(w, 1) * bpp, format});

    // The whole loader, as the game calls it, for images up to 64 x 64.
    if (image.width <= 64 && image.height <= 64) {
        static fuzzsupport::MemoryFile file;
        file.set(data, size);
        plat::gfx::Texture* texture = nullptr;
        const Result r = createTextureFromFile(
            fuzzsupport::device(), file.path(), kTextureDefault, kTextureDefault, 0, 0,
            plat::gfx::Format::Unknown, plat::gfx::Pool::Default, kFilterNone, kTextureDefault,
            0xFF000000, nullptr, nullptr, &texture);
        if ((r == kOk) != (texture != nullptr)) __builtin_trap();
        plat::releaseRef(texture);
    }
    return 0;
}
