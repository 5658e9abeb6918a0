#pragma once
// Holds presents to a steady 60 Hz whatever the display does (a faster refresh, no vsync, a
// covered window): the game advances one tick per present. It sleeps to each tick with the
// kernel's absolute timer, so it neither spins nor drifts: a late wake-up never pushes the
// rhythm along. The wake-up error measured on the machines we have (bench/pacer_bench.cpp,
// docs/PERFORMANCE.md) is tens of microseconds, a few thousandths of a frame, so nothing is
// gained by waking early and yielding the rest of the way.

#include <cstdint>

namespace plat {

class FramePacer {
  public:
    static constexpr int64_t kPeriodNs = 1'000'000'000 / 60;

    // Forgets the rhythm; the next wait starts a new one.
    void reset() { next_ = 0; }
    // Waits for the next tick. `vsync`: the present already waited for a retrace, so wake a
    // little early rather than miss the next one.
    void wait(bool vsync);

  private:
    int64_t next_ = 0;  // monotonic time of the next tick, in nanoseconds; 0 before the first
};

}  // namespace plat
