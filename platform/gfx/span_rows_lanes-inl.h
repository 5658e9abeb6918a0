// The vector rows' common parts (span_rows_simd.cpp), compiled once per instruction set: the
// lane types, a run's last vector, the loop over a run's vectors, and the channel arithmetic.
//
// Pixels are handled in 32-bit lanes (0xAARRGGBB; a 16-bit target pixel is widened into one
// and narrowed back). Per-channel arithmetic splits each pixel into two 16-bit lanes per half:
// blue and red (the even bytes), green and alpha (the odd bytes), so that products of two
// channel values (at most 65025) and the division by 255 stay exact in 16 bits.
//
// Vectors live only in local variables and arguments: SVE's vectors have no size known when
// compiling, and cannot be members of structures or elements of arrays. State that outlives a
// call is kept as scalars.

// Per-target include guard (Highway's idiom: this file is compiled again for each target).
#if defined(PLATFORM_GFX_SPAN_ROWS_LANES_INL_H_) == defined(HWY_TARGET_TOGGLE)
#ifdef PLATFORM_GFX_SPAN_ROWS_LANES_INL_H_
#undef PLATFORM_GFX_SPAN_ROWS_LANES_INL_H_
#else
#define PLATFORM_GFX_SPAN_ROWS_LANES_INL_H_
#endif

#include <hwy/highway.h>

#include <cstring>

HWY_BEFORE_NAMESPACE();
namespace plat::gfx::rows {
namespace HWY_NAMESPACE {
namespace hn = hwy::HWY_NAMESPACE;

#if HWY_TARGET != HWY_SCALAR

using D32 = hn::ScalableTag<uint32_t>;
using V32 = hn::Vec<D32>;
using D16 = hn::Repartition<uint16_t, D32>;  // the same bits as 16-bit lanes
using V16 = hn::Vec<D16>;
using D8 = hn::Repartition<uint8_t, D32>;
using DHalf16 = hn::Rebind<uint16_t, D32>;  // one 16-bit target pixel per 32-bit lane
using DI32 = hn::Rebind<int32_t, D32>;
using VI32 = hn::Vec<DI32>;

// The last, partial vector of a run: with AVX-512, masked loads and stores of its first `rest`
// lanes (they touch no memory beyond); elsewhere it goes through a full vector of scratch.
#if HWY_TARGET <= HWY_AVX3
constexpr bool kMaskedTails = true;
#else
constexpr bool kMaskedTails = false;
#endif

// Room for any vector of T, for the scratch of a run's last vector. Not hn::MaxLanes: with
// Highway 1.0 on SVE at a fixed width it is below Lanes for a half-width Rebind (the R5G6B5
// pixels' tag has 8 lanes at 256 bits, MaxLanes says 4).
template <typename T>
constexpr size_t kRoom = HWY_MAX_BYTES / sizeof(T);

// The first `rest` values at p (all of them when rest is a whole vector); the lanes beyond
// hold `pad`. Nothing beyond p + rest is read.
template <class D, typename T>
HWY_INLINE hn::Vec<D> LoadPadded(D d, const T* p, size_t rest, T pad) {
    if (rest >= hn::Lanes(d)) return hn::LoadU(d, p);
    if constexpr (kMaskedTails) {
        const auto first = hn::FirstN(d, rest);
        return hn::IfThenElse(first, hn::MaskedLoad(first, d, p), hn::Set(d, pad));
    } else {
        HWY_ALIGN T scratch[kRoom<T>];
        for (size_t k = 0; k < hn::Lanes(d); ++k) scratch[k] = k < rest ? p[k] : pad;
        return hn::Load(d, scratch);
    }
}
// LoadPadded with zeros beyond.
template <class D, typename T>
HWY_INLINE hn::Vec<D> LoadFirst(D d, const T* p, size_t rest) {
    if (rest >= hn::Lanes(d)) return hn::LoadU(d, p);
    if constexpr (kMaskedTails) {
        return hn::MaskedLoad(hn::FirstN(d, rest), d, p);
    } else {
        HWY_ALIGN T scratch[kRoom<T>] = {};
        std::memcpy(scratch, p, rest * sizeof(T));
        return hn::Load(d, scratch);
    }
}
// The first `rest` lanes of v stored at p; nothing beyond p + rest is written.
template <class D, typename T>
HWY_INLINE void StoreFirst(hn::Vec<D> v, D d, T* p, size_t rest) {
    if (rest >= hn::Lanes(d)) {
        hn::StoreU(v, d, p);
    } else if constexpr (kMaskedTails) {
        hn::BlendedStore(v, hn::FirstN(d, rest), d, p);
    } else {
        HWY_ALIGN T scratch[kRoom<T>];
        hn::Store(v, d, scratch);
        std::memcpy(p, scratch, rest * sizeof(T));
    }
}

// Forced inlining: functions take Highway's HWY_INLINE; the lambdas that are loop bodies (which
// cannot take its `inline`) take this, the same attribute. The loops run them once per vector,
// and one left as a call passes its vectors through memory (GCC leaves the larger ones so).
#ifndef ROWS_INLINE_BODY
#define ROWS_INLINE_BODY __attribute__((always_inline))
#endif

// body(i, rest) for each vector of a run of `count` values, `n` at a time: rest is n for the
// whole vectors, then the size of the last, partial one (if any), which the body loads and
// stores with LoadFirst, LoadPadded and StoreFirst.
template <class Body>
HWY_INLINE void ForEachVector(size_t count, size_t n, const Body& body) {
    size_t i = 0;
    for (; i + n <= count; i += n) body(i, n);
    if (i < count) body(i, count - i);
}

// Division by 255 in 16-bit lanes: (y + (y >> 8)) >> 8 for y = x + 128 is round(x / 255),
// for y = x + 1 floor(x / 255), for 0 <= x <= 65025, as PixelOps computes them.
HWY_INLINE V16 Div255(V16 y) {
    return hn::ShiftRight<8>(hn::Add(y, hn::ShiftRight<8>(y)));
}
HWY_INLINE V16 Round255(V16 x) {
    return Div255(hn::Add(x, hn::Set(D16(), 128)));
}

// Blue and red of each pixel in 16-bit lanes, and green and alpha.
HWY_INLINE V16 EvenChannels(V32 p) {
    const D32 d32;
    return hn::BitCast(D16(), hn::And(p, hn::Set(d32, 0x00FF00FFu)));
}
HWY_INLINE V16 OddChannels(V32 p) {
    const D32 d32;
    return hn::BitCast(D16(), hn::And(hn::ShiftRight<8>(p), hn::Set(d32, 0x00FF00FFu)));
}
HWY_INLINE V32 Join(V16 even, V16 odd) {
    const D32 d32;
    return hn::Or(hn::BitCast(d32, even), hn::ShiftLeft<8>(hn::BitCast(d32, odd)));
}
// The same 16-bit value in both halves of each 32-bit lane (at most 0xFFFF).
HWY_INLINE V16 Both16(V32 v) {
    return hn::BitCast(D16(), hn::Or(v, hn::ShiftLeft<16>(v)));
}

#endif  // HWY_TARGET != HWY_SCALAR

}  // namespace HWY_NAMESPACE
}  // namespace plat::gfx::rows
HWY_AFTER_NAMESPACE();

#endif  // per-target include guard
