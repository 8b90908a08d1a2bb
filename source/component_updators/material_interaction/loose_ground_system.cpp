/*
 * Runs two separate effects from one entity, each behind its own random draw:
 * LoosenCellsAroundRayHit wakes settled sand in place, while CreateLooseChunk takes cells out of
 * the grid and hands them to the physics world as one body. RaytraceLoosenableCell finds where a
 * chunk may be cut, and IsLoosenableCell decides both there and for the pixels of the mask. The
 * blob relies on GroundState instead. Grid, bodies and screen shake are reached through shared
 * contexts.
 */
#include "component_updators/material_interaction/loose_ground_system.h"

#include "gameplay_utils/contexts/electricity_context.h"
#include "gameplay_utils/contexts/physics_context.h"
#include "grid/cells/cell.h"
#include "grid/cells/cell_factory.h"
#include "grid/particles/grid_particles.h"
#include "grid/world/grid_world.h"
#include "physics/bridge/physics_bridge.h"
#include "physics/cell_bodies/cell_body_world.h"
#include "physics/ray_casts/cell_raytracer.h"
#include "physics/rigid_bodies/physics_world.h"
#include "utils/random/random.h"
#include "utils/random/random_macros.h"

#include <cmath>
#include <vector>

namespace {

using Vec2 = kuvo::math::CVector2<float>;
using Vec2i = kuvo::math::CVector2<int>;

constexpr float kTwoPi = 6.2831855f;
// Sectors of the loosened blob's outline, each with its own reach.
constexpr int32_t kBlobSectors = 32;
constexpr float kGapSpeed = 40.0f;

// 1 for a resting powder cell (the cell world's settled test), else 0 or 2.
int32_t GroundState(grid::ICell* cell)
{
    if (!cell->IsLiquid()) {
        return 0;
    }
    auto* liquid = static_cast<grid::CLiquidCell*>(cell);
    const grid::CellData* m = liquid->GetCellData();
    if (liquid->mStatic) {
        return 1;
    }
    if (!m->liquid_sand || m->liquid_sand_never_box2d) {
        return 0;
    }
    // A cell counts as resting only once its settle counter has reached 20, so one that has just
    // stopped moving still gives 0 unless it is stuck to a ceiling.
    const bool resting = liquid->mState == grid::kLiquidResting && liquid->mSettleCounter > 19;
    if (m->liquid_sticks_to_ceiling > 0) {
        return resting || grid::IsStuckState(liquid->mState) ? 1 : 0;
    }
    return resting ? 2 : 0;
}

// Maps an offset to one of 32 equal angular sectors, counted from the positive x axis towards
// positive y. The offset (0, 1) has the angle pi/2, a quarter turn, and gives sector 8; (-1, 0)
// gives 16. The centre has no angle and would divide by zero, so it takes sector 0.
int32_t BlobSector(int32_t i, int32_t j)
{
    const int32_t w = i * i + j * j;
    if (w == 0) {
        return 0;
    }
    const float root = std::sqrt(static_cast<float>(w));
    float a = std::atan2(static_cast<float>(j) / root, static_cast<float>(i) / root);
    if (a < 0.0f) {
        a += kTwoPi;
    }
    a = std::fmod(a, kTwoPi);
    const int32_t s = static_cast<int32_t>(std::floor(a / kTwoPi * kBlobSectors));
    return std::clamp(s, 0, kBlobSectors - 1);
}

struct TakenCell
{
    int32_t x, y, material;
    uint32_t color;
};

// Clears the left, right, upper and lower neighbours of mask pixels that lie outside the mask, and
// throws them out as particles; cells that touch it only diagonally stay. x0 and y0 are the grid
// cell of the mask's pixel (0, 0).
void CutGap(grid::GridWorld* world, const CachedImage& mask, int32_t x0, int32_t y0)
{
    const int32_t w = mask.GetWidth();
    const int32_t h = mask.GetHeight();
    auto in_mask = [&](int32_t x, int32_t y) {
        return x >= 0 && y >= 0 && x < w && y < h && (mask.Get(x, y) >> 24) != 0;
    };
    const int32_t around[4][2] = {{-1, 0}, {1, 0}, {0, -1}, {0, 1}};
    for (int32_t y = 0; y < h; ++y) {
        for (int32_t x = 0; x < w; ++x) {
            if (!in_mask(x, y)) {
                continue;
            }
            for (const auto& d : around) {
                const int32_t nx = x + d[0];
                const int32_t ny = y + d[1];
                grid::ICell* cell =
                    in_mask(nx, ny) ? nullptr : world->GetChunkMap()->GetCell(x0 + nx, y0 + ny);
                if (!cell) {
                    continue;
                }
                const int32_t material = cell->GetMaterial();
                world->ReleaseCell(cell, x0 + nx, y0 + ny);
                world->GetGridParticles()->CreateCosmeticParticle(
                    material, static_cast<float>(x0 + nx), static_cast<float>(y0 + ny),
                    RandomFloat(-kGapSpeed, kGapSpeed), RandomFloat(-kGapSpeed, kGapSpeed), 0, 5.0f, 10.0f,
                    true, false, true);
            }
        }
    }
}

} // namespace

