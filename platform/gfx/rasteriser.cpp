// The rasteriser's buffer and settings, and what every road starts from: snapping, triangle
// set-up (edges, bounds, gradients), lane tables and the texel support of a draw. The row walk
// is in raster_walk.cpp, the roads in raster_roads.cpp.

#include "platform/gfx/rasteriser.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <new>

#include "platform/gfx/exact_step.h"
#include "platform/gfx/span_loop.h"

namespace plat::gfx {

using span::kAttrs;
using span::TriangleSource;

bool Rasteriser::resize(uint32_t width, uint32_t height, Format format) {
    const uint32_t bpp = format == Format::R5G6B5 ? 2 : 4;
    try {
        pixels_.assign(static_cast<size_t>(width) * height * bpp, 0);
        // Black with the unused byte set, as every write leaves it: a pixel skipped because
        // a draw would write back what it read is then the same as a pixel drawn.
        if (format != Format::R5G6B5)
            for (size_t i = 3; i < pixels_.size(); i += 4) pixels_[i] = 0xFF;
        rect_.columnTap.assign(width, Tap{});
        rect_.rowTap.assign(height, Tap{});
        for (std::vector<int32_t>* v : {&rect_.columnI0, &rect_.columnI1, &rect_.columnF})
            v->assign(width, 0);
        for (std::vector<int32_t>* v : {&rect_.rowTop, &rect_.rowBottom, &rect_.rowF})
            v->assign(height, 0);
        rect_.rowColumns.assign(width, 0);
        row_.s.assign(width, 0);
        row_.t.assign(width, 0);
        row_.fragments.assign(width, 0);
        row_.runs.assign(static_cast<size_t>(height) * 2, rows::AffineRow{});
    } catch (const std::bad_alloc&) {
        return false;
    }
    width_ = width;
    height_ = height;
    pitch_ = width * bpp;
    format_ = format;
    return true;
}

uint32_t Rasteriser::pixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= static_cast<int>(width_) || y >= static_cast<int>(height_)) return 0;
    const uint8_t* p = pixels_.data() + static_cast<size_t>(y) * pitch_;
    if (format_ == Format::R5G6B5) return decodePixel(Format::R5G6B5, p + x * 2) & 0x00FFFFFFu;
    return decodePixel(Format::X8R8G8B8, p + x * 4) & 0x00FFFFFFu;
}

void Rasteriser::clear(const Rect& rect, uint32_t colour) {
    const int32_t l = rect.left < 0 ? 0 : rect.left;
    const int32_t t = rect.top < 0 ? 0 : rect.top;
    const int32_t r = rect.right > static_cast<int32_t>(width_) ? width_ : rect.right;
    const int32_t b = rect.bottom > static_cast<int32_t>(height_) ? height_ : rect.bottom;
    if (l >= r) return;
    const int bpp = format_ == Format::R5G6B5 ? 2 : 4;
    uint8_t encoded[4];
    encodePixel(format_, colour, encoded);
    if (t >= b) return;
    // The first row pixel by pixel, the others copied from it.
    uint8_t* first = pixels_.data() + static_cast<size_t>(t) * pitch_ + l * bpp;
    for (int32_t x = 0; x < r - l; ++x) std::memcpy(first + x * bpp, encoded, bpp);
    for (int32_t y = t + 1; y < b; ++y)
        std::memcpy(pixels_.data() + static_cast<size_t>(y) * pitch_ + l * bpp, first,
                    static_cast<size_t>(r - l) * bpp);
}

namespace {

constexpr double kGuardPixels = 16384.0;      // vertices beyond drop their triangle
constexpr double kCoordLimit = 1073741824.0;  // 16384 texels in 1/65536 texel

// std::llround for |x| < 2^53, without the library call: the truncation and the remainder are
// exact there.
int64_t roundHalfAway(double x) {
    int64_t t = static_cast<int64_t>(x);
    const double rest = x - static_cast<double>(t);
    t += rest >= 0.5 ? 1 : (rest <= -0.5 ? -1 : 0);
    return t;
}

}  // namespace

