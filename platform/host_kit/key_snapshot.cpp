/*
 * Builds snapshots from key events: press and release keep per-key holder bits and a count of
 * unshown presses, and take spends one queued press per snapshot, putting an up reading between
 * two presses of the same key.
 */
#include "platform/host_kit/key_snapshot.h"

namespace plat {

void KeySnapshot::press(uint8_t scan, uint32_t source) {
    // Only a key's first holder queues a press, and presses beyond kMaxQueuedPresses are dropped.
    if (holders_[scan] == 0 && queued_[scan] < kMaxQueuedPresses) ++queued_[scan];
    holders_[scan] |= source;
}

void KeySnapshot::release(uint8_t scan, uint32_t source) {
    holders_[scan] &= ~source;
}

void KeySnapshot::releaseSources(uint32_t sources) {
    for (uint32_t& h : holders_) h &= ~sources;
}

void KeySnapshot::releaseAll() {
    for (int i = 0; i < 256; ++i) {
        holders_[i] = 0;
        queued_[i] = 0;
    }
}

void KeySnapshot::take(uint8_t out[256]) {
    for (int i = 0; i < 256; ++i) {
        bool down = holders_[i] != 0;
        if (queued_[i] > 0) {
            if (shown_[i]) {
                down = false;  // the last snapshot showed the key down: show it up first
            } else {
                down = true;
                --queued_[i];
            }
        }
        shown_[i] = down;
        out[i] = down ? 0x80 : 0x00;
    }
}

}  // namespace plat
