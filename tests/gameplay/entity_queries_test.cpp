// The shared entity queries (controls, hitboxes, hotspots, particle emitters, sprite animator) and the
// hit-point text of the wand tooltip.

#include "component_framework/entity_manager_templates.h"
#include "component_framework/tag_manager.h"
#include "components/physics/velocity_component.h"
#include "components/player/controls_component.h"
#include "components/projectiles/hitbox_component.h"
#include "components/sprites/particle_emitter_component.h"
#include "components/sprites/sprite_animator_component.h"
#include "components/sprites/sprite_component.h"
#include "components/status/hotspot_component.h"
#include "game_utils/actionscript/sprite.h"
#include "gameplay_utils/queries/entity_queries.h"
#include "support/global_entity_test.h"

#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <numbers>
#include <string>
#include <vector>

namespace {

using kuvo::math::CVector2;
using ZEF::Entity;

// The queries read the global entity manager: every entity made here is destroyed after the test.
class EntityQueriesTest : public GlobalEntityTest
{
protected:
    // Without an argument the entity stands at the origin.
    Entity* MakeEntity(const CVector2<float>& position = {})
    {
        Entity* entity = NewEntity();
        entity->SetPosition(position);
        return entity;
    }

    // The enabled state and the tag are set before the component is added, so it joins the entity
    // with both already in place.
    template <typename C> C* Add(Entity* entity, bool enabled = true, const std::string& tag = "")
    {
        C* component = new C();
        component->SetEnabledRaw(enabled);
        if (!tag.empty()) {
            component->AddTag(tag);
        }
        mManager->AddComponent(entity, component, false);
        return component;
    }
};

// The value is shown times 25: 0.1 gives 2.5, which rounds up to 3, and -0.1 gives -2.5, which
// rounds down to -3. For -0.01 the product is -0.25, which rounds to minus zero and must still
// print a plus sign.
TEST(EntityQueries, FormatGuiHpDeltaRoundsHalfAwayFromZeroWithSign)
{
    const struct
    {
        float value;
        const char* text;
    } cases[] = {
        {0.1f, "+3"},
        {0.0f, "+0"},
        {-0.08f, "-2"},
        {-0.1f, "-3"},
        {1.0f, "+25"},
        // Rounds to minus zero, which is still zero.
        {-0.01f, "+0"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FormatGuiHpDelta(c.value), c.text) << c.value;
    }
}

// One entity's controls and the input expected from them. Each Held entry becomes a component of
// its own, and an empty list means an entity without controls.
struct ControlsCase
{
    const char* name;
    struct Held
    {
        bool enabled;
        bool left;
        bool right;
        bool up;
        bool down;
    };
    std::vector<Held> components;
    int horizontal;
    // Right and down are positive, so holding up gives y = -1.
    CVector2<float> direction;
};

TEST_F(EntityQueriesTest, ControlsInputSumsEnabledComponentsOnly)
{
    // Opposite keys cancel, -1 + 1 = 0. Enabled components add up without a limit: two that both
    // hold right give 2, and the one that also holds up makes the direction (2, -1). It is neither
    // clamped nor brought to unit length.
    const std::vector<ControlsCase> cases = {
        {"none", {}, 0, {0, 0}},
        {"left and right held", {{true, true, true, false, false}}, 0, {0, 0}},
        {"disabled", {{false, false, true, true, false}}, 0, {0, 0}},
        {"left and down", {{true, true, false, false, true}}, -1, {-1, 1}},
        {"two components", {{true, false, true, true, false}, {true, false, true, false, false}}, 2, {2, -1}},
        {"enabled and disabled",
         {{false, true, false, false, true}, {true, false, true, false, false}},
         1,
         {1, 0}},
    };
    for (const ControlsCase& c : cases) {
        // A new entity for each case, because components left from an earlier one would be added
        // to the sum.
        Entity* entity = MakeEntity();
        for (const ControlsCase::Held& held : c.components) {
            auto* controls = Add<ControlsComponent>(entity, held.enabled);
            controls->mButtonDownLeft = held.left;
            controls->mButtonDownRight = held.right;
            controls->mButtonDownUp = held.up;
            controls->mButtonDownDown = held.down;
        }
        EXPECT_EQ(GetControlsHorizontalInput(entity), c.horizontal) << c.name;
        const CVector2<float> direction = GetControlsInputDirection(entity);
        EXPECT_EQ(direction.x, c.direction.x) << c.name;
        EXPECT_EQ(direction.y, c.direction.y) << c.name;
    }
    // A null entity counts as one with no input.
    EXPECT_EQ(GetControlsHorizontalInput(nullptr), 0);
    EXPECT_EQ(GetControlsInputDirection(nullptr).x, 0.0f);
}

// Sorted by direction: no enabled velocity first, then the angle from 0 (east) round to 2 pi, so
// straight up (y < 0, angle 3 pi / 2 after wrapping) comes after west (pi).
TEST_F(EntityQueriesTest, VelocityDirectionOrderWrapsAnglesAndPutsEntitiesWithoutOneFirst)
{
    // Makes an entity with one enabled velocity component, so the given vector alone decides its
    // place in the order.
    const auto moving = [this](float x, float y) {
        Entity* entity = MakeEntity();
        Add<VelocityComponent>(entity)->mVelocity = {x, y};
        return entity;
    };
    Entity* up = moving(0.0f, -3.0f);
    Entity* west = moving(-2.0f, 0.0f);
    // A zero velocity has angle 0, the same as east. It comes after entities with no velocity but
    // before every other direction here.
    Entity* still = moving(0.0f, 0.0f);
    Entity* south = moving(0.0f, 5.0f);
    Entity* none = MakeEntity();
    Entity* disabled = MakeEntity();
    Add<VelocityComponent>(disabled, false)->mVelocity = {1.0f, 1.0f};
    std::vector<Entity*> entities = {up, west, still, south, none};
    std::stable_sort(entities.begin(), entities.end(), VelocityDirectionLess);
    // The angles are 0 for still, pi / 2 for south, pi for west and 3 pi / 2 for up. South is y >
    // 0 because y grows downwards.
    EXPECT_EQ(entities, (std::vector<Entity*>{none, still, south, west, up}));
    // Two entities without an enabled velocity are equal, so neither is less than the other.
    // Sorting relies on this: a comparison that is true both ways round breaks std::stable_sort's
    // requirements.
    EXPECT_FALSE(VelocityDirectionLess(none, disabled));
    EXPECT_FALSE(VelocityDirectionLess(disabled, none));
    // A disabled velocity counts as none, and so sorts before even the smallest angle.
    EXPECT_TRUE(VelocityDirectionLess(disabled, still));
}

TEST_F(EntityQueriesTest, HitboxDistanceIsGapBetweenFirstEnabledHitboxes)
{
    // The distance given when either side has no enabled hitbox. It is very large, yet its square
    // still fits in a float or very nearly so.
    const float none = std::sqrt(std::numeric_limits<float>::max());
    const struct
    {
        const char* name;
        CVector2<float> position_b;
        CVector2<float> offset_b;
        CVector2<float> scale_b;
        bool b_enabled;
        float distance;
    } cases[] = {
        {"overlapping", {6, 3}, {0, 0}, {1, 1}, true, 0.0f},
        {"touching", {10, 0}, {0, 0}, {1, 1}, true, 0.0f},
        {"apart on x", {13, 0}, {0, 0}, {1, 1}, true, 3.0f},
        {"apart diagonally", {13, 14}, {0, 0}, {1, 1}, true, 5.0f},
        // The offset follows the entity's scale, the box itself does not.
        {"scaled offset", {10, 0}, {1.5f, 0}, {2, 1}, true, 3.0f},
        {"other hitbox disabled", {0, 0}, {0, 0}, {1, 1}, false, none},
    };
    // The first entity stays at the origin with a default hitbox. Two default boxes touch when the
    // second is 10 away on x, so 13 leaves a gap of 3. At (13, 14) the gaps are 3 and 4, which
    // makes a distance of 5.
    for (const auto& c : cases) {
        Entity* a = MakeEntity({0, 0});
        Add<HitboxComponent>(a);
        Entity* b = MakeEntity(c.position_b);
        b->SetScale(c.scale_b);
        // In the scaled case the offset 1.5 is doubled to 3, putting the box at 13 and the gap at
        // 3. If the box were doubled as well, the two would overlap and the distance would be 0.
        Add<HitboxComponent>(b, c.b_enabled)->offset = c.offset_b;
        EXPECT_FLOAT_EQ(GetHitboxDistance(a, b), c.distance) << c.name;
        // The gap must not depend on which entity is named first.
        EXPECT_FLOAT_EQ(GetHitboxDistance(b, a), c.distance) << c.name;
    }
    // An entity with no hitbox at all and a null entity give the same result as a disabled hitbox.
    Entity* bare = MakeEntity();
    EXPECT_FLOAT_EQ(GetHitboxDistance(bare, mEntities.front()), none);
    EXPECT_FLOAT_EQ(GetHitboxDistance(nullptr, mEntities.front()), none);
}

TEST_F(EntityQueriesTest, HotspotPositionFindsTaggedHotspotAndTransformsOffset)
{
    // Asking for the tag makes it known although no hotspot carries it. The cases below depend on
    // the difference between such a tag and a name that was never a tag.
    GetComponentTagManager()->GetTag("query_test_unused");
    Entity* entity = MakeEntity({100, 50});
    entity->SetScale({2, 3});
    // With y pointing down, this quarter turn takes (x, y) to (-y, x).
    entity->SetRotation(kuvo::math::CMat22::FromAngle(std::numbers::pi_v<float> / 2));
    // The disabled hotspot is added before the enabled one with the same tag, so the result tells
    // whether a query skips disabled hotspots: (7, 7) or (1, 2).
    Add<HotspotComponent>(entity, false, "query_test_hand")->offset = {7, 7};
    Add<HotspotComponent>(entity, true, "query_test_hand")->offset = {1, 2};
    auto* fixed = Add<HotspotComponent>(entity, true, "query_test_fixed");
    fixed->offset = {4, 5};
    // This hotspot's offset is added as it is, neither scaled nor turned: (100, 50) plus (4, 5) is
    // (104, 55).
    fixed->transform_with_scale = false;

    // The unrotated query takes the disabled offset (7, 7), scales it to (14, 21) and lands on
    // (114, 71). A known tag without a hotspot reports not found and gives the entity's own
    // position, whereas an unknown tag falls back to the first enabled hotspot.
    const struct
    {
        const char* tag;
        bool unrotated;
        bool found;
        CVector2<float> position;
    } cases[] = {
        // Scaled to (2, 6), then turned a quarter to (-6, 2).
        {"query_test_hand", false, true, {94, 52}},
        // The disabled hotspot counts here; scaled only.
        {"query_test_hand", true, true, {114, 71}},
        {"query_test_fixed", false, true, {104, 55}},
        {"query_test_unused", false, false, {100, 50}},
        // Not a tag at all: the first enabled hotspot.
        {"query_test_no_such_tag", false, true, {94, 52}},
    };
    for (const auto& c : cases) {
        CVector2<float> position;
        // Starts as the opposite of the expected answer, so the check fails if the query leaves it
        // unwritten.
        bool found = !c.found;
        if (c.unrotated) {
            GetEntityHotspotPositionUnrotated(position, entity, c.tag, mManager, &found);
        } else {
            GetEntityHotspotPosition(position, entity, c.tag, mManager, &found);
        }
        EXPECT_EQ(found, c.found) << c.tag;
        // The turn goes through sine and cosine, so the result is compared with a small tolerance.
        EXPECT_NEAR(position.x, c.position.x, 1e-4f) << c.tag;
        EXPECT_NEAR(position.y, c.position.y, 1e-4f) << c.tag;
    }

    // The local offset (a held wand's muzzle) takes the disabled hotspot too, untransformed.
    const CVector2<float> local = GetEntityHotspotOffset(entity, "query_test_hand", mManager);
    EXPECT_EQ(local.x, 7.0f);
    EXPECT_EQ(local.y, 7.0f);

    // Both outputs start with values that differ from the expected ones, to show that a null
    // entity still has them written: not found, at the origin.
    CVector2<float> position(1, 1);
    bool found = true;
    GetEntityHotspotPosition(position, nullptr, "query_test_hand", mManager, &found);
    EXPECT_FALSE(found);
    EXPECT_EQ(position.x, 0.0f);
}

TEST_F(EntityQueriesTest, HotspotPositionTakesNamedSpriteHotspot)
{
    as::RectAnimation animation;
    // A hotspot track named "muzzle" with a single point at (6, 4).
    animation.hotspot_tracks.push_back({"muzzle", {{6, 4}}});
    as::Sprite sprite;
    sprite.forget_tweens_on_delete = false;
    sprite.current_rect_animation = &animation;
    sprite.centre_offset = {2, 1};

    Entity* entity = MakeEntity({10, 20});
    auto* hotspot = Add<HotspotComponent>(entity, true, "query_test_gun");
    // Far from the sprite's point, so the result shows which of the two was used: 10 + 50 = 60 on
    // x is the component's own offset.
    hotspot->offset = {50, 50};
    hotspot->sprite_hotspot_name = "muzzle";

    CVector2<float> position;
    bool found = false;
    GetEntityHotspotPosition(position, entity, "query_test_gun", mManager, &found);
    EXPECT_TRUE(found);
    EXPECT_EQ(position.x, 60.0f) << "no sprite yet: the hotspot's own offset";

    Add<SpriteComponent>(entity)->mSprite = &sprite;
    // The named point now replaces the offset. The sprite's centre offset is taken off it, (6, 4)
    // - (2, 1) = (4, 3), and added to the entity's position that gives (14, 23).
    GetEntityHotspotPosition(position, entity, "query_test_gun", mManager, &found);
    EXPECT_EQ(position.x, 14.0f);
    EXPECT_EQ(position.y, 23.0f);
}

TEST_F(EntityQueriesTest, LastEntryNameAndTaggedEmitter)
{
    Entity* entity = MakeEntity();
    // No animator, an animator without states and a null entity all give an empty name.
    EXPECT_EQ(GetLastEntryName(entity), "");
    auto* animator = Add<SpriteAnimatorComponent>(entity, false);
    EXPECT_EQ(GetLastEntryName(entity), "");
    // The answer is the state added last, so two are needed to tell it from the first.
    animator->mStates.push_back({"walk", 1, "", 0});
    animator->mStates.push_back({"jump", 2, "", 0});
    EXPECT_EQ(GetLastEntryName(entity), "jump") << "a disabled animator still counts";
    EXPECT_EQ(GetLastEntryName(nullptr), "");

    // An untagged emitter and a disabled one with the right tag come first, so the search has to
    // check both the tag and the enabled state to reach the third.
    Add<ParticleEmitterComponent>(entity);
    Add<ParticleEmitterComponent>(entity, false, "query_test_trail");
    auto* tagged = Add<ParticleEmitterComponent>(entity, true, "query_test_trail");
    EXPECT_EQ(FindTaggedParticleEmitter(entity, "query_test_trail"), tagged);
    // There is no fallback to another emitter when none carries the tag.
    EXPECT_EQ(FindTaggedParticleEmitter(entity, "query_test_smoke"), nullptr);
    EXPECT_EQ(FindTaggedParticleEmitter(nullptr, "query_test_trail"), nullptr);
}

} // namespace