void Rasteriser::prepare(const PipelineState& state) {
    const Texture* texture = state.textures[0];
    sampler_.texels = texture ? texture->samplePixels() : nullptr;
    textureVersion_ = texture && !texture->anyLocked() ? texture->contentVersion() : 0;
    if (sampler_.texels) {
        sampler_.width = static_cast<int32_t>(texture->width());
        sampler_.height = static_cast<int32_t>(texture->height());
    } else {
        sampler_.width = sampler_.height = 1;
    }
    sampler_.addressU = state.ss(0, SamplerState::AddressU);
    sampler_.addressV = state.ss(0, SamplerState::AddressV);
    sampler_.border = state.ss(0, SamplerState::BorderColor);
    linearMag_ = state.ss(0, SamplerState::MagFilter) == filter::Linear;
    linearMin_ = state.ss(0, SamplerState::MinFilter) == filter::Linear;

    ops_.configure(
        state.tss(0, TextureStageState::ColorOp), state.tss(0, TextureStageState::ColorArg1),
        state.tss(0, TextureStageState::ColorArg2), state.tss(0, TextureStageState::AlphaOp),
        state.tss(0, TextureStageState::AlphaArg1), state.tss(0, TextureStageState::AlphaArg2),
        state.rs(RenderState::TextureFactor));
    ops_.alphaTest = state.rs(RenderState::AlphaTestEnable) != 0;
    ops_.alphaFunc = state.rs(RenderState::AlphaFunc);
    ops_.alphaRef = state.rs(RenderState::AlphaRef) & 0xFF;
    ops_.configureBlend(state.rs(RenderState::AlphaBlendEnable) != 0,
                        state.rs(RenderState::SrcBlend), state.rs(RenderState::DestBlend),
                        state.rs(RenderState::BlendOp));
    ops_.configureWriteMask(state.rs(RenderState::ColorWriteEnable));
    cull_ = state.rs(RenderState::CullMode);
    solid_ = state.rs(RenderState::FillMode) == fill::Solid;

    const Viewport& vp = state.viewport;
    const int64_t right = static_cast<int64_t>(vp.x) + vp.width;
    const int64_t bottom = static_cast<int64_t>(vp.y) + vp.height;
    clipLeft_ = static_cast<int32_t>(vp.x < width_ ? vp.x : width_);
    clipTop_ = static_cast<int32_t>(vp.y < height_ ? vp.y : height_);
    clipRight_ = static_cast<int32_t>(right < width_ ? right : width_);
    clipBottom_ = static_cast<int32_t>(bottom < height_ ? bottom : height_);
}

bool Rasteriser::snap(const ScreenVertex& v, Snapped& out) const {
    if (!(std::fabs(v.x) <= kGuardPixels && std::fabs(v.y) <= kGuardPixels)) return false;
    out.x = roundHalfAway(static_cast<double>(v.x) * 256.0);
    out.y = roundHalfAway(static_cast<double>(v.y) * 256.0);
    auto coord = [](float c, int32_t size) -> int64_t {
        double d = static_cast<double>(c) * size * 65536.0;
        if (std::isnan(d)) return 0;
        if (d > kCoordLimit) d = kCoordLimit;
        if (d < -kCoordLimit) d = -kCoordLimit;
        return roundHalfAway(d);
    };
    out.attr[0] = coord(v.u, sampler_.width);
    out.attr[1] = coord(v.v, sampler_.height);
    for (int i = 0; i < 4; ++i) out.attr[2 + i] = ((v.diffuse >> (24 - 8 * i)) & 0xFF) * 256;
    out.diffuse = v.diffuse;
    return true;
}

