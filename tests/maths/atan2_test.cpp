// atan2: the C standard's special values, and accuracy against MPFR where it is installed.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <vector>

#include "maths/inputs.h"
#include "platform/maths/maths.h"

#if MARLOVEK_HAVE_MPFR
#include "maths/reference.h"
#endif

namespace {

namespace m = plat::maths;
using maths_test::Inputs;

// Compares by bits, so -0 differs from +0 and NaN equals NaN; EXPECT_EQ on plain doubles would do
// neither.
uint64_t bitsOf(double x) {
    uint64_t u;
    std::memcpy(&u, &x, sizeof u);
    return u;
}

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kPiD = 0x1.921fb54442d18p+1;  // pi rounded

// Expected result angle of atan2(y, x) for one case.
struct Special {
    double y, x, angle;
};

TEST(Atan2, SpecialValuesOfTheCStandard) {
    // Halving and quartering kPiD are exact, so pi/2 and pi/4 are the rounded values. The hex
    // constant is the rounded 3pi/4 that the standard gives for (inf, -inf) and for the (-1, -1)
    // quadrant.
    const Special cases[] = {
        {0.0, 0.0, 0.0},
        {-0.0, 0.0, -0.0},
        {0.0, -0.0, kPiD},
        {-0.0, -0.0, -kPiD},
        {0.0, 5.0, 0.0},
        {-0.0, 5.0, -0.0},
        {0.0, -5.0, kPiD},
        {-0.0, -5.0, -kPiD},
        {5.0, 0.0, kPiD / 2},
        {5.0, -0.0, kPiD / 2},
        {-5.0, 0.0, -kPiD / 2},
        {-5.0, -0.0, -kPiD / 2},
        {5.0, kInf, 0.0},
        {-5.0, kInf, -0.0},
        {5.0, -kInf, kPiD},
        {-5.0, -kInf, -kPiD},
        {kInf, 5.0, kPiD / 2},
        {-kInf, -5.0, -kPiD / 2},
        {kInf, kInf, kPiD / 4},
        {-kInf, kInf, -kPiD / 4},
        {kInf, -kInf, 0x1.2d97c7f3321d2p+1},
        {-kInf, -kInf, -0x1.2d97c7f3321d2p+1},
        {1.0, 1.0, kPiD / 4},
        {-1.0, -1.0, -0x1.2d97c7f3321d2p+1},
        // Extreme ratios: the tiny quotient itself, and pi/2 from the other side.
        {0x1p-1074, 1e300, 0.0},
        {1e-300, 1e300, 0.0},
        {1e300, 1e-300, kPiD / 2},
        {0x1p-1074, 0x1p-1073, 0x1.dac670561bb4fp-2},  // atan(1/2)
        {std::numeric_limits<double>::max(), std::numeric_limits<double>::max(), kPiD / 4},
    };
    for (const Special& c : cases)
        EXPECT_EQ(bitsOf(m::atan2(c.y, c.x)), bitsOf(c.angle)) << c.y << ", " << c.x;
    // NaN in either argument must give NaN. A negative NaN input must still return exactly the
    // positive kNaN bits.
    for (const double other : {0.0, -1.0, kInf, kNaN}) {
        EXPECT_EQ(bitsOf(m::atan2(kNaN, other)), bitsOf(kNaN));
        EXPECT_EQ(bitsOf(m::atan2(other, kNaN)), bitsOf(kNaN));
        EXPECT_EQ(bitsOf(m::atan2(-kNaN, other)), bitsOf(kNaN));
    }
}

// atan2(-y, x) = -atan2(y, x), and a common power of two changes nothing.
TEST(Atan2, SymmetryAndScale) {
    // A fixed seed gives the same 20000 pairs on every run.
    Inputs in(17);
    for (int i = 0; i < 20000; ++i) {
        const double y = in.anyDouble(-60, 60), x = in.anyDouble(-60, 60);
        const double a = m::atan2(y, x);
        EXPECT_EQ(bitsOf(m::atan2(-y, x)), bitsOf(-a));
        // Exponents up to 60 scaled by 2^700 stay below 2^761, and by 2^-900 stay at 2^-960 or
        // above, which is still normal. Both scalings are therefore exact and the quotient is
        // unchanged.
        EXPECT_EQ(bitsOf(m::atan2(y * 0x1p700, x * 0x1p700)), bitsOf(a));
        EXPECT_EQ(bitsOf(m::atan2(y * 0x1p-900, x * 0x1p-900)), bitsOf(a));
    }
}

#if MARLOVEK_HAVE_MPFR

using maths_test::Reference;

TEST(Atan2, AgainstMpfr) {
    Inputs in(19);
    std::vector<std::pair<double, double>> v;
    // The game's: differences of float positions in the field.
    for (int i = 0; i < 100000; ++i) {
        // The first value of each pair is y and the second x, matching the loop's binding below.
        v.push_back({static_cast<float>(in.uniform(-1200, 1200)),
                     static_cast<float>(in.uniform(-300, 300))});
    }
    for (int x = -40; x <= 40; ++x)
        for (int y = -40; y <= 40; ++y)
            v.push_back({static_cast<double>(x), static_cast<double>(y)});
    for (int i = 0; i < 60000; ++i) v.push_back({in.uniform(-1, 1), in.uniform(-1, 1)});
    for (int i = 0; i < 40000; ++i)
        v.push_back({in.anyDouble(-1074, 1023), in.anyDouble(-1074, 1023)});
    // Ratios near every table point and near 1.
    for (int i = 0; i < 20000; ++i) {
        // i % 17 / 16 steps through 0, 1/16 and so on up to 1; for example i = 8 gives 0.5. Each
        // is then moved by up to 2^-20.
        const double t = (i % 17) / 16.0 + in.uniform(-0x1p-20, 0x1p-20);
        v.push_back({t, 1.0});
    }
    Reference ref;
    double worst = 0;
    long misrounded = 0;
    for (const auto& [y, x] : v) {
        ref.atan2(y, x);
        const double got = m::atan2(y, x);
        worst = std::max(worst, ref.ulpsFrom(got));
        if (got != ref.nearestDouble()) ++misrounded;
    }
    // Every result must be within just over half an ulp of the exact value.
    EXPECT_LT(worst, 0.501);
    // misrounded * 10000 below the pair count means fewer than 0.01 % are not the nearest double.
    EXPECT_LT(misrounded * 10000, static_cast<long>(v.size()));  // below 0.01 %
    std::printf("atan2: %zu pairs, worst %.4f ulp, %ld not correctly rounded\n", v.size(), worst,
                misrounded);
}

#endif

}  // namespace
