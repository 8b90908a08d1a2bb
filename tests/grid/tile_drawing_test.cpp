// The pixels of a drawn tile: grass blades and flowers over old grass (also where they reach into a
// neighbouring tile), liquid drips and closed liquid surfaces, light and glints on normal-mapped solids
// with the sweeping stripe on the game's clock, the holes between the cells of a turned body closed, and
// the white flash of cells made by magic and the sparkle of cells a bolt just ran through.
#include "grid/cells/cell.h"
#include "grid/cells/cell_colors.h"
#include "grid/cells/cell_factory.h"
#include "grid/particles/grid_particles.h"
#include "grid/update/grid_world_thread_impl.h"
#include "grid/world/cell_body_hooks.h"
#include "grid/world/grid_world.h"
#include "grid/world/world_texture.h"
#include "grid_test_world.h"
#include "utils/jobs/job_queue.h"

#include <gtest/gtest.h>
#include <iterator>
#include <map>
#include <string>
#include <vector>

namespace {

constexpr char kTileMaterials[] = R"(<Materials>
  <CellData name="air" wang_color="ff000000" />
  <CellData name="stone" cell_type="liquid" liquid_static="1" wang_color="ff405060" />
  <CellData name="water" cell_type="liquid" wang_color="ff2040a0" />
  <CellData name="sand" cell_type="liquid" liquid_sand="1" wang_color="ffc0b070" />
  <CellData name="grass" cell_type="liquid" liquid_sand="1" liquid_static="1" wang_color="ff38a030">
    <Graphics is_grass="1" />
  </CellData>
  <CellData name="turf" cell_type="liquid" liquid_sand="1" liquid_static="1" wang_color="ff207020">
    <Graphics is_grass="1" />
  </CellData>
  <CellData name="plate" cell_type="solid" wang_color="ff808080" />
  <CellData name="metal" cell_type="solid" wang_color="ffc89664">
    <Graphics normal_mapped="1" />
  </CellData>
  <CellData name="ember" cell_type="liquid" liquid_static="1" gfx_glow="100" wang_color="ffa04020" />
</Materials>)";

constexpr uint32_t kFlower = 0xFF8537EAu;

CellFactory& TileMaterials()
{
    static CellFactory* factory = [] {
        auto* f = new CellFactory();
        ReadMaterialsText(*f, kTileMaterials);
        return f;
    }();
    return *factory;
}

// Bodies as the tile drawing sees them, by address.
class DrawInfoHooks : public grid::ICellBodyHooks
{
public:
    bool GetBodyDrawInfo(b2Body* body, BodyDrawInfo& info) override
    {
        const auto found = bodies.find(body);
        if (found == bodies.end()) {
            return false;
        }
        info = found->second;
        return true;
    }
    std::map<b2Body*, BodyDrawInfo> bodies;
};

b2Body* FakeBody(int index)
{
    static char bodies[4];
    return reinterpret_cast<b2Body*>(&bodies[index]);
}

