// The sprite animator's queue of requests, its on-finished events and surface-free update; the offset
// animator's sway; and the auto-killer that ends an entity after its time.

#include "component_framework/component_buffer.h"
#include "component_framework/entity_manager_templates.h"
#include "component_framework/event_manager.h"
#include "component_framework/message_handler.h"
#include "component_framework/message_types_world.h"
#include "component_updators/sprites/entity_auto_killer.h"
#include "component_updators/sprites/sprite_animator_system.h"
#include "component_updators/sprites/sprite_offset_animator_system.h"
#include "game_utils/actionscript/sprite.h"
#include "gameplay_utils/contexts/physics_context.h"
#include "named_events_probe.h"
#include "support/log_capture.h"

#include <cmath>
#include <gtest/gtest.h>
#include <memory>

namespace {

using ZEF::Entity;

// Plays small hand-made animations through the sprite animator and watches its queue of requests.
// PlayAnimation and StopAnimation edit the queue kept in the entity's animator component, and
// Update hands the last entry, the one of highest priority, to the sprite component as its
// requested animation. No real sprite update runs: EndAnimation sets the ended flag by hand, and
// the next Update reacts to it. The same fixture serves the offset animator, whose time comes from
// mFrame through the physics context, and the auto-killer, which is stepped by the tweens.
as::RectAnimation Animation(const std::string& name, bool loop)
{
    as::RectAnimation animation;
    animation.name = name;
    animation.frame_count = 2;
    animation.frame_width = 4;
    animation.frame_height = 4;
    animation.frame_wait = 0.1f;
    animation.loop = loop;
    return animation;
}

class SpriteAnimatorsTest : public LogCapture
{
protected:
    void SetUp() override
    {
        LogCapture::SetUp();
        InitEntitySystem(false);
        // Starts from a blank context, so a camera or frame pointer set elsewhere cannot reach
        // this test.
        GetPhysicsContext() = PhysicsContext();
        mEntities = std::make_unique<ZEF::EntityManager>(GetGlobalEventManager());
        mAnimator = std::make_unique<SpriteAnimatorSystem>(GetGlobalEventManager(), mEntities.get());
        mOffsets = std::make_unique<SpriteOffsetAnimatorSystem>(GetGlobalEventManager(), mEntities.get());
        mAnimator->InitSelf();
        mOffsets->InitSelf();
        mAnimations = {Animation("walk", true), Animation("attack", false), Animation("stand", true)};
        // Only "attack" can finish, since the other two loop, so the on-finished event is put on
        // it.
        as::RectAnimationEvent done;
        done.name = "done";
        done.on_finished = true;
        done.max_distance = 100.0f;
        mAnimations[1].events.push_back(done);
        // The sprite is given the vector's address, and EndAnimation hands it addresses of single
        // elements. The list is therefore complete by now, and must not grow or shrink while a
        // test runs.
        mSprite.SetRectAnimations(&mAnimations);
        // The context holds a pointer, not a copy, so a test moves time just by assigning mFrame.
        GetPhysicsContext().game_frame = &mFrame;
    }
    void TearDown() override
    {
        // Entities go first, while the manager and both systems still exist, and the deferred
        // deletes are flushed before the manager is released. The context is cleared as well,
        // because it points at mFrame, which ends with the fixture.
        mEntities->DestroyAllEntities();
        ZEF::FlushDeferredComponentDeletes();
        GetPhysicsContext() = PhysicsContext();
        mEntities.reset();
        mAnimator.reset();
        mOffsets.reset();
        LogCapture::TearDown();
    }
    // An entity with an animator and a "character" sprite showing mSprite.
    Entity* Animated(SpriteComponent** sprite_out)
    {
        Entity* entity = mEntities->CreateEntity();
        auto* sprite = new SpriteComponent();
        sprite->AddTag("character");
        // Points at the fixture's one sprite, so entities made here share its current animation
        // and its ended flag.
        sprite->mSprite = &mSprite;
        mEntities->AddComponent(entity, sprite, true);
        mEntities->AddComponent(entity, new SpriteAnimatorComponent(), true);
        // Update is called directly on the system, so the buffer it works through is handed over
        // here, once a component of that type has been added.
        mAnimator->SetComponentBuffer(
            mEntities->GetComponentBuffer(GetComponentTypeId<SpriteAnimatorComponent>()));
        *sprite_out = sprite;
        return entity;
    }
    // Gives the live queue, not a copy, so a check after an update sees the new state. The entity
    // must have an animator, as the pointer is not tested.
    std::vector<AnimationState>& Queue(Entity* entity)
    {
        return mEntities->GetFirstComponent<SpriteAnimatorComponent>(entity)->mStates;
    }
    // Writes the queue from front to back, as in "walk 1;attack 2;", where the last entry is the
    // one that plays. An empty queue gives an empty text.
    static std::string Describe(const std::vector<AnimationState>& states)
    {
        std::string text;
        for (const AnimationState& state : states) {
            text += state.name + " " + std::to_string(state.priority) + ";";
        }
        return text;
    }
    // The sprite's non-looping animation passes its end in this frame's sprite update.
    void EndAnimation(const std::string& name)
    {
        // A name that is not in the list leaves the current animation in place, but the ended flag
        // is still set.
        for (const as::RectAnimation& animation : mAnimations) {
            if (animation.name == name) {
                mSprite.SetRectAnimation(&animation);
            }
        }
        mSprite.animation_ended = true;
    }

