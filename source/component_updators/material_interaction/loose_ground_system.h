#pragma once
// LooseGroundSystem: loose ground now and then loosens a small blob of resting sand where a ray from
// its entity, aimed around straight up, meets the ground, so that it falls; and it may cut a whole
// chunk out of the ceiling under a mask image, which falls as one rigid body of "concrete_collapsed"
// coloured like the ground it came from, hurting what it lands on. Update order 100; main thread.

#include "component_framework/component_updator.h"
#include "components/material_interaction/loose_ground_component.h"
#include "utils/math/vector2.h"
#include "zoru/fileio/image_cache.h"

namespace grid {
class ICell;
}

class LooseGroundSystem : public ZEF::ComponentUpdator<LooseGroundComponent, LooseGroundSystem, 0>
{
public:
    using ComponentUpdator::ComponentUpdator;
    void UpdateComponent(ZEF::Entity* entity, LooseGroundComponent* ground);
};

// Resting sand of the liquid class, not gas, fire or a body cell, of durability up to the limit.
bool IsLoosenableCell(grid::ICell* cell, int32_t limit);
// Loosens the blob around the first ground a ray from start along offset meets; true when a cell fell.
// Bounds in either order are taken as they come.
bool LoosenCellsAroundRayHit(const kuvo::math::CVector2<float>& start,
                             const kuvo::math::CVector2<float>& offset, int32_t low, int32_t high,
                             int32_t limit);
// The first loosenable cell on the segment, or null.
grid::ICell* RaytraceLoosenableCell(const kuvo::math::CVector2<float>& a,
                                    const kuvo::math::CVector2<float>& b, int32_t limit,
                                    kuvo::math::CVector2<int>& out);
// Cuts the cells under the mask (alpha not 0) around the centre, and a gap one cell wide around it, and
// makes them one falling body. True when a body was made; when none can be made, the cells taken go
// back where they were (the gap stays cut).
bool CreateLooseChunk(const kuvo::math::CVector2<float>& centre, const CachedImage& mask, int32_t limit);
