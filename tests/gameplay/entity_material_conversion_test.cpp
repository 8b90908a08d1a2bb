// Turning an entity into a material: its bodies of cells change material cell by cell, what its sprites
// show is put into the world as the material, the entity stays.

#include "components/sprites/sprite_component.h"
#include "game_utils/actionscript/sprite.h"
#include "gameplay_utils/services/entity_material_conversion.h"
#include "physics/bridge/physics_bridge.h"
#include "physics/rigid_bodies/physics_world.h"
#include "physics_systems_fixture.h"

#include <gtest/gtest.h>

namespace {

// Makes entities with a small sprite and reads the world back cell by cell. The sprites belong to
// the fixture while the components hold plain pointers to them, so both are listed here and
// separated at the end.
class EntityMaterialConversionTest : public PhysicsSystemsFixture
{
protected:
    void TearDown() override
    {
        // This has to come before the base TearDown, while the listed components can still be
        // written to.
        for (SpriteComponent* component : mSpriteComponents) {
            component->mSprite = nullptr; // the test owns the sprites
        }
        PhysicsSystemsFixture::TearDown();
    }
    // An entity whose sprite shows a 3 x 2 block from (100, 100), its last pixel transparent.
    ZEF::Entity* SpriteEntity(float angle = 0.0f)
    {
        ZEF::Entity* entity = mEntities->CreateEntity();
        auto sprite = std::make_unique<as::Sprite>();
        sprite->image_data = std::make_shared<as::SpriteImage>(3, 2);
        // Pixels are stored row by row, so these five are the whole top row and the first two of
        // the second. Index 5 is the pixel (2, 1), which falls on (102, 101) in the world.
        for (int i = 0; i < 5; ++i) {
            sprite->image_data->GetData()[i] = 0xFF3080C0u;
        }
        sprite->SetPosition(100.0f, 100.0f);
        sprite->SetRotation(angle);
        auto* component = new SpriteComponent();
        // Moving the unique_ptr into mSprites below doesn't move the sprite, so this pointer stays
        // valid.
        component->mSprite = sprite.get();
        mEntities->AddComponent(entity, component, true);
        mSprites.push_back(std::move(sprite));
        mSpriteComponents.push_back(component);
        return entity;
    }
    // Gives -1 for an empty place, which keeps it apart from the material ids the tests stamp.
    int32_t MaterialAt(int32_t x, int32_t y)
    {
        grid::ICell* cell = mWorld->GetChunkMap()->GetCell(x, y);
        return cell ? cell->GetMaterial() : -1;
    }

