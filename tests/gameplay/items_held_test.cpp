// The held item's pose: its angle towards the aim in either facing, its pop-in after a switch, its
// pull-back from a wall in front of the muzzle, and the arc of a throwable item.

#include "components/damage/physics_body_collision_damage_component.h"
#include "components/physics/inherit_transform_component.h"
#include "components/physics/physics_throwable_component.h"
#include "components/status/hotspot_component.h"
#include "components/wands/ability_component.h"
#include "game_utils/actionscript/sprite.h"
#include "gameplay_utils/queries/entity_queries.h"
#include "gameplay_utils/sprites/sprite_layers.h"
#include "items_fixture.h"
#include "physics/rigid_bodies/physics_world.h"

#include <box2d/box2d.h>
#include <cmath>
#include <functional>
#include <gtest/gtest.h>

namespace {

// A player holding one wand as its active item. The tests change the aim, the world or the wand's
// parts and then call Aim, which performs a single pose update.
class HeldItemTest : public ItemsFixture
{
protected:
    void SetUp() override
    {
        ItemsFixture::SetUp();
        mHolder = Holder(true, Vec2(100.0f, 100.0f));
        mWand = Wand();
        Quick(mHolder)->AddChild(mWand);
        SetActiveItem(*mEntities, mHolder, mWand, false, false);
    }
    // Sets the aim and the facing, then poses the item once for a sixtieth of a second. The frame
    // number does not move and no other system runs, so values that are smoothed over time advance
    // by one step for each call.
    void Aim(Vec2 aim, float scale_x)
    {
        mEntities->GetFirstComponent<ControlsComponent>(mHolder)->mAimingVector = aim;
        mHolder->SetScaleX(scale_x);
        UpdateHeldItem(*mEntities, mHolder, *Inventory(mHolder), mWand, 1.0f / 60.0f);
    }
    // The angle of the wand's own x axis in the world. Since y grows downwards, a positive angle
    // points down and a negative one up.
    float Angle() const
    {
        return std::atan2(mWand->GetTransform().rotation.ex.y, mWand->GetTransform().rotation.ex.x);
    }

