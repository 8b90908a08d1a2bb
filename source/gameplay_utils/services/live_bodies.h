#pragma once
// Which rigid bodies are still alive. Bodies are known across frames by number (the world reuses body
// memory). A body counts as alive while its number is in neither gDestroyedBodyIds (destroyed since the
// end of the physics body system's last pass) nor gDestroyedBodyIdsLastFrame (the list of the pass
// before); that system fills, sorts and rotates the lists at the end of every pass. Also the making of
// a body once the rigid-body world is unlocked. Main thread only.

#include <cstdint>
#include <vector>

class PhysicsBodyComponent;
class b2Body;
struct b2BodyDef;
struct b2Vec2;
namespace ZEF {
class Entity;
} // namespace ZEF
namespace grid {
class PhysicsBridge;
} // namespace grid

extern std::vector<uint32_t> gDestroyedBodyIds;
extern std::vector<uint32_t> gDestroyedBodyIdsLastFrame;
extern std::vector<uint32_t> gCleanedUpBodyIds;

// Inserts after equal numbers, keeping the list sorted.
void InsertBodyId(std::vector<uint32_t>& list, uint32_t id);
bool ContainsBodyId(const std::vector<uint32_t>& list, uint32_t id);
bool IsInEitherGlobalList(uint32_t id);
// The component's body is set and its number in neither list.
bool IsBodyAlive(const PhysicsBodyComponent* component);
// The bridge of the component's live body, else null.
grid::PhysicsBridge* GetLivePhysicsBridge(const PhysicsBodyComponent* component);

// Pushes the component's body by a force at a point (rigid-body world units), after waiting until the
// world may be touched; nothing for a static component or a body gone or destroyed. A body that is not
// dynamic takes no force.
void ApplyForceToPhysicsBody(ZEF::Entity* entity, PhysicsBodyComponent* component, const b2Vec2& point,
                             const b2Vec2& force);

// A body of the game's rigid-body world after waiting for it; null without a world or when refused.
b2Body* CreateBodyWhenWorldUnlocked(const b2BodyDef& def);
void ClearFreeBodyMark(b2Body* body);
