/*
 * Feeds byte strings and pixel arrays into FrameHash as 64-bit words, and formats a golden line.
 * Both feeders end by adding the element count, so inputs that differ only by trailing zeros still
 * hash apart.
 */
#include "tools/replay/frame_hash.h"

#include <cstdio>

namespace replay {

void FrameHash::addBytes(const char* p, size_t n) {
    size_t i = 0;
    for (; i + 8 <= n; i += 8) {
        uint64_t w = 0;
        for (int k = 0; k < 8; ++k)
            w |= static_cast<uint64_t>(static_cast<uint8_t>(p[i + k])) << (8 * k);
        add(w);
    }
    uint64_t w = 0;
    // A last zero-padded word is always added, even an empty one: 8 bytes give a full word, then a
    // zero word, then the count 8.
    for (int k = 0; i + k < n; ++k)
        w |= static_cast<uint64_t>(static_cast<uint8_t>(p[i + k])) << (8 * k);
    add(w);
    add(n);
}

void FrameHash::addPixels(const uint32_t* p, size_t n) {
    size_t i = 0;
    for (; i + 2 <= n; i += 2) add(p[i] | static_cast<uint64_t>(p[i + 1]) << 32);
    if (i < n) add(p[i]);
    add(n);
}

std::string frameHashLine(uint64_t frame, uint64_t traceHash, uint64_t pictureHash) {
    char line[64];
    std::snprintf(line, sizeof line, "%llu %016llx %016llx", static_cast<unsigned long long>(frame),
                  static_cast<unsigned long long>(traceHash),
                  static_cast<unsigned long long>(pictureHash));
    return line;
}

}  // namespace replay
