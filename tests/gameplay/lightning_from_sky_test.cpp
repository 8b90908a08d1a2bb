// Lightning from the sky: where a strike starts on the view's top row, how a bolt spends its length and
// where it blasts, when a strike branches, and the death ray's reach, look and blast.

#include "component_updators/electricity/lightning.h"
#include "component_updators/electricity/lightning_from_sky.h"
#include "component_updators/explosions/explosion_factory.h"
#include "components/electricity/lightning_component.h"
#include "game_utils/actionscript/sprite.h"
#include "game_utils/tween/tween.h"
#include "gameplay_utils/sprites/sprite_layers.h"
#include "physics_systems_fixture.h"
#include "utils/random/random.h"

#include <cmath>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using Vec2 = kuvo::math::CVector2<float>;

// The view's top row lies at world y 100, its left edge at world x 100.
constexpr float kTopRow = 100.0f;
// Tests pass screen positions and expect world ones: screen x 200.5 is world x 300.5.
constexpr float kLeft = 100.0f;

// Counts how often line occurs in text. The search resumes one character after each hit, so
// overlapping matches count too.
int32_t CountOf(const std::string& text, const std::string& line)
{
    int32_t count = 0;
    for (size_t at = text.find(line); at != std::string::npos; at = text.find(line, at + 1)) {
        ++count;
    }
    return count;
}

// Explosions are recorded as points instead of being run, so a test can compare where each strike
// blasted and the ground stays as it was filled.
class LightningFromSkyTest : public PhysicsSystemsFixture
{
protected:
    void SetUp() override
    {
        PhysicsSystemsFixture::SetUp();
        SetFastRandSeed(11);
        GetPhysicsContext().screen_to_world = [](const Vec2& s) { return Vec2{s.x + kLeft, s.y + kTopRow}; };
        GetExplosionFactory().SetRunner(
            [this](const ConfigExplosion&, const Vec2& at, std::vector<double>*) { mBlasts.push_back(at); });
        mLightning.sprite_lightning_file = "";
    }
    void TearDown() override
    {
        // The runner captures this, so it is dropped before the fixture goes. The tweens then run
        // while mLayer and the sprites they move still exist, and the global layers are reset
        // after that.
        GetExplosionFactory().SetRunner(nullptr);
        GetExplosionFactory().Clear();
        UpdateAllTweens(10.0f);
        GetSpriteLayers() = SpriteLayers();
        PhysicsSystemsFixture::TearDown();
    }
    // A world sprite layer that already holds five children, and sprites of a 128 x 7 texture.
    void UseWorldLayer()
    {
        // Five children already in place let a test check at which index a new sprite is inserted,
        // not just that it was added.
        for (as::Sprite& child : mChildren) {
            mLayer.AddChild(&child);
        }
        SpriteLayers& layers = GetSpriteLayers();
        layers.world = &mLayer;
        layers.make_sprite = [this](const std::string& file, int, int) {
            mMadeFile = file;
            auto* sprite = new as::Sprite();
            sprite->texture_size = {128.0f, 7.0f};
            return sprite;
        };
    }
    // Empties the 512 x 512 cells that the tests fill, so one test can set up several worlds in
    // turn.
    void ClearWorld()
    {
        for (int32_t y = 0; y < 512; ++y) {
            for (int32_t x = 0; x < 512; ++x) {
                if (grid::ICell* cell = mWorld->GetChunkMap()->GetCell(x, y)) {
                    mWorld->RemoveCell(cell, x, y);
                }
            }
        }
    }
    bool IsBlockingAt(const Vec2& p) const
    {
        // The casts drop the fraction, so a blast at y 140.7 is looked up in row 140.
        return IsLightningBlockingCell(static_cast<int32_t>(p.x), static_cast<int32_t>(p.y));
    }

    // Shared by all calls in a test, so a setting changed here holds for every later strike.
    LightningComponent mLightning;
    std::vector<Vec2> mBlasts;
    as::Sprite mLayer;
    as::Sprite mChildren[5];
    std::string mMadeFile;
};

// The search walks outwards from the wanted column, trying the right cell before the left one at
// each distance. The fraction of x is kept, so 300.5 moves to 301.5. The start is then lifted 20
// to 40 cells above the top row, to y 60 to 80.
TEST_F(LightningFromSkyTest, StartIsTheNearestFreeCellOfTheTopRowRightBeforeLeftLifted)
{
    struct Case
    {
        const char* what;
        int32_t fill_from, fill_to; // occupied cells of the top row, both included
        const char* material;
        float screen_x;
        float expected_x;
    };
    const Case cases[] = {
        {"a free column", 0, -1, "sand", 200.5f, 300.5f},
        {"one cell taken: the right neighbour", 300, 300, "sand", 200.5f, 301.5f},
        {"gas counts as taken", 300, 300, "steam", 200.5f, 301.5f},
        {"fire counts as taken", 300, 300, "fire", 200.5f, 301.5f},
        {"right taken, left free", 300, 310, "sand", 200.0f, 299.0f},
        {"the farthest reach, 127 cells to the right", 174, 426, "sand", 200.0f, 427.0f},
    };
    for (const Case& c : cases) {
        // Without this, cells filled for one case would still block the next.
        ClearWorld();
        // The first case has fill_to -1, which makes the width 0 and fills nothing.
        Fill(c.fill_from, 100, c.fill_to - c.fill_from + 1, 1, c.material);
        Vec2 start;
        ASSERT_TRUE(FindLightningPosition({c.screen_x, 987.0f}, start)) << c.what;
        EXPECT_FLOAT_EQ(start.x, c.expected_x) << c.what;
        EXPECT_GE(start.y, kTopRow - 40.0f) << c.what << ": the screen's y is not used";
        EXPECT_LE(start.y, kTopRow - 20.0f) << c.what;
    }
    EXPECT_EQ(TakeLog().find("Couldn't find lightning position"), std::string::npos);
}

