// Paired teleports: the ids and records a new pair gets, the far end made where it leads once that area is
// loaded and there is room, a trip that carries the player there, and the way back that uses the pair up.

#include "component_updators/status/consumable_teleport_system.h"
#include "components/world_props/world_state_component.h"
#include "gameplay_utils/contexts/status_context.h"
#include "physics_systems_fixture.h"

#include <cmath>
#include <gtest/gtest.h>

namespace {

using Vec2 = kuvo::math::CVector2<float>;

class ConsumableTeleportTest : public PhysicsSystemsFixture
{
protected:
    void SetUp() override
    {
        PhysicsSystemsFixture::SetUp();
        GetStatusContext() = StatusContext();
        GetPhysicsContext().game_frame = &mFrame;
        ZEF::Entity* world = mEntities->CreateEntity();
        mEntities->AddTag(world, "world_state");
        mState = new WorldStateComponent();
        mState->next_portal_id = 7;
        mEntities->AddComponent(world, mState, true);
        mSystem = std::make_unique<ConsumableTeleportSystem>(GetGlobalEventManager(), mEntities.get());
        mSystem->InitSelf();
    }
    void TearDown() override
    {
        GetStatusContext() = StatusContext();
        PhysicsSystemsFixture::TearDown();
        mSystem.reset();
    }
    ZEF::Entity* NearEnd(const Vec2& at, const Vec2& target)
    {
        ZEF::Entity* end = mEntities->CreateEntity();
        end->SetPosition(at);
        auto* c = new ConsumableTeleportComponent();
        c->create_other_end = true;
        c->target_location = target;
        mEntities->AddComponent(end, c, true);
        mSystem->SetComponentBuffer(
            mEntities->GetComponentBuffer(GetComponentTypeId<ConsumableTeleportComponent>()));
        return end;
    }
    void Frame()
    {
        mSystem->Update(1.0f / 60.0f);
        ++mFrame;
    }

