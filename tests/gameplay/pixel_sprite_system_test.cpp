// Pixel-sprite components and their sprites: made from the image when added, listed with the game
// world, following the entity unless a body carries them, killing the entity once emptied, saved in the
// component's binary record and never shared by a copy.

#include "as/as_test_support.h"
#include "component_framework/component_buffer.h"
#include "component_framework/entity_manager_templates.h"
#include "component_framework/event_manager.h"
#include "component_framework/message_handler.h"
#include "component_framework/message_types_combat.h"
#include "component_updators/sprites/pixel_sprite_system.h"
#include "grid/cells/cell_factory.h"
#include "reflection/serializer.h"
#include "support/data_set_root.h"
#include "support/log_capture.h"
#include "zoru/image_file.h"
#include "support/data_set_materials.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace {

using ZEF::Entity;

// Both the key under which the platform's texture size is set and the path that the pixel order
// test loads directly.
constexpr char kTree[] = "data/vegetation/tree_1.png"; // 15 x 30

// Joins each death's text and damage type bits into one string, so a single comparison checks the
// wording, the bits and the number of deaths.
struct Deaths : public IMessageHandler<Message_Death>
{
    void HandleMessage(ZEF::Entity* /*entity*/, Message_Death* message) override
    {
        messages.push_back(message->damage_message + " " + std::to_string(message->damage_type_bit_field));
    }
    std::vector<std::string> messages;
};

class PixelSpriteSystemTest : public LogCapture
{
protected:
    // The hooks are filled before the entity manager and the system exist, so the first sprite
    // made already finds its materials and its list.
    void SetUp() override
    {
        LogCapture::SetUp();
        InitEntitySystem(false);
        DataSetMaterials();
        mPlatform = std::make_unique<as_test::TestPlatform>();
        mRoot = std::make_unique<DataSetRoot>();
        mPlatform->graphics.texture_sizes[kTree] = {15, 30};
        PixelSpriteHooks& hooks = GetPixelSpriteHooks();
        hooks = {};
        hooks.cells = &DataSetMaterials();
        hooks.add = [this](PixelSprite* sprite) { listed.push_back(sprite); };
        // Reports whether the sprite was listed. An unknown sprite gives false and leaves the list
        // as it was.
        hooks.remove = [this](PixelSprite* sprite) {
            auto it = std::find(listed.begin(), listed.end(), sprite);
            if (it == listed.end()) {
                return false;
            }
            listed.erase(it);
            return true;
        };
        mEntities = std::make_unique<ZEF::EntityManager>(GetGlobalEventManager());
        mSystem = std::make_unique<PixelSpriteSystem>(GetGlobalEventManager(), mEntities.get());
        mSystem->InitSelf();
    }
    // Entities go first and the deferred deletes are flushed while the hooks still stand, because
    // a component being deleted takes its sprite out through the remove hook. The hooks capture
    // this fixture, so they are cleared before it ends.
    void TearDown() override
    {
        mEntities->DestroyAllEntities();
        ZEF::FlushDeferredComponentDeletes();
        mEntities.reset();
        GetPixelSpriteHooks() = {};
        mRoot.reset();
        mPlatform.reset();
        mSystem.reset();
        LogCapture::TearDown();
    }
    // Adds a component made with new, which the tests never delete themselves, then hands the
    // system the buffer of that type. The sprite is there on return, without an Update.
    PixelSpriteComponent* Give(Entity* entity, PixelSpriteComponent* component)
    {
        mEntities->AddComponent(entity, component, true);
        mSystem->SetComponentBuffer(
            mEntities->GetComponentBuffer(GetComponentTypeId<PixelSpriteComponent>()));
        return component;
    }
    // The anchor is the middle column (7 of 0..14) and the bottom row (29 of 0..29) of the image,
    // so the entity's position is the tree's foot. The caller must pass the result on to Give.
    PixelSpriteComponent* Tree()
    {
        auto* component = new PixelSpriteComponent();
        component->image_file = kTree;
        component->anchor_x = 7;
        component->anchor_y = 29;
        component->material = "sand";
        component->diggable = false;
        component->create_box2d_bodies = true;
        return component;
    }
    // The position is set before any component is added, so a new sprite starts where its entity
    // stands.
    Entity* EntityAt(float x, float y)
    {
        Entity* entity = mEntities->CreateEntity();
        entity->SetPosition({x, y});
        return entity;
    }

    // Borrowed pointers in the order they were added; the sprites belong to their components.
    std::vector<PixelSprite*> listed;
    std::unique_ptr<as_test::TestPlatform> mPlatform;
    std::unique_ptr<DataSetRoot> mRoot;
    std::unique_ptr<ZEF::EntityManager> mEntities;
    std::unique_ptr<PixelSpriteSystem> mSystem;
};

