#pragma once
// Where in a texture the texels can change the target at all.
//
// Under additive blending a texel whose colour channels are all zero adds nothing, and under
// alpha blending a texel of alpha zero leaves the target as it was; with the texture modulated
// by the diffuse colour, a sample whose taps are all such "null" texels writes back exactly the
// value it read (in both target formats). A sprite sheet's cells are mostly null around their
// picture (an explosion's disc, a bubble's ring), so the rasteriser skips the pixels whose
// samples can only read null texels instead of computing them.
//
// `TexelSupport` bounds the texels that are not null in a window of a texture: the smallest
// octagon with sides along the texel axes and the two diagonals. `TexelSupportCache` keeps the
// support of recently drawn windows, keyed by the texture's content version (Texture), so a
// window is scanned once until the texture changes. Its table has a fixed size; nothing is
// allocated while drawing.

#include <cstdint>

namespace plat::gfx {

// A window of texels, bounds inclusive.
struct TexelWindow {
    int32_t u0 = 0, v0 = 0, u1 = -1, v1 = -1;
    int64_t area() const {
        return u1 < u0 || v1 < v0 ? 0 : static_cast<int64_t>(u1 - u0 + 1) * (v1 - v0 + 1);
    }
};

// The texels of a window that are not null lie within u0 <= u <= u1, v0 <= v <= v1,
// d0 <= u + v <= d1 and e0 <= u - v <= e1; `empty` when there is none.
struct TexelSupport {
    bool empty = true;
    int32_t u0 = 0, u1 = 0, v0 = 0, v1 = 0, d0 = 0, d1 = 0, e0 = 0, e1 = 0;
    // Whether its bounds are the window's own (every sample in the window then has a tap
    // within them, so bounding by them leaves nothing out).
    bool fills(const TexelWindow& w) const {
        return !empty && u0 == w.u0 && u1 == w.u1 && v0 == w.v0 && v1 == w.v1 &&
               d0 == w.u0 + w.v0 && d1 == w.u1 + w.v1 && e0 == w.u0 - w.v1 && e1 == w.u1 - w.v0;
    }
};

// A texel is null when (texel & nullMask) == 0: 0x00RRGGBB's channels for additive blending,
// 0xFF000000 (alpha) for alpha blending.
TexelSupport scanSupport(const uint32_t* texels, int32_t width, const TexelWindow& window,
                         uint32_t nullMask);

// The columns of each pixel row where samples of an affine texture mapping can have a texel
// of a support among their taps (bilinear or point), a little wide: the support's bounds on
// s, t, s + t and s - t (texels) turned into bounds on x along each row, with margins that
// cover the samples' rounding and the floating-point arithmetic. Valid only where no tap is
// moved by addressing (every tap inside the texture).
class SupportColumns {
  public:
    // s = s00 + sx x + sy y and t = t00 + tx x + ty y (texels) at pixel centre (x, y).
    void setUp(const double s[3], const double t[3], const TexelSupport& support);
    // The columns [left, right] of row y; left > right when there is none.
    void row(int64_t y, int64_t& left, int64_t& right) const {
        left = 1;
        right = 0;
        const double py = static_cast<double>(y);
        if (!(py >= rowLow_ && py <= rowHigh_)) return;
        // The four bounds each way side by side, then the tightest in two levels.
        auto larger = [](double a, double b) { return a < b ? b : a; };
        auto smaller = [](double a, double b) { return a > b ? b : a; };
        const double l = larger(larger(low_[0] + slope_[0] * py, low_[1] + slope_[1] * py),
                                larger(low_[2] + slope_[2] * py, low_[3] + slope_[3] * py));
        const double r = smaller(smaller(high_[0] + slope_[0] * py, high_[1] + slope_[1] * py),
                                 smaller(high_[2] + slope_[2] * py, high_[3] + slope_[3] * py));
        if (!(l <= r)) return;
        // At least a pixel's margin on each side (truncation moves towards zero, never
        // inwards by more than the margin); kLimit keeps the values in range.
        left = static_cast<int64_t>(smaller(larger(l, -kLimit), kLimit)) - 1;
        right = static_cast<int64_t>(smaller(larger(r, -kLimit), kLimit)) + 1;
    }

  private:
    static constexpr double kLimit = 1 << 30;
    double low_[4] = {}, high_[4] = {}, slope_[4] = {};
    double rowLow_ = 1, rowHigh_ = 0;
};

class TexelSupportCache {
  public:
    // Windows larger than this are not scanned (a miss would cost more than it saves).
    static constexpr int64_t kMaxArea = 64 * 64;
    static constexpr int kEntries = 256;
    static constexpr int kWays = 4;

    // The support of `window` (inside the level) of the level-0 texels `texels` (`width` per
    // row) whose content version is `version` (never 0); false when the window is too large.
    bool find(const uint32_t* texels, int32_t width, uint64_t version, uint32_t nullMask,
              const TexelWindow& window, TexelSupport& out);

  private:
    struct Entry {
        uint64_t version = 0;  // 0: unused
        uint64_t used = 0;     // when last found
        uint32_t nullMask = 0;
        TexelWindow window;
        TexelSupport support;
    };
    Entry entries_[kEntries];
    uint64_t clock_ = 0;
};

}  // namespace plat::gfx
