// The rasteriser's row walk: a triangle's (or a convex quad's) runs row by row, by division
// for any row (spanOf) or stepped exactly from the row before (the walk), with s and t at each
// run's first pixel.

#include <algorithm>
#include <climits>
#include <type_traits>

#include "platform/gfx/exact_step.h"
#include "platform/gfx/rasteriser.h"

namespace plat::gfx {

bool Rasteriser::spanOf(Triangle& tri, int64_t py, int64_t& left, int64_t& right) {
    if (py < tri.rowMin || py > tri.rowMax) return false;
    // Only the row the walk has reached takes the walk, which advances walkRow. After startWalk,
    // asking for rows rowMin, rowMin+1, … in order stays on it; any other row goes by division.
    if (py == tri.walkRow) return walkSpan(tri, left, right);
    const int64_t y = py * 256;
    left = tri.colMin;
    right = tri.colMax;
    for (int i = 0; i < tri.edgeCount; ++i) {
        const Triangle::Edge& e = tri.edges[i];
        // The edge function at pixel centre px of this row is c + px * stepX, in 1/256 pixel.
        const int64_t c = e.dx * (y - e.yi) + e.dy * e.xi - e.bias;
        const int64_t stepX = -e.dy * 256;
        // A positive stepX bounds from the left: with c = -300 and stepX = 256, ceil(300 / 256) =
        // 2, and indeed px = 1 gives -44 while px = 2 gives 212.
        if (stepX > 0)
            left = std::max(left, ceilDiv64(-c, stepX));
        else if (stepX < 0)
            right = std::min(right, floorDiv64(c, -stepX));
        else if (c < 0)
            right = left - 1;
    }
    if (left > right) return false;
    const Snapped& v0 = *tri.v[0];
    const int64_t area = tri.src.den;
    for (int k = 0; k < tri.attrs; ++k) {
        // The set-up's plane equation N / area at (left, py), kept by exactValue as quotient and
        // remainder.
        const Wide n = static_cast<Wide>(v0.attr[k]) * area + tri.gx[k] * (left * 256 - v0.x) +
                       tri.gy[k] * (y - v0.y);
        tri.src.value[k] = exactValue(n, area);
    }
    return true;
}

// Turns each edge's bound at row rowMin into a walk stepped once per row: c changes by dc = dx *
// 256 per row, so floor(c / den) advances by the exact step of dc over den. Horizontal edges keep
// c itself, since only its sign matters. It must run before walkSpan or walkRows.
void Rasteriser::startWalk(Triangle& tri) {
    const int64_t y = tri.rowMin * 256;
    Triangle::EdgeWalks& w = tri.edgeWalks;
    w.leftCount = w.rightCount = w.flatCount = 0;
    for (int i = 0; i < tri.edgeCount; ++i) {
        const Triangle::Edge& e = tri.edges[i];
        const int64_t c = e.dx * (y - e.yi) + e.dy * e.xi - e.bias;
        const int64_t stepX = -e.dy * 256;
        const int64_t dc = e.dx * 256;
        if (stepX == 0) {
            w.flats[w.flatCount++] = Triangle::EdgeWalks::Flat{c, dc};
            continue;
        }
        const int64_t den = stepX > 0 ? stepX : -stepX;
        // den is |stepX|, so at.q is floor(c / den): the right bound as it stands, and negated in
        // row() the left bound ceil(-c / den).
        const Triangle::EdgeWalks::Bound bound{exactValue(c, den), exactStep(dc, den), den};
        if (stepX > 0)
            w.lefts[w.leftCount++] = bound;
        else
            w.rights[w.rightCount++] = bound;
    }
    // s and t start at colMin; valuesAt later moves them sideways to each run's left end.
    startValues(tri, tri.colMin, tri.rowMin, tri.values);
    tri.walkRow = tri.rowMin;
}

// Walks only s and t; down is their exact change per row, gy * 256 over area.
void Rasteriser::startValues(const Triangle& tri, int64_t col, int64_t row,
                             Triangle::ValueWalk& w) {
    const Snapped& v0 = *tri.v[0];
    const int64_t area = tri.src.den;
    for (int k = 0; k < 2; ++k) {
        const Wide n = static_cast<Wide>(v0.attr[k]) * area + tri.gx[k] * (col * 256 - v0.x) +
                       tri.gy[k] * (row * 256 - v0.y);
        w.at[k] = exactValue(n, area);
        w.down[k] = exactStep(tri.gy[k] * 256, area);
    }
    // left records which column at holds, so the next move is just the difference of two run
    // starts.
    w.left = col;
}

[[gnu::always_inline]] inline void Rasteriser::moveAlong(ExactValue& v,
                                                         const rows::LaneSteps& lanes, int64_t dq,
                                                         int64_t den, int64_t move) {
    // Up to 16 pixels at a time from the lane table; its quotients are kept to 32 bits, and
    // are below 16 apart from j dq, which restores them. Backwards, the same steps are taken
    // off.
    for (int64_t m = move < 0 ? -move : move; m > 0;) {
        // One lookup covers at most kMax pixels; a longer move takes several, the last for what
        // remains.
        const int j = m < rows::LaneSteps::kMax ? static_cast<int>(m) : rows::LaneSteps::kMax;
        const uint64_t jdq = static_cast<uint64_t>(dq) * static_cast<uint64_t>(j);
        // The 32-bit difference comes out right even when lanes.q[j] was truncated, and adding it
        // to the full 64-bit j * dq restores the whole quotient.
        const uint64_t q = jdq + (static_cast<uint32_t>(lanes.q[j]) - static_cast<uint32_t>(jdq));
        const int64_t r = lanes.r[j];
        if (move > 0) {
            v.step(ExactStep{static_cast<int64_t>(q), r}, den);
        } else {
            v.r -= r;
            // A remainder below zero borrows: den & -1 adds den back, den & 0 adds nothing, and
            // the borrow comes off the quotient, keeping r in [0, den).
            const uint64_t borrow = v.r < 0 ? 1 : 0;
            v.r += den & -static_cast<int64_t>(borrow);
            v.q = static_cast<int64_t>(static_cast<uint64_t>(v.q) - q - borrow);
        }
        m -= j;
    }
}

// L, R and F may be integral constants, fixing the loop counts at compile time. Each bound is read
// for the current row and then stepped, so calls must come once per row, in order.
template <class L, class R, class F>
[[gnu::always_inline]] inline void Rasteriser::Triangle::EdgeWalks::row(L nl, R nr, F nf,
                                                                        int64_t& left,
                                                                        int64_t& right) {
    // The same bounds as the division: ceil(-c / stepX) = -floor(c / stepX) on the left,
    // floor(c / -stepX) on the right. Emptiness does not depend on the order the edges are
    // taken in, and a row that is not empty has the bounds of all of them.
    for (int i = 0; i < nl; ++i) {
        left = std::max(left, -lefts[i].at.q);
        lefts[i].at.step(lefts[i].step, lefts[i].den);
    }
    for (int i = 0; i < nr; ++i) {
        right = std::min(right, rights[i].at.q);
        rights[i].at.step(rights[i].step, rights[i].den);
    }
    for (int i = 0; i < nf; ++i) {
        // The edge steps on even after emptying the row, so each later row is tested with its own
        // c.
        if (flats[i].c < 0) right = left - 1;
        flats[i].c += flats[i].dc;
    }
}

[[gnu::always_inline]] inline void Rasteriser::keepToClip(const Triangle& tri, int64_t py,
                                                          int64_t& left, int64_t& right,
                                                          int64_t& skipped) {
    if (!tri.clipped || left > right) return;
    int64_t l, r;
    tri.clip.row(py, l, r);
    const int64_t whole = right - left + 1;
    left = std::max(left, l);
    right = std::min(right, r);
    skipped += whole - (left <= right ? right - left + 1 : 0);
}

bool Rasteriser::walkEdges(Triangle& tri, int64_t& left, int64_t& right) {
    Triangle::EdgeWalks& w = tri.edgeWalks;
    left = tri.colMin;
    right = tri.colMax;
    w.row(w.leftCount, w.rightCount, w.flatCount, left, right);
    keepToClip(tri, tri.walkRow, left, right, tri.skipped);
    ++tri.walkRow;
    return left <= right;
}

// Moves s and t, forward or back, from the column they were last left at to this run's start.
[[gnu::always_inline]] inline void Rasteriser::valuesAt(const Triangle& tri, Triangle::ValueWalk& w,
                                                        int64_t left, ExactValue* out) {
    const int64_t move = left - w.left;
    if (move != 0)
        for (int k = 0; k < 2; ++k)
            moveAlong(w.at[k], tri.lanes[k], tri.src.step[k].dq, tri.src.den, move);
    w.left = left;
    out[0] = w.at[0];
    out[1] = w.at[1];
}

[[gnu::always_inline]] inline void Rasteriser::rowDown(const Triangle& tri,
                                                       Triangle::ValueWalk& w) {
    w.at[0].step(w.down[0], tri.src.den);
    w.at[1].step(w.down[1], tri.src.den);
}

bool Rasteriser::walkSpan(Triangle& tri, int64_t& left, int64_t& right) {
    const bool in = walkEdges(tri, left, right);
    if (in) valuesAt(tri, tri.values, left, tri.src.value);
    // Values go down a row even when the row is empty, so they keep pace with the edges.
    rowDown(tri, tri.values);
    return in;
}

int Rasteriser::walkRows(Triangle& tri, uint8_t* pixels, uint32_t pitch, int bpp,
                         rows::AffineRow* out) {
    // The walk's state in locals, with no call per row; a turned sprite's two edges of each
    // side with their counts known to the compiler.
    auto walk = [&](auto leftEdges, auto rightEdges, auto flatEdges)
        __attribute__((always_inline)) {
        // These copies start at rowMin, so tri.edgeWalks and tri.values must still be as startWalk
        // left them; tri's own copies are not advanced.
        Triangle::EdgeWalks edges = tri.edgeWalks;
        Triangle::ValueWalk values = tri.values;
        int64_t skipped = 0;
        int count = 0;
        for (int64_t py = tri.rowMin; py <= tri.rowMax; ++py) {
            int64_t left = tri.colMin, right = tri.colMax;
            edges.row(leftEdges, rightEdges, flatEdges, left, right);
            keepToClip(tri, py, left, right, skipped);
            if (left <= right) {
                ExactValue at[2];
                valuesAt(tri, values, left, at);
                rows::AffineRow& row = out[count++];
                // The run's start in the buffer: py rows of pitch bytes, plus left pixels of bpp
                // bytes.
                row.pixels = pixels + static_cast<size_t>(py) * pitch + left * bpp;
                row.count = static_cast<int32_t>(right - left + 1);
                // The run is written as one part: split is its whole length, and both slots of
                // each coordinate hold the same 32-bit quotient and remainder.
                row.split = row.count;
                row.first = 0;
                row.sq[0] = row.sq[1] = static_cast<int32_t>(at[0].q);
                row.sr[0] = row.sr[1] = static_cast<uint32_t>(at[0].r);
                row.tq[0] = row.tq[1] = static_cast<int32_t>(at[1].q);
                row.tr[0] = row.tr[1] = static_cast<uint32_t>(at[1].r);
            }
            rowDown(tri, values);
        }
        tri.skipped += skipped;
        return count;
    };
    const Triangle::EdgeWalks& w = tri.edgeWalks;
    using Two = std::integral_constant<int, 2>;
    using None = std::integral_constant<int, 0>;
    // Two left edges, two right edges and no horizontal edge get a loop with those counts fixed;
    // any other mix uses the counts at run time.
    const int n = w.leftCount == 2 && w.rightCount == 2 && w.flatCount == 0
                      ? walk(Two{}, Two{}, None{})
                      : walk(w.leftCount, w.rightCount, w.flatCount);
    // No row in range matches walkRow now, so spanOf answers any later row by division and never
    // from tri's unadvanced walk.
    tri.walkRow = tri.rowMax + 1;
    return n;
}

}  // namespace plat::gfx