TEST_F(PixelSpriteSystemTest, AddedComponentMakesItsListedSpriteFromTheImage)
{
    Entity* entity = EntityAt(100.0f, 200.0f);
    PixelSpriteComponent* component = Give(entity, Tree());
    PixelSprite* sprite = component->mPixelSprite;
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->GetFilename(), kTree);
    ASSERT_NE(sprite->image_data, nullptr);
    EXPECT_EQ(sprite->image_data->GetWidth(), 15);
    // The offset comes from the component's anchor_y, not from half the image's height, which
    // would be 15.
    EXPECT_FLOAT_EQ(sprite->centre_offset.y, 29.0f);
    EXPECT_FLOAT_EQ(sprite->GetX(), 100.0f);
    EXPECT_EQ(sprite->mMaterial, DataSetMaterials().GetType("sand"));
    EXPECT_FALSE(sprite->mDiggable);
    EXPECT_EQ(sprite->mCreateRigidBodies, 1);
    EXPECT_EQ(listed, std::vector<PixelSprite*>{sprite});

    // No image, no sprite; a sprite set before the component is added is only adopted.
    EXPECT_EQ(Give(EntityAt(0.0f, 0.0f), new PixelSpriteComponent())->mPixelSprite, nullptr);
    // It names an image as well, so the test shows that a sprite already present stops a second
    // one from being made.
    auto* adopted = new PixelSpriteComponent();
    adopted->image_file = kTree;
    adopted->mPixelSprite = new PixelSprite();
    PixelSprite* own = adopted->mPixelSprite;
    EXPECT_EQ(Give(EntityAt(0.0f, 0.0f), adopted)->mPixelSprite, own);
    // Still just the tree's sprite: adopting one does not list it.
    EXPECT_EQ(listed.size(), 1u);

    // The component owns its sprite: removing it takes the sprite out of the list.
    mEntities->DestroyEntity(entity);
    // Destroying an entity leaves its components to a deferred delete, so the list can be checked
    // only after this flush.
    ZEF::FlushDeferredComponentDeletes();
    EXPECT_TRUE(listed.empty());
}

TEST_F(PixelSpriteSystemTest, TheSpritesPixelsTakeTheTexturesOrderRedLowest)
{
    // An edit uploads the pixels as the texture: the file's red must land in the lowest byte, for the
    // second sprite of a file (whose picture the cache holds by then) as for the first.
    Give(EntityAt(0.0f, 0.0f), Tree());
    PixelSprite* sprite = Give(EntityAt(0.0f, 0.0f), Tree())->mPixelSprite;
    ASSERT_NE(sprite->image_data, nullptr);
    kuvo::CArray2D<uint32_t> file;
    ASSERT_TRUE(zoru::LoadImage(kTree, file, true));
    int32_t coloured = 0;
    for (int32_t i = 0; i < file.GetWidth() * file.GetHeight(); ++i) {
        const uint32_t argb = file.GetData()[i];
        // Swaps red and blue and keeps alpha and green in place: 0xFF112233 becomes 0xFF332211.
        const uint32_t red_lowest = (argb & 0xFF00FF00u) | ((argb >> 16) & 0xFFu) | ((argb & 0xFFu) << 16);
        ASSERT_EQ(sprite->image_data->GetData()[i], red_lowest) << i;
        // Counts the pixels whose red and blue differ. In a picture without such pixels the swap
        // changes nothing, and the comparison above would pass in either order.
        coloured += ((argb >> 16) & 0xFFu) != (argb & 0xFFu) ? 1 : 0;
    }
    EXPECT_GT(coloured, 0) << "the picture must tell red from blue";
}