bool Rasteriser::setUp(const Snapped& p0, const Snapped& p1, const Snapped& p2,
                       Triangle& tri) const {
    int64_t area = (p1.x - p0.x) * (p2.y - p0.y) - (p2.x - p0.x) * (p1.y - p0.y);
    if (area == 0) return false;
    // A positive area is clockwise on the screen (y pointing down).
    if ((cull_ == cull::Clockwise && area > 0) || (cull_ == cull::CounterClockwise && area < 0))
        return false;
    const Snapped** v = tri.v;
    v[0] = &p0;
    v[1] = &p1;
    v[2] = &p2;
    if (area < 0) {
        v[1] = &p2;
        v[2] = &p1;
        area = -area;
    }

    setEdges(v, 3, tri);

    int64_t minX = v[0]->x, maxX = minX, minY = v[0]->y, maxY = minY;
    for (int i = 1; i < 3; ++i) {
        minX = std::min(minX, v[i]->x);
        maxX = std::max(maxX, v[i]->x);
        minY = std::min(minY, v[i]->y);
        maxY = std::max(maxY, v[i]->y);
    }
    tri.colMin = std::max<int64_t>(ceilDiv64(minX, 256), clipLeft_);
    tri.colMax = std::min<int64_t>(floorDiv64(maxX, 256), clipRight_ - 1);
    tri.rowMin = std::max<int64_t>(ceilDiv64(minY, 256), clipTop_);
    tri.rowMax = std::min<int64_t>(floorDiv64(maxY, 256), clipBottom_ - 1);
    if (tri.colMin > tri.colMax || tri.rowMin > tri.rowMax) return false;

    // Attribute k at (X, Y) is N / area with N = a0 * area + gx * (X - x0) + gy * (Y - y0).
    TriangleSource& src = tri.src;
    src.den = area;
    src.flat = v[0]->diffuse == v[1]->diffuse && v[0]->diffuse == v[2]->diffuse;
    src.flatColour = v[0]->diffuse;
    tri.attrs = src.flat ? 2 : kAttrs;
    for (int k = 0; k < tri.attrs; ++k) {
        const Wide a0 = v[0]->attr[k], a1 = v[1]->attr[k], a2 = v[2]->attr[k];
        tri.gx[k] = (a0 - a2) * (v[1]->y - v[2]->y) + (a1 - a2) * (v[2]->y - v[0]->y);
        tri.gy[k] = (a0 - a2) * (v[2]->x - v[1]->x) + (a1 - a2) * (v[0]->x - v[2]->x);
        src.step[k] = exactStep(tri.gx[k] * 256, area);
    }
    // Minification: some texture coordinate changes by more than a texel per pixel.
    const Wide texelPerPixel = static_cast<Wide>(area) * 256;
    const bool minifies = absWide(tri.gx[0]) > texelPerPixel ||
                          absWide(tri.gy[0]) > texelPerPixel ||
                          absWide(tri.gx[1]) > texelPerPixel || absWide(tri.gy[1]) > texelPerPixel;
    tri.linear = linearFor(minifies);
    return true;
}

void Rasteriser::setEdges(const Snapped* const* v, int n, Triangle& tri) {
    // Edge i -> j holds the pixel centres where c + px * stepX >= 0 on row py, with c taking
    // one off for edges that are neither top nor left, so that their centres stay outside.
    tri.edgeCount = n;
    for (int i = 0; i < n; ++i) {
        const Snapped& from = *v[i];
        const Snapped& to = *v[(i + 1) % n];
        Triangle::Edge& e = tri.edges[i];
        e.dx = to.x - from.x;
        e.dy = to.y - from.y;
        e.xi = from.x;
        e.yi = from.y;
        const bool topLeft = e.dy < 0 || (e.dy == 0 && e.dx > 0);
        e.bias = topLeft ? 0 : 1;
    }
}

