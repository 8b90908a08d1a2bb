/*
 * Gives the player's systems small helpers for effects, reticles, the held item, animations and
 * the camera snap. They work straight on the entity's components or pass the call on to a shared
 * service, and hold nothing between calls. SetHeldItemInHand is the one with steps in a fixed
 * order: enable, place, then animate. RequestCameraSnap only asks the game, which raises the flag
 * that the camera update reads later.
 */
#include "component_updators/player/player_functions.h"

#include "component_framework/entity.h"
#include "component_framework/entity_manager.h"
#include "component_framework/entity_manager_templates.h"
#include "component_updators/player/controls_system.h"
#include "component_updators/player/player_game_hooks.h"
#include "components/items/inventory2_component.h"
#include "components/sprites/sprite_animator_component.h"
#include "components/sprites/sprite_component.h"
#include "game_utils/actionscript/sprite.h"
#include "game_utils/tween/tween.h"
#include "gameplay_utils/entries/item_entries.h"
#include "gameplay_utils/queries/game_effect_queries.h"
#include "gameplay_utils/queries/inventory_queries.h"
#include "gameplay_utils/services/entity_gamepad.h"
#include "gameplay_utils/sprites/character_animation.h"

namespace {

constexpr char kInHandTag[] = "enabled_in_hand";

} // namespace

bool IsEntityOiled(ZEF::EntityManager* manager, ZEF::Entity* entity)
{
    return GetGameEffectComponent(manager, entity, GAME_EFFECT::OILED) != nullptr;
}

void UpdateAimingReticleVisibility(ZEF::EntityManager* manager, ZEF::Entity* entity)
{
    const bool visible = IsEntityUsingJoystick(manager, entity);
    ZEF::ComponentIterator<SpriteComponent> sprites = manager->GetComponentIterator<SpriteComponent>(entity);
    while (SpriteComponent* sprite = sprites.NextEnabled()) {
        if (!sprite->HasTag("aiming_reticle")) {
            continue;
        }
        // The component and its loaded sprite each have a visible flag. Both are set so that they
        // agree; mSprite may still be null.
        sprite->visible = visible;
        if (sprite->mSprite) {
            sprite->mSprite->visible = visible;
        }
    }
}

void SetHeldItemInHand(ZEF::EntityManager* manager, ZEF::Entity* entity, bool show)
{
    const auto* inventory = manager->GetFirstComponent<Inventory2Component>(entity);
    ZEF::Entity* held = inventory ? GetActiveItem(*inventory) : nullptr;
    if (!held) {
        return;
    }
    // Hiding ends here. Showing goes on to place the item, after its in-hand parts are enabled.
    manager->SetComponentsWithTagEnabled(held, kInHandTag, show);
    if (!show) {
        return;
    }
    // The inventory is dereferenced unchecked because a held item can only have come from the one
    // found above.
    ItemEntries().UpdateHeldItem(*manager, entity, *manager->GetFirstComponent<Inventory2Component>(entity),
                                 held, 0.0f);
    // Items without an animator are placed but play nothing.
    if (manager->GetFirstComponent<SpriteAnimatorComponent>(held)) {
        PlayCharacterAnimation(held, "appear", 1, "default", -1, "");
    }
}

bool PlayEntityAnimation(ZEF::Entity* entity, const std::string& name, int priority,
                         const std::string& fallback, int fallback_priority, const std::string& next,
                         int next_priority, const std::string& next_fallback)
{
    return PlayCharacterAnimation(entity, name, priority, fallback, fallback_priority, next, next_priority,
                                  next_fallback);
}

bool IsSpriteTweening(const as::Sprite* sprite)
{
    return TweenIsTweening(sprite);
}

void RequestCameraSnap()
{
    // With no hook set the request is dropped.
    if (const auto& request = GetPlayerGameHooks().request_camera_snap) {
        request();
    }
}
