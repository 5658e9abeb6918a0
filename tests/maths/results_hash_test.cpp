// The same bits on every machine: a hash of the results of every maths function over a fixed
// set of arguments (the game's and a few hundred thousand others), compared with the value
// this test gives on x86-64. The ARM stage (scripts/test-arm64.sh) and the WebAssembly build
// run it too: any machine, compiler or C library that changes one bit fails here.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstring>

#include "maths/inputs.h"
#include "platform/maths/maths.h"

namespace {

namespace m = plat::maths;

class Hash {
  public:
    void add(uint64_t w) {
        h_ ^= w;
        h_ *= 0x9E3779B97F4A7C15ull;
        h_ ^= h_ >> 29;
    }
    void add(double x) {
        uint64_t u;
        std::memcpy(&u, &x, sizeof u);
        add(u);
    }
    void add(float x) {
        uint32_t u;
        std::memcpy(&u, &x, sizeof u);
        add(static_cast<uint64_t>(u));
    }
    uint64_t value() const { return h_; }

  private:
    uint64_t h_ = 0x243F6A8885A308D3ull;
};

struct Hashes {
    uint64_t sinCosDouble, sinCosFloat, atan2, powHalf;
};

Hashes computeHashes() {
    constexpr double kPi = 3.14159265358979;
    maths_test::Inputs in(29);
    Hash d, f, a, p;
    for (int i = 0; i < 200000; ++i) {
        const double x = i < 361      ? static_cast<float>(i) * kPi / 180.0
                         : i < 100000 ? in.uniform(-10, 10)
                                      : in.anyDouble(-1074, 1023);
        double s, c;
        m::sinCos(x, s, c);
        d.add(s);
        d.add(c);
        const float xf = i < 63 ? static_cast<float>(i) : in.anyFloat();
        float sf, cf;
        m::sinCos(xf, sf, cf);
        f.add(sf);
        f.add(cf);
        const double y0 = static_cast<float>(in.uniform(-1200, 1200));
        const double x0 = static_cast<float>(in.uniform(-300, 300));
        a.add(m::atan2(y0, x0));
        // Drawn one statement at a time: the order in which a call's arguments are evaluated
        // is the compiler's choice (GCC takes them the other way round on ARM).
        const double y1 = in.anyDouble(-1074, 1023);
        const double x1 = in.anyDouble(-1074, 1023);
        a.add(m::atan2(y1, x1));
        p.add(m::powHalf(static_cast<float>(in.uniform(0, 2e6))));
        p.add(m::powHalf(in.anyDouble(-1074, 1023)));
    }
    return {d.value(), f.value(), a.value(), p.value()};
}

TEST(MathsResults, SameBitsOnEveryMachine) {
    const Hashes h = computeHashes();
    const Hashes expected = {0xcbe231c2f347117aull, 0x245afd9ad1cd1ba7ull, 0x0e1819ccd274859bull,
                             0x6c0313d806898b40ull};
    EXPECT_EQ(h.sinCosDouble, expected.sinCosDouble);
    EXPECT_EQ(h.sinCosFloat, expected.sinCosFloat);
    EXPECT_EQ(h.atan2, expected.atan2);
    EXPECT_EQ(h.powHalf, expected.powHalf);
    std::printf("hashes: 0x%016llx 0x%016llx 0x%016llx 0x%016llx\n",
                static_cast<unsigned long long>(h.sinCosDouble),
                static_cast<unsigned long long>(h.sinCosFloat),
                static_cast<unsigned long long>(h.atan2),
                static_cast<unsigned long long>(h.powHalf));
}

}  // namespace
