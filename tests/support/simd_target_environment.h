#pragma once
// MARLOVEK_SIMD_TARGET=NAME runs a test executable's tests with the vectorised code restricted
// to one of Highway's instruction sets (platform/simd_targets.h), e.g. the golden replays on
// AVX2 on a processor that has AVX3; where the processor (or a build without Highway) lacks
// it, every test is skipped with "not available here". An executable registers it by
// including this header in one of its files.

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

#include "platform/simd_targets.h"

namespace testing_support {

class SimdTargetFromEnvironment : public ::testing::Environment {
  public:
    void SetUp() override {
        const char* name = std::getenv("MARLOVEK_SIMD_TARGET");
        if (!name || !*name) return;
        if (!plat::simd::restrictTo(name)) GTEST_SKIP() << name << " is not available here";
        std::printf("vectorised code restricted to %s\n", plat::simd::current().c_str());
    }
};

inline ::testing::Environment* const kSimdTargetFromEnvironment =
    ::testing::AddGlobalTestEnvironment(new SimdTargetFromEnvironment);

}  // namespace testing_support
