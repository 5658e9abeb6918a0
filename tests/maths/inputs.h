#pragma once
// Inputs for the maths tests, the same on every machine: drawn from raw bits of the standard's
// exactly specified mt19937_64, never from a distribution (whose algorithm each C++ library
// chooses).

#include <cmath>
#include <cstdint>
#include <cstring>
#include <random>
#include <vector>

namespace maths_test {

class Inputs {
  public:
    explicit Inputs(uint64_t seed) : bits_(seed) {}

    // Uniform in [lo, hi): 53 random bits scaled.
    double uniform(double lo, double hi) {
        return lo + (hi - lo) * (static_cast<double>(bits_() >> 11) * 0x1p-53);
    }
    // Any finite double with a random sign, exponent in [minExp, maxExp] and mantissa.
    double anyDouble(int minExp, int maxExp) {
        const uint64_t b = bits_();
        const int e = minExp + static_cast<int>(b % static_cast<uint64_t>(maxExp - minExp + 1));
        const double m = 1.0 + static_cast<double>(bits_() >> 12) * 0x1p-52;
        return (b >> 63 ? -1.0 : 1.0) * std::ldexp(m, e);
    }
    // Any float, NaN and infinities included.
    float anyFloat() {
        const auto u = static_cast<uint32_t>(bits_() >> 32);
        float f;
        std::memcpy(&f, &u, sizeof f);
        return f;
    }
    // Any finite double (all exponents, subnormals included).
    double anyFiniteDouble() {
        for (;;) {
            const uint64_t u = bits_();
            double d;
            std::memcpy(&d, &u, sizeof d);
            if (std::isfinite(d)) return d;
        }
    }

  private:
    std::mt19937_64 bits_;
};

// The doubles nearest each multiple k * pi/2 for k = 1..count, with their neighbours `spread`
// ulps either side: the arguments whose reduction cancels most.
inline std::vector<double> nearMultiplesOfHalfPi(int count, int spread, double step = 1.0) {
    std::vector<double> v;
    for (int k = 1; k <= count; ++k) {
        const double centre = static_cast<double>(k) * step * 1.5707963267948966;
        double x = centre;
        for (int i = 0; i < spread; ++i) x = std::nextafter(x, 0.0);
        for (int i = 0; i <= 2 * spread; ++i, x = std::nextafter(x, INFINITY)) v.push_back(x);
    }
    return v;
}

}  // namespace maths_test
