#pragma once
// WormAISystem: the brain of a worm. Each frame it writes the worm's steering target, turning rate and
// speed: towards prey (the closest "mortal" entity of another herd in a box around the worm, searched
// every new_hunt_target_check_every frames while it has none) or else towards a random point inside
// material nearby. It gives up prey it has not bitten for give_up_time_frames when it has roamed less
// than give_up_area_radius, keeps a water worm's goal reachable through liquid, and once the worm has
// eaten cocoon_food_required creatures, replaces it with its cocoon entity. Main thread, update order
// 100 (its name sorts before the worm's, so the worm follows this frame's goal).

#include "component_framework/component_updator.h"
#include "components/creatures/worm_ai_component.h"

class WormComponent;

class WormAISystem : public ZEF::ComponentUpdator<WormAIComponent, WormAISystem, 0>
{
public:
    using ComponentUpdator::ComponentUpdator;

    void UpdateComponent(ZEF::Entity* entity, WormAIComponent* ai);
    // A new random goal in material around the worm (liquid for a water worm); the prey is dropped.
    // After 20 missed tries the old goal stays.
    static void PickRandomTarget(ZEF::Entity* entity, WormAIComponent& ai, const WormComponent& worm);
};

// Whether both entities carry genome data of the same herd in force at `frame`.
bool IsSameHerd(ZEF::EntityManager& manager, ZEF::Entity* a, ZEF::Entity* b, int32_t frame);
