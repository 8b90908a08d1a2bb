/*
 * Answers read-only questions about entities: their hit box rectangles and gaps, hotspot
 * positions, control input and velocity order, plus the text of a health change. The hit box
 * functions share one rectangle helper, and the hotspot position functions share one lookup that
 * differs only in its walk and transform settings. Some functions take the manager as an argument
 * while others read the global one, and a missing manager leads to a neutral result instead of a
 * stop. Nothing is cached, so each call sees the components as they are at that moment.
 */
#include "gameplay_utils/queries/entity_queries.h"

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
#include "utils/logger/logger.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>

using kuvo::math::CVector2;

bool IsPlayerEntity(const ZEF::Entity* entity)
{
    return entity && entity->HasTag("player_unit");
}

ZEF::Entity* GetWorldStateEntity(ZEF::EntityManager* manager)
{
    std::vector<ZEF::Entity*>* tagged = manager ? manager->GetEntitiesWithTag("world_state") : nullptr;
    // When several entities carry the tag, the first in the tag's list is taken.
    return tagged && !tagged->empty() ? tagged->front() : nullptr;
}

namespace {

// [SECTION] Hitboxes

struct HitboxRect
{
    CVector2<float> min;
    CVector2<float> max;
};

// The rectangle of the entity's first enabled hitbox; false when it has none.
bool GetHitboxRect(ZEF::EntityManager* manager, ZEF::Entity* entity, HitboxRect& rect)
{
    const HitboxComponent* hitbox = manager->GetFirstComponent<HitboxComponent>(entity);
    if (!hitbox) {
        return false;
    }
    const kuvo::math::CXForm<float>& xform = entity->GetTransform();
    // Scale applies to the offset alone and rotation is left out, so the rectangle stays
    // axis-aligned and keeps its size however the entity is turned or scaled.
    const CVector2<float> base(xform.position.x + hitbox->offset.x * xform.scale.x,
                               xform.position.y + hitbox->offset.y * xform.scale.y);
    rect.min = CVector2<float>(base.x + hitbox->aabb_min_x, base.y + hitbox->aabb_min_y);
    rect.max = CVector2<float>(base.x + hitbox->aabb_max_x, base.y + hitbox->aabb_max_y);
    return true;
}

// The gap between two intervals along one axis; 0 when they overlap or touch.
float AxisGap(float min_a, float max_a, float min_b, float max_b)
{
    // The later start minus the earlier end: 0 to 10 against 14 to 20 gives 14 - 10 = 4, while 0
    // to 10 against 5 to 20 gives 5 - 10 = -5, which is raised to 0.
    return std::max(0.0f, std::max(min_a, min_b) - std::min(max_a, max_b));
}

// [SECTION] Hotspots

enum class HotspotWalk { EnabledOnly, IncludingDisabled };

// The entity's first hotspot whose tags contain every bit of mask; null when none.
HotspotComponent* FindHotspot(ZEF::EntityManager* manager, ZEF::Entity* entity, uint64_t mask,
                              HotspotWalk walk)
{
    const ZEF::ComponentBufferBase* buffer =
        manager->GetComponentBuffer(GetComponentTypeId<HotspotComponent>());
    if (!buffer) {
        return nullptr;
    }
    // Walks the entity's slots in the component buffer directly, so that disabled hotspots can be
    // seen too; a slot of -1 ends the walk.
    for (int32_t slot = buffer->FirstSlot(entity); slot > -1; slot = buffer->NextSlot(slot)) {
        ZEF::Component* component = buffer->ComponentAt(slot);
        // Every bit of the mask has to be present: with mask 6, tags 7 pass and tags 4 do not. A
        // mask of 0 accepts any hotspot.
        if (!component || (component->mTags & mask) != mask) {
            continue;
        }
        if (walk == HotspotWalk::IncludingDisabled || component->mIsEnabled) {
            return static_cast<HotspotComponent*>(component);
        }
    }
    return nullptr;
}

// The hotspot's offset, or the named hotspot of the entity's sprite when it has one to ask.
CVector2<float> HotspotOffset(ZEF::EntityManager* manager, ZEF::Entity* entity,
                              const HotspotComponent& hotspot)
{
    if (hotspot.sprite_hotspot_name.empty()) {
        return hotspot.offset;
    }
    const SpriteComponent* sprite = manager->GetFirstComponent<SpriteComponent>(entity);
    // Without a loaded sprite the named hotspot cannot be asked for, so the component's own offset
    // stands in.
    if (!sprite || !sprite->mSprite) {
        return hotspot.offset;
    }
    return sprite->mSprite->GetHotspot(hotspot.sprite_hotspot_name);
}

// Chooses what happens to the offset of a hotspot with transform_with_scale set; for other
// hotspots the offset is added as it is in both modes.
enum class HotspotTransform { ScaleAndRotate, ScaleOnly };

// Shared body of both position lookups. A null entity gives the zero vector, and any later failure
// gives the entity's own position, so result is always written. Only found, which may be null,
// tells a real hotspot from the fallback.
void FindHotspotPosition(CVector2<float>& result, ZEF::Entity* entity, const std::string& tag,
                         ZEF::EntityManager* manager, bool* found, HotspotWalk walk,
                         HotspotTransform transform)
{
    if (found) {
        *found = false;
    }
    if (!entity) {
        result = CVector2<float>();
        return;
    }
    // Set before the remaining checks, so that each early return below already leaves a usable
    // position.
    result = entity->GetPosition();
    if (!manager) {
        logger_error << "Hotspot lookup without an entity manager, entity " << entity->mId << "\n";
        return;
    }
    const uint64_t mask = GetComponentTagManager()->FindTag(tag);
    const HotspotComponent* hotspot = FindHotspot(manager, entity, mask, walk);
    if (!hotspot) {
        return;
    }
    CVector2<float> offset = HotspotOffset(manager, entity, *hotspot);
    if (hotspot->transform_with_scale) {
        const kuvo::math::CXForm<float>& xform = entity->GetTransform();
        // Scale goes before rotation. With scale (2, 1) an offset of (3, 0) first becomes (6, 0)
        // and is then turned; turning first would stretch it along the wrong axis.
        offset = CVector2<float>(offset.x * xform.scale.x, offset.y * xform.scale.y);
        if (transform == HotspotTransform::ScaleAndRotate) {
            offset = kuvo::math::MulMatrixVector(xform.rotation, offset);
        }
    }
    result = result + offset;
    if (found) {
        *found = true;
    }
}

} // namespace