    ZEF::Entity* mHolder = nullptr;
    ZEF::Entity* mWand = nullptr;
};

TEST_F(HeldItemTest, TheItemTurnsTowardsTheAimInEitherFacing)
{
    Aim(Vec2(0.0f, 0.0f), 1.0f);
    EXPECT_FLOAT_EQ(Angle(), 0.0f) << "no aim points ahead";
    Aim(Vec2(0.0f, 10.0f), 1.0f);
    EXPECT_NEAR(Angle(), 1.5707964f, 1e-5f);
    Aim(Vec2(-10.0f, 0.0f), -1.0f);
    // Pointing left may come out as plus or minus pi, so only the size is compared.
    EXPECT_NEAR(std::fabs(Angle()), 3.1415927f, 1e-5f);
    EXPECT_EQ(mWand->GetTransform().scale.y, -1.0f) << "mirrored when facing left";
    Aim(Vec2(10.0f, 0.0f), 0.0f);
    EXPECT_EQ(mWand->GetTransform().scale.y, 1.0f) << "a scale of 0 faces right";
}

// The arm is posed and follows its holder in the same update, so the item sits at the hand where the
// holder stands now, not where the arm was left.
TEST_F(HeldItemTest, APosedArmFollowsItsHolderAtOnceAndTheItemSitsAtItsHand)
{
    // The arm is left at the origin on purpose: it must be brought to the holder by the held-item
    // update itself, as no other pass runs in this test.
    ZEF::Entity* arm = Entity("arm_r", Vec2(0.0f, 0.0f));
    mHolder->AddChild(arm);
    Add<InheritTransformComponent>(arm)->only_position = true;
    Add<HotspotComponent>(arm, "hand")->offset = {3.0f, 0.0f};
    mHolder->SetPosition(Vec2(300.0f, 120.0f));
    Aim(Vec2(10.0f, 0.0f), 1.0f);
    EXPECT_EQ(arm->GetPosition().x, 300.0f);
    EXPECT_EQ(arm->GetPosition().y, 120.0f);
    // The hand lies 3 pixels beyond the arm, which gives about 303. The tolerance of one pixel
    // leaves room for the extra half pixel.
    EXPECT_NEAR(mWand->GetPosition().x, 303.5f, 1.0f) << "the hand of the arm at the holder";
    EXPECT_NEAR(mWand->GetPosition().y, 120.5f, 1.0f);
}

TEST_F(HeldItemTest, RecoilRaisesTheMuzzleAtMostToStraightUp)
{
    // A recoil far beyond any limit. Without a cap the wand would turn past the vertical; with it
    // the angle stops at minus half a pi.
    mEntities->GetFirstComponentIncludingDisabled<AbilityComponent>(mWand)->mItemRecoil = 1.0e6f;
    Aim(Vec2(10.0f, 0.0f), 1.0f);
    EXPECT_NEAR(Angle(), -1.5707964f, 1e-5f);
}

TEST_F(HeldItemTest, ASwitchedInItemPopsInOverFourFrames)
{
    // The width of the item is the number of frames since the switch divided by four: 0 frames
    // give 0, 1 gives 0.25 and 4 give 1. A switch 5 frames ahead would give -1.25 and mirror the
    // item, so the value is held at 0.
    Inventory(mHolder)->mLastItemSwitchFrame = mFrame;
    Aim(Vec2(10.0f, 0.0f), 1.0f);
    EXPECT_EQ(mWand->GetTransform().scale.x, 0.0f);
    mFrame += 1;
    Aim(Vec2(10.0f, 0.0f), 1.0f);
    EXPECT_FLOAT_EQ(mWand->GetTransform().scale.x, 0.25f);
    mFrame += 3;
    Aim(Vec2(10.0f, 0.0f), 1.0f);
    EXPECT_FLOAT_EQ(mWand->GetTransform().scale.x, 1.0f);
    Inventory(mHolder)->mLastItemSwitchFrame = mFrame + 5;
    Aim(Vec2(10.0f, 0.0f), 1.0f);
    EXPECT_EQ(mWand->GetTransform().scale.x, 0.0f) << "a switch in the future gives 0";
}

TEST_F(HeldItemTest, AWallBeforeTheMuzzlePullsTheItemBackQuicklyAndItReturnsSlowly)
{
    Add<HotspotComponent>(mWand, "shoot_pos,enabled_in_hand")->offset = Vec2(20.0f, 0.0f);
    // The hotspot was added after the wand was equipped, so the parts meant for the hand have to
    // be switched on again.
    SetItemComponentsEnabled(*mEntities, mWand, true);
    Vec2 hand;
    GetEntityHotspotPosition(hand, mHolder, "hand", mEntities.get());
    // The wall begins 10 pixels past the hand, while the muzzle lies 20 pixels out, so the item
    // has to give way. It covers y from 0 to 200.
    Fill(static_cast<int32_t>(hand.x) + 10, 0, 4, 200, "rock");
    // Thirty updates, half a second, let the smoothed offset come close to its final value.
    for (int i = 0; i < 30; ++i) {
        Aim(Vec2(10.0f, 0.0f), 1.0f);
    }
    const float pulled = Inventory(mHolder)->mSmoothedItemXOffset;
    EXPECT_LT(pulled, -5.0f);
    mHolder->SetPosition(Vec2(100.0f, 400.0f)); // below the wall's end: the muzzle is free
    Aim(Vec2(10.0f, 0.0f), 1.0f);
    // One update gives back 20/60 of a pixel, about 0.33: the item returns at 20 pixels a second,
    // far slower than it was pulled back.
    EXPECT_NEAR(Inventory(mHolder)->mSmoothedItemXOffset, pulled + 20.0f / 60.0f, 1e-4f);
}

// The marks the arc leaves in the world's sprites for one frame, with the floor below of the material.
size_t ArcMarks(HeldItemTest& test, const std::function<void()>& aim)
{
    // A local sprite takes the place of the world layer so that its children can be counted. The
    // shared pointer is cleared before returning, because the sprite ends with this function.
    as::Sprite world;
    GetSpriteLayers().world = &world;
    aim();
    GetSpriteLayers().world = nullptr;
    return world.GetChildList().size();
}

TEST_F(HeldItemTest, AThrowableItemShowsItsArcAndACrossWhereItWouldShatterInLiquid)
{
    const auto aim = [this] { Aim(Vec2(10.0f, 0.0f), 1.0f); };
    EXPECT_EQ(ArcMarks(*this, aim), 0u) << "no throwable part: no arc";

    Add<PhysicsThrowableComponent>(mWand, "enabled_in_hand");
    SetItemComponentsEnabled(*mEntities, mWand, true);
    mEntities->GetFirstComponent<ControlsComponent>(mHolder)->enabled = true;
    // The floor lies 40 pixels below the holder. The number of marks over rock is the baseline for
    // the later counts.
    const int32_t floor = static_cast<int32_t>(mHolder->GetPosition().y) + 40;
    Fill(0, floor, 1200, 30, "rock");
    const size_t on_rock = ArcMarks(*this, aim);
    EXPECT_GT(on_rock, 2u) << "dots along the arc";
    EXPECT_LT(on_rock, 100u) << "the arc ends on the floor";
    // Filling the same area again replaces the material, so the arc itself keeps its shape and
    // only what it lands on changes.
    Fill(0, floor, 1200, 30, "water");
    EXPECT_EQ(ArcMarks(*this, aim), on_rock)
        << "liquid ends the arc where rock does; nothing breaks the item";

    // With this part the item can break on impact. The cross is one extra mark, so the count goes
    // up by exactly one where it is shown.
    Add<PhysicsBodyCollisionDamageComponent>(mWand, "enabled_in_hand")->speed_threshold = 50.0f;
    SetItemComponentsEnabled(*mEntities, mWand, true);
    EXPECT_EQ(ArcMarks(*this, aim), on_rock + 1) << "the cross where the glass would break in water";
    Fill(0, floor, 1200, 30, "rock");
    EXPECT_EQ(ArcMarks(*this, aim), on_rock + 1) << "and on the ground, whose cells are static liquid";
    Fill(0, floor, 1200, 30, "wood");
    EXPECT_EQ(ArcMarks(*this, aim), on_rock) << "no cross on the solid cells of a body";

    // The arc falls with the rigid-body world's own pull: a stronger one brings it down sooner.
    PhysicsWorld* physics = GetPhysicsContext().GetPhysicsWorld();
    ASSERT_NE(physics, nullptr);
    const b2Vec2 pull = physics->GetWorld()->GetGravity();
    // With four times the pull the arc reaches the floor earlier and needs fewer marks.
    physics->GetWorld()->SetGravity(b2Vec2(pull.x, pull.y * 4.0f));
    EXPECT_LT(ArcMarks(*this, aim), on_rock);
    physics->GetWorld()->SetGravity(pull);
}

} // namespace
