#pragma once
// MagicXRaySystem: an x-ray clears the fog of war in square rings around its entity, steps_per_frame
// more rings a frame, and is killed when the rings reach its radius. Open places clear fully, ground
// (by its world-tree byte) only down to a dim value; a fog byte is never raised, and biomes whose fog
// cannot be cleared keep it. Only the fog map changes. Update order 100; main thread.

#include "component_framework/component_updator.h"
#include "components/material_interaction/magic_xray_component.h"

class MagicXRaySystem : public ZEF::ComponentUpdator<MagicXRayComponent, MagicXRaySystem, 0>
{
public:
    using ComponentUpdator::ComponentUpdator;
    void UpdateComponent(ZEF::Entity* entity, MagicXRayComponent* xray);
    // The points x0, x0 + 64, ... below x1 of the row, and y0, y0 + 64, ... below y1 of the column.
    static void RevealRow(int32_t x0, int32_t y, int32_t x1);
    static void RevealColumn(int32_t x, int32_t y0, int32_t y1);
};

// The fog byte a point of the world-tree byte may clear to: 0 in the open, 219 in ground.
int32_t XRayClearValue(uint8_t tree_byte);
