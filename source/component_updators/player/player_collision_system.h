#pragma once
// PlayerCollisionSystem: the player's own collision pass (update order 89, main thread). It moves
// every character of platforming type 2 of the entity with the stepped move and counts the frames in a
// row the move was stuck. Stuck more than 10 frames: a player struggling against the controls (left,
// right and up each pressed within the stuck time, one held) digs the ground around its box loose,
// harder the longer it struggles; past 200 frames it kicks the bodies at its feet away, harder with
// every frame; and for 120 of every 240 frames a static box of its size stands in the rigid-body world
// so that bodies are pushed out of its space. The box goes as soon as the player is free, and with its
// component.

#include "component_framework/component_updator.h"
#include "components/player/character_data_component.h"
#include "components/player/player_collision_component.h"

class CellRaytracer;

class PlayerCollisionSystem : public ZEF::ComponentUpdator<PlayerCollisionComponent, PlayerCollisionSystem, 0>
{
public:
    using ComponentUpdator::ComponentUpdator;

    int32_t GetUpdateOrder() const override { return 89; }
    void UpdateComponent(ZEF::Entity* entity, PlayerCollisionComponent* component);
    void UpdatePlayerCollision(ZEF::Entity* entity, PlayerCollisionComponent& component,
                               CharacterDataComponent& data);
    void OnComponentRemovingFromEntity(ZEF::Entity* entity, PlayerCollisionComponent* component) override;

    // The game's raytracer over the loaded world; null moves nothing.
    CellRaytracer* mRaytracer = nullptr;

private:
    void Struggle(ZEF::Entity* entity, PlayerCollisionComponent& component,
                  const CharacterDataComponent& data, int32_t stuck);
    void KeepRescueBody(ZEF::Entity* entity, PlayerCollisionComponent& component,
                        const CharacterDataComponent& data, int32_t stuck);
};

// Frames stuck after which the rescue starts, and after which the kick starts.
inline constexpr int32_t kStuckRescueFrames = 10;
inline constexpr int32_t kStuckKickFrames = 200;
// The force of the stuck kick at n frames stuck: 28 x ((n - 200) / 200)^2.
float StuckKickForce(int32_t stuck);
// The struggle's strength and the growth of the dig box for a struggle value.
float StruggleStrength(int32_t struggle);
float StruggleGrowth(int32_t struggle);
