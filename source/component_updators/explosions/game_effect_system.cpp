/*
 * Runs every game effect once a frame against its parent entity, the owner, and gathers what the
 * player's screen must show of it. PreUpdate clears the blindness and fades the flash,
 * UpdateComponent counts each effect down and lets it act, and PostUpdate writes the darkness
 * gathered in between. The flash carries over from frame to frame, while the blindness is built
 * anew. Work particular to one kind is handed on to the teleport, tint, polymorph and tick
 * functions.
 */
#include "component_updators/explosions/game_effect_system.h"

#include "component_framework/entity_manager.h"
#include "component_framework/entity_manager_templates.h"
#include "component_framework/message_handler.h"
#include "component_framework/message_types_world.h"
#include "component_updators/explosions/game_effect_polymorph.h"
#include "component_updators/explosions/game_effect_teleport.h"
#include "component_updators/explosions/game_effect_tints.h"
#include "components/creatures/animal_ai_component.h"
#include "components/creatures/genome_data_component.h"
#include "components/damage/damage_model_component.h"
#include "components/player/controls_component.h"
#include "gameplay_utils/contexts/explosion_context.h"
#include "gameplay_utils/contexts/physics_context.h"
#include "gameplay_utils/contexts/sprite_world_context.h"
#include "gameplay_utils/contexts/status_context.h"
#include "gameplay_utils/queries/entity_queries.h"
#include "gameplay_utils/queries/game_effect_queries.h"

#include <algorithm>
#include <cmath>

