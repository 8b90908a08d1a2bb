// Ghosts: death without a home, the leash round the home, whom they chase (genome, strict
// aggressiveness), when a drift point is drawn, and the steering.

#include "component_framework/entity_manager_templates.h"
#include "component_framework/event_manager.h"
#include "component_updators/sprites/ghost_system.h"
#include "components/creatures/genome_data_component.h"
#include "components/creatures/herd_list.h"
#include "gameplay_utils/contexts/physics_context.h"
#include "gameplay_utils/tables/genome_relations.h"
#include "support/log_capture.h"
#include "utils/random/random.h"

#include <gtest/gtest.h>
#include <memory>

namespace {

using Vec2f = kuvo::math::CVector2<float>;

// Runs a ghost system directly on an entity manager of its own, frame by frame, without the rest
// of the game. The frame counter belongs to the fixture and reaches the system through the physics
// context.
class GhostSystemTest : public LogCapture
{
protected:
    void SetUp() override
    {
        LogCapture::SetUp();
        InitEntitySystem(false);
        // A fixed seed makes the drift points the same in each run.
        SetFastRandSeed(11);
        GetPhysicsContext() = PhysicsContext();
        // The context holds a pointer to mFrame, not a copy, so advancing the member is all a test
        // needs to move time on. TearDown replaces the context, so the pointer does not outlive
        // the fixture.
        GetPhysicsContext().game_frame = &mFrame;
        mEntities = std::make_unique<ZEF::EntityManager>(GetGlobalEventManager());
        mSystem = std::make_unique<GhostSystem>(GetGlobalEventManager(), mEntities.get());
        mSystem->InitSelf();
    }
    void TearDown() override
    {
        // Entities go first, then the component deletes they deferred, both while the manager
        // still exists. The system is released before the manager because it was given a raw
        // pointer to it.
        mEntities->DestroyAllEntities();
        ZEF::FlushDeferredComponentDeletes();
        GetPhysicsContext() = PhysicsContext();
        mSystem.reset();
        mEntities.reset();
        LogCapture::TearDown();
    }
    // Makes a ghost, remembers its entity in mGhost and passes the manager's ghost buffer to the
    // system, which is needed before Update can see it. A second call makes mGhost point to the
    // newer ghost.
    GhostComponent* Ghost(Vec2f at, bool genome = true)
    {
        mGhost = mEntities->CreateEntity();
        mGhost->SetPosition(at);
        auto* ghost = new GhostComponent();
        mEntities->AddComponent(mGhost, ghost, true);
        if (genome) {
            mEntities->AddComponent(mGhost, Genome("ghosts"), true);
        }
        mSystem->SetComponentBuffer(mEntities->GetComponentBuffer(GetComponentTypeId<GhostComponent>()));
        return ghost;
    }
    // Ghosts regard wanderers at 40: only a ghost more aggressive than that chases them.
    static GenomeDataComponent* Genome(const char* herd)
    {
        // The table is loaded before the herd name is looked up, since the id comes from it. In
        // the row for ghosts the wanderers column holds 40, the number the chase test compares
        // with.
        Genome_LoadFromText("x,ghosts,wanderers\nghosts,100,40\nwanderers,40,100\n", "ghost_herds.csv");
        auto* genome = new GenomeDataComponent();
        genome->herd_id.value = Genome_GetHerdId(herd);
        return genome;
    }
    ZEF::Entity* Prey(Vec2f at, bool genome)
    {
        ZEF::Entity* prey = mEntities->CreateEntity();
        prey->SetPosition(at);
        mEntities->AddTag(prey, "player_unit");
        if (genome) {
            mEntities->AddComponent(prey, Genome("wanderers"), true);
        }
        return prey;
    }
    // Updates at the current frame and advances the counter afterwards, so the first step of a
    // test runs at frame 0.
    void Step()
    {
        mSystem->Update(1.0f / 60.0f);
        ++mFrame;
    }

