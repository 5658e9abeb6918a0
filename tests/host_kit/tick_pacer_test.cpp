// The 60 Hz retrace from a display's refreshes: 60 ticks a second on displays of every common
// rate, at most one a refresh, and no burst after a long gap.
#include "platform/host_kit/tick_pacer.h"

#include <gtest/gtest.h>

#include <cmath>

namespace plat {
namespace {

struct Count {
    int ticks = 0;
    int longestRun = 0;  // refreshes in a row without a tick, at most
};

// Ten seconds of a display at `hz`, each refresh `jitterMs` early or late in turn.
Count run(double hz, double jitterMs) {
    TickPacer pacer;
    Count c;
    int run = 0;
    const int refreshes = static_cast<int>(std::lround(hz * 10));
    for (int i = 0; i < refreshes; ++i) {
        const double ms = 1000.0 + i * 1000.0 / hz + (i % 2 ? jitterMs : -jitterMs);
        if (pacer.refresh(ms)) {
            ++c.ticks;
            run = 0;
        } else if (++run > c.longestRun) {
            c.longestRun = run;
        }
    }
    return c;
}

TEST(TickPacer, SixtyTicksASecondAtEveryRefreshRate) {
    struct Case {
        double hz, jitterMs;
        int minTicks, maxTicks;
        int longestRun;  // refreshes without a tick in a row
    };
    const Case cases[] = {
        {60, 0, 600, 600, 0},    {60, 1.5, 600, 600, 0}, {59.94, 0.5, 599, 600, 0},
        {120, 0, 600, 600, 1},   {120, 1, 599, 601, 1},  {144, 0, 599, 601, 2},
        {144, 0.7, 599, 601, 2}, {165, 0, 599, 601, 2},  {240, 0, 599, 601, 3},
        {75, 0, 599, 601, 1},    {61, 0, 599, 601, 1},   {30, 0, 300, 300, 0},
    };
    for (const Case& c : cases) {
        const Count got = run(c.hz, c.jitterMs);
        EXPECT_GE(got.ticks, c.minTicks) << c.hz << " Hz, jitter " << c.jitterMs;
        EXPECT_LE(got.ticks, c.maxTicks) << c.hz << " Hz, jitter " << c.jitterMs;
        EXPECT_LE(got.longestRun, c.longestRun) << c.hz << " Hz, jitter " << c.jitterMs;
    }
}

TEST(TickPacer, ALongGapTicksOnceAndStartsANewRhythm) {
    TickPacer pacer;
    const double t = 1000.0 / 120;
    EXPECT_TRUE(pacer.refresh(0));
    EXPECT_FALSE(pacer.refresh(t));
    EXPECT_TRUE(pacer.refresh(2 * t));
    // Hidden for five seconds: one tick, then the 120 Hz display ticks every second refresh.
    const double back = 5000;
    EXPECT_TRUE(pacer.refresh(back));
    EXPECT_FALSE(pacer.refresh(back + t));
    EXPECT_TRUE(pacer.refresh(back + 2 * t));
    EXPECT_FALSE(pacer.refresh(back + 3 * t));
    // After reset() the next refresh ticks whenever it comes.
    pacer.reset();
    EXPECT_TRUE(pacer.refresh(back + 3.2 * t));
}

}  // namespace
}  // namespace plat
