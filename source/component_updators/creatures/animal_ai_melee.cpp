// Melee: a standing blow that lands on the action frame of the attack animation, and a dash, a leap at
// the prey that strikes on contact. Both hurt every damage model of the prey through the damage step.

#include "component_framework/entity_manager_templates.h"
#include "component_updators/creatures/animal_ai_system.h"
#include "components/creatures/genome_data_component.h"
#include "components/damage/damage_model_component.h"
#include "components/path_finding/path_finding_component.h"
#include "components/player/character_data_component.h"
#include "components/player/character_platforming_component.h"
#include "components/player/controls_component.h"
#include "components/projectiles/hitbox_component.h"
#include "components/sprites/sprite_component.h"
#include "game_utils/actionscript/sprite.h"
#include "gameplay_utils/contexts/physics_context.h"
#include "gameplay_utils/entries/damage_entries.h"
#include "gameplay_utils/queries/hitbox_queries.h"
#include "gameplay_utils/services/creature_services.h"
#include "grid/world/grid_world.h"
#include "utils/random/random.h"
#include "zoru/iplatform.h"

#include <cmath>
#include <limits>

namespace {

using Vec2f = kuvo::math::CVector2<float>;

// Platform frames that must pass between two jumps, and the crouch a dash jump waits out.
constexpr int32_t kMeleeFramesBetweenJumps = 20;
// Added to the dash pause because the crouch uses up part of it before the leap begins.
constexpr int32_t kDashCrouchFrames = 20;
constexpr float kBloodAmountFactor = 0.1f;

bool IsLivePrey(ZEF::Entity* prey)
{
    return prey && prey->mKillState <= 0;
}

float MeleeDistance(ZEF::Entity* a, ZEF::Entity* b)
{
    const Vec2f d = b->GetPosition() - a->GetPosition();
    return std::sqrt(d.x * d.x + d.y * d.y);
}

bool SpriteHasAnimation(SpriteComponent* sprite, const std::string& name)
{
    // Lets the caller fall back to the plain attack when a creature has no finishing animation.
    return sprite && sprite->mSprite && sprite->mSprite->HasRectAnimation(name);
}

Vec2f MeleeImpulse(const ZEF::Entity* animal, const ZEF::Entity* prey, const AnimalAIComponent& c)
{
    const float facing = animal->GetTransform().scale.x < 0.0f ? -1.0f : 1.0f;
    // Facing left with a vector of (2, -1) and a multiplier of 3, this gives (-6, -3). A unit step
    // towards the prey is added after the multiplier, so prey straight to the left makes it (-7,
    // -3).
    Vec2f impulse = Vec2f(facing * c.attack_melee_impulse_vector_x, c.attack_melee_impulse_vector_y) *
                    c.attack_melee_impulse_multiplier;
    const Vec2f to = prey->GetPosition() - animal->GetPosition();
    const float length = std::sqrt(to.x * to.x + to.y * to.y);
    // Two entities on the same spot have no direction between them; the test avoids a division by
    // zero.
    if (length > 0.0f) {
        impulse = impulse + to * (1.0f / length);
    }
    // Each axis gets its own factor, so the direction varies as well as the strength.
    impulse.x *= RandomFloat(0.7f, 1.3f);
    impulse.y *= RandomFloat(0.7f, 1.3f);
    return impulse;
}

} // namespace

float HitboxGapSquared(ZEF::EntityManager* manager, ZEF::Entity* a, ZEF::Entity* b)
{
    auto* box_a = manager->GetFirstComponent<HitboxComponent>(a);
    auto* box_b = manager->GetFirstComponent<HitboxComponent>(b);
    if (!box_a || !box_b) {
        // The largest float is beyond any reach, so a creature without a hitbox is never close
        // enough to be attacked.
        return std::numeric_limits<float>::max();
    }
    const HitboxWorldRect ra = HitboxWorldBox(*a, *box_a);
    const HitboxWorldRect rb = HitboxWorldBox(*b, *box_b);
    // Positive when the boxes are apart and negative when they overlap, in which case the axis
    // adds nothing. Spans of 0 to 10 and 14 to 20 give 4; with a vertical gap of 3 the result is
    // 16 + 9 = 25.
    const float gap_x = std::max(ra.min.x, rb.min.x) - std::min(ra.max.x, rb.max.x);
    const float gap_y = std::max(ra.min.y, rb.min.y) - std::min(ra.max.y, rb.max.y);
    return (gap_x > 0.0f ? gap_x * gap_x : 0.0f) + (gap_y > 0.0f ? gap_y * gap_y : 0.0f);
}

