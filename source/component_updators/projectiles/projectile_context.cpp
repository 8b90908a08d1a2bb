/*
 * Keeps the one shared context, built on the first call.
 */
#include "component_updators/projectiles/projectile_context.h"

ProjectileContext& GetProjectileContext()
{
    static ProjectileContext context;
    return context;
}
