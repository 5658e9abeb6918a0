// The row operations against their one-pixel reference: every blend kind, both target formats,
// write masks, run lengths around the vector widths, and the fragments whose rounding or
// saturation is at an edge; nothing beyond the run is touched. Each test runs on every
// instruction set compiled in that the processor has (the narrower ones take other roads for
// the last vector of a run).

#include "platform/gfx/span_rows.h"

#include <gtest/gtest.h>

#include <cstring>
#include <iterator>
#include <random>
#include <vector>

using namespace plat::gfx;

namespace {

constexpr int kCounts[] = {0, 1, 2, 3, 7, 8, 9, 15, 16, 17, 31, 32, 33, 63, 64, 65, 100, 320};
constexpr uint32_t kMasks[] = {0x00FFFFFFu, 0x0000FF00u, 0x00FF00FFu, 0x00000000u};
constexpr BlendKind kKinds[] = {BlendKind::Replace, BlendKind::Additive, BlendKind::AlphaBlend};
constexpr uint32_t kSentinel = 0xA5A5A5A5u;

// Fragments with every alpha edge: transparent, opaque, one step from either, and random.
uint32_t fragment(std::mt19937& rng) {
    const uint32_t rgb = rng() & 0x00FFFFFFu;
    switch (rng() % 6) {
        case 0:
            return rgb;
        case 1:
            return 0xFF000000u | rgb;
        case 2:
            return 0x01000000u | rgb;
        case 3:
            return 0xFE000000u | rgb;
        default:
            return rng();
    }
}

// A row of `count` pixels with random contents and sentinels after it, twice.
struct Rows {
    std::vector<uint8_t> simd, reference;
    Rows(int count, bool r565, std::mt19937& rng) {
        const size_t bytes = static_cast<size_t>(count) * (r565 ? 2 : 4);
        simd.resize(bytes + 64);
        for (size_t i = 0; i < bytes; i += 4) {
            const uint32_t v = r565 ? rng() : (rng() | 0xFF000000u);  // X8R8G8B8 keeps alpha FF
            std::memcpy(simd.data() + i, &v, std::min<size_t>(4, bytes - i));
        }
        for (size_t i = bytes; i < simd.size(); ++i) simd[i] = kSentinel & 0xFF;
        reference = simd;
    }
    rows::Target target(std::vector<uint8_t>& row, int count, bool r565, BlendKind kind,
                        uint32_t mask) {
        rows::Target t;
        t.pixels = row.data();
        t.count = count;
        t.r565 = r565;
        t.kind = kind;
        t.writeMask = mask;
        return t;
    }
};

TEST(SpanRows, BlendFragmentsMatchesTheReference) {
    rows::forEachImplementation([&] {
        SCOPED_TRACE(rows::implementation());
        std::mt19937 rng(7);
        for (const bool r565 : {false, true})
            for (const BlendKind kind : kKinds)
                for (const uint32_t mask : kMasks)
                    for (const int count : kCounts) {
                        Rows rows(count, r565, rng);
                        std::vector<uint32_t> fragments(static_cast<size_t>(count) + 1);
                        for (uint32_t& f : fragments) f = fragment(rng);
                        rows::blendFragments(rows.target(rows.simd, count, r565, kind, mask),
                                             fragments.data());
                        rows::reference::blendFragments(
                            rows.target(rows.reference, count, r565, kind, mask), fragments.data());
                        ASSERT_EQ(rows.simd, rows.reference)
                            << "565 " << r565 << " kind " << static_cast<int>(kind) << " mask "
                            << std::hex << mask << std::dec << " count " << count;
                    }
    });
}

TEST(SpanRows, BlendConstantMatchesTheReference) {
    rows::forEachImplementation([&] {
        SCOPED_TRACE(rows::implementation());
        std::mt19937 rng(8);
        const uint32_t constants[] = {0x00000000u, 0xFF000000u, 0xFFFFFFFFu, 0x80FF8040u,
                                      0x01010101u, 0xFE123456u, 0x7F00FF00u, 0x40FFFFFFu};
        for (const bool r565 : {false, true})
            for (const BlendKind kind : kKinds)
                for (const uint32_t mask : kMasks)
                    for (const uint32_t c : constants)
                        for (const int count : {0, 1, 5, 16, 17, 40, 320}) {
                            Rows rows(count, r565, rng);
                            rows::blendConstant(rows.target(rows.simd, count, r565, kind, mask), c);
                            rows::reference::blendConstant(
                                rows.target(rows.reference, count, r565, kind, mask), c);
                            ASSERT_EQ(rows.simd, rows.reference)
                                << "565 " << r565 << " kind " << static_cast<int>(kind) << " mask "
                                << std::hex << mask << " colour " << c << std::dec << " count "
                                << count;
                        }
    });
}

// Every pair of channel values through the modulate, in one long row per diffuse value.
TEST(SpanRows, ModulateMatchesTheReferenceForEveryChannelPair) {
    rows::forEachImplementation([&] {
        SCOPED_TRACE(rows::implementation());
        std::vector<uint32_t> texels(256 * 4 + 3);
        for (size_t i = 0; i < texels.size(); ++i) {
            const uint32_t v = static_cast<uint32_t>(i & 0xFF);
            texels[i] = v << 24 | (255 - v) << 16 | v << 8 | (v * 7 & 0xFF);
        }
        for (uint32_t d = 0; d < 256; ++d) {
            const uint32_t diffuse = d << 24 | d << 16 | (255 - d) << 8 | (d ^ 0x5A);
            std::vector<uint32_t> simd(texels.size() + 1, kSentinel), reference = simd;
            const int n = static_cast<int>(texels.size());
            rows::modulate(texels.data(), diffuse, simd.data(), n);
            rows::reference::modulate(texels.data(), diffuse, reference.data(), n);
            ASSERT_EQ(simd, reference) << "diffuse " << std::hex << diffuse;
        }
        // In place.
        std::vector<uint32_t> inPlace = texels, expected(texels.size());
        rows::modulate(inPlace.data(), 0x80C0E0F0u, inPlace.data(),
                       static_cast<int>(inPlace.size()));
        rows::reference::modulate(texels.data(), 0x80C0E0F0u, expected.data(),
                                  static_cast<int>(texels.size()));
        EXPECT_EQ(inPlace, expected);
    });
}

}  // namespace