bool Rasteriser::convexQuad(const Snapped* s, const Triangle& first, const Triangle& second,
                            Triangle& quad) {
    // Strictly convex when every corner turns the same way; clockwise (as the triangles'
    // edges are set up) when the turns are positive.
    int sign = 0;
    for (int i = 0; i < 4; ++i) {
        const Snapped &a = s[i], &b = s[(i + 1) % 4], &c = s[(i + 2) % 4];
        const int64_t turn = (b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y);
        const int t = turn > 0 ? 1 : (turn < 0 ? -1 : 0);
        if (t == 0 || (sign != 0 && t != sign)) return false;
        sign = t;
    }
    // Its pixels are then those of its two triangles: the fill rule gives a pixel on an edge
    // to the side a fixed, infinitely small step to the right (and down) would enter, so a
    // pixel is in one of the triangles exactly when that step from it enters the quad.
    quad = first;  // the mapping, its steps and its lane tables
    quad.src.lanes = first.src.lanes ? quad.lanes : nullptr;
    const Snapped* order[4] = {&s[0], &s[1], &s[2], &s[3]};
    if (sign < 0) std::swap(order[1], order[3]);
    setEdges(order, 4, quad);
    quad.colMin = std::min(first.colMin, second.colMin);
    quad.colMax = std::max(first.colMax, second.colMax);
    quad.rowMin = std::min(first.rowMin, second.rowMin);
    quad.rowMax = std::max(first.rowMax, second.rowMax);
    return true;
}

bool Rasteriser::sameMapping(const Triangle& a, const Triangle& b) {
    // Equal gradients (as fractions over each area) and a shared vertex with equal values.
    for (int k = 0; k < 2; ++k)
        if (a.gx[k] * b.src.den != b.gx[k] * a.src.den ||
            a.gy[k] * b.src.den != b.gy[k] * a.src.den)
            return false;
    for (const Snapped* p : a.v)
        for (const Snapped* q : b.v)
            if (p == q) return true;
    return false;
}

void Rasteriser::prepareLanes(Triangle& tri) {
    const TriangleSource& src = tri.src;
    const bool ready =
        rows::prepareLaneSteps(src.step[0].dq, src.step[0].dr, src.den, tri.lanes[0]) &&
        rows::prepareLaneSteps(src.step[1].dq, src.step[1].dr, src.den, tri.lanes[1]);
    tri.src.lanes = ready ? tri.lanes : nullptr;
}

void Rasteriser::stepCoordinates(const TriangleSource& src, int32_t* s, int32_t* t, int n) {
    if (src.lanes) {
        rows::stepLanes(src.value[0].q, src.value[0].r, src.lanes[0], s, n);
        rows::stepLanes(src.value[1].q, src.value[1].r, src.lanes[1], t, n);
        return;
    }
    rows::stepExact(src.value[0].q, src.value[0].r, src.step[0].dq, src.step[0].dr, src.den, s, n);
    rows::stepExact(src.value[1].q, src.value[1].r, src.step[1].dq, src.step[1].dr, src.den, t, n);
}

bool Rasteriser::supportIn(const TexelWindow& window, TexelSupport& out) {
    // Samples of null texels come out null through texture x diffuse, and a null fragment
    // leaves the pixel as it was: an additive one adds nothing, an alpha-blended one of alpha
    // zero keeps it (and in R5G6B5 a pixel widened and narrowed again is itself).
    if (!blend_rule::hasNullFragments(ops_.blendKind)) return false;
    const uint32_t nullMask = blend_rule::changingBits(ops_.blendKind, ops_.writeMask);
    if (!rowsApply() || !ops_.modulateBoth || !ops_.usesTexture || !sampler_.texels ||
        textureVersion_ == 0)
        return false;
    if (window.u0 < 0 || window.v0 < 0 || window.u1 >= sampler_.width ||
        window.v1 >= sampler_.height)
        return false;
    return supports_.find(sampler_.texels, sampler_.width, textureVersion_, nullMask, window, out);
}

}  // namespace plat::gfx
