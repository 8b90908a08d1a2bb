/*
 * Tests the life of flying cells, cosmetic particles and sparks in GridParticles, together with
 * the GridWorld calls that start them. A cell enters flight from a grid slot or straight from
 * NewCell, and the particle then holds it in mCell. When the flight ends, the cell goes to the
 * world's mWeShouldJustReleaseThese list, and ProcessReleases puts it back in the grid. Cells
 * refused at the start wait in mUnplacedCells until the next update moves them to that list.
 * Cosmetic particles and sparks carry no cell, so they leave nothing behind. The last test runs
 * all of this with different worker counts and expects identical results.
 */
#include "grid/cells/cell.h"
#include "grid/particles/cell_particle.h"
#include "grid/particles/grid_particles.h"
#include "grid/world/grid_world.h"
#include "particle_test_world.h"
#include "utils/jobs/job_queue.h"

#include <algorithm>
#include <cstring>
#include <gtest/gtest.h>
#include <set>
#include <string>
#include <vector>

namespace {

namespace pf = grid::particle_flags;
namespace pf2 = grid::particle_flags2;

using GridParticlesTest = ParticleWorldTest;

// Freed ids come back in the order they were freed, each as a fresh attractor at the origin.
TEST_F(GridParticlesTest, FreedAttractorIdsAreGivenOutAgainOldestFirst)
{
    int16_t ids[3] = {Particles().AddAttractor(), Particles().AddAttractor(), Particles().AddAttractor()};
    ASSERT_EQ(ids[2], 2);
    // Moves the attractor away from its defaults, so that the checks on the reused slot can tell a
    // reset from leftover values.
    Particles().SetAttractor(ids[2], 5.0f, 6.0f, 3.0f);
    // The id is passed by address because removal also overwrites the caller's copy with -1, which
    // keeps a freed id from being used by mistake.
    Particles().RemoveAttractor(&ids[2]);
    Particles().RemoveAttractor(&ids[0]);
    EXPECT_EQ(ids[0], -1);
    EXPECT_EQ(Particles().AddAttractor(), 2);
    EXPECT_EQ(Particles().AddAttractor(), 0);
    // Both freed ids are in use again, so this one extends the range past 0, 1 and 2.
    EXPECT_EQ(Particles().AddAttractor(), 3);
    const ParticleAttractor& reused = Particles().GetAttractors()[2];
    EXPECT_EQ(reused.x, 0.0f);
    EXPECT_EQ(reused.strength, 1.0f);
}

TEST_F(GridParticlesTest, AddAsParticleOnACellStillInTheGridWarnsAndTakesItOut)
{
    grid::ICell* cell = world.CreateCell(5, 5, Id("water"), false);
    ASSERT_NE(cell, nullptr);
    // Empties the log, so that the next TakeLog holds only what AddAsParticle writes.
    TakeLog();
    grid::CellParticle* p = Particles().AddAsParticle(cell, {5, 5}, 3.0f, -4.0f, false, true, false);
    ASSERT_NE(p, nullptr);
    EXPECT_NE(TakeLog().find("CRASH BUG - AddAsParticle(...) called but the cell is still in the grid"),
              std::string::npos);
    EXPECT_EQ(p->mCell, cell);
    // The slot must be emptied, or the grid and the particle would both hold the same cell.
    EXPECT_EQ(At(5, 5), nullptr);
    // The integer place (5, 5) becomes the middle of that cell, hence the added half.
    EXPECT_FLOAT_EQ(p->mX, 5.5f);
    EXPECT_FLOAT_EQ(p->mStartY, 5.5f);
    EXPECT_FLOAT_EQ(p->mVelY, -4.0f);
    EXPECT_EQ(p->mMaterial, Id("water"));
    EXPECT_NE(p->mFlags & pf::kStains, 0); // water's liquid_stains is 2
    EXPECT_NE(p->mFlags & pf::kCheckPlace, 0);
}

TEST_F(GridParticlesTest, ReleaseCellAsParticleLiftsOnlyLooseUnsettledLiquids)
{
    grid::ICell* sand = world.CreateCell(6, 6, Id("sand"), false);
    grid::ICell* rock = world.CreateCell(7, 6, Id("rock"), false);
    // The cast relies on rock being made as a CLiquidCell in the test materials. With another cell
    // class behind the pointer this write would be undefined behaviour.
    static_cast<grid::CLiquidCell*>(rock)->mStatic = true;
    grid::ICell* water = world.CreateCell(8, 6, Id("water"), false);
    EXPECT_EQ(Particles().ReleaseCellAsParticle(sand, 6, 6, 0.0f, -5.0f, true), nullptr);
    EXPECT_EQ(Particles().ReleaseCellAsParticle(rock, 7, 6, 0.0f, -5.0f, true), nullptr);
    EXPECT_EQ(Particles().ReleaseCellAsParticle(nullptr, 9, 6, 0.0f, -5.0f, true), nullptr);
    // A null result from ReleaseCellAsParticle means that nothing changed: the cell stays in its
    // slot and the grid keeps it.
    EXPECT_EQ(At(6, 6), sand);
    EXPECT_EQ(At(7, 6), rock);
    TakeLog();
    grid::CellParticle* p = Particles().ReleaseCellAsParticle(water, 8, 6, 2.0f, -5.0f, true);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(TakeLog(), ""); // the slot was cleared first: no second owner
    EXPECT_EQ(p->mCell, water);
    EXPECT_FLOAT_EQ(p->mVelX, 2.0f);
    EXPECT_EQ(At(8, 6), nullptr);
    EXPECT_EQ(ParticleCount(), 1);
}

TEST_F(GridParticlesTest, CellsRefusedOutsideTheWorldRectangleGoBackToTheGrid)
{
    // x = 100 is outside the world rectangle but still inside the loaded chunk. The cell may not
    // fly there, yet it has a slot to go back to.
    grid::ICell* loose = grid::NewCell(&world, 100, 5, sFactory->GetCellData(Id("water")));
    EXPECT_EQ(Particles().AddAsParticle(loose, {100, 5}, 0.0f, 0.0f, false, true, false), nullptr);
    EXPECT_EQ(Particles().CreateParticle(Id("sand"), 80.0f, 6.0f, 0.0f, 0.0f, true, 0, false), nullptr);
    EXPECT_EQ(ParticleCount(), 0);
    // Null from these two calls does not hand the cell back. GridParticles has kept it, so a
    // caller must neither delete it nor place it again. CreateParticle even made a sand cell of
    // its own before refusing.
    ASSERT_EQ(Particles().mUnplacedCells.size(), 2u);
    // The return takes two steps: the update moves the waiting cells to the world's release list,
    // and only ProcessReleases writes them into grid slots.
    world.UpdateGridParticles(kStep);
    EXPECT_TRUE(Particles().mUnplacedCells.empty());
    ASSERT_EQ(world.mWeShouldJustReleaseThese.size(), 2u);
    world.ProcessReleases();
    ASSERT_NE(At(100, 5), nullptr);
    EXPECT_EQ(At(100, 5), loose);
    ASSERT_NE(At(80, 6), nullptr);
    EXPECT_EQ(At(80, 6)->GetMaterial(), Id("sand"));
    // Without the check the same cell flies.
    EXPECT_NE(Particles().CreateParticle(Id("sand"), 80.0f, 6.0f, 0.0f, 0.0f, false, 0, false), nullptr);
}

TEST_F(GridParticlesTest, CosmeticParticlesNeedAFreePlaceUnlessAnywhere)
{
    world.CreateCell(10, 10, Id("rock"), false);
    struct Case
    {
        const char* name;
        std::string material;
        float x, y;
        bool anywhere;
        bool made;
    };
    // An occupied slot and a missing chunk both count as no free place. The anywhere flag lifts
    // both conditions, so even x = -5, where no chunk is loaded, gets a particle.
    const std::vector<Case> cases = {
        {"occupied", "smoke", 10, 10, false, false},
        {"occupied anywhere", "smoke", 10, 10, true, true},
        {"free", "smoke", 12, 10, false, true},
        {"no chunk", "smoke", -5, 10, false, false},
        {"no chunk anywhere", "smoke", -5, 10, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        grid::CellParticle* p = Particles().CreateCosmeticParticle(Id(c.material), c.x, c.y, 1.0f, 2.0f, 0,
                                                                   0.5f, 1.5f, c.anywhere, false, false);
        EXPECT_EQ(p != nullptr, c.made);
        if (p) {
            EXPECT_EQ(p->mCell, nullptr);
            // The lifetime is drawn between the two limits given in the call, so only the range
            // can be checked.
            EXPECT_GE(p->mLifetime, 0.5f);
            EXPECT_LE(p->mLifetime, 1.5f);
            EXPECT_NE(p->mFlags2 & pf2::kTimed, 0);
            EXPECT_EQ(p->mFlags2 & pf2::kCollides, 0);
            EXPECT_EQ(p->mFlags & (pf::kBounce | pf::kFadeAlpha), pf::kBounce | pf::kFadeAlpha);
            EXPECT_EQ(p->mCellKind, grid::kCellTypeGas);
        }
    }
    // The last argument turns on the check against the world rectangle, and anywhere does not
    // override it: x = 70 is refused, while x = -5 passed above with the check off.
    EXPECT_EQ(Particles().CreateCosmeticParticle(Id("smoke"), 70.0f, 10.0f, 0, 0, 0, 1, 1, true, false, true),
              nullptr);
    EXPECT_EQ(Particles().CreateCosmeticParticle(9999, 12.0f, 10.0f, 0, 0, 0, 1, 1, true, false, false),
              nullptr);
    ASSERT_NE(Particles().CreateCosmeticParticle(Id("spark"), 12.0f, 10.0f, 0, 0, 0, 1, 1, true, true, false),
              nullptr);
    // Three particles exist by now, and only the spark, created with the argument before the last
    // set to true, is in the glow list. The two smoke particles are in neither of the lists
    // checked here.
    EXPECT_EQ(Particles().mGlowParticles.size(), 1u);
    EXPECT_EQ(Particles().mFrontParticles.size(), 0u);
}

TEST_F(GridParticlesTest, SparksEndInLiquidsAndSolidsOrWhenTheirLifeIsOut)
{
    Fill(10, 28, 10, 28, "water");
    Fill(20, 28, 20, 28, "rock");
    // dt 0.1: the velocity becomes (0, 100 - 20) and the spark moves 8 cells down.
    const auto spark = [](float x, int8_t remaining) {
        // The order is position, velocity, colour, full life, remaining life, then width and
        // height.
        return GridSpark{x, 20.5f, 0.0f, 100.0f, 0xFFFFFFFFu, 30, remaining, 1, 1};
    };
    // In order: one spark falls into water, one into rock, one through free air, one has no life
    // left, and one has a single frame left. From y = 20.5 a move of 8 ends at 28.5, inside row 28
    // where the water and rock are.
    Particles().mSparks = {spark(10.5f, 5), spark(20.5f, 5), spark(30.5f, 5), spark(40.5f, 0),
                           spark(50.5f, 1)};
    Particles().IMPL_Update(0.1f);
    std::vector<float> xs;
    for (const GridSpark& s : Particles().mSparks) {
        xs.push_back(s.x);
        EXPECT_FLOAT_EQ(s.y, 28.5f);
    }
    // Sorted because the test does not depend on the order in which survivors are kept after
    // others are removed.
    std::sort(xs.begin(), xs.end());
    EXPECT_EQ(xs, std::vector<float>({30.5f, 50.5f}));
    // The spark at x = 50.5 used its last frame in the first update and goes now. The one at 30.5
    // has counted down from 5 to 3.
    Particles().IMPL_Update(0.1f);
    ASSERT_EQ(Particles().mSparks.size(), 1u);
    EXPECT_FLOAT_EQ(Particles().mSparks[0].x, 30.5f);
    EXPECT_EQ(Particles().mSparks[0].remaining, 3);
}

TEST_F(GridParticlesTest, AddSparkDefaultLivesSpanFourteenToThirty)
{
    // The sand is one cell above the requested place (5, 5), and that is enough for AddSpark to
    // refuse. The second spark is refused because x = 70 is outside the world.
    world.CreateCell(5, 4, Id("sand"), false);
    Particles().AddSpark(5.0f, 5.0f, 0.0f, 0.0f, 0, -1, -1);
    Particles().AddSpark(70.0f, 5.0f, 0.0f, 0.0f, 0, -1, -1);
    EXPECT_TRUE(Particles().mSparks.empty());
    // With 3000 sparks it is practically certain that each possible life and size turns up at
    // least once, which the exact set comparisons below need.
    world.EmitSparks(6, 5, 3000, 0);
    ASSERT_EQ(Particles().mSparks.size(), 3000u);
    std::set<int> lives;
    std::set<int> widths;
    std::set<int> heights;
    for (const GridSpark& s : Particles().mSparks) {
        lives.insert(s.life);
        widths.insert(s.width);
        heights.insert(s.height);
        EXPECT_EQ(s.remaining, s.life);
        // A colour argument of 0 selects the colour of the spark material; a nonzero one is kept
        // as given, as the last spark shows.
        EXPECT_EQ(s.color, grid::GetCellColorAt(sFactory->GetCellData(Id("spark")), 0, 0));
    }
    EXPECT_EQ(*lives.begin(), 14);
    EXPECT_EQ(*lives.rbegin(), 30);
    // 14 to 30 with both ends included makes 17 values, so no life in between is missing.
    EXPECT_EQ(lives.size(), 17u);
    EXPECT_EQ(widths, std::set<int>({1, 2}));
    EXPECT_EQ(heights, std::set<int>({1, 2, 3}));
    // Equal limits leave the draw no choice, so the life must be 3.
    Particles().AddSpark(6.0f, 5.0f, 0.0f, 0.0f, 0x12345678u, 3, 3);
    EXPECT_EQ(Particles().mSparks.back().color, 0x12345678u);
    EXPECT_EQ(Particles().mSparks.back().life, 3);
}

TEST_F(GridParticlesTest, HittableBoxesStopCellParticlesAfterFiveSteps)
{
    types::aabb asked;
    std::string tag;
    GridParticleHooks hooks;
    hooks.collect_entities_near = [&](const types::aabb& area, const std::string& name) {
        asked = area;
        tag = name;
        // Only the second box contains the particles at (20, 20). The first one makes sure that
        // the search does not stop at the first box returned.
        return std::vector<types::aabb>{{0.0f, 40.0f, 63.0f, 50.0f}, {18.0f, 18.0f, 22.0f, 22.0f}};
    };
    Particles().SetHooks(hooks);
    grid::CellParticle* carried = Particles().CreateParticle(Id("water"), 20.0f, 20.0f, 0, 0, true, 0, false);
    ASSERT_NE(carried, nullptr);
    // Without gravity the particle stays at (20, 20) inside the box, so the frame count alone
    // decides when it stops.
    carried->mGravityY = 0.0f;
    grid::ICell* cell = carried->mCell;
    // The lifetime of 100 is far longer than the test runs, so running out of time cannot be
    // mistaken for a hit.
    grid::CellParticle* cosmetic =
        Particles().CreateCosmeticParticle(Id("smoke"), 20.0f, 20.0f, 0, 0, 0, 100, 100, true, false, true);
    ASSERT_NE(cosmetic, nullptr);
    cosmetic->mGravityY = 0.0f;
    for (int frame = 1; frame <= 5; ++frame) {
        world.UpdateGridParticles(kStep);
    }
    EXPECT_EQ(Particles().mParticles.size(), 2u);
    EXPECT_EQ(tag, "hittable");
    EXPECT_FLOAT_EQ(asked.min_x, -522.0f);
    EXPECT_FLOAT_EQ(asked.max_y, 522.0f);
    // Boxes take effect on the sixth update. The carried cell moves to the release list with its
    // last place, while the cosmetic particle ignores the box.
    world.UpdateGridParticles(kStep);
    ASSERT_EQ(Particles().mParticles.size(), 1u);
    EXPECT_EQ(Particles().mParticles[0].mCell, nullptr);
    ASSERT_EQ(world.mWeShouldJustReleaseThese.size(), 1u);
    EXPECT_EQ(world.mWeShouldJustReleaseThese[0].cell, cell);
    EXPECT_EQ(world.mWeShouldJustReleaseThese[0].at.x, 20);
    EXPECT_EQ(world.mWeShouldJustReleaseThese[0].at.y, 20);
    for (int frame = 0; frame < 10; ++frame) {
        world.UpdateGridParticles(kStep);
    }
    EXPECT_EQ(Particles().mParticles.size(), 1u);
}

TEST_F(GridParticlesTest, ForcesPushGlowingParticlesByDistanceOnce)
{
    struct Case
    {
        float distance;
        float share;
    };
    // The share falls in a straight line from 1 at the centre to 0 at the radius of 10: distance 5
    // gives 0.5, and 12 is clamped to 0 instead of turning negative.
    for (const Case c : {Case{10.0f, 0.0f}, Case{12.0f, 0.0f}, Case{5.0f, 0.5f}, Case{0.0f, 1.0f}}) {
        grid::CellParticle p = Moving(30.0f + c.distance, 30.0f, 0.0f, 0.0f);
        p.mState = grid::kParticleNoCollision;
        Particles().mGlowParticles.push_back(p);
    }
    // Centre, radius, then the push. The push is added to the velocity whole, not scaled by the
    // step: at distance 5 it adds (2, -4).
    Particles().mForces.push_back({30.0f, 30.0f, 10.0f, 4.0f, -8.0f});
    Particles().IMPL_Update(kStep);
    ASSERT_EQ(Particles().mGlowParticles.size(), 4u);
    const float shares[] = {0.0f, 0.0f, 0.5f, 1.0f};
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_FLOAT_EQ(Particles().mGlowParticles[i].mVelX, 4.0f * shares[i]);
        EXPECT_FLOAT_EQ(Particles().mGlowParticles[i].mVelY, -8.0f * shares[i]);
    }
    // A force lasts for one update, so a lasting one has to be pushed again every frame.
    EXPECT_TRUE(Particles().mForces.empty());
}

TEST_F(GridParticlesTest, ThrownParticleAboveFiftyUpwardKeepsItsWeightHalfTheTime)
{
    int kept = 0;
    for (int i = 0; i < 400; ++i) {
        grid::ICell* cell = grid::NewCell(&world, 10, 10, sFactory->GetCellData(Id("water")));
        grid::CellParticle* fast =
            Particles().AddAsParticle(cell, {10, 10}, 0.0f, -60.0f, true, false, false);
        EXPECT_EQ(fast->mState, grid::kParticleThrown);
        kept += fast->mDensity > 0.0f ? 1 : 0;
    }
    // An even chance over 400 throws gives 200 on average with a standard deviation of 10. The
    // limits are five deviations away, so a chance failure is very unlikely.
    EXPECT_GT(kept, 150);
    EXPECT_LT(kept, 250);
    grid::ICell* cell = grid::NewCell(&world, 10, 10, sFactory->GetCellData(Id("water")));
    EXPECT_FLOAT_EQ(Particles().AddAsParticle(cell, {10, 10}, 0.0f, -40.0f, true, false, false)->mDensity,
                    0.0f);
}

TEST_F(GridParticlesTest, ParallelForParticlesCoversEveryParticleOnce)
{
    JobQueue pool(3, 256);
    struct Case
    {
        size_t count;
        // 0 leaves the size to ParallelForParticles, which must cope with that even for an empty
        // list.
        size_t chunk;
    };
    // 100000 in chunks of 50 would ask for more jobs than the pool has records.
    for (const Case c : {Case{1234, 50}, Case{20, 50}, Case{2, 0}, Case{100, 0}, Case{0, 0}, Case{100000, 50}}) {
        std::vector<grid::CellParticle> list(c.count);
        // Plain ints are enough as long as each index is handled by a single job, because
        // different elements are separate memory locations. A particle visited twice would show up
        // as a count other than 1.
        std::vector<int> calls(c.count, 0);
        const std::function<void(grid::CellParticle&, size_t)> mark = [&](grid::CellParticle& p, size_t i) {
            ++calls[i];
            p.mFrames = static_cast<int32_t>(i);
        };
        // The jobs refer to list, calls and mark, so Wait has to return before the results are
        // read and before these go out of scope.
        pool.Wait(ParallelForParticles(pool, list, "test", mark, c.chunk));
        EXPECT_EQ(std::count(calls.begin(), calls.end(), 1), static_cast<std::ptrdiff_t>(c.count));
        for (size_t i = 0; i < c.count; ++i) {
            EXPECT_EQ(list[i].mFrames, static_cast<int32_t>(i));
        }
    }
}

TEST_F(GridParticlesTest, CreateParticlesPlacesLooseMaterialsWithTheirColours)
{
    world.CreateCell(2, 2, Id("rock"), false);
    world.CreateCell(3, 2, Id("rock"), false);
    kuvo::CArray2D<int32_t> materials(3, 2);
    kuvo::CArray2D<uint32_t> colors(3, 2);
    // Stored row by row, three to a row, with -1 for no material. Placed at (2, 1), the second row
    // falls on y = 2, where metal and water meet the two rocks.
    const int32_t pixels[] = {Id("water"), -1, Id("sand"), Id("metal"), Id("water"), Id("smoke")};
    std::memcpy(materials.GetData(), pixels, sizeof(pixels));
    colors.GetData()[0] = 0xFF102030u;
    // The alpha byte is 0, so this colour is not applied and the sand keeps one of its own.
    colors.GetData()[2] = 0x00405060u;
    world.CreateParticles(2, 1, materials, false, colors);
    EXPECT_EQ(At(2, 1)->GetColor(), 0xFF102030u);
    EXPECT_EQ(At(3, 1), nullptr);
    EXPECT_EQ(At(4, 1)->GetMaterial(), Id("sand"));
    EXPECT_NE(At(4, 1)->GetColor(), 0x00405060u);
    EXPECT_EQ(At(3, 2)->GetMaterial(), Id("rock")); // not replaced
    EXPECT_EQ(At(4, 2)->GetMaterial(), Id("smoke"));
    // The solid pixel over an occupied place waits for a body; the others are used up.
    const std::vector<int32_t> left(materials.GetData(), materials.GetData() + 6);
    EXPECT_EQ(left, std::vector<int32_t>({-1, -1, -1, Id("metal"), -1, -1}));
}

TEST_F(GridParticlesTest, CreateFlyingCellThrowsLiquidsAndGasesWithTheirKick)
{
    grid::ICell* water = world.CreateFlyingCell(10, 12, Id("water"), 0.0f, -100.0f);
    grid::ICell* smoke = world.CreateFlyingCell(11, 12, Id("smoke"), 0.0f, -100.0f);
    grid::ICell* fire = world.CreateFlyingCell(12, 12, Id("fire"), 0.0f, -100.0f);
    // The call still returns the new cell although it cannot fly outside the world, so a non-null
    // result does not mean that a particle was made.
    grid::ICell* outside = world.CreateFlyingCell(90, 12, Id("water"), 0.0f, -100.0f);
    EXPECT_EQ(world.CreateFlyingCell(13, 12, 9999, 0.0f, -100.0f), nullptr);
    ASSERT_EQ(Particles().mParticles.size(), 2u);
    const grid::CellParticle& w = Particles().mParticles[0];
    EXPECT_EQ(w.mCell, water);
    // The position is taken as given, without the half cell that AddAsParticle adds.
    EXPECT_FLOAT_EQ(w.mX, 10.0f);
    EXPECT_FLOAT_EQ(w.mPrevY, 12.0f);
    EXPECT_NEAR(w.mVelY, -100.0f, 2.0f);
    EXPECT_EQ(w.mState, grid::kParticleThrown);
    EXPECT_NE(w.mFlags & pf::kKeepThrown, 0);
    EXPECT_EQ(w.mLiquidPasses, 200);
    const grid::CellParticle& s = Particles().mParticles[1];
    EXPECT_EQ(s.mCell, smoke);
    EXPECT_NE(s.mFlags2 & pf2::kDiesWhenSlow, 0);
    EXPECT_FLOAT_EQ(s.mGravityY, -100.0f);
    EXPECT_FLOAT_EQ(s.mDrag, 0.2f);
    // Fire gets no particle. Its cell goes straight to the release list, while the one outside the
    // world waits in mUnplacedCells for the next update.
    EXPECT_EQ(world.mWeShouldJustReleaseThese, std::vector<grid::LooseCell>({{fire, {12, 12}}}));
    EXPECT_EQ(Particles().mUnplacedCells, std::vector<grid::LooseCell>({{outside, {90, 12}}}));
}

TEST_F(GridParticlesTest, StainingParticleThatEndsFastStainsThePowderAhead)
{
    Fill(11, 0, 40, 20, "sand");
    // Reads the colours in a fixed order, so the same index means the same cell before and after.
    const auto colors = [&] {
        std::vector<uint32_t> out;
        for (int32_t y = 0; y <= 20; ++y) {
            for (int32_t x = 11; x <= 40; ++x) {
                out.push_back(At(x, y)->GetColor());
            }
        }
        return out;
    };
    const std::vector<uint32_t> before = colors();
    grid::CellParticle p = Moving(10.5f, 10.5f, 6.0f, 0.0f);
    p.SetColor(0xFF0000FFu);
    LeaveParticleStain(world, p); // slower than 20/3 cells per second: nothing
    EXPECT_EQ(colors(), before);
    p.mVelX = 300.0f;
    LeaveParticleStain(world, p);
    const std::vector<uint32_t> after = colors();
    size_t changed = 0;
    for (size_t i = 0; i < after.size(); ++i) {
        if (after[i] != before[i]) {
            ++changed;
            // The stain may change only the colour channels; the top byte, the alpha, has to stay
            // as it was.
            EXPECT_EQ(after[i] >> 24, before[i] >> 24);
        }
    }
    EXPECT_GE(changed, 1u);
    EXPECT_LE(changed, 37u);
}

// The whole particle frame gives the same result on one worker as on seven.
TEST_F(GridParticlesTest, SameSeedGivesTheSameParticlesOnOneAndSevenWorkers)
{
    const auto run = [](unsigned workers) {
        JobQueue pool(workers, 4096);
        grid::GridWorld scene(nullptr, false, 64, 64, nullptr, sFactory, {&pool, nullptr});
        scene.GetChunkMap()->SetChunk(ChunkCoord(0, 0), new GridChunk(512, 512));
        // Both shared random sources are seeded again in each run. Otherwise the second run would
        // carry on where the first stopped and differ for that reason alone.
        SeedParticleRandom(4242);
        SetFastRandSeed(17);
        GridParticles& particles = *scene.GetGridParticles();
        for (int32_t x = 0; x < 64; ++x) {
            for (int32_t y = 50; y < 53; ++y) {
                scene.CreateCell(x, y, sFactory->GetType("rock"), true);
            }
            scene.CreateCell(x, 45, sFactory->GetType("sand"), true);
        }
        // The starting values come from a separate generator with its own fixed seed, so setting
        // up the scene does not use up draws from the sources seeded above.
        kuvo::RandomGenerator random = MakeSeededGenerator(7);
        const auto uniform = [&](float low, float high) {
            return low + static_cast<float>(random.Next()) * (high - low);
        };
        for (int i = 0; i < 700; ++i) {
            particles.CreateParticle(sFactory->GetType(i % 2 ? "water" : "sand"), uniform(1, 62),
                                     uniform(1, 40), uniform(-90, 90), uniform(-90, 30), i % 3 != 0, 0,
                                     i % 5 == 0);
            grid::CellParticle* p = particles.CreateCosmeticParticle(
                sFactory->GetType("lava"), uniform(1, 62), uniform(1, 40), uniform(-30, 30), uniform(-30, 30),
                0, 0.2f, 3.0f, true, false, true);
            // p is used without a check because anywhere is set and the drawn positions, 1 to 62,
            // stay inside the 64 x 64 world.
            p->mNoiseStrength = 2.0f;
            p->mNoiseScale = 0.1f;
            const int32_t x = static_cast<int32_t>(uniform(1, 62));
            const int32_t y = static_cast<int32_t>(uniform(1, 40));
            const float vel_x = uniform(-90, 90);
            scene.CreateFlyingCell(x, y, sFactory->GetType(i % 2 ? "water" : "smoke"), vel_x,
                                   uniform(-90, 30));
        }
        std::vector<float> digest;
        for (int frame = 0; frame < 90; ++frame) {
            scene.EmitSparks(10 + frame % 40, 20, 2, 0);
            // Pushed anew each frame because the update clears the list.
            particles.mForces.push_back({30.0f, 20.0f, 15.0f, 5.0f, -5.0f});
            scene.UpdateGridParticles(kStep);
        }
        for (const auto* list :
             {&particles.mParticles, &particles.mFrontParticles, &particles.mGlowParticles}) {
            for (const grid::CellParticle& p : *list) {
                digest.insert(digest.end(), {p.mX, p.mY, p.mVelX, p.mVelY, p.mPrevX, p.mLifetime,
                                             static_cast<float>(p.mFlags), static_cast<float>(p.mState)});
            }
            // Marks the end of a list, so that a particle moving from one list to another changes
            // the digest even if its values stay the same.
            digest.push_back(-1.0f);
        }
        for (const GridSpark& s : particles.mSparks) {
            digest.insert(digest.end(), {s.x, s.y, static_cast<float>(s.remaining)});
        }
        // The order of the released cells counts as well, so cells ending in the same frame must
        // be queued in the same order for any number of workers.
        for (const auto& [cell, at] : scene.mWeShouldJustReleaseThese) {
            digest.insert(digest.end(), {static_cast<float>(at.x), static_cast<float>(at.y),
                                         static_cast<float>(cell->GetMaterial())});
            // The list holds the only pointer to this cell, so it is deleted here, after its
            // material has been read.
            delete cell;
        }
        scene.mWeShouldJustReleaseThese.clear();
        GridChunk* chunk = scene.GetChunkMap()->FindChunk(0, 0);
        // Cells still in the grid are freed by hand, and each slot is cleared so that no dangling
        // pointer is left when the scene is destroyed.
        for (int i = 0; i < chunk->GetSize(); ++i) {
            delete chunk->GetData()[i];
            chunk->GetData()[i] = nullptr;
        }
        return digest;
    };
    const std::vector<float> one = run(1);
    const std::vector<float> seven = run(7);
    // Guards against an empty scene, where two digests holding little more than the list marks
    // would match without proving anything.
    EXPECT_GT(one.size(), 100u);
    // The floats are compared exactly. Even a sum added up in a different order could change the
    // last bit and fail the test.
    EXPECT_EQ(one, seven);
}

} // namespace
