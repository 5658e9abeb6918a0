// The vectorised row operations (span_rows.h), written once with Highway and compiled for each
// instruction set it targets; the best one the processor has is chosen at the first call.
//
// The vector code is in parts by concern, each compiled again for every instruction set
// (Highway's `-inl.h` files with a per-target include guard):
//   span_rows_lanes-inl.h   lane types, a run's last vector, the loop over a run's vectors,
//                           the channel arithmetic (division by 255);
//   span_rows_blend-inl.h   the target's pixels, the blend kinds, the modulate;
//   span_rows_sample-inl.h  bilinear weights, clamped texel fetches;
//   span_rows_step-inl.h    exact steps in every lane;
//   span_rows_fused-inl.h   the fused kernels of rectangles and turned quads.
// This file makes each instruction set's functions and the dispatch to them, from the list of
// row operations (MARLOVEK_ROW_OPERATIONS, span_rows.h).

#undef HWY_TARGET_INCLUDE
#define HWY_TARGET_INCLUDE "platform/gfx/span_rows_simd.cpp"
#include <hwy/foreach_target.h>  // IWYU pragma: keep
#include <hwy/highway.h>

#include "platform/gfx/span_rows.h"
#include "platform/gfx/span_rows_blend-inl.h"
#include "platform/gfx/span_rows_fused-inl.h"
#include "platform/gfx/span_rows_lanes-inl.h"
#include "platform/gfx/span_rows_sample-inl.h"
#include "platform/gfx/span_rows_step-inl.h"

#if HWY_TARGET == HWY_SCALAR
// Highway's one-lane fallback cannot view a 32-bit lane as two 16-bit ones; where nothing
// better is compiled in, the reference does the work.
HWY_BEFORE_NAMESPACE();
namespace plat::gfx::rows {
namespace HWY_NAMESPACE {
#define MARLOVEK_ROW_TO_REFERENCE(Name, name, parameters, arguments, work) \
    void Name parameters {                                                 \
        reference::name arguments;                                         \
    }
MARLOVEK_ROW_OPERATIONS(MARLOVEK_ROW_TO_REFERENCE)
#undef MARLOVEK_ROW_TO_REFERENCE
}  // namespace HWY_NAMESPACE
}  // namespace plat::gfx::rows
HWY_AFTER_NAMESPACE();
#endif

#if HWY_ONCE
namespace plat::gfx::rows {

// `arguments` is the call's parenthesised argument list, so it cannot take parentheses of its own.
#define MARLOVEK_ROW_EXPORT(Name, name, parameters, arguments, work)                             \
    HWY_EXPORT(Name);                                                                            \
    void name parameters {                                                                       \
        if (work) HWY_DYNAMIC_DISPATCH(Name) arguments; /* NOLINT(bugprone-macro-parentheses) */ \
    }
MARLOVEK_ROW_OPERATIONS(MARLOVEK_ROW_EXPORT)

void forEachImplementation(void (*body)(void* context), void* context) {
    const int64_t usable = hwy::SupportedTargets() & HWY_TARGETS;
    for (int64_t left = usable; left != 0; left &= left - 1) {
        hwy::SetSupportedTargetsForTest(left & -left);
        body(context);
    }
    hwy::SetSupportedTargetsForTest(0);
}

const char* implementation() {
    // The best target compiled here that the processor supports: the lowest bit is the best.
    const int64_t usable = hwy::SupportedTargets() & HWY_TARGETS;
    return hwy::TargetName(usable & -usable);  // 64 bits: WebAssembly's is bit 59
}

}  // namespace plat::gfx::rows
#endif
