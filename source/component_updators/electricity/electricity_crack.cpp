// The crack mode of ElectricitySystem: a crack moves a few sub-steps a frame along a slightly wobbling
// line, damaging and whitening the crackable cells it leaves, and breaks the damaged cells off a body
// when it runs out of material there.

#include "component_framework/entity_manager_templates.h"
#include "component_framework/entityserializer/entity_loading.h"
#include "component_updators/electricity/electric_cells.h"
#include "component_updators/electricity/electricity_system.h"
#include "gameplay_utils/contexts/physics_context.h"
#include "grid/cells/cell.h"
#include "grid/world/grid_world.h"
#include "physics/cell_bodies/break_damaged_cells.h"
#include "physics/cell_bodies/cell_body_world.h"
#include "physics/rigid_bodies/physics_world.h"
#include "reflection/reflected_record.h"
#include "utils/random/random.h"

namespace {

using Vec2 = kuvo::math::CVector2<float>;

// The heading is normalised before use in crack mode, so this length does not change how far a
// crack moves.
constexpr float kCrackSplitLength = 30.0f;

bool IsCrackable(grid::ICell* cell)
{
    const grid::CellData* material = cell ? cell->GetCellData() : nullptr;
    return material && material->crackability > 0;
}

// The frame's heading: mostly a small wobble, one time in four a sharp turn to either side.
Vec2 CrackHeading(const ElectricityComponent* bolt)
{
    // Angles are in radians: the sharp turn is about 40 to 100 degrees, the wobble at most about
    // 14.
    float a = 0.0f;
    if (RandomInRange(0, 128) < 32) {
        a = RandomFloat(0.7f, 1.75f);
        if (RandomInRange(0, 128) < 64) {
            a = -a;
        }
    } else {
        a = RandomFloat(-0.25f, 0.25f);
    }
    // The turn is not written back to mAvgDir, so wobbles do not add up and the crack keeps its
    // overall line.
    return Rotated(Normalized(bolt->mAvgDir), a);
}

void BreakBodyOf(grid::ICell* cell)
{
    PhysicsContext& context = GetPhysicsContext();
    // Applies to solid cells with a body behind them; for others the damage simply stays in the
    // cells.
    if (!cell->IsSolid() || !context.grid_world) {
        return;
    }
    grid::PhysicsBridge* bridge = cell->GetBody() ? GetPhysicsBridge(cell->GetBody()) : nullptr;
    if (bridge) {
        grid::BreakDamagedCells(*bridge, *context.grid_world, context.GetPhysicsWorld());
    }
}

} // namespace

void ElectricitySystem::UpdateMaterialCrack(ZEF::Entity* entity, ElectricityComponent* bolt)
{
    // Speed acts as a percentage here: at 100 the crack moves every frame, at lower values some
    // frames are skipped. A previous position of (0, 0) marks a crack that has not moved yet,
    // which skips the roll.
    if ((bolt->mPrevPos.x != 0 || bolt->mPrevPos.y != 0) && RandomInRange(0, 100) > bolt->speed) {
        return;
    }
    const Vec2 d = CrackHeading(bolt);
    TouchedBox box;
    grid::ICell* last_cracked = nullptr;
    bool cracked = false;
    const int32_t steps = RandomInRange(4, 10);
    for (int32_t i = 0; i < steps; ++i) {
        // Each pass overwrites the result, so the last sub-step alone decides whether the crack
        // has left the material; gaps crossed earlier in the frame do not end it.
        cracked = CrackSubStep(entity, bolt, d, box, last_cracked);
    }
    box.Report(GetPhysicsContext().grid_world);
    if (!cracked) {
        // Null when no sub-step of this frame met a crackable cell; then there is no body to
        // break. A crack that ends for lack of energy does not break its body either.
        if (last_cracked) {
            BreakBodyOf(last_cracked);
        }
        entity->Kill();
    } else if (bolt->energy <= 0) {
        entity->Kill();
    }
}

bool ElectricitySystem::CrackSubStep(ZEF::Entity* entity, ElectricityComponent* bolt, const Vec2& d,
                                     TouchedBox& box, grid::ICell*& last_cracked)
{
    bolt->energy -= 1;
    // The cell is taken before the move: from (10.4, 20.9) the sub-step cracks (10, 20), and the
    // place moved to is left to the next sub-step.
    const kuvo::math::CVector2<int> o = CellCoordinates(entity->GetPosition());
    const kuvo::math::CVector2<int> p = bolt->mPrevPos;
    Vec2 position = entity->GetPosition();
    // Roughly 85 in 100 sub-steps follow the heading; the others shift one axis by -1, 0 or 1,
    // which roughens the line.
    if (RandomInRange(0, 100) >= 15) {
        position.x += d.x;
        position.y += d.y;
    } else if (RandomInRange(0, 100) < 50) {
        position.x += static_cast<float>(RandomInRange(-1, 1));
    } else {
        position.y += static_cast<float>(RandomInRange(-1, 1));
    }
    entity->SetPosition(position);
    grid::ICell* cell = GetContextCell(o.x, o.y);
    const bool cracked = IsCrackable(cell);
    if (cracked) {
        CrackCell(cell);
        box.Add(o.x, o.y);
        last_cracked = cell;
        // A diagonal move also cracks the corner cell, so the crack stays joined through an edge.
        grid::ICell* corner = o.x != p.x && o.y != p.y ? GetContextCell(o.x, p.y) : nullptr;
        // Going from (10, 20) to (11, 21), the corner is (11, 20). For a straight move it is null,
        // which IsCrackable rejects.
        if (IsCrackable(corner)) {
            CrackCell(corner);
            box.Add(o.x, p.y);
        }
    }
    // Energy drops by one per sub-step, so the equality holds at one sub-step and a crack cannot
    // split twice.
    if (bolt->mSplittingsLeft > 0 && bolt->energy == bolt->mSplittingEnergy) {
        SplitCrack(entity, bolt);
    }
    bolt->mPrevPos = o;
    return cracked;
}

void ElectricitySystem::SplitCrack(ZEF::Entity* entity, ElectricityComponent* bolt)
{
    // One range per side, so the two branches open by at least 0.6 radians.
    const float turns[2][2] = {{-1.5f, -0.3f}, {0.3f, 1.5f}};
    for (const auto& turn : turns) {
        ZEF::Entity* child = LoadEntityByTypeId(entity->mEntityTypeId, mEntityManager, entity->GetPosition());
        auto* c = child ? mEntityManager->GetFirstComponent<ElectricityComponent>(child) : nullptr;
        if (!c) {
            continue;
        }
        // Copies the parent's settings, including the crack mode, over what the child was loaded
        // with. The assignments below must come after it, or the copy would undo them.
        kuvo::reflect::CopyMembers(*c, *bolt);
        c->mSplittingsLeft = bolt->mSplittingsLeft - 1;
        c->energy = bolt->energy / 2;
        c->mSplittingEnergy = bolt->mSplittingEnergy / 2;
        const Vec2 turned = Rotated(Normalized(bolt->mAvgDir), RandomFloat(turn[0], turn[1]));
        c->mAvgDir = {turned.x * kCrackSplitLength, turned.y * kCrackSplitLength};
    }
    // The children replace the parent, which goes even if neither could be loaded.
    entity->Kill();
}
