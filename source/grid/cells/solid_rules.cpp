// The update of a solid cell, one pixel of a rigid body: it burns, chars, burns out and sets off the
// explosions of a burning body; it reacts only while its body allows reactions.
#include "grid/cells/cell.h"
#include "grid/cells/cell_data.h"
#include "grid/cells/config_explosion.h"
#include "grid/core/grid_random.h"
#include "grid/world/cell_body_hooks.h"
#include "utils/random/random.h"
#include "zoru/iplatform.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace grid {

namespace {

constexpr float kPi = 3.14159265f;
constexpr int32_t kMaxPickedExplosions = 49;

uint32_t Charred(uint32_t color)
{
    uint32_t out = 0xFF000000u;
    for (int shift = 0; shift < 24; shift += 8) {
        const uint32_t channel = (color >> shift) & 0xFFu;
        out |= (channel > 0 ? channel - 1 : 0) << shift;
    }
    return out;
}

int32_t PlatformFrame()
{
    zoru::IPlatform* platform = zoru::IPlatform::Instance();
    return platform ? platform->GetFrameNum() : 0;
}

bool HasFastReactions(const CellData* material)
{
    return material && material->fast_reaction_probability > 0;
}

struct Point
{
    float x;
    float y;
};

// The generator the burning cell picks its body's cells with: a Park-Miller one of its own, from the
// streams' seed, the world's frame and the cell's place, so that the picks are the same on any number
// of workers and draw nothing from the area's generator.
kuvo::RandomGenerator ExplosionPicks(IGridWorld* world, const IntPoint& at)
{
    const uint64_t place =
        (static_cast<uint64_t>(static_cast<uint32_t>(at.x)) << 32) | static_cast<uint32_t>(at.y);
    const uint64_t frame = static_cast<uint64_t>(static_cast<uint32_t>(world->GetFrameNum()));
    const kuvo::RandomStream stream =
        CellWorldStream("burning body explosion", place ^ (frame * 0x9E3779B97F4A7C15ull));
    kuvo::RandomGenerator picks;
    picks.SetSeed(stream.park_miller);
    return picks;
}

// The burning cell and up to 49 cells of its body blow up, nearest first, one frame apart.
void ExplodeBurningBody(CSolidCell& cell, IGridWorld* world, ICellBodyHooks* hooks, const ConfigExplosion& e,
                        const ICellBodyHooks::SolidBodyInfo& info)
{
    const float mass = info.mass;
    const float pm = std::min(mass, 200.0f);
    const float radius = std::min(std::sqrt(e.cell_explosion_power * mass), 75.0f);
    ConfigExplosion request = e;
    request.explosion_radius = radius;
    request.sparks_count_min = static_cast<int32_t>(pm / 1.2f);
    request.sparks_count_max = static_cast<int32_t>(pm * 1.2f);
    if (radius <= e.cell_explosion_radius_min || info.cell_count <= 0) {
        return;
    }
    const int32_t n =
        std::min(static_cast<int32_t>(static_cast<float>(info.cell_count) / (radius * kPi * radius * 0.075f)),
                 kMaxPickedExplosions);
    const IntPoint at = cell.GetPosition();
    std::vector<Point> points{{static_cast<float>(at.x), static_cast<float>(at.y)}};
    kuvo::RandomGenerator picks = ExplosionPicks(world, at);
    for (int32_t i = 0; i < n; ++i) {
        if (const CSolidCell* picked =
                hooks->GetBodyCell(cell.mAnchor.body, picks.RandomInt(0, info.cell_count - 1))) {
            const IntPoint p = picked->GetPosition();
            points.push_back({static_cast<float>(p.x), static_cast<float>(p.y)});
        }
    }
    const Point origin = points.front();
    std::stable_sort(points.begin(), points.end(), [&origin](const Point& a, const Point& b) {
        const auto d = [&origin](const Point& p) {
            return (p.x - origin.x) * (p.x - origin.x) + (p.y - origin.y) * (p.y - origin.y);
        };
        return d(a) < d(b);
    });
    for (size_t k = 0; k < points.size(); ++k) {
        request.delay.min = static_cast<int32_t>(k);
        request.delay.max = static_cast<int32_t>(k);
        world->DoExplosion(&request, points[k].x, points[k].y);
    }
}

// A body's info as last asked in the running pass (IGridWorld::PassStamp), on this thread.
struct PassBodyInfo
{
    uint64_t pass = 0;
    const b2Body* body = nullptr;
    bool has_body = false;
    ICellBodyHooks::SolidBodyInfo info;
};
thread_local PassBodyInfo tPassBodyInfo;

// The body's info, asked of the body once a pass: no body changes while a pass runs, and a body's cells
// come one after another along a row, so that nearly every cell wants the info the one before it got.
// Valid until the next call on this thread.
[[gnu::always_inline]] inline const PassBodyInfo& BodyInfoOf(IGridWorld* world, b2Body* body)
{
    PassBodyInfo& memo = tPassBodyInfo;
    const uint64_t pass = world->PassStamp();
    if (pass == 0 || memo.pass != pass || memo.body != body) {
        ICellBodyHooks* hooks = world->GetBodyHooks();
        memo.info = {};
        memo.has_body = hooks && hooks->GetSolidBodyInfo(body, memo.info);
        memo.pass = pass;
        memo.body = body;
    }
    return memo;
}

// The body's info carries its shift: the place needs no second look-up of the body.
IntPoint PlaceOf(const CSolidCell& cell, bool has_body, const ICellBodyHooks::SolidBodyInfo& info)
{
    return has_body ? IntPoint{cell.mKeptX + info.cell_shift.x, cell.mKeptY + info.cell_shift.y}
                    : cell.GetPosition();
}

// The reactions of a body cell in this pass: none while its body holds its cells' reactions back; the
// slow ones on a full pass, else the fast ones of a material that has them. Inline: nearly every body
// cell of a full pass comes here.
[[gnu::always_inline]] inline void ReactInBody(CSolidCell& cell, bool full, IGridWorld* world, bool has_body,
                                               const ICellBodyHooks::SolidBodyInfo& info)
{
    if (has_body && !info.reactions_enabled) {
        return;
    }
    const IntPoint at = PlaceOf(cell, has_body, info);
    if (full) {
        cell.CheckReactions(world, at.x, at.y);
    } else if (HasFastReactions(cell.mCellData)) {
        cell.CheckFastReactions(world, at.x, at.y);
    }
}

// The update of a burning cell: it burns, chars, burns out and sets off its body's explosions, then
// reacts as CSolidCell::Update does. Kept apart so that the update of a cell that does not burn, which
// nearly every body cell is, stays short.
[[gnu::noinline]] void UpdateBurning(CSolidCell& cell, bool full, IGridWorld* world)
{
    const PassBodyInfo& body = BodyInfoOf(world, cell.mAnchor.body);
    const ICellBodyHooks::SolidBodyInfo info = body.info;
    const bool has_body = body.has_body;
    const IntPoint at = PlaceOf(cell, has_body, info);
    ICellBodyHooks* hooks = world->GetBodyHooks();
    if (has_body) {
        hooks->MarkBodyBurning(cell.mAnchor.body);
    }
    cell.Burn(world, at.x, at.y);
    world->MarkDirtyFast(at.x, at.y, 1);
    ++cell.mBurnCounter;
    if (cell.mBurnCounter % 8 == 0) {
        cell.SetColor(Charred(cell.GetColor()));
    }
    const CellData* material = cell.mCellData;
    if (PlatformFrame() % 32 == 0) {
        if (material && material->fire_hp != -1 && cell.mBurnCounter > material->fire_hp) {
            if (!cell.mKeepWhenBurnt) {
                world->FreeCell(&cell);
            }
            return;
        }
        const ConfigExplosion* e = material ? material->explosion : nullptr;
        if (world->GetExplosionCount() <= 0 && e && cell.mBurnCounter > e->cell_explosion_damage_required &&
            has_body) {
            ExplodeBurningBody(cell, world, hooks, *e, info);
            return;
        }
    }
    ReactInBody(cell, full, world, has_body, info);
}

} // namespace

// A solid cell keeps its own place (GetPosition), which its body sets; the slot's is not needed.
void CSolidCell::Update(int32_t /*frame*/, bool full, IGridWorld* world, GridChunkMap* /*chunk_map*/,
                        int32_t /*x*/, int32_t /*y*/)
{
    // A body's cells stay in one area for many frames: rewriting the same number would dirty every
    // body cell's line each frame, and the write-back to memory of those lines costs more than the pass.
    if (mWorldIndex != IGridWorld::IndexOfWorld(world)) {
        SetWorld(world);
    }
    if (mOnFire) {
        UpdateBurning(*this, full, world);
        return;
    }
    // Most frames a cell that does not burn has nothing to do: no full pass, no fast reaction. It asks
    // its body nothing then.
    if (!full && !HasFastReactions(mCellData)) {
        return;
    }
    const PassBodyInfo& body = BodyInfoOf(world, mAnchor.body);
    ReactInBody(*this, full, world, body.has_body, body.info);
}

} // namespace grid
