// The character's box step, the stepped move and the collision pass that runs them.

#include "character_fixture.h"
#include "component_updators/player/character_box_step.h"
#include "component_updators/player/character_stepped_move.h"
#include "physics/rigid_bodies/physics_world.h"

#include <functional>
#include <gtest/gtest.h>
#include <thread>

namespace {

using Vec2f = kuvo::math::CVector2<float>;

struct BoxStepCase
{
    const char* name;
    // The ground block, relative to the case's own area.
    int32_t ground_x, ground_y, ground_w, ground_h;
    // Where the step starts and where it goes.
    Vec2f from;
    Vec2f position;
    Vec2f velocity;
    int32_t climb_over_y;
    bool placed;
    Vec2f out;
    Vec2f velocity_after;
    bool on_ground;
    bool collided_horizontally;
};

// Box 5 wide and 10 high, feet at the position: x - 2 .. x + 2, y - 10 .. y. A lone cell is no ground,
// so an overhang one pixel wide is a post two rows high.
const BoxStepCase kBoxStepCases[] = {
    {"free box keeps its place",
     0,
     40,
     20,
     5,
     {10.0f, 29.0f},
     {10.0f, 30.0f},
     {5.0f, 5.0f},
     3,
     true,
     {10.0f, 30.0f},
     {5.0f, 5.0f},
     false,
     false},
    {"falling one pixel into a floor stands on it",
     0,
     40,
     20,
     5,
     {10.0f, 39.0f},
     {10.0f, 40.0f},
     {0.0f, 2.0f},
     3,
     true,
     {10.0f, 39.0f},
     {0.0f, 2.0f},
     true,
     false},
    {"a lift of four is more than climb_over_y 3",
     0,
     40,
     20,
     5,
     {10.0f, 42.0f},
     {10.0f, 43.0f},
     {0.0f, 2.0f},
     3,
     false,
     {-1.0f, -1.0f},
     {0.0f, 2.0f},
     false,
     false},
    {"climb_over_y 0 never lifts",
     0,
     40,
     20,
     5,
     {10.0f, 39.0f},
     {10.0f, 40.0f},
     {0.0f, 2.0f},
     0,
     false,
     {-1.0f, -1.0f},
     {0.0f, 2.0f},
     false,
     false},
    {"a still box in ground stays refused",
     0,
     40,
     20,
     5,
     {10.0f, 41.0f},
     {10.0f, 41.0f},
     {0.0f, 0.0f},
     3,
     false,
     {-1.0f, -1.0f},
     {0.0f, 0.0f},
     false,
     false},
    {"rising into a ceiling drops below it",
     0,
     10,
     20,
     5,
     {10.0f, 25.0f},
     {10.0f, 24.0f},
     {3.0f, -50.0f},
     3,
     true,
     {10.0f, 25.0f},
     {3.0f, 0.0f},
     false,
     false},
    {"moving left into a wall is pushed out of it",
     0,
     0,
     8,
     60,
     {10.0f, 30.0f},
     {9.0f, 30.0f},
     {-20.0f, 0.0f},
     3,
     true,
     {10.0f, 30.0f},
     {0.0f, 0.0f},
     false,
     true},
    {"moving right into a wall is pushed out of it",
     12,
     0,
     8,
     60,
     {9.0f, 30.0f},
     {10.0f, 30.0f},
     {20.0f, 0.0f},
     3,
     true,
     {9.0f, 30.0f},
     {0.0f, 0.0f},
     false,
     true},
    {"rising while pushing right into a wall keeps rising along it",
     12,
     0,
     8,
     60,
     {9.0f, 30.0f},
     {10.0f, 29.0f},
     {20.0f, -50.0f},
     3,
     true,
     {9.0f, 29.0f},
     {0.0f, -50.0f},
     false,
     true},
    {"rising while pushing left into a wall keeps rising along it",
     0,
     0,
     8,
     60,
     {10.0f, 30.0f},
     {9.0f, 29.0f},
     {-20.0f, -50.0f},
     3,
     true,
     {10.0f, 29.0f},
     {0.0f, -50.0f},
     false,
     true},
    {"rising sideways under a ledge that reaches over the box drops below it",
     0,
     10,
     11,
     5,
     {9.0f, 25.0f},
     {10.0f, 24.0f},
     {20.0f, -50.0f},
     3,
     true,
     {10.0f, 25.0f},
     {20.0f, 0.0f},
     false,
     false},
    {"rising under a corner one pixel wide over the right column slides left of it and keeps rising",
     12,
     13,
     1,
     2,
     {10.0f, 25.0f},
     {10.0f, 24.0f},
     {0.0f, -50.0f},
     3,
     true,
     {9.0f, 24.0f},
     {0.0f, -50.0f},
     false,
     false},
    {"rising under a corner one pixel wide over the left column slides right of it and keeps rising",
     8,
     13,
     1,
     2,
     {10.0f, 25.0f},
     {10.0f, 24.0f},
     {0.0f, -50.0f},
     3,
     true,
     {11.0f, 24.0f},
     {0.0f, -50.0f},
     false,
     false},
    {"rising right under a corner one pixel wide over the right column slides back and stops the sideways "
     "move",
     12,
     13,
     1,
     2,
     {10.0f, 25.0f},
     {10.5f, 24.0f},
     {20.0f, -50.0f},
     3,
     true,
     {9.0f, 24.0f},
     {0.0f, -50.0f},
     false,
     true},
    {"rising under two pixels over the right columns drops below them",
     11,
     14,
     2,
     1,
     {10.0f, 25.0f},
     {10.0f, 24.0f},
     {0.0f, -50.0f},
     3,
     true,
     {10.0f, 25.0f},
     {0.0f, 0.0f},
     false,
     false},
    {"rising under a post one pixel wide over a middle column drops below it",
     10,
     13,
     1,
     2,
     {10.0f, 25.0f},
     {10.0f, 24.0f},
     {0.0f, -50.0f},
     3,
     true,
     {10.0f, 25.0f},
     {0.0f, 0.0f},
     false,
     false},
};

class CharacterBoxStepTest : public CharacterFixture
{
};

TEST_F(CharacterBoxStepTest, TableOfSingleSteps)
{
    // Twelve areas 40 pixels wide a row, the rows 100 pixels apart.
    int32_t index = 0;
    for (const BoxStepCase& c : kBoxStepCases) {
        const int32_t area = index % 12 * 40;
        const int32_t top = 100 + index / 12 * 100;
        const auto ox = static_cast<float>(area);
        const auto oy = static_cast<float>(top);
        Ground(area + c.ground_x, top + c.ground_y, c.ground_w, c.ground_h);
        CharacterDataComponent data;
        SetBox(data, -2.0f, 2.0f, -10.0f, 0.0f);
        data.climb_over_y = c.climb_over_y;
        data.mVelocity = c.velocity;
        const Vec2f from(ox + c.from.x, oy + c.from.y);
        const Vec2f candidate(ox + c.position.x, oy + c.position.y);
        Vec2f out(-1.0f, -1.0f);
        EXPECT_EQ(TryPlaceCollisionBox(*mRaytracer, data, 0, from, candidate, out), c.placed) << c.name;
        if (c.placed) {
            EXPECT_FLOAT_EQ(out.x, ox + c.out.x) << c.name;
            EXPECT_FLOAT_EQ(out.y, oy + c.out.y) << c.name;
        } else {
            EXPECT_FLOAT_EQ(out.x, -1.0f) << c.name << ": a refused step leaves out untouched";
        }
        EXPECT_FLOAT_EQ(data.mVelocity.x, c.velocity_after.x) << c.name;
        EXPECT_FLOAT_EQ(data.mVelocity.y, c.velocity_after.y) << c.name;
        EXPECT_EQ(data.is_on_ground, c.on_ground) << c.name;
        EXPECT_EQ(data.mCollidedHorizontally, c.collided_horizontally) << c.name;
        EXPECT_FALSE(data.is_on_slippery_ground) << c.name;
        ++index;
    }
}

TEST_F(CharacterBoxStepTest, LandingTakesTheSlipperinessOfTheBlockingMaterial)
{
    mMaterials.GetCellData("sand")->slippery = true;
    Ground(100, 140, 20, 5);
    CharacterDataComponent data;
    SetBox(data, -2.0f, 2.0f, -10.0f, 0.0f);
    data.mVelocity = {0.0f, 2.0f};
    Vec2f out;
    ASSERT_TRUE(TryPlaceCollisionBox(*mRaytracer, data, 0, {110.0f, 139.0f}, {110.0f, 140.0f}, out));
    EXPECT_TRUE(data.is_on_slippery_ground);
    EXPECT_TRUE(data.is_on_ground);
}

// A box ground has come to rest in is moved to the nearest free place: up within its height (11 rows for
// the box of rows y - 10 .. y), else sideways within its width (5 columns); deeper it stays.
TEST_F(CharacterBoxStepTest, ABoxWithGroundInsideFindsTheNearestFreePlace)
{
    struct OutCase
    {
        const char* name;
        // Heap rows over the feet's row (from y - rows + 1 to y, across the box and beyond it), a
        // ceiling on the row above the box, and a pillar filling the box's left or right column.
        int32_t heap_rows;
        bool ceiling;
        int32_t pillar_column;
        bool found;
        Vec2f offset;
    };
    const OutCase cases[] = {
        {"a free box stays", 0, false, 0, false, {0.0f, 0.0f}},
        {"a heap of 4 under the feet lifts it by 4", 4, false, 0, true, {0.0f, -4.0f}},
        {"a heap as high as the box lifts it by 11", 11, false, 0, true, {0.0f, -11.0f}},
        {"a heap higher than the box leaves it buried", 12, false, 0, false, {0.0f, 0.0f}},
        {"a pillar in the right column under a ceiling moves it left", 0, true, 2, true, {-1.0f, 0.0f}},
        {"a pillar in the left column under a ceiling moves it right", 0, true, -2, true, {1.0f, 0.0f}},
    };
    int32_t area = 0;
    for (const OutCase& c : cases) {
        const Vec2f at(static_cast<float>(area + 20), 139.0f);
        Ground(area, 140, 40, 10);
        if (c.heap_rows > 0) {
            Ground(area + 10, 140 - c.heap_rows, 20, c.heap_rows);
        }
        if (c.ceiling) {
            Ground(area + 10, 128, 20, 1);
        }
        if (c.pillar_column != 0) {
            Ground(area + 20 + c.pillar_column, 129, 1, 11);
        }
        CharacterDataComponent data;
        SetBox(data, -2.0f, 2.0f, -10.0f, 0.0f);
        Vec2f out(-1.0f, -1.0f);
        EXPECT_EQ(FindPlaceOutOfGround(*mRaytracer, data, 0, at, out), c.found) << c.name;
        if (c.found) {
            EXPECT_FLOAT_EQ(out.x, at.x + c.offset.x) << c.name;
            EXPECT_FLOAT_EQ(out.y, at.y + c.offset.y) << c.name;
        } else {
            EXPECT_FLOAT_EQ(out.x, -1.0f) << c.name << ": out untouched";
        }
        area += 60;
    }
}

class CharacterSteppedMoveTest : public CharacterFixture
{
protected:
    bool Move(ZEF::Entity* entity, const Vec2f& target)
    {
        CharacterMoveContext context{mRaytracer.get(), mEntities.get(), 0, 1.0f / 60.0f, nullptr};
        return MoveInSteps(context, entity, *Collision(entity), *Data(entity), target);
    }
};

TEST_F(CharacterSteppedMoveTest, TheLastFractionIsAStepOfItsOwn)
{
    // Right edge at 102: steps put it at 103, 104 and 104.5, which rounds into column 105.
    ZEF::Entity* free_walker = Character(100.0f, 200.0f);
    EXPECT_TRUE(Move(free_walker, {102.5f, 200.0f}));
    EXPECT_FLOAT_EQ(free_walker->GetPosition().x, 102.5f);

    Ground(205, 180, 2, 30);
    ZEF::Entity* blocked = Character(200.0f, 200.0f);
    EXPECT_FALSE(Move(blocked, {202.5f, 200.0f}));
    EXPECT_FLOAT_EQ(blocked->GetPosition().x, 202.0f) << "stands where the second whole step put it";
    EXPECT_FLOAT_EQ(mEntities->GetFirstComponent<VelocityComponent>(blocked)->mVelocity.x, 2.0f)
        << "the velocity component holds the move in pixels";
}

// The climb is counted in rows from the ground under the feet where the step starts, so the fraction the
// probe has sunk the feet by does not decide it: from feet on their row or almost half a pixel low, with
// the step's fall a part or nearly all of a pixel, a step 2 rows high (one short of the climb height) is
// climbed and one of 3 is not; a step of 2 whose ground rises by 1 more in the next column is climbed, one
// whose ground rises by 2 more (more than the climb height over two columns: two rows a column) is not. A
// walker a step stops lands on the floor beside it instead of hanging there.
TEST_F(CharacterSteppedMoveTest, TheClimbIsCountedFromTheGroundUnderTheFeetWhateverTheirFraction)
{
    struct StepCase
    {
        const char* name;
        float feet_y;
        Vec2f velocity;
        // The step's height in column 113 and the ground's from column 114 on.
        int32_t step;
        int32_t beyond;
        bool climbed;
    };
    const StepCase cases[] = {
        {"step 2, feet on their row", 139.0f, {60.0f, 60.0f}, 2, 2, true},
        {"step 2, feet low, a pixel's fall", 139.41f, {8.55f, 71.67f}, 2, 2, true},
        {"step 1 then 2, a row a column", 139.41f, {60.0f, 60.0f}, 1, 2, true},
        {"step 3, feet on their row", 139.0f, {60.0f, 60.0f}, 3, 3, false},
        {"step 3, feet low, a pixel's fall", 139.41f, {8.55f, 71.67f}, 3, 3, false},
        {"step 2 then 3, the climb height over two columns", 139.0f, {60.0f, 60.0f}, 2, 3, true},
        {"step 2 then 4, two rows a column", 139.0f, {60.0f, 60.0f}, 2, 4, false},
    };
    int32_t area = 0;
    for (const StepCase& c : cases) {
        const auto ox = static_cast<float>(area);
        Ground(area + 100, 140, 40, 10);
        Ground(area + 113, 140 - c.step, 1, c.step);
        Ground(area + 114, 140 - c.beyond, 26, c.beyond);
        ZEF::Entity* walker = Character(ox + 110.47f, c.feet_y);
        Data(walker)->climb_over_y = 3;
        Data(walker)->mVelocity = c.velocity;
        const Vec2f target(ox + 110.47f + c.velocity.x / 60.0f, c.feet_y + c.velocity.y / 60.0f);
        EXPECT_EQ(Move(walker, target), c.climbed) << c.name;
        const float feet = walker->GetPosition().y;
        if (c.climbed) {
            EXPECT_LT(feet, static_cast<float>(140 - c.step)) << c.name << ": on the step";
        } else {
            EXPECT_FLOAT_EQ(walker->GetPosition().x, ox + 110.47f)
                << c.name << ": the sideways part is not walked";
            EXPECT_FLOAT_EQ(feet, 139.0f) << c.name << ": feet on the row above the floor";
        }
        EXPECT_TRUE(Data(walker)->is_on_ground) << c.name;
        area += 60;
    }
}

// With a climb height of 0 the probe's step into the floor lifts nothing, though the start stood on it.
TEST_F(CharacterSteppedMoveTest, AClimbHeightOfZeroNeverLifts)
{
    Ground(200, 140, 40, 10);
    ZEF::Entity* flat = Character(210.0f, 139.0f);
    Data(flat)->climb_over_y = 0;
    Data(flat)->mVelocity = {0.0f, 60.0f};
    EXPECT_FALSE(Move(flat, {210.0f, 140.0f}));
    EXPECT_FLOAT_EQ(flat->GetPosition().y, 139.0f);
    EXPECT_FALSE(Data(flat)->is_on_ground) << "climb_over_y 0 never lifts";
}

TEST_F(CharacterSteppedMoveTest, ATargetInAnUnloadedChunkIsWalkedButNotCommitted)
{
    ZEF::Entity* entity = Character(508.0f, 100.0f);
    VelocityComponent* velocity = mEntities->GetFirstComponent<VelocityComponent>(entity);
    velocity->mVelocity = {7.0f, 7.0f};
    EXPECT_TRUE(Move(entity, {516.0f, 100.0f}));
    EXPECT_FLOAT_EQ(entity->GetPosition().x, 508.0f);
    EXPECT_FLOAT_EQ(velocity->mVelocity.x, 7.0f);
}

TEST_F(CharacterSteppedMoveTest, AFirstStepIntoGroundCountsAFrameStuckAndATargetAtThePositionResetsIt)
{
    Ground(100, 100, 30, 30);
    ZEF::Entity* stuck = Character(115.0f, 115.0f);
    Data(stuck)->mVelocity = {0.0f, 30.0f};
    ZEF::Entity* resting = Character(300.0f, 100.0f);
    Collision(resting)->stuck_in_ground_counter = 4;
    auto system = MakeCollisionSystem();
    system->Update(1.0f / 60.0f);
    EXPECT_EQ(Collision(stuck)->stuck_in_ground_counter, 1);
    EXPECT_FLOAT_EQ(stuck->GetPosition().y, 115.0f);
    EXPECT_EQ(Collision(resting)->stuck_in_ground_counter, 0);
    system->Update(1.0f / 60.0f);
    EXPECT_EQ(Collision(stuck)->stuck_in_ground_counter, 2);
}

// Ground put back around a walker standing on the floor (as the soil a body had pushed aside comes back
// into the slots it left) does not hold it: the next frame it stands on the heap and walks on, not
// counted stuck, and it lands on the heap's top.
TEST_F(CharacterSteppedMoveTest, AWalkerThatGroundCameBackAroundWalksOnFromTheTopOfIt)
{
    Ground(0, 300, 200, 10);
    ZEF::Entity* walker = Character(100.0f, 299.0f);
    auto system = MakeCollisionSystem();
    Data(walker)->mVelocity = {0.0f, 60.0f};
    system->Update(1.0f / 60.0f);
    ASSERT_TRUE(Data(walker)->is_on_ground);
    Ground(90, 294, 20, 6);
    for (int frame = 0; frame < 30; ++frame) {
        Data(walker)->mVelocity.x = -60.0f;
        system->Update(1.0f / 60.0f);
        EXPECT_EQ(Collision(walker)->stuck_in_ground_counter, 0) << "frame " << frame;
    }
    EXPECT_FLOAT_EQ(walker->GetPosition().x, 70.0f) << "walked 30 pixels left";
    EXPECT_NEAR(walker->GetPosition().y, 299.0f, 0.5f) << "down off the heap onto the floor again";
    EXPECT_TRUE(Data(walker)->is_on_ground);
}

TEST_F(CharacterSteppedMoveTest, AGroundedCharacterProbesOnePixelBelowItsFeetEachFrame)
{
    Ground(0, 300, 200, 10);
    ZEF::Entity* entity = Character(50.0f, 299.0f);
    Data(entity)->mVelocity = {0.0f, 120.0f};
    auto system = MakeCollisionSystem();
    for (int frame = 0; frame < 3; ++frame) {
        system->Update(1.0f / 60.0f);
        EXPECT_TRUE(Data(entity)->is_on_ground);
        EXPECT_FLOAT_EQ(Data(entity)->mVelocity.y, 60.0f);
        EXPECT_FLOAT_EQ(entity->GetPosition().y, 299.0f) << "feet stay on the row above the ground";
    }
    EXPECT_EQ(Data(entity)->mFramesOnGround, 3);
}

TEST_F(CharacterSteppedMoveTest, TheNewerSweepStopsATenthBeforeAWallAndClimbsLowSteps)
{
    Ground(0, 400, 300, 10);
    Ground(80, 380, 4, 20);  // a wall
    Ground(200, 398, 20, 2); // a step two cells high
    ZEF::Entity* walker = Character(90.0f, 399.0f, 1);
    Data(walker)->mVelocity = {-300.0f, 10.0f};
    ZEF::Entity* climber = Character(195.0f, 399.0f, 1);
    Data(climber)->mVelocity = {120.0f, 10.0f};
    auto system = MakeCollisionSystem();
    for (int frame = 0; frame < 5; ++frame) {
        Data(walker)->mVelocity.x = -300.0f;
        Data(climber)->mVelocity.x = 120.0f;
        system->Update(1.0f / 60.0f);
    }
    EXPECT_NEAR(walker->GetPosition().x - 2.0f, 83.1f, 1e-4f) << "left edge a tenth right of the wall";
    EXPECT_FLOAT_EQ(climber->GetPosition().x, 205.0f);
    EXPECT_FLOAT_EQ(climber->GetPosition().y, 398.0f) << "feet on the step's top row, as on any ground";
    EXPECT_FLOAT_EQ(walker->GetPosition().y, 400.0f);
}

// A body of `material` from rows of '#' (a cell) and '.', its left-top cell at (x, y), lying where it is
// made: the walker meets it as it lies, with no rigid-body step to move it.
b2Body* BodyFromRows(int32_t x, int32_t y, const std::vector<std::string>& rows, int32_t material,
                     bool make_static)
{
    const auto w = static_cast<int32_t>(rows[0].size());
    grid::IntMap mask(w, static_cast<int32_t>(rows.size()));
    for (size_t j = 0; j < rows.size(); ++j) {
        for (size_t i = 0; i < rows[j].size(); ++i) {
            mask.GetData()[static_cast<int32_t>(i) + static_cast<int32_t>(j) * w] = rows[j][i] == '#' ? 1 : 0;
        }
    }
    b2Body* body = GetPhysicsContext().bodies->CreatePhysicsBody(x, y, mask, material, false, nullptr);
    if (body && make_static) {
        SetBodyStatic(body, true);
    }
    return body;
}

// The shipped flask's glass, upright: a neck 3 wide over a belly 7 wide, on a foot (7 x 9).
const std::vector<std::string> kFlask = {"..###..", "..###..", "..###..", "..###..", "#######",
                                         "#######", "#######", "#######", "..###.."};

// Walkers holding left for two seconds on a floor (ground row 300 of their own stretch of it, x 0 to 160)
// meet what lies at x 115 to 134. Small loose bodies, however high (a flask, two flasks shoved together
// against a post too high to climb), are stepped over, as a player expects of a flask it cannot push.
// A crate, a body taller than a flask, a flask on a ledge too high to climb and a small body fixed in
// place are walls; a walker standing on a crate stays on it.
TEST_F(CharacterSteppedMoveTest, AWalkerStepsOverSmallLooseBodiesAndStopsAtLargeOnes)
{
    enum class Outcome { Passes, Stops, StandsOnTop };
    struct BodyCase
    {
        const char* name;
        std::function<void(int32_t, int32_t)> lay;
        Vec2f start;
        float walk;
        Outcome outcome;
    };
    const int32_t glass = Material("potion_glass");
    const int32_t wood = Material("wood");
    const std::vector<std::string> crate(20, std::string(20, '#'));
    const std::vector<std::string> barrel(14, std::string(10, '#'));
    const BodyCase cases[] = {
        {"an upright flask is stepped over",
         [&](int32_t ox, int32_t oy) { BodyFromRows(ox + 125, oy + 291, kFlask, glass, false); },
         {150.0f, 299.0f},
         -57.0f,
         Outcome::Passes},
        {"two flasks shoved against a post are stepped over",
         [&](int32_t ox, int32_t oy) {
             Ground(ox + 118, oy + 295, 2, 5);
             BodyFromRows(ox + 120, oy + 291, kFlask, glass, false);
             BodyFromRows(ox + 127, oy + 291, kFlask, glass, false);
         },
         {150.0f, 299.0f},
         -57.0f,
         Outcome::Passes},
        {"a crate is a wall",
         [&](int32_t ox, int32_t oy) { BodyFromRows(ox + 115, oy + 280, crate, wood, false); },
         {150.0f, 299.0f},
         -57.0f,
         Outcome::Stops},
        {"a body taller than a flask is a wall",
         [&](int32_t ox, int32_t oy) { BodyFromRows(ox + 125, oy + 286, barrel, wood, false); },
         {150.0f, 299.0f},
         -57.0f,
         Outcome::Stops},
        {"a flask on a ledge too high to climb leaves the ledge a wall",
         [&](int32_t ox, int32_t oy) {
             Ground(ox + 100, oy + 297, 35, 3);
             BodyFromRows(ox + 128, oy + 288, kFlask, glass, false);
         },
         {150.0f, 299.0f},
         -57.0f,
         Outcome::Stops},
        {"a small body fixed in place is a wall",
         [&](int32_t ox, int32_t oy) { BodyFromRows(ox + 128, oy + 291, kFlask, glass, true); },
         {150.0f, 299.0f},
         -57.0f,
         Outcome::Stops},
        {"a walker on a crate stands on it",
         [&](int32_t ox, int32_t oy) { BodyFromRows(ox + 115, oy + 280, crate, wood, false); },
         {125.0f, 279.0f},
         0.0f,
         Outcome::StandsOnTop},
    };
    // Three stretches a row, the rows 100 pixels apart.
    const auto Origin = [](size_t i) {
        return Vec2f(static_cast<float>(i % 3) * 170.0f, -static_cast<float>(i / 3) * 100.0f);
    };
    std::vector<ZEF::Entity*> walkers;
    for (size_t i = 0; i < std::size(cases); ++i) {
        const Vec2f o = Origin(i);
        const auto ox = static_cast<int32_t>(o.x);
        const auto oy = static_cast<int32_t>(o.y);
        Ground(ox, oy + 300, 160, 10);
        cases[i].lay(ox, oy);
        walkers.push_back(Character(o.x + cases[i].start.x, o.y + cases[i].start.y));
        Data(walkers.back())->climb_over_y = 3;
        Data(walkers.back())->mVelocity = {0.0f, 60.0f};
    }
    auto system = MakeCollisionSystem();
    for (int32_t frame = 0; frame < 120; ++frame) {
        for (size_t i = 0; i < walkers.size(); ++i) {
            Data(walkers[i])->mVelocity.x = cases[i].walk;
        }
        system->Update(1.0f / 60.0f);
    }
    for (size_t i = 0; i < walkers.size(); ++i) {
        const BodyCase& c = cases[i];
        const Vec2f at(walkers[i]->GetPosition().x - Origin(i).x, walkers[i]->GetPosition().y - Origin(i).y);
        switch (c.outcome) {
        case Outcome::Passes:
            EXPECT_LT(at.x, 110.0f) << c.name << ": walked on past it";
            EXPECT_NEAR(at.y, 299.0f, 0.5f) << c.name << ": down on the floor again";
            break;
        case Outcome::Stops:
            EXPECT_GT(at.x, 135.0f) << c.name << ": stopped before it";
            EXPECT_NEAR(at.y, 299.0f, 0.5f) << c.name << ": on the floor";
            break;
        case Outcome::StandsOnTop:
            EXPECT_FLOAT_EQ(at.x, c.start.x) << c.name;
            EXPECT_NEAR(at.y, 279.0f, 0.5f) << c.name << ": on the crate's top";
            break;
        }
        EXPECT_TRUE(Data(walkers[i])->is_on_ground) << c.name;
    }
}

// A crate of the hills as it leaned on a slope, its top on the first row: its left corner is the two
// cells of column 0 on rows 10 and 11, its lower face falling from there a column every two rows.
const std::vector<std::string> kLeaningCrate = {
    "..............###.........", ".............####.........", "...........#######........",
    ".........##########.......", "........###########.......", ".......#############......",
    ".....################.....", "....##################....", "...###################....",
    ".######################...", "########################..", "########################..",
    ".########################.", ".#########################", "..########################",
    "..########################", "....#####################.", "....#####################.",
    ".....##################...", ".....################.....", ".......#############......",
    ".......############.......", "........#########.........", "........########.........."};

// A walker with the player's box on the floor (feet on row 299, the box rows 288 to 299) whose front column,
// 120, lies under the left corner of a leaning crate (rows 285 and 286) and beside its lower face, rises for
// 40 frames, straight up or up and to the right. A corner of one pixel over the head is slipped past: the
// flyer rises beside it, and pressing on towards the crate it rises along the crate's face and over its top
// (row 275). A plank of two pixels or more over the head (its bottom on row 287) is a ceiling, rock or body.
TEST_F(CharacterSteppedMoveTest, ARisingWalkerSlipsPastAOnePixelCornerButNotUnderAPlank)
{
    enum class Outcome { RisesBeside, RisesOver, Stopped };
    struct CornerCase
    {
        const char* name;
        std::function<void(int32_t)> lay;
        float vx;
        Outcome outcome;
    };
    const int32_t wood = Material("wood");
    const CornerCase cases[] = {
        {"straight up past a leaning crate's corner",
         [&](int32_t ox) { BodyFromRows(ox + 120, 275, kLeaningCrate, wood, false); }, 0.0f,
         Outcome::RisesBeside},
        {"up and right past a leaning crate's corner and over it",
         [&](int32_t ox) { BodyFromRows(ox + 120, 275, kLeaningCrate, wood, false); }, 30.0f,
         Outcome::RisesOver},
        {"a plank of wood two pixels wide over the front columns",
         [&](int32_t ox) {
             BodyFromRows(ox + 119, 286, {"##", "##"}, wood, false);
         },
         0.0f, Outcome::Stopped},
        {"a ledge of rock two pixels wide over the front columns",
         [&](int32_t ox) { Ground(ox + 119, 280, 20, 8); }, 30.0f, Outcome::Stopped},
    };
    std::vector<ZEF::Entity*> walkers;
    for (size_t i = 0; i < std::size(cases); ++i) {
        const auto ox = static_cast<int32_t>(i) * 100;
        Ground(ox, 300, 100, 10);
        cases[i].lay(ox);
        walkers.push_back(Character(static_cast<float>(ox) + 118.02f, 299.0f));
        SetBox(*Data(walkers.back()), -2.0f, 2.0f, -11.0f, 0.0f);
    }
    auto system = MakeCollisionSystem();
    for (int32_t frame = 0; frame < 40; ++frame) {
        for (size_t i = 0; i < walkers.size(); ++i) {
            Data(walkers[i])->mVelocity = {cases[i].vx, -60.0f};
        }
        system->Update(1.0f / 60.0f);
    }
    for (size_t i = 0; i < walkers.size(); ++i) {
        const CornerCase& c = cases[i];
        const Vec2f at(walkers[i]->GetPosition().x - static_cast<float>(i) * 100.0f,
                       walkers[i]->GetPosition().y);
        switch (c.outcome) {
        case Outcome::RisesBeside:
            EXPECT_LT(at.y, 270.0f) << c.name << ": risen past the corner";
            EXPECT_GE(at.x, 117.0f) << c.name << ": slid a pixel and a half at most";
            EXPECT_LT(at.x + 2.0f, 119.5f) << c.name << ": the front column left of the corner";
            break;
        case Outcome::RisesOver:
            EXPECT_LT(at.y, 275.0f) << c.name << ": feet over the crate's top";
            EXPECT_GT(at.x, 121.0f) << c.name << ": moved on over the crate";
            break;
        case Outcome::Stopped:
            EXPECT_NEAR(at.y, 299.0f, 0.5f) << c.name << ": held under it";
            break;
        }
    }
}

TEST_F(CharacterSteppedMoveTest, ThePassRunsInParallelFromFiveCharactersUnlessTheRaytracerDraws)
{
    auto system = MakeCollisionSystem();
    EXPECT_FALSE(system->UseParallelUpdate(4));
    EXPECT_TRUE(system->UseParallelUpdate(5));
    mRaytracer->SetDebugDrawing(true);
    EXPECT_FALSE(system->UseParallelUpdate(5));
}

TEST_F(CharacterSteppedMoveTest, DebugTextsOfParallelWritersComeOutOrderedByEntity)
{
    DebugTextQueue queue;
    std::vector<std::thread> writers;
    for (int32_t t = 0; t < 4; ++t) {
        writers.emplace_back([&queue, t]() {
            for (int32_t i = 0; i < 50; ++i) {
                DebugText text;
                text.entity_id = 4 * i + t;
                text.text = std::to_string(text.entity_id);
                queue.Add(text);
            }
        });
    }
    for (std::thread& writer : writers) {
        writer.join();
    }
    const std::vector<DebugText> all = queue.TakeAll();
    ASSERT_EQ(all.size(), 200u);
    for (size_t i = 0; i < all.size(); ++i) {
        EXPECT_EQ(all[i].entity_id, static_cast<int32_t>(i));
    }
    EXPECT_TRUE(queue.TakeAll().empty());
}

} // namespace