void AnimalAISystem::UpdateAttackingMelee(ZEF::Entity* entity, AnimalAIComponent* c)
{
    if (!c->attack_melee_enabled) {
        return;
    }
    auto* sprite = mEntityManager->GetFirstComponent<SpriteComponent>(entity);
    // A blow has two steps: here one is begun, with its damage drawn and its animation chosen, and
    // further down it lands once the animation reaches the action frame. mMeleeAttacking is set in
    // between and prevents a second start.
    if (!c->mMeleeAttacking) {
        ZEF::Entity* prey = EntityRegistry::GetEntity(c->mGreatestPrey);
        // Squared to match HitboxGapSquared, which takes no root.
        const float reach = static_cast<float>(c->attack_melee_max_distance * c->attack_melee_max_distance);
        if (!prey || HitboxGapSquared(mEntityManager, entity, prey) > reach) {
            return;
        }
        ZEF::ComponentIterator<DamageModelComponent> it =
            mEntityManager->GetComponentIterator<DamageModelComponent>(prey);
        // Each enabled model draws again, so the last one's roll is the damage that will land.
        // Prey without an enabled model doesn't start a blow.
        while (DamageModelComponent* model = it.NextEnabled()) {
            c->mNextMeleeAttackDamage = RandomFloat(c->attack_melee_damage_min, c->attack_melee_damage_max);
            c->mMeleeAttacking = true;
            c->mLastFrameAttackWasDone = Frame();
            // The damage is drawn now and stored so that the finishing animation can be chosen by
            // the same amount that is dealt later.
            const bool finish = model->hp - c->mNextMeleeAttackDamage <= 0.0f;
            PlayAnimation(entity,
                          finish && SpriteHasAnimation(sprite, "attack_finish") ? "attack_finish" : "attack",
                          3);
        }
    }
    if (Frame() < c->mMeleeAttackNextFrame || !c->mMeleeAttacking || !sprite || !sprite->mSprite) {
        return;
    }
    const std::string shown = sprite->mSprite->GetRectAnimationName();
    const int32_t at = sprite->mSprite->current_frame;
    // At or past the action frame, not exactly on it, because the animation can move over that
    // frame between two updates.
    if ((shown == "attack" && at >= c->attack_melee_action_frame) ||
        (shown == "attack_finish" && at >= c->attack_melee_finish_action_frame)) {
        DoMeleeHit(entity, c, c->mNextMeleeAttackDamage, static_cast<float>(c->attack_melee_max_distance));
        // Cleared even if the prey has moved out of reach and DoMeleeHit did nothing, so a missed
        // blow is over and a new one can start.
        c->mMeleeAttacking = false;
    }
}

void AnimalAISystem::AttackingMeleeTransition(ZEF::Entity* /*entity*/, AnimalAIComponent* c,
                                              AnimalAIStateExitKind kind)
{
    // A state pushed on top keeps the begun blow pending; leaving the attack in any other way
    // drops it.
    if (kind != AnimalAIStateExitKind::PUSHED) {
        c->mMeleeAttacking = false;
    }
}

void AnimalAISystem::AttackingMeleeDashTransition(ZEF::Entity* entity, AnimalAIComponent* /*c*/,
                                                  AnimalAIStateExitKind kind)
{
    if (kind == AnimalAIStateExitKind::POPPED) {
        StopAnimation(entity, "attack_dash");
    }
}

