#pragma once
// FishAISystem: the simple fish. In liquid it swims left or right at its speed with a slow bob, turns at
// solid ground and, after repeated bumps, hops upward now and then. Out of liquid it turns upside down,
// falls, slides to a stop, flops upward now and then and drowns a little at random moments. Whether it
// is in liquid comes from the cell counts of its damage model, so a fish without one does nothing.
//
// Moves sweep the fish's box through the cells a pixel at a time, so it never skips thin ground; only
// ground with a ground neighbour blocks it (liquids, gases, powders and stray pixels do not). Main
// thread only, update order 100.

#include "component_framework/component_updator.h"
#include "components/creatures/fish_ai_component.h"

class GridChunkMap;

// Drowning of a stranded fish: the amount, the damage type bit and its text.
inline constexpr float kFishDrowningDamage = 0.1f;
inline constexpr uint32_t kFishDrowningTypeBit = 256;
inline constexpr const char* kFishDrowningText = "$damage_drowning";

// Moves the entity from `from` towards `target`, sweeping the box (relative to the entity) through the
// cells in unit steps. True when the whole move was made (a move shorter than a pixel is made without a
// check and leaves `from` alone; a longer one also moves `from` to its end); false when ground blocked
// it, with the blocking cell in `hit` and the entity not moved.
bool MoveBoxThroughCells(GridChunkMap* cells, ZEF::Entity* entity, kuvo::math::CVector2<float>& from,
                         const kuvo::math::CVector2<float>& target,
                         const kuvo::math::CVector2<float>& box_min,
                         const kuvo::math::CVector2<float>& box_max, kuvo::math::CVector2<int>& hit);

class FishAISystem : public ZEF::ComponentUpdator<FishAIComponent, FishAISystem, 0>
{
public:
    using ComponentUpdator::ComponentUpdator;

    // The first sweep starts where the fish was put.
    void OnComponentAddedToEntity(ZEF::Entity* entity, FishAIComponent* component) override;
    void UpdateComponent(ZEF::Entity* entity, FishAIComponent* component);

private:
    void SwimInLiquid(ZEF::Entity* entity, FishAIComponent* c, GridChunkMap* cells);
    void FlopOnLand(ZEF::Entity* entity, FishAIComponent* c, GridChunkMap* cells);
};
