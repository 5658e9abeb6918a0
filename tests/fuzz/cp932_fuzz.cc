// Fuzzes the Shift-JIS decoder: into code points (with room for every byte, and with too little
// room) and into UTF-8 (into a small buffer), checking the bounds each promises.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "platform/cp932.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 4096) return 0;
    static plat::Cp932Decoder decoder;
    const char* text = reinterpret_cast<const char*>(data);
    std::vector<char32_t> out(size + 1);
    const size_t n = decoder.decode(text, size, out.data(), size);
    if (n > size) __builtin_trap();
    for (size_t i = 0; i < n; ++i)
        if (out[i] > 0x10FFFF || (out[i] >= 0xD800 && out[i] <= 0xDFFF)) __builtin_trap();
    const size_t half = size / 2;
    if (decoder.decode(text, size, out.data(), half) > half) __builtin_trap();

    const std::vector<char> terminated = [&] {
        std::vector<char> t(text, text + size);
        t.push_back('\0');
        return t;
    }();
    char utf8[64];
    const size_t length = plat::cp932ToUtf8(terminated.data(), utf8, sizeof utf8);
    if (length >= sizeof utf8 || utf8[length] != '\0' || std::strlen(utf8) != length)
        __builtin_trap();
    return 0;
}
