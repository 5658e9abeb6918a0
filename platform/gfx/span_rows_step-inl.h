// The vector rows' exact steps (span_rows_simd.cpp): ExactValue::step (exact_step.h) in every
// lane at once, and the row operations stepExact and stepLanes.

#if defined(PLATFORM_GFX_SPAN_ROWS_STEP_INL_H_) == defined(HWY_TARGET_TOGGLE)
#ifdef PLATFORM_GFX_SPAN_ROWS_STEP_INL_H_
#undef PLATFORM_GFX_SPAN_ROWS_STEP_INL_H_
#else
#define PLATFORM_GFX_SPAN_ROWS_STEP_INL_H_
#endif

#include <hwy/highway.h>

#include "platform/gfx/exact_step.h"
#include "platform/gfx/span_rows.h"
#include "platform/gfx/span_rows_lanes-inl.h"

HWY_BEFORE_NAMESPACE();
namespace plat::gfx::rows {
namespace HWY_NAMESPACE {

#if HWY_TARGET != HWY_SCALAR

// An exact value in each lane is a quotient q (modulo the lane's width) and a remainder
// 0 <= r < den, in unsigned lanes of one vector type: 64-bit lanes where the denominator may
// be large, 32-bit ones where it is below 2^31. Advance steps (q, r) by (stepQ, stepR), with
// 0 <= stepR < den, as ExactValue::step does: r + stepR, less den and one more in q where it
// reaches den.
template <class D>
HWY_INLINE void Advance(D d, hn::Vec<D>& q, hn::Vec<D>& r, hn::Vec<D> stepQ, hn::Vec<D> stepR,
                        hn::Vec<D> den) {
    const hn::Vec<D> sum = hn::Add(r, stepR);
    const auto below = hn::Lt(sum, den);  // no carry
    r = hn::IfThenElse(below, sum, hn::Sub(sum, den));
    // q + stepQ + 1, less one (all ones) where there is no carry.
    q = hn::Add(hn::Add(q, hn::Add(stepQ, hn::Set(d, 1))), hn::VecFromMask(d, below));
}

// Lane k of (q, r): k steps of the prepared `steps` on from (q0, r0) (32-bit lanes).
HWY_INLINE void StartLanes(const LaneSteps& steps, uint32_t q0, uint32_t r0, V32 den, V32& q,
                           V32& r) {
    const D32 d32;
    q = hn::Set(d32, q0);
    r = hn::Set(d32, r0);
    Advance(d32, q, r, hn::LoadU(d32, reinterpret_cast<const uint32_t*>(steps.q)),
            hn::LoadU(d32, steps.r), den);
}

// Lane k holds the value at pixel i + k. A step of m pixels adds m dq + floor((r + m dr) / den)
// to q; with m dr = c den + e (0 <= e < den) that is m dq + c plus one carry where r + e >= den,
// as a single step has. Steps of 2, 4, ... pixels come from doubling the one before (a step by
// itself), so no division is needed: the lanes start by adding the steps of the bits of their
// index.
void StepExact(int64_t q, int64_t r, int64_t dq, int64_t dr, int64_t den, int32_t* out, int count) {
    const hn::ScalableTag<uint64_t> d64;
    const hn::Rebind<uint32_t, decltype(d64)> d32;
    using V64 = hn::Vec<decltype(d64)>;
    const size_t n = hn::Lanes(d64);
    if (den > (int64_t{1} << 61)) {  // r + e and 2 e must not overflow (no triangle is as big)
        reference::stepExact(q, r, dq, dr, den, out, count);
        return;
    }
    const V64 denV = hn::Set(d64, static_cast<uint64_t>(den));
    V64 qv = hn::Set(d64, static_cast<uint64_t>(q)), rv = hn::Set(d64, static_cast<uint64_t>(r));
    ExactValue step{dq, dr};  // of `bit` pixels
    const V64 index = hn::Iota(d64, 0);
    for (size_t bit = 1; bit < n; bit <<= 1) {
        V64 q2 = qv, r2 = rv;
        Advance(d64, q2, r2, hn::Set(d64, static_cast<uint64_t>(step.q)),
                hn::Set(d64, static_cast<uint64_t>(step.r)), denV);
        const auto take = hn::TestBit(index, hn::Set(d64, bit));
        qv = hn::IfThenElse(take, q2, qv);
        rv = hn::IfThenElse(take, r2, rv);
        step.step(ExactStep{step.q, step.r}, den);
    }
    const V64 stepQ = hn::Set(d64, static_cast<uint64_t>(step.q));
    const V64 stepR = hn::Set(d64, static_cast<uint64_t>(step.r));
    auto* dst = reinterpret_cast<uint32_t*>(out);
    ForEachVector(static_cast<size_t>(count), n, [&](size_t i, size_t rest) ROWS_INLINE_BODY {
        StoreFirst(hn::TruncateTo(d32, qv), d32, dst + i, rest);
        Advance(d64, qv, rv, stepQ, stepR, denV);
    });
}

// Lane k starts k steps on from (q, r), from the prepared table, so a run needs no doubling;
// then each vector steps by the table's whole-vector entry with at most one carry per lane.
void StepLanes(int64_t q, int64_t r, const LaneSteps& steps, int32_t* out, int count) {
    const D32 d32;
    const size_t n = hn::Lanes(d32);
    if (n > static_cast<size_t>(LaneSteps::kMax)) {  // vectors wider than the table
        StepExact(q, r, steps.q[1], steps.r[1], steps.den, out, count);
        return;
    }
    // Remainders stay below 2^32 as den < 2^31.
    const V32 den = hn::Set(d32, static_cast<uint32_t>(steps.den));
    V32 qv, rv;
    StartLanes(steps, static_cast<uint32_t>(q), static_cast<uint32_t>(r), den, qv, rv);
    const V32 stepQ = hn::Set(d32, static_cast<uint32_t>(steps.q[n]));
    const V32 stepR = hn::Set(d32, steps.r[n]);
    auto* dst = reinterpret_cast<uint32_t*>(out);
    ForEachVector(static_cast<size_t>(count), n, [&](size_t i, size_t rest) ROWS_INLINE_BODY {
        StoreFirst(qv, d32, dst + i, rest);
        Advance(d32, qv, rv, stepQ, stepR, den);
    });
}

#endif  // HWY_TARGET != HWY_SCALAR

}  // namespace HWY_NAMESPACE
}  // namespace plat::gfx::rows
HWY_AFTER_NAMESPACE();

#endif  // per-target include guard
