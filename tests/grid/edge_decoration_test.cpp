/*
 * Checks that edge rules recolour the cells at a material's surface, in the pass over a chunk's
 * interior and in the pass over the band along its sides. A test registers "ground" with its
 * rules, fills bare chunks with cells, runs a pass and compares colours at chosen places; a few
 * call the blending, matching and ray helpers directly. Materials has to run before Pictures and
 * Fill, since both work through the pointers it stores. The fixture owns the cells that Fill
 * makes, while chunks only point to them.
 */
#include "grid/files/chunk_file.h"
#include "grid/generation/edge_decoration.h"
#include "grid/generation/procedural_terrain.h"
#include "grid/streaming/world_chunk_job.h"
#include "grid/update/grid_world_thread_impl.h"
#include "grid/world/grid_world.h"
#include "grid_test_world.h"
#include "support/log_capture.h"

#include <gtest/gtest.h>
#include <memory>
#include <mutex>
#include <numbers>
#include <string>
#include <thread>
#include <vector>

namespace {

// Side of the square chunks. It also is the step between chunk origins in world cells: chunk 1
// begins at x = 512, and chunk-relative indices run from 0 to 511.
constexpr int32_t kEdgeChunk = 512;
// The colour of untouched ground. IsDecorated compares against it, so a rule or picture in a test
// has to produce another colour to be noticed.
constexpr uint32_t kGroundColor = 0xff406080u;
constexpr float kPi = std::numbers::pi_v<float>;

// An edge image made in memory: `pixels` row by row, in the image cache's form (red in the third byte).
std::shared_ptr<const CachedImage> MakeImage(int32_t width, int32_t height,
                                             const std::vector<uint32_t>& pixels)
{
    // The image is indexed by column first, the list by row: in a picture 2 wide, pixel (1, 1) is
    // entry 1 + 1 * 2 = 3. The list needs at least width * height entries, as the index is not
    // checked.
    auto image = std::make_shared<CachedImage>(width, height);
    for (int32_t y = 0; y < height; ++y) {
        for (int32_t x = 0; x < width; ++x) {
            (*image)[x][y] = pixels[static_cast<std::size_t>(x + y * width)];
        }
    }
    return image;
}

// Leaves the two material-matching flags at their defaults; a test that is about matching sets
// them on the result.
grid::EdgeGraphics ColorRule(uint32_t color, float z = 1.0f, bool overwrite = false)
{
    grid::EdgeGraphics rule;
    rule.type = EDGE_STYLE::COLOR_EDGE_PIXELS;
    rule.color = color;
    rule.z = z;
    rule.overwrite = overwrite;
    return rule;
}

// An image chosen for surface angles from min_angle to max_angle, in radians. Its picture stays
// empty until Pictures fills it in after registration.
grid::EdgeGraphics::Image AngleImage(float min_angle, float max_angle)
{
    grid::EdgeGraphics::Image image;
    image.min_angle = min_angle;
    image.max_angle = max_angle;
    return image;
}

class EdgeDecorationTest : public LogCapture
{
protected:
    // The cells are deleted here rather than in the destructor, while the world and the factory
    // they were made with still exist. Chunks local to a test body are already gone by now.
    void TearDown() override
    {
        for (grid::ICell* cell : mCells) {
            delete cell;
        }
        LogCapture::TearDown();
    }

    // Registers "ground" (static, plain colour) with the rules, and "rock" without any.
    void Materials(std::vector<grid::EdgeGraphics> rules) { Materials(std::move(rules), factory); }
    // Points ground and rock at the newest registration, so a later Fill uses the materials of the
    // factory passed last.
    void Materials(std::vector<grid::EdgeGraphics> rules, CellFactory& into)
    {
        ground = into.NewCellData();
        ground->name = "ground";
        ground->liquid_static = true;
        // The materials put into one factory each get their own value here; tests that add further
        // ones go on with 03 and 04.
        ground->wang_color = 0xff00aa01u;
        ground->graphics.color = kGroundColor;
        ground->graphics.edges = std::move(rules);
        into.AddCellData(ground);
        rock = into.NewCellData();
        rock->name = "rock";
        // Static like the ground, which puts both in one class: rules with
        // require_same_material_type accept rock as matching, although it is another material.
        rock->liquid_static = true;
        rock->wang_color = 0xff00aa02u;
        rock->graphics.color = 0xff202020u;
        into.AddCellData(rock);
    }

