#pragma once
// ProjectileSystem: moves every projectile one step a frame after the velocity system has set its
// velocity, marches the cells on the way, hits the entities whose hit boxes the path enters, and at a wall
// fires the triggers, leaves a crack, bounces or ends. Counts the lifetime and its timer triggers. Main
// thread only, never parallel: projectiles create and kill entities as they go.
//
// The pieces take the entity manager explicitly so that tests can drive them on their own manager.

#include "component_framework/component_updator.h"
#include "component_framework/message_listener.h"
#include "component_framework/message_types_items.h"
#include "components/projectiles/projectile_component.h"

#include <vector>

class VelocityComponent;
struct Damage;
class HitboxComponent;
struct ProjectileContext;
struct ProjectileWallSound;
namespace grid {
class CellData;
class ICell;
} // namespace grid

class ProjectileSystem : public ZEF::ComponentUpdator<ProjectileComponent, ProjectileSystem, 0>,
                         public MessageListener<ProjectileComponent, Message_ThrowItem>
{
public:
    using ComponentUpdator::ComponentUpdator;
    int32_t GetUpdateOrder() const override { return 110; }

    void UpdateComponent(ZEF::Entity* entity, ProjectileComponent* component);
    void OnComponentAddedToEntity(ZEF::Entity* entity, ProjectileComponent* component) override;
    void OnComponentRemovingFromEntity(ZEF::Entity* entity, ProjectileComponent* component) override;
    void OnMessage(ZEF::Entity* entity, ProjectileComponent* component, Message_ThrowItem* message) override;
};

using ProjectileVec2 = kuvo::math::CVector2<float>;

// [SECTION] Flight (projectile_flight.cpp)
// One frame of one projectile: timer triggers, the movement step, the lifetime.
void UpdateProjectileFrame(ZEF::EntityManager& manager, ZEF::Entity* entity, ProjectileComponent* c,
                           float dt);
// One movement step from `from` towards `to`.
void UpdateProjectile(ZEF::EntityManager& manager, ZEF::Entity* entity, ProjectileComponent* c,
                      const ProjectileVec2& from, ProjectileVec2 to, float dt);
void UpdateProjectileLifetime(ZEF::EntityManager& manager, ZEF::Entity* entity, ProjectileComponent* c);
// The lifetime's random offset and the starting lifetime, when the component joins its entity.
void InitProjectileLifetime(ProjectileComponent* c);
// Fires the active entries of a trigger list at a wall of normal n, along the reflected velocity, and
// takes them out of the list.
void FireTriggersOnHitWorld(ZEF::EntityManager& manager, std::vector<ProjectileTrigger>& list,
                            const ProjectileVec2& n, const ProjectileVec2& v, ZEF::Entity* entity,
                            ProjectileComponent* c);
// The collision sound of a projectile at a wall of the material: its wall audio group, else its solid
// one; false (nothing to play) for no material or no group. A glancing hit sounds at half the speed.
bool MakeProjectileWallSound(const grid::CellData* material, const ProjectileVec2& at, bool bounced,
                             const ProjectileContext& context, ProjectileWallSound& out);
// Whether a drilling march goes on through the cell at `at`: weak ground loses hit points to the
// projectile's energy (0.5 × coeff × |v|²) and slows it; a used-up cell is emptied.
bool ProjectileGroundPenetration(grid::ICell* cell, const kuvo::math::CVector2<int>& at, float coeff,
                                 ProjectileVec2& velocity);

// [SECTION] Hits on entities (projectile_hits.cpp)
// Whether a projectile of the shooter's herd may hit a target of that genome.
bool CanHitHerd(bool friendly_fire, ZEF::Entity* target, ZEF::EntityManager& manager, int32_t shooter_herd);
// Every live entity with the tag one of whose enabled hit boxes the segment enters, with that box;
// `to` ends at the entry point of the last one collected.
void CollectEntitiesAlongPath(ZEF::EntityManager& manager, const std::string& tag, const ProjectileVec2& from,
                              ProjectileVec2& to, std::vector<ZEF::Entity*>& entities,
                              std::vector<HitboxComponent*>& boxes);
// Walks the collected entities; true when a stopping hit ended the projectile.
bool ProjectileCollideWithEntities(ZEF::EntityManager& manager, ZEF::Entity* entity, ProjectileComponent* c,
                                   VelocityComponent* velocity, const std::vector<ZEF::Entity*>& entities,
                                   const std::vector<HitboxComponent*>& boxes,
                                   const ProjectileVec2& hit_point, const ProjectileVec2& base_point,
                                   ProjectileVec2& out_point);

// [SECTION] Impact, damage and removal (projectile_impact.cpp)
// The damage record of a hit at `at`, every amount times the hit box's multiplier.
Damage BuildProjectileDamage(ZEF::EntityManager& manager, ZEF::Entity* entity, ProjectileComponent* c,
                             ZEF::Entity* target, const ProjectileVec2& at, float multiplier);
// The hit effects of the projectile and of every entity below it (enabled or not), in hierarchy order,
// each when its conditions hold on the target; they change the hit under way and may boost the projectile.
void ApplyProjectileHitEffects(ZEF::EntityManager& manager, ZEF::Entity* projectile, ZEF::Entity* target,
                               Damage& damage, ProjectileComponent* c);
// A hit on an entity; true when it stops the projectile.
bool ProjectileDamageEntity(ZEF::EntityManager& manager, ZEF::Entity* entity, ProjectileComponent* c,
                            ZEF::Entity* target, const ProjectileVec2& at, float multiplier);
// What a collision leads to: the spawned entity, then death or removal of the component.
void OnProjectileCollision(ZEF::EntityManager& manager, ZEF::Entity* entity, ProjectileComponent* c,
                           const ProjectileVec2& at);
// The projectile's death: death material, explosion, sparks, the sprite left behind or two clones, kill.
void HandleProjectileImpact(ZEF::EntityManager& manager, ZEF::Entity* entity, ProjectileComponent* c);
// The component leaves its entity: a pending explosion, then the death triggers, queued.
void OnProjectileRemoved(ZEF::EntityManager& manager, ZEF::Entity* entity, ProjectileComponent* c);
// The velocity of the projectile's first enabled VelocityComponent, (0, 0) without one.
ProjectileVec2 ProjectileVelocity(ZEF::EntityManager& manager, ZEF::Entity* entity);
