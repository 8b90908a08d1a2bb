#pragma once
// Every projectile starts here: a shooter, a start point and a target make an entity a flying shot (speed,
// spread, fan, lob and lead, muzzle flash, light flash, shell casing, critical boosts, player tag, the
// shot message). A wand's shot fires a list of shot projectile records, applying each record's action
// values to its projectile. Main thread only; random numbers come from the shared generator.

#include "components/projectiles/projectile_triggers.h"
#include "utils/math/vector2.h"

#include <cstdint>
#include <string>
#include <vector>

class ProjectileComponent;
class VelocityComponent;
namespace ZEF {
class Entity;
class EntityManager;
} // namespace ZEF

// The projectile index of a lone shot without muzzle flash, light flash or casing.
inline constexpr int32_t kLoneProjectileIndex = -1;

// Loads the file at the position and launches it (send shot on); null when it does not load.
ZEF::Entity* ShootProjectileFromFile(ZEF::EntityManager& manager, ZEF::Entity* shooter,
                                     const kuvo::math::CVector2<float>& position, float target_x,
                                     float target_y, const std::string& file, ZEF::Entity* lead,
                                     int32_t index, bool lob);
// Launches an existing entity; nothing for a null projectile.
void LaunchProjectile(ZEF::EntityManager& manager, ZEF::Entity* shooter,
                      const kuvo::math::CVector2<float>& position, float target_x, float target_y,
                      ZEF::Entity* projectile, ZEF::Entity* lead, int32_t index, bool lob, bool send_shot);
// Fires the records of one shot in order; light_sum (three floats, may be null) gets every projectile's
// light flash colour added.
void ShootProjectileEntity(ZEF::EntityManager& manager, ZEF::Entity* shooter,
                           const kuvo::math::CVector2<float>& position, float target_x, float target_y,
                           const std::vector<ShotProjectile>& records, ZEF::Entity* attach_parent,
                           float* light_sum);
void ShootProjectileEntityById(ZEF::EntityManager& manager, uint32_t shooter_id,
                               const kuvo::math::CVector2<float>& position, float target_x, float target_y,
                               const std::vector<ShotProjectile>& records, ZEF::Entity* attach_parent,
                               float* light_sum);
// The action values of a shot record on its projectile (and its velocity component, when given).
void ApplyGunActionValues(ZEF::EntityManager& manager, ZEF::Entity* entity, ProjectileComponent& p,
                          VelocityComponent* v, const ConfigGunActionInfo& c);
