// The build must not fuse a * b + c into one fused multiply-add (docs/PORTABILITY.md). The
// probes are compiled with the game's options; with a = 1 + 2^-k, b = 1 - 2^-k and c = -1 the
// exact product 1 - 2^-2k rounds to 1 when 2^-2k is below half the spacing of the numbers just
// under 1 (k = 28 for doubles, 13 for floats), so two roundings give 0 while a fused operation
// gives -2^-2k.

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "platform/maths/fp_probe.h"
#include "platform/simd_targets.h"

namespace {

namespace probe = plat::maths::probe;

TEST(Contraction, ScalarCodeRoundsProductAndSumApart) {
    EXPECT_EQ(probe::multiplyAdd(1.0 + 0x1p-28, 1.0 - 0x1p-28, -1.0), 0.0);
    EXPECT_EQ(probe::multiplyAdd(1.0f + 0x1p-13f, 1.0f - 0x1p-13f, -1.0f), 0.0f);
}

// Every instruction set of the vectorised code, one after the other.
TEST(Contraction, VectorCodeRoundsProductAndSumApartOnEveryInstructionSet) {
    std::printf("instruction sets:");
    for (const std::string& target : plat::simd::available()) std::printf(" %s", target.c_str());
    std::printf("\n");
    for (const std::string& target : plat::simd::available()) {
        ASSERT_TRUE(plat::simd::restrictTo(target));
        EXPECT_EQ(plat::simd::current(), target);
        EXPECT_EQ(probe::vectorMultiplyAdd(1.0f + 0x1p-13f, 1.0f - 0x1p-13f, -1.0f), 0.0f)
            << target;
    }
    plat::simd::restrictTo("");
    EXPECT_EQ(probe::vectorMultiplyAdd(1.0f + 0x1p-13f, 1.0f - 0x1p-13f, -1.0f), 0.0f);
}

}  // namespace
