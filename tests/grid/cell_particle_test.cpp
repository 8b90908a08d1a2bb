/*
 * Exercises flying grid cells against a small test world, both one particle at a time and through
 * the full world loop. The single-particle tests build a particle with Moving, set its state and
 * flags by hand, and call Update directly, so each expected value follows from one or two steps of
 * a sixtieth of a second. The world tests run UpdateGridParticles, which moves the particles and
 * queues landed cells in mWeShouldJustReleaseThese, and then ProcessReleases, which puts queued
 * cells back into the grid. Y grows downwards throughout, so positive vertical speed means
 * falling.
 */
#include "grid/cells/cell.h"
#include "grid/particles/cell_particle.h"
#include "grid/particles/grid_particles.h"
#include "grid/world/grid_world.h"
#include "particle_test_world.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <set>
#include <string>
#include <vector>

namespace {

namespace pf = grid::particle_flags;
namespace pf2 = grid::particle_flags2;

using CellParticleTest = ParticleWorldTest;

TEST_F(CellParticleTest, AFlyingCellFallsAtTheGravityOfBodies)
{
    // 10 rigid-body units per second squared at the world's 10 cells per unit: half a second of free
    // fall from rest gives 50 cells per second.
    grid::CellParticle* p = Particles().CreateParticle(Id("water"), 10.0f, 2.0f, 0.0f, 0.0f, false, 0, false);
    ASSERT_NE(p, nullptr);
    EXPECT_FLOAT_EQ(p->mGravityY, 100.0f);
    for (int frame = 0; frame < 30; ++frame) {
        world.UpdateGridParticles(kStep);
    }
    ASSERT_EQ(ParticleCount(), 1);
    EXPECT_NEAR(Particles().mParticles[0].mVelY, 50.0f, 0.5f);
}

TEST_F(CellParticleTest, FallsUnderGravityAndGoesBackIntoTheGridOnTheGround)
{
    // Both values of the place-check argument must give the same landing, so the whole fall is
    // repeated for each.
    for (const bool check_place : {true, false}) {
        SCOPED_TRACE(check_place ? "world image" : "chunks");
        Fill(0, 40, 63, 42, "rock");
        ASSERT_NE(Particles().CreateParticle(Id("water"), 10.0f, 5.0f, 0.0f, 0.0f, check_place, 0, false),
                  nullptr);
        float lowest = 0.0f;
        for (int frame = 0; frame < 600 && ParticleCount() > 0; ++frame) {
            // Sampled before the update because the particle is gone once it lands; the largest Y
            // is the lowest point reached. The empty check keeps index 0 valid.
            lowest = std::max(lowest, Particles().mParticles.empty() ? lowest : Particles().mParticles[0].mY);
            world.UpdateGridParticles(kStep);
        }
        EXPECT_EQ(ParticleCount(), 0);
        EXPECT_GT(lowest, 35.0f);
        ASSERT_EQ(world.mWeShouldJustReleaseThese.size(), 1u);
        // Copied out of the queue, because ProcessReleases empties it and the position is still
        // needed afterwards.
        const grid::IntPoint at = world.mWeShouldJustReleaseThese[0].at;
        // The rock's top row is 40, so the cell has to come to rest in row 39.
        EXPECT_EQ(at.y, 39);
        EXPECT_NEAR(at.x, 10, 3);
        world.ProcessReleases();
        EXPECT_TRUE(world.mWeShouldJustReleaseThese.empty());
        ASSERT_NE(At(at.x, at.y), nullptr);
        EXPECT_EQ(At(at.x, at.y)->GetMaterial(), Id("water"));
        EXPECT_EQ(CountInGrid("water", 64), 1);
        // Clears the rock and the landed water; otherwise the second pass would count two water
        // cells.
        Fill(0, 0, 63, 63, "");
    }
}

class PooledCellParticleTest : public ParticleWorldTest
{
protected:
    PooledCellParticleTest() : ParticleWorldTest(3) {}
};

TEST_F(PooledCellParticleTest, ThrownCellsAreNeitherLostNorDuplicated)
{
    // A basin with a floor and two side walls keeps the thrown cells in, with a pool of 21 by 6
    // water cells resting on the floor at row 50.
    Fill(0, 50, 63, 52, "rock");
    Fill(0, 0, 2, 52, "rock");
    Fill(61, 0, 63, 52, "rock");
    Fill(20, 44, 40, 49, "water");
    // Taken before anything is thrown, as the baseline for the final water count.
    const int32_t pool_cells = CountInGrid("water");
    kuvo::RandomGenerator random = MakeSeededGenerator(99);
    const auto uniform = [&](float low, float high) {
        return low + static_cast<float>(random.Next()) * (high - low);
    };
    // Tracks cells by address, so a pointer handed out twice would leave the set short of 200.
    std::set<grid::ICell*> thrown;
    for (int i = 0; i < 200; ++i) {
        const int32_t x = static_cast<int32_t>(uniform(4.0f, 59.0f));
        const int32_t y = static_cast<int32_t>(uniform(5.0f, 40.0f));
        thrown.insert(
            world.CreateFlyingCell(x, y, Id("water"), uniform(-150.0f, 150.0f), uniform(-150.0f, 50.0f)));
    }
    ASSERT_EQ(thrown.size(), 200u);
    // Landed cells may still be waiting in the queue after the last particle is gone, so both must
    // drain. The cap of 1200 frames, 20 seconds of simulated time, ends the loop when some cells
    // never find a place.
    for (int frame = 0; frame < 1200 && (ParticleCount() > 0 || !world.mWeShouldJustReleaseThese.empty());
         ++frame) {
        world.UpdateGridParticles(kStep);
        world.ProcessReleases();
    }
    // Cells that reached the top of the loaded chunk wait in the queue: no place above them.
    EXPECT_EQ(ParticleCount(), 0);
    EXPECT_LT(world.mWeShouldJustReleaseThese.size(), 10u);
    // A multiset keeps repeats: a cell present both in the queue and in the grid would pass the
    // set comparison below but raise the size above 200.
    std::multiset<grid::ICell*> found;
    for (const grid::LooseCell& waiting : world.mWeShouldJustReleaseThese) {
        found.insert(waiting.cell);
    }
    for (int32_t y = 0; y < 512; ++y) {
        for (int32_t x = 0; x < 512; ++x) {
            grid::ICell* cell = At(x, y);
            if (thrown.count(cell) != 0) {
                found.insert(cell);
            }
        }
    }
    EXPECT_EQ(std::set<grid::ICell*>(found.begin(), found.end()), thrown);
    EXPECT_EQ(found.size(), 200u);
    // Pointer checks cover only the thrown cells; this total also shows that the pool lost or
    // gained nothing.
    EXPECT_EQ(CountInGrid("water") + static_cast<int32_t>(world.mWeShouldJustReleaseThese.size()),
              pool_cells + 200);
}

// At 12000 cells per second one step covers 200 cells. A wall at 30 lies within the tested stretch
// and stops the particle at 29.5, while a wall at 100 is passed and the particle ends at 1.5 + 200
// = 201.5.
TEST_F(CellParticleTest, LongStepTestsOnlyTheFirstSixtyCells)
{
    struct Case
    {
        int32_t wall_x;
        bool dies;
    };
    for (const Case c : {Case{30, true}, Case{100, false}}) {
        SCOPED_TRACE(c.wall_x);
        Fill(c.wall_x, 0, c.wall_x, 10, "rock");
        grid::CellParticle p = Moving(1.5f, 5.5f, 12000.0f, 0.0f);
        p.mFlags2 = pf2::kCollides;
        p.Update(Particles(), kStep);
        EXPECT_EQ(p.IsDead(), c.dies);
        if (c.dies) {
            EXPECT_FLOAT_EQ(p.mX, static_cast<float>(c.wall_x) - 0.5f);
        } else {
            EXPECT_FLOAT_EQ(p.mX, 201.5f);
        }
        Fill(c.wall_x, 0, c.wall_x, 10, "");
    }
}

TEST_F(CellParticleTest, BouncesOffPowderAndGroundButNotOffLiquid)
{
    struct Case
    {
        std::string floor;
        bool bounce_flag;
        bool bounces;
    };
    const std::vector<Case> cases = {{"sand", true, true},   {"rock", true, true},   {"water", true, false},
                                     {"sand", false, false}, {"rock", false, false}, {"water", false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.floor + (c.bounce_flag ? " bouncing" : " plain"));
        Fill(0, 22, 20, 22, c.floor);
        // The step would carry the particle 5 cells, from 20.5 to 25.5, so it must meet the floor
        // at row 22 and stop in the cell above, at 21.5.
        grid::CellParticle p = Moving(10.5f, 20.5f, 0.0f, 300.0f);
        p.mFlags = c.bounce_flag ? pf::kBounce : 0;
        p.mFlags2 = pf2::kCollides;
        p.Update(Particles(), kStep);
        EXPECT_EQ(p.IsDead(), !c.bounces);
        EXPECT_FLOAT_EQ(p.mY, 21.5f);
        if (c.bounces) {
            // The rebound keeps between 10 and 30 percent of the impact speed of 300, directed
            // upwards, with little sideways drift.
            EXPECT_LE(p.mVelY, -30.0f);
            EXPECT_GT(p.mVelY, -90.0f);
            EXPECT_LT(std::abs(p.mVelX), 3.0f);
        }
        Fill(0, 22, 20, 22, "");
    }
}

TEST_F(CellParticleTest, WithoutCollisionStateIgnoresCellsAndTheArea)
{
    Fill(0, 12, 63, 63, "rock");
    grid::CellParticle p = Moving(10.5f, 10.5f, 0.0f, 60000.0f);
    p.mFlags2 = pf2::kCollides;
    // This state overrides the collision flag set just above: the particle crosses 1000 cells in
    // one step, through the rock and beyond the filled area, and survives.
    p.mState = grid::kParticleNoCollision;
    p.Update(Particles(), kStep);
    EXPECT_FALSE(p.IsDead());
    EXPECT_FLOAT_EQ(p.mY, 1010.5f);
    EXPECT_FLOAT_EQ(p.mPrevY, 10.5f);
}

TEST_F(CellParticleTest, ThrownParticlePassesThroughLiquidUntilTheGround)
{
    Fill(0, 12, 63, 30, "water");
    // Overwrites one row of the water, leaving liquid above and below a rock layer. The 10-cell
    // step from 14.5 would end at 24.5, but the rock holds the particle at 19.5.
    Fill(0, 20, 63, 20, "rock");
    grid::CellParticle thrown = Moving(10.5f, 14.5f, 0.0f, 600.0f);
    thrown.mFlags = pf::kKeepThrown;
    thrown.mFlags2 = pf2::kCollides;
    thrown.mState = grid::kParticleThrown;
    thrown.mDensity = 0.0f;
    thrown.Update(Particles(), kStep);
    EXPECT_FALSE(thrown.IsDead());
    EXPECT_EQ(thrown.mState, grid::kParticleThrown);
    EXPECT_FLOAT_EQ(thrown.mY, 19.5f);
    EXPECT_EQ(thrown.mLiquidPasses, 15);

    // The copy inherits the flags and the 15 liquid passes; only position and state change. In the
    // flying state it dies in the water where it starts, without moving.
    grid::CellParticle flying = thrown;
    flying.mY = flying.mStartY = 14.5f;
    flying.mState = grid::kParticleFlying;
    flying.Update(Particles(), kStep);
    EXPECT_TRUE(flying.IsDead());
    EXPECT_FLOAT_EQ(flying.mY, 14.5f);
}

TEST_F(CellParticleTest, OneStepAppliesColourRatesGravityAttractorAndLifetime)
{
    // The particle refers to this entry by index 0. It sits 60 cells to the right at the same
    // height with strength 2, so the pull adds 60 * 2 * kStep to the horizontal speed and nothing
    // to the vertical.
    Particles().mAttractors.push_back({70.5f, 10.5f, 2.0f});
    grid::CellParticle p = Moving(10.5f, 10.5f, 0.0f, 0.0f);
    p.mState = grid::kParticleNoCollision;
    p.mAttractor = 0;
    p.mGravityY = 120.0f;
    p.mColor = kuvo::CColorFloat(0.5f, 0.99f, 0.01f, 1.0f);
    // A rate of 6 per second adds 0.1 per step, so green would reach 1.09 and blue would drop to
    // -0.09; both are clamped to the 0 to 1 range.
    p.mColorRate[1] = 6.0f;
    p.mColorRate[2] = -6.0f;
    p.mFlags2 = pf2::kTimed;
    // Longer than one step of about 0.0167 seconds but shorter than two, so the particle survives
    // the first update and dies in the second.
    p.mLifetime = 0.02f;
    p.Update(Particles(), kStep);
    EXPECT_FLOAT_EQ(p.mVelX, 60.0f * kStep * 2.0f);
    EXPECT_FLOAT_EQ(p.mVelY, 120.0f * kStep);
    EXPECT_FLOAT_EQ(p.mColor.g, 1.0f);
    EXPECT_FLOAT_EQ(p.mColor.b, 0.0f);
    EXPECT_EQ(p.mFrames, 1);
    EXPECT_FALSE(p.IsDead());
    p.Update(Particles(), kStep);
    EXPECT_TRUE(p.IsDead());

    grid::CellParticle thrown = Moving(10.5f, 10.5f, 0.0f, -10.0f);
    thrown.mState = grid::kParticleThrown;
    thrown.mGravityY = 120.0f;
    thrown.Update(Particles(), kStep);
    // A rising thrown particle gets only a quarter of its gravity, 30 instead of 120.
    EXPECT_FLOAT_EQ(thrown.mVelY, -10.0f + 30.0f * kStep);
    EXPECT_EQ(thrown.mState, grid::kParticleThrown);

    grid::CellParticle slow = Moving(10.5f, 10.5f, 0.05f, 0.0f);
    slow.mFlags2 = pf2::kDiesWhenSlow;
    slow.Update(Particles(), kStep);
    EXPECT_FALSE(slow.IsDead());
    // The flag alone did not kill the particle at speed 0.05; with this drag the next step does.
    slow.mDrag = 0.5f;
    slow.Update(Particles(), kStep);
    EXPECT_TRUE(slow.IsDead());
}

} // namespace
