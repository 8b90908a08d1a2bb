// Lightning and arcs: where a bolt's path strikes and what lets it through, the projectile that dies
// on a strike or at the end of its life, and arcs that wait for a target, count down and lay cells.

#include "component_updators/electricity/arc_system.h"
#include "component_updators/electricity/lightning.h"
#include "component_updators/electricity/lightning_system.h"
#include "components/projectiles/projectile_component.h"
#include "grid/cells/cell.h"
#include "physics_systems_fixture.h"
#include "utils/random/random.h"

#include <cmath>
#include <gtest/gtest.h>
#include <memory>

namespace {

using Vec2 = kuvo::math::CVector2<float>;

// Drives a LightningSystem and an ArcSystem by hand over the base fixture's entity manager: a test
// places entities with At, attaches components with Add, advances both systems one frame with
// Step, and asks about survivors by id. Trace goes past the systems and calls the path function
// directly.
class LightningTest : public PhysicsSystemsFixture
{
protected:
    void SetUp() override
    {
        // The base set-up comes first because both systems are built on mEntities. The fixed seed
        // then gives each test the same random sequence, so a wandering bolt takes the same path
        // on every run.
        PhysicsSystemsFixture::SetUp();
        SetFastRandSeed(5);
        mLightning = std::make_unique<LightningSystem>(GetGlobalEventManager(), mEntities.get());
        mLightning->InitSelf();
        mArcs = std::make_unique<ArcSystem>(GetGlobalEventManager(), mEntities.get());
        mArcs->InitSelf();
    }
    void TearDown() override
    {
        // Entities go first and their deferred component deletes are flushed while both systems
        // still exist. The systems hold the raw pointer from mEntities.get(), so they are released
        // before the base fixture tears down.
        mEntities->DestroyAllEntities();
        ZEF::FlushDeferredComponentDeletes();
        mLightning.reset();
        mArcs.reset();
        PhysicsSystemsFixture::TearDown();
    }
    template <typename C> C* Add(ZEF::Entity* entity, C* component)
    {
        // HandBuffer runs for both component types whatever C is, so one helper serves lightning
        // and arc components alike. The component is handed back so that a test can set its fields
        // after the add and before the next Step.
        mEntities->AddComponent(entity, component, true);
        HandBuffer<LightningComponent>(*mLightning);
        HandBuffer<ArcComponent>(*mArcs);
        return component;
    }
    ZEF::Entity* At(float x, float y)
    {
        ZEF::Entity* entity = mEntities->CreateEntity();
        entity->SetPosition({x, y});
        return entity;
    }
    void Step()
    {
        // One frame is 1/60 second, lightning before arcs. The flush at the end means a component
        // removed in this frame is gone when Step returns, so its pointer must not be read
        // afterwards.
        mLightning->Update(1.0f / 60.0f);
        mArcs->Update(1.0f / 60.0f);
        ZEF::FlushDeferredComponentDeletes();
    }
    // Killed entities are destroyed after the loop: ask the registry, never the pointer.
    static uint32_t Id(ZEF::Entity* entity) { return EntityRegistry::AddEntity(entity); }
    // A null answer means the entity is gone. The id has to be taken with Id while the entity
    // still lives, hence before the Step that may kill it.
    static bool Alive(uint32_t id) { return EntityRegistry::GetEntity(id) != nullptr; }
    bool Trace(const Vec2& from, const Vec2& to, Vec2& out)
    {
        return TraceLightningPath(from, to, "", out, nullptr);
    }

