/*
 * Lists and restricts the Highway instruction sets the vectorised code dispatches to; a scalar
 * build reports only "scalar" and accepts only the empty name. Target sets are bit masks, walked
 * lowest bit first with t & -t, and allTargets computes the unrestricted set once.
 */
#include "platform/simd_targets.h"

#if MARLOVEK_SCALAR

namespace plat::simd {

std::vector<std::string> available() {
    return {};
}

bool restrictTo(const std::string& name) {
    // Only the empty name, which lifts a restriction, succeeds here.
    return name.empty();
}

std::string current() {
    return "scalar";
}

}  // namespace plat::simd

#else

#include <hwy/targets.h>

#include <cstdint>

namespace plat::simd {
namespace {

// Every target this build has code for that the processor runs, whatever is restricted now.
int64_t allTargets() {
    static const int64_t all = [] {
        // Clears test overrides and any earlier restriction so the cached set is the full one.
        hwy::SetSupportedTargetsForTest(0);
        hwy::DisableTargets(0);
        return hwy::SupportedTargets() & HWY_TARGETS;
    }();
    return all;
}

}  // namespace

std::vector<std::string> available() {
    std::vector<std::string> names;
    // Lower bits are the better targets.
    for (int64_t t = allTargets(); t != 0; t &= t - 1) names.push_back(hwy::TargetName(t & -t));
    return names;
}

bool restrictTo(const std::string& name) {
    const int64_t all = allTargets();
    if (name.empty()) {
        hwy::DisableTargets(0);
        return true;
    }
    for (int64_t t = all; t != 0; t &= t - 1) {
        const int64_t target = t & -t;
        if (name == hwy::TargetName(target)) {
            // Disables every bit except the chosen target.
            hwy::DisableTargets(~target);
            return true;
        }
    }
    return false;
}

std::string current() {
    const int64_t supported = hwy::SupportedTargets() & HWY_TARGETS;
    // The lowest set bit of what is still enabled is the target Highway dispatches to now.
    return hwy::TargetName(supported & -supported);
}

}  // namespace plat::simd

#endif
