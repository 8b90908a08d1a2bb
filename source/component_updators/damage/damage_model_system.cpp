#include "component_updators/damage/damage_model_system.h"

#include "component_framework/entity.h"
#include "component_framework/entity_manager_templates.h"
#include "component_framework/entityserializer/entity_loading.h"
#include "component_framework/message_types_world.h"
#include "component_updators/damage/damage_step.h"
#include "components/status/status_effect_data_component.h"
#include "gameplay_utils/contexts/damage_context.h"
#include "gameplay_utils/contexts/physics_context.h"
#include "gameplay_utils/tables/status_effect_table.h"
#include "grid/cells/cell_data.h"
#include "grid/cells/cell_factory.h"
#include "grid/cells/serialize_material.h"
#include "physics/rigid_bodies/physics_world.h"
#include "utils/string/string_utils.h"

#include <algorithm>

namespace {

constexpr const char* kGatherJobName = "DamageModelSystem UpdateMaterials Gather";
constexpr const char* kShotElectricity = "data/entities/misc/electricity.xml";
constexpr float kStainActiveAmount = 0.15f;
constexpr int32_t kPhysicsHitPause = 20;  // frames
constexpr int32_t kDamageMemoryFrames = 30;
constexpr int32_t kFlashFrames = 3;

void BuildMaterialVectors(ZEF::Entity* entity, DamageModelComponent& c)
{
    const CellFactory* materials = grid::GetMaterialRegistry();
    if (c.materials_damage && c.mDamageMaterials.empty()) {
        std::vector<std::pair<int32_t, float>> pairs;
        DamageModelSystem::ParseMaterialDamageLists(c.materials_that_damage, c.materials_how_much_damage,
                                                    materials, pairs, entity);
        std::stable_sort(pairs.begin(), pairs.end(),
                         [](const auto& a, const auto& b) { return a.first < b.first; });
        for (const auto& pair : pairs) {
            c.mDamageMaterials.push_back(pair.first);
            c.mDamageMaterialsHowMuch.push_back(pair.second);
        }
        c.mMaterialDamageThisFrame.resize(c.mDamageMaterials.size(), 0.0f);
    }
    if (c.materials_create_messages && c.mCollisionMessageMaterials.empty()) {
        DamageModelSystem::ParseMaterialList(c.materials_that_create_messages, materials,
                                             c.mCollisionMessageMaterials);
        std::sort(c.mCollisionMessageMaterials.begin(), c.mCollisionMessageMaterials.end());
        c.mCollisionMessageMaterialCountsThisFrame.resize(c.mCollisionMessageMaterials.size(), 0);
    }
}

Damage FrameRecord(ZEF::Entity* entity, float blood_count_multiplier)
{
    Damage damage;
    damage.position = entity->GetPosition();
    damage.blood_count_multiplier = blood_count_multiplier;
    return damage;
}

std::string MaterialDamageDescription(int32_t material)
{
    const CellFactory* materials = grid::GetMaterialRegistry();
    std::string name = "unknown";
    if (materials) {
        const grid::CellData* data = materials->GetCellData(material);
        name = data ? data->ui_name : materials->GetName(material);
    }
    const auto& translate = GetDamageContext().translate;
    if (!translate) {
        return "$damage_frommaterial " + name;
    }
    const std::string shown = name.empty() || name[0] != '$' ? name : translate(name);
    return StringReplaceAll("$0", shown, translate("$damage_frommaterial"));
}

} // namespace

bool IsStainEffectActive(const StatusEffectDataComponent* status, int32_t stain_index)
{
    return status && stain_index >= 0 && static_cast<size_t>(stain_index) < status->stain_effects.size() &&
           status->stain_effects[stain_index] >= kStainActiveAmount;
}

bool HasAnyStainStatusEffect(const StatusEffectDataComponent* status)
{
    // The status table says which effects stain (the status system fills it before any component has
    // amounts).
    for (int32_t id = 1; id <= kStatusEffectCount; ++id) {
        if (GetStatusEffectInfo(id).is_stain && IsStainEffectActive(status, id)) {
            return true;
        }
    }
    return false;
}

DamageModelSystem::DamageModelSystem(ZEF::EventManager* events, ZEF::EntityManager* entities)
    : ComponentUpdator(events, entities)
{
    GetDamageContext().entities = entities;
}

DamageModelSystem::~DamageModelSystem()
{
    if (GetDamageContext().entities == mEntityManager) {
        GetDamageContext().entities = nullptr;
    }
}

void DamageModelSystem::OnComponentAddedToEntity(ZEF::Entity* entity, DamageModelComponent* component)
{
    BuildMaterialVectors(entity, *component);
    component->mFallIsOnGround = false;
    if (component->hp > component->max_hp) {
        component->max_hp = component->hp;
    }
}

void DamageModelSystem::PreLoop(ZEF::ComponentBuffer<DamageModelComponent>* buffer)
{
    UpdateAll(buffer);
}

