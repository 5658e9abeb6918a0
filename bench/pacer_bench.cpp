// The SDL host's frame pacing at 60 Hz, measured: how late each wait returns after its tick
// (the wake-up error), how even the intervals between returns are, and the processor time the
// waiting costs. Two ways of waiting, interleaved in blocks of one second so that both see the
// same load: the former one (sleep to 0.3 ms before the tick, then yield until it) and the one
// in use (FramePacer: sleep to the tick with the kernel's absolute timer).
//   bench_pacer [SECONDS]   (default 10: 5 s each)

#include <sched.h>
#include <time.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "platform/sdl/frame_pacer.h"

namespace {

constexpr int64_t kPeriod = plat::FramePacer::kPeriodNs;

int64_t clockNs(clockid_t clock) {
    timespec t;
    clock_gettime(clock, &t);
    return static_cast<int64_t>(t.tv_sec) * 1'000'000'000 + t.tv_nsec;
}

void sleepUntil(int64_t deadline) {
    timespec t{static_cast<time_t>(deadline / 1'000'000'000),
               static_cast<long>(deadline % 1'000'000'000)};
    while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &t, nullptr) == EINTR) {
    }
}

// The former wait: sleep to 0.3 ms before the tick, then yield until it.
struct YieldingPacer {
    int64_t next = 0;
    void wait() {
        const int64_t now = clockNs(CLOCK_MONOTONIC);
        if (next == 0 || now > next + kPeriod) {
            next = now + kPeriod;
            return;
        }
        if (next - 300'000 > now) sleepUntil(next - 300'000);
        while (clockNs(CLOCK_MONOTONIC) < next) sched_yield();
        next += kPeriod;
    }
    int64_t deadline() const { return next - kPeriod; }  // the tick the last wait was for
};

struct Figures {
    std::vector<double> lateUs;      // return time after the tick
    std::vector<double> intervalMs;  // between consecutive returns
    int64_t cpuNs = 0, wallNs = 0;
};

double percentile(std::vector<double> v, double p) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[static_cast<size_t>(p * static_cast<double>(v.size() - 1))];
}

double spread(const std::vector<double>& v) {
    double mean = 0, sq = 0;
    for (double x : v) mean += x;
    mean /= static_cast<double>(v.size());
    for (double x : v) sq += (x - mean) * (x - mean);
    return std::sqrt(sq / static_cast<double>(v.size()));
}

void report(const char* name, const Figures& f) {
    std::printf(
        "%-28s wake-up error p50 %6.1f us  p99 %6.1f us  max %7.1f us | interval %.4f ms "
        "+- %.4f ms | %.1f ticks/s | %.3f%% of a core\n",
        name, percentile(f.lateUs, 0.5), percentile(f.lateUs, 0.99), percentile(f.lateUs, 1.0),
        percentile(f.intervalMs, 0.5), spread(f.intervalMs),
        1e9 * static_cast<double>(f.lateUs.size()) / static_cast<double>(f.wallNs),
        100.0 * static_cast<double>(f.cpuNs) / static_cast<double>(f.wallNs));
}

}  // namespace

int main(int argc, char** argv) {
    const int seconds = argc > 1 ? std::atoi(argv[1]) : 10;
    Figures yielding, absolute;
    for (int block = 0; block < seconds; ++block) {
        const bool useAbsolute = block % 2 == 1;
        Figures& f = useAbsolute ? absolute : yielding;
        plat::FramePacer pacer;
        YieldingPacer old;
        // The first wait starts the rhythm; the tick of each later one is start + k periods.
        int64_t tick = clockNs(CLOCK_MONOTONIC) + kPeriod;
        if (useAbsolute) {
            pacer.wait(false);
        } else {
            old.wait();
        }
        int64_t last = 0;
        const int64_t cpu0 = clockNs(CLOCK_PROCESS_CPUTIME_ID), wall0 = clockNs(CLOCK_MONOTONIC);
        for (int i = 0; i < 60; ++i) {
            if (useAbsolute) {
                pacer.wait(false);
            } else {
                old.wait();
            }
            const int64_t now = clockNs(CLOCK_MONOTONIC);
            f.lateUs.push_back(static_cast<double>(now - tick) / 1e3);
            if (last) f.intervalMs.push_back(static_cast<double>(now - last) / 1e6);
            last = now;
            tick += kPeriod;
        }
        f.cpuNs += clockNs(CLOCK_PROCESS_CPUTIME_ID) - cpu0;
        f.wallNs += clockNs(CLOCK_MONOTONIC) - wall0;
    }
    report("sleep, then yield (former)", yielding);
    report("absolute sleep (in use)", absolute);
    return 0;
}
