#pragma once
// CharacterCollisionSystem: moves every character (CharacterDataComponent) of an entity with a
// CharacterCollisionComponent through the cells by the velocity that platforming left, keeps its box
// out of ground, and sets the ground flags and counters that the next frame's movement reads. The
// character data's platforming_type picks the routine: 0 the oldest and 1 the newer box sweeps (moves
// capped per frame), 2 the stepped move. Update order 89, right after platforming (88).
//
// From 5 components on the pass runs on the worker pool, unless the raytracer draws debug lines (its
// list is shared). A call reads cells and writes only its own entity and components; its debug texts
// go to per-thread lists that the main thread hands on after the pass.

#include "component_framework/component_updator.h"
#include "components/player/character_collision_component.h"
#include "components/player/character_data_component.h"
#include "gameplay_utils/hooks/debug_text_queue.h"

class CellRaytracer;

class CharacterCollisionSystem
    : public ZEF::ComponentUpdator<CharacterCollisionComponent, CharacterCollisionSystem, 0>
{
public:
    using ComponentUpdator::ComponentUpdator;

    int32_t GetUpdateOrder() const override { return 89; }
    bool UseParallelUpdate(int32_t slot_count) override;
    void PostUpdate() override;

    // Every enabled character data of the entity, in buffer order: its routine, then the ground counters.
    void UpdateComponent(ZEF::Entity* entity, CharacterCollisionComponent* component);
    void CollideOldest(ZEF::Entity* entity, CharacterCollisionComponent& component,
                       CharacterDataComponent& data);
    void CollideNewer(ZEF::Entity* entity, CharacterCollisionComponent& component,
                      CharacterDataComponent& data);
    void CollideSafest(ZEF::Entity* entity, CharacterCollisionComponent& component,
                       CharacterDataComponent& data);
    bool MoveInSteps(ZEF::Entity* entity, CharacterCollisionComponent& component,
                     CharacterDataComponent& data, const kuvo::math::CVector2<float>& target);

    // The game's raytracer over the loaded world, given when the world loads; null moves nothing.
    CellRaytracer* mRaytracer = nullptr;
    DebugTextQueue mDebugTexts;
};
