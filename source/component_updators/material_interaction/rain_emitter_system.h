#pragma once
// RainEmitterSystem: while its entity lives (lifetime updates, then it is killed) a rain emitter starts
// droplets of its material in a wide band above the view, as falling streaks pushed by the world's wind
// and its own extra wind. The density eases toward the wanted one and thins out in the last second; it
// rains only while the view is near the world's surface, and only from chunks above the recorded
// ground. Update order 100; main thread.

#include "component_framework/component_updator.h"
#include "components/material_interaction/rain_emitter_component.h"

class RainEmitterSystem : public ZEF::ComponentUpdator<RainEmitterComponent, RainEmitterSystem, 0>
{
public:
    using ComponentUpdator::ComponentUpdator;
    void UpdateComponent(ZEF::Entity* entity, RainEmitterComponent* rain);

private:
    float Wind() const;
    // False when the start and the ten chunks above it are all recorded ground: the frame's rain ends.
    bool DropOne(const RainEmitterComponent* rain, int32_t material, float wind, float top, float width);
};
