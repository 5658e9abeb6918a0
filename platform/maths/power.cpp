#include <cmath>
#include <limits>

#include "platform/maths/maths.h"

namespace plat::maths {

double powHalf(double x) {
    if (x != x) return std::numeric_limits<double>::quiet_NaN();
    if (x == 0.0) return 0.0;  // also for -0
    if (x < 0.0) {
        return x == -std::numeric_limits<double>::infinity()
                   ? std::numeric_limits<double>::infinity()
                   : std::numeric_limits<double>::quiet_NaN();
    }
    return std::sqrt(x);  // exactly rounded (IEEE 754); infinity stays infinity
}

}  // namespace plat::maths
