// DamageModelSystem::KillMe: the death of an entity with a damage model, once: the death message, the
// kill message, the death sound, the ragdoll, then the mark for destruction of the entity and its
// descendants (destroyed after the running system's loop).

#include "component_framework/entity.h"
#include "component_framework/entity_manager_templates.h"
#include "component_framework/entityserializer/entity_loading.h"
#include "component_framework/message_types_combat.h"
#include "component_updators/damage/damage_model_system.h"
#include "component_updators/damage/ragdoll_loader.h"
#include "components/creatures/animal_ai_component.h"
#include "components/damage/damage_model_component.h"
#include "components/explosions/game_effect_component.h"
#include "components/physics/velocity_component.h"
#include "components/scripting/lua_component.h"
#include "components/world_props/world_state_component.h"
#include "gameplay_utils/contexts/damage_context.h"
#include "gameplay_utils/queries/entity_queries.h"
#include "grid/cells/cell_factory.h"
#include "grid/cells/serialize_material.h"
#include "utils/logger/logger.h"

namespace {

constexpr uint32_t kSilentDeathBits = damage_bits::kFire | damage_bits::kMaterial | damage_bits::kDrowning |
                                      damage_bits::kRadioactive | damage_bits::kPoison;

constexpr const char* kMoneyDropScript = "data/scripts/items/drop_money.lua";
constexpr const char* kHealthPickup = "data/entities/items/pickup/health.xml";

// The money script of the world's trick-kill multiplier.
std::string MoneyScriptFor(int32_t multiplier)
{
    switch (multiplier) {
    case 2:
    case 4:
    case 8:
    case 16:
    case 32:
        return "data/scripts/items/drop_money" + std::to_string(multiplier) + "x.lua";
    case 64:
        return "data/scripts/items/drop_money32x.lua";
    default:
        return "data/scripts/items/drop_money64x.lua";
    }
}

// A death nobody caused drops more: more money by the trick-kill multiplier, or health from animals.
void DropForTrickKill(ZEF::EntityManager* manager, ZEF::Entity* entity, const Damage& damage)
{
    const DamageContext& context = GetDamageContext();
    const DamageTunables& tunables = context.tunables;
    const bool trailer = context.trailer_mode && context.trailer_mode();
    if ((!tunables.design_enemy_health_drops && !tunables.design_enemy_2x_money_drops) ||
        damage.entity_thats_responsible != 0 || IsPlayerEntity(entity) || trailer) {
        return;
    }
    if (!tunables.design_enemy_2x_money_drops) {
        if (manager->GetFirstComponent<AnimalAIComponent>(entity)) {
            LoadEntity(kHealthPickup, manager, entity->GetPosition());
        }
        return;
    }
    ZEF::Entity* world_state = GetWorldStateEntity(manager);
    auto* state = world_state ? manager->GetFirstComponent<WorldStateComponent>(world_state) : nullptr;
    const int32_t multiplier = state ? state->trick_kill_gold_multiplier.Get(DamageGameFrame()) : 2;
    auto scripts = manager->GetComponentIterator<LuaComponent>(entity);
    while (LuaComponent* script = scripts.NextEnabled()) {
        if (script->script_death == kMoneyDropScript) {
            script->script_death = MoneyScriptFor(multiplier);
        }
    }
}

void SendDeathMessages(ZEF::EntityManager* manager, ZEF::Entity* entity, const DamageModelComponent& model,
                       const std::string& description, uint32_t type_bits, const Damage& damage)
{
    Message_Death death;
    death.damage_message = description;
    death.damage_type_bit_field = static_cast<int>(type_bits);
    death.entity_thats_responsible = damage.entity_thats_responsible;
    death.entity_type_id = damage.entity_type_id;
    death.drop_items = model.drop_items_on_death;
    death.physicsbody_died_when_hitting_this = damage.physicsbody_died_when_hitting_this;
    manager->SendMessage(entity, &death);
    ZEF::Entity* killer = manager->GetEntity(static_cast<int32_t>(damage.entity_thats_responsible));
    if (killer && damage.entity_thats_responsible != 0) {
        Message_KilledSomeone killed;
        killed.entity_killed = static_cast<unsigned int>(entity->mId);
        manager->SendMessage(killer, &killed);
    }
}

// The game effects on the entity's children may raise the effect; the highest wins.
void ApplyGameEffectRagdolls(ZEF::EntityManager* manager, ZEF::Entity* entity, RagdollChoice& choice)
{
    if (!entity->mChildren) {
        return;
    }
    for (ZEF::Entity* child : *entity->mChildren) {
        if (child->IsKilled()) {
            continue;
        }
        auto iterator = manager->GetComponentIterator<GameEffectComponent>(child);
        while (GameEffectComponent* effect = iterator.NextEnabled()) {
            if (effect->ragdoll_effect <= choice.effect) {
                continue;
            }
            choice.effect = effect->ragdoll_effect;
            choice.custom_file = effect->ragdoll_effect_custom_entity_file;
            choice.largest_only = effect->ragdoll_fx_custom_entity_apply_only_to_largest_body;
            const CellFactory* materials = grid::GetMaterialRegistry();
            if (effect->ragdoll_material != 0 && materials) {
                choice.material = materials->GetName(effect->ragdoll_material);
            }
        }
    }
}

void RemovePlayerRagdollTags(ZEF::EntityManager* manager)
{
    std::vector<ZEF::Entity*>* tagged = manager->GetEntitiesWithTag("player_ragdoll");
    if (!tagged) {
        return;
    }
    const std::vector<ZEF::Entity*> copy = *tagged;
    for (ZEF::Entity* old : copy) {
        manager->RemoveTag(old, "player_ragdoll");
    }
}

} // namespace

