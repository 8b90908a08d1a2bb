/*
 * Removes or samples cells around an entity and books the result on its components.
 * UpdateComponent picks a single mode per update: gold and health come first, then liquid
 * sampling, and the barrel is what remains. The barrel tries random neighbours and counts them
 * into the inventory, the sampler only records a material id, and the gold and health mode scans a
 * fixed block and pays into the wallet and the damage model. The modes share the grid world, which
 * UpdateComponent checks for null before they use it.
 */
#include "component_updators/material_interaction/material_sucker_system.h"

#include "component_framework/entity_manager_templates.h"
#include "components/damage/damage_model_component.h"
#include "components/items/material_inventory_component.h"
#include "components/status/wallet_component.h"
#include "gameplay_utils/contexts/electricity_context.h"
#include "gameplay_utils/contexts/physics_context.h"
#include "gameplay_utils/queries/entity_queries.h"
#include "gameplay_utils/services/last_sucked_material.h"
#include "grid/cells/cell.h"
#include "grid/cells/cell_factory.h"
#include "grid/particles/cell_particle.h"
#include "grid/particles/grid_particles.h"
#include "grid/world/grid_world.h"
#include "utils/random/random.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace {

constexpr char kGoldSoundTag[] = "sound_pick_gold_sand";

// The casts drop the fraction toward zero, so 12.9 gives cell 12.
kuvo::math::CVector2<int> EntityCell(const ZEF::Entity* entity)
{
    return {static_cast<int32_t>(entity->GetPosition().x), static_cast<int32_t>(entity->GetPosition().y)};
}

// A few sparks of the material flying off the place a cell was taken from.
void Sparks(grid::GridWorld* world, int32_t material, int32_t x, int32_t y)
{
    const int32_t n = RandomInRange(1, 3);
    for (int32_t i = 0; i < n; ++i) {
        const float speed = RandomFloat(3.0f, 10.0f);
        const float angle = RandomFloat(0.0f, 6.2831855f);
        // The velocity is a vector of length speed turned by angle, so the sparks leave evenly in
        // all directions.
        grid::CellParticle* p = world->GetGridParticles()->CreateCosmeticParticle(
            material, static_cast<float>(x), static_cast<float>(y), -speed * std::sin(angle),
            speed * std::cos(angle), 0, 0.5f, 1.5f, true, true, false);
        if (!p) {
            continue;
        }
        p->mNoiseStrength = 0.15f;
        p->mNoiseScale = 0.015f;
        p->mGravityX = 0.0f;
        p->mGravityY = 0.0f;
        p->mFlags2 |= grid::particle_flags2::kOnGrid | grid::particle_flags2::kSingleWidth;
        // The fourth colour component loses 1 over the particle's lifetime: a lifetime of 0.5
        // gives a rate of -2. A lifetime of 0 gets rate 0 instead of a division by zero.
        p->mColorRate[3] = p->mLifetime > 0.0f ? -1.0f / p->mLifetime : 0.0f;
    }
}

} // namespace

void MaterialSuckerSystem::UpdateComponent(ZEF::Entity* entity, MaterialSuckerComponent* sucker)
{
    if (!GetPhysicsContext().grid_world) {
        return;
    }
    if (sucker->suck_gold || sucker->suck_health) {
        SuckGoldAndHealth(entity, sucker);
    } else if (sucker->set_projectile_to_liquid) {
        SampleLiquid(entity, sucker);
    } else {
        SuckBarrel(entity, sucker);
    }
}

// Each pass of the loop is one try at a random cell of the 3 x 3 block around the entity, and a
// miss uses the try up. The number taken in a frame therefore varies from none to
// num_cells_sucked_per_frame.
void MaterialSuckerSystem::SuckBarrel(ZEF::Entity* entity, MaterialSuckerComponent* sucker)
{
    grid::GridWorld* world = GetPhysicsContext().grid_world;
    auto* inventory = mEntityManager->GetFirstComponent<MaterialInventoryComponent>(entity);
    if (inventory) {
        const std::vector<double>& counts = inventory->count_per_material_type;
        // The level is counted again from the inventory every update, so material that left it by
        // other means frees room. The 0.0 start keeps the sum in double: 40.6 and 20.6 give 61.2,
        // stored as 61. Without an inventory mAmountUsed simply keeps its own running count.
        sucker->mAmountUsed = static_cast<int32_t>(std::accumulate(counts.begin(), counts.end(), 0.0));
    }
    if (sucker->mAmountUsed >= sucker->barrel_size || sucker->num_cells_sucked_per_frame <= 0) {
        return;
    }
    const kuvo::math::CVector2<int> at = EntityCell(entity);
    for (int32_t i = 0; i < sucker->num_cells_sucked_per_frame && sucker->mAmountUsed < sucker->barrel_size;
         ++i) {
        const int32_t x = at.x + RandomInRange(-1, 1);
        const int32_t y = at.y + RandomInRange(-1, 1);
        grid::ICell* cell = world->GetChunkMap()->GetCell(x, y);
        // Some cells answer yes to both IsLiquid and IsSand; these are left in place.
        if (!cell || !cell->IsLiquid() || cell->IsSand()) {
            continue;
        }
        // The material must be read before ReleaseCell, since the cell is not to be touched
        // afterwards.
        const int32_t t = cell->GetMaterial();
        if (inventory && t >= 0 && static_cast<size_t>(t) < inventory->count_per_material_type.size()) {
            inventory->count_per_material_type[static_cast<size_t>(t)] += 1.0;
        }
        world->ReleaseCell(cell, x, y);
        sucker->mAmountUsed += 1;
    }
}

