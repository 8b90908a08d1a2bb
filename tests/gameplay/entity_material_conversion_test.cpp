// Turning an entity into a material: its bodies of cells change material cell by cell, the entity stays.

#include "gameplay_utils/entity_material_conversion.h"
#include "physics/physics_bridge.h"
#include "physics/physics_world.h"
#include "physics_systems_fixture.h"

#include <gtest/gtest.h>

namespace {

using EntityMaterialConversionTest = PhysicsSystemsFixture;

TEST_F(EntityMaterialConversionTest, EveryCellOfTheEntitysBodyTakesTheMaterialAndTheEntityStays)
{
    ZEF::Entity* crate = Load("data/entities/props/crate.xml", 200.0f, 200.0f);
    ASSERT_NE(crate, nullptr);
    auto* body = mEntities->GetFirstComponentIncludingDisabled<PhysicsBodyComponent>(crate);
    ASSERT_NE(body->mBody, nullptr);
    const b2Body* before = body->mBody;
    const int32_t gold = Material("gold_box2d");
    ASSERT_GE(gold, 0);

    ConvertEntityToMaterial(mEntities.get(), crate, gold);

    EXPECT_EQ(body->mBody, before) << "the same body, only its cells change";
    const auto& cells = GetPhysicsBridge(body->mBody)->mCells;
    ASSERT_FALSE(cells.empty());
    for (auto* cell : cells) {
        ASSERT_EQ(cell->GetCellData(), mMaterials.GetCellData(gold));
    }
    EXPECT_FALSE(crate->IsKilled());
}

TEST_F(EntityMaterialConversionTest, NoEntityNoBodiesOrNoRigidBodyWorldChangeNothing)
{
    ZEF::Entity* crate = Load("data/entities/props/crate.xml", 200.0f, 200.0f);
    auto* body = mEntities->GetFirstComponentIncludingDisabled<PhysicsBodyComponent>(crate);
    ASSERT_NE(body->mBody, nullptr);
    const auto* wood = GetPhysicsBridge(body->mBody)->mCells.front()->GetCellData();
    ConvertEntityToMaterial(mEntities.get(), nullptr, Material("gold_box2d"));
    ConvertEntityToMaterial(mEntities.get(), mEntities->CreateEntity(), Material("gold_box2d"));
    GetPhysicsContext().bodies = nullptr;
    ConvertEntityToMaterial(mEntities.get(), crate, Material("gold_box2d"));
    GetPhysicsContext().bodies = mBodies.get();
    EXPECT_EQ(GetPhysicsBridge(body->mBody)->mCells.front()->GetCellData(), wood);
}

} // namespace
