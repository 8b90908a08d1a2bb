#pragma once
// AdvancedFishAISystem: the schooling fish. It picks target points a short way off in water that the
// path-finding grid rates deep and roomy, flees the moving creatures of other herds that come near,
// and, when it feels like it, swims with the fish close by (their mean heading, their centre, away from
// the closest). It steers only by pressing the buttons of its controls, which the swimming movement
// turns into motion, and turns its body to face its velocity.
//
// Once a frame, before the fish are updated, the pre-update lists every fish (position, velocity and
// entity id: each fish finds its own entry by id) and the possible predators in liquid around them:
// one box query for the whole group. Main thread only, update order 100.

#include "component_framework/component_updator.h"
#include "components/creatures/advanced_fish_ai_component.h"

#include <cstdint>
#include <vector>

namespace grid {
class PathFindingGrid;
}

class AdvancedFishAISystem : public ZEF::ComponentUpdator<AdvancedFishAIComponent, AdvancedFishAISystem, 0>
{
public:
    struct FishEntry
    {
        kuvo::math::CVector2<float> position;
        kuvo::math::CVector2<float> velocity;
        int32_t entity_id = 0;
    };
    struct ThreatEntry
    {
        kuvo::math::CVector2<float> position;
        int32_t herd_id = -1; // -1: not a predator of a herd
    };

    using ComponentUpdator::ComponentUpdator;

    void PreUpdate() override;
    void UpdateComponent(ZEF::Entity* entity, AdvancedFishAIComponent* component);

    // This frame's lists, rebuilt by every pre-update; the fish updated so far this frame.
    std::vector<FishEntry> mFish;
    std::vector<ThreatEntry> mThreats;
    int32_t mUpdateIndex = 0;

private:
    void ListThreats(const grid::PathFindingGrid& grid, const kuvo::math::CVector2<float>& min,
                     const kuvo::math::CVector2<float>& max);
    // The nearest threat of another herd within reach; false without one.
    bool NearestThreat(const kuvo::math::CVector2<float>& at, int32_t own_herd,
                       kuvo::math::CVector2<float>& threat) const;
    void Replan(const grid::PathFindingGrid& grid, AdvancedFishAIComponent* c,
                const kuvo::math::CVector2<float>& at, bool scared, const kuvo::math::CVector2<float>& threat,
                int32_t frame);
    kuvo::math::CVector2<float> School(const grid::PathFindingGrid& grid, ZEF::Entity* entity,
                                       AdvancedFishAIComponent* c, kuvo::math::CVector2<float> dir,
                                       int32_t frame);

    std::vector<ZEF::Entity*> mBoxEntities;
};
