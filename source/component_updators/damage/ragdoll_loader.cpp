#include "component_updators/damage/ragdoll_loader.h"

#include "component_framework/component_registry.h"
#include "component_framework/entity.h"
#include "component_framework/entity_manager_templates.h"
#include "component_framework/entityserializer/entity_loading.h"
#include "component_updators/damage/damage_context.h"
#include "component_updators/physics/physics_ragdoll_system.h"
#include "components/damage/damage_model_component.h"
#include "components/explosions/game_effect_component.h"
#include "components/physics/physics_body_component.h"
#include "gameplay_utils/entity_queries.h"
#include "gameplay_utils/game_effect_queries.h"
#include "gameplay_utils/physics_context.h"
#include "grid/cells/cell.h"
#include "grid/cells/cell_factory.h"
#include "grid/cells/serialize_material.h"
#include "grid/world/grid_world.h"
#include "physics/box2d_converts.h"
#include "physics/cell_body_world.h"
#include "physics/physics_bridge.h"
#include "physics/physics_world.h"
#include "utils/logger/logger.h"

#include <box2d/b2_body.h>
#include <set>

namespace {

using Vec2 = kuvo::math::CVector2<float>;

constexpr const char* kRagdollPartFile = "data/entities/props/physics_ragdoll_part.xml";
constexpr float kMinimumPartMass = 0.01f;

bool IsLoadedEffect(RAGDOLL_FX::Enum effect)
{
    return effect == RAGDOLL_FX::NONE || effect == RAGDOLL_FX::NORMAL ||
           effect == RAGDOLL_FX::BLOOD_EXPLOSION || effect == RAGDOLL_FX::BLOOD_SPRAY ||
           effect == RAGDOLL_FX::CUSTOM_RAGDOLL_ENTITY || effect == RAGDOLL_FX::PLAYER_RAGDOLL_CAMERA;
}

bool IsSpriteEffect(RAGDOLL_FX::Enum effect)
{
    return effect == RAGDOLL_FX::FROZEN || effect == RAGDOLL_FX::CONVERT_TO_MATERIAL ||
           effect == RAGDOLL_FX::DISINTEGRATED || effect == RAGDOLL_FX::NO_RAGDOLL_FILE;
}

size_t HeaviestBody(const std::vector<b2Body*>& bodies)
{
    size_t heaviest = 0;
    for (size_t i = 1; i < bodies.size(); ++i) {
        if (bodies[i]->GetMass() > bodies[heaviest]->GetMass()) {
            heaviest = i;
        }
    }
    return heaviest;
}

// Each part of mass 0.01 or more becomes an entity that owns its body.
void CreatePartEntities(ZEF::EntityManager* manager, ZEF::Entity* entity, const RagdollChoice& choice,
                        const RagdollParts& parts)
{
    if (parts.bodies.empty()) {
        return;
    }
    const bool player = IsPlayerEntity(entity);
    const size_t heaviest = HeaviestBody(parts.bodies);
    for (size_t i = 0; i < parts.bodies.size(); ++i) {
        b2Body* body = parts.bodies[i];
        if ((choice.largest_only && i != heaviest) || body->GetMass() < kMinimumPartMass) {
            continue;
        }
        const bool custom = choice.effect == RAGDOLL_FX::CUSTOM_RAGDOLL_ENTITY && !choice.custom_file.empty();
        const b2Vec2 at = Box2DToWorld(body->GetPosition());
        ZEF::Entity* part =
            LoadEntity(custom ? choice.custom_file : kRagdollPartFile, manager, Vec2(at.x, at.y));
        if (!part) {
            continue;
        }
        auto* component = dynamic_cast<PhysicsBodyComponent*>(CreateComponentByName("PhysicsBodyComponent"));
        if (component) {
            component->mBody = body;
            component->mBodyId = GetBodyId(body);
            if (grid::PhysicsBridge* bridge = GetPhysicsBridge(body)) {
                bridge->mRagdoll = 1;
            }
            component->is_external = true;
            manager->AddComponent(part, component, true);
        }
        if (player && i == heaviest) {
            manager->AddTag(part, "player_ragdoll");
        }
    }
}

// A ragdoll file that is missing, empty or of no loadable image leaves nothing: said once per file and
// entity kind, and the death goes on.
void ReportEmptyRagdoll(const std::string& file, ZEF::Entity* entity)
{
    static std::set<std::string> reported;
    if (reported.insert(file + "\n" + entity->mName).second) {
        logger_error << "Ragdoll file " << file << " of entity " << entity->mName << " made no parts\n";
    }
}

} // namespace

