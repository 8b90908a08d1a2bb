#include "component_updators/explosions/game_effect_system.h"

#include "component_framework/entity_manager.h"
#include "component_framework/entity_manager_templates.h"
#include "component_framework/message_handler.h"
#include "component_framework/message_types_world.h"
#include "component_updators/explosions/explosion_context.h"
#include "component_updators/explosions/game_effect_polymorph.h"
#include "component_updators/player/player_functions.h"
#include "component_updators/sprites/sprite_world_context.h"
#include "components/creatures/animal_ai_component.h"
#include "components/creatures/genome_data_component.h"
#include "components/damage/damage_model_component.h"
#include "components/player/controls_component.h"
#include "gameplay_utils/game_effect_queries.h"
#include "gameplay_utils/physics_context.h"

namespace {

// An owner whose effect takes its movement away has every control let go and the controls switched off.
void ReleaseControls(ZEF::EntityManager& manager, ZEF::Entity* owner)
{
    auto it = manager.GetComponentIterator<ControlsComponent>(owner);
    for (ControlsComponent* c = it.NextEnabled(); c; c = it.NextEnabled()) {
        c->mButtonDownFire = c->mButtonDownFire2 = c->mButtonDownAction = false;
        c->mButtonDownLeft = c->mButtonDownRight = c->mButtonDownUp = c->mButtonDownDown = false;
        c->mButtonDownJump = c->mButtonDownRun = c->mButtonDownFly = c->mButtonDownDig = false;
        c->mButtonDownChangeItemR = c->mButtonDownChangeItemL = c->mButtonDownInventory = false;
        c->mButtonDownKick = c->mButtonDownEat = false;
        c->mButtonFrameFire = -1;
        c->mFlyingTargetY = 0.0f;
        c->mJumpVelocity = {0.0f, 0.0f};
        c->enabled = false;
    }
}

void SetOwnerHerd(ZEF::EntityManager& manager, ZEF::Entity* owner, const GameEffectComponent& c, int32_t now)
{
    if (c.effect == GAME_EFFECT::CHARM) {
        if (auto* genome = manager.GetFirstComponent<GenomeDataComponent>(owner)) {
            genome->herd_id.Set(c.mCasterHerdId, now);
        }
        return;
    }
    if (c.effect != GAME_EFFECT::BERSERK || GetGameEffectComponent(&manager, owner, GAME_EFFECT::CHARM)) {
        return;
    }
    if (auto* genome = manager.GetFirstComponent<GenomeDataComponent>(owner)) {
        genome->herd_id.Set(-1, now);
    }
    if (auto* ai = manager.GetFirstComponent<AnimalAIComponent>(owner)) {
        ai->mAggression.Max(100.0f, now);
    }
}

} // namespace

void GameEffectSystem::UpdateComponent(ZEF::Entity* entity, GameEffectComponent* component)
{
    GameEffectComponent& c = *component;
    ZEF::EntityManager& manager = *mEntityManager;
    if (c.frames >= 0) {
        --c.frames;
        if (c.frames < 0) {
            Message_NamedEvent end;
            end.name = "game_effect_end";
            manager.SendMessage(entity, &end);
            RestorePolymorphed(manager, entity, c);
            entity->Kill();
            return;
        }
    }
    ZEF::Entity* owner = entity->mParent;
    if (!owner) {
        return;
    }
    const int32_t now = GetPhysicsContext().GetGameFrame();
    if (c.disable_movement) {
        ReleaseControls(manager, owner);
    }
    if (c.effect == GAME_EFFECT::ELECTROCUTION && IsPlayerEntity(owner) &&
        !GetGameEffectComponent(&manager, owner, GAME_EFFECT::WET)) {
        if (auto* model = manager.GetFirstComponent<DamageModelComponent>(owner)) {
            model->mLastElectricityResistanceFrame =
                now + GetExplosionContext().game_effects.electrocution_resistance_frames;
        }
    }
    if (c.mCooldown > 0) {
        --c.mCooldown;
    }
    SetOwnerHerd(manager, owner, c, now);
    TickGameEffect(manager, entity, c, owner, now, GetSpriteWorldContext().PlatformFrame());
}