namespace {

// An owner whose effect takes its movement away has every control let go and the controls switched off.
void ReleaseControls(ZEF::EntityManager& manager, ZEF::Entity* owner)
{
    auto it = manager.GetComponentIterator<ControlsComponent>(owner);
    // The loop visits enabled controls only and switches each one off, so repeating the call every
    // frame costs little and also catches controls enabled again in the meantime.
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
    // Charm wins over berserk whichever effect is updated first: a berserk effect leaves herd and
    // aggression alone while the owner is charmed.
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

constexpr float kFlashFadePerSecond = 5.0f;
constexpr int32_t kFullDarkFrames = 300;

} // namespace

GameEffectSystem::GameEffectSystem(ZEF::EventManager* events, ZEF::EntityManager* entities)
    : ComponentUpdator(events, entities)
{
    if (mEventManager) {
        mEventManager->AddListener(this, ZEF::kEventEntityAboutToBeDestroyed);
    }
}

GameEffectSystem::~GameEffectSystem()
{
    if (mEventManager) {
        // The event manager would otherwise keep a pointer to a destroyed listener.
        mEventManager->RemoveListener(this, ZEF::kEventEntityAboutToBeDestroyed);
    }
}

void GameEffectSystem::OnEntityDestroying(ZEF::Entity* entity)
{
    auto it = mEntityManager->GetComponentIterator<GameEffectComponent>(entity);
    const GameEffectComponent* c = it.NextEnabled();
    // This is called for entities of every sort, so most fall through here. An effect entity
    // destroyed before its countdown ends gets no further tick that could undo the tint. Only its
    // first enabled effect component is looked at.
    if (c && entity->mParent &&
        (c->effect == GAME_EFFECT::ELECTROCUTION || c->effect == GAME_EFFECT::FROZEN)) {
        ResetHierarchySpriteColours(*mEntityManager, entity->mParent);
    }
}

void GameEffectSystem::PreUpdate()
{
    ComponentUpdator::PreUpdate();
    // The effects raise this to the strongest value of the frame. Without the reset it could never
    // fall again.
    mBlindness = 0.0f;
    if (mTeleportFlash <= 0.0f) {
        return;
    }
    // At 60 frames a second each frame takes off about 0.083, so a full flash is gone after some
    // 12 frames. Clamping to zero makes the last write an exact 0, which clears the screen before
    // the early return takes over. The square makes it fade faster at first: 0.5 shows as 0.25.
    mTeleportFlash = std::max(mTeleportFlash - mDeltaTime * kFlashFadePerSecond, 0.0f);
    if (const auto& set_flash = GetStatusContext().set_flash) {
        set_flash(std::min(mTeleportFlash * mTeleportFlash, 1.0f));
    }
}

// The dark lightens up to half for a moment once every 2 pi / 1.5 seconds.
void GameEffectSystem::PostUpdate()
{
    const auto& set_darkness = GetStatusContext().set_darkness;
    if (set_darkness && (mBlindness > 0.0f || mDarknessShown)) {
        const float s = (std::sin(GetSpriteWorldContext().GameTime() * 1.5f) - 0.95f) * 10.0f;
        set_darkness(mBlindness > 0.0f ? (1.0f - std::max(s, 0.0f)) * mBlindness : 0.0f);
    }
    // Updated after the write above, so the first frame without blindness still sees the old flag
    // and writes 0 once. UpdateWhenEmpty keeps the system running for that frame.
    mDarknessShown = mBlindness > 0.0f;
    ComponentUpdator::PostUpdate();
}

void GameEffectSystem::Teleport(ZEF::Entity* owner, GameEffectComponent& c)
{
    if (TeleportEffectOwner(*mEntityManager, owner, c)) {
        mTeleportFlash = 1.0f;
    }
}

void GameEffectSystem::UpdateComponent(ZEF::Entity* entity, GameEffectComponent* component)
{
    GameEffectComponent& c = *component;
    ZEF::EntityManager& manager = *mEntityManager;
    bool last_frame = false;
    if (c.frames >= 0) {
        // An effect with 2 frames goes 2 to 1, then 1 to 0 as its last frame, and ends on the
        // third call without acting on the owner. One that starts at 0 ends at once and never has
        // a last frame.
        last_frame = c.frames == 1;
        --c.frames;
        if (c.frames < 0) {
            Message_NamedEvent end;
            end.name = "game_effect_end";
            // Sent before the kill, while the effect entity is still there to receive it.
            manager.SendMessage(entity, &end);
            entity->Kill();
            return;
        }
    }
    ZEF::Entity* owner = entity->mParent;
    // Checked after the countdown, so an effect without an owner still runs out.
    if (!owner) {
        return;
    }
    const int32_t now = GetPhysicsContext().GetGameFrame();
    if (c.disable_movement) {
        ReleaseControls(manager, owner);
    }
    if (c.effect == GAME_EFFECT::ELECTROCUTION && IsPlayerEntity(owner) &&
        !GetGameEffectComponent(&manager, owner, GAME_EFFECT::WET)) {
        // Renewed every frame, so the resistance is counted from the last frame of the
        // electrocution. A wet player gets none.
        if (auto* model = manager.GetFirstComponent<DamageModelComponent>(owner)) {
            model->mLastElectricityResistanceFrame =
                now + GetExplosionContext().game_effects.electrocution_resistance_frames;
        }
    }
    if (c.effect == GAME_EFFECT::ELECTROCUTION || c.effect == GAME_EFFECT::FROZEN) {
        const bool dark = GetExplosionContext().random.RandomRange(0, 99) < 50;
        TintEffectSprites(manager, owner, c, last_frame, dark);
    }
    // No check of the kind is needed, because nothing happens without a stored entity.
    if (last_frame) {
        // The stored self comes back; the form goes, and the effect entity with it.
        RestorePolymorphed(manager, entity, c);
    }
    // Counted down before the tick below, which therefore sees one less than a message handler has
    // set.
    if (c.mCooldown > 0) {
        --c.mCooldown;
    }
    SetOwnerHerd(manager, owner, c, now);
    if (c.effect == GAME_EFFECT::BLINDNESS && IsPlayerEntity(owner)) {
        // A countdown of 300 frames or more is full dark; a lasting effect (-1) gives none.
        mBlindness =
            std::max(mBlindness, c.frames > kFullDarkFrames ? 1.0f : c.frames / float(kFullDarkFrames));
    }
    // TickTeleportation advances the effect's counter, so the kind must be tested first. It
    // returns true only for a player that was moved.
    if (c.effect == GAME_EFFECT::TELEPORTATION && TickTeleportation(manager, owner, c)) {
        mTeleportFlash = 1.0f;
    }
    TickGameEffect(manager, entity, c, owner, now, GetSpriteWorldContext().PlatformFrame());
}
