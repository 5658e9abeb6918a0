#pragma once
// The exact values the maths functions are measured against: MPFR at 256 bits, and the
// correctly rounded double or float they stand for.

#include <mpfr.h>

#include <cmath>

namespace maths_test {

class Reference {
  public:
    Reference() { mpfr_inits2(256, x_, y_, value_, diff_, static_cast<mpfr_ptr>(nullptr)); }
    ~Reference() { mpfr_clears(x_, y_, value_, diff_, static_cast<mpfr_ptr>(nullptr)); }
    Reference(const Reference&) = delete;
    Reference& operator=(const Reference&) = delete;

    void sin(double x) { unary(mpfr_sin, x); }
    void cos(double x) { unary(mpfr_cos, x); }
    void sqrt(double x) { unary(mpfr_sqrt, x); }
    void atan2(double y, double x) {
        mpfr_set_d(y_, y, MPFR_RNDN);
        mpfr_set_d(x_, x, MPFR_RNDN);
        mpfr_atan2(value_, y_, x_, MPFR_RNDN);
    }

    // The last value, correctly rounded.
    double nearestDouble() const { return mpfr_get_d(value_, MPFR_RNDN); }
    // Rounded from the 256 bits to a float at once, not through a double.
    float nearestFloat() const { return mpfr_get_flt(value_, MPFR_RNDN); }

    // How far `got` lies from the last value, in ulps of the double nearest that value.
    double ulpsFrom(double got) {
        mpfr_set_d(diff_, got, MPFR_RNDN);
        mpfr_sub(diff_, diff_, value_, MPFR_RNDN);
        int exponent;
        std::frexp(nearestDouble(), &exponent);
        const int ulpExponent = exponent - 53 < -1074 ? -1074 : exponent - 53;
        return std::fabs(std::ldexp(mpfr_get_d(diff_, MPFR_RNDN), -ulpExponent));
    }

  private:
    void unary(int (*f)(mpfr_ptr, mpfr_srcptr, mpfr_rnd_t), double x) {
        mpfr_set_d(x_, x, MPFR_RNDN);
        f(value_, x_, MPFR_RNDN);
    }

    mpfr_t x_, y_, value_, diff_;
};

}  // namespace maths_test