    std::vector<std::unique_ptr<as::Sprite>> mSprites;
    std::vector<SpriteComponent*> mSpriteComponents;
};

TEST_F(EntityMaterialConversionTest, EveryCellOfTheEntitysBodyTakesTheMaterialAndTheEntityStays)
{
    ZEF::Entity* crate = Load("data/entities/props/crate.xml", 200.0f, 200.0f);
    ASSERT_NE(crate, nullptr);
    auto* body = mEntities->GetFirstComponentIncludingDisabled<PhysicsBodyComponent>(crate);
    ASSERT_NE(body->mBody, nullptr);
    // Kept to show that the conversion works on the existing body and doesn't build another in its
    // place.
    const b2Body* before = body->mBody;
    const int32_t gold = Material("gold_box2d");
    // A negative material id converts nothing, so the checks below would have no meaning with one.
    ASSERT_GE(gold, 0);

    ConvertEntityToMaterial(mEntities.get(), crate, gold);

    EXPECT_EQ(body->mBody, before) << "the same body, only its cells change";
    const auto& cells = GetPhysicsBridge(body->mBody)->mCells;
    // With no cells the loop would pass without checking anything.
    ASSERT_FALSE(cells.empty());
    for (auto* cell : cells) {
        // Cells refer to their material's shared data, so comparing the pointers is enough.
        ASSERT_EQ(cell->GetCellData(), mMaterials.GetCellData(gold));
    }
    EXPECT_FALSE(crate->IsKilled());
}

TEST_F(EntityMaterialConversionTest, NoEntityNoBodiesOrNoRigidBodyWorldChangeNothing)
{
    ZEF::Entity* crate = Load("data/entities/props/crate.xml", 200.0f, 200.0f);
    auto* body = mEntities->GetFirstComponentIncludingDisabled<PhysicsBodyComponent>(crate);
    ASSERT_NE(body->mBody, nullptr);
    // The crate's material data before any call, to compare with at the end.
    const auto* wood = GetPhysicsBridge(body->mBody)->mCells.front()->GetCellData();
    ConvertEntityToMaterial(mEntities.get(), nullptr, Material("gold_box2d"));
    // An entity without components has neither bodies nor sprites to convert.
    ConvertEntityToMaterial(mEntities.get(), mEntities->CreateEntity(), Material("gold_box2d"));
    // Takes the rigid body world out of the context for one call. It is put back straight after,
    // so the rest of the test runs with the context as it was.
    GetPhysicsContext().bodies = nullptr;
    ConvertEntityToMaterial(mEntities.get(), crate, Material("gold_box2d"));
    GetPhysicsContext().bodies = mBodies.get();
    EXPECT_EQ(GetPhysicsBridge(body->mBody)->mCells.front()->GetCellData(), wood);
}

// A body that the cell world destroyed is gone before its component hears of it in the next body pass;
// its memory may hold a body made since, which is not the entity's to convert.
TEST_F(EntityMaterialConversionTest, ABodyGoneAlreadyIsNotConverted)
{
    ZEF::Entity* crate = Load("data/entities/props/crate.xml", 200.0f, 200.0f);
    Frame();
    // Destroys the body behind the component's back. No frame runs after this, so the component
    // has not been told and still holds the old pointer.
    ASSERT_TRUE(mWorld->ReleaseBody(mEntities->GetFirstComponent<PhysicsBodyComponent>(crate)->mBody));
    // Made right after the release, so that its body may be placed in the memory just freed. The
    // old crate's pointer could then lead to this body.
    ZEF::Entity* newer = Load("data/entities/props/crate.xml", 300.0f, 200.0f);
    const b2Body* newer_body = mEntities->GetFirstComponent<PhysicsBodyComponent>(newer)->mBody;
    const auto* wood = GetPhysicsBridge(newer_body)->mCells.front()->GetCellData();
    ConvertEntityToMaterial(mEntities.get(), crate, Material("gold_box2d"));
    // Had the stale pointer been followed to the reused memory, these cells would now be gold.
    for (auto* cell : GetPhysicsBridge(newer_body)->mCells) {
        ASSERT_EQ(cell->GetCellData(), wood);
    }
}

TEST_F(EntityMaterialConversionTest, ASpritesDrawnPixelsBecomeLooseCellsOnlyWhereTheWorldIsEmpty)
{
    // One cell of water under the middle pixel of the sprite's top row.
    Fill(101, 100, 1, 1, "water");
    const int32_t sand = Material("sand");
    ConvertEntityToMaterial(mEntities.get(), SpriteEntity(), sand);

    // The five drawn pixels less the one where the water stands.
    for (const auto& [x, y] :
         std::vector<std::pair<int, int>>{{100, 100}, {102, 100}, {100, 101}, {101, 101}}) {
        EXPECT_EQ(MaterialAt(x, y), sand) << x << ", " << y;
    }
    EXPECT_EQ(MaterialAt(101, 100), Material("water")) << "a loose stamp keeps what is there";
    EXPECT_EQ(MaterialAt(102, 101), -1) << "a transparent pixel puts nothing";
    // One past the sprite's width of three, so nothing is stamped beyond its edge.
    EXPECT_EQ(MaterialAt(103, 100), -1);
}

TEST_F(EntityMaterialConversionTest, ASolidMaterialMakesOneBodyOfTheDrawnPixelsAndTurnsWithTheSprite)
{
    Fill(101, 100, 1, 1, "water");
    // Compared as a difference, so the check is that exactly one body was added for all the pixels
    // together.
    const size_t before = mBodies->GetBodies().size();
    ConvertEntityToMaterial(mEntities.get(), SpriteEntity(), Material("gold_box2d"));
    ASSERT_EQ(mBodies->GetBodies().size(), before + 1);
    // The newest body is at the end of the list.
    b2Body* statue = mBodies->GetBodies().back();
    // All five drawn pixels are in the body, including (101, 100), where a loose material would
    // have left the water.
    EXPECT_EQ(GetPhysicsBridge(statue)->mCells.size(), 5u) << "the water under it was cleared";
    for (auto* cell : GetPhysicsBridge(statue)->mCells) {
        EXPECT_EQ(cell->GetCellData(), mMaterials.GetCellData("gold_box2d"));
    }

    // A quarter turn: the three pixels of the top row stand in the column left of the origin.
    ConvertEntityToMaterial(mEntities.get(), SpriteEntity(1.5707964f), Material("sand"));
    // The turn takes an offset (x, y) to (-y, x). The centre of the first pixel, (0.5, 0.5), goes
    // to (-0.5, 0.5), which is cell (99, 100), and the next two follow at y = 101 and 102.
    for (int32_t y = 100; y <= 102; ++y) {
        EXPECT_EQ(MaterialAt(99, y), Material("sand")) << y;
    }
}

TEST_F(EntityMaterialConversionTest, DisabledSpritesAirAndUnknownMaterialsStampNothing)
{
    ZEF::Entity* hidden = SpriteEntity();
    // The sprite is still attached and has its pixels, so being disabled is the one thing that
    // rules it out.
    mSpriteComponents.back()->SetEnabled(hidden, false);
    ConvertEntityToMaterial(mEntities.get(), hidden, Material("sand"));
    ZEF::Entity* shown = SpriteEntity();
    // Material 0 is air and -1 is no material, and neither is stamped from a sprite that is
    // otherwise fit for it.
    ConvertEntityToMaterial(mEntities.get(), shown, 0);
    ConvertEntityToMaterial(mEntities.get(), shown, -1);
    // This call converts bodies alone: a valid material and an enabled sprite still put nothing
    // into the world.
    ConvertEntityBodiesToMaterial(mEntities.get(), shown, Material("sand"));
    // The sprites all draw a pixel at (100, 100), so this one cell would show a stamp from any of
    // the calls above.
    EXPECT_EQ(MaterialAt(100, 100), -1);
    EXPECT_TRUE(mBodies->GetBodies().empty());
}

} // namespace
