#pragma once
// The device's pixel pipeline: triangles of screen-space vertices into a 32-bit or 16-bit
// colour buffer, with texture sampling, stage-0 combining, the alpha test and blending.
//
// Geometry is exact: vertex positions snap to 1/256 pixel, coverage is decided by integer edge
// functions at the pixel centres (whole coordinates) with the top-left fill rule, and every
// interpolated value is the exact affine value at the pixel centre, floored to its fixed-point
// step (texture coordinates 1/65536 texel, colours 1/256). So two triangles sharing an edge
// cover each pixel once, and an axis-aligned rectangle gives the same values whichever of its
// triangles, or the rectangle road, computes them. Interpolation is affine in screen space
// (1/w is not used). Vertices beyond +-16384 pixels drop their triangle. With the fast roads
// on, pixels whose samples can only read texels that leave the target as it was are not
// drawn (texel_support.h); the picture is the same.

#include <climits>
#include <cstdint>
#include <vector>

#include "platform/gfx/format.h"
#include "platform/gfx/pipeline_state.h"
#include "platform/gfx/pixel_ops.h"
#include "platform/gfx/roads.h"
#include "platform/gfx/sampler.h"
#include "platform/gfx/span_loop.h"
#include "platform/gfx/span_rows.h"
#include "platform/gfx/texel_support.h"
#include "platform/gfx/texture.h"

namespace plat::gfx {

// A vertex after transformation: screen position (pixel centres at whole numbers), 1/w, the
// diffuse colour and texture coordinates.
struct ScreenVertex {
    float x, y, z, rhw;
    uint32_t diffuse;
    float u, v;
};

class Rasteriser {
  public:
    // (Re)allocates the colour buffer; X8R8G8B8 or R5G6B5. False when memory cannot be had.
    bool resize(uint32_t width, uint32_t height, Format format);
    uint32_t width() const { return width_; }
    uint32_t height() const { return height_; }
    Format format() const { return format_; }
    const void* pixels() const { return pixels_.data(); }
    int pitch() const { return static_cast<int>(pitch_); }
    // A pixel as 0x00RRGGBB.
    uint32_t pixel(int x, int y) const;

    // Fills the part of `rect` inside the buffer with `colour`.
    void clear(const Rect& rect, uint32_t colour);

    // Takes the settings the next primitives are drawn with. The stage-0 texture must stay
    // alive and unchanged until the last of them is drawn.
    void prepare(const PipelineState& state);
    void drawTriangle(const ScreenVertex& a, const ScreenVertex& b, const ScreenVertex& c);
    // Two triangles (a, b, c) and (a, c, d), as a fan of four draws them; an axis-aligned
    // rectangle with one colour and texture coordinates aligned with it takes a faster road to
    // the same pixels.
    void drawQuad(const ScreenVertex& a, const ScreenVertex& b, const ScreenVertex& c,
                  const ScreenVertex& d);

    // For tests: with the fast roads off, every quad is drawn as two triangles and every span
    // one pixel at a time by the reference loop (span_loop.h).
    void setFastPaths(bool on) { fastPaths_ = on; }
    // Quads that took the rectangle road; of them, those drawn as one colour (every sample the
    // same) and those copied texel for texel (an unscaled sprite at whole pixels).
    uint64_t rectanglesDrawn() const { return rectanglesDrawn_; }
    uint64_t solidRectangles() const { return solidRectangles_; }
    uint64_t texelCopies() const { return texelCopies_; }
    // Pixels left undrawn because their samples could only read texels that leave the target
    // as it was (texel_support.h).
    uint64_t pixelsSkipped() const { return pixelsSkipped_; }
    // Draws left out whole because their vertex colours make every fragment leave the target
    // as it was (colourChangesNothing).
    uint64_t drawsSkipped() const { return drawsSkipped_; }

    // A vertex in fixed point: position in 1/256 pixel; attributes s, t (texel units,
    // 1/65536) and the diffuse channels a, r, g, b (1/256).
    struct Snapped {
        int64_t x, y;
        int64_t attr[6];
        uint32_t diffuse;
    };

