#pragma once
// Probes of how this build compiles floating point, for the test that guards it
// (tests/maths/contraction_test.cpp). The game's results must not depend on the compiler's
// choices, and the one choice that silently changes them is contraction: fusing a * b + c into
// one fused multiply-add, rounded once instead of twice. GCC does it by default wherever the
// processor has the instruction (64-bit ARM, and x86-64 code compiled for AVX2 or AVX3, as
// Highway's is), so the build turns it off (-ffp-contract=off). These functions are compiled
// with the same options as the game and the graphics device.

namespace plat::maths::probe {

// a * b + c as a plain expression of this build.
double multiplyAdd(double a, double b, double c);
float multiplyAdd(float a, float b, float c);

// a * b + c in every lane of a vector of floats, in the vectorised code of the instruction set
// in use (platform/simd_targets.h); the plain expression in a build without Highway.
float vectorMultiplyAdd(float a, float b, float c);

}  // namespace plat::maths::probe
