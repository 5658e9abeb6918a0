// The rasteriser's roads (roads.h): choosing one for each draw, the one switch that takes it,
// and the roads themselves.

#include <algorithm>
#include <climits>
#include <cstddef>

#include "platform/gfx/exact_step.h"
#include "platform/gfx/rasteriser.h"
#include "platform/gfx/span_loop.h"

namespace plat::gfx {

using span::CachedRowSource;
using span::RectangleSource;
using span::TriangleSource;

namespace {

// The texels a triangle's taps can read (before addressing): its samples' s lie between its
// vertices' least and greatest s, and their taps from floor(s - 0.5) (bilinear) to floor(s) + 1.
void widenWindow(const Rasteriser::Snapped* const* v, TexelWindow& w) {
    int64_t s0 = v[0]->attr[0], s1 = s0, t0 = v[0]->attr[1], t1 = t0;
    for (int i = 1; i < 3; ++i) {
        s0 = std::min(s0, v[i]->attr[0]);
        s1 = std::max(s1, v[i]->attr[0]);
        t0 = std::min(t0, v[i]->attr[1]);
        t1 = std::max(t1, v[i]->attr[1]);
    }
    // floor(x / 65536) as an arithmetic shift.
    w.u0 = static_cast<int32_t>(std::min<int64_t>(w.u0, (s0 - 0x7F80) >> 16));
    w.v0 = static_cast<int32_t>(std::min<int64_t>(w.v0, (t0 - 0x7F80) >> 16));
    w.u1 = static_cast<int32_t>(std::max<int64_t>(w.u1, (s1 >> 16) + 1));
    w.v1 = static_cast<int32_t>(std::max<int64_t>(w.v1, (t1 >> 16) + 1));
}

}  // namespace

// --- Choosing a road and taking it (roads.h). ---

bool Rasteriser::colourChangesNothing(uint32_t colours) const {
    return rowsApply() && ops_.modulateBoth &&
           blend_rule::leavesPixel(ops_.blendKind, ops_.writeMask, colours);
}

void Rasteriser::drawTriangle(const ScreenVertex& a, const ScreenVertex& b, const ScreenVertex& c) {
    if (!solid_) return;
    if (colourChangesNothing(a.diffuse | b.diffuse | c.diffuse)) {
        run(Road::Skipped, nullptr, nullptr, 0);
        return;
    }
    Snapped sa, sb, sc;
    if (!snap(a, sa) || !snap(b, sb) || !snap(c, sc)) return;
    rasterise(sa, sb, sc);
}

void Rasteriser::drawQuad(const ScreenVertex& a, const ScreenVertex& b, const ScreenVertex& c,
                          const ScreenVertex& d) {
    if (!solid_) return;
    if (colourChangesNothing(a.diffuse | b.diffuse | c.diffuse | d.diffuse)) {
        run(Road::Skipped, nullptr, nullptr, 0);
        return;
    }
    Snapped s[4];
    const bool ok[4] = {snap(a, s[0]), snap(b, s[1]), snap(c, s[2]), snap(d, s[3])};
    if (fastPaths_ && ok[0] && ok[1] && ok[2] && ok[3]) {
        Rectangle rect;
        const Road road = rectangleRoad(s, rect);
        if (road == Road::Triangles) {
            drawPair(s);
            return;
        }
        ++rectanglesDrawn_;
        run(road, &rect, nullptr, 0);
        return;
    }
    // The general road, with whichever triangles have all their corners.
    if (ok[0] && ok[1] && ok[2]) rasterise(s[0], s[1], s[2]);
    if (ok[0] && ok[2] && ok[3]) rasterise(s[0], s[2], s[3]);
}

void Rasteriser::rasterise(const Snapped& p0, const Snapped& p1, const Snapped& p2) {
    Triangle tri;
    if (setUp(p0, p1, p2, tri)) drawTriangleRoad(tri);
}

void Rasteriser::drawTriangleRoad(Triangle& tri) {
    run(triangleRoad(tri), nullptr, &tri, 1);
}

void Rasteriser::drawPair(const Snapped* s) {
    Triangle tris[3];  // the two triangles, and the quad as one polygon
    int count = 2;
    const Road road = pairRoad(s, tris, count);
    run(road, nullptr, tris, count);
}

void Rasteriser::run(Road road, const Rectangle* rect, Triangle* tris, int count) {
    switch (road) {
        case Road::Skipped:
            ++drawsSkipped_;
            return;
        case Road::Triangles:
            for (int i = 0; i < count; ++i) drawTriangleRoad(tris[i]);
            return;
        case Road::RectangleEmpty:
            return;
        case Road::Solid:
            ++solidRectangles_;
            return drawSolid(*rect);
        case Road::TapRows:
            return drawTapRows(*rect, rect_);
        case Road::RectangleRows:
            if (rowsApply()) return drawRectangleRows<Road::FlatSpans>(*rect, rect_);
            return drawRectangleRows<Road::ReferenceSpans>(*rect, rect_);
        case Road::Polygon:
            return drawWalkedRows(tris + 2, 1, row_);
        case Road::WalkedPair:
            return drawWalkedRows(tris, 2, row_);
        case Road::JoinedRows:
            return drawJoinedRows(tris, row_);
        case Road::WalkedTriangle:
            return drawWalkedRows(tris, 1, row_);
        case Road::SampledSpans:
            return drawSpans<Road::SampledSpans>(*tris);
        case Road::FlatSpans:
            return drawSpans<Road::FlatSpans>(*tris);
        case Road::ShadedSpans:
            return drawSpans<Road::ShadedSpans>(*tris);
        case Road::ReferenceSpans:
            return drawSpans<Road::ReferenceSpans>(*tris);
        default:  // the roads of a rectangle's rows are taken by Road::RectangleRows
            return;
    }
}

Road Rasteriser::triangleRoad(Triangle& tri) {
    if (!rowsApply()) return Road::ReferenceSpans;
    if (!tri.src.flat) return Road::ShadedSpans;
    if (!clampedSampling()) return Road::FlatSpans;
    // With lanes ready the rows are walked in order, also by the spans of Road::SampledSpans.
    prepareLanes(tri);
    if (!tri.src.lanes) return Road::SampledSpans;
    startWalk(tri);
    return ops_.modulateBoth ? Road::WalkedTriangle : Road::SampledSpans;
}

Road Rasteriser::pairRoad(const Snapped* s, Triangle* tris, int& count) {
    Triangle& first = tris[0];
    Triangle& second = tris[1];
    const bool hasFirst = setUp(s[0], s[1], s[2], first);
    const bool hasSecond = setUp(s[0], s[2], s[3], second);
    // Spans of one flat colour with clamped sampling become rows of coordinates; two that
    // meet on a row are sampled, modulated and blended as one.
    const bool joins = hasFirst && hasSecond && rowsApply() && clampedSampling() &&
                       first.src.flat && second.src.flat && first.linear == second.linear;
    if (!joins) {
        count = (hasFirst ? 1 : 0) + (hasSecond ? 1 : 0);
        if (hasSecond && !hasFirst) first = second;
        return Road::Triangles;
    }
    // A sprite (one mapping, convex) is walked as one polygon: four edges instead of six and
    // one run per row.
    prepareLanes(first);
    if (first.src.lanes && ops_.modulateBoth && sameMapping(first, second) &&
        convexQuad(s, first, second, tris[2])) {
        startWalk(tris[2]);
        return Road::Polygon;
    }
    prepareLanes(second);
    for (Triangle* t : {&first, &second})
        if (t->src.lanes) startWalk(*t);
    if (first.src.lanes && second.src.lanes && ops_.modulateBoth) return Road::WalkedPair;
    return Road::JoinedRows;
}

namespace {

// Whether the quad's corners form an axis-aligned rectangle with s following x alone and t y
// alone: corners sharing x share s, those sharing y share t.
bool isRectangle(const Rasteriser::Snapped* v) {
    const Rasteriser::Snapped &a = v[0], &b = v[1], &c = v[2], &d = v[3];
    if (a.diffuse != b.diffuse || a.diffuse != c.diffuse || a.diffuse != d.diffuse) return false;
    const bool sideFirst = a.x == b.x && b.y == c.y && c.x == d.x && d.y == a.y &&
                           a.attr[0] == b.attr[0] && c.attr[0] == d.attr[0] &&
                           b.attr[1] == c.attr[1] && d.attr[1] == a.attr[1];
    const bool topFirst = a.y == b.y && b.x == c.x && c.y == d.y && d.x == a.x &&
                          a.attr[1] == b.attr[1] && c.attr[1] == d.attr[1] &&
                          b.attr[0] == c.attr[0] && d.attr[0] == a.attr[0];
    return sideFirst || topFirst;
}

}  // namespace

Road Rasteriser::rectangleRoad(const Snapped* v, Rectangle& rect) {
    if (!isRectangle(v)) return Road::Triangles;
    const Snapped &a = v[0], &b = v[1], &c = v[2];
    if (a.x == c.x || a.y == c.y) return Road::RectangleEmpty;  // no area
    const int64_t area = (b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y);
    if ((cull_ == cull::Clockwise && area > 0) || (cull_ == cull::CounterClockwise && area < 0))
        return Road::RectangleEmpty;
    rect.diffuse = a.diffuse;
    if (!rectangleTaps(a, c, rect) || !trimRectangle(v, rect)) return Road::RectangleEmpty;
    scanColumns(rect);
    if (rowsApply() && solidTexel(rect)) return Road::Solid;
    const bool textured = sampler_.texels && ops_.usesTexture;
    rect.copy = rowsApply() && textured && rect.unitColumns;
    rect.gather = rowsApply() && textured && !rect.beyond;
    rect.cache = rect.linear && textured && rect.weighted && !rect.beyond &&
                 rect.last - rect.first <= rect.colMax - rect.colMin;
    if (rect.gather && !rect.copy && ops_.modulateBoth && tapRowsFit(rect, rect_))
        return Road::TapRows;
    return Road::RectangleRows;
}

bool Rasteriser::rectangleTaps(const Snapped& a, const Snapped& c, Rectangle& rect) {
    // a and c are opposite corners.
    const bool aLeft = a.x < c.x, aTop = a.y < c.y;
    const int64_t xl = aLeft ? a.x : c.x, xr = aLeft ? c.x : a.x;
    const int64_t yt = aTop ? a.y : c.y, yb = aTop ? c.y : a.y;
    const int64_t sl = aLeft ? a.attr[0] : c.attr[0], sr = aLeft ? c.attr[0] : a.attr[0];
    const int64_t tt = aTop ? a.attr[1] : c.attr[1], tb = aTop ? c.attr[1] : a.attr[1];

    // Left and top edges hold their centres, right and bottom ones do not.
    rect.colMin = std::max<int64_t>(ceilDiv64(xl, 256), clipLeft_);
    rect.colMax = std::min<int64_t>(ceilDiv64(xr, 256) - 1, clipRight_ - 1);
    rect.rowMin = std::max<int64_t>(ceilDiv64(yt, 256), clipTop_);
    rect.rowMax = std::min<int64_t>(ceilDiv64(yb, 256) - 1, clipBottom_ - 1);
    if (rect.colMin > rect.colMax || rect.rowMin > rect.rowMax) return false;

    const int64_t w = xr - xl, h = yb - yt;
    const bool minifies = absWide(static_cast<Wide>(sr) - sl) > static_cast<Wide>(w) * 256 ||
                          absWide(static_cast<Wide>(tb) - tt) > static_cast<Wide>(h) * 256;
    const bool linear = linearFor(minifies);
    rect.linear = linear;
    // s and t at each pixel centre: the same exact affine values the triangles interpolate,
    // stepped from the first column (row) on.
    ExactValue s = exactValue(
        static_cast<Wide>(sl) * w + static_cast<Wide>(sr - sl) * (rect.colMin * 256 - xl), w);
    const ExactStep sStep = exactStep(static_cast<Wide>(sr - sl) * 256, w);
    Tap* columnTap = rect_.columnTap.data();
    for (int64_t px = rect.colMin; px <= rect.colMax; ++px, s.step(sStep, w))
        columnTap[px] = sampler_.tapU(s.q, linear);
    ExactValue t = exactValue(
        static_cast<Wide>(tt) * h + static_cast<Wide>(tb - tt) * (rect.rowMin * 256 - yt), h);
    const ExactStep tStep = exactStep(static_cast<Wide>(tb - tt) * 256, h);
    Tap* rowTap = rect_.rowTap.data();
    for (int64_t py = rect.rowMin; py <= rect.rowMax; ++py, t.step(tStep, h))
        rowTap[py] = sampler_.tapV(t.q, linear);
    return true;
}

void Rasteriser::scanColumns(Rectangle& rect) {
    // Where columns share texels (a stretched picture), each row can blend every texel column
    // it reads once, vertically, instead of once per pixel (Road::CachedRow); an unscaled
    // sprite at whole pixels reads one texel per pixel, the next column's next (Road::CopyRow).
    const Tap* columnTap = rect_.columnTap.data();
    int32_t first = INT32_MAX, last = INT32_MIN;
    bool weighted = false, beyond = false, unitColumns = true;
    for (int64_t px = rect.colMin; px <= rect.colMax; ++px) {
        const Tap& u = columnTap[px];
        first = std::min({first, u.i0, u.i1});
        last = std::max({last, u.i0, u.i1});
        weighted |= u.f != 0;
        beyond |= u.out0 || u.out1;
        unitColumns &=
            u.f == 0 && !u.out0 && (px == rect.colMin || u.i0 == columnTap[px - 1].i0 + 1);
        rect_.columnI0[px] = u.i0;
        rect_.columnI1[px] = u.i1;
        rect_.columnF[px] = static_cast<int32_t>(u.f);
    }
    rect.first = first;
    rect.last = last;
    rect.weighted = weighted;
    rect.beyond = beyond;
    rect.unitColumns = unitColumns;
}

bool Rasteriser::solidTexel(Rectangle& rect) const {
    // Without a texture (or with one the stage does not read) every texel is opaque white;
    // otherwise every texel the taps name must be the same value (a bilinear blend of equal
    // texels is that texel exactly).
    rect.texel = 0xFFFFFFFFu;
    if (!ops_.usesTexture || !sampler_.texels) return true;
    if (rect.beyond) return false;
    int32_t top = INT32_MAX, bottom = INT32_MIN;
    for (int64_t py = rect.rowMin; py <= rect.rowMax; ++py) {
        const Tap& r = rect_.rowTap[py];
        if (r.out0 || r.out1) return false;
        top = std::min({top, r.i0, r.i1});
        bottom = std::max({bottom, r.i0, r.i1});
    }
    const uint32_t* texels = sampler_.texels;
    const int64_t w = sampler_.width;
    const uint32_t texel = texels[top * w + rect.first];
    // A sprite's centre seldom matches its corner: look there first.
    if (texels[(top + bottom) / 2 * w + (rect.first + rect.last) / 2] != texel) return false;
    for (int64_t j = top; j <= bottom; ++j)
        for (int64_t i = rect.first; i <= rect.last; ++i)
            if (texels[j * w + i] != texel) return false;
    rect.texel = texel;
    return true;
}

bool Rasteriser::tapRowsFit(const Rectangle& rect, RectangleScratch& scratch) const {
    // No row may lie beyond a border.
    const int32_t texelsPerRow = sampler_.width;
    for (int64_t py = rect.rowMin; py <= rect.rowMax; ++py) {
        const Tap& row = scratch.rowTap[py];
        if (row.out0 || row.out1) return false;
        scratch.rowTop[py] = row.i0 * texelsPerRow;
        scratch.rowBottom[py] = row.i1 * texelsPerRow;
        scratch.rowF[py] = static_cast<int32_t>(row.f);
    }
    return true;
}

Road Rasteriser::rowRoad(const Rectangle& rect, const Tap& row) const {
    if (rect.copy && row.f == 0 && !row.out0) return Road::CopyRow;
    const bool inside = !row.out0 && !row.out1;
    if (rect.gather && inside) return Road::GatherRow;
    if (rect.cache && inside) return Road::CachedRow;
    return Road::TapRow;
}

// --- The roads. ---

void Rasteriser::drawSolid(const Rectangle& rect) {
    const bool identity = ops_.modulateBoth && rect.diffuse == 0xFFFFFFFFu;
    const uint32_t fragment = identity ? rect.texel : ops_.combine(rect.texel, rect.diffuse);
    if (blend_rule::leavesPixel(ops_.blendKind, ops_.writeMask, fragment)) return;
    for (int64_t py = rect.rowMin; py <= rect.rowMax; ++py)
        rows::blendConstant(rowTarget(static_cast<int>(py), static_cast<int>(rect.colMin),
                                      static_cast<int>(rect.colMax)),
                            fragment);
}

void Rasteriser::drawTapRows(const Rectangle& rect, RectangleScratch& scratch) {
    rows::TapRows tapRows;
    tapRows.texels = sampler_.texels;
    tapRows.top = scratch.rowTop.data() + rect.rowMin;
    tapRows.bottom = scratch.rowBottom.data() + rect.rowMin;
    tapRows.fv = scratch.rowF.data() + rect.rowMin;
    tapRows.count = static_cast<int>(rect.rowMax - rect.rowMin + 1);
    tapRows.pitch = static_cast<int>(pitch_);
    rows::drawTaps(rowTarget(static_cast<int>(rect.rowMin), static_cast<int>(rect.colMin),
                             static_cast<int>(rect.colMax)),
                   tapRows, scratch.columnI0.data() + rect.colMin,
                   scratch.columnI1.data() + rect.colMin, scratch.columnF.data() + rect.colMin,
                   rect.first, rect.last, rect.diffuse);
}

template <Road spanRoad>
void Rasteriser::drawRectangleRows(const Rectangle& rect, RectangleScratch& scratch) {
    const int x0 = static_cast<int>(rect.colMin), x1 = static_cast<int>(rect.colMax);
    const Tap* column = scratch.columnTap.data() + rect.colMin;
    bool copiedAll = rect.copy;
    for (int64_t py = rect.rowMin; py <= rect.rowMax; ++py) {
        const int y = static_cast<int>(py);
        const Tap& row = scratch.rowTap[py];
        const Road road = rowRoad(rect, row);
        copiedAll &= road == Road::CopyRow;
        switch (road) {
            case Road::CopyRow:
                emitRow(
                    y, x0, x1,
                    sampler_.texels + static_cast<int64_t>(row.i0) * sampler_.width + column->i0,
                    rect.diffuse);
                break;
            case Road::GatherRow: {
                // Every pixel's four texels at once.
                const int64_t texelsPerRow = sampler_.width;
                rows::sampleTaps(
                    sampler_.texels + row.i0 * texelsPerRow,
                    sampler_.texels + row.i1 * texelsPerRow, row.f,
                    scratch.columnI0.data() + rect.colMin, scratch.columnI1.data() + rect.colMin,
                    scratch.columnF.data() + rect.colMin, row_.fragments.data(), x1 - x0 + 1);
                emitRow(y, x0, x1, row_.fragments.data(), rect.diffuse);
                break;
            }
            case Road::CachedRow: {
                for (int32_t i = rect.first; i <= rect.last; ++i)
                    scratch.rowColumns[i - rect.first] = sampler_.column(i, row);
                CachedRowSource src{column, scratch.rowColumns.data(), rect.first, rect.diffuse};
                shadeSpan<spanRoad>(y, x0, x1, rect.linear, src);
                break;
            }
            default: {
                RectangleSource src{column, row, rect.diffuse};
                shadeSpan<spanRoad>(y, x0, x1, rect.linear, src);
                break;
            }
        }
    }
    if (copiedAll) ++texelCopies_;
}

template <class Row>
void Rasteriser::forEachRow(Triangle* tris, int count, Row&& row) {
    const int64_t rowMin = std::min(tris[0].rowMin, tris[count - 1].rowMin);
    const int64_t rowMax = std::max(tris[0].rowMax, tris[count - 1].rowMax);
    for (int64_t py = rowMin; py <= rowMax; ++py) {
        Runs runs;
        for (int i = 0; i < count; ++i) runs.in[i] = spanOf(tris[i], py, runs.l[i], runs.r[i]);
        if (count == 2 && runs.in[0] && runs.in[1]) {
            runs.joined = runs.r[0] + 1 == runs.l[1] || runs.r[1] + 1 == runs.l[0];
            runs.left = runs.r[0] + 1 == runs.l[1] ? 0 : 1;
        }
        row(py, runs);
    }
}

void Rasteriser::clipToSupport(Triangle* tris, int count) {
    TexelWindow window{INT32_MAX, INT32_MAX, INT32_MIN, INT32_MIN};
    for (int i = 0; i < count; ++i) widenWindow(tris[i].v, window);
    TexelSupport support;
    if (!supportIn(window, support) || support.fills(window)) return;
    for (int i = 0; i < count; ++i) {
        Triangle& tri = tris[i];
        tri.clipped = true;
        if (i > 0 && sameMapping(tris[0], tri)) {
            tri.clip = tris[0].clip;
            continue;
        }
        // s and t as affine functions of the pixel position, in texels.
        const double scale = 1.0 / (static_cast<double>(tri.src.den) * 256.0);
        double st[2][3];
        for (int k = 0; k < 2; ++k) {
            st[k][1] = static_cast<double>(tri.gx[k]) * scale;
            st[k][2] = static_cast<double>(tri.gy[k]) * scale;
            st[k][0] = static_cast<double>(tri.v[0]->attr[k]) / 65536.0 -
                       st[k][1] * (static_cast<double>(tri.v[0]->x) / 256.0) -
                       st[k][2] * (static_cast<double>(tri.v[0]->y) / 256.0);
        }
        tri.clip.setUp(st[0], st[1], support);
    }
}

void Rasteriser::drawWalkedRows(Triangle* tris, int count, RowScratch& scratch) {
    Triangle& first = tris[0];
    Triangle& last = tris[count - 1];
    const int bpp = format_ == Format::R5G6B5 ? 2 : 4;
    rows::AffineRow* out = scratch.runs.data();
    int n = 0;
    clipToSupport(tris, count);
    // A run of triangle a from x0 to x1, joined to triangle b's run from `split` on.
    auto add = [&](int a, int b, int64_t y, int64_t x0, int64_t x1, int64_t split) {
        const ExactValue* va = tris[a].src.value;
        const ExactValue* vb = tris[b].src.value;
        rows::AffineRow& row = out[n++];
        row.pixels = pixels_.data() + static_cast<size_t>(y) * pitch_ + x0 * bpp;
        row.count = static_cast<int32_t>(x1 - x0 + 1);
        row.split = static_cast<int32_t>(split - x0);
        row.first = a;
        row.sq[0] = static_cast<int32_t>(va[0].q);
        row.sr[0] = static_cast<uint32_t>(va[0].r);
        row.tq[0] = static_cast<int32_t>(va[1].q);
        row.tr[0] = static_cast<uint32_t>(va[1].r);
        row.sq[1] = static_cast<int32_t>(vb[0].q);
        row.sr[1] = static_cast<uint32_t>(vb[0].r);
        row.tq[1] = static_cast<int32_t>(vb[1].q);
        row.tr[1] = static_cast<uint32_t>(vb[1].r);
    };
    if (count == 1 && first.walkRow == first.rowMin)
        n = walkRows(first, pixels_.data(), pitch_, bpp, out);
    else
        forEachRow(tris, count, [&](int64_t py, const Runs& runs) {
            if (runs.joined) {
                const int a = runs.left;
                add(a, 1 - a, py, runs.l[a], runs.r[1 - a], runs.l[1 - a]);
                return;
            }
            // Apart, or one alone: each pixel is shaded on its own, so the order is free.
            for (int i = 0; i < count; ++i)
                if (runs.in[i]) add(i, i, py, runs.l[i], runs.r[i], runs.r[i] + 1);
        });
    for (int i = 0; i < count; ++i) pixelsSkipped_ += static_cast<uint64_t>(tris[i].skipped);
    const rows::LaneSteps* const steps[2][2] = {{&first.lanes[0], &first.lanes[1]},
                                                {&last.lanes[0], &last.lanes[1]}};
    // The target gives the blend kind, format and mask; each row gives its own pixels.
    rows::drawAffineRows(rowTarget(0, 0, 0), {sampler_.texels, sampler_.width, sampler_.height},
                         first.linear, first.src.diffuse(), steps, out, n);
}

void Rasteriser::drawJoinedRows(Triangle* pair, RowScratch& scratch) {
    Triangle& first = pair[0];
    Triangle& second = pair[1];
    forEachRow(pair, 2, [&](int64_t py, const Runs& runs) {
        const int y = static_cast<int>(py);
        if (runs.joined) {
            // Each pixel is shaded alone, so the order of the two runs in the row is free.
            const int a = runs.left;
            const int x0 = static_cast<int>(runs.l[a]);
            const int x1 = static_cast<int>(runs.r[1 - a]);
            const int na = static_cast<int>(runs.r[a] - runs.l[a] + 1);
            stepCoordinates(pair[a].src, scratch.s.data(), scratch.t.data(), na);
            stepCoordinates(pair[1 - a].src, scratch.s.data() + na, scratch.t.data() + na,
                            x1 - x0 + 1 - na);
            emitSampledRow(y, x0, x1, first.linear, first.src.diffuse());
            return;
        }
        // Apart (or one alone): the first triangle's run before the second's, as drawing
        // them one after the other does.
        if (runs.in[0])
            shadeSpan<Road::SampledSpans>(y, static_cast<int>(runs.l[0]),
                                          static_cast<int>(runs.r[0]), first.linear, first.src);
        if (runs.in[1])
            shadeSpan<Road::SampledSpans>(y, static_cast<int>(runs.l[1]),
                                          static_cast<int>(runs.r[1]), second.linear, second.src);
    });
}

template <Road road>
void Rasteriser::drawSpans(Triangle& tri) {
    forEachRow(&tri, 1, [&](int64_t py, const Runs& runs) {
        if (runs.in[0])
            shadeSpan<road>(static_cast<int>(py), static_cast<int>(runs.l[0]),
                            static_cast<int>(runs.r[0]), tri.linear, tri.src);
    });
}

template <Road road, class Source>
void Rasteriser::shadeSpan(int y, int x0, int x1, bool linear, Source& src) {
    uint32_t* out = row_.fragments.data();
    const int n = x1 - x0 + 1;
    if constexpr (road == Road::SampledSpans) {
        // The coordinates stepped exactly, then the texels sampled many at a time.
        stepCoordinates(src, row_.s.data(), row_.t.data(), n);
        emitSampledRow(y, x0, x1, linear, src.diffuse());
    } else if constexpr (road == Road::FlatSpans) {
        // Sample the span into a row of fragments, then modulate and blend it whole.
        if (ops_.usesTexture) {
            for (int i = 0; i < n; ++i, src.next()) out[i] = src.texel(sampler_, linear);
        } else {
            std::fill(out, out + n, 0xFFFFFFFFu);
        }
        emitRow(y, x0, x1, out, src.diffuse());
    } else if constexpr (road == Road::ShadedSpans) {
        for (int i = 0; i < n; ++i, src.next())
            out[i] = ops_.combine(ops_.usesTexture ? src.texel(sampler_, linear) : 0xFFFFFFFFu,
                                  src.diffuse());
        rows::blendFragments(rowTarget(y, x0, x1), out);
    } else {
        static_assert(road == Road::ReferenceSpans);
        uint8_t* row = pixels_.data() + static_cast<size_t>(y) * pitch_;
        if (format_ == Format::R5G6B5)
            span::spanFor<true>(ops_.blendKind, row, x0, x1, linear, sampler_, ops_, src);
        else
            span::spanFor<false>(ops_.blendKind, row, x0, x1, linear, sampler_, ops_, src);
    }
}

rows::Target Rasteriser::rowTarget(int y, int x0, int x1) {
    rows::Target t;
    t.r565 = format_ == Format::R5G6B5;
    t.pixels = pixels_.data() + static_cast<size_t>(y) * pitch_ + x0 * (t.r565 ? 2 : 4);
    t.count = x1 - x0 + 1;
    t.kind = ops_.blendKind;
    t.writeMask = ops_.writeMask;
    return t;
}

void Rasteriser::emitSampledRow(int y, int x0, int x1, bool linear, uint32_t diffuse) {
    rows::sampleClamped({sampler_.texels, sampler_.width, sampler_.height}, row_.s.data(),
                        row_.t.data(), linear, row_.fragments.data(), x1 - x0 + 1);
    emitRow(y, x0, x1, row_.fragments.data(), diffuse);
}

void Rasteriser::emitRow(int y, int x0, int x1, const uint32_t* texels, uint32_t diffuse) {
    const int n = x1 - x0 + 1;
    const uint32_t* fragments = texels;
    uint32_t* scratch = row_.fragments.data();
    if (!ops_.modulateBoth) {
        for (int i = 0; i < n; ++i) scratch[i] = ops_.combine(texels[i], diffuse);
        fragments = scratch;
    } else if (diffuse != 0xFFFFFFFFu) {  // modulating by white keeps the texel
        rows::modulate(texels, diffuse, scratch, n);
        fragments = scratch;
    }
    rows::blendFragments(rowTarget(y, x0, x1), fragments);
}

bool Rasteriser::trimRectangle(const Snapped* v, Rectangle& rect) {
    // The window comes from the corners' coordinates (the same for every draw of a sprite,
    // wherever it stands) and is used only where it lies inside the texture, so the taps are
    // the texel indices themselves: a column (row) whose two taps lie outside the support on
    // its axis reads only texels that change nothing.
    TexelWindow window{INT32_MAX, INT32_MAX, INT32_MIN, INT32_MIN};
    const Snapped* corners[2][3] = {{&v[0], &v[1], &v[2]}, {&v[0], &v[2], &v[3]}};
    widenWindow(corners[0], window);
    widenWindow(corners[1], window);
    TexelSupport support;
    if (!supportIn(window, support)) return true;
    int64_t &colMin = rect.colMin, &colMax = rect.colMax;
    int64_t &rowMin = rect.rowMin, &rowMax = rect.rowMax;
    const int64_t before = (colMax - colMin + 1) * (rowMax - rowMin + 1);
    auto outside = [](const Tap& tap, int32_t lo, int32_t hi) {
        return (tap.i0 < lo || tap.i0 > hi) && (tap.i1 < lo || tap.i1 > hi);
    };
    const Tap* columnTap = rect_.columnTap.data();
    const Tap* rowTap = rect_.rowTap.data();
    if (!support.empty) {
        while (colMin <= colMax && outside(columnTap[colMin], support.u0, support.u1)) ++colMin;
        while (colMax >= colMin && outside(columnTap[colMax], support.u0, support.u1)) --colMax;
        while (rowMin <= rowMax && outside(rowTap[rowMin], support.v0, support.v1)) ++rowMin;
        while (rowMax >= rowMin && outside(rowTap[rowMax], support.v0, support.v1)) --rowMax;
    }
    const bool left = !support.empty && colMin <= colMax && rowMin <= rowMax;
    pixelsSkipped_ +=
        static_cast<uint64_t>(before - (left ? (colMax - colMin + 1) * (rowMax - rowMin + 1) : 0));
    return left;
}

}  // namespace plat::gfx
