/*
 * Visits the cells of a disc and sends each through a chain of tests, which ends in the cell being
 * emptied, stained or left alone. UpdateComponent handles the shape and looks up the spark id once
 * per update; EatAt decides about a single cell. An eater with a material list takes a shorter
 * path that consults neither the staining option nor the rule for static and body cells.
 */
#include "component_updators/material_interaction/cell_eater_system.h"

#include "gameplay_utils/contexts/physics_context.h"
#include "grid/cells/cell.h"
#include "grid/cells/cell_factory.h"
#include "grid/particles/grid_particles.h"
#include "grid/world/grid_world.h"
#include "utils/random/random.h"

#include <algorithm>

namespace {

// A stained cell keeps this share of its creation colour, drawn once per stain.
constexpr float kEaterStainMin = 0.9f;
constexpr float kEaterStainMax = 0.99f;
constexpr float kEaterThrowSpeed = 30.0f;

uint32_t EaterStained(uint32_t color, float m)
{
    uint32_t out = color & 0xff000000u;
    for (int32_t shift = 0; shift < 24; shift += 8) {
        const float c = static_cast<float>((color >> shift) & 0xffu) / 255.0f * m;
        out |= (static_cast<uint32_t>(static_cast<int32_t>(c * 255.0f)) & 0xffu) << shift;
    }
    return out;
}

} // namespace

void CellEaterSystem::UpdateComponent(ZEF::Entity* entity, CellEaterComponent* eater)
{
    grid::GridWorld* world = GetPhysicsContext().grid_world;
    if (!world) {
        return;
    }
    const int32_t spark = world->GetCellFactory()->GetType("spark");
    const int32_t cx = static_cast<int32_t>(entity->GetPosition().x);
    const int32_t cy = static_cast<int32_t>(entity->GetPosition().y);
    const int32_t n = static_cast<int32_t>(eater->radius);
    for (int32_t dx = -n; dx <= n; ++dx) {
        for (int32_t dy = -n; dy <= n; ++dy) {
            // The comparison is strict, so cells exactly on the rim stay out: radius 2 covers 9
            // cells, and radius 0 covers none.
            if (eater->radius * eater->radius > static_cast<float>(dx * dx + dy * dy)) {
                EatAt(eater, cx + dx, cy + dy, spark);
            }
        }
    }
}

void CellEaterSystem::EatAt(CellEaterComponent* eater, int32_t x, int32_t y, int32_t spark)
{
    grid::GridWorld* world = GetPhysicsContext().grid_world;
    grid::ICell* cell = world->GetChunkMap()->GetCell(x, y);
    const grid::CellData* data = cell ? cell->GetCellData() : nullptr;
    if (!data || data->type_id == spark) {
        return;
    }
    const int32_t material = data->type_id;
    // A cell is eaten only when the roll is below the chance: 50 passes for rolls 0 to 49, and 0
    // never passes.
    if (RandomInRange(0, 100) >= eater->eat_probability || material == eater->ignored_material) {
        return;
    }
    if (eater->limited_materials) {
        // The binary search relies on the materials list being sorted in ascending order.
        if (!std::binary_search(eater->materials.begin(), eater->materials.end(), material)) {
            return;
        }
        world->CreateCell(x, y, 0, true);
    } else {
        const float vx = RandomFloat(-kEaterThrowSpeed, kEaterThrowSpeed);
        const float vy = RandomFloat(-kEaterThrowSpeed, kEaterThrowSpeed);
        const bool liquid = cell->IsLiquid() && !cell->IsSand();
        const uint32_t creation = cell->GetOriginalColor();
        world->GetGridParticles()->ReleaseCellAsParticle(cell, x, y, vx, vy, true);
        const bool static_solid = data->solid_static_type != 0;
        // Without eat_dynamic_physics_bodies only static cells that are not liquid go on. With it,
        // everything goes on except static liquid.
        const bool go_on = liquid ? !static_solid && eater->eat_dynamic_physics_bodies
                                  : static_solid || eater->eat_dynamic_physics_bodies;
        if (!go_on) {
            return;
        }
        if (eater->only_stain) {
            cell->SetColor(EaterStained(creation, RandomFloat(kEaterStainMin, kEaterStainMax)));
        } else {
            world->CreateCell(x, y, 0, true);
        }
    }
    // Stained cells reach this point as well, so they also give off a particle. The id was saved
    // earlier because the cell may have been replaced by now.
    if (material > 0) {
        world->GetGridParticles()->CreateCosmeticParticle(
            material, static_cast<float>(x), static_cast<float>(y),
            RandomFloat(-kEaterThrowSpeed, kEaterThrowSpeed),
            RandomFloat(-kEaterThrowSpeed, kEaterThrowSpeed), 0, 5.0f, 10.0f, true, false, true);
    }
}
