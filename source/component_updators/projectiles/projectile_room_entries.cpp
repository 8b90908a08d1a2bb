/*
 * Forwards the two launch calls of IProjectileEntries to the free launch functions, so callers
 * reach them through the interface alone. The one implementing object holds no data and is handed
 * out by reference.
 */
#include "component_updators/projectiles/projectile_room_entries.h"

#include "component_updators/projectiles/projectile_launch.h"

namespace {

class ProjectileRoomEntriesImpl final : public IProjectileEntries
{
public:
    ZEF::Entity* ShootProjectileFromFile(ZEF::EntityManager& manager, ZEF::Entity* shooter,
                                         const kuvo::math::CVector2<float>& position, float target_x,
                                         float target_y, const std::string& file, ZEF::Entity* lead,
                                         int32_t index, bool lob) override
    {
        // The leading :: picks the free function; without it the name would find this method and
        // call itself without end.
        return ::ShootProjectileFromFile(manager, shooter, position, target_x, target_y, file, lead, index,
                                         lob);
    }
    void ShootProjectileEntity(ZEF::EntityManager& manager, ZEF::Entity* shooter,
                               const kuvo::math::CVector2<float>& position, float target_x, float target_y,
                               const std::vector<ShotProjectile>& records, ZEF::Entity* attach_parent,
                               float* light_sum) override
    {
        ::ShootProjectileEntity(manager, shooter, position, target_x, target_y, records, attach_parent,
                                light_sum);
    }
};

} // namespace

IProjectileEntries& ProjectileRoomEntries()
{
    // Built on the first call and kept until program exit, so the returned reference stays valid
    // between calls.
    static ProjectileRoomEntriesImpl entries;
    return entries;
}
