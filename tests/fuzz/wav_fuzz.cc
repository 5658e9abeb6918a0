// Fuzzes the sound path as the game takes it: a WAV file is loaded into a slot (RIFF navigation,
// the format checks, the buffer and its conversion to the mixer's format), played, and a short
// stretch of output is mixed. The sound device is made once; inputs are capped at 64 KiB.

#include <cstddef>
#include <cstdint>

#include "sound/sound.h"
#include "tests/fuzz/fuzz_support.h"

namespace {

constexpr size_t kMaxInput = 64 * 1024;
constexpr int kMixFrames = 512;  // about 12 ms at 44100 Hz

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > kMaxInput) return 0;
    static fuzzsupport::MemoryFile file;
    static const bool ready = [] {
        fuzzsupport::host();
        initSound();  // the cooperative level needs a window; the device is there either way
        return fuzzsupport::host().audioSource() != nullptr;
    }();
    if (!ready) __builtin_trap();
    file.set(data, size);
    if (loadSoundSlot(file.path(), 0)) {
        playSound(0);
        static int16_t out[kMixFrames * 2];
        fuzzsupport::host().audioSource()->mix(out, kMixFrames);
    }
    return 0;
}