    // Fills the chunk-relative rectangle [x0, x1) x [y0, y1) of a chunk at world (ox, oy).
    void Fill(GridChunk& chunk, int32_t ox, int32_t oy, int32_t x0, int32_t y0, int32_t x1, int32_t y1,
              grid::CellData* material)
    {
        // The upper bounds are exclusive: 100, 100, 103, 102 gives three columns and two rows, six
        // cells.
        for (int32_t y = y0; y < y1; ++y) {
            for (int32_t x = x0; x < x1; ++x) {
                // The cell gets world coordinates but is stored under chunk-relative ones: with ox
                // = 512 and x = 0 it is made for world x = 512 and lies in chunk[0].
                grid::ICell* cell = grid::NewCell(&world, ox + x, oy + y, material);
                // Listing each cell lets a test overwrite or clear its slot in the chunk without
                // deleting it. The list has no lock of its own, so threads that call Fill must
                // take turns.
                mCells.push_back(cell);
                chunk[x][y] = cell;
            }
        }
    }

    // Copying a rule drops its pictures (they are not part of the record): they are given to the
    // registered first rule of "ground", one per image.
    void Pictures(const std::vector<std::shared_ptr<const CachedImage>>& pictures)
    {
        // Needs an earlier Materials call with at least one rule; with an empty rule list there is
        // no edges[0].
        std::vector<grid::EdgeGraphics::Image>& images = ground->graphics.edges[0].images;
        // A failed ASSERT_EQ returns from this helper only; the calling test runs on.
        ASSERT_EQ(images.size(), pictures.size());
        for (std::size_t i = 0; i < images.size(); ++i) {
            images[i].picture = pictures[i];
        }
    }
    // With a single pixel the stamp covers just the surface cell, and its colour tells which image
    // was chosen: 0xff000002 shows up in the cell as 0xff020000.
    static std::shared_ptr<const CachedImage> Dot(uint32_t argb) { return MakeImage(1, 1, {argb}); }

    // Copies the pointers, not the colours: two equal snapshots prove that no cell was added,
    // removed or replaced, while recolouring goes unnoticed.
    static std::vector<grid::ICell*> Snapshot(const GridChunk& chunk)
    {
        return {chunk.GetData(), chunk.GetData() + chunk.GetSize()};
    }

    // Meaningful for ground cells only, since rock differs from kGroundColor from the start. The
    // cell must not be null.
    static bool IsDecorated(grid::ICell* cell) { return cell->GetColor() != kGroundColor; }

