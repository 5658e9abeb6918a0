#pragma once
// Whole-row pixel work, separated from sampling so that it can run many pixels at a time: the
// stage-0 modulate of a row of texels by one diffuse colour, and blending a row of fragments
// (or one constant fragment) into a row of the back buffer, for the blend kinds Replace,
// Additive and AlphaBlend and both target formats.
//
// Two implementations give the same pixels: `reference`, one pixel at a time through
// PixelOps (portable, the definition), and the vectorised one (Highway, the best instruction
// set of the processor chosen at run time), which the unqualified functions use unless the
// build forces the reference (MARLOVEK_SCALAR).
//
// Every pixel of the row is written, also where the fragment leaves it as it was (an additive
// black, a transparent alpha blend): the value written is then the value read, in both
// formats (a 5:6:5 channel widened and narrowed again is itself).

#include <cstdint>

#include "platform/gfx/pixel_ops.h"

namespace plat::gfx::rows {

struct Target {
    uint8_t* pixels = nullptr;            // the first pixel of the run
    int count = 0;                        // pixels in the run
    bool r565 = false;                    // R5G6B5, else X8R8G8B8
    BlendKind kind = BlendKind::Replace;  // Replace, Additive or AlphaBlend (not General)
    uint32_t writeMask = 0x00FFFFFFu;     // the channels written, 0x00RRGGBB
};

// A texture level: 0xAARRGGBB texels, `width` per row.
struct Level {
    const uint32_t* texels = nullptr;
    int32_t width = 1, height = 1;
};

// The exact steps of one affine function along a triangle's rows, prepared once per triangle
// so that a row's values come out a whole vector at a time without a division or a doubling:
// entry k is the step of k pixels (k = 0 .. kMax), its quotient's low 32 bits and its
// remainder. Remainders are held in 32 bits, so the denominator must be below 2^31.
struct LaneSteps {
    static constexpr int kMax = 16;  // the widest vector stepped this way, in 32-bit lanes
    int64_t den = 1;
    int32_t q[kMax + 1] = {};
    uint32_t r[kMax + 1] = {};
};
// Fills `out` for the step (dq, dr) (0 <= dr < den); false when den is 2^31 or more.
bool prepareLaneSteps(int64_t dq, int64_t dr, int64_t den, LaneSteps& out);

// One row of a turned quad (or of one triangle): `count` pixels from `pixels` on, the first
// `split` of them in the run of triangle `first`, the rest (if any) in the other triangle's.
// s and t of each part at its first pixel: the low 32 bits of the quotient, and the remainder.
struct AffineRow {
    uint8_t* pixels = nullptr;
    int32_t count = 0, split = 0;
    int32_t first = 0;
    int32_t sq[2] = {}, tq[2] = {};
    uint32_t sr[2] = {}, tr[2] = {};
};

// The rows of a rectangle: row k starts `pitch` bytes after row k - 1 (the first at the
// target's pixels) and blends texel rows texels + top[k] and texels + bottom[k] with weight
// fv[k] for the bottom one.
struct TapRows {
    const uint32_t* texels = nullptr;
    const int32_t *top = nullptr, *bottom = nullptr, *fv = nullptr;
    int count = 0;
    int pitch = 0;
};

// The row operations, declared here and in `reference` from one list, which also gives the
// vectorised build its per-instruction-set functions and dispatch (span_rows_simd.cpp) and the
// scalar build its forwarding (span_rows.cpp). What each does:
//
// - blendFragments: fragments[i] (0xAARRGGBB) blended into pixel i.
// - blendConstant: one fragment blended into every pixel of the run.
// - modulate: out[i] = PixelOps::modulate(texels[i], diffuse); `out` may be `texels`.
// - sampleClamped: out[i] = the sample at (s[i], t[i]) (texels, 16 fraction bits) with clamped
//   addressing on both axes, bilinear or point: Sampler::sample's value.
// - sampleTaps: out[i] = the bilinear blend of texel columns i0[i] and i1[i] (weight f[i] for
//   i1) of the rows `top` and `bottom` (weight fv for `bottom`): Sampler::fetch's value for
//   those taps.
// - stepExact: out[i] = the low 32 bits of q after i steps of ExactValue{q, r}.step({dq, dr},
//   den), for 0 <= r < den and 0 <= dr < den: the exact values of an affine function along a
//   span.
// - stepLanes: stepExact's values, from (q, r) (0 <= r < den), for a function prepared as
//   `steps`.
// - drawTaps: each row of a rectangle: sampleTaps's samples (every column index between first
//   and last), modulated as modulate does (unless by opaque white) and blended as
//   blendFragments does.
// - drawAffineRows: every row drawn with the target's blend kind, format and mask: each part's
//   coordinates as stepLanes steps them (steps[triangle][0] for s, [1] for t), sampled as
//   sampleClamped takes them, modulated as modulate does (unless by opaque white) and blended
//   as blendFragments does. The coordinates are stepped in vectors and never stored; clamping
//   is skipped for each vector whose samples all lie inside the level.
// - widenR5G6B5: out[i] = rgbFromR5G6B5(pixels[i]): a 16-bit picture as 0x00RRGGBB.
//
// X(Name, name, (parameters), (arguments), work): `Name` is the vectorised function in each
// instruction set's namespace, `work` the condition under which the call has something to do.
#define MARLOVEK_ROW_OPERATIONS(X)                                                                 \
    X(BlendFragments, blendFragments, (const Target& target, const uint32_t* fragments),           \
      (target, fragments), target.count > 0)                                                       \
    X(BlendConstant, blendConstant, (const Target& target, uint32_t fragment), (target, fragment), \
      target.count > 0)                                                                            \
    X(Modulate, modulate, (const uint32_t* texels, uint32_t diffuse, uint32_t* out, int count),    \
      (texels, diffuse, out, count), count > 0)                                                    \
    X(SampleClamped, sampleClamped,                                                                \
      (const Level& level, const int32_t* s, const int32_t* t, bool linear, uint32_t* out,         \
       int count),                                                                                 \
      (level, s, t, linear, out, count), count > 0)                                                \
    X(SampleTaps, sampleTaps,                                                                      \
      (const uint32_t* top, const uint32_t* bottom, uint32_t fv, const int32_t* i0,                \
       const int32_t* i1, const int32_t* f, uint32_t* out, int count),                             \
      (top, bottom, fv, i0, i1, f, out, count), count > 0)                                         \
    X(StepExact, stepExact,                                                                        \
      (int64_t q, int64_t r, int64_t dq, int64_t dr, int64_t den, int32_t * out, int count),       \
      (q, r, dq, dr, den, out, count), count > 0)                                                  \
    X(StepLanes, stepLanes,                                                                        \
      (int64_t q, int64_t r, const LaneSteps& steps, int32_t* out, int count),                     \
      (q, r, steps, out, count), count > 0)                                                        \
    X(DrawTaps, drawTaps,                                                                          \
      (const Target& target, const TapRows& rows, const int32_t* i0, const int32_t* i1,            \
       const int32_t* f, int32_t first, int32_t last, uint32_t diffuse),                           \
      (target, rows, i0, i1, f, first, last, diffuse), target.count > 0 && rows.count > 0)         \
    X(DrawAffineRows, drawAffineRows,                                                              \
      (const Target& target, const Level& level, bool linear, uint32_t diffuse,                    \
       const LaneSteps* const steps[2][2], const AffineRow* rows, int count),                      \
      (target, level, linear, diffuse, steps, rows, count), count > 0)                             \
    X(WidenR5G6B5, widenR5G6B5, (const uint16_t* pixels, uint32_t* out, int count),                \
      (pixels, out, count), count > 0)

#define MARLOVEK_ROW_DECLARATION(Name, name, parameters, arguments, work) void name parameters;
MARLOVEK_ROW_OPERATIONS(MARLOVEK_ROW_DECLARATION)

// The instruction set in use ("scalar" when the reference is forced), for benchmarks.
const char* implementation();
// For tests: runs `body` once for each instruction set compiled in that this processor has,
// with the row operations dispatched to it (and named by implementation()), then returns to
// the best one. Once, as it is, where the reference is forced.
void forEachImplementation(void (*body)(void* context), void* context);
template <class Body>
void forEachImplementation(const Body& body) {
    forEachImplementation([](void* c) { (*static_cast<const Body*>(c))(); },
                          const_cast<Body*>(&body));
}

// The definitions: one pixel at a time through PixelOps and Sampler.
namespace reference {
MARLOVEK_ROW_OPERATIONS(MARLOVEK_ROW_DECLARATION)
}  // namespace reference

}  // namespace plat::gfx::rows