namespace {

// Samples at random positions, inside and far beyond the texture, on texel centres and
// between them, against Sampler's own: point and bilinear, textures down to one texel.
TEST(SpanRows, ClampedSamplingMatchesTheSampler) {
    rows::forEachImplementation([&] {
        SCOPED_TRACE(rows::implementation());
        std::mt19937 rng(9);
        const int sizes[][2] = {{1, 1}, {3, 5}, {32, 32}, {256, 7}};
        for (const auto& size : sizes) {
            std::vector<uint32_t> texels(static_cast<size_t>(size[0]) * size[1]);
            for (uint32_t& t : texels) t = rng();
            const rows::Level level{texels.data(), size[0], size[1]};
            for (const bool linear : {false, true})
                for (const int count : {1, 7, 16, 33, 320}) {
                    std::vector<int32_t> s(count), t(count);
                    for (int i = 0; i < count; ++i) {
                        const auto position = [&](int n) {
                            switch (rng() % 3) {
                                case 0:  // a texel centre
                                    return static_cast<int32_t>(rng() % n) * 65536 + 32768;
                                case 1:  // anywhere near the texture
                                    return static_cast<int32_t>(rng() % (n * 3 * 65536)) -
                                           n * 65536;
                                default:  // far beyond
                                    return static_cast<int32_t>(rng() % (1u << 31)) - (1 << 30);
                            }
                        };
                        s[i] = position(size[0]);
                        t[i] = position(size[1]);
                    }
                    std::vector<uint32_t> simd(count + 1, kSentinel), reference = simd;
                    rows::sampleClamped(level, s.data(), t.data(), linear, simd.data(), count);
                    rows::reference::sampleClamped(level, s.data(), t.data(), linear,
                                                   reference.data(), count);
                    ASSERT_EQ(simd, reference)
                        << size[0] << "x" << size[1] << " linear " << linear << " count " << count;
                }
        }
    });
}

// Rows of a turned quad drawn by the kernel against stepping each part and drawing it by the
// reference: parts that meet anywhere in a vector, single parts, long rows, both triangles'
// own steps and denominators, samples inside the texture and beyond it, textures one texel
// wide or high, every kind and format, white and coloured diffuse.
TEST(SpanRows, AffineRowsMatchTheReference) {
    rows::forEachImplementation([&] {
        SCOPED_TRACE(rows::implementation());
        std::mt19937 rng(13);
        rows::LaneSteps lanes[2][2];
        // About a quarter of a texel per pixel, as a magnified sprite steps, in either direction.
        const int64_t dens[2] = {290000000, 123456789};
        for (int tri = 0; tri < 2; ++tri)
            for (int c = 0; c < 2; ++c) {
                const int64_t dq = (tri + c) % 2 ? -16384 : 9000;
                ASSERT_TRUE(rows::prepareLaneSteps(dq, dens[tri] / (3 + tri + c), dens[tri],
                                                   lanes[tri][c]));
            }
        const rows::LaneSteps* const steps[2][2] = {{&lanes[0][0], &lanes[0][1]},
                                                    {&lanes[1][0], &lanes[1][1]}};
        const int sizes[][2] = {{30, 30}, {1, 1}, {2, 2}, {1, 9}, {9, 1}};
        for (const auto& size : sizes)
            for (const bool r565 : {false, true})
                for (const BlendKind kind : kKinds)
                    for (const bool linear : {true, false})
                        for (const bool inside : {true, false}) {
                            std::vector<uint32_t> texels(static_cast<size_t>(size[0]) * size[1]);
                            for (uint32_t& t : texels) t = fragment(rng);
                            const rows::Level level{texels.data(), size[0], size[1]};
                            // Last vectors of every kind: whole, short enough for half a
                            // vector (up to 8 of 16 lanes), longer, and straddling the parts.
                            const int counts[][2] = {{1, 1},   {5, 5},    {16, 16}, {40, 40},
                                                     {40, 1},  {40, 15},  {40, 16}, {40, 17},
                                                     {33, 32}, {100, 70}, {320, 3}, {17, 16},
                                                     {25, 10}, {31, 31},  {40, 37}, {24, 20}};
                            Rows rows(320 * static_cast<int>(std::size(counts)), r565, rng);
                            std::vector<rows::AffineRow> list;
                            const int bpp = r565 ? 2 : 4;
                            for (size_t k = 0; k < std::size(counts); ++k) {
                                rows::AffineRow row;
                                row.count = counts[k][0];
                                row.split = counts[k][1];
                                row.first = static_cast<int>(rng() % 2);
                                for (int part = 0; part < 2; ++part) {
                                    const int tri = part == 0 ? row.first : 1 - row.first;
                                    // inside: around the middle of the texture; else anywhere near
                                    // it
                                    const auto q = [&](int n) {
                                        return inside
                                                   ? static_cast<int32_t>(n / 2 * 65536 +
                                                                          rng() % 32768)
                                                   : static_cast<int32_t>(rng() % (3 * n * 65536)) -
                                                         n * 65536;
                                    };
                                    row.sq[part] = q(size[0]);
                                    row.tq[part] = q(size[1]);
                                    row.sr[part] = static_cast<uint32_t>(rng() % dens[tri]);
                                    row.tr[part] = static_cast<uint32_t>(rng() % dens[tri]);
                                }
                                list.push_back(row);
                            }
                            const uint32_t diffuse = rng() % 2 ? 0xFFFFFFFFu : fragment(rng);
                            std::vector<uint8_t>* both[2] = {&rows.simd, &rows.reference};
                            // The same rows again with one part each, as a sprite walked as
                            // one polygon gives them: a list of those takes a road of its own.
                            std::vector<rows::AffineRow> onePart = list;
                            for (rows::AffineRow& row : onePart) row.split = row.count;
                            for (int way = 0; way < 2; ++way)
                                for (std::vector<rows::AffineRow>* drawn : {&list, &onePart}) {
                                    for (size_t k = 0; k < drawn->size(); ++k)
                                        (*drawn)[k].pixels = both[way]->data() + k * 320 * bpp;
                                    const rows::Target t =
                                        rows.target(*both[way], 0, r565, kind, 0x00FFFFFFu);
                                    const int n = static_cast<int>(drawn->size());
                                    if (way == 0)
                                        rows::drawAffineRows(t, level, linear, diffuse, steps,
                                                             drawn->data(), n);
                                    else
                                        rows::reference::drawAffineRows(t, level, linear, diffuse,
                                                                        steps, drawn->data(), n);
                                }
                            ASSERT_EQ(rows.simd, rows.reference)
                                << size[0] << "x" << size[1] << " 565 " << r565 << " kind "
                                << static_cast<int>(kind) << " linear " << linear << " inside "
                                << inside;
                        }
    });
}

// A row's exact values from the prepared table against the one-pixel recurrence, for steps
// with and without carries, negative and wrapping quotients and the largest denominator the
// table takes; larger ones are refused.
TEST(SpanRows, LaneStepsMatchTheRecurrence) {
    rows::forEachImplementation([&] {
        SCOPED_TRACE(rows::implementation());
        struct Case {
            int64_t q, r, dq, dr, den;
        };
        const int64_t big = (int64_t{1} << 31) - 1;
        const Case cases[] = {
            {0, 0, 1, 0, 1},
            {5, 2, 0, 3, 7},
            {-70000, 6, -3, 6, 7},
            {1 << 30, 0, 65536, 0, 300},
            {2147483600, 10, 7, 11, 13},  // the quotient wraps past 2^31
            {-12345678, big - 1, 4000, big - 1, big},
            {100, 0, 0, big / 2 + 1, big},
            {0, 123456, -65536, 98765, 290000000},
        };
        for (const Case& c : cases) {
            rows::LaneSteps steps;
            ASSERT_TRUE(rows::prepareLaneSteps(c.dq, c.dr, c.den, steps)) << c.den;
            for (const int count : {1, 4, 15, 16, 17, 33, 320}) {
                std::vector<int32_t> lanes(count + 1, 0x5A5A5A5A), reference = lanes;
                rows::stepLanes(c.q, c.r, steps, lanes.data(), count);
                rows::reference::stepExact(c.q, c.r, c.dq, c.dr, c.den, reference.data(), count);
                ASSERT_EQ(lanes, reference)
                    << "den " << c.den << " dr " << c.dr << " count " << count;
            }
        }
        rows::LaneSteps steps;
        EXPECT_FALSE(rows::prepareLaneSteps(1, 0, int64_t{1} << 31, steps));
        EXPECT_FALSE(rows::prepareLaneSteps(1, 7, 7, steps));
    });
}

TEST(SpanRows, TapSamplingMatchesTheSampler) {
    rows::forEachImplementation([&] {
        SCOPED_TRACE(rows::implementation());
        std::mt19937 rng(10);
        std::vector<uint32_t> top(40), bottom(40);
        for (uint32_t& t : top) t = rng();
        for (uint32_t& t : bottom) t = rng();
        for (const uint32_t fv : {0u, 1u, 128u, 255u})
            for (const int count : {1, 5, 16, 17, 64, 300}) {
                std::vector<int32_t> i0(count), i1(count), f(count);
                for (int i = 0; i < count; ++i) {
                    i0[i] = static_cast<int32_t>(rng() % 40);
                    i1[i] = static_cast<int32_t>(rng() % 40);
                    const uint32_t weights[] = {0, 1, 255, static_cast<uint32_t>(rng() & 0xFF)};
                    f[i] = static_cast<int32_t>(weights[rng() % 4]);
                }
                std::vector<uint32_t> simd(count + 1, kSentinel), reference = simd;
                rows::sampleTaps(top.data(), bottom.data(), fv, i0.data(), i1.data(), f.data(),
                                 simd.data(), count);
                rows::reference::sampleTaps(top.data(), bottom.data(), fv, i0.data(), i1.data(),
                                            f.data(), reference.data(), count);
                ASSERT_EQ(simd, reference) << "fv " << fv << " count " << count;
            }
    });
}

// The fused rectangle rows against the three reference steps: columns that fit in one vector
// (picked by permutes) and columns spread wider (gathered), every kind, format and mask.
TEST(SpanRows, DrawTapsMatchesTheThreeSteps) {
    rows::forEachImplementation([&] {
        SCOPED_TRACE(rows::implementation());
        std::mt19937 rng(12);
        std::vector<uint32_t> texels(900);  // three rows of 300
        for (uint32_t& t : texels) t = fragment(rng);
        for (const int spread : {1, 2, 4, 8, 15, 16, 17, 40, 300})
            for (const bool r565 : {false, true})
                for (const BlendKind kind : kKinds)
                    for (const uint32_t mask : {0x00FFFFFFu, 0x0000FF00u})
                        for (const int count : {1, 7, 16, 17, 33, 100}) {
                            const int32_t first = static_cast<int32_t>(rng() % (301 - spread));
                            std::vector<int32_t> i0(count), i1(count), f(count);
                            for (int i = 0; i < count; ++i) {
                                i0[i] = first + static_cast<int32_t>(rng() % spread);
                                i1[i] = first + static_cast<int32_t>(rng() % spread);
                                const uint32_t weights[] = {0, 1, 255,
                                                            static_cast<uint32_t>(rng() & 0xFF)};
                                f[i] = static_cast<int32_t>(weights[rng() % 4]);
                            }
                            i0[0] = first;  // the run names its first and last columns
                            i1[count - 1] = first + spread - 1;
                            // Three rows of the picture, each between two of the texture's.
                            const int32_t tops[3] = {0, 300, 600}, bottoms[3] = {300, 600, 0};
                            const int32_t fvs[3] = {static_cast<int32_t>(rng() & 0xFF), 0, 255};
                            rows::TapRows tapRows;
                            tapRows.texels = texels.data();
                            tapRows.top = tops;
                            tapRows.bottom = bottoms;
                            tapRows.fv = fvs;
                            tapRows.count = 3;
                            tapRows.pitch = count * (r565 ? 2 : 4);
                            const uint32_t diffuse = rng() % 2 ? 0xFFFFFFFFu : fragment(rng);
                            Rows rows(count * 3, r565, rng);
                            rows::drawTaps(rows.target(rows.simd, count, r565, kind, mask), tapRows,
                                           i0.data(), i1.data(), f.data(), first,
                                           first + spread - 1, diffuse);
                            rows::reference::drawTaps(
                                rows.target(rows.reference, count, r565, kind, mask), tapRows,
                                i0.data(), i1.data(), f.data(), first, first + spread - 1, diffuse);
                            ASSERT_EQ(rows.simd, rows.reference)
                                << "spread " << spread << " 565 " << r565 << " kind "
                                << static_cast<int>(kind) << " count " << count;
                        }
    });
}

}  // namespace

namespace {

// Every 16-bit value, widened as the format's own conversion widens it.
TEST(SpanRows, WideningEvery16BitValueMatchesTheFormat) {
    rows::forEachImplementation([&] {
        SCOPED_TRACE(rows::implementation());
        std::vector<uint16_t> all(65536 + 5);
        for (size_t i = 0; i < all.size(); ++i) all[i] = static_cast<uint16_t>(i * 40503u);
        std::vector<uint32_t> out(all.size() + 1, kSentinel);
        rows::widenR5G6B5(all.data(), out.data(), static_cast<int>(all.size()));
        for (size_t i = 0; i < all.size(); ++i) ASSERT_EQ(out[i], rgbFromR5G6B5(all[i])) << i;
        EXPECT_EQ(out.back(), kSentinel);
    });
}

}  // namespace