    int32_t mFrame = 0;
    ZEF::Entity* mGhost = nullptr;
    std::unique_ptr<ZEF::EntityManager> mEntities;
    std::unique_ptr<GhostSystem> mSystem;
};

TEST_F(GhostSystemTest, HomelessGhostDiesOnItsEleventhFrameUnlessToldToLiveOn)
{
    GhostComponent* ghost = Ghost({0.0f, 0.0f});
    // The id is saved while the entity is alive. After the eleventh step mGhost may point to a
    // destroyed entity, so the check goes through the manager by id.
    const int32_t id = mGhost->mId;
    for (int frame = 1; frame <= 10; ++frame) {
        Step();
        ASSERT_FALSE(mGhost->IsKilled()) << frame;
    }
    EXPECT_EQ(ghost->mFramesWithoutHome, 10);
    Step();
    // A killed entity is destroyed after the system's loop.
    const ZEF::Entity* after = mEntities->GetEntity(id);
    EXPECT_TRUE(after == nullptr || after->IsKilled());

    // Thirty steps are well past the limit of ten homeless frames, so survival here can only come
    // from the flag.
    GhostComponent* stays = Ghost({0.0f, 0.0f});
    stays->die_if_no_home = false;
    for (int frame = 0; frame < 30; ++frame) {
        Step();
    }
    EXPECT_FALSE(mGhost->IsKilled());
}

TEST_F(GhostSystemTest, TargetIsPulledOntoTheCircleRoundItsHome)
{
    ZEF::Entity* home = mEntities->CreateEntity();
    home->SetPosition({100.0f, 100.0f});
    GhostComponent* ghost = Ghost({100.0f, 100.0f});
    // The home is known to the manager but not yet to the registry.
    ghost->mEntityHome = static_cast<uint32_t>(home->mId);
    // Puts the next search far beyond the steps of this test, so the drift point written by hand
    // is not replaced by a random one.
    ghost->mNextTargetCheckFrame = 1000;
    // The offset (240, 320) has length 400 and the circle a radius of 300. Scaling by 300 / 400 =
    // 0.75 gives (180, 240), so the target keeps its direction from home.
    ghost->mRandomTarget = {100.0f + 240.0f, 100.0f + 320.0f}; // 400 from home
    Step();
    EXPECT_NEAR(ghost->mTargetPosition.x, 100.0f + 180.0f, 1e-3f);
    EXPECT_NEAR(ghost->mTargetPosition.y, 100.0f + 240.0f, 1e-3f);
    EXPECT_EQ(EntityRegistry::GetEntity(ghost->mEntityHome), home);
    EXPECT_EQ(ghost->mFramesWithoutHome, 0);

    ghost->mRandomTarget = {100.0f, 300.0f}; // inside the circle: kept
    Step();
    EXPECT_FLOAT_EQ(ghost->mTargetPosition.y, 300.0f);

    // An id that resolves to nothing is reset to 0, and the same step already counts as the first
    // frame without a home.
    ghost->mEntityHome = 987654; // no such entity
    Step();
    EXPECT_EQ(ghost->mEntityHome, 0u);
    EXPECT_EQ(ghost->mFramesWithoutHome, 1);
}

TEST_F(GhostSystemTest, ChasesOnlyGenomesItIsMoreAggressiveThanTheRelationTowards)
{
    struct Case
    {
        bool prey_genome;
        bool own_genome;
        float aggressiveness;
        bool chased;
    };
    // The relation is 40, and 40 is not enough while 41 is. The last two rows use 101, above the
    // highest number in the table, to show that a missing genome on either side prevents the chase
    // however aggressive the ghost is.
    const Case cases[] = {
        {true, true, 40.0f, false},
        {true, true, 41.0f, true},
        {false, true, 101.0f, false},
        {true, false, 101.0f, false},
    };
    for (const Case& c : cases) {
        // Removes the ghost and prey of the previous case, so the search cannot find an old
        // target.
        mEntities->DestroyAllEntities();
        GhostComponent* ghost = Ghost({0.0f, 0.0f}, c.own_genome);
        ghost->die_if_no_home = false;
        ghost->aggressiveness = c.aggressiveness;
        ZEF::Entity* prey = Prey({50.0f, 20.0f}, c.prey_genome);
        Step();
        if (c.chased) {
            EXPECT_EQ(EntityRegistry::GetEntity(static_cast<uint32_t>(ghost->mTargetEntityId)), prey);
            EXPECT_FLOAT_EQ(ghost->mTargetPosition.x, 50.0f);
        } else {
            EXPECT_EQ(ghost->mTargetEntityId, 0);
            EXPECT_FLOAT_EQ(ghost->mTargetPosition.x, 0.0f) << "the drift point of a new ghost is kept";
            EXPECT_FLOAT_EQ(ghost->mTargetPosition.y, 0.0f);
        }
    }
}

TEST_F(GhostSystemTest, DriftPointIsDrawnOnlyWhenASearchFindsNothing)
{
    GhostComponent* ghost = Ghost({1000.0f, 1000.0f});
    ghost->die_if_no_home = false;
    // With a search every 3 frames, the step at frame 0 draws a point, those at frames 1 and 2
    // keep it, and the one at frame 3 draws again.
    ghost->new_hunt_target_check_every = 3;
    Step();
    const Vec2f first = ghost->mRandomTarget;
    EXPECT_LE(std::abs(first.x - 1000.0f), 512.0f);
    EXPECT_FALSE(first.x == 0.0f && first.y == 0.0f);
    Step();
    Step();
    EXPECT_EQ(ghost->mRandomTarget.x, first.x) << "no search before its frame";
    Step();
    EXPECT_NE(ghost->mRandomTarget.x, first.x);
}

TEST_F(GhostSystemTest, VelocityClosesAFifthOfTheGapAndMovesTheGhost)
{
    GhostComponent* ghost = Ghost({0.0f, 0.0f});
    ghost->die_if_no_home = false;
    ghost->speed = 60.0f;
    ghost->mNextTargetCheckFrame = 1000;
    ghost->mRandomTarget = {100.0f, 0.0f};
    Step();
    // The gap to the wanted speed is 60, and a fifth of it is 12. The position already moves by 12
    // / 60 = 0.2 in the same step, so velocity is updated before it is applied.
    EXPECT_FLOAT_EQ(ghost->velocity.x, 12.0f);
    EXPECT_FLOAT_EQ(mGhost->GetPosition().x, 12.0f / 60.0f);
    Step();
    // The remaining gap is 60 - 12 = 48, so the second step adds 9.6 and reaches 21.6.
    EXPECT_FLOAT_EQ(ghost->velocity.x, 12.0f + 0.2f * 48.0f);
}

} // namespace