    std::unique_ptr<LightningSystem> mLightning;
    std::unique_ptr<ArcSystem> mArcs;
};

TEST_F(LightningTest, BoltStrikesTheFirstLiquidOrGroundAndPassesGasAndFire)
{
    // Steam and fire lie on the row of the first trace, which runs 13 cells from x 100.5 to 113.5.
    // The water at x 120 is beyond its end, so only gas and fire could stop it.
    Fill(110, 100, 1, 1, "steam");
    Fill(112, 100, 1, 1, "fire");
    Fill(120, 100, 1, 1, "water");
    Vec2 out;
    EXPECT_FALSE(Trace({100.5f, 100.5f}, {113.5f, 100.5f}, out)) << "gas and fire let it through";
    EXPECT_FLOAT_EQ(out.x, 113.5f) << "an unblocked bolt ends at its end point";
    // Under 15 cells the path is one straight segment: the strike is the water cell itself.
    EXPECT_TRUE(Trace({108.5f, 100.5f}, {122.5f, 100.5f}, out));
    EXPECT_EQ(static_cast<int32_t>(out.x), 120);
    EXPECT_EQ(static_cast<int32_t>(out.y), 100);
}

TEST_F(LightningTest, ABoltOfNoLengthNeverStrikesEvenInsideGround)
{
    // The sand covers cells 100 to 102 on both axes, so (101.5, 101.5) is in its middle cell. With
    // equal ends the trace reports no strike there; with an end 3 cells further on it strikes and
    // gives back its own starting point.
    Fill(100, 100, 3, 3, "sand");
    Vec2 out;
    EXPECT_FALSE(Trace({101.5f, 101.5f}, {101.5f, 101.5f}, out));
    EXPECT_FLOAT_EQ(out.x, 101.5f);
    EXPECT_TRUE(Trace({101.5f, 101.5f}, {104.5f, 101.5f}, out))
        << "a segment starting in ground strikes at once";
    EXPECT_FLOAT_EQ(out.x, 101.5f);
}

TEST_F(LightningTest, LongBoltWandersButEndsAtItsEndOrItsFirstWall)
{
    Vec2 out;
    std::vector<Vec2> points;
    EXPECT_FALSE(TraceLightningPath({50.5f, 200.5f}, {350.5f, 200.5f}, "", out, &points));
    EXPECT_FLOAT_EQ(out.x, 350.5f);
    EXPECT_GT(points.size(), 5u) << "a long bolt is many segments";
    // One point more than half a cell off the straight line y = 200.5 is enough to show that the
    // path is not a single segment.
    bool wandered = false;
    for (const Vec2& p : points) {
        wandered |= std::fabs(p.y - 200.5f) > 0.5f;
    }
    EXPECT_TRUE(wandered);
    // The wall is 4 cells thick and covers rows 0 to 399, far above and below the bolt's row, so
    // wandering cannot carry the bolt around it. The row of the strike is left unchecked because
    // it depends on the random path.
    Fill(200, 0, 4, 400, "sand");
    EXPECT_TRUE(TraceLightningPath({50.5f, 200.5f}, {350.5f, 200.5f}, "", out, nullptr));
    EXPECT_GE(out.x, 200.0f);
    EXPECT_LT(out.x, 201.0f) << "it strikes the wall's first column";
}

TEST_F(LightningTest, ProjectileDiesOnAStrikeOrInItsLastFrameAndOnlyProjectilesAreDriven)
{
    Fill(130, 95, 5, 10, "sand");
    ZEF::Entity* shot = At(100.5f, 100.5f);
    auto* projectile = new ProjectileComponent();
    // With a lifetime of -1 the shot outlives the first step, so its death in the second can be
    // put down to the strike and not to its age.
    projectile->lifetime = -1;
    mEntities->AddComponent(shot, projectile, true);
    auto* lightning = Add(shot, new LightningComponent());
    lightning->is_projectile = true;
    lightning->config_explosion.explosion_radius = 0.0f;
    // Moving the entity between steps makes the trail: the step traces from the remembered
    // position to the present one, then stores the present one in mExPosition, here 110.5.
    shot->SetPosition({110.5f, 100.5f});
    const uint32_t shot_id = Id(shot);
    Step();
    EXPECT_TRUE(Alive(shot_id));
    EXPECT_FLOAT_EQ(lightning->mExPosition.x, 110.5f);
    EXPECT_EQ(lightning->config_explosion.electricity_count, 5);
    // The new position, x 140.5, is already past the sand at 130 to 134. The shot dies all the
    // same, because the path from 110.5 to 140.5 crosses the sand.
    shot->SetPosition({140.5f, 100.5f});
    Step();
    EXPECT_FALSE(Alive(shot_id)) << "the trail struck the sand";

    ZEF::Entity* last = At(300.5f, 300.5f);
    auto* ending = new ProjectileComponent();
    ending->lifetime = 1;
    mEntities->AddComponent(last, ending, true);
    // Only this entity is marked as a projectile. The one below has no ProjectileComponent and
    // leaves is_projectile at its default, so the same step that ends this one leaves it alone.
    Add(last, new LightningComponent())->is_projectile = true;
    ZEF::Entity* look = At(300.5f, 320.5f);
    Add(look, new LightningComponent());
    const uint32_t last_id = Id(last);
    const uint32_t look_id = Id(look);
    Step();
    EXPECT_FALSE(Alive(last_id)) << "its last frame of life";
    EXPECT_TRUE(Alive(look_id));
}

TEST_F(LightningTest, ProjectileLightningWithoutAProjectileLogsAndWaits)
{
    ZEF::Entity* entity = At(100.5f, 100.5f);
    // is_projectile is set but no ProjectileComponent was added. The system reports this in the
    // log and leaves the entity alive.
    Add(entity, new LightningComponent())->is_projectile = true;
    const uint32_t id = Id(entity);
    Step();
    EXPECT_TRUE(Alive(id));
    EXPECT_NE(TakeLog().find("Projectile Component is lacking in LightningSystem"), std::string::npos);
}

TEST_F(LightningTest, ArcWaitsForATargetAndCountsDownWithoutOne)
{
    ZEF::Entity* entity = At(100.5f, 100.5f);
    auto* arc = Add(entity, new ArcComponent());
    for (int32_t i = 0; i < 5; ++i) {
        Step();
    }
    EXPECT_EQ(arc->lifetime, 60) << "no target set";
    // No entity has this id. Having a target id is what starts the countdown, not finding the
    // entity: two steps take the lifetime from 60 to 58.
    arc->mArcTarget = 987654;
    Step();
    Step();
    EXPECT_EQ(arc->lifetime, 58) << "an unknown target still counts down";
}

TEST_F(LightningTest, MaterialArcLaysCellsUpToAnotherMaterialAndThenStops)
{
    ZEF::Entity* from = At(100.5f, 100.5f);
    ZEF::Entity* to = At(120.5f, 100.5f);
    Fill(105, 100, 1, 1, "water");
    Fill(115, 100, 1, 1, "sand");
    auto* arc = Add(from, new ArcComponent());
    arc->material = Material("water");
    // A lifetime of 0 still gives the arc one working frame. The step lays the cells and takes the
    // lifetime to -1, and from then on the arc is spent.
    arc->lifetime = 0;
    arc->mArcTarget = static_cast<int32_t>(EntityRegistry::AddEntity(to));
    ASSERT_NE(arc->mArcTarget, 0);
    Step();
    EXPECT_EQ(arc->lifetime, -1);
    // From either end: a line from the left stops before the sand, one from the right before it too.
    int32_t laid = 0;
    for (int32_t x = 101; x <= 120; ++x) {
        grid::ICell* cell = mWorld->GetChunkMap()->GetCell(x, 100);
        // The cell at x 105 was water before the arc ran, so it is left out of the count. Being
        // the arc's own material, it does not stop the line either.
        laid += cell && cell->GetMaterial() == Material("water") && x != 105 ? 1 : 0;
    }
    EXPECT_GT(laid, 0);
    EXPECT_EQ(mWorld->GetChunkMap()->GetCell(115, 100)->GetMaterial(), Material("sand"));
    const int32_t before = laid;
    Step();
    laid = 0;
    for (int32_t x = 101; x <= 120; ++x) {
        grid::ICell* cell = mWorld->GetChunkMap()->GetCell(x, 100);
        laid += cell && cell->GetMaterial() == Material("water") && x != 105 ? 1 : 0;
    }
    EXPECT_EQ(laid, before) << "an arc past its lifetime does nothing";
}

// A script sets the target by a plain entity id, of an entity nobody registered: the arc joins it while it
// lives and lays nothing towards one that was killed.
TEST_F(LightningTest, AMaterialArcJoinsAnUnregisteredLivingTargetOnly)
{
    // Builds one arc on its own row with the target's plain mId, not an id from
    // EntityRegistry::AddEntity. A target to be killed is killed before the step, so the arc meets
    // it already dead.
    const auto arc_between = [this](float y, bool kill_target) {
        ZEF::Entity* from = At(100.5f, y + 0.5f);
        ZEF::Entity* to = At(120.5f, y + 0.5f);
        auto* arc = Add(from, new ArcComponent());
        arc->material = Material("water");
        arc->mArcTarget = static_cast<int32_t>(to->mId);
        if (kill_target) {
            to->Kill();
        }
    };
    // The rows are ten cells apart, so the water of one arc is not counted for the other, and one
    // Step serves both.
    arc_between(100.0f, false);
    arc_between(110.0f, true);
    Step();
    const auto water_cells = [this](int32_t y) {
        int32_t laid = 0;
        // The count runs one cell past either end of the arc, 23 cells in all, so water laid just
        // beyond an end would show on the row of the killed target too.
        for (int32_t x = 99; x <= 121; ++x) {
            grid::ICell* cell = mWorld->GetChunkMap()->GetCell(x, y);
            laid += cell && cell->GetMaterial() == Material("water") ? 1 : 0;
        }
        return laid;
    };
    EXPECT_GT(water_cells(100), 10);
    EXPECT_EQ(water_cells(110), 0);
}

} // namespace