    int32_t mFrame = 0;
    std::unique_ptr<ZEF::EntityManager> mEntities;
    std::unique_ptr<SpriteAnimatorSystem> mAnimator;
    std::unique_ptr<SpriteOffsetAnimatorSystem> mOffsets;
    std::vector<as::RectAnimation> mAnimations;
    as::Sprite mSprite;
};

TEST_F(SpriteAnimatorsTest, QueueOrdersRequestsByPriorityAndFollowUpReturnsToTheOneBelow)
{
    SpriteComponent* sprite = nullptr;
    Entity* entity = Animated(&sprite);
    EXPECT_EQ(mAnimator->PlayAnimation(entity, "walk", 1), 1);
    // Names "walk" at priority 1 as the follow-up. It comes back as the next animation while
    // "attack" plays.
    EXPECT_EQ(mAnimator->PlayAnimation(entity, "attack", 2, "", -1, "walk", 1, ""), 1);
    EXPECT_EQ(Describe(Queue(entity)), "walk 1;attack 2;");
    mAnimator->Update(1.0f / 60.0f);
    EXPECT_EQ(sprite->rect_animation, "attack");
    EXPECT_EQ(sprite->next_rect_animation, "walk");

    // "attack" ends: it is dropped and its follow-up is refused as already queued.
    EndAnimation("attack");
    mAnimator->Update(1.0f / 60.0f);
    EXPECT_EQ(Describe(Queue(entity)), "walk 1;");
    EXPECT_EQ(sprite->rect_animation, "walk");
    EXPECT_EQ(sprite->next_rect_animation, "");

    struct Case
    {
        const char* name;
        int32_t priority;
        int32_t result;
        const char* queue;
    };
    const Case cases[] = {
        {"stand", 1, 1, "stand 1;"},       // equal priority replaces, whatever the name
        {"walk", 0, 1, "walk 0;stand 1;"}, // lower goes to the front
        {"walk", 5, 1, "walk 0;stand 1;"}, // a queued name changes nothing
        {"fly", 3, 0, "walk 0;stand 1;"},  // neither name nor fallback exists
        {"attack", 2, 1, "walk 0;stand 1;attack 2;"},
    };
    // Each row starts from the queue the row before it left, so the rows cannot be reordered on
    // their own. They begin with "walk 1;", which "stand" replaces because the priorities are
    // equal.
    for (const Case& c : cases) {
        EXPECT_EQ(mAnimator->PlayAnimation(entity, c.name, c.priority), c.result) << c.name;
        EXPECT_EQ(Describe(Queue(entity)), c.queue) << c.name;
    }
    // Removes by name wherever the entry stands; here it is taken from the middle and its
    // neighbours keep their order.
    mAnimator->StopAnimation(entity, "stand");
    EXPECT_EQ(Describe(Queue(entity)), "walk 0;attack 2;");
    // "fly" does not exist, so "stand" is queued in its place at priority 1, which puts it between
    // the entries at 0 and 2.
    EXPECT_EQ(mAnimator->PlayAnimation(entity, "fly", 1, "stand", -1, "", 0, ""), 1);
    EXPECT_EQ(Describe(Queue(entity)), "walk 0;stand 1;attack 2;") << "the fallback at its priority";
}

TEST_F(SpriteAnimatorsTest, RequestsWithoutAnimatorOrTargetAreReported)
{
    Entity* bare = mEntities->CreateEntity();
    // The result tells the cases apart: 2 for an entity without an animator, 0 when neither the
    // animation nor its fallback exists, and 1 otherwise.
    EXPECT_EQ(mAnimator->PlayAnimation(bare, "walk", 1), 2);
    EXPECT_NE(TakeLog().find("doesn't have SpriteAnimatorComponent but someone called "
                             "SpriteAnimatorSystem::PlayAnimation on it"),
              std::string::npos);
    // At every call; only a line equal to the one before it is dropped by the error log.
    EXPECT_EQ(mAnimator->PlayAnimation(bare, "walk", 1), 2);
    EXPECT_EQ(TakeLog(), "") << "the same line again";
    mAnimator->StopAnimation(bare, "walk");
    EXPECT_NE(TakeLog().find("someone called SpriteAnimatorSystem::StopAnimation on it"), std::string::npos);
    EXPECT_EQ(mAnimator->PlayAnimation(bare, "walk", 1), 2);
    EXPECT_NE(TakeLog().find("PlayAnimation on it"), std::string::npos) << "after another line, again";
    mAnimator->StopAnimation(bare, "walk");
    EXPECT_NE(TakeLog().find("StopAnimation on it"), std::string::npos) << "after another line, again";
    SpriteComponent* sprite = nullptr;
    Entity* entity = Animated(&sprite);
    // Without a sprite to look names up in, the call still answers 1 but queues nothing, so a 1
    // does not prove that an animation will play.
    sprite->mSprite = nullptr;
    EXPECT_EQ(mAnimator->PlayAnimation(entity, "walk", 1), 1);
    EXPECT_TRUE(Queue(entity).empty());
    // The characters' interface answers false only for missing animations.
    sprite->mSprite = &mSprite;
    // Calls through the interface the characters use, which reduces the numeric result to a yes or
    // no.
    ICharacterAnimator& characters = *mAnimator;
    EXPECT_FALSE(characters.RequestAnimation(entity, "fly", 1, "", -1, "", 0, ""));
    EXPECT_TRUE(characters.RequestAnimation(entity, "walk", 1, "", -1, "", 0, ""));
}

TEST_F(SpriteAnimatorsTest, OnFinishedEventReachesOnlyWithinItsDistanceOfTheCamera)
{
    PhysicsContext& context = GetPhysicsContext();
    context.has_camera = true;
    // A view of 20 by 20 starting at -10 has its centre at the origin, so the distance to the
    // camera is simply the entity's height coordinate.
    context.camera_x = -10.0f;
    context.camera_y = -10.0f;
    context.camera_w = 20.0f;
    context.camera_h = 20.0f;
    SpriteComponent* sprite = nullptr;
    Entity* entity = Animated(&sprite);
    // Has to exist before the first update in order to record the events that update sends.
    NamedEvents events;
    // The event reaches 100 units: at exactly 100 it is sent, at 100.5 it is not, so one "done" is
    // expected from two endings.
    const float positions[] = {100.0f, 100.5f};
    for (const float x : positions) {
        entity->SetPosition({0.0f, x});
        EndAnimation("attack");
        mAnimator->Update(1.0f / 60.0f);
    }
    EXPECT_EQ(events.names, std::vector<std::string>{"done"});
}

TEST_F(SpriteAnimatorsTest, EmptyQueueClearsTheRequestOnce)
{
    SpriteComponent* sprite = nullptr;
    Entity* entity = Animated(&sprite);
    mAnimator->PlayAnimation(entity, "attack", 2);
    mAnimator->Update(1.0f / 60.0f);
    EXPECT_EQ(sprite->rect_animation, "attack");
    EndAnimation("attack");
    mAnimator->Update(1.0f / 60.0f);
    EXPECT_TRUE(Queue(entity).empty());
    EXPECT_EQ(sprite->rect_animation, "");
    // A marker value. The request is already empty, so another update must not write to the
    // sprite's fields, and the marker would be lost if it did.
    sprite->next_rect_animation = "kept";
    mAnimator->Update(1.0f / 60.0f);
    EXPECT_EQ(sprite->next_rect_animation, "kept") << "nothing more while the request is empty";
}

TEST_F(SpriteAnimatorsTest, OffsetAnimatorSwaysAroundTheFirstOffsetWithPhaseFromPosition)
{
    Entity* entity = mEntities->CreateEntity();
    auto* sprite = new SpriteComponent();
    sprite->offset_x = 5.0f;
    sprite->offset_y = 10.0f;
    mEntities->AddComponent(entity, sprite, true);
    auto* sway = new SpriteOffsetAnimatorComponent();
    mEntities->AddComponent(entity, sway, true);
    mOffsets->SetComponentBuffer(
        mEntities->GetComponentBuffer(GetComponentTypeId<SpriteOffsetAnimatorComponent>()));
    // The phase is worked out when the component is added, from the entity's position, which is
    // still 0 here.
    EXPECT_EQ(sway->x_phase_offset, 0.0f);
    // Frame 30 is half a second at 60 frames a second, so the sway is 2 * sin(1), about 1.68, and
    // the vertical offset becomes about 11.68. The horizontal one stays at 5.
    mFrame = 30;
    mOffsets->Update(1.0f / 60.0f);
    EXPECT_EQ(sway->offset_original.x, 5.0f);
    EXPECT_EQ(sway->offset_original.y, 10.0f);
    EXPECT_FLOAT_EQ(sprite->offset_x, 5.0f);
    EXPECT_FLOAT_EQ(sprite->offset_y, 10.0f + 2.0f * std::sin(2.0f * 0.5f));

    // The phase is x / x_phase; a divisor of 0 gives 0, not a non-finite phase.
    struct Case
    {
        float x;
        float x_phase;
        float phase;
    };
    const Case cases[] = {{32.0f, 16.0f, 2.0f}, {32.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f}};
    for (const Case& c : cases) {
        Entity* other = mEntities->CreateEntity();
        // The position must be set before the component is added, because the phase is taken from
        // it then: 32 / 16 gives 2.
        other->SetPosition({c.x, 0.0f});
        auto* component = new SpriteOffsetAnimatorComponent();
        component->x_phase = c.x_phase;
        mEntities->AddComponent(other, component, true);
        EXPECT_EQ(component->x_phase_offset, c.phase) << c.x << " / " << c.x_phase;
    }
    // A sprite_id beyond the entity's sprites moves nothing.
    sway->sprite_id = 1;
    // At frame 45 the sway would be 2 * sin(1.5), about 1.99 instead of 1.68, so an unchanged
    // offset shows that the sprite was not written.
    mFrame = 45;
    const float before = sprite->offset_y;
    mOffsets->Update(1.0f / 60.0f);
    EXPECT_EQ(sprite->offset_y, before);
}

TEST_F(SpriteAnimatorsTest, AutoKillerEndsItsEntityInTheStepThatReachesItsTime)
{
    Entity* entity = mEntities->CreateEntity();
    // The test keeps no pointer to the killer; it is moved on by UpdateAllTweens alone.
    new EntityAutoKiller(0.05f, entity);
    Entity* gone = mEntities->CreateEntity();
    new EntityAutoKiller(0.05f, gone);
    // Killed before its killer's time is up, so the steps below also run a killer whose entity is
    // already marked as killed.
    gone->Kill();
    // The check stands before the step, so the entity must still be alive after two steps, about
    // 0.033 s, and is looked at again only after the third.
    for (int step = 1; step <= 3; ++step) {
        EXPECT_FALSE(entity->IsKilled()) << step;
        UpdateAllTweens(1.0f / 60.0f);
    }
    EXPECT_TRUE(entity->IsKilled()) << "0.05 s is three frames of 1/60 s";
}

} // namespace