bool IsLoosenableCell(grid::ICell* cell, int32_t limit)
{
    if (!cell || cell->IsSolid()) {
        return false;
    }
    // Cells of the liquid class pass only as static sand, so flowing liquid and loose powder are
    // refused.
    if (cell->IsLiquid() && !(cell->IsSand() && cell->IsStatic())) {
        return false;
    }
    const int32_t kind = cell->GetCellKind();
    const grid::CellData* material = cell->GetCellData();
    return kind != grid::kCellTypeGas && kind != grid::kCellTypeFire && material &&
           material->durability <= limit;
}

bool LoosenCellsAroundRayHit(const Vec2& start, const Vec2& offset, int32_t low, int32_t high, int32_t limit)
{
    grid::GridWorld* world = GetPhysicsContext().grid_world;
    CellRaytracer tracer(world->GetChunkMap());
    Vec2 free;
    Vec2i h;
    if (!tracer.Raytrace(start, {start.x + offset.x, start.y + offset.y}, free, h, true, -1)) {
        return false;
    }
    grid::ICell* hit = world->GetChunkMap()->GetCell(h.x, h.y);
    if (!hit) {
        return false;
    }
    const grid::CellData* material = hit->GetCellData();
    // One random reach per sector makes the blob's edge ragged. The reach is compared with a
    // squared distance: a draw of 9 takes in cells up to 3 away.
    int32_t reach[kBlobSectors];
    for (int32_t& v : reach) {
        v = RandomBetween(low, high);
    }
    const int32_t span = std::max(low, high);
    bool loosened = false;
    for (int32_t j = -span; j < span; ++j) {
        for (int32_t i = -span; i < span; ++i) {
            if (i * i + j * j > reach[BlobSector(i, j)]) {
                continue;
            }
            grid::ICell* c = world->GetChunkMap()->GetCell(h.x + i, h.y + j);
            // Only sand of the very material the ray hit is loosened, so a blob does not spread
            // into a neighbouring kind of ground; a material over the limit loosens nothing.
            if (c && c->IsSand() && GroundState(c) == 1 && c->GetCellData() == material &&
                material->durability <= limit) {
                static_cast<grid::CLiquidCell*>(c)->Loosen();
                loosened = true;
            }
        }
    }
    return loosened;
}

// Walks from a towards b in steps of length 1 and tests the cell after each step, so the walk
// begins one step past a. From (0, 0) to (0, -5), n is 25 and the cells at y = -1 to -5 are
// tested. When nothing is found, out holds the last cell tried.
grid::ICell* RaytraceLoosenableCell(const Vec2& a, const Vec2& b, int32_t limit, Vec2i& out)
{
    const Vec2 d{b.x - a.x, b.y - a.y};
    const float l2 = d.x * d.x + d.y * d.y;
    const int32_t n = static_cast<int32_t>(l2 + 0.5f);
    const float length = std::sqrt(l2);
    const Vec2 step = length > 0.0f ? Vec2{d.x / length, d.y / length} : Vec2{0.0f, 0.0f};
    // Segments shorter than about 0.7 round to n = 0 and test just the end cell. This also keeps a
    // zero step out of the loop below, which would then never end.
    if (n <= 0) {
        out = {static_cast<int32_t>(b.x), static_cast<int32_t>(b.y)};
        grid::ICell* cell = GetContextCell(out.x, out.y);
        return IsLoosenableCell(cell, limit) ? cell : nullptr;
    }
    Vec2 q = a;
    while (static_cast<float>(n) > (q.x - a.x) * (q.x - a.x) + (q.y - a.y) * (q.y - a.y)) {
        q.x += step.x;
        q.y += step.y;
        out = {static_cast<int32_t>(q.x), static_cast<int32_t>(q.y)};
        grid::ICell* cell = GetContextCell(out.x, out.y);
        if (IsLoosenableCell(cell, limit)) {
            return cell;
        }
    }
    return nullptr;
}

