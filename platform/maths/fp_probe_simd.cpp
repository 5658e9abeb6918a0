// The vector probe of fp_probe.h, compiled for every instruction set as the rasteriser's rows
// are (Highway's AVX2 and AVX3 code is compiled with fused multiply-add available).

#include "platform/maths/fp_probe.h"

#undef HWY_TARGET_INCLUDE
#define HWY_TARGET_INCLUDE "platform/maths/fp_probe_simd.cpp"
#include <hwy/foreach_target.h>  // IWYU pragma: keep
#include <hwy/highway.h>

HWY_BEFORE_NAMESPACE();
namespace plat::maths::probe {
namespace HWY_NAMESPACE {
namespace hn = hwy::HWY_NAMESPACE;

float VectorMultiplyAdd(float a, float b, float c) {
    const hn::ScalableTag<float> d;
    const auto sum = hn::Add(hn::Mul(hn::Set(d, a), hn::Set(d, b)), hn::Set(d, c));
    return hn::GetLane(sum);
}

}  // namespace HWY_NAMESPACE
}  // namespace plat::maths::probe
HWY_AFTER_NAMESPACE();

#if HWY_ONCE
namespace plat::maths::probe {

HWY_EXPORT(VectorMultiplyAdd);

float vectorMultiplyAdd(float a, float b, float c) {
    return HWY_DYNAMIC_DISPATCH(VectorMultiplyAdd)(a, b, c);
}

}  // namespace plat::maths::probe
#endif
