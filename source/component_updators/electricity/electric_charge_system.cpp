/*
 * Moves a charge up or down by the cell under its entity and mirrors the result in the tagged
 * indicator components. The new charge is worked out in a local, the indicators are switched by
 * it, and it is stored before the particle emitter is tuned from it. Bolts are started as separate
 * entities, so nothing here follows them afterwards.
 */
#include "component_updators/electricity/electric_charge_system.h"

#include "component_framework/entity_manager_templates.h"
#include "component_framework/entityserializer/entity_loading.h"
#include "component_updators/electricity/electric_cells.h"
#include "components/sprites/sprite_particle_emitter_component.h"
#include "gameplay_utils/contexts/physics_context.h"
#include "grid/cells/cell.h"

#include <algorithm>

namespace {

constexpr char kIndicatorTag[] = "charge_indicator";
// Out of liquid the charge falls by this much a frame.
constexpr int32_t kDrainPerFrame = 2;

} // namespace

void ElectricChargeSystem::OnEnabledChanged(ZEF::Entity* entity, ElectricChargeComponent* charge)
{
    // Ties the indicators to the component's own switch, whatever the charge is at that moment.
    mEntityManager->SetComponentsWithTagEnabled(entity, kIndicatorTag, charge->mIsEnabled);
}

void ElectricChargeSystem::UpdateComponent(ZEF::Entity* entity, ElectricChargeComponent* charge)
{
    const int32_t frame = GetPhysicsContext().GetGameFrame();
    int32_t c = charge->charge;
    grid::ICell* cell = CellAtEntity(entity->GetPosition());
    if (IsCellLiquidNotSand(cell)) {
        if (c < charge->charge_time_frames) {
            c += 1;
        } else if (frame % std::max(1, charge->electricity_emission_interval_frames) == 0) {
            LoadEntity(kElectricityFile, mEntityManager, entity->GetPosition());
        }
    } else if (c > 0) {
        c -= kDrainPerFrame;
        if (c <= 0) {
            mEntityManager->SetComponentsWithTagEnabled(entity, kIndicatorTag, false);
        }
    }
    // Must come before ShowCharge, which skips a disabled emitter.
    mEntityManager->SetComponentsWithTagEnabled(entity, kIndicatorTag, c > 0);
    charge->charge = c;
    if (c > 0) {
        ShowCharge(entity, charge);
    }
}

void ElectricChargeSystem::ShowCharge(ZEF::Entity* entity, const ElectricChargeComponent* charge)
{
    auto* fx =
        mEntityManager->GetFirstComponentWithTag<SpriteParticleEmitterComponent>(entity, kIndicatorTag);
    if (!fx || !fx->mIsEnabled) {
        return;
    }
    // A full charge has nothing left to grow: the particles stand still and come every frame.
    const float g = 1.0f - static_cast<float>(charge->charge) /
                               static_cast<float>(std::max(1, charge->charge_time_frames));
    // At charge 45 of 60, g is 0.25: a maximum velocity of 40 spreads particles from -10 to 10 on
    // both axes, and an interval of 8 frames becomes 2.
    const float v = charge->fx_velocity_max * g;
    fx->randomize_velocity = {-v, -v, v, v};
    fx->emission_interval_min_frames =
        static_cast<int32_t>(static_cast<float>(charge->fx_emission_interval_min) * g);
    fx->emission_interval_max_frames =
        static_cast<int32_t>(static_cast<float>(charge->fx_emission_interval_max) * g);
}
