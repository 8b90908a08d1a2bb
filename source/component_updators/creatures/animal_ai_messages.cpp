// The animal's reactions the moment something happens to it: hurt (burn, flee or strike back), food
// touched, the animation event that launches a jump, and a teleport that pauses its attacks.

#include "component_framework/entity_manager_templates.h"
#include "component_updators/creatures/animal_ai_system.h"
#include "components/creatures/genome_data_component.h"
#include "components/damage/damage.h"
#include "components/path_finding/path_finding_component.h"
#include "components/sprites/sprite_component.h"
#include "gameplay_utils/queries/entity_queries.h"
#include "utils/random/random.h"

namespace {

// Damage that provokes a reaction: melee, projectile, explosion, 0x8, electricity and ice.
constexpr int32_t kProvokingDamageMask = 0x108F;
constexpr int32_t kFireDamageBit = 0x10;
constexpr int32_t kFireReactionFrames = 60;
constexpr int32_t kSensingPauseAfterHitFrames = 60;
constexpr int32_t kOwnHerdGrudgeFrames = 600;
constexpr int32_t kEscapeAfterHitFrames = 180;
// More cells of food than this in one contact count as food nearby.
constexpr int32_t kFoodContactCells = 3;

} // namespace

int TELEPORT_ATTACK_COOLDOWN_FRAMES = 60;

bool AnimalAISystem::IsPredator(ZEF::Entity* entity)
{
    auto* genome = mEntityManager->GetFirstComponent<GenomeDataComponent>(entity);
    return genome && genome->is_predator;
}

void AnimalAISystem::OnMessage(ZEF::Entity* entity, AnimalAIComponent* c, Message_DamageReceived* message)
{
    const int32_t frame = Frame();
    if ((message->damage_type_bit_field & kFireDamageBit) != 0) {
        if (c->ai_state == AnimalAIStateId::TakingFireDamage) {
            c->ai_state_timer = frame + kFireReactionFrames;
        } else {
            if (auto* finder = mEntityManager->GetFirstComponent<PathFindingComponent>(entity)) {
                finder->path.clear();
                finder->next_search_frame = frame;
            }
            PushState(entity, c, AnimalAIStateId::TakingFireDamage, kFireReactionFrames);
        }
    }
    if (auto* laser = mEntityManager->GetFirstComponentWithTag<SpriteComponent>(entity, "laser_sight")) {
        laser->visible = false;
    }
    const uint32_t responsible = message->entity_thats_responsible;
    if (responsible == static_cast<uint32_t>(entity->mId) ||
        (message->damage_type_bit_field & kProvokingDamageMask) == 0) {
        return;
    }
    ZEF::Entity* attacker = EntityRegistry::GetEntity(responsible);
    if (attacker && IsPlayerEntity(attacker)) {
        c->mHasBeenAttackedByPlayer = true;
    }
    c->mCreatureDetectionNextCheck = frame + kSensingPauseAfterHitFrames;
    if (attacker && GetHerdId(attacker) == GetHerdId(entity)) {
        if (c->dont_counter_attack_own_herd) {
            return;
        }
        c->mLastFrameCanDamageOwnHerd = frame + kOwnHerdGrudgeFrames;
    }
    if (c->ai_state == AnimalAIStateId::GoNearHome) {
        PopState(entity, c);
    }
    if (RandomInRange(0, 100) < c->escape_if_damaged_probability && !c->can_fly) {
        c->mGreatestThreat = responsible;
        // EscapingPrey runs from the prey; an animal that hunts nothing has its threat as its prey (as
        // its look-around gives it), or it would stand still when told to flee.
        if (!IsPredator(entity)) {
            c->mGreatestPrey = responsible;
        }
        if (responsible != 0) {
            PushState(entity, c, AnimalAIStateId::EscapingPrey, kEscapeAfterHitFrames);
        }
        return;
    }
    c->mGreatestPrey = responsible;
    if (responsible != 0) {
        TryStartAttack(entity, c, true, true, true, true);
    }
}

void AnimalAISystem::OnMessage(ZEF::Entity* /*entity*/, AnimalAIComponent* c,
                               Message_CollisionWithCell* message)
{
    if (message->cell_type == c->food_material && message->cell_count > kFoodContactCells) {
        c->mNearbyFoodCount = message->cell_count;
    }
}

void AnimalAISystem::OnMessage(ZEF::Entity* entity, AnimalAIComponent* c, Message_NamedEvent* message)
{
    if (message->name == "jump_start" && c->ai_state == AnimalAIStateId::PreparingJump) {
        PopState(entity, c);
    }
}

void AnimalAISystem::OnMessage(ZEF::Entity* /*entity*/, AnimalAIComponent* c, Message_Teleported* /*message*/)
{
    const int32_t until = Frame() + TELEPORT_ATTACK_COOLDOWN_FRAMES;
    c->mMeleeAttackNextFrame = until;
    c->mMeleeAttackDashNextFrame = until;
    c->mRangedAttackNextFrame = until;
}
