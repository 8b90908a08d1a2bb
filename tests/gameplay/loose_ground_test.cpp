// Loose ground: a chunk of resting ground cut under a mask becomes one body with a gap cut around it,
// a cut that can make no body puts the ground back, the blob a ray loosens stays in the hit material,
// and the chunk count that stops further cuts.

#include "component_updators/material_interaction/loose_ground_system.h"
#include "grid/cells/cell.h"
#include "physics/bridge/physics_bridge.h"
#include "physics/rigid_bodies/physics_world.h"
#include "physics_systems_fixture.h"
#include "utils/random/random.h"

#include <gtest/gtest.h>
#include <memory>

namespace {

// Runs the ground cutting and loosening code against the grid world of the base fixture. A test
// fills a rectangle with a material, cuts or loosens part of it, then reads the outcome back from
// the chunk map and, for a cut chunk, from the physics world's body list. The system itself is
// needed only where Update drives the cuts; the other tests call the free functions directly.
class LooseGroundTest : public PhysicsSystemsFixture
{
protected:
    void SetUp() override
    {
        PhysicsSystemsFixture::SetUp();
        // A fixed seed makes the random draws repeat from run to run, so a failure can be
        // reproduced.
        SetFastRandSeed(13);
        mSystem = std::make_unique<LooseGroundSystem>(GetGlobalEventManager(), mEntities.get());
        mSystem->InitSelf();
    }
    void TearDown() override
    {
        // Entities and their deferred component deletes go while the system still exists, and the
        // base fixture, which holds the entity manager given to the system, is torn down last.
        mEntities->DestroyAllEntities();
        ZEF::FlushDeferredComponentDeletes();
        mSystem.reset();
        PhysicsSystemsFixture::TearDown();
    }
    // A square mask of the side, every pixel opaque.
    static CachedImage Square(int32_t side)
    {
        CachedImage mask(side, side);
        for (int32_t i = 0; i < side * side; ++i) {
            mask.GetData()[i] = 0xff000000u;
        }
        return mask;
    }
    // Both corners are inclusive: (96, 96) to (103, 103) covers 8 x 8 = 64 places. A place without
    // a cell adds nothing.
    int32_t Count(const std::string& material, int32_t x0, int32_t y0, int32_t x1, int32_t y1)
    {
        int32_t n = 0;
        for (int32_t y = y0; y <= y1; ++y) {
            for (int32_t x = x0; x <= x1; ++x) {
                grid::ICell* cell = mWorld->GetChunkMap()->GetCell(x, y);
                n += cell && cell->GetMaterial() == Material(material) ? 1 : 0;
            }
        }
        return n;
    }