  private:
    // A triangle set up for rasterising: its vertices in clockwise order, edges, bounds
    // within the clip rectangle, attribute gradients and source (stepped along each span).
    struct Triangle {
        const Snapped* v[3];
        struct Edge {
            int64_t dx, dy, xi, yi, bias;
        } edges[4];
        int edgeCount = 3;  // 4: a convex quad walked as one polygon
        int64_t colMin, colMax, rowMin, rowMax;
        Wide gx[span::kAttrs], gy[span::kAttrs];
        int attrs;
        bool linear;
        span::TriangleSource src;
        rows::LaneSteps lanes[2];  // s and t, when src.lanes points here
        // With lanes ready, rows asked for in order (rowMin, rowMin + 1, ...) are walked: each
        // edge's bound, and s and t at the previous row's left end, are stepped exactly from one
        // row to the next instead of divided anew; s and t then move along the row to this
        // one's left end. `walkRow` is the row the walk stands at.
        // The edges are kept by kind: those bounding rows on the left (x >= -bound.q), those
        // bounding them on the right (x <= bound.q), each bound floor(c / |stepX|) of the edge
        // function c at column 0, and horizontal ones (the row is kept while c >= 0).
        struct EdgeWalks {
            struct Bound {
                ExactValue at;
                ExactStep step;
                int64_t den;  // |stepX|
            };
            struct Flat {
                int64_t c, dc;
            };
            Bound lefts[4], rights[4];
            Flat flats[4];
            int leftCount = 0, rightCount = 0, flatCount = 0;
            // Narrows [left, right] to the row the edges stand at and steps them to the next.
            // The counts are the walk's own, or the same as compile-time constants (a turned
            // sprite's two of each side), with which the state stays in registers.
            template <class L, class R, class F>
            [[gnu::always_inline]] void row(L nl, R nr, F nf, int64_t& left, int64_t& right);
        } edgeWalks;
        // s and t walked down the rows of a mapping: at column `left` of the row the walk
        // stands at, and their step one row down.
        struct ValueWalk {
            ExactValue at[2];
            ExactStep down[2];
            int64_t left = 0;
        } values;
        int64_t walkRow = INT64_MIN;
        // When `clipped`, the walk keeps to `clip`'s columns of each row: those whose samples
        // can change the target (texel_support.h); `skipped` counts the pixels left out.
        bool clipped = false;
        SupportColumns clip;
        int64_t skipped = 0;
    };

    // A rectangle set up for its road (Road::Solid ... Road::TapRow): its pixels, filter and
    // colour, and what its column taps name.
    struct Rectangle {
        int64_t colMin = 0, colMax = -1, rowMin = 0, rowMax = -1;
        bool linear = false;
        uint32_t diffuse = 0;
        int32_t first = INT32_MAX, last = INT32_MIN;  // the texel columns the taps name
        bool weighted = false;                        // some column tap has a weight
        bool beyond = false;                          // some column tap lies beyond a border
        bool unitColumns = true;                      // weights zero, each column the next texel
        // What its rows may take: Road::CopyRow, Road::GatherRow, Road::CachedRow.
        bool copy = false, gather = false, cache = false;
        uint32_t texel = 0;  // Road::Solid: the one texel value every tap names
    };
    // Scratch of the rectangle roads, per buffer column and row (sized by resize: nothing is
    // allocated while drawing).
    struct RectangleScratch {
        std::vector<Tap> columnTap, rowTap;  // the horizontal and vertical taps
        // The column taps again, one array per field, and the row taps as the rows' texel
        // offsets and weights, for the row operations.
        std::vector<int32_t> columnI0, columnI1, columnF, rowTop, rowBottom, rowF;
        std::vector<uint64_t> rowColumns;  // vertical blends of the texel columns a row reads
    };
    // Scratch of the row operations (sized by resize).
    struct RowScratch {
        std::vector<int32_t> s, t;          // a run's texture coordinates
        std::vector<uint32_t> fragments;    // one row of fragments between sampling and blending
        std::vector<rows::AffineRow> runs;  // the runs of walked rows, two per row at most
    };
    // The runs of one or two triangles on one row; `joined` when they meet (one ends just left
    // of where the other starts), with `left` the one on the left.
    struct Runs {
        int64_t l[2] = {0, 0}, r[2] = {-1, -1};
        bool in[2] = {false, false};
        bool joined = false;
        int left = 0;
    };

