/*
 * Tests the cell under the bubble before moving it, so a step that carries the bubble out of its
 * liquid is still taken and the entity is killed on its next update.
 */
#include "component_updators/material_interaction/gas_bubble_system.h"

#include "gameplay_utils/contexts/physics_context.h"
#include "grid/cells/cell.h"

#include <cmath>

void GasBubbleSystem::UpdateComponent(ZEF::Entity* entity, GasBubbleComponent* bubble)
{
    kuvo::math::CVector2<float> p = entity->GetPosition();
    grid::ICell* cell = GetContextCell(static_cast<int32_t>(p.x), static_cast<int32_t>(p.y));
    if (!cell || !cell->IsLiquid() || cell->IsSand()) {
        entity->Kill();
        return;
    }
    const float before = bubble->mVelocity;
    bubble->mVelocity = before + bubble->acceleration * mDeltaTime;
    // The absolute value makes the limit hold for rising and sinking alike.
    if (std::fabs(bubble->mVelocity) > bubble->max_speed) {
        bubble->mVelocity = before;
    }
    p.y += bubble->mVelocity * mDeltaTime;
    entity->SetPosition(p);
}
