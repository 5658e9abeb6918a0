#pragma once
// The hashes the golden replays pin: a 64-bit hash of each frame's trace line and of its
// presented picture. Byte-order independent (words are built arithmetically), so every build
// of the game, native or WebAssembly, gives the same hashes for the same frames.

#include <cstddef>
#include <cstdint>
#include <string>

namespace replay {

// xor, multiply, fold over 64-bit words.
class FrameHash {
  public:
    void add(uint64_t w) {
        h_ ^= w;
        h_ *= 0x9E3779B97F4A7C15ull;
        h_ ^= h_ >> 29;
    }
    // Bytes in little-endian words of eight, the last one padded, then the count.
    void addBytes(const char* p, size_t n);
    // 0x00RRGGBB pixels two to a word, then the count.
    void addPixels(const uint32_t* p, size_t n);
    uint64_t value() const { return h_; }

  private:
    uint64_t h_ = 0x243F6A8885A308D3ull;
};

// "FRAME TRACEHASH PICTUREHASH", the line of a golden file (hashes in 16 hex digits).
std::string frameHashLine(uint64_t frame, uint64_t traceHash, uint64_t pictureHash);

}  // namespace replay
