#include "component_updators/damage/ragdoll_loader.h"

#include "component_framework/component_registry.h"
#include "component_framework/entity.h"
#include "component_framework/entity_manager_templates.h"
#include "component_framework/entityserializer/entity_loading.h"
#include "component_updators/damage/damage_context.h"
#include "component_updators/physics/body_image_cells.h"
#include "component_updators/player/player_functions.h"
#include "components/damage/damage_model_component.h"
#include "components/explosions/game_effect_component.h"
#include "components/physics/physics_body_component.h"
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
#include "zoru/fileio/file_system.h"

#include <box2d/b2_body.h>
#include <sstream>

namespace {

using Vec2 = kuvo::math::CVector2<float>;

constexpr const char* kRagdollPartFile = "data/entities/props/physics_ragdoll_part.xml";
constexpr float kMinimumPartMass = 0.01f;
// The cell world's stiff revolute joint of ragdolls.
constexpr int32_t kRagdollJointType = 11112;

// The first pixel of b's mask that touches a pixel of a (4 neighbours), in canvas coordinates.
bool FindTouch(const grid::IntMap& a, const grid::IntMap& b, int32_t& tx, int32_t& ty)
{
    const int32_t w = std::min(a.GetWidth(), b.GetWidth());
    const int32_t h = std::min(a.GetHeight(), b.GetHeight());
    static const int32_t kSteps[4][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
    for (int32_t y = 0; y < h; ++y) {
        for (int32_t x = 0; x < w; ++x) {
            if (!b.GetData()[x + y * b.GetWidth()]) {
                continue;
            }
            for (const auto& step : kSteps) {
                const int32_t nx = x + step[0];
                const int32_t ny = y + step[1];
                if (nx >= 0 && ny >= 0 && nx < w && ny < h && a.GetData()[nx + ny * a.GetWidth()]) {
                    tx = x;
                    ty = y;
                    return true;
                }
            }
        }
    }
    return false;
}

void Push(b2Body* body, const Vec2& own_push, const Vec2& impulse)
{
    const float mass = body->GetMass();
    const Vec2 world(own_push.x * Box2DToWorldScale(mass) + impulse.x * mass,
                     own_push.y * Box2DToWorldScale(mass) + impulse.y * mass);
    const Vec2 scaled = WorldToBox2DScale(world);
    body->ApplyLinearImpulse(b2Vec2(scaled.x, scaled.y), body->GetWorldCenter(), true);
}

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

} // namespace

std::vector<std::string> SplitRagdollFileNames(const std::string& text)
{
    std::vector<std::string> names;
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) {
        while (!line.empty() && (line.back() == '\r' || line.back() == ' ' || line.back() == '\t')) {
            line.pop_back();
        }
        if (!line.empty()) {
            names.push_back(line);
        }
    }
    return names;
}

std::vector<std::string> ReadRagdollFileNames(const std::string& file)
{
    zoru::FileSystem* files = zoru::GetPlatformFileSystem();
    if (!files) {
        files = zoru::GetFileSystemSingleton();
    }
    std::string text;
    if (file.empty() || !files->DoesExist(file) || files->ReadWholeFileAsString(file, text) != 1) {
        return {};
    }
    return SplitRagdollFileNames(text);
}

RagdollParts LoadRagdoll(const std::string& file, const std::string& material, float x, float y, bool join,
                         const Vec2& own_push, const Vec2& impulse)
{
    RagdollParts parts;
    grid::CellBodyWorld* bodies = GetPhysicsContext().bodies;
    const CellFactory* materials = grid::GetMaterialRegistry();
    const int32_t material_id = materials ? materials->GetType(material) : -1;
    if (!bodies || material_id < 0) {
        return parts;
    }
    std::vector<grid::IntMap> masks;
    for (const std::string& name : ReadRagdollFileNames(file)) {
        std::shared_ptr<const CachedImage> image = LoadImageCached(name);
        if (!image) {
            continue;
        }
        BodyImageCells cells = ReadBodyImageCells(*image);
        b2Body* body = cells.any ? bodies->CreatePhysicsBody(static_cast<int32_t>(x), static_cast<int32_t>(y),
                                                             cells.mask, material_id, false, &cells.colors)
                                 : nullptr;
        if (!body) {
            continue;
        }
        // Joined to the latest earlier part it touches.
        Vec2 joint_at(0.0f, 0.0f);
        for (size_t j = masks.size(); j-- > 0;) {
            int32_t tx = 0;
            int32_t ty = 0;
            if (FindTouch(masks[j], cells.mask, tx, ty)) {
                joint_at = Vec2(x + static_cast<float>(tx), y + static_cast<float>(ty));
                if (join) {
                    bodies->CreateJointAtPoint(parts.bodies[j], body, joint_at.x, joint_at.y,
                                               kRagdollJointType, true);
                }
                break;
            }
        }
        Push(body, own_push, impulse);
        parts.bodies.push_back(body);
        parts.joint_positions.push_back(joint_at);
        masks.push_back(cells.mask);
    }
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
        // Turning the entity's own sprites into bodies or cells needs the sprites drawn into an image;
        // until the sprite renderer offers that, these deaths leave nothing behind.
        return;
    }
    if (!IsLoadedEffect(choice.effect)) {
        logger_error << "DamageModelSystem::KillMe() - couldn't find code path for RAGDOLL_FX "
                     << static_cast<int>(choice.effect) << "\n";
        return;
    }
    const float sign = entity->mTransform.scale.x < 0.0f ? -1.0f : 1.0f;
    const Vec2 at(entity->GetPosition().x + model.ragdoll_offset_x * sign,
                  entity->GetPosition().y + model.ragdoll_offset_y);
    const bool join = choice.effect != RAGDOLL_FX::BLOOD_EXPLOSION;
    RagdollParts parts = LoadRagdoll(model.ragdoll_filenames_file, choice.material, at.x, at.y, join,
                                     own_push, damage.ragdoll_impulse);
    IgniteRagdollOnFireDeath(manager, type_bits, entity, parts.bodies,
                             GetDamageContext().tunables.ragdoll_fire_death_ignite_every_n_pixel);
    if (choice.effect == RAGDOLL_FX::NONE || choice.effect == RAGDOLL_FX::NORMAL) {
        return;
    }
    CreatePartEntities(manager, entity, choice, parts);
}
