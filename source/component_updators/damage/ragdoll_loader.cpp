/*
 * Turns a dying entity into its remains. CreateDeathRagdoll passes the sprite kinds of effect to
 * CreateSpriteRemains; for the others it loads physics bodies through LoadDeathRagdoll, sets their
 * cells alight after a death by fire, and, except for NONE and NORMAL, wraps the parts in
 * entities. Bodies and joint positions travel in RagdollParts under the same index. PartDeath
 * carries the facts of one death through the loop over the parts, including whether a spray has
 * already succeeded.
 */
#include "component_updators/damage/ragdoll_loader.h"

#include "component_framework/component_registry.h"
#include "component_framework/entity.h"
#include "component_framework/entity_manager_templates.h"
#include "component_framework/entityserializer/entity_loading.h"
#include "components/damage/damage_model_component.h"
#include "components/explosions/game_effect_component.h"
#include "components/physics/physics_body_component.h"
#include "components/sprites/sprite_stains.h"
#include "components/sprites/sprite_stains_component.h"
#include "gameplay_utils/contexts/damage_context.h"
#include "gameplay_utils/contexts/physics_context.h"
#include "gameplay_utils/entries/physics_entries.h"
#include "gameplay_utils/queries/entity_queries.h"
#include "gameplay_utils/queries/game_effect_queries.h"
#include "grid/cells/cell.h"
#include "grid/cells/cell_factory.h"
#include "grid/cells/serialize_material.h"
#include "grid/world/grid_world.h"
#include "physics/bridge/physics_bridge.h"
#include "physics/cell_bodies/cell_body_world.h"
#include "physics/rigid_bodies/box2d_converts.h"
#include "physics/rigid_bodies/physics_world.h"
#include "utils/logger/logger.h"

#include <box2d/b2_body.h>
#include <set>