TEST_F(PixelSpriteSystemTest, FreeSpriteFollowsItsEntityAndAnEmptiedOneKillsIt)
{
    // Made before the updates so that it is there to hear the death.
    Deaths deaths;
    Entity* entity = EntityAt(10.0f, 10.0f);
    PixelSpriteComponent* component = Give(entity, Tree());
    Entity* keeper = EntityAt(0.0f, 0.0f);
    PixelSpriteComponent* kept = Give(keeper, Tree());
    // The control case: its sprite is emptied in the same way, but its entity must live on.
    kept->kill_when_sprite_dies = false;
    // Moved after the sprite was made, so only the Update can bring the sprite along.
    entity->SetPosition({30.0f, 40.0f});
    mSystem->Update(1.0f / 60.0f);
    EXPECT_FLOAT_EQ(component->mPixelSprite->GetX(), 30.0f);
    EXPECT_FLOAT_EQ(component->mPixelSprite->GetY(), 40.0f);
    EXPECT_FALSE(entity->IsKilled());

    // Set by hand in place of removing the pixels one by one; the next Update acts on the flag.
    component->mPixelSprite->mEmptied = true;
    kept->mPixelSprite->mEmptied = true;
    mSystem->Update(1.0f / 60.0f);
    // The killed entity is gone after the system's loop; the other stays.
    const std::vector<Entity*>& alive = mEntities->GetEntities();
    // The entity may be deleted by now, so its pointer is only compared, never followed.
    EXPECT_EQ(std::count(alive.begin(), alive.end(), entity), 0);
    EXPECT_EQ(std::count(alive.begin(), alive.end(), keeper), 1);
    // Exactly one death: the keeper's emptied sprite sends no message.
    EXPECT_EQ(deaths.messages, std::vector<std::string>{"pixel sprite destroyed 512"});
}

TEST_F(PixelSpriteSystemTest, BinaryRecordBringsTheSpriteBackWithoutMakingItAgain)
{
    PixelSpriteComponent* component = Give(EntityAt(5.0f, 6.0f), Tree());
    // A value that neither the image nor the component's settings could supply, so it can only
    // come back through the record.
    component->mPixelSprite->SetRotation(0.5f);
    network_utils::CSerialSaver saver;
    component->Serialize(&saver);

    auto* loaded = new PixelSpriteComponent();
    network_utils::CSerialLoader loader(saver.mBuffer);
    loaded->Serialize(&loader);
    ASSERT_FALSE(loader.HasFailed());
    ASSERT_NE(loaded->mPixelSprite, nullptr);
    loaded->material = "soil"; // the record's sprite keeps its own material
    PixelSprite* sprite = loaded->mPixelSprite;
    // The entity stands away from the recorded (5, 6). The sprite's x of 5 below shows that adding
    // the component leaves the loaded sprite in place; no Update runs here to make it follow.
    Give(EntityAt(50.0f, 60.0f), loaded);
    EXPECT_EQ(loaded->mPixelSprite, sprite);
    EXPECT_EQ(sprite->mMaterial, DataSetMaterials().GetType("sand"));
    EXPECT_FLOAT_EQ(sprite->GetX(), 5.0f);
    EXPECT_NEAR(sprite->GetRotation(), 0.5f, 1e-5f);
    EXPECT_EQ(sprite->mAnchorY, 29);
    // The source's sprite and the loaded one. Unlike the sprite adopted in the first test, one
    // that comes from a record is listed.
    EXPECT_EQ(listed.size(), 2u);
    // Never edited, it saved no pixels of its own; it reads the file's back, to be carved again.
    ASSERT_NE(sprite->image_data, nullptr);
    EXPECT_EQ(sprite->image_data->GetWidth(), 15);
    const as::SpriteImage& original = *component->mPixelSprite->image_data;
    EXPECT_TRUE(std::equal(original.GetData(),
                           original.GetData() + original.GetWidth() * original.GetHeight(),
                           sprite->image_data->GetData()));

    // A component without a sprite writes a record that reads back as none.
    PixelSpriteComponent empty;
    network_utils::CSerialSaver empty_saver;
    empty.Serialize(&empty_saver);
    PixelSpriteComponent empty_loaded;
    network_utils::CSerialLoader empty_loader(empty_saver.mBuffer);
    empty_loaded.Serialize(&empty_loader);
    // Having no sprite is a valid record, not a read error, so both the loader's state and the
    // null pointer are checked.
    EXPECT_FALSE(empty_loader.HasFailed());
    EXPECT_EQ(empty_loaded.mPixelSprite, nullptr);
}

TEST_F(PixelSpriteSystemTest, CopiedComponentMakesASpriteOfItsOwn)
{
    PixelSpriteComponent* source = Give(EntityAt(1.0f, 2.0f), Tree());
    auto* copy = new PixelSpriteComponent();
    // Copies the settings but not the sprite pointer. Each component owns its sprite, so a shared
    // one would have two owners.
    copy->CopyFrom(source);
    EXPECT_EQ(copy->mPixelSprite, nullptr);
    EXPECT_EQ(copy->image_file, kTree);
    // With the pointer null and image_file copied, adding the copy builds a sprite just as it does
    // for a fresh component.
    Give(EntityAt(3.0f, 4.0f), copy);
    ASSERT_NE(copy->mPixelSprite, nullptr);
    EXPECT_NE(copy->mPixelSprite, source->mPixelSprite);
}

} // namespace
