#pragma once
// WormPlayerSystem: a worm steered by a player. The held left and right buttons turn the heading, slowly
// in the ground (in a liquid for a water worm) and five times faster in the open, where the heading first
// snaps to the head's last movement; the fly button speeds the worm up to 3.5 cells a frame, and without
// it the worm crawls at 0.5. The steering target lies twice the target speed ahead of the head. It runs
// before WormSystem in each frame (equal update order 100, names sorted) and after the worm's brain, so
// the player's steering wins when both are enabled. Main thread.

#include "component_framework/component_updator.h"
#include "components/creatures/worm_player_component.h"

class WormPlayerSystem : public ZEF::ComponentUpdator<WormPlayerComponent, WormPlayerSystem, 0>
{
public:
    using ComponentUpdator::ComponentUpdator;

    void UpdateComponent(ZEF::Entity* entity, WormPlayerComponent* player);
};
