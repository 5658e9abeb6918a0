/*
 * The reference row operations, which work one pixel at a time through PixelOps, Sampler and
 * ExactValue. The composite operations are built from the simple ones. drawAffineRows splits each
 * row into its two triangle parts. drawPart steps each part's coordinates into stack buffers, and
 * drawSampled samples, modulates and blends them through modulateAndBlend. prepareLaneSteps fills
 * the per-k step tables that stepLanes reads. With MARLOVEK_SCALAR set, the unqualified operations
 * forward to these.
 */
#include "platform/gfx/span_rows.h"

#include <cstring>

#include "platform/gfx/blend_rule.h"
#include "platform/gfx/exact_step.h"
#include "platform/gfx/sampler.h"

namespace plat::gfx::rows {
namespace reference {
namespace {

// Each pixel is read, blended and written back through memcpy, so the pixel pointer needs no
// particular alignment. An R5G6B5 pixel is widened to 0x00RRGGBB for the blend and narrowed again
// afterwards.
template <BlendKind kind>
void blendRun(const Target& t, const uint32_t* fragments, bool constant) {
    PixelOps ops;
    ops.writeMask = t.writeMask;
    for (int i = 0; i < t.count; ++i) {
        // In the constant case `fragments` points at a single value, so index 0 serves every
        // pixel.
        const uint32_t src = constant ? fragments[0] : fragments[i];
        if (t.r565) {
            uint16_t old;
            std::memcpy(&old, t.pixels + i * 2, 2);
            const uint16_t out = r5g6b5FromRgb(ops.blendAs<kind>(src, rgbFromR5G6B5(old)));
            std::memcpy(t.pixels + i * 2, &out, 2);
        } else {
            uint32_t old;
            std::memcpy(&old, t.pixels + i * 4, 4);
            // The unused byte is masked off before the blend and set to 0xFF on the store, so its
            // old contents never reach the result.
            const uint32_t out = ops.blendAs<kind>(src, old & 0x00FFFFFFu) | 0xFF000000u;
            std::memcpy(t.pixels + i * 4, &out, 4);
        }
    }
}

void blend(const Target& t, const uint32_t* fragments, bool constant) {
    // withRowBlendKind turns the run-time kind into a compile-time type, so each kind gets its own
    // instantiation of blendRun.
    withRowBlendKind(t.kind,
                     [&](auto kind) { blendRun<decltype(kind)::value>(t, fragments, constant); });
}

}  // namespace

void blendFragments(const Target& target, const uint32_t* fragments) {
    blend(target, fragments, false);
}

void blendConstant(const Target& target, uint32_t fragment) {
    // The address of the local copy is only read during this call, as fragments[0].
    blend(target, &fragment, true);
}

void modulate(const uint32_t* texels, uint32_t diffuse, uint32_t* out, int count) {
    // Each element is read before the same index is written, which is why `out` may alias
    // `texels`.
    for (int i = 0; i < count; ++i) out[i] = PixelOps::modulate(texels[i], diffuse);
}

void sampleClamped(const Level& level, const int32_t* s, const int32_t* t, bool linear,
                   uint32_t* out, int count) {
    Sampler sampler;
    sampler.texels = level.texels;
    sampler.width = level.width;
    sampler.height = level.height;
    sampler.addressU = sampler.addressV = address::Clamp;
    for (int i = 0; i < count; ++i) out[i] = sampler.sample(s[i], t[i], linear);
}

// For each pixel, the two texel rows are first blended vertically at columns i0 and i1 with weight
// fv, then horizontally between those two columns with weight f[i].
void sampleTaps(const uint32_t* top, const uint32_t* bottom, uint32_t fv, const int32_t* i0,
                const int32_t* i1, const int32_t* f, uint32_t* out, int count) {
    for (int i = 0; i < count; ++i)
        out[i] = Sampler::horizontal(Sampler::vertical(top[i0[i]], bottom[i0[i]], fv),
                                     Sampler::vertical(top[i1[i]], bottom[i1[i]], fv),
                                     static_cast<uint32_t>(f[i]));
}

// out[i] is the value before step i, so out[0] is the truncated starting q.
void stepExact(int64_t q, int64_t r, int64_t dq, int64_t dr, int64_t den, int32_t* out, int count) {
    ExactValue v{q, r};
    const ExactStep step{dq, dr};
    for (int i = 0; i < count; ++i) {
        out[i] = static_cast<int32_t>(v.q);
        v.step(step, den);
    }
}

void stepLanes(int64_t q, int64_t r, const LaneSteps& steps, int32_t* out, int count) {
    // Quotients are kept modulo 2^32, so the low half of the one-pixel step is enough.
    stepExact(q, r, steps.q[1], steps.r[1], steps.den, out, count);
}

namespace {

// A row sampled by `sample(first, n, out)` in pieces through fragments on the stack, each piece
// modulated (unless by opaque white) and blended.
template <class Sample>
void modulateAndBlend(const Target& target, uint32_t diffuse, const Sample& sample) {
    // The stack buffer holds at most 64 fragments, so for example a count of 150 is drawn as
    // pieces of 64, 64 and 22.
    constexpr int kPiece = 64;
    uint32_t fragments[kPiece];
    Target piece = target;
    for (int done = 0; done < target.count; done += kPiece) {
        const int n = target.count - done < kPiece ? target.count - done : kPiece;
        sample(done, n, fragments);
        // Modulating by 0xFFFFFFFF is skipped, as the header describes for opaque white.
        if (diffuse != 0xFFFFFFFFu) reference::modulate(fragments, diffuse, fragments, n);
        // The byte offset of the piece is done times 2 for R5G6B5 and done times 4 for X8R8G8B8.
        piece.pixels = target.pixels + done * (target.r565 ? 2 : 4);
        piece.count = n;
        reference::blendFragments(piece, fragments);
    }
}

// A row sampled at (s[i], t[i]), modulated and blended.
void drawSampled(const Target& target, const Level& level, const int32_t* s, const int32_t* t,
                 bool linear, uint32_t diffuse) {
    modulateAndBlend(target, diffuse, [&](int first, int n, uint32_t* out) {
        reference::sampleClamped(level, s + first, t + first, linear, out, n);
    });
}

}  // namespace

void drawTaps(const Target& target, const TapRows& rows, const int32_t* i0, const int32_t* i1,
              const int32_t* f, int32_t /*first*/, int32_t /*last*/, uint32_t diffuse) {
    Target row = target;
    for (int k = 0; k < rows.count; ++k, row.pixels += rows.pitch)
        modulateAndBlend(row, diffuse, [&](int first, int n, uint32_t* out) {
            reference::sampleTaps(rows.texels + rows.top[k], rows.texels + rows.bottom[k],
                                  static_cast<uint32_t>(rows.fv[k]), i0 + first, i1 + first,
                                  f + first, out, n);
        });
}

namespace {

// Pixels [from, to) of a turned quad's row, in triangle `st`'s part starting at (s, t) there: in
// pieces, the stepped coordinates, then the drawn row.
void drawPart(const Target& target, const Level& level, bool linear, uint32_t diffuse,
              const LaneSteps* const st[2], uint8_t* pixels, int from, int to, ExactValue s,
              ExactValue t) {
    constexpr int kPiece = 64;
    int32_t ss[kPiece], ts[kPiece];
    Target piece = target;
    for (int done = from; done < to; done += kPiece) {
        const int n = to - done < kPiece ? to - done : kPiece;
        // ss and ts hold the coordinates of the n pixels starting at `done`; s and t themselves
        // are not changed by these calls.
        reference::stepLanes(s.q, s.r, *st[0], ss, n);
        reference::stepLanes(t.q, t.r, *st[1], ts, n);
        for (int k = 0; k < n; ++k) {  // on to the next piece
            // This moves s and t forward n pixels, one step at a time, so they start the next
            // piece.
            s.step(ExactStep{st[0]->q[1], st[0]->r[1]}, st[0]->den);
            t.step(ExactStep{st[1]->q[1], st[1]->r[1]}, st[1]->den);
        }
        // Only the low 32 bits of a quotient are ever used, so truncating here keeps the 64-bit q
        // from growing along a long row.
        s.q = static_cast<int32_t>(s.q);
        t.q = static_cast<int32_t>(t.q);
        piece.pixels = pixels + done * (target.r565 ? 2 : 4);
        piece.count = n;
        drawSampled(piece, level, ss, ts, linear, diffuse);
    }
}

}  // namespace

void drawAffineRows(const Target& target, const Level& level, bool linear, uint32_t diffuse,
                    const LaneSteps* const steps[2][2], const AffineRow* rows, int count) {
    for (int i = 0; i < count; ++i) {
        const AffineRow& row = rows[i];
        // The first part covers [0, split) with steps[row.first], and the second covers [split,
        // count) with the other triangle's steps. When split >= count the second call draws
        // nothing.
        drawPart(target, level, linear, diffuse, steps[row.first], row.pixels, 0, row.split,
                 ExactValue{row.sq[0], row.sr[0]}, ExactValue{row.tq[0], row.tr[0]});
        drawPart(target, level, linear, diffuse, steps[1 - row.first], row.pixels, row.split,
                 row.count, ExactValue{row.sq[1], row.sr[1]}, ExactValue{row.tq[1], row.tr[1]});
    }
}

void widenR5G6B5(const uint16_t* pixels, uint32_t* out, int count) {
    for (int i = 0; i < count; ++i) out[i] = rgbFromR5G6B5(pixels[i]);
}

}  // namespace reference

bool prepareLaneSteps(int64_t dq, int64_t dr, int64_t den, LaneSteps& out) {
    // The denominator must be in (0, 2^31) and the remainder step in [0, den). Otherwise `out` is
    // left untouched and false is returned.
    if (den <= 0 || den >= (int64_t{1} << 31) || dr < 0 || dr >= den) return false;
    out.den = den;
    ExactValue v;  // k steps from 0
    // This fills kMax + 1 entries; entry 0 is the zero step and entry k is k single steps.
    for (int k = 0; k <= LaneSteps::kMax; ++k) {
        out.q[k] = static_cast<int32_t>(static_cast<uint32_t>(v.q));
        out.r[k] = static_cast<uint32_t>(v.r);
        v.step(ExactStep{dq, dr}, den);
    }
    return true;
}

#if MARLOVEK_SCALAR

// Each unqualified operation calls its reference counterpart with the same arguments; `work` is
// unused here.
#define MARLOVEK_ROW_FORWARD(Name, name, parameters, arguments, work) \
    void name parameters {                                            \
        reference::name arguments;                                    \
    }
MARLOVEK_ROW_OPERATIONS(MARLOVEK_ROW_FORWARD)

const char* implementation() {
    return "scalar";
}
// There is only the scalar implementation, so `body` runs exactly once.
void forEachImplementation(void (*body)(void* context), void* context) {
    body(context);
}

#endif

}  // namespace plat::gfx::rows