bool CreateLooseChunk(const Vec2& centre, const CachedImage& mask, int32_t limit)
{
    PhysicsContext& context = GetPhysicsContext();
    grid::GridWorld* world = context.grid_world;
    const int32_t k = world ? world->GetCellFactory()->GetType("concrete_collapsed") : -1;
    // Checked before the first cell is released, so this way out leaves the world untouched.
    if (k < 0 || !context.bodies) {
        return false;
    }
    const int32_t w = mask.GetWidth();
    const int32_t h = mask.GetHeight();
    // Centres the mask by whole cells: width 5 around x = 100 covers 98 to 102, width 4 covers 98
    // to 101.
    const int32_t x0 = static_cast<int32_t>(centre.x) - w / 2;
    const int32_t y0 = static_cast<int32_t>(centre.y) - h / 2;
    kuvo::CArray2D<uint32_t> colors(w, h);
    grid::IntMap shape(w, h);
    std::vector<TakenCell> taken;
    for (int32_t y = 0; y < h; ++y) {
        for (int32_t x = 0; x < w; ++x) {
            grid::ICell* cell =
                (mask.Get(x, y) >> 24) != 0 ? world->GetChunkMap()->GetCell(x0 + x, y0 + y) : nullptr;
            if (!IsLoosenableCell(cell, limit)) {
                continue;
            }
            colors.GetData()[x + y * w] = cell->GetColor();
            shape.GetData()[x + y * w] = 1;
            // Recorded ahead of the release, because the ground is rebuilt from this list if no
            // body comes about.
            taken.push_back({x0 + x, y0 + y, cell->GetMaterial(), cell->GetColor()});
            world->ReleaseCell(cell, x0 + x, y0 + y);
        }
    }
    // Cut before the body is made, so that it does not start out wedged against the ground beside
    // the mask.
    CutGap(world, mask, x0, y0);
    b2Body* body =
        taken.empty() ? nullptr : context.bodies->CreatePhysicsBody(x0, y0, shape, k, true, &colors);
    if (grid::PhysicsBridge* bridge = body ? GetPhysicsBridge(body) : nullptr) {
        bridge->mReactionsEnabled = false;
        bridge->mFreezeWhenIdle = true;
        bridge->mDamagesWhatItHits = true;
    }
    if (!body) {
        // Nothing lost: the ground that could not become a body goes back where it was.
        for (const TakenCell& t : taken) {
            if (grid::ICell* back = world->CreateCell(t.x, t.y, t.material, false)) {
                back->SetColor(t.color);
            }
        }
    }
    const float shake = RandomFloat(2.0f, 10.0f);
    if (GetElectricityContext().screen_shake) {
        GetElectricityContext().screen_shake(shake, centre);
    }
    return body != nullptr;
}

void LooseGroundSystem::UpdateComponent(ZEF::Entity* entity, LooseGroundComponent* ground)
{
    if (!GetPhysicsContext().grid_world) {
        return;
    }
    const Vec2 p = entity->GetPosition();
    const float d = ground->max_distance;
    if (ground->probability > RandomFloat(0.0f, 1.0f)) {
        // y grows downwards, so an angle of 0 points straight up: with d = 100 it gives the offset
        // (0, -100), and pi/2 would give (100, 0).
        const double theta = RandomFloat(-ground->max_angle, ground->max_angle);
        const Vec2 offset{static_cast<float>(std::sin(theta) * d), static_cast<float>(-std::cos(theta) * d)};
        LoosenCellsAroundRayHit(p, offset, ground->min_radius, ground->max_radius, ground->max_durability);
    }
    // -1 means no limit on chunks. The test stops only the chunk part; blobs go on loosening after
    // the limit is reached.
    if (ground->chunk_count != -1 && ground->mChunkCount >= ground->chunk_count) {
        return;
    }
    if (!(ground->chunk_probability > RandomFloat(0.0f, 1.0f))) {
        return;
    }
    const double theta = RandomFloat(-ground->chunk_max_angle, ground->chunk_max_angle);
    const Vec2 end{p.x + static_cast<float>(std::sin(theta) * d),
                   p.y + static_cast<float>(-std::cos(theta) * d)};
    Vec2i h;
    if (!RaytraceLoosenableCell(p, end, ground->max_durability, h)) {
        return;
    }
    const std::shared_ptr<const CachedImage> mask =
        LoadImageCached(ExpandRandomRangeMacros(ground->collapse_images));
    if (mask &&
        CreateLooseChunk({static_cast<float>(h.x), static_cast<float>(h.y)}, *mask, ground->max_durability)) {
        // Counted only when a body was made, so failed tries do not use up chunk_count.
        ground->mChunkCount += 1;
    }
}
