// The entry points a room offers the others: the game's system registration installs each room's own,
// and a call with none installed stops instead of quietly doing nothing.

#include "component_updators/damage/damage_room_entries.h"
#include "component_updators/explosions/explosion_room_entries.h"
#include "component_updators/items/item_room_entries.h"
#include "component_updators/path_finding/route_logic_factory.h"
#include "component_updators/physics/physics_room_entries.h"
#include "component_updators/projectiles/projectile_room_entries.h"
#include "component_updators/sprites/sprite_room_entries.h"
#include "component_updators/system_registrations.h"

#include <gtest/gtest.h>
#include <unistd.h>

namespace {

// Each row lets one loop compare the entries a lookup returns with the room's own object. Both
// come back as untyped pointers, so rooms of unrelated types share one table. The first test
// installs everything and compares the addresses; the second clears one room at a time and expects
// the next lookup to stop the process. The room name only labels a failing row.
struct RoomEntriesCase
{
    const char* room;
    const void* (*installed)();
    const void* (*own)();
    void (*uninstall)();
};

// Lambdas without captures convert to plain function pointers. A room is covered by both tests as
// soon as it has a row here.
const RoomEntriesCase kRoomEntriesCases[] = {
    {"damage", [] { return static_cast<const void*>(&DamageEntries()); },
     [] { return static_cast<const void*>(&DamageRoomEntries()); }, [] { SetDamageEntries(nullptr); }},
    {"explosions", [] { return static_cast<const void*>(&ExplosionEntries()); },
     [] { return static_cast<const void*>(&ExplosionRoomEntries()); }, [] { SetExplosionEntries(nullptr); }},
    {"items", [] { return static_cast<const void*>(&ItemEntries()); },
     [] { return static_cast<const void*>(&ItemRoomEntries()); }, [] { SetItemEntries(nullptr); }},
    {"path_finding", [] { return static_cast<const void*>(&RouteLogics()); },
     [] { return static_cast<const void*>(&PathFindingRoomRouteLogics()); }, [] { SetRouteLogics(nullptr); }},
    {"physics", [] { return static_cast<const void*>(&PhysicsEntries()); },
     [] { return static_cast<const void*>(&PhysicsRoomEntries()); }, [] { SetPhysicsEntries(nullptr); }},
    {"projectiles", [] { return static_cast<const void*>(&ProjectileEntries()); },
     [] { return static_cast<const void*>(&ProjectileRoomEntries()); },
     [] { SetProjectileEntries(nullptr); }},
    {"sprites", [] { return static_cast<const void*>(&SpriteEntries()); },
     [] { return static_cast<const void*>(&SpriteRoomEntries()); }, [] { SetSpriteEntries(nullptr); }},
};

} // namespace

TEST(RoomEntries, TheSystemRegistrationInstallsEachRoomsOwnEntries)
{
    // Has to come before the loop: a lookup with nothing installed stops the process instead of
    // returning a pointer to compare.
    RegisterGameSystems();
    for (const RoomEntriesCase& c : kRoomEntriesCases) {
        EXPECT_EQ(c.installed(), c.own()) << c.room;
    }
}

TEST(RoomEntriesDeathTest, ACallWithNoEntriesInstalledStops)
{
    for (const RoomEntriesCase& c : kRoomEntriesCases) {
        // The statement runs in a child process, so clearing the entries there leaves the parent's
        // installed ones alone. The dot in the pattern stands for the apostrophe of the message.
        EXPECT_DEATH(
            {
                // The assertion prints on standard output; the death check reads standard error.
                dup2(STDERR_FILENO, STDOUT_FILENO);
                c.uninstall();
                c.installed();
            },
            "Assert failed: .*installed with the game.s systems")
            << c.room;
    }
}