// A 64 x 64 window over the loaded chunk (0, 0), drawn on the pool given (or the calling thread).
class TileWorld
{
public:
    explicit TileWorld(JobQueue* pool = nullptr)
        : world(nullptr, true, 64, 64, nullptr, &TileMaterials(), {pool, nullptr})
    {
        world.GetChunkMap()->SetChunk(ChunkCoord(0, 0), new GridChunk(512, 512));
        world.GetThreadImpl()->GetAreaMap()->world = &world;
        world.SetWorldRect({0, 0, 64, 64});
        world.SetBodyHooks(&hooks);
    }
    ~TileWorld()
    {
        world.GetTexture().WaitForJobs();
        world.SetBodyHooks(nullptr);
        GridChunk* chunk = world.GetChunkMap()->FindChunk(0, 0);
        for (int i = 0; i < chunk->GetSize(); ++i) {
            delete chunk->GetData()[i];
            chunk->GetData()[i] = nullptr;
        }
    }
    grid::ICell* Put(int32_t x, int32_t y, const std::string& name, int32_t age = 0)
    {
        grid::ICell* cell = world.CreateCell(x, y, TileMaterials().GetType(name), true);
        cell->SetAge(age);
        return cell;
    }
    grid::CLiquidCell* PutLiquid(int32_t x, int32_t y, const std::string& name, uint8_t state)
    {
        auto* cell = static_cast<grid::CLiquidCell*>(Put(x, y, name));
        cell->mState = state;
        return cell;
    }
    grid::CSolidCell* PutSolid(int32_t x, int32_t y, const std::string& name, b2Body* body,
                               uint32_t color = 0)
    {
        grid::SolidCellAnchor anchor;
        anchor.body = body;
        grid::CSolidCell* cell = grid::NewSolidCell(
            &world, anchor, x, y, TileMaterials().GetCellData(TileMaterials().GetType(name)));
        if (color != 0) {
            cell->mColor = color;
        }
        world.GetChunkMap()->SetCell(x, y, cell);
        return cell;
    }
    void Frame()
    {
        world.UpdateTexture();
        world.FinishTextureDraw(true);
    }
    void SetClock(int32_t frame, double seconds)
    {
        world.GetTexture().SetClock({[frame] { return frame; }, [seconds] { return seconds; }});
    }
    uint32_t Color(int32_t x, int32_t y) { return world.GetTexture().ColorAt(x, y); }
    uint32_t Glow(int32_t x, int32_t y) { return world.GetTexture().GetGlows()[y * 64 + x]; }

    DrawInfoHooks hooks;
    grid::GridWorld world;
};

uint32_t Channel(uint32_t color, int shift)
{
    return (color >> shift) & 0xFFu;
}

// [SECTION] Grass

TEST(TileDrawing, GrassBladesGrowAndFadeInWithAgeAndFlowerOnlyOnGrass)
{
    // (16, 16) grows both pixels, the second leaning left and a flower on "grass"; (16, 24) only the
    // first (its row is off the second's stripes); (20, 16) none (its column is off the blade stripes).
    struct Case
    {
        const char* material;
        int32_t age;
        bool first_full;
        bool second;
        bool second_full;
        bool flower;
    };
    const Case cases[] = {
        {"grass", 1000, false, false, false, false}, {"grass", 1500, false, false, false, false},
        {"grass", 2500, true, true, false, true},    {"grass", 3500, true, true, true, true},
        {"turf", 3500, true, true, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.material) + " at age " + std::to_string(c.age));
        TileWorld w;
        const uint32_t color = w.Put(16, 16, c.material, c.age)->GetColor();
        w.Put(16, 24, c.material, c.age);
        w.Put(20, 16, c.material, c.age);
        w.Frame();
        const uint32_t first = w.Color(16, 15);
        if (c.age <= 1000) {
            EXPECT_EQ(first, 0u);
        } else {
            EXPECT_EQ(first, c.first_full ? color : grid::BlendColors(color, 0u, 127));
        }
        const uint32_t top = c.flower ? kFlower : color;
        EXPECT_EQ(w.Color(15, 14), !c.second ? 0u : c.second_full ? top : grid::BlendColors(top, 0u, 127));
        EXPECT_EQ(w.Color(16, 14), 0u);
        EXPECT_EQ(w.Color(16, 23), c.age > 1000 ? w.Color(16, 15) : 0u);
        EXPECT_EQ(w.Color(16, 22), 0u);
        EXPECT_EQ(w.Color(15, 22), 0u);
        EXPECT_EQ(w.Color(20, 15), 0u);
        EXPECT_EQ(w.world.GetTexture().MaterialAt(16, 15), -1); // a blade is no cell
    }
}

TEST(TileDrawing, GrassBladeNeedsAnEmptyPlaceAbove)
{
    TileWorld w;
    w.Put(16, 16, "grass", 3500);
    const uint32_t stone = w.Put(16, 15, "stone")->GetColor();
    w.Frame();
    EXPECT_EQ(w.Color(16, 15), stone);
    EXPECT_EQ(w.Color(15, 14), 0u);
}

