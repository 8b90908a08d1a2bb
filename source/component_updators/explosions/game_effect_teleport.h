#pragma once
// The random teleport of the game effects: TELEPORTATION jumps now and then, TELEPORTITIS when its owner
// is hurt. The jump looks for a free, fully open spot at a random distance, moves the owner there at once
// (velocities kept), leaves particles at both ends, plays the tick, tells the owner and its children
// (Message_Teleported) and counts the jump on the effect. A player's first tries follow its aim and it
// never leaves its biome unless it stands in a sanctuary; the camera follows it. Main thread only.

#include "utils/math/vector2.h"

class GameEffectComponent;
namespace ZEF {
class Entity;
class EntityManager;
} // namespace ZEF

// Up to 20 random tries between the radii; true with the spot in out, false (out untouched) without one.
bool FindTeleportPosition(ZEF::EntityManager& manager, ZEF::Entity* entity, float radius_min,
                          float radius_max, kuvo::math::CVector2<float>& out);
// Teleports the owner if a spot is found; true when the owner was a player that was moved (the caller
// flashes the screen).
bool TeleportEffectOwner(ZEF::EntityManager& manager, ZEF::Entity* owner, GameEffectComponent& c);
// The TELEPORTATION tick: the chance to jump grows with the frames since the last jump, never sooner
// than the minimum delay except for the first jump. True as for TeleportEffectOwner.
bool TickTeleportation(ZEF::EntityManager& manager, ZEF::Entity* owner, GameEffectComponent& c);