    static Wide absWide(Wide v) { return v < 0 ? -v : v; }
    bool snap(const ScreenVertex& v, Snapped& out) const;
    // False when the triangle draws nothing (no area, culled, outside the clip rectangle).
    bool setUp(const Snapped& a, const Snapped& b, const Snapped& c, Triangle& tri) const;
    // Edge i from v[i] to v[(i + 1) % n] of a clockwise polygon, with its fill-rule bias.
    static void setEdges(const Snapped* const* v, int n, Triangle& tri);
    // A quad s whose two set-up triangles share one mapping, as one polygon of four edges with
    // the first's mapping; false unless it is strictly convex.
    static bool convexQuad(const Snapped* s, const Triangle& first, const Triangle& second,
                           Triangle& quad);
    // The triangle's pixels on row `py`, and its source's values at `left`; false if none.
    // Where the triangle's walk stands at `py`, the walk gives them and moves on to the next
    // row; otherwise they are computed by division.
    static bool spanOf(Triangle& tri, int64_t py, int64_t& left, int64_t& right);
    // The same for the row the walk stands at, which it then leaves for the next.
    static bool walkSpan(Triangle& tri, int64_t& left, int64_t& right);
    // Its edges only: the columns of the row the walk stands at (kept to the support columns
    // when clipped), the edges then stepped to the next row.
    static bool walkEdges(Triangle& tri, int64_t& left, int64_t& right);
    static void startWalk(Triangle& tri);
    // A value walk of the triangle's mapping from column `col` of row `row`.
    static void startValues(const Triangle& tri, int64_t col, int64_t row, Triangle::ValueWalk& w);
    // s and t at column `left` of the walk's row, into `out`; and the walk one row down.
    static void valuesAt(const Triangle& tri, Triangle::ValueWalk& w, int64_t left,
                         ExactValue* out);
    static void rowDown(const Triangle& tri, Triangle::ValueWalk& w);
    // Narrows [left, right] to the support's columns of row py where the triangle is clipped
    // to them, counting the pixels left out into `skipped`.
    static void keepToClip(const Triangle& tri, int64_t py, int64_t& left, int64_t& right,
                           int64_t& skipped);
    // Every row of one walked polygon (or triangle) whose walk starts at its first row, as runs
    // into `out`; returns their number. The same runs as asking spanOf for each row in turn,
    // with the walk's state kept in locals and no call per row.
    static int walkRows(Triangle& tri, uint8_t* pixels, uint32_t pitch, int bpp,
                        rows::AffineRow* out);
    // The row walk of one or two triangles: calls row(py, runs) for every row of either, from
    // the first to the last, with their runs on it (joined where they meet, for two).
    template <class Row>
    static void forEachRow(Triangle* tris, int count, Row&& row);
    // Whether two triangles map the screen to the texture the same way.
    static bool sameMapping(const Triangle& a, const Triangle& b);
    // An exact value moved `move` pixels along a row (either way), by a triangle's lane table
    // for it, its step's quotient dq and its denominator.
    static void moveAlong(ExactValue& v, const rows::LaneSteps& lanes, int64_t dq, int64_t den,
                          int64_t move);
    // Prepares a flat triangle's s and t steps for stepping whole vectors, where they fit
    // (src.lanes then points at them); its walk is started apart (startWalk).
    static void prepareLanes(Triangle& tri);
    // The first n texture coordinates of a flat triangle's span.
    static void stepCoordinates(const span::TriangleSource& src, int32_t* s, int32_t* t, int n);

    // --- Choosing a road (roads.h) and taking it. ---
    // A quad's road (with the fast roads on and its corners snapped) is its rectangle road
    // where it is a rectangle, else its road as a pair of triangles.
    // Sets up `rect` when the quad is a rectangle and returns its road; Road::Triangles when it
    // is not one.
    Road rectangleRoad(const Snapped* v, Rectangle& rect);
    // The taps of a rectangle's columns and rows (from its corners, opposite a and c), into the
    // rectangle scratch; false when it covers no pixel.
    bool rectangleTaps(const Snapped& a, const Snapped& c, Rectangle& rect);
    // What the column taps of `rect` name (first, last, weighted, beyond, unitColumns), and
    // their fields one array each.
    void scanColumns(Rectangle& rect);
    // The road of one row of a rectangle taking Road::RectangleRows.
    Road rowRoad(const Rectangle& rect, const Tap& row) const;
    // The road of the quad (s0, s1, s2), (s0, s2, s3) as two triangles, set up into tris[0]
    // and tris[1] (and the quad as one polygon into tris[2] for Road::Polygon): where both
    // are flat with clamped sampling, one of the quad roads; otherwise Road::Triangles, with
    // `count` the triangles kept (those that draw anything, from tris[0] on).
    Road pairRoad(const Snapped* s, Triangle* tris, int& count);
    void drawPair(const Snapped* s);
    // The road of one set-up triangle's spans.
    Road triangleRoad(Triangle& tri);
    // The one switch that takes a road; `rect`, `tris` (`count` of them) are what its chooser
    // set up.
    void run(Road road, const Rectangle* rect, Triangle* tris, int count);
    // A triangle by its own road.
    void rasterise(const Snapped& a, const Snapped& b, const Snapped& c);
    void drawTriangleRoad(Triangle& tri);