TEST(TileDrawing, GrassOnATilesTopRowReachesIntoTheTileAboveAndSurvivesItsRedraw)
{
    TileWorld w;
    const uint32_t color = w.Put(16, 32, "grass", 3500)->GetColor();
    w.Frame();
    EXPECT_EQ(w.Color(16, 31), color);
    EXPECT_EQ(w.Color(15, 30), kFlower);
    grid::GridWorldThreadImpl& impl = *w.world.GetThreadImpl();
    impl.MarkChangedRect({16, 30}, {16, 30}); // a new area's first rectangle also holds its origin
    w.Frame();
    impl.MarkChangedRect({16, 30}, {16, 30});
    w.Frame();
    const std::vector<grid::TileRect>& drawn = w.world.GetTexture().GetLastTiles();
    ASSERT_EQ(drawn.size(), 1u);
    EXPECT_EQ(drawn[0].y1, 32); // the tile above alone was cleared and drawn again
    EXPECT_EQ(w.Color(16, 31), color);
    EXPECT_EQ(w.Color(15, 30), kFlower);
}

// [SECTION] Liquids

TEST(TileDrawing, FallingLiquidDripsIntoEmptyPixelsBelowAlsoAcrossTiles)
{
    TileWorld w;
    const uint32_t water = w.PutLiquid(6, 5, "water", grid::kLiquidFallingFast)->GetColor();
    w.PutLiquid(7, 5, "water", grid::kLiquidFallingFast);
    w.PutLiquid(10, 5, "water", grid::kLiquidFallingFast);
    const uint32_t stone = w.Put(10, 6, "stone")->GetColor();
    w.PutLiquid(12, 5, "water", grid::kLiquidResting);
    w.PutLiquid(20, 31, "water", grid::kLiquidFallingFast); // drips into the tile below
    w.PutLiquid(22, 31, "water", grid::kLiquidFallingFast);
    w.Put(22, 32, "stone");
    w.PutLiquid(24, 62, "water", grid::kLiquidFallingFast); // too near the bottom: no drip
    w.Frame();
    EXPECT_EQ(w.Color(6, 6), water);
    EXPECT_EQ(w.Color(6, 7), water);
    EXPECT_EQ(w.Color(7, 6), water);
    EXPECT_EQ(w.Color(7, 7), 0u); // odd columns drip one pixel
    EXPECT_EQ(w.Color(10, 6), stone);
    EXPECT_EQ(w.Color(10, 7), water);
    EXPECT_EQ(w.Color(12, 6), 0u);
    EXPECT_EQ(w.Color(20, 32), water);
    EXPECT_EQ(w.Color(20, 33), water);
    EXPECT_EQ(w.Color(22, 32), stone);
    EXPECT_EQ(w.Color(22, 33), water);
    EXPECT_EQ(w.Color(24, 63), 0u);
    EXPECT_EQ(w.world.GetTexture().MaterialAt(6, 6), -1);
    EXPECT_EQ(w.Glow(6, 5) >> 24, 0u);    // a moving liquid gives no glow alpha
    EXPECT_EQ(w.Glow(12, 5) >> 24, 255u); // a resting one keeps it
}

