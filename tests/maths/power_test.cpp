// powHalf: pow(x, 0.5) exactly, which is the correctly rounded square root but for -0 and
// -infinity.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

#include "maths/inputs.h"
#include "platform/maths/maths.h"

#if MARLOVEK_HAVE_MPFR
#include "maths/reference.h"
#endif

namespace {

namespace m = plat::maths;

uint64_t bitsOf(double x) {
    uint64_t u;
    std::memcpy(&u, &x, sizeof u);
    return u;
}

TEST(PowHalf, SpecialValues) {
    constexpr double inf = std::numeric_limits<double>::infinity();
    const uint64_t nan = bitsOf(std::numeric_limits<double>::quiet_NaN());
    EXPECT_EQ(bitsOf(m::powHalf(0.0)), bitsOf(0.0));
    EXPECT_EQ(bitsOf(m::powHalf(-0.0)), bitsOf(0.0));  // pow gives +0, sqrt would give -0
    EXPECT_EQ(m::powHalf(inf), inf);
    EXPECT_EQ(m::powHalf(-inf), inf);  // pow gives +inf, sqrt would give NaN
    EXPECT_EQ(bitsOf(m::powHalf(-1.0)), nan);
    EXPECT_EQ(bitsOf(m::powHalf(-0x1p-1074)), nan);
    EXPECT_EQ(bitsOf(m::powHalf(std::numeric_limits<double>::quiet_NaN())), nan);
    EXPECT_EQ(m::powHalf(0x1p-1074), 0x1p-537);
    EXPECT_EQ(m::powHalf(25.0), 5.0);
    EXPECT_EQ(m::powHalf(2.0), 0x1.6a09e667f3bcdp+0);
}

#if MARLOVEK_HAVE_MPFR

TEST(PowHalf, CorrectlyRoundedAgainstMpfr) {
    maths_test::Inputs in(23);
    maths_test::Reference ref;
    for (int i = 0; i < 100000; ++i) {
        // The game's: sums of squares of float differences, and any double.
        const double x =
            i % 2 ? std::fabs(in.anyFiniteDouble()) : static_cast<float>(in.uniform(0, 2e6));
        ref.sqrt(x);
        ASSERT_EQ(m::powHalf(x), ref.nearestDouble()) << std::hexfloat << x;
    }
}

#endif

}  // namespace
