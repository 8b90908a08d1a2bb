#pragma once
// WormSystem: moves worms after the steering target that their brain or a player wrote this frame. A
// ground worm swims through solid ground without changing a cell: heavy and quick to turn inside it,
// ballistic in the open, shaking the screen and throwing debris of the ground where its head breaks out
// or dives in. A water worm keeps to the liquid its body lies in and never moves its head into a cell
// that is neither empty nor liquid. Both trail their sprite parts behind the head, bite what is "mortal"
// near the head (30 frames between bites that hit) and keep one hit box per part. Main thread, update
// order 100 (after the worm brains and player steering, whose names sort first).

#include "component_framework/component_updator.h"
#include "components/creatures/worm_component.h"

#include <vector>

class SpriteComponent;

class WormSystem : public ZEF::ComponentUpdator<WormComponent, WormSystem, 0>
{
public:
    using ComponentUpdator::ComponentUpdator;

    // Parks every part off the world until the first update lays the body out.
    void OnComponentAddedToEntity(ZEF::Entity* entity, WormComponent* component) override;
    void UpdateComponent(ZEF::Entity* entity, WormComponent* worm);
    void UpdateWaterWorm(ZEF::Entity* entity, WormComponent* worm);

private:
    // One worm's parts and their in-ground flags, kept so that a frame allocates nothing for them.
    std::vector<SpriteComponent*> mParts;
    std::vector<bool> mInGround;
};
