/*
 * Drives bolt entities in one of three modes: cracking, burning in place, or travelling through
 * conductors. A travelling bolt takes several steps per update, and the cell it stands in decides
 * whether it hops at random through liquid or searches nearby squares for a conductor. Both ways
 * stamp cells with the current frame, and those stamps steer later steps away from cells already
 * used. A bolt lives on its energy and ends when that runs out, when it finds no way on, or when
 * two children replace it.
 */
#include "component_updators/electricity/electricity_system.h"

#include "component_framework/entity_manager_templates.h"
#include "component_framework/entityserializer/entity_loading.h"
#include "component_updators/electricity/electric_cells.h"
#include "gameplay_utils/contexts/electricity_context.h"
#include "gameplay_utils/contexts/physics_context.h"
#include "grid/cells/cell.h"
#include "grid/world/grid_world.h"
#include "utils/random/random.h"

#include <algorithm>
#include <cmath>

namespace {

using Vec2 = kuvo::math::CVector2<float>;

constexpr float kTwoPi = 6.2831855f;
// A bolt in liquid hops within this angle of its heading (3/4 of a half turn, radians).
constexpr float kLiquidSpread = 2.3561945f;
// Tries of the liquid hop that need a free cell; the one after them needs a conductor.
constexpr int32_t kLiquidFreeTries = 16;
// The largest square searched for a conductor (cells from the bolt).
constexpr int32_t kSearchRadius = 4;
// A candidate scoring at or below this is never taken.
constexpr float kNoScore = -3.0f;
// The fire temperature of a set-fire bolt.
constexpr int32_t kSetFireTemperature = 127;
// A split child's heading turns by at most this (radians) and is lengthened to this.
constexpr float kSplitTurn = 0.1f;
// In liquid the heading is a running sum of hops of length 2, so a long start vector keeps a child
// on course for longer than the unit vector of a new bolt.
constexpr float kSplitLength = 30.0f;
constexpr const char* kSparkEvent = "materials/electric_spark";

grid::GridWorld* BoltWorld()
{
    return GetPhysicsContext().grid_world;
}

// The ignition roll of the cell at (x, y) against its material's autoignition temperature.
void TryIgnite(grid::ICell* cell, int32_t x, int32_t y, int32_t temperature)
{
    const grid::CellData* material = cell->GetCellData();
    if (!material) {
        return;
    }
    // The chance falls as the autoignition temperature rises: 20 passes on rolls below 80, while
    // 100 or more never passes. The temperature argument has no part in the roll.
    if (RandomInRange(0, 100) < 100 - material->autoignition_temperature) {
        cell->SetOnFire(BoltWorld(), x, y, temperature);
    }
}

void MaybeHeat(grid::ICell* cell, int32_t x, int32_t y, float probability)
{
    const float p = RandomFloat(0.0f, 1.0f);
    if (p < probability && cell->IsBurnable() && !cell->IsOnFire()) {
        // The heating probability doubles as the fire's temperature: 0.5 gives 50, and values
        // above 1 stay at 100.
        const int32_t h = static_cast<int32_t>(std::clamp(probability * 100.0f, 0.0f, 100.0f));
        TryIgnite(cell, x, y, h);
    }
}

} // namespace

void ElectricitySystem::OnComponentAddedToEntity(ZEF::Entity* /*entity*/, ElectricityComponent* bolt)
{
    const float a = RandomFloat(0.0f, kTwoPi);
    // A random unit heading; for a child, the splitting code puts its own heading and counters in
    // place of these.
    bolt->mAvgDir = {std::cos(a), std::sin(a)};
    bolt->mSplittingsLeft = RandomBetween(bolt->splittings_min, bolt->splittings_max);
    bolt->mSplittingEnergy = RandomBetween(bolt->splitting_energy_min, bolt->splitting_energy_max);
}

void ElectricitySystem::UpdateComponent(ZEF::Entity* entity, ElectricityComponent* bolt)
{
    // Crack mode wins if both mode flags are set.
    if (bolt->hack_is_material_crack) {
        UpdateMaterialCrack(entity, bolt);
    } else if (bolt->hack_is_set_fire) {
        UpdateSetFire(entity, bolt);
    } else {
        UpdateNormal(entity, bolt);
    }
}