namespace {

using Vec2 = kuvo::math::CVector2<float>;

constexpr const char* kRagdollPartFile = "data/entities/props/physics_ragdoll_part.xml";
constexpr float kMinimumPartMass = 0.01f;

// The effects whose remains are bodies loaded from the ragdoll file. An effect neither here nor in
// IsSpriteEffect is logged by CreateDeathRagdoll and leaves no remains.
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

// Among equal masses the first wins. An empty list also gives 0, which is no valid index, so
// callers must rule that out first.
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

// Counts all bodies, also those too light to become entities, so each part's blood share is a
// fraction of the whole body and the share of a skipped part is not spread over the rest.
float TotalMass(const std::vector<b2Body*>& bodies)
{
    float total = 0.0f;
    for (const b2Body* body : bodies) {
        total += body->GetMass();
    }
    return total;
}

// A blood explosion sets every part turning a little.
void SpinForExplosion(b2Body* body)
{
    const float limit = GetDamageContext().tunables.ragdoll_fx_explosion_rotation;
    const float r = GetDamageContext().random.RandomFloat(-limit, limit);
    if (body->GetType() == b2_dynamicBody) {
        body->SetAwake(true);
        // The spin is added to what the body already has, so a turn it got while loading is kept.
        body->SetAngularVelocity(body->GetAngularVelocity() + r);
    }
}

ZEF::Entity* LoadPartEntity(ZEF::EntityManager* manager, ZEF::Entity* entity, const std::string& file,
                            const Vec2& at)
{
    ZEF::Entity* part = LoadEntity(file, manager, at);
    if (!part) {
        // Lives for the whole run, so a pair of file and entity name is reported once. The line
        // break keeps the two texts apart, so different pairs do not join into the same key.
        static std::set<std::string> reported;
        if (reported.insert(file + "\n" + entity->mName).second) {
            logger_error << "Ragdoll part entity file " << file << " of entity " << entity->mName
                         << " made nothing: its parts stay bare bodies\n";
        }
    }
    return part;
}

// The player's heaviest part carries the camera's tag and keeps the fog open around it.
void MarkPlayerRagdoll(ZEF::EntityManager* manager, ZEF::Entity* part)
{
    manager->AddTag(part, "player_ragdoll");
    if (ZEF::Component* fog = CreateComponentByName("FogOfWarRadiusComponent")) {
        manager->AddComponent(part, fog, true);
    }
}

// The facts shared by all parts of one death. Its pointers are borrowed from the arguments of
// CreateDeathRagdoll and hold only for the length of that call.
struct PartDeath
{
    ZEF::Entity* entity = nullptr;
    const DamageModelComponent* model = nullptr;
    const RagdollChoice* choice = nullptr;
    // The blood material decides whether anything sprays at all; spray is the material that comes
    // out. Both are -1 until they are looked up.
    int32_t blood = -1;
    int32_t spray = -1;
    float total_mass = 0.0f;
    bool sprayed = false;
};

void SprayFromJoint(ZEF::EntityManager* manager, ZEF::Entity* part, b2Body* body, const Vec2& joint,
                    PartDeath& death)
{
    // A joint at exactly (0, 0) stands for no joint, the value with which LoadDeathRagdoll fills
    // missing entries. Without a blood material there is no spray, even if a spray material is
    // named.
    if ((joint.x == 0.0f && joint.y == 0.0f) || death.blood <= 0) {
        return;
    }
    BloodSpray spray;
    spray.material = death.spray;
    spray.joint = joint;
    spray.centre = death.entity->GetPosition();
    spray.mass = body->GetMass();
    spray.total_mass = death.total_mass;
    spray.absolute_amount = death.model->ragdoll_blood_amount_absolute;
    spray.some_cosmetic = death.model->blood_spray_create_some_cosmetic;
    // The sound is asked for until a spray succeeds, so a part that yields no blood does not use
    // it up.
    spray.with_sound = !death.sprayed;
    if (AddBloodSpray(manager, part, spray)) {
        death.sprayed = true; // one gush is heard per death
    }
}

// Each part of mass 0.01 or more becomes an entity that owns its body; the blood effects spray from the
// joints the parts hung by.
void CreatePartEntities(ZEF::EntityManager* manager, PartDeath& death, const RagdollParts& parts)
{
    // Must come before HeaviestBody, whose result is no valid index for an empty list.
    if (parts.bodies.empty()) {
        return;
    }
    const RagdollChoice& choice = *death.choice;
    const bool player = IsPlayerEntity(death.entity);
    const bool blood =
        choice.effect == RAGDOLL_FX::BLOOD_EXPLOSION || choice.effect == RAGDOLL_FX::BLOOD_SPRAY;
    const size_t heaviest = HeaviestBody(parts.bodies);
    death.total_mass = TotalMass(parts.bodies);
    const bool custom = choice.effect == RAGDOLL_FX::CUSTOM_RAGDOLL_ENTITY && !choice.custom_file.empty();
    for (size_t i = 0; i < parts.bodies.size(); ++i) {
        b2Body* body = parts.bodies[i];
        // Done before the parts are filtered, so bodies that get no entity spin as well.
        if (choice.effect == RAGDOLL_FX::BLOOD_EXPLOSION) {
            SpinForExplosion(body);
        }
        // A skipped body is not removed: it stays in the physics world without an entity.
        if ((choice.largest_only && i != heaviest) || body->GetMass() < kMinimumPartMass) {
            continue;
        }
        // The body's position is in Box2D units and has to be converted before it can place an
        // entity.
        const b2Vec2 at = Box2DToWorld(body->GetPosition());
        ZEF::Entity* part = LoadPartEntity(manager, death.entity,
                                           custom ? choice.custom_file : kRagdollPartFile, Vec2(at.x, at.y));
        if (!part) {
            continue;
        }
        if (PhysicsBodyComponent* component = CreatePhysicsBodyComponentForBody(body)) {
            // For the blood effects mLocalPosition keeps its default; the other effects set it to
            // the body's centre of mass.
            if (!blood) {
                component->mLocalPosition = body->GetLocalCenter();
            }
            if (grid::PhysicsBridge* bridge = GetPhysicsBridge(body)) {
                bridge->mRagdoll = 1;
            }
            manager->AddComponent(part, component, true);
        }
        // Reached only if the heaviest part passed the mass limit and its entity loaded; otherwise
        // no part carries the player's tag.
        if (player && i == heaviest) {
            MarkPlayerRagdoll(manager, part);
        }
        if (blood && i < parts.joint_positions.size()) {
            SprayFromJoint(manager, part, body, parts.joint_positions[i], death);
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

// Wraps a body that already exists, recording both the pointer and its id. Null when the component
// cannot be created.
PhysicsBodyComponent* CreatePhysicsBodyComponentForBody(b2Body* body)
{
    auto* component = dynamic_cast<PhysicsBodyComponent*>(CreateComponentByName("PhysicsBodyComponent"));
    if (!component) {
        return nullptr;
    }
    component->mBody = body;
    component->mBodyId = GetBodyId(body);
    component->is_external = true;
    return component;
}

RagdollParts LoadDeathRagdoll(const std::string& file, const std::string& material, const Vec2& position,
                              float facing, bool join, const Vec2& own_push, const Damage& damage,
                              const kuvo::CArray2D<uint32_t>* stains)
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
    // The loader writes through this pointer into parts, so parts has to outlive the LoadRagdoll
    // call.
    request.joint_positions = &parts.joint_positions;
    request.stains = stains;
    PhysicsEntries().LoadRagdoll(request, parts.bodies);
    // Gives each body a joint entry, so both lists can be read with one index. Filled entries are
    // (0, 0), which SprayFromJoint reads as no joint.
    parts.joint_positions.resize(parts.bodies.size(), Vec2(0.0f, 0.0f));
    return parts;
}

void IgniteRagdollOnFireDeath(ZEF::EntityManager* manager, uint32_t type_bits, ZEF::Entity* entity,
                              const std::vector<b2Body*>& bodies, int32_t every_n)
{
    const bool burning = GetGameEffectComponent(manager, entity, GAME_EFFECT::ON_FIRE) != nullptr;
    grid::GridWorld* world = GetPhysicsContext().grid_world;
    // Either cause is enough: fire among the type bits of the killing damage, or an entity that
    // has the ON_FIRE effect as it dies.
    if ((!(type_bits & damage_bits::kFire) && !burning) || !world) {
        return;
    }
    // A setting of zero or less counts as 1, which keeps the range of the roll valid.
    const int32_t n = std::max(1, every_n);
    for (b2Body* body : bodies) {
        grid::PhysicsBridge* bridge = GetPhysicsBridge(body);
        if (!bridge) {
            continue;
        }
        for (grid::CSolidCell* cell : bridge->mCells) {
            // Each cell rolls for itself and catches fire on a 1: with n at 1 all cells burn, and
            // a larger n lights fewer.
            if (GetDamageContext().random.RandomRange(1, n) == 1) {
                const grid::IntPoint at = cell->GetPosition();
                cell->SetOnFire(world, at.x, at.y, 100);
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
    const float facing = entity->GetTransform().scale.x;
    // Only the sign of the scale mirrors the offset, not its size: with ragdoll_offset_x 3, an
    // entity at x 100 puts the ragdoll at 103, or at 97 when its scale is negative. The loader
    // still gets the full scale as facing.
    const float sign = facing < 0.0f ? -1.0f : 1.0f;
    const Vec2 at(entity->GetPosition().x + model.ragdoll_offset_x * sign,
                  entity->GetPosition().y + model.ragdoll_offset_y);
    // A blood explosion leaves its parts unjoined, so they can fly apart.
    const bool join = choice.effect != RAGDOLL_FX::BLOOD_EXPLOSION;
    // What the creature waded through stains its parts as it stained its coat.
    const kuvo::CArray2D<uint32_t>* stains = nullptr;
    auto* stain = manager->GetFirstComponent<SpriteStainsComponent>(entity);
    // Stains are passed on only from an enabled component that really holds an image. The pointer
    // is borrowed from that component, which must stay alive until the ragdoll is loaded.
    if (stain && stain->IsEnabled() && stain->mData && stain->mData->stain_colors.GetWidth() > 0) {
        stains = &stain->mData->stain_colors;
    }
    RagdollParts parts = LoadDeathRagdoll(model.ragdoll_filenames_file, choice.material, at, facing, join,
                                          own_push, damage, stains);
    if (parts.bodies.empty()) {
        ReportEmptyRagdoll(model.ragdoll_filenames_file, entity);
    }
    // Comes before the return below, so the plain ragdolls of NONE and NORMAL can burn too. With
    // no bodies it does nothing.
    IgniteRagdollOnFireDeath(manager, type_bits, entity, parts.bodies,
                             GetDamageContext().tunables.ragdoll_fire_death_ignite_every_n_pixel);
    // These two effects leave bare bodies: no part entities, no blood and no player tag.
    if (choice.effect == RAGDOLL_FX::NONE || choice.effect == RAGDOLL_FX::NORMAL) {
        return;
    }
    PartDeath death;
    death.entity = entity;
    death.model = &model;
    death.choice = &choice;
    const CellFactory* materials = grid::GetMaterialRegistry();
    death.blood = materials && !model.blood_material.empty() ? materials->GetType(model.blood_material) : -1;
    // Without a spray material of its own the body sprays its blood material. A name the registry
    // does not know gives a negative id, which AddBloodSpray refuses.
    death.spray = model.blood_spray_material.empty() || !materials
                      ? death.blood
                      : materials->GetType(model.blood_spray_material);
    CreatePartEntities(manager, death, parts);
}