RagdollChoice ChooseRagdoll(ZEF::EntityManager* manager, ZEF::Entity* entity,
                            const DamageModelComponent& model, uint32_t type_bits, const Damage& damage)
{
    RagdollChoice choice;
    choice.effect = damage.ragdoll_fx;
    choice.material = model.ragdoll_material;
    choice.custom_file = damage.ragdoll_custom_entity_file;
    ApplyGameEffectRagdolls(manager, entity, choice);
    if (model.ragdoll_filenames_file.empty()) {
        choice.effect = RAGDOLL_FX::NO_RAGDOLL_FILE;
    }
    if (choice.effect == RAGDOLL_FX::NORMAL &&
        (type_bits & (damage_bits::kProjectile | damage_bits::kExplosion)) &&
        GetDamageContext().random.RandomRange(1, 100) <=
            GetDamageContext().tunables.damage_blood_spray_chance) {
        choice.effect = RAGDOLL_FX::BLOOD_SPRAY;
    }
    if (model.ragdoll_fx_forced != RAGDOLL_FX::NONE) {
        choice.effect = model.ragdoll_fx_forced;
    }
    if (IsPlayerEntity(entity) &&
        (choice.effect == RAGDOLL_FX::NONE || choice.effect == RAGDOLL_FX::NORMAL)) {
        choice.effect = RAGDOLL_FX::PLAYER_RAGDOLL_CAMERA;
    }
    return choice;
}

bool DeathPlaysSound(ZEF::Entity* entity, uint32_t type_bits)
{
    return !(type_bits & damage_bits::kIce) && !IsPlayerEntity(entity) && !(type_bits & kSilentDeathBits);
}

void DamageModelSystem::KillMe(ZEF::Entity* entity, DamageModelComponent* model,
                               const std::string& description, uint32_t type_bits, const Damage& damage)
{
    DamageContext& context = GetDamageContext();
    const bool player = IsPlayerEntity(entity);
    if (player && context.player_never_dies && context.player_never_dies()) {
        return;
    }
    if (!model) {
        logger << "DamageModelSystem::KillMe(...) called without DamageModelComponent\n";
        return;
    }
    if (entity->mKillState >= 1 || (model->wait_for_kill_flag_on_death && !model->kill_now)) {
        return;
    }
    ZEF::EntityManager* manager = DamageEntities();
    DropForTrickKill(manager, entity, damage);
    SendDeathMessages(manager, entity, *model, description, type_bits, damage);
    if (DeathPlaysSound(entity, type_bits) && context.play_entity_event) {
        context.play_entity_event(entity, "death");
    }
    if (model->create_ragdoll) {
        const RagdollChoice choice = ChooseRagdoll(manager, entity, *model, type_bits, damage);
        if (player) {
            RemovePlayerRagdollTags(manager);
        }
        kuvo::math::CVector2<float> own_push;
        if (auto* velocity = manager->GetFirstComponent<VelocityComponent>(entity)) {
            const float k = context.tunables.ragdoll_own_velocity_impulse_multiplier;
            own_push = kuvo::math::CVector2<float>(velocity->mVelocity.x * k, velocity->mVelocity.y * k);
        }
        CreateDeathRagdoll(manager, entity, *model, choice, type_bits, damage, own_push);
    }
    if (entity->mKillState < 1) {
        entity->Kill();
    }
}
