// Fuzzes the replay tool's script parser: whatever it accepts is a list of events in frame
// order, each with a known key (or none) and the line it came from.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "tools/replay/script.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 16 * 1024) return 0;
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::vector<replay::ScriptEvent> events;
    std::string error;
    if (!replay::parseScript(text, events, error)) {
        if (error.empty()) __builtin_trap();  // a refusal always says why
        return 0;
    }
    for (size_t i = 0; i < events.size(); ++i) {
        const replay::ScriptEvent& e = events[i];
        if (i > 0 && events[i - 1].frame > e.frame) __builtin_trap();
        if (e.line < 1) __builtin_trap();
        const bool keyed = e.action == replay::Action::Press ||
                           e.action == replay::Action::Release || e.action == replay::Action::Tap;
        if (keyed != (e.key.scanCode != 0)) __builtin_trap();
    }
    return 0;
}
