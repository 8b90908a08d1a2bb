// Sprite components and their sprites: creation and placement, the per-frame copy of transform and look,
// requested rect animations with their frame events, the auto-killer, and what a copy takes over.

#include "as/as_test_support.h"
#include "component_framework/component_buffer.h"
#include "component_framework/entity_manager_templates.h"
#include "component_framework/entityserializer/entity_loading.h"
#include "component_framework/event_manager.h"
#include "component_updators/sprites/sprite_system.h"
#include "game_utils/actionscript/sprite.h"
#include "game_utils/actionscript/sprite_loader.h"
#include "game_utils/tween/tween.h"
#include "gameplay_utils/contexts/physics_context.h"
#include "gameplay_utils/sprites/sprite_layers.h"
#include "gameplay_utils/sprites/sprite_render_list.h"
#include "named_events_probe.h"
#include "support/data_set_root.h"
#include "support/log_capture.h"

#include <gtest/gtest.h>
#include <memory>

namespace {

using ZEF::Entity;

// The one step length for sprites, system and tweens. The frame counts in the tests rest on it: an
// animation frame of 0.1 s lasts 6 steps, and 0.05 s is 3.
constexpr float kFrame = 1.0f / 60.0f;

// Runs the sprite system against a real entity manager but without a graphics device. SetUp points
// the global SpriteLayers at the fixture's own render list and container sprites, so a test can
// look straight at where a new sprite landed. Sprites come into being when Give adds a component,
// Frame then plays one game step, and TearDown takes everything apart before the members go.
class SpriteSystemTest : public LogCapture
{
protected:
    void SetUp() override
    {
        LogCapture::SetUp();
        InitEntitySystem(false);
        mRoot = std::make_unique<DataSetRoot>();
        GetPhysicsContext() = PhysicsContext();
        // The manager comes before the system, which is built on the manager's raw pointer.
        mEntities = std::make_unique<ZEF::EntityManager>(GetGlobalEventManager());
        mSystem = std::make_unique<SpriteSystem>(GetGlobalEventManager(), mEntities.get());
        mSystem->InitSelf();
        // Eight frames of 0.1 s that do not loop, so "burn" comes to an end after 0.8 s. The
        // auto-killer test measures against that length.
        as::RectAnimation eight;
        eight.name = "burn";
        eight.frame_count = 8;
        eight.frame_width = 1;
        eight.frame_height = 1;
        eight.frame_wait = 0.1f;
        eight.loop = false;
        mEightFrames = {eight};
        SpriteLayers& layers = GetSpriteLayers();
        // Starts from a default set of layers, so that nothing an earlier test put into the global
        // one carries over.
        layers = SpriteLayers();
        layers.render_list = &mList;
        layers.ui_root = &mUi;
        layers.emissive = &mEmissive;
        layers.fog_of_war_hole = &mFog;
        // One sprite file of the test's own; the others load as they do without a graphics device.
        layers.make_sprite = [this](const std::string& file, int, int) {
            if (file == "textured.xml") {
                auto* sprite = new as::Sprite();
                // The texture is a member of the fixture and is lent to the sprite, which is what
                // sets this file apart from eight.xml in the smooth filtering cases.
                sprite->texture = &mTexture;
                return sprite;
            }
            if (file != "eight.xml") {
                // Asks a fresh SpriteLayers, which does not hold this lambda, so the call takes
                // the default way of loading and does not come back here.
                return SpriteLayers().MakeSprite(file, 0, 0);
            }
            auto* sprite = new as::Sprite();
            sprite->SetRectAnimations(&mEightFrames);
            return sprite;
        };
    }
    // The order matters. Components take their sprites out of mList when they are deleted, so the
    // entities go first and the deferred deletes are flushed while the layers still point at live
    // members. The globals are reset after that, because their pointers and the lambda's captured
    // this would otherwise outlast the fixture.
    void TearDown() override
    {
        mEntities->DestroyAllEntities();
        ZEF::FlushDeferredComponentDeletes();
        KillAllTweens();
        GetSpriteLayers() = SpriteLayers();
        GetPhysicsContext() = PhysicsContext();
        mEntities.reset();
        mSystem.reset();
        mRoot.reset();
        LogCapture::TearDown();
    }
    // Adds the component and hands its buffer to the system. The sprite is made during the adding,
    // as the tests read mSprite right after this call, so whatever the creation looks at (file,
    // animation, z_index, flags) has to be set before. Returning the component lets a caller set
    // later values in the same statement.
    SpriteComponent* Give(Entity* entity, SpriteComponent* component)
    {
        mEntities->AddComponent(entity, component, true);
        // The system does not get its buffer from the manager in this fixture, so it is passed in
        // by hand, or Update would have no components to work on.
        mSystem->SetComponentBuffer(mEntities->GetComponentBuffer(GetComponentTypeId<SpriteComponent>()));
        return component;
    }
    // Makes just the component, with no entity and no sprite yet. It has no owner until Give adds
    // it to an entity.
    SpriteComponent* Sprite(const std::string& file = "eight.xml")
    {
        auto* component = new SpriteComponent();
        component->image_file = file;
        return component;
    }
    // One game frame: the world step advances the sprites, then the system runs.
    void Frame(SpriteComponent* component)
    {
        // The sprite steps before the system, so an animation that ends in this step is seen by
        // the system in the same frame. With the order swapped the follow-up would start a frame
        // late. Other components' sprites are not advanced here, though the system updates them
        // too.
        if (component->mSprite) {
            component->mSprite->Update(kFrame);
        }
        mSystem->Update(kFrame);
    }