    int32_t mFrame = 100;
    WorldStateComponent* mState = nullptr;
    std::unique_ptr<ConsumableTeleportSystem> mSystem;
};

TEST_F(ConsumableTeleportTest, ANewPairTakesTwoIdsAndWritesBothRecords)
{
    ZEF::Entity* near = NearEnd({100.0f, 100.0f}, {300.0f, 120.0f});
    auto* c = mEntities->GetFirstComponent<ConsumableTeleportComponent>(near);
    mSystem->OnComponentAddedToEntity(near, c);
    EXPECT_EQ(c->id, 7u);
    EXPECT_EQ(c->target_id, 8u);
    EXPECT_EQ(mState->next_portal_id, 9u);
    ASSERT_EQ(mState->pending_portals.size(), 2u);
    const ConfigPendingPortal& far_end = mState->pending_portals[0];
    EXPECT_EQ(far_end.id, 8u);
    EXPECT_EQ(far_end.target_id, 7u);
    EXPECT_TRUE(far_end.is_at_home);
    EXPECT_EQ(far_end.position.x, 300.0f);
    EXPECT_EQ(mState->pending_portals[1].id, 7u);
    EXPECT_EQ(mState->pending_portals[1].entity, static_cast<unsigned int>(near->mId));
    mSystem->OnComponentAddedToEntity(near, c); // an end with an id never makes records again
    EXPECT_EQ(mState->pending_portals.size(), 2u);
}

TEST_F(ConsumableTeleportTest, TheFarEndMovesRightOutOfTheGroundAndAPlayerTravelsThere)
{
    Fill(280, 160, 40, 80, "rock"); // the far end's spot is inside rock: it moves 64 to the right
    ZEF::Entity* near = NearEnd({150.0f, 200.0f}, {300.0f, 200.0f});
    mSystem->OnComponentAddedToEntity(near, mEntities->GetFirstComponent<ConsumableTeleportComponent>(near));
    Frame();
    EXPECT_EQ(mState->pending_portals[0].position.x, 364.0f);
    ZEF::Entity* far_end = mEntities->GetEntity(static_cast<int32_t>(mState->pending_portals[0].entity));
    ASSERT_NE(far_end, nullptr);
    EXPECT_EQ(far_end->GetPosition().x, 364.0f);
    mSystem->SetComponentBuffer(
        mEntities->GetComponentBuffer(GetComponentTypeId<ConsumableTeleportComponent>()));

    ZEF::Entity* player = mEntities->CreateEntity();
    mEntities->AddTag(player, "player_unit");
    player->SetPosition({140.0f, 200.0f}); // the square's low edge counts
    Frame();
    EXPECT_TRUE(mSystem->IsTripPending());
    Frame();
    EXPECT_FALSE(mSystem->IsTripPending());
    EXPECT_EQ(player->GetPosition().x, 364.0f);
    auto* arrival = mEntities->GetFirstComponent<ConsumableTeleportComponent>(far_end);
    EXPECT_GT(arrival->mNextUsableFrame, mFrame);
    // A trip from the far end, once it has rested, uses the pair up: the far end goes with the near end,
    // so no end is left to start a trip towards one that is gone.
    const int32_t near_id = near->mId;
    const int32_t far_id = far_end->mId;
    mFrame += 100;
    player->SetPosition(far_end->GetPosition());
    Frame();
    Frame();
    EXPECT_EQ(player->GetPosition().x, 150.0f);
    EXPECT_EQ(mEntities->GetEntity(near_id), nullptr);
    EXPECT_EQ(mEntities->GetEntity(far_id), nullptr);
    EXPECT_TRUE(mState->pending_portals.empty());
    player->SetPosition({364.0f, 200.0f});
    Frame();
    EXPECT_FALSE(mSystem->IsTripPending());
}

// Rock all along the way: each frame a little more of the world loads (a chunk to the right), and the
// refused spots count over the frames, so the end is made at the hundredth, 6400 cells on.
TEST_F(ConsumableTeleportTest, AFarEndWithNoRoomIsMadeAfterItsTriesWhileItsAreaLoadsFrameByFrame)
{
    Fill(200, 170, 312, 60, "rock");
    ZEF::Entity* near = NearEnd({100.0f, 100.0f}, {300.0f, 200.0f});
    mSystem->OnComponentAddedToEntity(near, mEntities->GetFirstComponent<ConsumableTeleportComponent>(near));
    for (int32_t chunk = 1; chunk <= 16 && !mState->pending_portals[0].entity; ++chunk) {
        mWorld->GetChunkMap()->SetChunk(ChunkCoord(chunk, 0), new GridChunk(512, 512));
        Fill(chunk * 512, 170, 512, 60, "rock");
        Frame();
    }
    ASSERT_NE(mState->pending_portals[0].entity, 0u);
    EXPECT_EQ(mState->pending_portals[0].position.x, 300.0f + 100 * 64.0f);
}

// A target no area can ever load at makes no pair: no far end is waited for, no trip starts under the
// flash, and the log says why.
TEST_F(ConsumableTeleportTest, ATargetOutsideTheWorldLeadsNowhere)
{
    // The reach itself too, and a cell short of it: the far end's room search could carry it 6400 cells on.
    for (const Vec2 target : {Vec2(1e30f, 0.0f), Vec2(1e8f, 200.0f), Vec2(std::nanf(""), 0.0f),
                              Vec2(8388608.0f, 0.0f), Vec2(8388607.0f - 6400.0f + 64.0f, 0.0f),
                              Vec2(16777217.0f, 0.0f)}) {
        ZEF::Entity* near = NearEnd({150.0f, 200.0f}, target);
        mSystem->OnComponentAddedToEntity(near, mEntities->GetFirstComponent<ConsumableTeleportComponent>(near));
        EXPECT_TRUE(mState->pending_portals.empty());
        EXPECT_NE(TakeLog().find("lies outside the world; it leads nowhere"), std::string::npos);
        ZEF::Entity* player = mEntities->CreateEntity();
        mEntities->AddTag(player, "player_unit");
        player->SetPosition({150.0f, 200.0f});
        Frame();
        EXPECT_FALSE(mSystem->IsTripPending());
        player->Kill();
        near->Kill();
        Frame();
    }
}

} // namespace
