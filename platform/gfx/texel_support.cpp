#include "platform/gfx/texel_support.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>

namespace plat::gfx {

TexelSupport scanSupport(const uint32_t* texels, int32_t width, const TexelWindow& window,
                         uint32_t nullMask) {
    TexelSupport s;
    for (int32_t v = window.v0; v <= window.v1; ++v) {
        const uint32_t* row = texels + static_cast<int64_t>(v) * width;
        for (int32_t u = window.u0; u <= window.u1; ++u) {
            if ((row[u] & nullMask) == 0) continue;
            if (s.empty) {
                s = TexelSupport{false, u, u, v, v, u + v, u + v, u - v, u - v};
                continue;
            }
            s.u0 = std::min(s.u0, u);
            s.u1 = std::max(s.u1, u);
            s.v0 = std::min(s.v0, v);
            s.v1 = std::max(s.v1, v);
            s.d0 = std::min(s.d0, u + v);
            s.d1 = std::max(s.d1, u + v);
            s.e0 = std::min(s.e0, u - v);
            s.e1 = std::max(s.e1, u - v);
        }
    }
    return s;
}

void SupportColumns::setUp(const double s[3], const double t[3], const TexelSupport& support) {
    rowLow_ = -kLimit;
    rowHigh_ = kLimit;
    if (support.empty) {
        rowLow_ = 1;
        rowHigh_ = 0;
        return;
    }
    // A sample at s (texels) reads taps within [s - 1.5, s + 0.51] on each axis (bilinear:
    // floor(s - 0.5) and the next, at 1/256 texel; point: floor(s)), and s lies within 1/65536
    // below the exact affine value: a tap can be in [lo, hi] only if s is in
    // [lo - 0.6, hi + 1.6].
    const double lo[4] = {support.u0 - 0.6, support.v0 - 0.6, support.d0 - 1.2, support.e0 - 2.2};
    const double hi[4] = {support.u1 + 1.6, support.v1 + 1.6, support.d1 + 3.2, support.e1 + 2.2};
    // Each bound lo <= f0 + fx x + fy y <= hi as x >= low + slope y and x <= high + slope y, or,
    // where f does not change along rows, as a range of rows.
    const double sign[4][2] = {{1, 0}, {0, 1}, {1, 1}, {1, -1}};
    for (int k = 0; k < 4; ++k) {
        double f[3];
        for (int i = 0; i < 3; ++i) f[i] = sign[k][0] * s[i] + sign[k][1] * t[i];
        // Below kFlat a coordinate moves less than 1e-7 texel over a screen's rows or columns:
        // treated as not moving (the margins cover it), which keeps the bounds finite.
        constexpr double kFlat = 1e-12;
        const double f0 = f[0], fx = f[1], fy = f[2];
        if (std::fabs(fx) > kFlat) {
            const double l = (lo[k] - f0) / fx, h = (hi[k] - f0) / fx;
            low_[k] = std::min(l, h);
            high_[k] = std::max(l, h);
            slope_[k] = -fy / fx;
            continue;
        }
        low_[k] = -kLimit;
        high_[k] = kLimit;
        slope_[k] = 0;
        if (std::fabs(fy) > kFlat) {
            const double l = (lo[k] - f0) / fy, h = (hi[k] - f0) / fy;
            rowLow_ = std::max(rowLow_, std::min(l, h) - 1);  // a row's margin
            rowHigh_ = std::min(rowHigh_, std::max(l, h) + 1);
        } else if (f0 < lo[k] || f0 > hi[k]) {
            rowLow_ = 1;
            rowHigh_ = 0;
        }
    }
}

bool TexelSupportCache::find(const uint32_t* texels, int32_t width, uint64_t version,
                             uint32_t nullMask, const TexelWindow& window, TexelSupport& out) {
    if (window.area() > kMaxArea) return false;
    uint64_t h = version * 0x9E3779B97F4A7C15ull;
    for (const int32_t x :
         {window.u0, window.v0, window.u1, window.v1, static_cast<int32_t>(nullMask)})
        h = (h ^ static_cast<uint32_t>(x)) * 0x100000001B3ull;
    // Four ways a set, the least recently used replaced: a frame's sprites share a few
    // windows, which must not keep evicting each other.
    Entry* set = entries_ + (h >> 32) % (kEntries / kWays) * kWays;
    Entry* e = nullptr;
    for (int i = 0; i < kWays && !e; ++i) {
        Entry& c = set[i];
        if (c.version == version && c.nullMask == nullMask && c.window.u0 == window.u0 &&
            c.window.v0 == window.v0 && c.window.u1 == window.u1 && c.window.v1 == window.v1)
            e = &c;
    }
    if (!e) {
        e = set;
        for (int i = 1; i < kWays; ++i)
            if (set[i].used < e->used) e = &set[i];
        e->version = version;
        e->nullMask = nullMask;
        e->window = window;
        e->support = scanSupport(texels, width, window, nullMask);
    }
    e->used = ++clock_;
    out = e->support;
    return true;
}

}  // namespace plat::gfx