void ElectricitySystem::UpdateSetFire(ZEF::Entity* entity, ElectricityComponent* bolt)
{
    const kuvo::math::CVector2<int> at = CellCoordinates(entity->GetPosition());
    if (grid::ICell* cell = CellAtEntity(entity->GetPosition())) {
        cell->SetOnFire(BoltWorld(), at.x, at.y, kSetFireTemperature);
    }
    // Counts down even where there is no cell to burn, so the entity still ends.
    bolt->energy -= 1;
    if (bolt->energy <= 0) {
        entity->Kill();
    }
}

void ElectricitySystem::UpdateNormal(ZEF::Entity* entity, ElectricityComponent* bolt)
{
    const int32_t frame = GetPhysicsContext().GetGameFrame();
    TouchedBox box;
    for (int32_t i = 0; i < bolt->speed; ++i) {
        if (!Step(entity, bolt, frame, box)) {
            return;
        }
    }
    box.Report(BoltWorld());
}

bool ElectricitySystem::Step(ZEF::Entity* entity, ElectricityComponent* bolt, int32_t frame, TouchedBox& box)
{
    grid::ICell* here = CellAtEntity(entity->GetPosition());
    // Powders and solid conductors, as well as places without a conductor, go to the search; the
    // liquid walk is for conductive liquids.
    const bool moved = IsCellConductive(here) && IsCellLiquidNotSand(here)
                           ? WalkLiquid(entity, bolt, frame, box)
                           : SearchConductor(entity, bolt, frame, box);
    if (!moved) {
        entity->Kill();
        return false;
    }
    // Reached after a successful move, so a bolt that finds no way at all stays silent, and the
    // flag keeps the sound to once per bolt.
    if (bolt->mShouldPlaySound) {
        if (GetElectricityContext().play_event_at) {
            GetElectricityContext().play_event_at(kSparkEvent, entity->GetPosition().x,
                                                  entity->GetPosition().y);
        }
        bolt->mShouldPlaySound = false;
    }
    bolt->energy -= 1;
    // Tested before the split, so a bolt that has just run out leaves no children.
    if (bolt->energy == 0) {
        entity->Kill();
        return false;
    }
    if (bolt->mSplittingsLeft > 0 && bolt->energy == bolt->mSplittingEnergy) {
        Split(entity, bolt);
    }
    return true;
}

bool ElectricitySystem::WalkLiquid(ZEF::Entity* entity, ElectricityComponent* bolt, int32_t frame,
                                   TouchedBox& box)
{
    const kuvo::math::CVector2<int> at = CellCoordinates(entity->GetPosition());
    for (int32_t t = 0; t <= kLiquidFreeTries; ++t) {
        const Vec2 n = Normalized(bolt->mAvgDir);
        const float a = RandomFloat(-kLiquidSpread, kLiquidSpread);
        const Vec2 r = Rotated(n, a);
        const Vec2 v{r.x * 2.0f, r.y * 2.0f};
        // Truncation turns a hop of (1.73, 1.0) into (1, 1) and (1.9, 0.6) into (1, 0). A vector
        // of length 2 always has a component above 1, so a hop of (0, 0) arises from a zero
        // heading.
        const int32_t sx = static_cast<int32_t>(v.x);
        const int32_t sy = static_cast<int32_t>(v.y);
        grid::ICell* candidate = GetContextCell(at.x + sx, at.y + sy);
        // The first 16 tries take any existing cell without current, conductive or not. The last
        // one takes a conductor even if it is electrified, which lets a bolt surrounded by its own
        // trail carry on.
        const bool take = t < kLiquidFreeTries
                              ? candidate && (sx != 0 || sy != 0) && !IsCellElectrified(candidate, frame)
                              : IsCellConductive(candidate);
        if (!take) {
            continue;
        }
        StampCell(candidate, frame);
        box.Add(at.x + sx, at.y + sy);
        Vec2 position = entity->GetPosition();
        position.x += static_cast<float>(sx);
        position.y += static_cast<float>(sy);
        entity->SetPosition(position);
        // The untruncated hop is added, so the heading grows into an average of the path and
        // single hops turn it less and less.
        bolt->mAvgDir.x += v.x;
        bolt->mAvgDir.y += v.y;
        return true;
    }
    return false;
}

