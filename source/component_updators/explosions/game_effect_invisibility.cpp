// The INVISIBILITY tick: the owner is unseen unless another stain shows on it or it has just attacked,
// kicked or been hit. Its body's stain page draws it see-through (the sprite stains read mInvisible);
// the held arm is drawn through the invisibility program one frame at a time.

#include "component_framework/entity.h"
#include "component_framework/entity_manager.h"
#include "component_framework/entity_manager_templates.h"
#include "component_framework/entityserializer/entity_loading.h"
#include "component_updators/explosions/game_effect_system.h"
#include "components/explosions/game_effect_component.h"
#include "components/sprites/sprite_component.h"
#include "components/sprites/sprite_stains_component.h"
#include "components/status/status_effect_data_component.h"
#include "gameplay_utils/contexts/damage_context.h"
#include "gameplay_utils/queries/entity_queries.h"
#include "gameplay_utils/queries/hitbox_queries.h"
#include "gameplay_utils/sprites/sprite_render_list.h"
#include "gameplay_utils/tables/status_effect_table.h"

namespace {

constexpr int kInvisibleProgram = 4; // the sprite program of "data/shaders/sprite_invisible.frag"
constexpr int kArmSlot = 1;
constexpr const char* kLastSeenMarker = "data/entities/misc/invisibility_last_known_player_position.xml";

// Looks for a stain other than invisibility's own at or above kStatusEffectThreshold. An owner
// without status data has no stains to show, so the answer is no.
bool ShowsAnotherStain(ZEF::EntityManager& manager, ZEF::Entity* owner)
{
    const auto* status = manager.GetFirstComponent<StatusEffectDataComponent>(owner);
    if (!status) {
        return false;
    }
    const size_t own = static_cast<size_t>(StatusEffectBitToId(STATUSEFFECT_TYPE::INVISIBILITY));
    for (size_t id = 0; id < status->stain_effects.size(); ++id) {
        // The effect's own stain is skipped; otherwise invisibility would end itself as soon as
        // its stain reached the threshold.
        if (id != own && status->stain_effects[id] >= kStatusEffectThreshold) {
            return true;
        }
    }
    return false;
}

// Runs on a change of state and not on each tick, so the marker and the sound come once per
// switch. Owners other than the player get just the redraw of their stain page.
void OnVisibilityChanged(ZEF::EntityManager& manager, ZEF::Entity* owner, bool invisible)
{
    if (auto* stains = manager.GetFirstComponent<SpriteStainsComponent>(owner)) {
        stains->mState = kStainsChanged; // the page is drawn again, see-through or not
    }
    if (!IsPlayerEntity(owner)) {
        return;
    }
    // The marker is left where the player vanished, at the hitbox center, and stays out when the
    // player becomes visible again.
    if (invisible) {
        LoadEntity(kLastSeenMarker, &manager, GetEntityHitboxCenter(&manager, owner));
    }
    const DamageContext& sounds = GetDamageContext();
    if (sounds.play_event_at) {
        const auto p = owner->GetPosition();
        sounds.play_event_at(invisible ? "game_effect/invisibility/activate"
                                       : "game_effect/invisibility/deactivate",
                             p.x, p.y);
    }
}

void DrawArmsInvisible(ZEF::EntityManager& manager, ZEF::Entity* owner, int32_t now)
{
    if (!owner->mChildren) {
        return;
    }
    SpriteShaderSlot slot;
    slot.program = kInvisibleProgram;
    // The slot holds for one frame and is set again by each tick that finds the owner invisible,
    // so nothing has to reset the arm once the effect ends or pauses.
    slot.until_frame = now + 1;
    for (ZEF::Entity* child : *owner->mChildren) {
        if (child->mName != "arm_r") {
            continue;
        }
        auto it = manager.GetComponentIterator<SpriteComponent>(child);
        for (SpriteComponent* sprite = it.NextEnabled(); sprite; sprite = it.NextEnabled()) {
            // A sprite without a render list has no entry to put the slot on and is passed over.
            if (sprite->mRenderList) {
                sprite->mRenderList->SetShaderSlot(sprite->mRenderListHandle, slot, kArmSlot);
            }
        }
    }
}

} // namespace

void TickInvisibility(ZEF::EntityManager& manager, GameEffectComponent& c, ZEF::Entity* owner, int32_t now)
{
    // The old value is kept to tell a switch from a steady state. With mCooldown at 0 and no other
    // stain the owner turns invisible; a cooldown of 1 or one strong stain makes it visible again.
    const bool was = c.mInvisible;
    c.mInvisible = c.mCooldown <= 0 && !ShowsAnotherStain(manager, owner);
    if (c.mInvisible != was) {
        OnVisibilityChanged(manager, owner, c.mInvisible);
    }
    // Unlike the work on a change, this is repeated every tick, because the arm's slot lapses
    // after a frame.
    if (c.mInvisible) {
        DrawArmsInvisible(manager, owner, now);
    }
}