void DamageModelSystem::UpdateAll(ZEF::ComponentBuffer<DamageModelComponent>* buffer)
{
    if (GetDamageContext().fade_hurt_overlay) {
        GetDamageContext().fade_hurt_overlay(2.0f * mDeltaTime);
    }
    // Body velocities are read by the gather; a step still running would change them under it.
    if (PhysicsWorld* physics = GetPhysicsContext().GetPhysicsWorld()) {
        physics->WaitForStep();
    }
    const int32_t frame = DamageGameFrame();
    ZEF::ParallelItemOperation<DamageModelComponent> gather = [buffer, frame](DamageModelComponent* c,
                                                                              uint32_t slot) {
        if (c) {
            UpdateMaterialsGather(buffer->mEntities[slot], c, frame);
        }
    };
    if (!mUpdateJobPool) {
        for (size_t slot = 0; slot < buffer->mComponents.size(); ++slot) {
            gather(buffer->mComponents[slot], static_cast<uint32_t>(slot));
        }
        return;
    }
    ZEF::ParallelForAndWait<DamageModelComponent>(*mUpdateJobPool, buffer->mComponents, gather,
                                                  kGatherJobName, 0);
}

void DamageModelSystem::UpdateComponent(ZEF::Entity* entity, DamageModelComponent* c)
{
    const int32_t frame = DamageGameFrame();
    c->hp = std::min(c->hp, c->max_hp);
    UpdateMaterialDamage(entity, c, frame);
    if (entity->mKillState == 0) {
        UpdateFireDamage(entity, c);
    }
    if (entity->mKillState == 0) {
        UpdateDrowning(entity, c);
    }
    Damage record = FrameRecord(entity, 1.0f);
    if (c->mFallDamageThisFrame > 0.0f) {
        TakeDamage_Impl(entity, c, c->mFallDamageThisFrame, "$damage_fall", damage_bits::kFall, record);
        c->mFallDamageThisFrame = 0.0f;
    }
    if (c->mElectricityDamageThisFrame > 0.0f) {
        TakeDamage_Impl(entity, c, c->mElectricityDamageThisFrame, "$damage_electricity",
                        damage_bits::kElectricity, record);
        c->mElectricityDamageThisFrame = 0.0f;
    }
    auto* status = mEntityManager->GetFirstComponent<StatusEffectDataComponent>(entity);
    if (c->wet_status_effect_damage > 0.0f && IsStainEffectActive(status, kWetStain) && frame % 10 == 0) {
        const Damage wet = record;
        TakeDamage_Impl(entity, c, c->wet_status_effect_damage, "$damage_water", damage_bits::kWater, wet);
    }
    if (c->mPhysicsDamageThisFrame > 0.0f && frame - c->mPhysicsDamageLastFrame > kPhysicsHitPause) {
        c->mPhysicsDamageLastFrame = frame;
        record.ragdoll_impulse = kuvo::math::CVector2<float>(2.0f * c->mPhysicsDamageVecThisFrame.x,
                                                             2.0f * c->mPhysicsDamageVecThisFrame.y);
        TakeDamage_Impl(entity, c, c->mPhysicsDamageThisFrame * 0.1f, "$damage_physicshit",
                        damage_bits::kPhysicsHit, record);
        c->mPhysicsDamageThisFrame = 0.0f;
    }
    if (c->invincibility_frames > 0) {
        c->invincibility_frames -= 1;
    }
    if (c->wait_for_kill_flag_on_death && c->hp <= 0.0f && c->kill_now && entity->mKillState == 0) {
        KillMe(entity, c, "deferred death", damage_bits::kMelee, Damage());
    }
    if (frame - c->mLastDamageFrame > kDamageMemoryFrames) {
        c->mHpBeforeLastDamage = c->hp;
    }
    if (c->mLastMaterialDamageFrame + kFlashFrames == frame) {
        SetHurtFlash(entity, kHurtFlashEnd, true);
    }
}

void DamageModelSystem::UpdateMaterialDamage(ZEF::Entity* entity, DamageModelComponent* c, int32_t frame)
{
    if ((static_cast<uint32_t>(frame) + static_cast<uint32_t>(entity->mId)) % 15u != 0) {
        return;
    }
    const size_t count = std::min(c->mDamageMaterials.size(), c->mMaterialDamageThisFrame.size());
    for (size_t i = 0; i < count; ++i) {
        const float amount = c->mMaterialDamageThisFrame[i];
        if (amount <= 0.0f) {
            continue;
        }
        const Damage record = FrameRecord(entity, 0.0f);
        TakeDamage_Impl(entity, c, amount, MaterialDamageDescription(c->mDamageMaterials[i]),
                        damage_bits::kMaterial, record);
        c->mMaterialDamageThisFrame[i] = 0.0f;
    }
    if (!c->materials_create_messages) {
        return;
    }
    ZEF::EntityManager* manager = DamageEntities();
    const size_t messages =
        std::min(c->mCollisionMessageMaterials.size(), c->mCollisionMessageMaterialCountsThisFrame.size());
    for (size_t i = 0; i < messages; ++i) {
        if (c->mCollisionMessageMaterialCountsThisFrame[i] <= 0) {
            continue;
        }
        Message_CollisionWithCell message;
        message.cell_type = c->mCollisionMessageMaterials[i];
        message.cell_count = c->mCollisionMessageMaterialCountsThisFrame[i];
        manager->SendMessage(entity, &message);
        c->mCollisionMessageMaterialCountsThisFrame[i] = 0;
    }
}

void DamageModelSystem::OnMessage(ZEF::Entity* /*entity*/, DamageModelComponent* c, Message_Shot* message)
{
    if (!c->mAirAreWeInWater) {
        return;
    }
    const int32_t roll = GetDamageContext().random.RandomRange(0, 100);
    if (roll < c->in_liquid_shooting_electrify_prob && message->projectile_entity) {
        LoadEntity(kShotElectricity, mEntityManager, message->projectile_entity->GetPosition());
    }
}
