// Boundary walks, outline simplification and the outline polygons of cell images.
#include "grid/core/cell_contour.h"
#include "grid/core/tile_outline_tracer.h"

#include <cmath>
#include <gtest/gtest.h>
#include <string>

namespace grid {
namespace {

// An image from rows of text: '#' filled (1), 's' settled powder (2), anything else empty.
SupportImage ImageOf(const std::vector<std::string>& rows)
{
    // The first row sets the width, so there must be at least one row and none may be longer than
    // it. A shorter row leaves its last cells as the constructor made them.
    SupportImage image(static_cast<int>(rows[0].size()), static_cast<int>(rows.size()));
    for (size_t y = 0; y < rows.size(); ++y) {
        for (size_t x = 0; x < rows[y].size(); ++x) {
            const char c = rows[y][x];
            image.GetData()[x + y * rows[0].size()] = c == '#' ? 1 : (c == 's' ? 2 : 0);
        }
    }
    return image;
}

// Sets the cells x0 to x0 + rw - 1 across and y0 to y0 + rh - 1 down to kind. Nothing is clipped,
// so the rectangle must lie inside the image; a part past the right side would land in the next
// row.
SupportImage FilledRect(int w, int h, int x0, int y0, int rw, int rh, uint8_t kind)
{
    SupportImage image(w, h);
    for (int y = y0; y < y0 + rh; ++y) {
        for (int x = x0; x < x0 + rw; ++x) {
            image.GetData()[x + y * w] = kind;
        }
    }
    return image;
}

// The returned predicate holds a reference, so the image must be a named variable that outlives
// it, never a temporary. It does no bounds check either, which is why the width and height go
// along to each tracing call.
auto NonZero(const SupportImage& image)
{
    return [&image](int32_t x, int32_t y) { return image.GetData()[x + y * image.GetWidth()] != 0; };
}

// Shoelace sum over the edges, with the last point joined to the first. The unit square (0,0),
// (1,0), (1,1), (0,1) adds 0 + 1 + 1 + 0 and gives 1; walked the other way round it gives -1, so
// callers take the absolute value.
float PolygonArea(const CellPolygon& p)
{
    float a = 0.0f;
    for (size_t i = 0; i < p.size(); ++i) {
        const OutlinePoint& u = p[i];
        const OutlinePoint& v = p[(i + 1) % p.size()];
        a += u.x * v.y - v.x * u.y;
    }
    return 0.5f * a;
}

bool SamePoints(const Polyline& a, const Polyline& b)
{
    if (a.size() != b.size()) {
        return false;
    }
    for (size_t i = 0; i < a.size(); ++i) {
        if (a[i].x != b[i].x || a[i].y != b[i].y) {
            return false;
        }
    }
    return true;
}

// Exact comparison on purpose: a closed outline must repeat its first point, not come near it.
bool SamePoint(const OutlinePoint& a, const OutlinePoint& b)
{
    return a.x == b.x && a.y == b.y;
}

// Compares the turn at each corner: two turns of opposite sign mean a dent. Nearly straight
// corners are skipped, so a polygon with all its points on one line passes too, and the tests
// check the area as well.
bool IsConvex(const CellPolygon& p)
{
    int sign = 0;
    for (size_t i = 0; i < p.size(); ++i) {
        const OutlinePoint& a = p[i];
        const OutlinePoint& b = p[(i + 1) % p.size()];
        const OutlinePoint& c = p[(i + 2) % p.size()];
        const float cross = (b.x - a.x) * (c.y - b.y) - (b.y - a.y) * (c.x - b.x);
        if (std::fabs(cross) < 1e-6f) {
            continue;
        }
        const int s = cross > 0 ? 1 : -1;
        if (sign != 0 && s != sign) {
            return false;
        }
        sign = s;
    }
    return true;
}

bool PolygonsCover(const std::vector<CellPolygon>& polygons, float x, float y)
{
    for (const CellPolygon& p : polygons) {
        bool inside = false;
        for (size_t i = 0, j = p.size() - 1; i < p.size(); j = i++) {
            // Even-odd rule: each edge crossing the point's height to its right flips the answer.
            // For (1,1) in the square 0..2, the left edge crosses at x = 0 and does not count, the
            // right one at x = 2 does, so it is inside. Level edges fail the first condition,
            // which also keeps the division from having a zero divisor.
            if ((p[i].y > y) != (p[j].y > y) &&
                x < (p[j].x - p[i].x) * (y - p[i].y) / (p[j].y - p[i].y) + p[i].x) {
                inside = !inside;
            }
        }
        if (inside) {
            return true;
        }
    }
    return false;
}

// [SECTION] The step rule

TEST(ContourStep, WalksRoundOneCellInFourSteps)
{
    const SupportImage image = ImageOf({"#"});
    const auto filled = NonZero(image);
    struct Step
    {
        int32_t x, y, expected;
    };
    // Positions are cell corners, not cells, so an image one cell wide has corners 0 and 1. With y
    // growing downwards the walk goes (0,0), (0,1), (1,1), (1,0) and back to the start.
    for (const Step s : {Step{0, 0, kContourDown}, Step{0, 1, kContourRight}, Step{1, 1, kContourUp},
                         Step{1, 0, kContourLeft}}) {
        EXPECT_EQ(MarchingSquaresStep(filled, 1, 1, s.x, s.y, kContourNone), s.expected) << s.x << "," << s.y;
    }
    std::vector<LatticePoint> points;
    VisitedImage visited(1, 1);
    WalkContour(filled, 1, 1, LatticePoint{0, 0}, visited, ContourMode::EveryStep, points);
    EXPECT_EQ(points.size(), 5u); // the start comes twice in this mode
}

// Cases 6 and 9 have two ways out, and the previous step picks one: 6 turns left after a step up,
// and goes right otherwise. In cases 0 and 15 all four cells are alike, so no boundary passes and
// the walk has no direction.
TEST(ContourStep, DiagonalCasesFollowThePreviousStepAndFlatCasesStop)
{
    EXPECT_EQ(ContourDirectionOfCase(6, kContourUp), kContourLeft);
    EXPECT_EQ(ContourDirectionOfCase(6, kContourNone), kContourRight);
    EXPECT_EQ(ContourDirectionOfCase(6, kContourDown), kContourRight);
    EXPECT_EQ(ContourDirectionOfCase(9, kContourRight), kContourUp);
    EXPECT_EQ(ContourDirectionOfCase(9, kContourLeft), kContourDown);
    EXPECT_EQ(ContourDirectionOfCase(0, kContourUp), kContourNone);
    EXPECT_EQ(ContourDirectionOfCase(15, kContourUp), kContourNone);
}

// [SECTION] Polyline simplification

TEST(PolylineSimplify, ReducesAsTheToleranceSays)
{
    struct Case
    {
        const char* name;
        Polyline in;
        Polyline expected;
    };
    // All cases run with a tolerance of 1.5. Fewer than three points give nothing, and exactly
    // three lose the middle one whatever its distance, here 9 cells. With five points the peak at
    // 2 stays and the one at 1.4 goes. The last case has a chord of length zero and must still
    // return both ends.
    const std::vector<Case> cases = {
        {"one point", {{0, 0}}, {}},
        {"two points", {{0, 0}, {5, 0}}, {}},
        {"three points lose the middle", {{0, 0}, {5, 9}, {10, 0}}, {{0, 0}, {10, 0}}},
        {"straight run", {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}}, {{0, 0}, {4, 0}}},
        {"2 cells off the chord stays",
         {{0, 0}, {1, 0.5f}, {2, 2}, {3, 0.5f}, {4, 0}},
         {{0, 0}, {2, 2}, {4, 0}}},
        {"1.4 cells off the chord goes", {{0, 0}, {1, 0.5f}, {2, 1.4f}, {3, 0.5f}, {4, 0}}, {{0, 0}, {4, 0}}},
        {"all on one spot", {{3, 3}, {3, 3}, {3, 3}, {3, 3}}, {{3, 3}, {3, 3}}},
    };
    for (const Case& c : cases) {
        Polyline out;
        SimplifyPolyline(c.in, 1.5f, out);
        // Must stop the test on a mismatch, because the loop below indexes both lists by the same
        // i.
        ASSERT_EQ(out.size(), c.expected.size()) << c.name;
        for (size_t i = 0; i < out.size(); ++i) {
            EXPECT_FLOAT_EQ(out[i].x, c.expected[i].x) << c.name;
            EXPECT_FLOAT_EQ(out[i].y, c.expected[i].y) << c.name;
        }
    }
}

TEST(PolylineSimplify, OutlinesCloseAndSmallSquaresVanishWhenShrunk)
{
    // The ring is left open, its last point halfway along the top side, so a closed result shows
    // that the simplification did the closing.
    const auto square = [](float side) {
        return Polyline{{0, 0}, {0, side}, {side, side}, {side, 0}, {side / 2, 0}};
    };
    std::vector<Polyline> out;
    // Shrinking moves each side in by 4 cells: the square of 20 becomes 4..16, while the one of 8
    // has 8 - 2 * 4 = 0 left. Outlines that vanish, like the one of two points, keep an empty
    // slot, so results still match their inputs by index.
    SimplifyOutlines({square(8), square(20), {{0, 0}, {1, 1}}}, out, true);
    ASSERT_EQ(out.size(), 3u);
    EXPECT_TRUE(out[0].empty());
    ASSERT_GE(out[1].size(), 4u);
    EXPECT_TRUE(SamePoint(out[1].front(), out[1].back()));
    for (const OutlinePoint& p : out[1]) {
        EXPECT_TRUE(p.x == 4 || p.x == 16) << p.x;
        EXPECT_TRUE(p.y == 4 || p.y == 16) << p.y;
    }
    EXPECT_TRUE(out[2].empty());

    // Simplifying drops the middle point and closing repeats the first, which makes three points
    // again: (0,0), (10,0), (0,0). The list still holds the earlier results when it is passed in,
    // so slot 0 must be overwritten.
    SimplifyOutlines({{{0, 0}, {5, 9}, {10, 0}}}, out, false);
    ASSERT_EQ(out[0].size(), 3u);
    EXPECT_TRUE(SamePoint(out[0][0], out[0][2]));
}

// [SECTION] Terrain tile outlines

TEST(TileOutlineTracer, OneCellGivesItsFourCornersAndIsLeftOutUnlessKept)
{
    const SupportImage image = FilledRect(8, 8, 3, 2, 1, 1, kSupportGround);
    TileOutlineTracer tracer;
    // A direct call to TraceContour needs the visited image set up by the caller; the
    // TraceOutlines calls below start from tracers without one.
    tracer.visited = VisitedImage(8, 8);
    Polyline line;
    tracer.TraceContour(image, line, LatticePoint{3, 2}, OutlinePoint(100, 200));
    // Cell (3,2) has corners 3..4 across and 2..3 down, moved by the origin (100,200). The start
    // is not repeated at the end.
    const Polyline expected = {{103, 202}, {103, 203}, {104, 203}, {104, 202}};
    EXPECT_TRUE(SamePoints(line, expected));

    std::vector<Polyline> kept;
    std::vector<Polyline> dropped;
    TileOutlineTracer a;
    a.TraceOutlines(image, kept, OutlinePoint(0, 0), true);
    TileOutlineTracer b;
    b.TraceOutlines(image, dropped, OutlinePoint(0, 0), false);
    EXPECT_EQ(kept.size(), 1u);
    EXPECT_TRUE(dropped.empty());

    // Two cells side by side are already enough to be kept without the flag.
    std::vector<Polyline> pair;
    TileOutlineTracer c;
    c.TraceOutlines(FilledRect(8, 8, 3, 2, 2, 1, kSupportGround), pair, OutlinePoint(0, 0), false);
    EXPECT_EQ(pair.size(), 1u);
}

TEST(TileOutlineTracer, RegionAtTheCornerIsClosedAlongTheTileSides)
{
    const SupportImage image = FilledRect(8, 8, 0, 0, 3, 2, kSupportGround);
    TileOutlineTracer tracer;
    std::vector<Polyline> out;
    tracer.TraceOutlines(image, out, OutlinePoint(0, 0), false);
    ASSERT_EQ(out.size(), 1u);
    // The region touches the top and left sides of the tile, and its outline runs along them to
    // the corner instead of staying open. Corners along a straight run are left out.
    const Polyline expected = {{0, 0}, {0, 2}, {3, 2}, {3, 0}};
    EXPECT_TRUE(SamePoints(out[0], expected));
}

TEST(TerrainTileJob, EmptyTileGivesNothingAndNarrowPowderInsetsToNothing)
{
    TerrainTileRebuild empty;
    TerrainTileJob(SupportImage(64, 64), empty);
    EXPECT_TRUE(empty.ground_outlines.empty());
    EXPECT_TRUE(empty.powder_surfaces.empty());
    EXPECT_TRUE(empty.powder_joins.empty());

    TerrainTileRebuild narrow;
    // The powder is 8 cells wide, the width that shrinking used up in the square above. Its
    // surface stays in the list as an empty entry, so a reader of powder_surfaces must expect
    // empty outlines.
    TerrainTileJob(FilledRect(64, 64, 10, 10, 8, 20, kSupportPowder), narrow);
    ASSERT_EQ(narrow.powder_surfaces.size(), 1u);
    EXPECT_TRUE(narrow.powder_surfaces[0].empty());
    EXPECT_TRUE(narrow.powder_joins.empty());
}

TEST(TerrainTileJob, OutlinesAreClosedInWorldCellsAndPowderGetsSeamsToTheBorders)
{
    // Ground fills 5..25 across and 40..50 down, and powder lies right below it over the full
    // width. The two touch but must be outlined apart: the ground still ends at row 50.
    SupportImage image = FilledRect(64, 64, 5, 40, 20, 10, kSupportGround);
    for (int y = 50; y < 64; ++y) {
        for (int x = 0; x < 64; ++x) {
            image.GetData()[x + y * 64] = kSupportPowder;
        }
    }
    TerrainTileRebuild record;
    // The tile's place must be set before the job runs, since the outlines come out in world
    // cells: 128 + 5 = 133 and 128 + 25 = 153 across, -64 + 40 = -24 and -64 + 50 = -14 down.
    record.tile_min = OutlinePoint(128, -64);
    record.tile_max = OutlinePoint(192, 0);
    TerrainTileJob(image, record);
    ASSERT_EQ(record.ground_outlines.size(), 1u);
    const Polyline& ground = record.ground_outlines[0];
    EXPECT_TRUE(SamePoint(ground.front(), ground.back()));
    for (const OutlinePoint& p : ground) {
        EXPECT_TRUE(p.x == 133 || p.x == 153) << p.x;
        EXPECT_TRUE(p.y == -24 || p.y == -14) << p.y;
    }
    ASSERT_EQ(record.powder_surfaces.size(), 1u);
    EXPECT_FALSE(record.powder_surfaces[0].empty());
    // The powder reaches both the left and the right side of the tile, so there is one join for
    // each, the left one first.
    ASSERT_EQ(record.powder_joins.size(), 2u);
    EXPECT_EQ(record.powder_joins[0][0].x, 128.0f);
    EXPECT_EQ(record.powder_joins[1][0].x, 192.0f);
}

// [SECTION] Cell outlines and polygons

TEST(CellContour, OneCellSimplifiesToTwoPointsAndGivesNoPolygon)
{
    const SupportImage image = FilledRect(4, 4, 1, 1, 1, 1, 1);
    CellContourSet set;
    VisitedImage visited(4, 4);
    TraceContours(NonZero(image), 4, 4, set, visited);
    ASSERT_EQ(set.outlines.size(), 1u);
    // The trace holds the start twice, then the other three corners.
    const std::vector<LatticePoint> traced = {{1, 1}, {1, 1}, {1, 2}, {2, 2}, {2, 1}};
    EXPECT_EQ(set.outlines[0]->points, traced);
    // Both dropped corners lie exactly 1 cell from the line through the kept points, and a
    // tolerance of 1 does not save them. Two points enclose no area, so the cell comes back as a
    // box below instead of a polygon.
    const std::vector<LatticePoint> simplified = {{1, 1}, {2, 1}};
    EXPECT_EQ(SimplifyContour(traced, 1.0f), simplified);

    std::vector<CellPolygon> polygons;
    std::vector<MapRect> boxes;
    TraceCellPolygons(NonZero(image), 4, 4, polygons, boxes);
    EXPECT_TRUE(polygons.empty());
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].x, 1);
    EXPECT_EQ(boxes[0].width, 1);
}

