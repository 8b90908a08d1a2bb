/*
 * Looks through a disc of cells row by row and loads a bolt entity on conductors that carry no
 * current yet. The next allowed frame is written when a bolt starts, which makes a fruitless scan
 * repeat on the next update.
 */
#include "component_updators/electricity/electricity_source_system.h"

#include "component_framework/entityserializer/entity_loading.h"
#include "component_updators/electricity/electric_cells.h"
#include "gameplay_utils/contexts/physics_context.h"

#include <cmath>

void ElectricitySourceSystem::UpdateComponent(ZEF::Entity* entity, ElectricitySourceComponent* source)
{
    const int32_t frame = GetPhysicsContext().GetGameFrame();
    if (frame < source->mNextFrameEmitElectricity) {
        return;
    }
    const kuvo::math::CVector2<int> at = CellCoordinates(entity->GetPosition());
    const int32_t r = source->radius;
    for (int32_t dy = -r; dy <= r; ++dy) {
        for (int32_t dx = -r; dx <= r; ++dx) {
            // With radius 2, offset (2, 0) is inside, while (2, 1) at 2.24 is not.
            if (std::sqrt(static_cast<float>(dx * dx + dy * dy)) > static_cast<float>(r)) {
                continue;
            }
            grid::ICell* cell = GetContextCell(at.x + dx, at.y + dy);
            if (!IsCellConductive(cell) || IsCellElectrified(cell, frame)) {
                continue;
            }
            LoadEntity(kElectricityFile, mEntityManager,
                       {static_cast<float>(at.x + dx), static_cast<float>(at.y + dy)});
            source->mNextFrameEmitElectricity = frame + source->emission_interval_frames;
            // Leaves the current row, so one emission can start up to 2 × radius + 1 bolts.
            break;
        }
    }
}
