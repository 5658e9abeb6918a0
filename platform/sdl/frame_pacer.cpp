#include "platform/sdl/frame_pacer.h"

#include <time.h>

#include <cerrno>

namespace plat {
namespace {

int64_t nowNs() {
    timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<int64_t>(t.tv_sec) * 1'000'000'000 + t.tv_nsec;
}

void sleepUntil(int64_t deadline) {
    timespec t;
    t.tv_sec = static_cast<time_t>(deadline / 1'000'000'000);
    t.tv_nsec = static_cast<long>(deadline % 1'000'000'000);
    while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &t, nullptr) == EINTR) {
    }
}

}  // namespace

void FramePacer::wait(bool vsync) {
    const int64_t now = nowNs();
    if (next_ == 0 || now > next_ + kPeriodNs) {
        next_ = now + kPeriodNs;  // first frame, or fell behind: start a new rhythm
        return;
    }
    const int64_t target = vsync ? next_ - kPeriodNs / 8 : next_;
    // The deadline is absolute, so a late wake-up never pushes the rhythm along.
    if (target > now) sleepUntil(target);
    next_ += kPeriodNs;
}

}  // namespace plat