TEST(CellContour, TwoByTwoBlockLosesTheCornerNextToItsStart)
{
    const SupportImage image = FilledRect(4, 4, 1, 1, 2, 2, 1);
    CellContourSet set;
    VisitedImage visited(4, 4);
    TraceContours(NonZero(image), 4, 4, set, visited);
    ASSERT_EQ(set.outlines.size(), 1u);
    // Corner (3,1) is lost because the trace ends at (2,1), one step before the start: it lies 2 /
    // sqrt(5), about 0.89, from the line (3,3) to (2,1), which is under the tolerance of 1. Corner
    // (1,3) is 2 cells off its line and stays.
    const std::vector<LatticePoint> expected = {{1, 1}, {1, 3}, {3, 3}, {2, 1}};
    EXPECT_EQ(SimplifyContour(set.outlines[0]->points, 1.0f), expected);
}

TEST(CellContour, RingGivesOneOutlineWithItsHoleAndPolygonsCoverOnlyTheRing)
{
    SupportImage image = FilledRect(24, 24, 2, 2, 20, 20, 1);
    for (int y = 8; y < 16; ++y) {
        for (int x = 8; x < 16; ++x) {
            image.GetData()[x + y * 24] = 0;
        }
    }
    CellContourSet set;
    TraceContourGroups(NonZero(image), 24, 24, set, 1.0f);
    ASSERT_EQ(set.outlines.size(), 1u);
    // The hole belongs to the outline around it and is not counted as an outline of its own.
    EXPECT_EQ(set.outlines[0]->holes.size(), 1u);

    std::vector<CellPolygon> polygons;
    std::vector<MapRect> boxes;
    TraceCellPolygons(NonZero(image), 24, 24, polygons, boxes);
    ASSERT_FALSE(polygons.empty());
    EXPECT_TRUE(boxes.empty());
    float area = 0.0f;
    for (const CellPolygon& p : polygons) {
        EXPECT_GE(p.size(), 3u);
        EXPECT_LE(p.size(), 6u);
        EXPECT_TRUE(IsConvex(p));
        EXPECT_GT(std::fabs(PolygonArea(p)), 0.0f);
        area += std::fabs(PolygonArea(p));
    }
    // The ring has 400 - 64 = 336 cells, with 8 allowed for corners cut by simplification.
    // Overlapping polygons would push the sum up and a filled hole would add 64, so this guards
    // against both.
    EXPECT_NEAR(area, 20 * 20 - 8 * 8, 8.0f);
    EXPECT_TRUE(PolygonsCover(polygons, 4.5f, 4.5f));
    EXPECT_TRUE(PolygonsCover(polygons, 19.5f, 12.5f));
    EXPECT_FALSE(PolygonsCover(polygons, 12.0f, 12.0f));
    EXPECT_FALSE(PolygonsCover(polygons, 9.5f, 14.5f));
}

