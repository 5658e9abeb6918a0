#pragma once
// The 256-byte keyboard snapshot, built from key events rather than read from a key state, so
// that no tap is lost between two snapshots: a key that went down since the last snapshot reads
// down in the next one even if it is already up again, and up in the one after. Taps that come
// faster than snapshots are taken are queued (a few per key) and shown one after another, each
// with an up snapshot in between, so the game sees every one of them as a new press.
//
// Several sources can hold the same key (the keyboard, a pad's buttons, its d-pad, its stick):
// a key is down while any source holds it. No host library here: the hosts share these rules,
// and they are tested headless.

#include <cstdint>

namespace plat {

class KeySnapshot {
  public:
    static constexpr uint32_t kKeyboard = 1u;  // the source bit of the keyboard itself
    static constexpr int kMaxQueuedPresses = 4;

    // `source` is one bit; a press by a source already holding the key (auto-repeat) is no
    // new press.
    void press(uint8_t scan, uint32_t source);
    void release(uint8_t scan, uint32_t source);
    // Every key that a source in `sources` holds goes up (a pad was unplugged).
    void releaseSources(uint32_t sources);
    // Every key up and every queued press forgotten (the window lost the focus).
    void releaseAll();
    // Writes the next snapshot: 0x80 for a key that reads down, 0 otherwise.
    void take(uint8_t out[256]);
    bool held(uint8_t scan) const { return holders_[scan] != 0; }

  private:
    uint32_t holders_[256] = {};  // source bits holding each key
    uint8_t queued_[256] = {};    // presses not yet shown by a snapshot
    bool shown_[256] = {};        // what the last snapshot showed
};

}  // namespace plat
