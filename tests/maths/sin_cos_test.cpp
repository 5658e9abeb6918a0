// sin and cos: special values and symmetry everywhere; accuracy against MPFR where it is
// installed. Floats must be correctly rounded; doubles within 0.52 ulp and nearly always
// correctly rounded.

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

constexpr double kPi = 3.14159265358979;  // the game's pi

uint64_t bitsOf(double x) {
    uint64_t u;
    std::memcpy(&u, &x, sizeof u);
    return u;
}

uint32_t bitsOf(float x) {
    uint32_t u;
    std::memcpy(&u, &x, sizeof u);
    return u;
}

TEST(SinCos, SpecialValues) {
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const uint64_t defaultNaN = bitsOf(nan);
    // Zeros keep their sign in sin; cos of either is 1.
    EXPECT_EQ(bitsOf(m::sin(0.0)), bitsOf(0.0));
    EXPECT_EQ(bitsOf(m::sin(-0.0)), bitsOf(-0.0));
    EXPECT_EQ(m::cos(-0.0), 1.0);
    EXPECT_EQ(bitsOf(m::sin(-0.0f)), bitsOf(-0.0f));
    EXPECT_EQ(m::cos(0.0f), 1.0f);
    // Infinities and NaNs (any payload, either sign) give the default NaN.
    const uint64_t payloadNaN = 0xFFF0000000000123ull;
    double oddNaN;
    std::memcpy(&oddNaN, &payloadNaN, sizeof oddNaN);
    for (double x : {inf, -inf, nan, -nan, oddNaN}) {
        EXPECT_EQ(bitsOf(m::sin(x)), defaultNaN) << x;
        EXPECT_EQ(bitsOf(m::cos(x)), defaultNaN) << x;
        double s = 0, c = 0;
        m::sinCos(x, s, c);
        EXPECT_EQ(bitsOf(s), defaultNaN);
        EXPECT_EQ(bitsOf(c), defaultNaN);
        EXPECT_EQ(bitsOf(m::sin(static_cast<float>(x))),
                  bitsOf(std::numeric_limits<float>::quiet_NaN()));
        EXPECT_EQ(bitsOf(m::cos(static_cast<float>(x))),
                  bitsOf(std::numeric_limits<float>::quiet_NaN()));
    }
    // Tiny arguments: sin x is x, cos x is 1 (subnormals included).
    for (double x : {0x1p-1074, 0x1p-1022, 0x1.fffffffffffffp-28, 1e-300}) {
        EXPECT_EQ(m::sin(x), x);
        EXPECT_EQ(m::sin(-x), -x);
        EXPECT_EQ(m::cos(x), 1.0);
    }
    EXPECT_EQ(m::sin(0x1p-149f), 0x1p-149f);
    // The largest finite arguments reduce like any other.
    EXPECT_TRUE(std::isfinite(m::sin(std::numeric_limits<double>::max())));
    EXPECT_LE(std::fabs(m::cos(-std::numeric_limits<double>::max())), 1.0);
    EXPECT_LE(std::fabs(m::sin(std::numeric_limits<float>::max())), 1.0f);
}

// sin is odd and cos even, exactly; sinCos gives exactly what sin and cos give.
TEST(SinCos, SymmetryAndTheCombinedCall) {
    Inputs in(7);
    for (int i = 0; i < 20000; ++i) {
        const double x = i < 10000 ? in.uniform(-20, 20) : in.anyDouble(-30, 1023);
        EXPECT_EQ(bitsOf(m::sin(-x)), bitsOf(-m::sin(x))) << x;
        EXPECT_EQ(bitsOf(m::cos(-x)), bitsOf(m::cos(x))) << x;
        double s, c;
        m::sinCos(x, s, c);
        EXPECT_EQ(bitsOf(s), bitsOf(m::sin(x))) << x;
        EXPECT_EQ(bitsOf(c), bitsOf(m::cos(x))) << x;
        const float f = in.anyFloat();
        float fs, fc;
        m::sinCos(f, fs, fc);
        EXPECT_EQ(bitsOf(fs), bitsOf(m::sin(f))) << f;
        EXPECT_EQ(bitsOf(fc), bitsOf(m::cos(f))) << f;
        if (!std::isnan(f)) {
            EXPECT_EQ(bitsOf(m::sin(-f)), bitsOf(-m::sin(f))) << f;
        }
    }
}

#if MARLOVEK_HAVE_MPFR

using maths_test::Reference;

// The arguments the game gives: the explosions' whole-radian turns (floats), and the pushes'
// whole degrees converted with the game's pi (doubles), with dense neighbours of both.
std::vector<double> gameAngles() {
    std::vector<double> v;
    for (int a = 0; a <= 360 * 64; ++a) v.push_back(static_cast<float>(a / 64.0) * kPi / 180.0);
    return v;
}