    // --- The roads. ---
    // Whether every tap of `rect` names one texel value (then in rect.texel), or the stage
    // reads no texture: Road::Solid.
    bool solidTexel(Rectangle& rect) const;
    // Whether every row of `rect` can go to rows::drawTaps (Road::TapRows), with the row taps'
    // arrays filled.
    bool tapRowsFit(const Rectangle& rect, RectangleScratch& scratch) const;
    void drawSolid(const Rectangle& rect);
    void drawTapRows(const Rectangle& rect, RectangleScratch& scratch);
    // Road::RectangleRows, each row's span shaded by `spanRoad` (Road::FlatSpans, or
    // Road::ReferenceSpans where the row operations do not apply).
    template <Road spanRoad>
    void drawRectangleRows(const Rectangle& rect, RectangleScratch& scratch);
    // Road::Polygon, Road::WalkedPair and Road::WalkedTriangle: one triangle, or a quad's two,
    // whose lanes are ready: every row's runs (joined where they meet) listed and drawn in one
    // call of the row kernel.
    void drawWalkedRows(Triangle* tris, int count, RowScratch& scratch);
    // Where only some texels of the triangles' window can change the target, keeps each row
    // of their walks to the columns whose samples can read one of them (the walk stays exact:
    // each row's first values are stepped to its first column as before). Triangles with the
    // same mapping (a sprite's two) share their bounds, so runs that met still meet.
    void clipToSupport(Triangle* tris, int count);
    void drawJoinedRows(Triangle* pair, RowScratch& scratch);
    // Road::SampledSpans ... Road::ReferenceSpans: every span of the triangle.
    template <Road road>
    void drawSpans(Triangle& tri);
    // One span of a road's kind from `src` (a triangle's, or a rectangle row's).
    template <Road road, class Source>
    void shadeSpan(int y, int x0, int x1, bool linear, Source& src);
    // Samples, modulates and blends a run whose coordinates are in the row scratch's s and t.
    void emitSampledRow(int y, int x0, int x1, bool linear, uint32_t diffuse);
    // Modulates (or combines) a row of texels by one diffuse colour and blends the result.
    void emitRow(int y, int x0, int x1, const uint32_t* texels, uint32_t diffuse);

    // The bounds of the texels in `window` (of the stage-0 texture, inside it) that can change
    // the target: where blending, modulating and the texture say that samples of the others
    // leave it as it was (texel_support.h). False when they do not, or the window is not worth
    // scanning; then every pixel is drawn.
    bool supportIn(const TexelWindow& window, TexelSupport& out);
    // Shrinks a rectangle (corners v, taps in the rectangle scratch) to the columns and rows
    // whose taps can read a texel that changes the target; false when none is left.
    bool trimRectangle(const Snapped* v, Rectangle& rect);
    // Bilinear or point sampling: the minification filter where texture coordinates change
    // by more than one texel per pixel, the magnification one otherwise.
    bool linearFor(bool minifies) const { return minifies ? linearMin_ : linearMag_; }
    // Whether the fragments of every span can go through the row operations (span_rows.h).
    bool rowsApply() const {
        return fastPaths_ && !ops_.alphaTest && blend_rule::rowsTake(ops_.blendKind);
    }
    rows::Target rowTarget(int y, int x0, int x1);
    // Whether a span's texels can be sampled many at a time (clamped on both axes).
    bool clampedSampling() const {
        return sampler_.texels && ops_.usesTexture && sampler_.addressU == address::Clamp &&
               sampler_.addressV == address::Clamp;
    }
    // Whether vertex colours whose bits together are `colours` make every fragment leave the
    // target as it was, whatever the texture: texture x diffuse is then zero in what the blend
    // reads (the alpha of an alpha blend, the written colour channels of an additive one), and
    // so is anything interpolated between the vertices (Road::Skipped).
    bool colourChangesNothing(uint32_t colours) const;

    std::vector<uint8_t> pixels_;
    uint32_t width_ = 0, height_ = 0, pitch_ = 0;
    Format format_ = Format::X8R8G8B8;
    RectangleScratch rect_;
    RowScratch row_;
    uint64_t rectanglesDrawn_ = 0, solidRectangles_ = 0, texelCopies_ = 0;
    uint64_t pixelsSkipped_ = 0, drawsSkipped_ = 0;
    TexelSupportCache supports_;
    bool fastPaths_ = true;

    // Settings taken by `prepare`.
    Sampler sampler_;
    uint64_t textureVersion_ = 0;  // the stage-0 texture's content version; 0: none, or locked
    PixelOps ops_;
    bool linearMag_ = false, linearMin_ = false;
    uint32_t cull_ = cull::None;
    bool solid_ = true;
    int32_t clipLeft_ = 0, clipTop_ = 0, clipRight_ = 0, clipBottom_ = 0;  // right, bottom excl.
};

}  // namespace plat::gfx