// [SECTION] Sprite animator

std::string GetLastEntryName(ZEF::Entity* entity)
{
    ZEF::EntityManager* manager = GetGlobalEntityManager();
    if (!entity || !manager) {
        return "";
    }
    // A disabled animator counts here too, unlike the other component lookups that take only
    // enabled ones.
    const auto* animator = manager->GetFirstComponentIncludingDisabled<SpriteAnimatorComponent>(entity);
    if (!animator || animator->mStates.empty()) {
        return "";
    }
    // Calling back() on an empty vector is undefined, so the emptiness check above has to stay
    // ahead of it.
    return animator->mStates.back().name;
}

// [SECTION] Controls

int GetControlsHorizontalInput(ZEF::Entity* entity)
{
    ZEF::EntityManager* manager = GetGlobalEntityManager();
    if (!entity || !manager) {
        return 0;
    }
    // Summed over all enabled controls components: left and right together cancel to 0, and two
    // components both holding right give 2, so the result is not limited to -1, 0 and 1.
    int input = 0;
    auto controls_list = manager->GetComponentIterator<ControlsComponent>(entity);
    while (const ControlsComponent* controls = controls_list.NextEnabled()) {
        input += controls->mButtonDownRight ? 1 : 0;
        input -= controls->mButtonDownLeft ? 1 : 0;
    }
    return input;
}

CVector2<float> GetControlsInputDirection(ZEF::Entity* entity)
{
    CVector2<float> direction(0.0f, 0.0f);
    ZEF::EntityManager* manager = GetGlobalEntityManager();
    if (!entity || !manager) {
        return direction;
    }
    auto controls_list = manager->GetComponentIterator<ControlsComponent>(entity);
    while (const ControlsComponent* controls = controls_list.NextEnabled()) {
        // Right and down count as positive. The vector is not normalised: right and down held
        // together give (1, 1), whose length is about 1.41.
        direction.x += (controls->mButtonDownRight ? 1.0f : 0.0f) - (controls->mButtonDownLeft ? 1.0f : 0.0f);
        direction.y += (controls->mButtonDownDown ? 1.0f : 0.0f) - (controls->mButtonDownUp ? 1.0f : 0.0f);
    }
    return direction;
}

// [SECTION] Hitboxes

namespace {

// The direction from the unit vector, so that every length gives the same angle; 0 for no velocity.
float VelocityAngle(const VelocityComponent& velocity)
{
    constexpr float kTwoPi = 6.2831855f;
    const CVector2<float>& v = velocity.mVelocity;
    const float length = std::sqrt(v.x * v.x + v.y * v.y);
    // The zero test also prevents 0 / 0, which would give NaN and break the ordering built on this
    // angle.
    float angle = length == 0.0f ? 0.0f : std::atan2(v.y / length, v.x / length);
    // atan2 answers between -pi and pi, and adding a full turn moves negative angles up. A
    // velocity of (0, -2) becomes (0, -1), then -1.571, then about 4.712.
    while (angle < 0.0f) {
        angle += kTwoPi;
    }
    return angle;
}

} // namespace

// Ordering predicate usable for sorting entities by the angle of their velocity, starting at the
// positive x axis.
bool VelocityDirectionLess(ZEF::Entity* a, ZEF::Entity* b)
{
    ZEF::EntityManager* manager = GetGlobalEntityManager();
    const VelocityComponent* va = manager && a ? manager->GetFirstComponent<VelocityComponent>(a) : nullptr;
    const VelocityComponent* vb = manager && b ? manager->GetFirstComponent<VelocityComponent>(b) : nullptr;
    if (!va || !vb) {
        // Entities without a velocity come before those with one, and two without compare as
        // equal. Returning true for both orders of such a pair would break the strict ordering
        // that std::sort requires.
        return !va && vb;
    }
    return VelocityAngle(*va) < VelocityAngle(*vb);
}