// The full row covers every column within reach. The second fill is ground that a strike would
// hit, so an empty blast list means that no bolt ran, not that it found nothing to hit.
TEST_F(LightningFromSkyTest, AFullTopRowIsReportedTwiceAndNothingStrikes)
{
    Fill(0, 100, 512, 1, "sand");
    Fill(0, 300, 512, 10, "sand");
    UseWorldLayer();
    Vec2 start;
    EXPECT_FALSE(FindLightningPosition({200.0f, 0.0f}, start));
    EXPECT_EQ(CountOf(TakeLog(), "Couldn't find lightning position\n"), 1);
    StrikeLightningFromSky(&mLightning, {200.0f, 0.0f});
    // Taking the log also empties it, so each count covers just the calls since the last one: a
    // lone search reports once, a strike twice, and the two strikes below four times together.
    EXPECT_EQ(CountOf(TakeLog(), "Couldn't find lightning position\n"), 2);
    StrikeLightningFromSkyBranched(&mLightning, {200.0f, 0.0f});
    StrikeDeathRayFromSky(&mLightning, {200.0f, 0.0f});
    EXPECT_EQ(CountOf(TakeLog(), "Couldn't find lightning position\n"), 4);
    EXPECT_TRUE(mBlasts.empty());
    EXPECT_EQ(mLayer.GetChildren().size(), 5u);
}

// The trace returns false when the length runs out in open air and true when it hits something.
// Its points leave out the start. With segments of at most 25 cells, 256 cells need at least 11 of
// them, and the last may overshoot to just under 281. A positive angle drifts towards smaller x.
TEST_F(LightningFromSkyTest, BoltSpendsItsBudgetTurningTowardsItsAngleOrBlastsAtTheGround)
{
    struct Case
    {
        float angle;
        int sideways; // the sign of the bolt's drift along x
    };
    for (const Case c : {Case{0.0f, 0}, Case{0.5f, -1}, Case{-0.5f, 1}}) {
        std::vector<Vec2> points;
        EXPECT_FALSE(TraceLightningBolt(&mLightning, {256.0f, 10.0f}, c.angle, 256.0f, "", &points));
        ASSERT_GE(points.size(), 11u) << "segments of 5 to 25 cells";
        float travelled = 0.0f;
        Vec2 p{256.0f, 10.0f};
        for (const Vec2& q : points) {
            EXPECT_GT(q.y, p.y) << "every segment goes down";
            travelled += std::hypot(q.x - p.x, q.y - p.y);
            p = q;
        }
        EXPECT_GE(travelled, 255.9f) << "the whole budget is spent";
        EXPECT_LT(travelled, 281.0f) << "and at most one segment more";
        if (c.sideways != 0) {
            EXPECT_GT((p.x - 256.0f) * static_cast<float>(c.sideways), 60.0f) << "angle " << c.angle;
        }
    }
    EXPECT_TRUE(mBlasts.empty());

    Fill(0, 200, 512, 20, "sand");
    std::vector<Vec2> points;
    // The ground is 190 cells below the start, well within the budget of 1000. A segment can be
    // longer than the 20 rows of sand, so the hit has to be found along the segment and not just
    // at its end.
    EXPECT_TRUE(TraceLightningBolt(&mLightning, {256.0f, 10.0f}, 0.0f, 1000.0f, "", &points));
    ASSERT_EQ(mBlasts.size(), 1u);
    EXPECT_EQ(static_cast<int32_t>(mBlasts[0].y), 200) << "the blast is at the ground's first row";
    EXPECT_FLOAT_EQ(points.back().y, mBlasts[0].y);
}

