#pragma once
// The game's elementary functions: the same bits on every machine that has IEEE 754 double
// arithmetic, whatever its C library. The C library's sin, cos, atan2 and pow are accurate but
// not identical everywhere (glibc, musl and a WebAssembly library may round an argument's
// result differently in the last place), and one differing bit in a velocity sends a replay
// another way. These are built only from additions, multiplications, divisions and square
// roots, each rounded exactly as IEEE 754 prescribes, and from whole-number arithmetic.
//
// - float sin and cos: correctly rounded (the float nearest the exact value), checked for all
//   2^32 floats by a test left out of the suite; the suite checks some 210 000 against MPFR
//   (docs/PORTABILITY.md).
// - double sin, cos and atan2: a fixed algorithm carrying pairs of doubles, within 0.51 ulp of
//   the exact value in the tests and nearly always the correctly rounded one.
// - powHalf: pow(x, 0.5), which is the exactly rounded square root.
// NaN and infinite arguments give the results the C standard gives (NaN as the default quiet
// NaN), without traps or undefined behaviour.

namespace plat::maths {

double sin(double x);
double cos(double x);
// Both at once, with exactly the results of sin and cos.
void sinCos(double x, double& sine, double& cosine);

float sin(float x);
float cos(float x);
void sinCos(float x, float& sine, float& cosine);

// The angle of the point (x, y) from the positive x axis, in -pi..pi, with the C standard's
// signed zeros and infinities.
double atan2(double y, double x);

// x to the power 0.5, as pow(x, 0.5): the square root, except that -0 gives +0 and -infinity
// gives +infinity.
double powHalf(double x);

}  // namespace plat::maths
