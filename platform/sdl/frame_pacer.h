#pragma once
// Holds presents to a steady 60 Hz whatever the display does (a faster refresh, no vsync, a
// covered window): the game advances one tick per present. It sleeps to just before each tick
// on an absolute deadline, then yields until the tick, so it neither spins nor drifts.

#include <cstdint>

namespace plat {

class FramePacer {
  public:
    static constexpr int64_t kPeriodNs = 1'000'000'000 / 60;
    // How far before the tick the sleep ends; the rest is yielded away.
    static constexpr int64_t kYieldNs = 300'000;

    // Forgets the rhythm; the next wait starts a new one.
    void reset() { next_ = 0; }
    // Waits for the next tick. `vsync`: the present already waited for a retrace, so wake a
    // little early rather than miss the next one.
    void wait(bool vsync);

  private:
    int64_t next_ = 0;  // monotonic time of the next tick, in nanoseconds; 0 before the first
};

}  // namespace plat
