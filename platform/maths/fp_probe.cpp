/*
 * Plain a * b + c expressions compiled with the build's options, letting a test see whether they
 * were fused.
 */
#include "platform/maths/fp_probe.h"

namespace plat::maths::probe {

double multiplyAdd(double a, double b, double c) {
    return a * b + c;
}

float multiplyAdd(float a, float b, float c) {
    return a * b + c;
}

#if MARLOVEK_SCALAR
float vectorMultiplyAdd(float a, float b, float c) {
    return a * b + c;
}
#endif

}  // namespace plat::maths::probe
