// How electrocution and freezing show on their owner: the whole hierarchy flashes black together, or
// drifts towards ice blue with its animation held; the last frame (or an effect entity that goes away
// early) gives the sprites their colour back.

#include "component_updators/explosions/game_effect_tints.h"

#include "component_framework/entity.h"
#include "component_framework/entity_manager.h"
#include "component_framework/entity_manager_templates.h"
#include "components/explosions/game_effect_component.h"
#include "components/player/controls_component.h"
#include "components/sprites/sprite_component.h"
#include "game_utils/actionscript/sprite.h"
#include "gameplay_utils/queries/entity_queries.h"

namespace {

constexpr float kIceBlue[3] = {0.0f, 0.5f, 1.0f};
constexpr float kFreezeStep = 0.15f; // of the way to the ice colour each frame

void SetRgb(as::Sprite& sprite, float value)
{
    sprite.color[0] = sprite.color[1] = sprite.color[2] = value;
}

void Freeze(SpriteComponent& c, as::Sprite& sprite)
{
    for (int i = 0; i < 3; ++i) {
        // Covers 15 % of the remaining distance, so the tint starts fast and then settles: red
        // falls from 1 to 0.85, then to 0.7225, and nears 0 without a jump.
        sprite.color[i] += (kIceBlue[i] - sprite.color[i]) * kFreezeStep;
    }
    // Sprites without a "stand" animation are held in "default". Both the current and the next
    // name are set, so that no queued animation takes over while the owner is frozen.
    const char* held = sprite.HasRectAnimation("stand") ? "stand" : "default";
    c.rect_animation = held;
    c.next_rect_animation = held;
    sprite.PauseRectAnimation();
}

// Handles one entity of the hierarchy. Any effect other than ELECTROCUTION is treated as freezing,
// so callers should pass only these two kinds.
void TintOne(ZEF::EntityManager& manager, ZEF::Entity* entity, const GameEffectComponent& effect,
             bool last_frame, bool dark)
{
    auto it = manager.GetComponentIterator<SpriteComponent>(entity);
    for (SpriteComponent* c = it.NextEnabled(); c; c = it.NextEnabled()) {
        as::Sprite* sprite = c->mSprite;
        // A component may have no sprite object at the moment; there is nothing to tint then.
        if (!sprite) {
            continue;
        }
        if (last_frame) {
            SetRgb(*sprite, 1.0f);
            sprite->PlayRectAnimation("stand");
        }
        if (effect.effect == GAME_EFFECT::ELECTROCUTION) {
            SetRgb(*sprite, dark ? 0.0f : 1.0f);
        } else {
            Freeze(*c, *sprite);
        }
    }
    if (last_frame && IsPlayerEntity(entity)) {
        auto controls = manager.GetComponentIterator<ControlsComponent>(entity);
        for (ControlsComponent* c = controls.NextEnabled(); c; c = controls.NextEnabled()) {
            c->enabled = true;
        }
    }
}

} // namespace

// The coin is handed in and not drawn per sprite, so within a frame the owner, its children and
// what they carry all show the same side of it.
void TintEffectSprites(ZEF::EntityManager& manager, ZEF::Entity* owner, const GameEffectComponent& effect,
                       bool last_frame, bool dark)
{
    ZEF::ForEachEntityInHierarchy(
        owner, [&](ZEF::Entity* entity) { TintOne(manager, entity, effect, last_frame, dark); });
}

// Gives back the colours only: animations and controls stay as they are, and disabled sprite
// components are passed over.
void ResetHierarchySpriteColours(ZEF::EntityManager& manager, ZEF::Entity* owner)
{
    ZEF::ForEachEntityInHierarchy(owner, [&](ZEF::Entity* entity) {
        auto it = manager.GetComponentIterator<SpriteComponent>(entity);
        for (SpriteComponent* c = it.NextEnabled(); c; c = it.NextEnabled()) {
            if (c->mSprite) {
                SetRgb(*c->mSprite, 1.0f);
            }
        }
    });
}