    // Declared before the world, which is built with its address, and therefore destroyed after
    // it.
    CellFactory factory;
    TestGridWorld world{&factory};
    grid::CellData* ground = nullptr;
    grid::CellData* rock = nullptr;

private:
    // Owns the cells made by Fill, whether or not a chunk still points to them.
    std::vector<grid::ICell*> mCells;
};

TEST(EdgeColors, BlendColorOverIsSourceOverWithTruncation)
{
    struct Case
    {
        uint32_t overlay, base, expected;
    };
    // The last row fixes where the truncation happens: 128 + 128 - 64.25 = 191.75 becomes 191
    // (0xbf). Truncating the product first would give 256 - 64 = 192.
    const Case cases[] = {
        {0xff0000ffu, 0xff00ff00u, 0xff0000ffu}, // opaque overlay replaces
        {0x00ffffffu, 0x80102030u, 0x80102030u}, // transparent overlay keeps the base
        {0x80ff0000u, 0xff0000ffu, 0xff80007fu}, // half: 255 * 128 / 255 = 128, 255 * 127 / 255 = 127
        {0x80000000u, 0x80000000u, 0xbf000000u}, // alpha 128 + 128 - 128 * 128 / 255
    };
    for (const Case& c : cases) {
        EXPECT_EQ(grid::BlendColorOver(c.overlay, c.base), c.expected) << std::hex << c.overlay;
    }
}

TEST_F(EdgeDecorationTest, ColourRuleRecoloursOnlyTheSurfaceAndKeepsEveryCell)
{
    Materials({ColorRule(0x80ff0000u)});
    GridChunk chunk(kEdgeChunk, kEdgeChunk);
    Fill(chunk, 0, 0, 0, 100, kEdgeChunk, kEdgeChunk, ground);
    // Rock lies directly on the ground's top row for x from 200 to 259, so those ground cells have
    // no air above them.
    Fill(chunk, 0, 0, 200, 90, 260, 100, rock);
    const std::vector<grid::ICell*> before = Snapshot(chunk);

    grid::DecorateChunkInterior(chunk, 0, 0, factory);

    EXPECT_EQ(Snapshot(chunk), before);
    const uint32_t expected = grid::BlendColorOver(0x80ff0000u, kGroundColor);
    // Columns 8 to 503 belong to the interior pass; 0 to 7 and 504 to 511 must keep the ground's
    // colour.
    for (int32_t x = 0; x < kEdgeChunk; ++x) {
        grid::ICell* top = chunk[x][100];
        // The band along the chunk's edge is the main thread's. Ground under the rock has a foreign
        // neighbour above: it is surface too.
        const bool interior = x >= 8 && x < kEdgeChunk - 8;
        ASSERT_EQ(top->GetColor(), interior ? expected : kGroundColor) << x;
        if (interior) {
            // Decorating also replaces the original colour, with a nudged form of the new one; a
            // test of GetColor alone would miss that.
            EXPECT_EQ(top->GetOriginalColor(), grid::NudgeColor(expected)) << x;
        }
        // One row down, the cells have ground on the row above, beside and below them, so they are
        // not surface.
        EXPECT_FALSE(IsDecorated(chunk[x][101])) << x;
    }
    // The rock has no rules.
    EXPECT_EQ(chunk[230][90]->GetColor(), 0xff202020u);
}

TEST_F(EdgeDecorationTest, OnlyCellsWithTwoForeignNeighboursTryTheirRules)
{
    // An opaque rule, so that any application of it changes the colour.
    Materials({ColorRule(0xff0000ffu)});
    struct Case
    {
        std::vector<std::pair<int32_t, int32_t>> holes; // relative to the tested cell
        bool decorated;
    };
    // The tested cell sits deep in a 20 by 20 block and starts with eight ground neighbours. One
    // hole is not enough, two are; a cell of a flat surface, with three open places above it,
    // qualifies as well.
    const Case cases[] = {
        {{}, false},
        {{{0, -1}}, false},
        {{{0, -1}, {-1, -1}}, true},
    };
    for (const Case& c : cases) {
        GridChunk chunk(kEdgeChunk, kEdgeChunk);
        Fill(chunk, 0, 0, 40, 40, 60, 60, ground);
        for (const auto& [dx, dy] : c.holes) {
            chunk[50 + dx][50 + dy] = nullptr;
        }
        grid::DecorateChunkInterior(chunk, 0, 0, factory);
        EXPECT_EQ(IsDecorated(chunk[50][50]), c.decorated) << c.holes.size();
    }
}

TEST_F(EdgeDecorationTest, RuleWithoutRequireFlagWarnsForEveryCellAndDecoratesNothing)
{
    grid::EdgeGraphics rule = ColorRule(0xff0000ffu);
    // With both flags off the rule names nothing a neighbour has to match, which is the situation
    // the warning is for.
    rule.require_same_material = false;
    rule.require_same_material_type = false;
    Materials({rule});
    GridChunk chunk(kEdgeChunk, kEdgeChunk);
    Fill(chunk, 0, 0, 50, 50, 53, 51, ground);
    // Empties the captured log, so that the count below covers the decoration pass alone.
    TakeLog();

    grid::DecorateChunkInterior(chunk, 0, 0, factory);

    const std::string log = TakeLog();
    const std::string warning = "This will put this everywhere...\n";
    std::size_t count = 0;
    // Searching on from at + 1 finds each further copy. Three ground cells in a row, x = 50 to 52,
    // and one rule must give three warnings.
    for (std::size_t at = log.find(warning); at != std::string::npos; at = log.find(warning, at + 1)) {
        ++count;
    }
    EXPECT_EQ(count, 3u) << log;
    for (int32_t x = 50; x < 53; ++x) {
        EXPECT_FALSE(IsDecorated(chunk[x][50]));
    }
}

TEST_F(EdgeDecorationTest, CardinalRuleWithAFullMaskTakesAngleZero)
{
    // One ground cell among rock of its class: eight of nine neighbours connect, the top one is open.
    grid::EdgeGraphics rule;
    rule.type = EDGE_STYLE::CARDINAL_DIRECTIONS;
    rule.require_same_material = false;
    rule.require_same_material_type = true;
    rule.images = {AngleImage(0.0f, 0.1f), AngleImage(3.1f, 3.2f)};
    Materials({rule});
    Pictures({Dot(0xff000001u), Dot(0xff000003u)});
    GridChunk chunk(kEdgeChunk, kEdgeChunk);
    Fill(chunk, 0, 0, 100, 100, 103, 102, rock);
    Fill(chunk, 0, 0, 100, 99, 101, 100, rock);
    Fill(chunk, 0, 0, 102, 99, 103, 100, rock);
    // The rock cell that lay here stays in the fixture's list and is still freed.
    chunk[101][100] = nullptr;
    Fill(chunk, 0, 0, 101, 100, 102, 101, ground);

    grid::DecorateChunkInterior(chunk, 0, 0, factory);

    // The first image covers angles from 0 to 0.1 and holds 0xff000001, seen here with its bytes
    // swapped. The image around pi would have left 0xff030000.
    EXPECT_EQ(chunk[101][100]->GetColor(), 0xff010000u);
}

TEST_F(EdgeDecorationTest, SameTypeRuleStampsCellsOfItsMaterialClassOnly)
{
    grid::EdgeGraphics rule;
    rule.type = EDGE_STYLE::EVERYWHERE;
    rule.require_same_material = false;
    rule.require_same_material_type = true;
    rule.images = {AngleImage(0.0f, 0.0f)};
    Materials({rule});
    // Three pixels centred on the one ground cell at x = 101: the first falls on the rock at 100,
    // the second on the ground, the third on the mud at 102.
    Pictures({MakeImage(3, 1, {0xff000001u, 0xff000002u, 0xff000003u})});
    GridChunk chunk(kEdgeChunk, kEdgeChunk);
    // Rock, of the ground's class, left of it; mud, a loose material, right of it.
    grid::CellData* mud = factory.NewCellData();
    mud->name = "mud";
    // Neither liquid_static nor liquid_sand is set, which keeps mud out of the ground's class.
    mud->wang_color = 0xff00aa03u;
    mud->graphics.color = 0xff303030u;
    factory.AddCellData(mud);
    Fill(chunk, 0, 0, 100, 100, 103, 102, rock);
    chunk[101][100] = nullptr;
    chunk[102][100] = nullptr;
    Fill(chunk, 0, 0, 101, 100, 102, 101, ground);
    Fill(chunk, 0, 0, 102, 100, 103, 101, mud);

    grid::DecorateChunkInterior(chunk, 0, 0, factory);

    EXPECT_EQ(chunk[101][100]->GetColor(), 0xff020000u);
    // Rock has no rules itself, yet it is recoloured: the stamp asks whether the cell it hits
    // matches the ground's rule, not whether that cell has one.
    EXPECT_EQ(chunk[100][100]->GetColor(), 0xff010000u);
    EXPECT_EQ(chunk[102][100]->GetColor(), 0xff303030u);
}

TEST_F(EdgeDecorationTest, SameTypeMeansTheSameSettleState)
{
    Materials({});
    grid::CellData* sand = factory.NewCellData();
    sand->name = "sand";
    sand->liquid_sand = true;
    sand->wang_color = 0xff00aa03u;
    factory.AddCellData(sand);
    grid::CellData* dust = factory.NewCellData();
    dust->name = "dust";
    dust->liquid_sand = true;
    dust->wang_color = 0xff00aa04u;
    factory.AddCellData(dust);
    GridChunk chunk(kEdgeChunk, kEdgeChunk);
    Fill(chunk, 0, 0, 0, 0, 1, 1, sand);
    Fill(chunk, 0, 0, 1, 0, 2, 1, dust);
    // The casts give access to the settle fields, which the cases write directly instead of
    // letting a simulation bring the cells to rest.
    auto* a = static_cast<grid::CLiquidCell*>(chunk[0][0]);
    auto* b = static_cast<grid::CLiquidCell*>(chunk[1][0]);
    grid::EdgeGraphics rule;
    rule.require_same_material_type = true;

    struct Case
    {
        uint8_t state_a, counter_a, state_b, counter_b;
        bool same;
    };
    // A resting powder is static either way; only a long rest (counter 20 or more) makes it a support.
    const Case cases[] = {
        {grid::kLiquidResting, 25, grid::kLiquidResting, 30, true},
        {grid::kLiquidResting, 25, grid::kLiquidResting, 5, false},
        {grid::kLiquidFalling, 0, grid::kLiquidSideways, 0, true},
    };
    // All four fields are written in each case, so nothing carries over. With 25 and 30 both
    // powders count as support; with 25 and 5 only the first does, and they differ. The falling
    // and the sideways one are both in motion and match.
    for (const Case& c : cases) {
        a->mState = c.state_a;
        a->mSettleCounter = c.counter_a;
        b->mState = c.state_b;
        b->mSettleCounter = c.counter_b;
        EXPECT_EQ(grid::IsMatchingEdgeCell(a, rule, b), c.same)
            << int(c.counter_a) << " " << int(c.counter_b);
    }
    // Sand and dust are different materials, so without the type flag they do not match, even
    // though they just did in motion.
    rule.require_same_material_type = false;
    b->mSettleCounter = 30;
    EXPECT_FALSE(grid::IsMatchingEdgeCell(a, rule, b));
}

TEST_F(EdgeDecorationTest, NormalBasedStripeMovesOffARightFace)
{
    // On the right face the material lies at angle pi: the stripe row is centred one cell further right.
    grid::EdgeGraphics rule;
    rule.type = EDGE_STYLE::NORMAL_BASED;
    grid::EdgeGraphics::Image image = AngleImage(3.0f, 3.3f);
    image.do_only_vertical_stripe = true;
    rule.images = {image};
    Materials({rule});
    Pictures({MakeImage(3, 1, {0xff000001u, 0xff000002u, 0xff000003u})});
    GridChunk chunk(kEdgeChunk, kEdgeChunk);
    Fill(chunk, 0, 0, 100, 100, 140, 140, ground);

    grid::DecorateChunkInterior(chunk, 0, 0, factory);

    // Centred on the face itself, the picture would put its middle pixel, 2, at x = 139. Centred
    // on 140 it covers 139 to 141, so the face gets the first pixel, 1, and the other two fall on
    // empty places.
    EXPECT_EQ(chunk[139][120]->GetColor(), 0xff010000u);
}

TEST_F(EdgeDecorationTest, SurfaceDirectionByRays)
{
    grid::EdgeGraphics rule;
    Materials({rule});
    GridChunk chunk(kEdgeChunk, kEdgeChunk);
    Fill(chunk, 0, 0, 0, 100, kEdgeChunk, 200, ground);
    kuvo::RandomGenerator random;
    // A fixed seed keeps whatever the view draws from the generator the same in each run.
    random.SetSeed(1.0);
    const grid::EdgeCellView cells(chunk, 0, 0, random);
    // The reference cell: the helpers below look for cells that match this one under the rule.
    grid::ICell* edge = chunk[50][100];
    grid::EdgePoint direction;
    // Starts negative, so the check for a positive mean also shows that the call wrote it.
    float mean = -1.0f;
    // The cell is on the slab's flat top and y grows downwards, so the direction into the material
    // is (0, 1).
    ASSERT_TRUE(grid::EstimateSurfaceDirection(cells, 50, 100, direction, 5.0f, 16, &mean, rule, edge));
    EXPECT_NEAR(direction.x, 0.0f, 1e-5f);
    EXPECT_NEAR(direction.y, 1.0f, 1e-5f);
    EXPECT_GT(mean, 0.0f);
    // From the air above, the rays that meet the ground point down too; the mean length is 0.
    ASSERT_TRUE(grid::EstimateSurfaceDirection(cells, 50, 97, direction, 5.0f, 16, &mean, rule, edge));
    EXPECT_NEAR(direction.y, 1.0f, 1e-5f);
    EXPECT_EQ(mean, 0.0f);
    // Deep in the air nothing is met: false, the direction left alone.
    direction = {7.0f, 7.0f};
    // Row 20 is 80 rows above the ground, out of reach of the rays.
    EXPECT_FALSE(grid::EstimateSurfaceDirection(cells, 50, 20, direction, 5.0f, 16, &mean, rule, edge));
    EXPECT_EQ(direction.x, 7.0f);
    grid::EdgePoint out;
    // Going down through air, the march stops at the last point before a match: the ground starts
    // at row 100, so y ends at 99.5.
    EXPECT_TRUE(grid::MarchToMatchingCell(cells, {50.5f, 90.5f}, {50.5f, 110.5f}, out, rule, edge));
    EXPECT_NEAR(out.y, 99.5f, 1e-4f);
    // The opposite march starts inside the ground and ends at the last point still in it: rows 100
    // to 199 are filled, which gives 199.5.
    EXPECT_TRUE(grid::MarchThroughMatchingCells(cells, {50.5f, 150.5f}, {50.5f, 250.5f}, out, rule, edge));
    EXPECT_NEAR(out.y, 199.5f, 1e-4f);
    // The whole segment lies in the ground, so no exit is found: the result is false and out holds
    // the segment's end.
    EXPECT_FALSE(grid::MarchThroughMatchingCells(cells, {50.5f, 120.5f}, {50.5f, 130.5f}, out, rule, edge));
    EXPECT_EQ(out.y, 130.5f);
}

TEST_F(EdgeDecorationTest, DecorationRepeatsForTheChunkOnAnyWorker)
{
    grid::EdgeGraphics rule;
    rule.type = EDGE_STYLE::EVERYWHERE;
    rule.percent = 0.5f;
    grid::EdgeGraphics::Image image = AngleImage(0.0f, 0.0f);
    image.allow_random_rotation = true;
    rule.images = {image, image};
    Materials({rule});
    Pictures({MakeImage(2, 1, {0xff000001u, 0xff000002u}), MakeImage(1, 2, {0xff000003u, 0xff000004u})});
    // Builds the same block anew for each call, so that two results can differ only through the
    // seed or through state outside the chunk.
    const auto decorate = [&](uint32_t seed) {
        GridChunk chunk(kEdgeChunk, kEdgeChunk);
        Fill(chunk, 0, 0, 20, 20, 120, 60, ground);
        grid::DecorateChunkInterior(chunk, 512, 1024, factory, seed);
        // Folds the colours into one number in a fixed order. The window is the filled block plus
        // a ring of one empty cell around it; empty places count as 0.
        uint64_t hash = 1469598103934665603ull;
        for (int32_t y = 19; y < 61; ++y) {
            for (int32_t x = 19; x < 121; ++x) {
                hash = (hash ^ (chunk[x][y] ? chunk[x][y]->GetColor() : 0u)) * 1099511628211ull;
            }
        }
        return hash;
    };
    const uint64_t first = decorate(5);
    // Advances the thread's generator and the global one. If decoration drew from either, the
    // repeat with seed 5 would come out differently.
    GetThreadRandom()->Next();
    FastRand();
    EXPECT_EQ(decorate(5), first);
    EXPECT_NE(decorate(6), first);
    // Sized before the threads start: each worker writes its own element and the vector never
    // reallocates under them.
    std::vector<uint64_t> hashes(8);
    std::mutex cells_mutex; // the fixture's cell list is shared
    std::vector<std::thread> workers;
    for (std::size_t i = 0; i < hashes.size(); ++i) {
        // The index is captured by value because the loop changes it while workers run; the rest
        // is shared by reference and has to outlive them.
        workers.emplace_back([&, i] {
            GridChunk chunk(kEdgeChunk, kEdgeChunk);
            {
                // Held for filling only, so the decoration passes themselves can overlap while
                // sharing one factory.
                const std::lock_guard<std::mutex> lock(cells_mutex);
                Fill(chunk, 0, 0, 20, 20, 120, 60, ground);
            }
            grid::DecorateChunkInterior(chunk, 512, 1024, factory, 5);
            uint64_t hash = 1469598103934665603ull;
            for (int32_t y = 19; y < 61; ++y) {
                for (int32_t x = 19; x < 121; ++x) {
                    hash = (hash ^ (chunk[x][y] ? chunk[x][y]->GetColor() : 0u)) * 1099511628211ull;
                }
            }
            hashes[i] = hash;
        });
    }
    // The workers refer to locals of this test, and their hashes may be read only once they have
    // finished.
    for (auto& worker : workers) {
        worker.join();
    }
    for (uint64_t h : hashes) {
        EXPECT_EQ(h, first);
    }
}

TEST_F(EdgeDecorationTest, LaterRuleRecoloursADecoratedCellOnlyWithOverwrite)
{
    for (const bool overwrite : {false, true}) {
        // A factory of its own for each case, so that "ground" is registered once in it.
        CellFactory rules_factory;
        // Sorted by z, largest first: red runs before green.
        Materials({ColorRule(0xff00ff00u, 1.0f, overwrite), ColorRule(0xff0000ffu, 2.0f)}, rules_factory);
        GridChunk chunk(kEdgeChunk, kEdgeChunk);
        Fill(chunk, 0, 0, 0, 100, kEdgeChunk, 200, ground);
        grid::DecorateChunkInterior(chunk, 0, 0, rules_factory);
        // Red colours the cell first. Green then finds it decorated: without overwrite it leaves
        // 0xff0000ff, with it the opaque green replaces the red.
        EXPECT_EQ(chunk[100][100]->GetColor(), overwrite ? 0xff00ff00u : 0xff0000ffu);
    }
}

TEST_F(EdgeDecorationTest, CardinalImagesFollowTheFaceOfTheBlock)
{
    grid::EdgeGraphics rule;
    // Each range below holds one quarter turn: 0, about 1.571, 3.142 and 4.712. The colour found
    // on a face therefore names its angle.
    rule.type = EDGE_STYLE::CARDINAL_DIRECTIONS;
    // Angles point from the surface into the material, y down.
    rule.images = {AngleImage(0.0f, 0.1f), AngleImage(1.5f, 1.7f), AngleImage(3.1f, 3.2f),
                   AngleImage(4.7f, 4.8f)};
    Materials({rule});
    Pictures({Dot(0xff000001u), Dot(0xff000002u), Dot(0xff000003u), Dot(0xff000004u)});
    GridChunk chunk(kEdgeChunk, kEdgeChunk);
    Fill(chunk, 0, 0, 100, 100, 140, 140, ground);

    grid::DecorateChunkInterior(chunk, 0, 0, factory);

    // Image pixels are stored with red in the third byte; cells hold it in the lowest.
    EXPECT_EQ(chunk[120][100]->GetColor(), 0xff020000u); // top face: into the material is down
    EXPECT_EQ(chunk[139][120]->GetColor(), 0xff030000u); // right face: left
    EXPECT_EQ(chunk[120][139]->GetColor(), 0xff040000u); // bottom face: up
    EXPECT_EQ(chunk[100][120]->GetColor(), 0xff010000u); // left face: right
    // The block's middle is about 20 cells from each face and has no foreign neighbour.
    EXPECT_FALSE(IsDecorated(chunk[120][120]));
}

TEST_F(EdgeDecorationTest, NormalBasedImagePointsIntoTheMaterial)
{
    grid::EdgeGraphics rule;
    rule.type = EDGE_STYLE::NORMAL_BASED;
    rule.images = {AngleImage(0.5f * kPi - 0.1f, 0.5f * kPi + 0.1f),
                   AngleImage(1.5f * kPi - 0.1f, 1.5f * kPi + 0.1f)};
    Materials({rule});
    Pictures({Dot(0xff000002u), Dot(0xff000004u)});
    GridChunk chunk(kEdgeChunk, kEdgeChunk);
    Fill(chunk, 0, 0, 0, 100, kEdgeChunk, 200, ground);

    grid::DecorateChunkInterior(chunk, 0, 0, factory);

    // The slab spans the chunk's width, so x = 100 lies on flat faces. On the top one the material
    // is straight down, half pi; on the bottom one, row 199, it is straight up, one and a half pi.
    EXPECT_EQ(chunk[100][100]->GetColor(), 0xff020000u);
    EXPECT_EQ(chunk[100][199]->GetColor(), 0xff040000u);
    EXPECT_FALSE(IsDecorated(chunk[100][150]));
}

TEST_F(EdgeDecorationTest, HorizontalStripeTilesAlongTheWorldLeftOfZero)
{
    grid::EdgeGraphics rule;
    rule.type = EDGE_STYLE::EVERYWHERE;
    grid::EdgeGraphics::Image stripe;
    stripe.do_only_horizontal_stripe = true;
    rule.images = {stripe};
    Materials({rule});
    Pictures({MakeImage(4, 1, {0xff000010u, 0xff000020u, 0xff000030u, 0xff000040u})});
    GridChunk chunk(kEdgeChunk, kEdgeChunk);
    // A chunk left of the world's zero, where the remainder of a coordinate is zero or negative.
    const int32_t origin_x = -kEdgeChunk;
    Fill(chunk, origin_x, 0, 0, 100, kEdgeChunk, 200, ground);

    grid::DecorateChunkInterior(chunk, origin_x, 0, factory);

    for (int32_t x = 8; x < kEdgeChunk - 8; ++x) {
        // Brings the remainder into 0 to 3. For x = 9 the world x is -503, -503 % 4 is -3, and
        // adding 4 gives column 1, whose pixel 0x20 appears in the cell as 0xff200000.
        const int32_t column = ((origin_x + x) % 4 + 4) % 4;
        ASSERT_EQ(chunk[x][100]->GetColor(), static_cast<uint32_t>(0x10 * (column + 1)) << 16 | 0xff000000u)
            << x;
    }
}

// Two chunks side by side with one ground surface across the seam, finished in either order. A rule
// that blends over the colour again each time (overwrite) shows cells decorated twice.
TEST_F(EdgeDecorationTest, BorderPassDecoratesTheSeamOnceInEitherOrder)
{
    Materials({ColorRule(0x80ff0000u, 1.0f, true)});
    // A second blend would show: the third byte goes from 0x40 to 0x9f the first time and would go
    // on to 0xcf.
    const uint32_t once = grid::BlendColorOver(0x80ff0000u, kGroundColor);
    for (const bool left_first : {true, false}) {
        // The chunks are handed to the map and not deleted here; their cells stay with the
        // fixture.
        GridChunkMap map;
        auto* left = new GridChunk(kEdgeChunk, kEdgeChunk);
        auto* right = new GridChunk(kEdgeChunk, kEdgeChunk);
        Fill(*left, 0, 0, 0, 100, kEdgeChunk, 200, ground);
        Fill(*right, kEdgeChunk, 0, 0, 100, kEdgeChunk, 200, ground);
        // The interior passes come first and work on each chunk alone. They leave the bands along
        // the sides for the border pass.
        grid::DecorateChunkInterior(*left, 0, 0, factory);
        grid::DecorateChunkInterior(*right, kEdgeChunk, 0, factory);

        // The chunk has to be in the map before its border pass, which finds the cells on both
        // sides of a seam through the map.
        const auto finish = [&](GridChunk* chunk, int32_t chunk_x) {
            map.SetChunk(ChunkCoord(chunk_x, 0), chunk);
            grid::DecorateChunkBorder(map, chunk_x * kEdgeChunk, 0, factory);
        };
        finish(left_first ? left : right, left_first ? 0 : 1);
        // Alone, a chunk leaves the band towards its missing neighbour undecorated.
        const int32_t waiting = left_first ? kEdgeChunk - 4 : kEdgeChunk + 4;
        // Cell 508 lies in the left chunk's last 8 columns, cell 516 in the right chunk's first 8.
        // Each must wait until the other chunk is there.
        EXPECT_FALSE(IsDecorated(map.GetCell(waiting, 100))) << left_first;
        finish(left_first ? right : left, left_first ? 1 : 0);

        for (int32_t x = 0; x < 2 * kEdgeChunk; ++x) {
            // The outer sides have no neighbours yet.
            const bool inside = x >= 8 && x < 2 * kEdgeChunk - 8;
            // Columns 8 to 1015 are decorated exactly once, among them 504 to 519 around the seam
            // at 512.
            ASSERT_EQ(map.GetCell(x, 100)->GetColor(), inside ? once : kGroundColor)
                << x << " " << left_first;
            ASSERT_FALSE(IsDecorated(map.GetCell(x, 101))) << x;
        }
    }
}

TEST_F(EdgeDecorationTest, BorderPassStampsIntoTheNeighbouringChunk)
{
    grid::EdgeGraphics rule;
    rule.type = EDGE_STYLE::EVERYWHERE;
    rule.images = {grid::EdgeGraphics::Image()};
    Materials({rule});
    Pictures({MakeImage(1, 3, {0xff000011u, 0xff000022u, 0xff000033u})});
    GridChunkMap map;
    auto* top = new GridChunk(kEdgeChunk, kEdgeChunk);
    auto* bottom = new GridChunk(kEdgeChunk, kEdgeChunk);
    // A ground surface on the last row of the upper chunk, the ground going on below the seam.
    Fill(*top, 0, 0, 0, kEdgeChunk - 1, kEdgeChunk, kEdgeChunk, ground);
    // The ground below the seam is covered by row 511, so its top row is no surface and gets no
    // stamp of its own.
    Fill(*bottom, 0, kEdgeChunk, 0, 0, kEdgeChunk, 100, ground);
    map.SetChunk(ChunkCoord(0, 1), bottom);
    map.SetChunk(ChunkCoord(0, 0), top);

    // Both chunks are in the map by now; the pass for the upper one alone has to write into the
    // lower one.
    grid::DecorateChunkBorder(map, 0, 0, factory);

    // The bar is centred on the surface cell: its middle pixel there, its lowest one below the seam.
    EXPECT_EQ(map.GetCell(100, kEdgeChunk - 1)->GetColor(), 0xff220000u);
    EXPECT_EQ(map.GetCell(100, kEdgeChunk)->GetColor(), 0xff330000u);
    EXPECT_FALSE(IsDecorated(map.GetCell(100, kEdgeChunk + 1)));
}

// Finishing a generated chunk decorates its border band, unless the biome at the chunk's centre keeps
// edge textures off.
TEST_F(EdgeDecorationTest, AFinishedChunkDecoratesItsBorderBandUnlessItsBiomeSkipsEdgeTextures)
{
    Materials({ColorRule(0x80ff0000u)});
    for (const bool skip : {false, true}) {
        SCOPED_TRACE(skip);
        Biome biome;
        biome.noise_biome_edges = false;
        biome.big_noise_biome_edges = false;
        biome.skip_edge_textures = skip;
        FlatProceduralTerrain terrain{nullptr, 0};
        // All 16 entries of the 4 by 4 map are the same biome, so the lookup at the chunk's centre
        // finds it whichever entry it hits.
        ASSERT_TRUE(terrain.SetBiomeMap(std::vector<Biome*>(16, &biome), 4, 4, 0.0, 0.0));
        grid::GridWorld finished(nullptr, false, kEdgeChunk, kEdgeChunk, nullptr, &factory);
        grid::WorldChunkJob job;
        job.world = &finished;
        // The world was made without a terrain; the biome setting reaches the finishing step
        // through the job.
        job.terrain = &terrain;
        job.key = ChunkCoord(0, 0);
        job.width = kEdgeChunk;
        job.height = kEdgeChunk;
        // Ground from row 100 down, in the chunk and in its loaded neighbour on the right.
        auto* neighbour = new GridChunk(kEdgeChunk, kEdgeChunk);
        job.chunk = new GridChunk(kEdgeChunk, kEdgeChunk);
        for (int32_t y = 100; y < kEdgeChunk; ++y) {
            for (int32_t x = 0; x < kEdgeChunk; ++x) {
                (*job.chunk)[x][y] = grid::NewCell(&finished, x, y, ground);
                (*neighbour)[x][y] = grid::NewCell(&finished, kEdgeChunk + x, y, ground);
            }
        }
        // The neighbour has to be loaded before the chunk is finished, since the band towards a
        // missing neighbour stays undecorated.
        finished.GetChunkMap()->SetChunk(ChunkCoord(1, 0), neighbour);
        finished.GetThreadImpl()->IMPL_FinishChunk(finished.GetChunkMap(), &job);
        // The band reaches 8 cells each way across the side towards the loaded neighbour.
        EXPECT_EQ(IsDecorated(finished.GetChunkMap()->GetCell(kEdgeChunk - 4, 100)), !skip);
        // Cell 516 belongs to the neighbour: finishing one chunk decorates both sides of the seam,
        // or neither if the biome skips edge textures.
        EXPECT_EQ(IsDecorated(finished.GetChunkMap()->GetCell(kEdgeChunk + 4, 100)), !skip);
        EXPECT_FALSE(IsDecorated(finished.GetChunkMap()->GetCell(100, 100))) << "no interior pass here";
    }
}

} // namespace