RagdollParts LoadDeathRagdoll(const std::string& file, const std::string& material, const Vec2& position,
                              float facing, bool join, const Vec2& own_push, const Damage& damage)
{
    RagdollParts parts;
    RagdollRequest request;
    request.file = file;
    request.position = position;
    request.facing = facing;
    request.impulse_velocity = own_push;
    request.force = damage.ragdoll_impulse;
    request.hit_position = damage.position;
    request.material = material;
    request.create_joints = join;
    request.joint_positions = &parts.joint_positions;
    PhysicsRagdollSystem::LoadRagdoll(request, parts.bodies);
    parts.joint_positions.resize(parts.bodies.size(), Vec2(0.0f, 0.0f));
    return parts;
}

void IgniteRagdollOnFireDeath(ZEF::EntityManager* manager, uint32_t type_bits, ZEF::Entity* entity,
                              const std::vector<b2Body*>& bodies, int32_t every_n)
{
    const bool burning = GetGameEffectComponent(manager, entity, GAME_EFFECT::ON_FIRE) != nullptr;
    grid::GridWorld* world = GetPhysicsContext().grid_world;
    if ((!(type_bits & damage_bits::kFire) && !burning) || !world) {
        return;
    }
    const int32_t n = std::max(1, every_n);
    for (b2Body* body : bodies) {
        grid::PhysicsBridge* bridge = GetPhysicsBridge(body);
        if (!bridge) {
            continue;
        }
        for (grid::CSolidCell* cell : bridge->mCells) {
            if (GetDamageContext().random.RandomRange(1, n) == 1) {
                cell->SetOnFire(world, 100);
            }
        }
    }
}

void CreateDeathRagdoll(ZEF::EntityManager* manager, ZEF::Entity* entity, const DamageModelComponent& model,
                        const RagdollChoice& choice, uint32_t type_bits, const Damage& damage,
                        const Vec2& own_push)
{
    if (IsSpriteEffect(choice.effect)) {
        CreateSpriteRemains(manager, entity, model, choice, damage, own_push);
        return;
    }
    if (!IsLoadedEffect(choice.effect)) {
        logger_error << "DamageModelSystem::KillMe() - couldn't find code path for RAGDOLL_FX "
                     << static_cast<int>(choice.effect) << "\n";
        return;
    }
    const float facing = entity->mTransform.scale.x;
    const float sign = facing < 0.0f ? -1.0f : 1.0f;
    const Vec2 at(entity->GetPosition().x + model.ragdoll_offset_x * sign,
                  entity->GetPosition().y + model.ragdoll_offset_y);
    const bool join = choice.effect != RAGDOLL_FX::BLOOD_EXPLOSION;
    RagdollParts parts =
        LoadDeathRagdoll(model.ragdoll_filenames_file, choice.material, at, facing, join, own_push, damage);
    if (parts.bodies.empty()) {
        ReportEmptyRagdoll(model.ragdoll_filenames_file, entity);
    }
    IgniteRagdollOnFireDeath(manager, type_bits, entity, parts.bodies,
                             GetDamageContext().tunables.ragdoll_fire_death_ignite_every_n_pixel);
    if (choice.effect == RAGDOLL_FX::NONE || choice.effect == RAGDOLL_FX::NORMAL) {
        return;
    }
    CreatePartEntities(manager, entity, choice, parts);
}