float GetHitboxGapSquared(ZEF::Entity* a, ZEF::Entity* b)
{
    // The largest float stands for an unknown gap, so a search for the nearest entity ranks such a
    // pair last.
    constexpr float kNoHitbox = std::numeric_limits<float>::max();
    ZEF::EntityManager* manager = GetGlobalEntityManager();
    if (!a || !b || !manager) {
        return kNoHitbox;
    }
    HitboxRect rect_a;
    HitboxRect rect_b;
    if (!GetHitboxRect(manager, a, rect_a) || !GetHitboxRect(manager, b, rect_b)) {
        return kNoHitbox;
    }
    const float dx = AxisGap(rect_a.min.x, rect_a.max.x, rect_b.min.x, rect_b.max.x);
    const float dy = AxisGap(rect_a.min.y, rect_a.max.y, rect_b.min.y, rect_b.max.y);
    // Gaps of 3 and 4 along the axes give 25. Overlapping or touching boxes give 0, and boxes
    // apart on one axis only give that gap squared.
    return dx * dx + dy * dy;
}

// Two failures look different to the caller: a null entity leaves min and max untouched, while a
// missing manager or hit box sets both to the entity's position. Both return false.
bool GetEntityHitboxAabb(ZEF::EntityManager* manager, ZEF::Entity* entity, CVector2<float>& min,
                         CVector2<float>& max)
{
    if (!entity) {
        return false;
    }
    HitboxRect rect;
    if (!manager || !GetHitboxRect(manager, entity, rect)) {
        min = max = entity->GetPosition();
        return false;
    }
    min = rect.min;
    max = rect.max;
    return true;
}

float GetHitboxDistance(ZEF::Entity* a, ZEF::Entity* b)
{
    // When a hit box is missing this is the root of the largest float, about 1.8e19, so it must
    // not be compared with the largest float itself.
    return std::sqrt(GetHitboxGapSquared(a, b));
}

// [SECTION] Particle emitters

ParticleEmitterComponent* FindTaggedParticleEmitter(ZEF::Entity* entity, const std::string& tag)
{
    ZEF::EntityManager* manager = GetGlobalEntityManager();
    if (!entity || !manager) {
        return nullptr;
    }
    return manager->GetFirstComponentWithTag<ParticleEmitterComponent>(entity, tag);
}

// [SECTION] Hotspots

void GetEntityHotspotPosition(CVector2<float>& result, ZEF::Entity* entity, const std::string& tag,
                              ZEF::EntityManager* manager, bool* found)
{
    // Skips disabled hotspots and turns the offset with the entity.
    FindHotspotPosition(result, entity, tag, manager, found, HotspotWalk::EnabledOnly,
                        HotspotTransform::ScaleAndRotate);
}

void GetEntityHotspotPositionUnrotated(CVector2<float>& result, ZEF::Entity* entity, const std::string& tag,
                                       ZEF::EntityManager* manager, bool* found)
{
    // Differs from the lookup above in two ways: a disabled hotspot is accepted, and the entity's
    // rotation is ignored even when the hotspot follows the transform.
    FindHotspotPosition(result, entity, tag, manager, found, HotspotWalk::IncludingDisabled,
                        HotspotTransform::ScaleOnly);
}

CVector2<float> GetEntityHotspotOffset(ZEF::Entity* entity, const std::string& tag,
                                       ZEF::EntityManager* manager)
{
    if (!entity || !manager) {
        return CVector2<float>();
    }
    const uint64_t mask = GetComponentTagManager()->FindTag(tag);
    const HotspotComponent* hotspot = FindHotspot(manager, entity, mask, HotspotWalk::IncludingDisabled);
    // The offset comes back without scale, rotation or position. A zero vector can mean either no
    // matching hotspot or one placed at the origin, and the caller cannot tell which.
    return hotspot ? HotspotOffset(manager, entity, *hotspot) : CVector2<float>();
}

// [SECTION] Display text

float GUI_HP_MULTIPLIER = 25.0f;

std::string FormatGuiHpDelta(float value)
{
    // std::round takes halves away from zero: with the multiplier at 25, a value of 0.5 gives 12.5
    // and shows as +13, while -0.5 shows as -13.
    float rounded = std::round(value * GUI_HP_MULTIPLIER);
    // A small negative value rounds to -0, which is still "+0".
    if (rounded == 0.0f) {
        rounded = 0.0f;
    }
    // The largest float has 39 digits before the point, so with sign and terminator any value fits
    // in 64 characters.
    char text[64];
    std::snprintf(text, sizeof(text), "%+.0f", static_cast<double>(rounded));
    return text;
}
