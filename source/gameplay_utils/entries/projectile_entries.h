#pragma once
// IProjectileEntries: how the other rooms shoot. Every projectile starts in the projectile room's launch
// (speed, spread, lob and lead, flashes, casing, critical boosts, the shot message), so that room
// implements this and the game's system registration installs it before any system runs. A call before
// that is our own bug and stops. Main thread only.

#include "components/projectiles/projectile_triggers.h"
#include "gameplay_utils/entries/room_entries.h"
#include "utils/math/vector2.h"

#include <cstdint>
#include <string>
#include <vector>

namespace ZEF {
class Entity;
class EntityManager;
} // namespace ZEF

class IProjectileEntries
{
public:
    virtual ~IProjectileEntries() = default;
    // Loads the file at the position and launches it (send shot on); null when it does not load.
    virtual ZEF::Entity* ShootProjectileFromFile(ZEF::EntityManager& manager, ZEF::Entity* shooter,
                                                 const kuvo::math::CVector2<float>& position, float target_x,
                                                 float target_y, const std::string& file, ZEF::Entity* lead,
                                                 int32_t index, bool lob) = 0;
    // Fires the records of one shot in order; light_sum (three floats, may be null) gets every
    // projectile's light flash colour added.
    virtual void ShootProjectileEntity(ZEF::EntityManager& manager, ZEF::Entity* shooter,
                                       const kuvo::math::CVector2<float>& position, float target_x,
                                       float target_y, const std::vector<ShotProjectile>& records,
                                       ZEF::Entity* attach_parent, float* light_sum) = 0;
};

inline void SetProjectileEntries(IProjectileEntries* entries)
{
    RoomEntries<IProjectileEntries>::Set(entries);
}
// The installed entries; stops when none is installed.
inline IProjectileEntries& ProjectileEntries()
{
    return RoomEntries<IProjectileEntries>::Get();
}