TEST(CellContour, NestingGivesHolesToTheSmallestContainingOutline)
{
    CellContourSet set;
    const auto contour = [&set](std::vector<LatticePoint> points) {
        CellContour* c = set.Make();
        for (const LatticePoint& p : points) {
            c->AddPoint(p);
        }
        return c;
    };
    // Outer square 0..20, inner square 4..16 (both outlines), a hole 8..12 and a hole on the outer edge.
    CellContour* big = contour({{0, 0}, {0, 20}, {20, 20}, {20, 0}});
    CellContour* small = contour({{4, 4}, {4, 16}, {16, 16}, {16, 4}});
    CellContour* hole = contour({{8, 8}, {12, 8}, {12, 12}, {8, 12}});
    CellContour* touching = contour({{0, 2}, {3, 2}, {3, 3}, {0, 3}});
    std::vector<CellContour*> outlines = {big, small};
    std::vector<CellContour*> holes = {hole, touching};
    // The hole 8..12 lies in both squares and goes to the smaller. The other one shares the edge x
    // = 0 with the big square, so it counts as contained by none and is appended to outlines; the
    // list passed in grows.
    NestHoles(outlines, holes);
    EXPECT_TRUE(small->holes.size() == 1 && small->holes[0] == hole);
    EXPECT_TRUE(big->holes.empty());
    ASSERT_EQ(outlines.size(), 3u);
    EXPECT_EQ(outlines[2], touching);
}