    std::unique_ptr<DataSetRoot> mRoot;
    std::unique_ptr<ZEF::EntityManager> mEntities;
    std::unique_ptr<SpriteSystem> mSystem;
    // Declared after mEntities and so destroyed before it. This is why TearDown has to empty the
    // manager itself and cannot leave that to the destructors.
    SpriteRenderList mList;
    as::Sprite mUi;
    as::Sprite mEmissive;
    as::Sprite mFog;
    // Kept in the fixture because the sprites are given its address.
    std::vector<as::RectAnimation> mEightFrames;
    as_test::FakeTexture mTexture{4, 4};
};

TEST_F(SpriteSystemTest, EntityFileSpritePlaysItsFlareThenTheFollowUpInTheFrameItEnds)
{
    Entity* brazier = LoadEntity("data/entities/props/brazier.xml", mEntities.get(), {100.0f, 0.0f});
    ASSERT_NE(brazier, nullptr);
    auto* component = mEntities->GetFirstComponent<SpriteComponent>(brazier);
    // An entity loaded from a file does not pass through Give, so the buffer is handed over here.
    mSystem->SetComponentBuffer(mEntities->GetComponentBuffer(GetComponentTypeId<SpriteComponent>()));
    ASSERT_NE(component->mSprite, nullptr);
    as::Sprite* sprite = component->mSprite;
    EXPECT_EQ(sprite->GetRectAnimationName(), "attack");
    ASSERT_EQ(mList.GetEntries().size(), 1u);
    EXPECT_EQ(mList.GetEntries()[0].depth, 0.8f);

    // Camera centre at the origin: the crackle (max_distance 100) is heard at exactly 100.
    NamedEvents events;
    int frames = 0;
    // The limit of 60 steps, one second, turns an animation that does not end into a failed
    // assertion and not an endless loop.
    while (!sprite->RectAnimationEnded() && frames < 60) {
        // Checked before each step, so the request must stay "attack" right up to the step in
        // which the flare ends.
        EXPECT_EQ(component->rect_animation, "attack") << frames;
        Frame(component);
        ++frames;
    }
    ASSERT_TRUE(sprite->RectAnimationEnded());
    EXPECT_EQ(sprite->GetRectAnimationName(), "stand") << "starts in the frame the flare passes its end";
    EXPECT_EQ(component->rect_animation, "stand");
    EXPECT_EQ(component->next_rect_animation, "");
    EXPECT_EQ(events.names, (std::vector<std::string>{"crackle"})) << "once, though frame 1 lasts 6 frames";

    // A little farther away the crackle is not heard.
    brazier->SetPosition({100.5f, 0.0f});
    // Asks for the flare again. The follow-up was used up at the end of the first run, so none is
    // waiting this time.
    component->rect_animation = "attack";
    events.names.clear();
    // 12 steps are 0.2 s, enough to get into frame 1, where the crackle belongs. Its absence
    // therefore comes from the distance: 100.5 is beyond 100 but well within 500.
    for (int i = 0; i < 12; ++i) {
        Frame(component);
    }
    EXPECT_EQ(events.names, (std::vector<std::string>{"hiss"})) << "frame 0's event within its default 500";
}

TEST_F(SpriteSystemTest, MissingAnimationHandsOverToTheFollowUpOneFrameLater)
{
    Entity* entity = mEntities->CreateEntity();
    SpriteComponent* component = Sprite("data/entities/props/brazier_sprite.xml");
    component->rect_animation = "walk";
    component->next_rect_animation = "attack";
    Give(entity, component);
    EXPECT_EQ(component->rect_animation, "attack") << "the creation hands over at once";
    // The creation has used up the first pair of requests, so both are set again to see how the
    // per-frame update treats the same situation.
    component->rect_animation = "walk";
    component->next_rect_animation = "attack";
    Frame(component);
    EXPECT_EQ(component->rect_animation, "attack");
    EXPECT_EQ(component->next_rect_animation, "");
    // Just the component's request has moved on in this frame. The sprite itself shows "stand" and
    // turns to "attack" in the next one.
    EXPECT_EQ(component->mSprite->GetRectAnimationName(), "stand");
    Frame(component);
    EXPECT_EQ(component->mSprite->GetRectAnimationName(), "attack");
}

TEST_F(SpriteSystemTest, PlacementFollowsTheComponentsChoiceOfDrawingPlace)
{
    // Two children in place beforehand make inserting at the front and appending give different
    // indices.
    mUi.AddChild(new as::Sprite());
    mUi.AddChild(new as::Sprite());
    struct Case
    {
        bool ui, emissive, fog, additive;
        float z;
        as::Sprite* parent;
        int index;
        int blend;
    };
    // The cases build on each other and their order counts. The first is appended behind the two
    // children (index 2), the second goes to the front and makes four, so the third is appended at
    // index 4. The second fog hole sprite has index 0 because it goes in front of the one from the
    // case before.
    const Case cases[] = {
        {true, true, true, false, -1.0f, &mUi, 2, 0},       // the UI root wins, -1 appends
        {true, false, false, false, 0.6f, &mUi, 0, 0},      // 0.6 inserts first
        {true, false, false, false, -1.5f, &mUi, 4, 0},     // -1 matches no position: appended
        {false, true, true, false, 0.0f, &mEmissive, 0, 0}, // emissive before the fog hole
        {false, false, true, false, 0.0f, &mFog, 0, 4},     // the fog hole's blend
        {false, false, true, true, 0.0f, &mFog, 0, 1},      // additive replaces it
        {false, false, false, false, 0.5f, nullptr, -1, 0}, // the render list
    };
    for (const Case& c : cases) {
        // All choices are made before Give, since the creation decides the parent and the blend
        // mode.
        SpriteComponent* component = Sprite();
        component->ui_is_parent = c.ui;
        component->emissive = c.emissive;
        component->fog_of_war_hole = c.fog;
        component->additive = c.additive;
        component->z_index = c.z;
        Give(mEntities->CreateEntity(), component);
        as::Sprite* sprite = component->mSprite;
        EXPECT_EQ(sprite->GetParent(), c.parent) << c.z;
        EXPECT_EQ(sprite->blend_mode, c.blend) << c.z;
        if (c.parent) {
            EXPECT_EQ(c.parent->GetChildren()[static_cast<size_t>(c.index)], sprite) << c.z;
            // A sprite has either a parent container or a render list entry, not both.
            EXPECT_EQ(component->mRenderList, nullptr);
        } else {
            EXPECT_EQ(component->mRenderList, &mList);
            EXPECT_EQ(mList.GetEntries().back().sprite, sprite);
            EXPECT_EQ(mList.GetEntries().back().depth, 0.5f);
        }
    }
}

TEST_F(SpriteSystemTest, SmoothAndTextSpritesKeepTheSmoothProgramInTheirListEntry)
{
    // The entry's filter and the sprite's own filter mode are separate values: a plain textured
    // sprite has 0 in its entry but 2 on the sprite.
    struct Case
    {
        const char* file;
        bool smooth, text;
        int program, filter, sprite_filter;
    };
    const Case cases[] = {
        {"textured.xml", true, false, 3, 1, 1},                       // smooth: linear
        {"textured.xml", false, false, kSpriteShaderSlotEmpty, 0, 2}, // plain: the entry stays empty
        {"eight.xml", true, false, kSpriteShaderSlotEmpty, 0, 2},     // smooth without a texture
        {"font.xml", false, true, 3, 2, 2},                           // text: nearest
    };
    for (const Case& c : cases) {
        SpriteComponent* component = Sprite(c.file);
        component->smooth_filtering = c.smooth;
        component->is_text_sprite = c.text;
        component->text = "hi";
        Give(mEntities->CreateEntity(), component);
        ASSERT_NE(component->mSprite, nullptr) << c.file;
        // The sprites of earlier cases stay in the list, so the entry of this case is the last
        // one.
        const SpriteShaderSlot& slot = mList.GetEntries().back().slots[0];
        EXPECT_EQ(slot.program, c.program) << c.file << c.smooth << c.text;
        EXPECT_EQ(slot.filter, c.filter) << c.file << c.smooth << c.text;
        EXPECT_EQ(slot.until_frame, kSpriteShaderSlotForever);
        EXPECT_EQ(component->mSprite->texture_filter_mode, c.sprite_filter) << c.file << c.smooth;
    }
}

// A held item's sprite goes just in front of its holder's character sprites (the nearest of them), a
// positive offset behind the farthest; without such sprites it keeps its own depth.
TEST_F(SpriteSystemTest, ASpriteTakesItsDepthFromAnotherEntitysTaggedSprites)
{
    Entity* holder = mEntities->CreateEntity();
    for (float depth : {1.0f, 0.5f}) {
        SpriteComponent* body = Give(holder, Sprite());
        body->AddTag("character");
        // Setting the depth after Give is enough here, because the depth function reads z_index
        // from the component and no frame has to run.
        body->z_index = depth;
    }
    Give(holder, Sprite())->z_index = 0.1f; // not a character sprite
    Entity* item = mEntities->CreateEntity();
    SpriteComponent* held = Give(item, Sprite());
    held->z_index = 3.0f;
    // The nearest character sprite is at 0.5 and the farthest at 1.0. The negative offset counts
    // from the nearest, 0.5 - 0.005 = 0.495, and the positive one below from the farthest, 1.0 +
    // 0.25 = 1.25. The untagged sprite at 0.1 has no say in either.
    SetSpriteZIndexRelativeTo(mEntities.get(), held, holder, "character", -0.005f);
    EXPECT_FLOAT_EQ(held->z_index, 0.495f);
    SetSpriteZIndexRelativeTo(mEntities.get(), held, holder, "character", 0.25f);
    EXPECT_FLOAT_EQ(held->z_index, 1.25f);
    // Without a tag the sprite at 0.1 counts as well and is now the nearest: 0.1 - 0.005 = 0.095.
    SetSpriteZIndexRelativeTo(mEntities.get(), held, holder, "", -0.005f);
    EXPECT_FLOAT_EQ(held->z_index, 0.095f) << "an empty tag takes every sprite";
    Entity* bare = mEntities->CreateEntity();
    // The holder has no sprites at all, so the depth from the call before is left as it was.
    SetSpriteZIndexRelativeTo(mEntities.get(), held, bare, "character", -0.005f);
    EXPECT_FLOAT_EQ(held->z_index, 0.095f);
}

TEST_F(SpriteSystemTest, EachFrameCopiesTransformOffsetAlphaAndVisibility)
{
    Entity* entity = mEntities->CreateEntity();
    entity->SetPosition({10.0f, 20.0f});
    entity->SetRotation(kuvo::math::CMat22::FromAngle(1.0f));
    entity->SetScale({2.0f, 3.0f});
    SpriteComponent* follows = Give(entity, Sprite());
    // Expected x is 10 + 10 = 20. Were the offset scaled by the entity's 2.0, it would be 30.
    follows->transform_offset = {10.0f, 0.0f};
    // Above 1 on purpose, as -0.2 below is under 0: the component keeps any value, and the sprite
    // gets it clamped to 0..1.
    follows->alpha = 1.7f;
    follows->offset_x = 0.5f;
    SpriteComponent* stays = Give(entity, Sprite());
    stays->update_transform = false;
    stays->has_special_scale = true;
    stays->alpha = -0.2f;
    // One call covers both components, since the system's update goes over the whole buffer.
    Frame(follows);
    as::Sprite& moved = *follows->mSprite;
    EXPECT_EQ(moved.GetX(), 20.0f) << "the offset is not turned with the entity";
    EXPECT_EQ(moved.GetY(), 20.0f);
    EXPECT_FLOAT_EQ(moved.GetRotation(), 1.0f);
    EXPECT_EQ(moved.GetScaleY(), 3.0f);
    EXPECT_EQ(moved.GetAlpha(), 1.0f);
    EXPECT_EQ(moved.centre_offset.x, 0.5f);
    EXPECT_EQ(moved.centre_offset.y, 0.0f);
    as::Sprite& still = *stays->mSprite;
    EXPECT_EQ(still.GetX(), 0.0f);
    EXPECT_EQ(still.GetScaleX(), 1.0f) << "special scale needs update_transform";
    EXPECT_EQ(still.GetAlpha(), 0.0f);

    // A disabled component's sprite stays hidden whatever visible says.
    follows->SetEnabled(entity, false);
    EXPECT_FALSE(moved.visible);
    follows->visible = true;
    Frame(follows);
    EXPECT_FALSE(moved.visible);
    // No Frame follows: enabling shows the sprite at once, as disabling hid it at once.
    follows->SetEnabled(entity, true);
    EXPECT_TRUE(moved.visible);
}

TEST_F(SpriteSystemTest, AutoKillerEndsTheEntityAfterTheAnimationOrAtOnce)
{
    struct Case
    {
        const char* file;
        const char* animation;
        int not_before;
        int by;
    };
    // Frames of 1/60 s: 8 x 0.1 s is 48 of them (49 with the float sum's rounding); 0.05 s is 3.
    const Case cases[] = {{"eight.xml", "burn", 47, 49}, {"eight.xml", "", 2, 3}};
    for (const Case& c : cases) {
        Entity* entity = mEntities->CreateEntity();
        SpriteComponent* component = Sprite(c.file);
        component->rect_animation = c.animation;
        component->kill_entity_after_finished = true;
        Give(entity, component);
        // Just the tweens are advanced, not the system, so the kill must come from a tween started
        // at creation. After 47 steps (0.783 s) the burning entity still lives and by 49 it is
        // killed; without an animation it lives after 2 steps and is killed by the third.
        int step = 0;
        for (; step < c.not_before; ++step) {
            UpdateAllTweens(kFrame);
        }
        EXPECT_FALSE(entity->IsKilled()) << c.animation;
        for (; step < c.by; ++step) {
            UpdateAllTweens(kFrame);
        }
        EXPECT_TRUE(entity->IsKilled()) << c.animation;
    }
}

TEST_F(SpriteSystemTest, ChangedImageIsRemadeByTheCreationPassWithANewEntry)
{
    SpriteComponent* component = Give(mEntities->CreateEntity(), Sprite());
    as::Sprite* first = component->mSprite;
    const int first_id = component->mRenderListHandle;
    // Calling the creation again with an unchanged file leaves the sprite alone, even with a null
    // entity.
    SpriteSystem::CreateSprite(nullptr, component);
    EXPECT_EQ(component->mSprite, first) << "the same file is not made again";
    component->image_file = "data/entities/props/brazier_sprite.xml";
    mSystem->PeriodicUpdateComponent(mEntities->GetEntities()[0], component);
    // Compares handles and not sprite pointers, because a new sprite may be allocated at the
    // address of the old one.
    EXPECT_NE(component->mRenderListHandle, first_id);
    // A single entry shows that the old one was taken out when the new one came in.
    ASSERT_EQ(mList.GetEntries().size(), 1u);
    EXPECT_EQ(mList.GetEntries()[0].sprite, component->mSprite);
}

TEST_F(SpriteSystemTest, CloneMakesItsOwnSpriteAndEachGoesWithItsOwnComponent)
{
    Entity* source = mEntities->CreateEntity();
    SpriteComponent* original = Give(source, Sprite());
    Entity* clone = mEntities->CloneEntity(source);
    auto* copy = mEntities->GetFirstComponent<SpriteComponent>(clone);
    ASSERT_NE(copy->mSprite, nullptr);
    EXPECT_NE(copy->mSprite, original->mSprite);
    EXPECT_EQ(mList.GetEntries().size(), 2u);
    mEntities->DestroyEntity(source);
    // Destroying an entity defers the deletion of its components, and the list entry goes with the
    // component. The list is therefore looked at after the flush.
    ZEF::FlushDeferredComponentDeletes();
    ASSERT_EQ(mList.GetEntries().size(), 1u);
    EXPECT_EQ(mList.GetEntries()[0].sprite, copy->mSprite);
    mEntities->DestroyEntity(clone);
    ZEF::FlushDeferredComponentDeletes();
    EXPECT_TRUE(mList.GetEntries().empty());
}

TEST(SpriteComponentRecord, CopyTakesTheLookButNotTheSpriteOrItsRenderListEntry)
{
    InitEntitySystem(false);
    // Declared before the components that point at them, so both outlive those components.
    as::Sprite sprite;
    SpriteRenderList list;
    SpriteComponent source;
    source.image_file = "data/props/torch.xml";
    source.z_index = 0.5f;
    source.mSprite = &sprite;
    source.mRenderList = &list;
    source.mRenderListHandle = 7;
    SpriteComponent copy;
    copy.CopyFrom(&source);
    EXPECT_EQ(copy.image_file, source.image_file);
    EXPECT_EQ(copy.z_index, 0.5f);
    EXPECT_EQ(copy.mSprite, nullptr);
    EXPECT_EQ(copy.mRenderList, nullptr);
    // -1 is the handle of a component without a list entry. Had the copy kept 7, two components
    // would lay claim to the same entry.
    EXPECT_EQ(copy.mRenderListHandle, -1);
}

} // namespace
