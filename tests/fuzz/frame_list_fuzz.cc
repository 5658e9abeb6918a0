// Fuzzes the replay tool's frame lists ("all", frames, ranges with steps): a list that parses
// answers membership for any frame, and the frames written in it are members.

#include <cstddef>
#include <cstdint>
#include <string>

#include "tools/replay/frame_list.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 4096) return 0;
    const std::string text(reinterpret_cast<const char*>(data), size);
    replay::FrameList list;
    std::string error;
    if (!list.parse(text, error)) {
        if (error.empty()) __builtin_trap();
        return 0;
    }
    // The first number of the text, when it starts with one, begins an item: it is a member.
    if (!list.all() && !text.empty() && text[0] >= '0' && text[0] <= '9') {
        const uint64_t first = std::stoull(text);
        if (!list.contains(first)) __builtin_trap();
    }
    for (uint64_t f : {uint64_t{0}, uint64_t{1}, uint64_t{1} << 40, ~uint64_t{0}})
        (void)list.contains(f);
    return 0;
}