void MaterialSuckerSystem::SampleLiquid(ZEF::Entity* entity, MaterialSuckerComponent* sucker)
{
    const kuvo::math::CVector2<int> at = EntityCell(entity);
    const int32_t x = at.x + RandomInRange(-1, 1);
    const int32_t y = at.y + RandomInRange(-1, 1);
    grid::ICell* cell = GetContextCell(x, y);
    // A miss leaves both the component's id and the shared LastSuckedMaterial at their earlier
    // values, so they hold the last hit and not the current surroundings.
    if (cell && cell->IsLiquid() && !cell->IsSand()) {
        sucker->last_material_id = cell->GetMaterial();
        LastSuckedMaterial() = sucker->last_material_id;
    }
}

void MaterialSuckerSystem::SuckGoldAndHealth(ZEF::Entity* entity, MaterialSuckerComponent* sucker)
{
    grid::GridWorld* world = GetPhysicsContext().grid_world;
    const int32_t frame = GetPhysicsContext().GetGameFrame();
    CellFactory* factory = world->GetCellFactory();
    const int32_t gold = factory->GetType("gold");
    const int32_t healing = factory->GetType("magic_liquid_hp_regeneration");
    const int32_t spark = factory->GetType("spark_yellow");
    const int32_t green_spark = factory->GetType("spark_green");
    const kuvo::math::CVector2<int> at = EntityCell(entity);
    int32_t picked = 0;
    int32_t healed = 0;
    // For an entity at (100, 50) this covers x 95 .. 105 and y 51 .. 54, the rows just below its
    // own.
    for (int32_t dy = 1; dy <= 4; ++dy) {
        for (int32_t dx = -5; dx <= 5; ++dx) {
            const int32_t x = at.x + dx;
            const int32_t y = at.y + dy;
            grid::ICell* cell = world->GetChunkMap()->GetCell(x, y);
            if (!cell) {
                continue;
            }
            const int32_t material = cell->GetMaterial();
            if (sucker->suck_gold && material == gold) {
                world->ReleaseCell(cell, x, y);
                picked += 1;
                sucker->mLastFramePickedGold = frame;
                Sparks(world, spark, x, y);
            } else if (sucker->suck_health && material == healing) {
                world->ReleaseCell(cell, x, y);
                healed += 1;
                Sparks(world, green_spark, x, y);
            }
        }
    }
    // One shown hit point a frame, however many cells went.
    auto* damage = mEntityManager->GetFirstComponent<DamageModelComponent>(entity);
    if (healed > 0 && damage) {
        // The cap at max_hp keeps the healing from overshooting; with a GUI_HP_MULTIPLIER of 25
        // the step would be 0.04.
        damage->hp = std::min(damage->hp + 1.0f / GUI_HP_MULTIPLIER, damage->max_hp);
    }
    const ElectricityContext& context = GetElectricityContext();
    if (picked > 0) {
        if (auto* wallet = mEntityManager->GetFirstComponent<WalletComponent>(entity)) {
            wallet->money += picked;
        }
        // The accumulator grows over successive pick-ups, so small amounts add up until the
        // sound's minimum is reached; after that each further pick-up calls the sound again until
        // a pause resets it. Gold without a wallet is still removed and counted here.
        sucker->mGoldAccumulator += picked;
        if (sucker->mGoldAccumulator >= context.gold_sound_min_amount && context.play_tagged_loop) {
            context.play_tagged_loop(entity, kGoldSoundTag, 1.0f);
        }
    }
    // This test runs on frames without gold too, as that is when the pause grows. A pick-up in
    // this frame has just set mLastFramePickedGold to frame, making the difference 0.
    if (frame - sucker->mLastFramePickedGold > context.gold_sound_accumulation_frames) {
        sucker->mGoldAccumulator = 0;
    }
}
