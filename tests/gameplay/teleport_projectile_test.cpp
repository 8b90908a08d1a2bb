// The teleport shot: where its shooter lands when the projectile ends, and when nobody moves.

#include "component_updators/projectiles/teleport_projectile_system.h"
#include "components/physics/velocity_component.h"
#include "components/projectiles/projectile_component.h"
#include "grid/path_finding/path_finding_grid.h"
#include "physics_systems_fixture.h"
#include "vector2_compare.h"

#include <gtest/gtest.h>

namespace kuvo::math {

inline bool operator==(const CVector2<int>& a, const CVector2<int>& b)
{
    return a.x == b.x && a.y == b.y;
}

inline void PrintTo(const CVector2<int>& v, std::ostream* out)
{
    *out << "(" << v.x << ", " << v.y << ")";
}

} // namespace kuvo::math

namespace {

using Vec2f = kuvo::math::CVector2<float>;
using Vec2i = kuvo::math::CVector2<int>;

// Node chunks at (0, 0) and (-512, 0) whose clearances the test sets one node at a time.
class TeleportLandingTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        for (int32_t x : {-512, 0}) {
            mGrid.InsertChunk(std::make_unique<grid::PathFindingNodeChunk>(x, 0));
        }
    }
    void SetClearance(int32_t x0, int32_t y0, int32_t w, int32_t h, uint8_t clearance)
    {
        for (int32_t y = y0; y < y0 + h; y += grid::kPathNodeSize) {
            for (int32_t x = x0; x < x0 + w; x += grid::kPathNodeSize) {
                if (grid::PathFindingNode* node = mGrid.GetNodeAt(x, y)) {
                    grid::ExtrasOf(node).clearance.store(clearance);
                }
            }
        }
    }
    grid::PathFindingGrid mGrid;
};

TEST_F(TeleportLandingTest, TakesTheNearestRoomyPointOfTheNineByNineAroundTheEnd)
{
    SetClearance(0, 0, 512, 512, grid::kOpenClearance);
    EXPECT_EQ(FindTeleportLanding(mGrid, 100.7f, 200.2f, 16.0f), Vec2i(100, 200));

    // Tight everywhere but one far corner of the search: that corner, the first in row order of its ties.
    SetClearance(0, 0, 512, 512, 3);
    SetClearance(116, 216, 4, 4, grid::kOpenClearance);
    SetClearance(84, 216, 4, 4, grid::kOpenClearance);
    EXPECT_EQ(FindTeleportLanding(mGrid, 100.0f, 200.0f, 16.0f), Vec2i(84, 216));
    // Room of 12 px is enough for a wall distance of 12, and a distance of 0 takes any loaded point.
    EXPECT_EQ(FindTeleportLanding(mGrid, 100.7f, 200.2f, 12.0f), Vec2i(100, 200));
    SetClearance(0, 0, 512, 512, grid::kNoClearance);
    EXPECT_EQ(FindTeleportLanding(mGrid, 100.7f, 200.2f, 0.0f), Vec2i(100, 200));
}

TEST_F(TeleportLandingTest, FindsNothingWithoutRoomOrLoadedChunks)
{
    SetClearance(0, 0, 512, 512, 3);
    EXPECT_FALSE(FindTeleportLanding(mGrid, 100.0f, 200.0f, 16.0f));
    // The open clearance is the most a node has: a wall distance beyond it never finds a spot.
    SetClearance(0, 0, 512, 512, grid::kOpenClearance);
    EXPECT_FALSE(
        FindTeleportLanding(mGrid, 100.0f, 200.0f, grid::kOpenClearance * grid::kPathNodeSize + 1.0f));
    EXPECT_FALSE(FindTeleportLanding(mGrid, 2000.0f, 200.0f, 0.0f));
}

TEST_F(TeleportLandingTest, NegativeEndsTruncateTowardZero)
{
    // From x -3.7 the search starts at -19 (not -20): only the node holding (-19, 14) has room.
    SetClearance(-512, 0, 1024, 512, grid::kNoClearance);
    SetClearance(-20, 12, 4, 4, grid::kOpenClearance);
    EXPECT_EQ(FindTeleportLanding(mGrid, -3.7f, 30.0f, 16.0f), Vec2i(-19, 14));
}

// The system on the fixture's world, whose path-finding grid gets an open chunk at (0, 0).
class TeleportProjectileSystemTest : public PhysicsSystemsFixture
{
protected:
    void SetUp() override
    {
        PhysicsSystemsFixture::SetUp();
        grid::PathFindingGrid& paths = mWorld->GetPathFindingGrid();
        if (!paths.FindChunk(0, 0)) {
            paths.InsertChunk(std::make_unique<grid::PathFindingNodeChunk>(0, 0));
        }
        grid::PathFindingNodeChunk* chunk = paths.FindChunk(0, 0);
        for (auto& extras : chunk->extras) {
            extras.clearance.store(grid::kOpenClearance);
        }
        mSystem = std::make_unique<TeleportProjectileSystem>(GetGlobalEventManager(), mEntities.get());
        mSystem->InitSelf();
        mShooter = mEntities->CreateEntity();
        mShooter->SetPosition({10.0f, 10.0f});
    }
    void TearDown() override
    {
        PhysicsSystemsFixture::TearDown();
        mSystem.reset();
    }
    ZEF::Entity* Shot(Vec2f at, bool with_velocity = true)
    {
        ZEF::Entity* entity = mEntities->CreateEntity();
        entity->SetPosition(at);
        auto* projectile = new ProjectileComponent();
        projectile->mWhoShot = EntityRegistry::AddEntity(mShooter);
        mEntities->AddComponent(entity, projectile, true);
        mEntities->AddComponent(entity, new TeleportProjectileComponent(), true);
        if (with_velocity) {
            mEntities->AddComponent(entity, new VelocityComponent(), true);
        }
        HandBuffer<TeleportProjectileComponent>(*mSystem);
        return entity;
    }
    void End(ZEF::Entity* shot)
    {
        mEntities->DestroyEntity(shot);
        ZEF::FlushDeferredComponentDeletes();
    }

    std::unique_ptr<TeleportProjectileSystem> mSystem;
    ZEF::Entity* mShooter = nullptr;
};

TEST_F(TeleportProjectileSystemTest, TheShooterLandsWhereTheShotEnds)
{
    ZEF::Entity* shot = Shot({100.7f, 200.2f});
    mSystem->Update(1.0f / 60.0f);
    End(shot);
    EXPECT_EQ(mShooter->GetPosition(), Vec2f(100.0f, 200.0f));
}

TEST_F(TeleportProjectileSystemTest, NobodyMovesWithoutAShooterCopyAVelocityOrALiveShooter)
{
    End(Shot({100.0f, 200.0f})); // ended before the system saw it: no shooter copied yet
    ZEF::Entity* slow = Shot({100.0f, 200.0f}, false);
    mSystem->Update(1.0f / 60.0f);
    End(slow);
    EXPECT_EQ(mShooter->GetPosition(), Vec2f(10.0f, 10.0f));

    ZEF::Entity* shot = Shot({100.0f, 200.0f});
    mSystem->Update(1.0f / 60.0f);
    mShooter->Kill();
    End(shot);
    EXPECT_EQ(mShooter->GetPosition(), Vec2f(10.0f, 10.0f));
}

} // namespace
