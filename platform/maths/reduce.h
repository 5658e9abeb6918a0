#pragma once
// Reduction of an angle to the nearest multiple of pi/2: x = quadrant * pi/2 + r, |r| at most
// about pi/4, r as a pair of doubles accurate to far more than a double's precision (about
// 2^-100 of r), so that sin and cos keep full precision however large x is.

#include "platform/maths/exact.h"

namespace plat::maths {

struct Reduced {
    unsigned quadrant;  // modulo 4
    exact::Pair r;
};

// x finite and not negative.
Reduced reduceHalfPi(double x);

}  // namespace plat::maths