void AnimalAISystem::DoMeleeHit(ZEF::Entity* entity, AnimalAIComponent* c, float damage, float reach)
{
    ZEF::Entity* prey = EntityRegistry::GetEntity(c->mGreatestPrey);
    // Reach is measured here between the two positions, whereas a standing blow is begun by the
    // gap between the hitboxes.
    if (!IsLivePrey(prey) || MeleeDistance(entity, prey) > reach) {
        return;
    }
    // The pause starts only once a live prey is within reach, so a miss costs no waiting time.
    c->mMeleeAttackNextFrame = Frame() + c->attack_melee_frames_between;
    auto* genome = mEntityManager->GetFirstComponent<GenomeDataComponent>(entity);
    const int32_t herd = genome ? genome->herd_id.Get(Frame()) : -1;
    const float side = prey->GetPosition().x - entity->GetPosition().x < 0.0f ? -1.0f : 1.0f;
    grid::GridWorld* world = GetPhysicsContext().grid_world;
    bool has_model = false;
    ZEF::ComponentIterator<DamageModelComponent> it =
        mEntityManager->GetComponentIterator<DamageModelComponent>(prey);
    // Walks the disabled models too: they take no damage but still count for has_model, and so for
    // the retreat below.
    while (DamageModelComponent* model = it.Next()) {
        has_model = true;
        if (!model->IsEnabled()) {
            continue;
        }
        c->attack_melee_finish_config_explosion.never_cache = true;
        // The explosion marks a killing blow: 10 damage against 10 hp leaves 0 and counts, 9
        // damage doesn't.
        if (c->attack_melee_finish_enabled && model->hp - damage <= 0.0f && world) {
            world->DoExplosion(&c->attack_melee_finish_config_explosion,
                               prey->GetPosition().x + c->attack_melee_offset_x,
                               prey->GetPosition().y + c->attack_melee_offset_y);
        }
        Damage hit;
        hit.target = prey;
        hit.damage_by_type.melee = damage;
        hit.ragdoll_impulse = MeleeImpulse(entity, prey, *c);
        hit.position = prey->GetPosition();
        hit.knockback_force = c->attack_knockback_multiplier;
        hit.entity_thats_responsible = EntityRegistry::AddEntity(entity);
        hit.entity_type_id = entity->mEntityTypeId;
        hit.responsible_herd_id = herd;
        // The sign of side sends the blood away from the attacker.
        hit.blood_velocity_multiplier = side * RandomFloat(0.7f, 1.3f);
        hit.blood_count_multiplier = kBloodAmountFactor;
        DamageEntries().TakeDamage(hit);
    }
    // The retreat waits until the loop is done, so each model is hit first. The attack is popped
    // before the escape is pushed, and an escape already active or queued isn't stacked twice.
    if (has_model && c->hide_from_prey) {
        PopState(entity, c);
        if (!IsAnimalAIStateActiveOrQueued(entity, *c, AnimalAIStateId::EscapingPrey)) {
            PushState(entity, c, AnimalAIStateId::EscapingPrey, c->hide_from_prey_time);
        }
    }
}

void AnimalAISystem::UpdateAttackingMeleeDash(ZEF::Entity* entity, AnimalAIComponent* c)
{
    ZEF::Entity* prey = EntityRegistry::GetEntity(c->mGreatestPrey);
    if (!IsLivePrey(prey)) {
        return;
    }
    auto* controls = mEntityManager->GetFirstComponent<ControlsComponent>(entity);
    auto* platforming = mEntityManager->GetFirstComponent<CharacterPlatformingComponent>(entity);
    const int32_t frame = Frame();
    // The leap is prepared only when its pause is over and no precision jump is under way.
    // Otherwise control falls through to the contact test at the end.
    if (controls && platforming && !platforming->mIsPrecisionJumping &&
        frame >= c->mMeleeAttackDashNextFrame) {
        auto* body = mEntityManager->GetFirstComponent<CharacterDataComponent>(entity);
        if (!body) {
            return;
        }
        if (body->is_on_ground) {
            JumpToPosition(entity, c, prey->GetPosition());
            // Set after JumpToPosition, so the dash's own lob is the one in place when the crouch
            // ends and PreparingJumpTransition reads it.
            c->mNextJumpLob = c->attack_dash_lob;
            // With 40 frames between dashes, one begun on frame 500 allows the next on frame 560.
            c->mMeleeAttackDashNextFrame = frame + c->attack_dash_frames_between + kDashCrouchFrames;
            PlaySound(entity, "attack_dash");
            return;
        }
        zoru::IPlatform* platform = zoru::IPlatform::Instance();
        const int32_t platform_frame = platform ? platform->GetFrameNum() : 0;
        auto* finder = mEntityManager->GetFirstComponent<PathFindingComponent>(entity);
        // A flyer in the air can leap again without touching ground, but only when more than 20
        // platform frames have passed since the last jump. These are counted by the platform, not
        // by Frame().
        if (c->can_fly && platform_frame - c->mLastFrameJumped > kMeleeFramesBetweenJumps && finder) {
            c->mNextJumpLob = finder->initial_jump_lob;
            c->mNextJumpTarget = prey->GetPosition();
            c->mNextJumpHasVelocity = false;
            c->mLastFrameJumped = platform_frame;
            // Launches at once, without a crouch, by running the end of PreparingJump directly.
            // The mNextJump fields are its input and must be filled in first.
            PreparingJumpTransition(entity, c, AnimalAIStateExitKind::POPPED);
            PlaySound(entity, "attack_dash");
        }
        return;
    }
    // Contact means that the positions are nearer than the melee distance. DoMeleeHit gets the
    // same distance, so its own reach test passes, and the dash deals its fixed damage instead of
    // a rolled one.
    if (MeleeDistance(entity, prey) < static_cast<float>(c->attack_melee_max_distance)) {
        StopAnimation(entity, "attack_dash");
        DoMeleeHit(entity, c, c->attack_dash_damage, static_cast<float>(c->attack_melee_max_distance));
        PopState(entity, c);
    }
}