TEST_F(LightningFromSkyTest, AStrikeBranchesOnlyWhenItsBoltMadeThreeSegments)
{
    // The start is lifted into ground above the top row: the bolt strikes where it begins, one point.
    Fill(200, 40, 200, 60, "sand");
    // The top row itself is free at x 300, so a start is found; lifting it to y 60 to 80 puts it
    // inside the sand of rows 40 to 99. One blast means that no branch followed.
    StrikeLightningFromSkyBranched(&mLightning, {200.0f, 0.0f});
    ASSERT_EQ(mBlasts.size(), 1u);
    EXPECT_GE(mBlasts[0].y, kTopRow - 40.0f);

    ClearWorld();
    // The start is at y 60 to 80 and the ground at 140, so the drop is at least 60 cells. Segments
    // of at most 25 cells need three or more for that, which is enough to branch.
    Fill(0, 140, 512, 372, "sand");
    size_t most = 0;
    // The number of branches and their paths are random, so one seed may show few strikes. The
    // bounds hold for each seed: one main blast plus up to six branches makes 7. The lower bound
    // of 4, the main blast and three branches, is asked of the best seed.
    for (int seed = 1; seed <= 10; ++seed) {
        SetFastRandSeed(seed);
        mBlasts.clear();
        StrikeLightningFromSkyBranched(&mLightning, {200.0f, 0.0f});
        ASSERT_GE(mBlasts.size(), 1u) << "the main bolt reaches the ground 60 to 80 cells down";
        // One main blast and at most six branches make 7.
        EXPECT_LE(mBlasts.size(), 7u);
        for (const Vec2& blast : mBlasts) {
            EXPECT_TRUE(IsBlockingAt(blast)) << "every blast is in the ground";
        }
        most = std::max(most, mBlasts.size());
    }
    EXPECT_GE(most, 4u) << "three to six branches that strike too";
}

TEST_F(LightningFromSkyTest, DeathRayStretchesFromTheSkyToTheGroundAndBlastsThere)
{
    UseWorldLayer();
    Fill(0, 250, 512, 10, "sand");
    StrikeDeathRayFromSky(&mLightning, {200.5f, 0.0f});
    ASSERT_EQ(mBlasts.size(), 1u);
    EXPECT_FLOAT_EQ(mBlasts[0].x, 300.5f);
    EXPECT_EQ(static_cast<int32_t>(mBlasts[0].y), 250);
    EXPECT_EQ(mMadeFile, "data/particles/death_ray.png");
    ASSERT_EQ(mLayer.GetChildren().size(), 6u);
    // The ray goes in at index 3, among the five existing children and not on top of them.
    auto* ray = static_cast<as::Sprite*>(mLayer.GetChildren()[3]);
    const float top = ray->GetY();
    const float length = mBlasts[0].y - top;
    EXPECT_FLOAT_EQ(ray->GetX(), 300.5f);
    // A quarter turn points the texture's x axis down, so the ray's length is its x scale and its
    // thickness its y scale. The centre offset of 3.5, half the height of 7, keeps it centred on
    // the column.
    EXPECT_NEAR(ray->GetRotation(), 1.5707964f, 1e-5f) << "turned to point down";
    EXPECT_FLOAT_EQ(ray->centre_offset.y, 3.5f);
    EXPECT_FLOAT_EQ(ray->GetScaleX(), 0.0f);
    UpdateAllTweens(0.085f);
    EXPECT_FLOAT_EQ(ray->GetScaleY(), 1.0f) << "the flare is held at full height, never twice it";
    UpdateAllTweens(0.0f);
    // With the top at 70 and the blast at 250, for example, the length is 180 and the scale (180 +
    // 20) / 128 = 1.5625.
    EXPECT_NEAR(ray->GetScaleX(), (length + 20.0f) / 128.0f, 1e-4f) << "20 cells past the ground";
}

// A start inside ground gives length 0: there is no direction to turn to, so the rotation stays 0,
// and just the 20 extra cells are drawn. Without ground below, the ray is dropped silently, unlike
// a failed search for a start, which is logged.
TEST_F(LightningFromSkyTest, DeathRayStartingInGroundHasNoLengthAndOneWithoutGroundDoesNothing)
{
    UseWorldLayer();
    Fill(200, 40, 200, 60, "sand");
    StrikeDeathRayFromSky(&mLightning, {200.0f, 0.0f});
    ASSERT_EQ(mBlasts.size(), 1u);
    ASSERT_EQ(mLayer.GetChildren().size(), 6u);
    auto* ray = static_cast<as::Sprite*>(mLayer.GetChildren()[3]);
    EXPECT_FLOAT_EQ(mBlasts[0].y, ray->GetY()) << "the blast goes off at the top";
    EXPECT_FLOAT_EQ(ray->GetRotation(), 0.0f);
    UpdateAllTweens(0.1f);
    EXPECT_NEAR(ray->GetScaleX(), 20.0f / 128.0f, 1e-5f);

    ClearWorld();
    mBlasts.clear();
    // Empties the log, so the last check sees just what the strike below writes.
    TakeLog();
    StrikeDeathRayFromSky(&mLightning, {200.0f, 0.0f});
    EXPECT_TRUE(mBlasts.empty());
    // The sixth child is still the first ray, as its tweens have advanced by just 0.1 s.
    EXPECT_EQ(mLayer.GetChildren().size(), 6u) << "no new ray";
    EXPECT_EQ(TakeLog(), "");
}

} // namespace