TEST(CellContour, AddingAnOutlineMovesHolesBetweenBucketsOnce)
{
    CellContour outer;
    outer.min_x = 0, outer.min_y = 0, outer.max_x = 10, outer.max_y = 10;
    CellContour edge_sharing;
    edge_sharing.min_x = 0, edge_sharing.min_y = 2, edge_sharing.max_x = 4, edge_sharing.max_y = 4;
    CellContour inside;
    inside.min_x = 2, inside.min_y = 2, inside.max_x = 4, inside.max_y = 4;
    // Holes start in the bucket for no containing outline and move on as outlines are added. The
    // boxes are set by hand because no points are needed here.
    std::vector<CellContour*> remaining = {&edge_sharing, &inside};
    std::vector<CellContour*> one, several, none = {&edge_sharing, &inside};
    AddContainingOutline(&outer, remaining, one, several, none);
    // The same outline again must change nothing: the inner hole stays in the bucket for one
    // outline and keeps a single candidate. The hole sharing the edge x = 0 is not inside, so it
    // never leaves its bucket.
    AddContainingOutline(&outer, remaining, one, several, none);
    EXPECT_EQ(none, std::vector<CellContour*>{&edge_sharing});
    EXPECT_EQ(one, std::vector<CellContour*>{&inside});
    EXPECT_EQ(inside.candidates.size(), 1u);
}

TEST(CellContour, EveryPolygonOfAnIrregularBlobIsConvexWithAnArea)
{
    // The blob has enclosed gaps at (4,3), (3,5) and (5,5)..(6,5), and it touches the right and
    // bottom sides of the image, so holes, narrow bridges and the image border are all met in one
    // trace.
    const SupportImage image = ImageOf({
        "..........",
        ".####.....",
        ".#####..#.",
        "..##.####.",
        "..#######.",
        ".##.#..##.",
        ".#########",
        "...###..##",
    });
    std::vector<CellPolygon> polygons;
    std::vector<MapRect> boxes;
    TraceCellPolygons(NonZero(image), image.GetWidth(), image.GetHeight(), polygons, boxes);
    // Without this an empty result would pass, as the loop would have nothing to check.
    ASSERT_FALSE(polygons.empty());
    for (const CellPolygon& p : polygons) {
        EXPECT_GE(p.size(), 3u);
        EXPECT_LE(p.size(), 6u);
        EXPECT_TRUE(IsConvex(p));
        EXPECT_GT(std::fabs(PolygonArea(p)), 0.0f);
    }
}

} // namespace
} // namespace grid