struct Accuracy {
    double worstUlps = 0;
    double worstArgument = 0;
    long misrounded = 0;
    long count = 0;
};

template <class Inputs>
Accuracy measure(const Inputs& inputs, bool sine) {
    Reference ref;
    Accuracy a;
    for (const double x : inputs) {
        sine ? ref.sin(x) : ref.cos(x);
        const double got = sine ? m::sin(x) : m::cos(x);
        const double ulps = ref.ulpsFrom(got);
        if (ulps > a.worstUlps) a.worstUlps = ulps, a.worstArgument = x;
        if (got != ref.nearestDouble()) ++a.misrounded;
        ++a.count;
    }
    return a;
}

std::vector<double> doubleInputs() {
    Inputs in(11);
    std::vector<double> v = gameAngles();
    for (int i = 0; i < 60000; ++i) v.push_back(in.uniform(-8 * kPi, 8 * kPi));
    for (int i = 0; i < 20000; ++i) v.push_back(in.uniform(-0.8, 0.8));
    for (int i = 0; i < 20000; ++i) v.push_back(in.anyDouble(-40, 22));   // the medium road
    for (int i = 0; i < 20000; ++i) v.push_back(in.anyDouble(20, 1023));  // the large road
    for (double x : maths_test::nearMultiplesOfHalfPi(2000, 3)) v.push_back(x);
    for (double x : maths_test::nearMultiplesOfHalfPi(300, 2, 4096.0)) v.push_back(x);
    for (int e = -30; e <= 1023; ++e) v.push_back(std::ldexp(1.0, e));  // powers of two
    // The worst case known for the reduction of doubles (closest to a multiple of pi/2).
    v.push_back(std::ldexp(6381956970095103.0, 797));
    v.push_back(std::numeric_limits<double>::max());
    return v;
}

TEST(SinCos, DoublesAgainstMpfr) {
    const std::vector<double> inputs = doubleInputs();
    for (const bool sine : {true, false}) {
        const Accuracy a = measure(inputs, sine);
        const char* name = sine ? "sin" : "cos";
        EXPECT_LT(a.worstUlps, 0.52) << name << " at " << a.worstArgument;
        EXPECT_LT(a.misrounded * 1000, a.count) << name;  // below 0.1 %
        std::printf("%s: %ld doubles, worst %.4f ulp (at %a), %ld not correctly rounded\n", name,
                    a.count, a.worstUlps, a.worstArgument, a.misrounded);
    }
}

// The game's own arguments for the pushes are all correctly rounded.
TEST(SinCos, GameDegreesAreCorrectlyRounded) {
    Reference ref;
    for (int a = 0; a <= 360; ++a) {
        const double r = static_cast<float>(a) * kPi / 180.0;
        ref.sin(r);
        EXPECT_EQ(m::sin(r), ref.nearestDouble()) << a << " degrees";
        ref.cos(r);
        EXPECT_EQ(m::cos(r), ref.nearestDouble()) << a << " degrees";
    }
}

// Floats: the nearest float to the exact value, for every argument tried: whole numbers (the
// explosions' turns), dense small ones, every exponent, the closest to multiples of pi/2 and
// random bit patterns. docs/PORTABILITY.md tells of the run over all 2^32 floats.
TEST(SinCos, FloatsAreCorrectlyRounded) {
    Reference ref;
    Inputs in(13);
    std::vector<float> v;
    for (int k = -1000; k <= 1000; ++k) v.push_back(static_cast<float>(k));
    for (int i = 0; i < 100000; ++i) v.push_back(static_cast<float>(in.uniform(-8 * kPi, 8 * kPi)));
    for (int i = 0; i < 100000; ++i) v.push_back(in.anyFloat());
    for (double x : maths_test::nearMultiplesOfHalfPi(3000, 0)) {
        const float f = static_cast<float>(x);
        v.push_back(std::nextafter(f, 0.0f));
        v.push_back(f);
        v.push_back(std::nextafter(f, 1e30f));
    }
    // Arguments known to be hard to round: near-halfway results (some C libraries misround
    // sin 34).
    for (float f : {34.0f, 0x1.99bc5cp+27f, 0x1.0p+127f, 0x1.fffffep+127f, 0x1.921fb6p+0f})
        v.push_back(f);
    long checked = 0;
    for (const float f : v) {
        if (!std::isfinite(f)) continue;
        ref.sin(f);
        ASSERT_EQ(bitsOf(m::sin(f)), bitsOf(ref.nearestFloat())) << "sin " << std::hexfloat << f;
        ref.cos(f);
        ASSERT_EQ(bitsOf(m::cos(f)), bitsOf(ref.nearestFloat())) << "cos " << std::hexfloat << f;
        ++checked;
    }
    std::printf("sin and cos: %ld floats, all correctly rounded\n", checked);
}

#endif

}  // namespace
