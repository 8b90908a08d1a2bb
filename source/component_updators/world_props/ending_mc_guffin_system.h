#pragma once
// EndingMcGuffinSystem: the item that ends the game. While it is carried (a grandchild of its holder, as
// an item in an inventory is) and lies within 16 pixels of a relic spot (an entity tagged
// "ending_relic_spot_underground" or "ending_relic_spot_mountain"), the holder sees the interaction
// hint; when the holder presses the interact key, the item's first enabled script runs once and the
// component goes: what the use brings about lies in that script. Update order 100; main thread only.

#include "component_framework/component_updator.h"
#include "components/world_props/ending_mc_guffin_component.h"

inline constexpr const char* kEndingSpotUnderground = "ending_relic_spot_underground";
inline constexpr const char* kEndingSpotMountain = "ending_relic_spot_mountain";
// A spot this far from the item (in x and in y, the far edges excluded) is in reach.
inline constexpr float kEndingSpotReach = 16.0f;

class EndingMcGuffinSystem : public ZEF::ComponentUpdator<EndingMcGuffinComponent, EndingMcGuffinSystem, 0>
{
public:
    using ComponentUpdator::ComponentUpdator;
    void UpdateComponent(ZEF::Entity* entity, EndingMcGuffinComponent* relic);
};