bool ElectricitySystem::SearchConductor(ZEF::Entity* entity, ElectricityComponent* bolt, int32_t frame,
                                        TouchedBox& box)
{
    const kuvo::math::CVector2<int> at = CellCoordinates(entity->GetPosition());
    const Vec2 n = Normalized(bolt->mAvgDir);
    float best_score = kNoScore;
    bool found = false;
    kuvo::math::CVector2<int> best;
    // Found is checked between squares, not inside one: the smallest square with a usable cell
    // wins, and the whole of it is scored. Larger squares cover the inner cells again, so a
    // non-conductor next to the bolt may get up to four heating rolls.
    for (int32_t r = 1; r <= kSearchRadius && !found; ++r) {
        for (int32_t dy = -r; dy <= r; ++dy) {
            for (int32_t dx = -r; dx <= r; ++dx) {
                grid::ICell* cell = GetContextCell(at.x + dx, at.y + dy);
                if (!cell) {
                    continue;
                }
                if (!IsCellConductive(cell)) {
                    MaybeHeat(cell, at.x + dx, at.y + dy, bolt->probability_to_heat);
                    continue;
                }
                if (IsCellElectrified(cell, frame)) {
                    continue;
                }
                const Vec2 u = Normalized({static_cast<float>(dx), static_cast<float>(dy)});
                const float d = std::sqrt(static_cast<float>(dx * dx + dy * dy));
                // Rewards cells ahead and penalises distance: one cell straight ahead scores 0.5,
                // four ahead -1, one behind -1.5. Four straight behind scores -3 and is refused.
                // The bolt's own cell scores 0, so it beats a neighbour behind but not one ahead.
                const float score = u.x * n.x + u.y * n.y - 0.5f * d;
                if (score > best_score) {
                    best_score = score;
                    best = {at.x + dx, at.y + dy};
                    found = true;
                }
            }
        }
    }
    if (!found) {
        return false;
    }
    // The block around where the bolt stands carries the current, not the block it goes to.
    for (int32_t dy = -1; dy <= 1; ++dy) {
        for (int32_t dx = -1; dx <= 1; ++dx) {
            grid::ICell* cell = GetContextCell(at.x + dx, at.y + dy);
            // Stamping waits until the search is over, since fresh stamps would have ruled out the
            // neighbouring conductors. Cells that still carry current keep their older stamp.
            if (cell && !IsCellElectrified(cell, frame) && IsCellConductive(cell)) {
                StampCell(cell, frame);
                box.Add(at.x + dx, at.y + dy);
            }
        }
    }
    entity->SetPosition({static_cast<float>(best.x), static_cast<float>(best.y)});
    // Replaces the heading with the last jump instead of adding to it as the liquid walk does;
    // staying in the same cell gives (0, 0), after which distance alone decides the score.
    bolt->mAvgDir = {static_cast<float>(best.x - at.x), static_cast<float>(best.y - at.y)};
    return true;
}

void ElectricitySystem::Split(ZEF::Entity* entity, ElectricityComponent* bolt)
{
    for (int32_t k = 0; k < 2; ++k) {
        ZEF::Entity* child = LoadEntityByTypeId(entity->mEntityTypeId, mEntityManager, entity->GetPosition());
        auto* c = child ? mEntityManager->GetFirstComponent<ElectricityComponent>(child) : nullptr;
        if (!c) {
            continue;
        }
        // Set after loading, so these replace the child's own random draws; other members keep
        // what the child was loaded with, unlike in a crack split. Halves are whole numbers:
        // energy 41 gives each child 20.
        c->mSplittingsLeft = bolt->mSplittingsLeft - 1;
        c->energy = bolt->energy / 2;
        c->mSplittingEnergy = bolt->mSplittingEnergy / 2;
        // Both children draw from the same narrow range, so they start almost parallel and may
        // lean to the same side.
        const Vec2 turned = Rotated(Normalized(bolt->mAvgDir), RandomFloat(-kSplitTurn, kSplitTurn));
        c->mAvgDir = {turned.x * kSplitLength, turned.y * kSplitLength};
    }
    entity->Kill();
}
