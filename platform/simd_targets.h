#pragma once
// Which of Highway's instruction sets the vectorised code (the rasteriser's rows) may use.
// Highway chooses the best one the processor has, at run time; tests and tools can restrict it
// to any other, to prove that every instruction set gives the same pixels. Names are
// Highway's: "AVX3", "AVX2", "SSE4", "SSSE3", "EMU128" on x86-64; "SVE2", "SVE", "NEON" on
// 64-bit ARM. A build without Highway (MARLOVEK_SCALAR) has none.

#include <string>
#include <vector>

namespace plat::simd {

// The instruction sets this build has code for and this processor runs, best first.
std::vector<std::string> available();

// From now on the vectorised code uses only `name`; false (nothing changed) when it is not
// available. An empty name lifts the restriction.
bool restrictTo(const std::string& name);

// The instruction set in use now, or "scalar" in a build without Highway.
std::string current();

}  // namespace plat::simd