TEST(TileDrawing, LiquidSurfaceGapsUpToThreePixelsAreClosedWithAHalfBlend)
{
    // Water at `left` and at `right` (resting) in row 5, with `between` (if any) at left + 1.
    struct Case
    {
        int32_t left;
        int32_t right;
        const char* between;
        bool bridged;
    };
    const Case cases[] = {
        {3, 5, nullptr, true},    {2, 5, nullptr, true},   {1, 5, nullptr, true}, {0, 5, nullptr, false},
        {3, 5, "sand", true},     {30, 33, nullptr, true}, // across the tile edge at 32
        {28, 31, "plate", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("water at " + std::to_string(c.left) + " and " + std::to_string(c.right));
        TileWorld w;
        const uint32_t far = w.PutLiquid(c.left, 5, "water", grid::kLiquidResting)->GetColor();
        const uint32_t near = w.PutLiquid(c.right, 5, "water", grid::kLiquidResting)->GetColor();
        uint32_t between = 0;
        if (c.between && std::string(c.between) == "plate") {
            between = w.PutSolid(c.left + 1, 5, "plate", nullptr)->GetColor();
        } else if (c.between) {
            between = w.Put(c.left + 1, 5, c.between)->GetColor();
        }
        w.Frame();
        EXPECT_EQ(w.Color(c.right, 5), near);
        if (!c.bridged) {
            EXPECT_EQ(w.Color(c.left, 5), far);
            continue;
        }
        // One pixel between: the blend takes the gap pixel as it was drawn; more: the far water.
        const uint32_t under = c.right - c.left == 2 ? between : far;
        const uint32_t blend = grid::BlendColors(near, under, 128);
        for (int32_t x = c.left; x < c.right; ++x) {
            EXPECT_EQ(w.Color(x, 5), blend) << "x " << x;
        }
    }
}

// [SECTION] Solid bodies

// Red 128 and green 255: a normal pointing down, away from the light.
constexpr uint32_t kNormalDown = 0xFF00FF80u;

TEST(TileDrawing, NormalMappedSolidIsLitFromAboveInItsBodysTurn)
{
    TileWorld w;
    const uint32_t material = TileMaterials().GetCellData(TileMaterials().GetType("metal"))->graphics.color;
    ASSERT_EQ(material, 0xFF6496C8u);
    w.PutSolid(40, 5, "metal", nullptr, kNormalDown);
    w.PutSolid(40, 7, "metal", FakeBody(0), kNormalDown);
    w.hooks.bodies[FakeBody(0)].angle = 3.14159265358979;
    w.PutSolid(40, 9, "metal", FakeBody(1), kNormalDown);
    w.hooks.bodies[FakeBody(1)].override_color = 0xFF0A1428u;
    w.Frame();
    EXPECT_EQ(w.Color(40, 5), 0xFF1E2D3Cu); // the material's colour at the least light (0.3)
    EXPECT_EQ(w.Glow(40, 5), 0x001E2D3Cu);
    const uint32_t turned = w.Color(40, 7); // upside down: full light
    for (int shift = 0; shift < 24; shift += 8) {
        EXPECT_GE(Channel(turned, shift), Channel(material, shift) - 1);
    }
    EXPECT_EQ(w.Color(40, 9), 0xFF03060Cu); // the body's own colour
}

TEST(TileDrawing, GlintsAndTheSweepingStripeNeedTheGlintFlag)
{
    TileWorld w;
    w.SetClock(0, 5.0);                      // a quarter through the sweep: columns 16 and 17
    w.world.GetGridParticles()->mTime = 2.0; // the particles' copy of the time is not the stripe's clock
    w.hooks.bodies[FakeBody(0)] = {};        // no glint
    for (int32_t x = 15; x <= 18; ++x) {
        w.PutSolid(x, 5, "metal", nullptr, kNormalDown);
        w.PutSolid(x, 7, "metal", FakeBody(0), kNormalDown);
    }
    w.PutSolid(16, 9, "metal", FakeBody(1), kNormalDown);
    w.hooks.bodies[FakeBody(1)].glint = true;
    w.PutSolid(20, 11, "metal", FakeBody(2), kNormalDown);
    w.hooks.bodies[FakeBody(2)].white = true;
    w.PutSolid(22, 13, "metal", FakeBody(3), kNormalDown);
    w.hooks.bodies[FakeBody(3)] = {3.14159265358979, 0.5, 0u, true, false}; // spinning, fully lit
    w.Frame();
    const uint32_t dark = 0xFF1E2D3Cu;
    const uint32_t white = 0xFFFFFFFFu;
    const uint32_t expected_free[] = {dark, white, white, dark};
    for (int32_t x = 15; x <= 18; ++x) {
        EXPECT_EQ(w.Color(x, 5), expected_free[x - 15]) << "x " << x;
        EXPECT_EQ(w.Color(x, 7), dark) << "x " << x; // a body without the flag
    }
    EXPECT_EQ(w.Glow(16, 5), 0x00FFFFFFu);
    EXPECT_EQ(w.Color(16, 9), white);
    EXPECT_EQ(w.Color(20, 11), white);
    EXPECT_EQ(w.Color(22, 13), white);
}

TEST(TileDrawing, HolesBetweenTheCellsOfATurnedBodyAreFilled)
{
    struct Case
    {
        int32_t left;
        int32_t right;
        double angle;
        bool same_body;
        bool filled;
    };
    const Case cases[] = {
        {10, 12, 0.5, true, true},  {10, 13, 0.5, true, true},   {10, 14, 0.5, true, false},
        {10, 12, 0.0, true, false}, {10, 12, 0.5, false, false}, {30, 32, 0.5, true, true}, // across tiles
        {29, 32, -0.2, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("cells at " + std::to_string(c.left) + " and " + std::to_string(c.right));
        TileWorld w;
        w.hooks.bodies[FakeBody(0)].angle = c.angle;
        w.hooks.bodies[FakeBody(1)].angle = c.angle;
        w.PutSolid(c.left, 5, "plate", FakeBody(0));
        const uint32_t color = w.PutSolid(c.right, 5, "plate", FakeBody(c.same_body ? 0 : 1))->GetColor();
        w.Frame();
        for (int32_t x = c.left + 1; x < c.right; ++x) {
            EXPECT_EQ(w.Color(x, 5), c.filled ? color : 0u) << "x " << x;
            EXPECT_EQ(w.world.GetTexture().MaterialAt(x, 5), -1);
        }
    }
}

// [SECTION] Flash and sparkle

uint32_t HalfWhite(uint32_t color) // the flash halfway: white and the colour at half weight each
{
    uint32_t out = color & 0xFF000000u;
    for (int shift = 0; shift < 24; shift += 8) {
        const int32_t c = static_cast<int32_t>(Channel(color, shift));
        out |= static_cast<uint32_t>(127 + static_cast<int32_t>(static_cast<float>(c) * 0.5f)) << shift;
    }
    return out;
}

uint32_t GlowAt(uint32_t color, int32_t glow) // a static liquid's glow of strength glow: opaque
{
    uint32_t out = 0xFF000000u;
    const float t = static_cast<float>(glow) / 255.0f;
    for (int shift = 0; shift < 24; shift += 8) {
        out |= static_cast<uint32_t>(static_cast<float>(Channel(color, shift)) * t) << shift;
    }
    return out;
}

// A flagged cell is white in the frame of its stamp and fades to its colour over 20 frames while its glow
// rises to full; a frame later the drawing ends the flash (the flag is cleared) and the cell is as any.
TEST(TileDrawing, FlashFadesFromWhiteWhileTheGlowRisesThenTheFlagIsCleared)
{
    struct Case
    {
        int32_t elapsed;
        bool white, half, full_glow, flag_after;
    };
    const Case cases[] = {
        {0, true, false, false, true},
        {10, false, true, false, true},
        {20, false, false, true, true},
        {21, false, false, false, false},
    };
    TileWorld w;
    constexpr int32_t kFrame = 100;
    w.SetClock(kFrame, 0.0);
    const char* names[] = {"stone", "ember"};
    grid::ICell* plain[2];
    std::vector<grid::ICell*> cells[2];
    for (int m = 0; m < 2; ++m) {
        const int32_t y = 4 + 4 * m;
        plain[m] = w.Put(50, y, names[m]);
        for (std::size_t i = 0; i < std::size(cases); ++i) {
            grid::ICell* cell = w.Put(4 + 8 * static_cast<int32_t>(i), y, names[m]); // no surface to close
            cell->mKeepActive = 1;
            cell->SetFrameStamp(kFrame - cases[i].elapsed);
            cells[m].push_back(cell);
        }
    }
    w.Frame();
    for (int m = 0; m < 2; ++m) {
        const int32_t y = 4 + 4 * m;
        const int32_t glow = m == 0 ? 0 : 100;
        for (std::size_t i = 0; i < std::size(cases); ++i) {
            const Case& c = cases[i];
            const int32_t x = 4 + 8 * static_cast<int32_t>(i);
            const uint32_t own = cells[m][i]->GetColor();
            SCOPED_TRACE(std::string(names[m]) + " elapsed " + std::to_string(c.elapsed));
            const uint32_t drawn = c.white ? 0xFFFFFFFFu : c.half ? HalfWhite(own) : own;
            EXPECT_EQ(w.Color(x, y), drawn);
            if (c.full_glow) {
                EXPECT_EQ(w.Glow(x, y), own | 0xFF000000u);
            } else if (c.half) {
                EXPECT_EQ(w.Glow(x, y), GlowAt(drawn, static_cast<int32_t>((glow - 255) * 0.5f + 255.0f)));
            } else if (!c.white) {
                EXPECT_EQ(w.Glow(x, y), w.Glow(50, y)) << "the glow of a cell that never flashed";
            }
            EXPECT_EQ(cells[m][i]->mKeepActive, c.flag_after ? 1 : 0);
        }
        EXPECT_EQ(w.Glow(50, y), GlowAt(plain[m]->GetColor(), glow));
    }
}

// A cell without the flag stamped at most 9 frames ago (a bolt ran through it) sparkles pale on the
// pixels where the tile's own generator, seeded by the tile's corner, draws r mod 6 other than 0; older
// stamps and unstamped cells draw their colour and use no draw.
TEST(TileDrawing, CellsStampedJustNowSparkleOnFivePixelsInSixByTheTilesGenerator)
{
    TileWorld w;
    constexpr int32_t kFrame = 500;
    w.SetClock(kFrame, 0.0);
    for (int32_t y = 0; y < 8; ++y) {
        for (int32_t x = 32; x < 64; ++x) {
            grid::ICell* cell = w.Put(x, y, "sand");
            if (y < 3) {
                cell->SetFrameStamp(kFrame - 9 + y % 2 * 9); // rows of 9 and 0 frames ago
            } else if (y == 5) {
                cell->SetFrameStamp(kFrame - 10);
            }
        }
    }
    w.Frame();
    uint32_t s = (32u + 0u) ^ 12u;
    int32_t sparkled = 0;
    for (int32_t y = 0; y < 8; ++y) {
        for (int32_t x = 32; x < 64; ++x) {
            bool sparkle = false;
            if (y < 3) {
                s = s * 214013u + 2531011u;
                sparkle = ((s >> 16) & 0x7FFFu) % 6 != 0;
            }
            sparkled += sparkle ? 1 : 0;
            const uint32_t own = w.world.GetChunkMap()->GetCell(x, y)->GetColor();
            ASSERT_EQ(w.Color(x, y), sparkle ? 0xFFFFE5E3u : own) << x << ", " << y;
            ASSERT_EQ(w.Glow(x, y), sparkle ? 0x80FFE5E3u : 0u) << x << ", " << y;
        }
    }
    EXPECT_GT(sparkled, 60);
    EXPECT_LT(sparkled, 96);
}

// [SECTION] Jobs

TEST(TileDrawing, JobsOnAPoolDrawTheSamePixelsAsTheCallingThreadAcrossTileEdges)
{
    JobQueue pool(3, 4096);
    TileWorld here;
    TileWorld jobs(&pool);
    for (TileWorld* w : {&here, &jobs}) {
        for (int32_t x = 0; x < 64; ++x) {
            w->Put(x, 32, x % 3 ? "grass" : "turf", 3500); // blades into the tiles above
            if (x % 4 != 1) {
                w->PutLiquid(x, 31, "water", x % 5 ? grid::kLiquidFallingFast : grid::kLiquidResting);
            }
            if (x % 7 == 0) {
                w->hooks.bodies[FakeBody(0)].angle = 0.3;
                w->PutSolid(x, 20, "plate", FakeBody(0));
            }
        }
        w->Frame();
    }
    for (int32_t y = 0; y < 64; ++y) {
        for (int32_t x = 0; x < 64; ++x) {
            ASSERT_EQ(here.Color(x, y), jobs.Color(x, y)) << x << ", " << y;
            ASSERT_EQ(here.Glow(x, y), jobs.Glow(x, y)) << x << ", " << y;
        }
    }
}

} // namespace