    std::unique_ptr<LooseGroundSystem> mSystem;
};

TEST_F(LooseGroundTest, ChunkOfRockBecomesOneBodyWithAGapAroundIt)
{
    Fill(80, 80, 40, 40, "rock");
    // The last argument is a durability limit and is inclusive: rock's 8 passes with 8, while the
    // next test is refused with 7.
    ASSERT_TRUE(CreateLooseChunk({100.0f, 100.0f}, Square(6), 8));
    // The 6 x 6 mask from (97, 97) and the cells beside its edges leave the rock; the ring's four
    // corners touch the mask only diagonally and stay.
    EXPECT_EQ(Count("rock", 96, 96, 103, 103), 4);
    // 36 cells go into the body and 4 sides of 6 cells, 24 in all, make the gap, so 1540 of the
    // 1600 remain.
    EXPECT_EQ(Count("rock", 80, 80, 119, 119), 1600 - 36 - 24);
    bool found = false;
    for (b2Body* b = mBodies->GetPhysicsWorld().GetWorld()->GetBodyList(); b; b = b->GetNext()) {
        grid::PhysicsBridge* bridge = GetPhysicsBridge(b);
        // The world may hold other bodies, so the chunk is known by its size: the 36 cells of the
        // mask, without the 24 of the gap.
        if (bridge && bridge->mCells.size() == 36u) {
            found = true;
            EXPECT_EQ(bridge->mMaterial, mMaterials.GetCellData(Material("concrete_collapsed")));
            EXPECT_FALSE(bridge->mReactionsEnabled);
            EXPECT_TRUE(bridge->mFreezeWhenIdle);
            EXPECT_TRUE(bridge->mDamagesWhatItHits);
        }
    }
    EXPECT_TRUE(found) << "one body of the 36 cells taken";
}

TEST_F(LooseGroundTest, HardGroundStaysAndACutWithoutABodyPutsTheGroundBack)
{
    Fill(80, 80, 40, 40, "rock");
    EXPECT_FALSE(CreateLooseChunk({100.0f, 100.0f}, Square(6), 7))
        << "rock's durability 8 is above the limit";
    EXPECT_EQ(Count("rock", 97, 97, 102, 102), 36) << "the cells under the mask stay";
    Fill(200, 200, 10, 10, "water");
    EXPECT_FALSE(CreateLooseChunk({205.0f, 205.0f}, Square(4), 100)) << "water is never loose ground";
    EXPECT_FALSE(CreateLooseChunk({300.0f, 300.0f}, CachedImage(), 100)) << "an empty mask";
}

TEST_F(LooseGroundTest, DefaultComponentChangesNothingAndTheChunkCountStopsCuts)
{
    Fill(80, 20, 40, 40, "rock");
    ZEF::Entity* entity = mEntities->CreateEntity();
    entity->SetPosition({100.0f, 100.0f});
    auto* ground = new LooseGroundComponent();
    mEntities->AddComponent(entity, ground, true);
    HandBuffer<LooseGroundComponent>(*mSystem);
    for (int32_t i = 0; i < 10; ++i) {
        mSystem->Update(1.0f / 60.0f);
    }
    EXPECT_EQ(Count("rock", 80, 20, 119, 59), 1600);
    // With the probability at 1 and no angle spread, chance is taken out. The rock fills rows 20
    // to 59 on the entity's own column, above its y of 100.
    ground->chunk_probability = 1.0f;
    ground->chunk_max_angle = 0.0f;
    ground->chunk_count = 1;
    ground->collapse_images = "data/collapse_masks/big/0.png";
    for (int32_t i = 0; i < 10; ++i) {
        mSystem->Update(1.0f / 60.0f);
    }
    // Ten more frames ran with a certain cut in each, so it is chunk_count that holds the number
    // at 1.
    EXPECT_EQ(ground->mChunkCount, 1) << "one cut, then no more";
    EXPECT_LT(Count("rock", 80, 20, 119, 59), 1600);
}

TEST_F(LooseGroundTest, LoosenedBlobIsOnlyTheHitMaterialAndFalls)
{
    Fill(80, 60, 40, 20, "rock");
    Fill(100, 60, 20, 20, "sand");
    bool loosened = false;
    // A call may loosen nothing and return false, so up to five are made, ending at the first
    // success.
    for (int32_t i = 0; i < 5 && !loosened; ++i) {
        loosened = LoosenCellsAroundRayHit({90.5f, 100.5f}, {0.0f, -60.0f}, 8, 3, 100);
    }
    ASSERT_TRUE(loosened);
    int32_t falling = 0;
    for (int32_t y = 60; y < 80; ++y) {
        for (int32_t x = 80; x < 120; ++x) {
            auto* cell = static_cast<grid::CLiquidCell*>(mWorld->GetChunkMap()->GetCell(x, y));
            if (cell && cell->mState == grid::kLiquidFalling) {
                EXPECT_EQ(cell->GetMaterial(), Material("rock"));
                // The ray goes up from y 100.5 and meets the lowest rock row at (90, 79). Reach is
                // a squared distance: (92, 77) gives 4 + 4 = 8 and is inside, (93, 79) gives 9 and
                // is not.
                EXPECT_LE((x - 90) * (x - 90) + (y - 79) * (y - 79), 8) << "within the blob's reach";
                falling += 1;
            }
        }
    }
    // Without this the checks inside the loop would pass even if no cell were falling.
    EXPECT_GT(falling, 0);
}

} // namespace
