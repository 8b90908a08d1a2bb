// The update of a solid cell, one pixel of a rigid body: it burns, chars, burns out and sets off the
// explosions of a burning body; it reacts only while its body allows reactions.
#include "grid/cells/cell.h"
#include "grid/cells/cell_data.h"
#include "grid/cells/config_explosion.h"
#include "grid/world/cell_body_hooks.h"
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

// The burning cell and up to 49 cells of its body blow up, nearest first, one frame apart. Picks come
// from the area's own generator.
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
    for (int32_t i = 0; i < n; ++i) {
        if (const CSolidCell* picked =
                hooks->GetBodyCell(cell.mAnchor.body, world->RandomUpTo(info.cell_count - 1))) {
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
    // Most frames a cell that does not burn has nothing to do: no full pass, no fast reaction. It asks
    // its body nothing then.
    if (!mOnFire && !full && !HasFastReactions(mCellData)) {
        return;
    }
    ICellBodyHooks* hooks = world->GetBodyHooks();
    ICellBodyHooks::SolidBodyInfo info;
    const bool has_body = hooks && hooks->GetSolidBodyInfo(mAnchor.body, info);
    // The body's info carries its shift: the place needs no second look-up of the body.
    const IntPoint at =
        has_body ? IntPoint{mKeptX + info.cell_shift.x, mKeptY + info.cell_shift.y} : GetPosition();
    if (mOnFire) {
        if (has_body) {
            hooks->MarkBodyBurning(mAnchor.body);
        }
        Burn(world, at.x, at.y);
        world->MarkDirtyFast(at.x, at.y, 1);
        ++mBurnCounter;
        if (mBurnCounter % 8 == 0) {
            SetColor(Charred(GetColor()));
        }
        if (PlatformFrame() % 32 == 0) {
            if (mCellData && mCellData->fire_hp != -1 && mBurnCounter > mCellData->fire_hp) {
                if (!mKeepWhenBurnt) {
                    world->FreeCell(this);
                }
                return;
            }
            const ConfigExplosion* e = mCellData ? mCellData->explosion : nullptr;
            if (world->GetExplosionCount() <= 0 && e && mBurnCounter > e->cell_explosion_damage_required &&
                has_body) {
                ExplodeBurningBody(*this, world, hooks, *e, info);
                return;
            }
        }
    }
    if (has_body && !info.reactions_enabled) {
        return;
    }
    if (full) {
        CheckReactions(world, at.x, at.y);
    } else if (HasFastReactions(mCellData)) {
        CheckFastReactions(world, at.x, at.y);
    }
}

} // namespace grid
