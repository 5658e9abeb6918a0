#pragma once
// The roads a draw takes to its pixels. Every road gives exactly the pixels of the general one
// (Road::Triangles with every span through Road::ReferenceSpans), which is what the rasteriser
// does with its fast roads off (Rasteriser::setFastPaths(false)); tests/gfx/fast_path_test.cpp
// proves each road against it. A quad takes its rectangle road where it is a rectangle
// (`Rasteriser::rectangleRoad`), else its road as two triangles (`pairRoad`); a triangle its
// spans' road (`triangleRoad`). Each is chosen once per draw (a rectangle's rows may still fall
// back to Road::TapRow one row at a time), and `Rasteriser::run` is the one switch that takes
// it (raster_roads.cpp).

#include <cstdint>

namespace plat::gfx {

enum class Road : uint8_t {
    // --- A whole draw ---------------------------------------------------------------------
    // Every vertex colour is zero in what the blend reads (alpha under SRCALPHA/INVSRCALPHA,
    // the written colour channels under ONE/ONE): texture x diffuse is then zero for every
    // texel and everything interpolated between the vertices, so nothing is drawn
    // (`colourChangesNothing`; counted by drawsSkipped()).
    Skipped,
    // The general road: each triangle set up, then its spans by the triangle's own road.
    Triangles,

    // --- Rectangles: a quad whose snapped corners form an axis-aligned rectangle with one
    // diffuse colour, s following x alone and t y alone (every unrotated sprite and filled
    // rectangle). Coverage is the rectangle's; s and t are the triangles' exact affine values,
    // computed once per column and row with their sampling taps. Counted by
    // rectanglesDrawn(). ---------------------------------------------------------------------
    // Culled, no area, nothing inside the clip rectangle, or no column or row whose taps can
    // read a texel that changes the target (texel_support.h): nothing to draw.
    RectangleEmpty,
    // Every tap names the same texel value (a stretched single texel among equal neighbours:
    // fills, veils, fades; or no texture): the fragment is computed once and blended over each
    // row (rows::blendConstant); an opaque one fills. Counted by solidRectangles().
    Solid,
    // No row beyond a border and texture x diffuse: every row sampled, modulated and blended
    // by one call of rows::drawTaps.
    TapRows,
    // Row by row, each row taking the first of these roads that applies to it:
    RectangleRows,
    //   an unscaled sprite at whole pixels (all weights zero, consecutive texel columns):
    //   the row read straight from the texture, then modulated and blended
    //   (texelCopies() counts rectangles copied whole);
    CopyRow,
    //   every pixel's four texels gathered at once (rows::sampleTaps), then modulated and
    //   blended as a row;
    GatherRow,
    //   magnified bilinear without border texels (pixels of the row share texel columns):
    //   each texel column the row reads blended vertically once, each pixel then blending
    //   its two columns horizontally (span::CachedRowSource);
    CachedRow,
    //   each pixel sampled from its two taps (span::RectangleSource): the rectangles' general
    //   road, taken also by any row beyond a border.
    TapRow,

    // --- Quads as two triangles with one flat colour and clamped sampling ------------------
    // A sprite: one mapping (equal gradients, a shared corner) and strictly convex: walked as
    // one polygon of four edges, all its rows drawn by one call of rows::drawAffineRows. Its
    // pixels are its triangles': the fill rule gives a pixel on an edge to the side that a
    // fixed, infinitely small step right (and down) enters.
    Polygon,
    // Both triangles walked, their two runs joined on rows where they meet, all rows drawn by
    // one call of rows::drawAffineRows.
    WalkedPair,
    // Their coordinates' lane tables do not fit (a doubled area of 2^31 or more): each row's
    // two runs, joined where they meet, stepped exactly and sampled as one row.
    JoinedRows,

    // --- A triangle's spans (also each triangle of Road::Triangles) -------------------------
    // Flat colour, clamped sampling, modulate, lane tables ready (a doubled area below 2^31,
    // which every sprite has): rows walked in order (each edge's bound and the row's first
    // coordinates stepped exactly, no division), all drawn by one call of
    // rows::drawAffineRows.
    WalkedTriangle,
    // Flat colour, clamped sampling: each span's coordinates stepped exactly, its texels
    // sampled many at a time (rows::sampleClamped), then modulated and blended as a row.
    SampledSpans,
    // Flat colour: each span sampled pixel by pixel, then modulated and blended as a row.
    FlatSpans,
    // Colour varying over the triangle: each pixel sampled and combined, the span blended as a
    // row.
    ShadedSpans,
    // The reference (alpha test, a General blend, or the fast roads off): span_loop.h, one
    // pixel at a time, per blend kind and target format.
    ReferenceSpans,
};

}  // namespace plat::gfx
