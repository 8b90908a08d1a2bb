/*
 * Owns the flying particles and sparks, creates them, and advances them once a frame. Creation
 * puts a record into the normal, front or glow list; a cell that cannot fly from its place goes to
 * mUnplacedCells instead. The frame moves the particles, in parallel if there is a job pool, and
 * waits for that to finish before it removes dead ones, returns their cells and leaves stains on
 * this thread. Sparks and one-shot forces follow. Code that changes the lists first calls
 * WaitForVertices, because the drawing data is built from them.
 */
#include "grid/particles/grid_particles.h"

#include "grid/cells/cell.h"
#include "grid/cells/cell_factory.h"
#include "grid/core/grid_chunk_map.h"
#include "grid/generation/simplex_noise.h"
#include "grid/particles/iparticle_world.h"
#include "grid/particles/particle_helpers.h"
#include "utils/jobs/job_queue.h"
#include "utils/logger/logger.h"
#include "utils/random/random.h"
#include "zoru/iplatform.h"

#include <algorithm>
#include <cmath>

// Negative is upward, as y grows downward. These values can change at run time and are read again
// at each use.
float RENDER_FIRE_GRAVITY = -200.0f;
float RENDER_FIRE_HI_FORCE = 0.0f;
float RENDER_FIRE_HI_SCALE = 0.0333f;
float RENDER_FIRE_HI_TIME = 0.001f;
// Used in place of a negative life given to AddSpark, counted in spark updates and not in seconds.
int32_t RENDER_FIRE_LIFETIME_MIN = 30;
int32_t RENDER_FIRE_LIFETIME_MAX = 12;
float RENDER_FIRE_GLOW_ALPHA = 0.5f;
float RENDER_FIRE_SHARP_ALPHA = 0.5f;

using grid::CellParticle;
using grid::ICell;
namespace pf = grid::particle_flags;
namespace pf2 = grid::particle_flags2;
using namespace grid::particle_helpers;

namespace {

constexpr float kParticleStepTime = 0.016666668f; // the motion step is fixed, whatever the frame time
// Above 500 particles a list is split into jobs of about 50 instead of one job per thread, so
// threads that finish early can take more.
constexpr size_t kLongListSize = 500;
constexpr size_t kLongListChunk = 50;
// A pass takes at most this many of the pool's job records, however long its list: the ring of records
// must never come round to one still in use.
constexpr size_t kMostJobsPerPass = 64;
constexpr int32_t kBoxFrames = 5; // a particle passes through entity boxes during its first steps
constexpr float kBoxMargin = 10.0f;
constexpr float kSparkPi = 3.14159265358979f;
// 10 rigid-body units per second squared at the cell world's 10 cells per unit (the conversion its
// rigid-body side sets up over the world's window), so flying cells fall as bodies do.
constexpr float kParticleGravityY = 10.0f * 10.0f;

kuvo::RandomGenerator gParticleRandom;

// Clears each pointer after the delete, so a second pass over the same list frees nothing twice.
void FreeCarriedCells(std::vector<CellParticle>& list)
{
    for (CellParticle& p : list) {
        delete p.mCell;
        p.mCell = nullptr;
    }
}

} // namespace

double ParticleDraw()
{
    return gParticleRandom.Next();
}

void SeedParticleRandom(uint32_t seed)
{
    // A seed of 0 is replaced by 1.
    gParticleRandom.SetSeed(seed == 0 ? 1.0 : static_cast<double>(seed));
}

// [SECTION] Construction

GridParticles::GridParticles(grid::IParticleWorld* world, JobQueue* pool)
    : mWorld(world), mCellFactory(world->GetCellFactory()),
      mOwnWorldImage(world->GetWidth(), world->GetHeight()), mWorldImage(&mOwnWorldImage.GetImage()),
      mJobPool(pool)
{
    // Set before any particle of this system exists, since a record copies the gravity when it is
    // constructed.
    grid::SetGlobalParticleGravity({0.0f, kParticleGravityY});
    logger << "global_gravity: " << kParticleGravityY << "\n";
    SeedParticleRandom(zoru::IPlatform::Instance()->GetRandomSeed());
}

GridParticles::~GridParticles()
{
    // The lists must outlive the drawing jobs that read them, so the wait comes before anything is
    // freed.
    WaitForVertices();
    FreeCarriedCells(mParticles);
    FreeCarriedCells(mFrontParticles);
    FreeCarriedCells(mGlowParticles);
    // Cells still waiting for a place belong to this object too, and no list holds them any more.
    for (const grid::LooseCell& loose : mUnplacedCells) {
        delete loose.cell;
    }
}

// [SECTION] Records and bounds

CellParticle* GridParticles::Allocate(std::vector<CellParticle>& list)
{
    // The quads of the frame are built from the lists as they were: a new record may move them.
    WaitForVertices();
    CellParticle& p = list.emplace_back();
    ++mParticleSerial;
    // The product is taken before the exclusive or, and unsigned overflow simply wraps.
    // Consecutive serial numbers thus start from widely different states. The returned pointer is
    // good only until the list grows or is processed.
    p.mRandomState = mParticleSerial * 2654435761u ^ 0x5EED1234u;
    return &p;
}

// The explicit flag wins; otherwise the material of the cell decides, and without a cell the
// answer is no.
bool GridParticles::GlowsFor(ICell* cell, bool glow) const
{
    if (glow) {
        return true;
    }
    const grid::CellData* data = cell ? cell->GetCellData() : nullptr;
    return data && data->gfx_glow != 0;
}

CellParticle* GridParticles::AllocateFrontParticle(ICell* cell, bool glow)
{
    return Allocate(GlowsFor(cell, glow) ? mGlowParticles : mFrontParticles);
}

CellParticle* GridParticles::AllocateParticle(ICell* cell, bool glow)
{
    return Allocate(GlowsFor(cell, glow) ? mGlowParticles : mParticles);
}

// The limits are inclusive at both ends, in world cells. They are the area taken over at the start
// of the frame, not the world image.
bool GridParticles::IsInsideBounds(int32_t x, int32_t y) const
{
    return mBounds.min_x <= x && x <= mBounds.max_x && mBounds.min_y <= y && y <= mBounds.max_y;
}

int32_t GridParticles::GetWorldImageX() const
{
    return mWorld->GetWorldRect().x;
}

int32_t GridParticles::GetWorldImageY() const
{
    return mWorld->GetWorldRect().y;
}

bool GridParticles::IsInsideWorldRect(int32_t x, int32_t y) const
{
    return mWorldImage->IsInside(x - GetWorldImageX(), y - GetWorldImageY());
}

// [SECTION] Creation

CellParticle* GridParticles::AddAsParticle(ICell* cell, grid::IntPoint at, float vel_x, float vel_y,
                                           bool thrown, bool check_place, bool front)
{
    // From here on the cell belongs to the particle system, even when null is returned for a place
    // off the world image: it then waits in mUnplacedCells, and the caller must not free it.
    if (!cell) {
        return nullptr;
    }
    if (mWorld->GetChunkMap()->GetCell(at.x, at.y) == cell) {
        logger << "CRASH BUG - AddAsParticle(...) called but the cell is still in the grid - will crash "
                  "later on "
                  "(potentially)\n";
        // One owner only: the particle takes the cell, so the grid slot must not keep it as well.
        mWorld->GetChunkMap()->SetCell(at.x, at.y, nullptr);
        mWorld->MarkDirty(at.x, at.y, 1);
    }
    if (check_place && !IsInsideWorldRect(at.x, at.y)) {
        mUnplacedCells.push_back({cell, at});
        return nullptr;
    }
    CellParticle* p = front ? AllocateFrontParticle(cell, false) : AllocateParticle(cell, false);
    // Half a cell is added to start from the middle of the cell. The walk start and the tail begin
    // there as well, or the first step would measure its distance from (0, 0).
    p->mX = p->mPrevX = p->mStartX = static_cast<float>(at.x) + 0.5f;
    p->mY = p->mPrevY = p->mStartY = static_cast<float>(at.y) + 0.5f;
    p->mVelX = vel_x;
    p->mVelY = vel_y;
    p->SetCell(cell);
    SetParticleFlag(p->mFlags, pf::kCheckPlace, check_place);
    grid::CellData* data = cell->GetCellData();
    p->SetMaterial(cell->GetMaterial(), data, mCellFactory);
    SetStainFlag(*p, data);
    if (ParticleDrawF() * 100.0f < 30.0f) {
        p->mFlags |= pf::kBounce;
    }
    if (thrown) {
        p->mState = grid::kParticleThrown;
        // Density 0 lets the particle stay thrown in liquids that are heavier than that. Throws
        // slower than 50 upward get it, as do about half of the faster ones.
        if (vel_y > -50.0f) {
            p->mDensity = 0.0f;
        }
        if (TruncateToCell(ParticleDrawF() * 101.0f) < 50) {
            p->mDensity = 0.0f;
        }
    }
    return p;
}

CellParticle* GridParticles::CreateParticle(int32_t material, float x, float y, float vel_x, float vel_y,
                                            bool check_place, uint32_t color, bool front)
{
    // The new cell is in no grid slot yet. Each path below either gives it to a particle or puts
    // it into mUnplacedCells, so it is not lost.
    ICell* cell = mCellFactory->NewCellOfType(mWorld, TruncateToCell(x), TruncateToCell(y), material);
    if (!cell) {
        return nullptr;
    }
    // Colour 0 means none given: a random spot of the material's texture, 0 to 32 on each axis,
    // varies the look of neighbouring particles.
    if (color == 0) {
        const int32_t u = TruncateToCell(ParticleDrawF() * 33.0f);
        const int32_t v = TruncateToCell(ParticleDrawF() * 33.0f);
        color = grid::GetCellColorAt(cell->GetCellData(), u, v);
    }
    cell->SetColor(color);
    const grid::IntPoint at{TruncateToCell(x), TruncateToCell(y)};
    if (check_place && !IsInsideWorldRect(at.x, at.y)) {
        mUnplacedCells.push_back({cell, at});
        return nullptr;
    }
    CellParticle* p = AddAsParticle(cell, at, vel_x, vel_y, false, check_place, front);
    if (!p) {
        return nullptr;
    }
    // AddAsParticle started from the middle of the whole cell; this restores the fraction of the
    // given position. For x = 12.25 it had set 12.5, and now it is 12.75.
    p->mX = p->mPrevX = p->mStartX = x + 0.5f;
    p->mY = p->mPrevY = p->mStartY = y + 0.5f;
    p->mVelX = vel_x;
    p->mVelY = vel_y;
    SetParticleFlag(p->mFlags, pf::kCheckPlace, check_place);
    p->mFlags |= pf::kBounce;
    // About three particles in four are not drawn on the grid.
    if (TruncateToCell(ParticleDrawF() * 101.0f) < 75) {
        p->mFlags2 &= static_cast<uint8_t>(~pf2::kOnGrid);
    }
    grid::CellData* data = cell->GetCellData();
    p->SetMaterial(material, data, mCellFactory);
    SetStainFlag(*p, data);
    return p;
}

CellParticle* GridParticles::ReleaseCellAsParticle(ICell* cell, int32_t x, int32_t y, float vel_x,
                                                   float vel_y, bool check_world_rect)
{
    if (check_world_rect && !IsInsideWorldRect(x, y)) {
        return nullptr;
    }
    // Only flowing liquid is released. IsLiquid is tested first because the cast to CLiquidCell
    // relies on it. A null result leaves the cell in its slot, still owned by the grid.
    if (!cell || !cell->IsLiquid() || cell->IsSand() || static_cast<grid::CLiquidCell*>(cell)->mStatic) {
        return nullptr;
    }
    // The slot is emptied first, so that grid and particle do not own the cell together and
    // AddAsParticle does not report it as still placed.
    mWorld->GetChunkMap()->SetCell(x, y, nullptr);
    return AddAsParticle(cell, {x, y}, vel_x, vel_y, false, check_world_rect, false);
}

CellParticle* GridParticles::ReleaseCellAtAsParticle(int32_t x, int32_t y, float vel_x, float vel_y,
                                                     bool check_bounds)
{
    // Tested before the chunk lookup. With check_bounds off, the later tests are skipped as well,
    // and the particle collides against the chunks.
    if (check_bounds && !IsInsideWorldRect(x, y)) {
        return nullptr;
    }
    return ReleaseCellAsParticle(mWorld->GetChunkMap()->GetCell(x, y), x, y, vel_x, vel_y, check_bounds);
}

CellParticle* GridParticles::CreateCosmeticParticle(int32_t material, float x, float y, float vel_x,
                                                    float vel_y, uint32_t color, float life_min,
                                                    float life_max, bool anywhere, bool front,
                                                    bool check_place)
{
    const int32_t cx = TruncateToCell(x);
    const int32_t cy = TruncateToCell(y);
    if (check_place && !IsInsideWorldRect(cx, cy)) {
        return nullptr;
    }
    GridChunkMap* chunks = mWorld->GetChunkMap();
    // Unless anywhere is set, the particle needs a loaded and empty cell to start in. HasChunk
    // comes first, so GetCell is asked only about places that have a chunk.
    if (!anywhere && (!chunks->HasChunk(cx, cy) || chunks->GetCell(cx, cy))) {
        return nullptr;
    }
    grid::CellData* data = mCellFactory->GetCellData(material);
    if (!data) {
        return nullptr;
    }
    const bool glow = data->gfx_glow > 0;
    // There is no cell to judge the glow by, so the material's own value is passed. Without a cell
    // the particle puts nothing into the world when it ends.
    CellParticle* p = front ? AllocateFrontParticle(nullptr, glow) : AllocateParticle(nullptr, glow);
    p->mX = p->mPrevX = p->mStartX = x + 0.5f;
    p->mY = p->mPrevY = p->mStartY = y + 0.5f;
    p->SetColor(color != 0 ? color : grid::GetCellColorAt(data, cx, cy));
    // With check_place off the particle passes through everything, though leaving the bounds still
    // ends it.
    SetParticleFlag(p->mFlags2, pf2::kCollides, check_place);
    p->mVelX = vel_x;
    p->mVelY = vel_y;
    p->mFlags2 |= pf2::kTimed;
    p->mFlags |= pf::kBounce | pf::kFadeAlpha;
    // A range of 1 to 3 seconds with a draw of 0.5 gives 2 seconds.
    p->mLifetime = life_min + ParticleDrawF() * (life_max - life_min);
    if (TruncateToCell(ParticleDrawF() * 101.0f) < 75) {
        p->mFlags2 &= static_cast<uint8_t>(~pf2::kOnGrid);
    }
    p->SetMaterial(material, data, mCellFactory);
    SetStainFlag(*p, data);
    return p;
}

void GridParticles::AddSpark(float x, float y, float vel_x, float vel_y, uint32_t color, int32_t life_min,
                             int32_t life_max)
{
    const int32_t cx = TruncateToCell(x);
    const int32_t cy = TruncateToCell(y);
    GridChunkMap* chunks = mWorld->GetChunkMap();
    // The cell above the spark must be loaded and empty, because sparks rise; otherwise none is
    // made.
    if (!IsInsideWorldRect(cx, cy) || !chunks->HasChunk(cx, cy - 1) || chunks->GetCell(cx, cy - 1)) {
        return;
    }
    life_min = life_min < 0 ? RENDER_FIRE_LIFETIME_MIN : life_min;
    life_max = life_max < 0 ? RENDER_FIRE_LIFETIME_MAX : life_max;
    // The record keeps the life in a signed byte.
    const int32_t life = std::clamp(
        TruncateToCell(ParticleDrawF() * static_cast<float>(life_max - life_min + 1)) + life_min, 0, 127);
    GridSpark spark{x, y, vel_x, vel_y, color, static_cast<uint8_t>(life), static_cast<int8_t>(life), 1, 1};
    spark.width = TruncateToCell(ParticleDrawF() * 3.0f) == 0 ? 2 : 1;
    spark.height = static_cast<uint8_t>(1 - TruncateToCell(ParticleDrawF() * -3.0f));
    if (color == 0) {
        grid::CellData* material = mCellFactory->FindCellData("spark");
        spark.color = material ? grid::GetCellColorAt(material, 0, 0) : grid::kNoColor;
    }
    WaitForVertices();
    mSparks.push_back(spark);
}

// [SECTION] Attractors

int16_t GridParticles::AddAttractor()
{
    if (!mFreeAttractors.empty()) {
        const int16_t id = mFreeAttractors.front();
        mFreeAttractors.pop_front();
        mAttractors[static_cast<size_t>(id)] = ParticleAttractor{0.0f, 0.0f, 1.0f};
        return id;
    }
    mAttractors.push_back(ParticleAttractor{0.0f, 0.0f, 1.0f});
    return static_cast<int16_t>(mAttractors.size() - 1);
}

void GridParticles::SetAttractor(int16_t id, float x, float y, float strength)
{
    if (id < 0 || static_cast<size_t>(id) >= mAttractors.size()) {
        return;
    }
    mAttractors[static_cast<size_t>(id)] = ParticleAttractor{x, y, strength};
}

void GridParticles::RemoveAttractor(int16_t* id, const std::function<void(grid::CellParticle&)>& release)
{
    if (!id || *id < 0) {
        return;
    }
    // The release callback may change records that the drawing data is being built from. It must
    // not create particles: growing a list would invalidate the loop over it.
    WaitForVertices();
    for (std::vector<CellParticle>* list : {&mParticles, &mFrontParticles, &mGlowParticles}) {
        for (CellParticle& particle : *list) {
            if (particle.mAttractor == *id) {
                if (release) {
                    release(particle);
                }
                particle.mAttractor = -1;
            }
        }
    }
    // The index becomes free only after every particle has let go of it; otherwise old particles
    // would follow the next attractor that gets this index. The caller's copy becomes -1, so a
    // second call does nothing.
    mFreeAttractors.push_back(*id);
    *id = -1;
}

// [SECTION] The frame

void GridParticles::IMPL_Update(float dt)
{
    // The order below matters: bounds and time are set before the workers read them, and motion is
    // complete before lists shrink.
    WaitForVertices();
    // Without a hook the bounds of the last frame stay in force.
    if (mHooks.active_world_area) {
        const types::aabb area = mHooks.active_world_area();
        mBounds = {TruncateToCell(area.min_x), TruncateToCell(area.min_y), TruncateToCell(area.max_x),
                   TruncateToCell(area.max_y)};
    }
    if (mHooks.game_time) {
        mTime = mHooks.game_time();
    }
    const bool any_particles = !mParticles.empty() || !mFrontParticles.empty() || !mGlowParticles.empty();
    // Done even without particles, because sparks read the same image.
    mOwnWorldImage.Invalidate();
    if (any_particles) {
        RunMotionPasses();
        const std::vector<types::aabb> boxes = CollectHittableBoxes();
        ProcessList(mParticles, dt, boxes);
        ProcessList(mFrontParticles, dt, boxes);
        ProcessList(mGlowParticles, dt, boxes);
    }
    UpdateSparks(dt);
    // Runs after the motion, so a push shows in the next frame's movement.
    ApplyForces();
}

void GridParticles::RunMotionPasses()
{
    // Named, not a temporary: the jobs hold a reference to it until the waits below.
    const std::function<void(CellParticle&, size_t)> step = [this](CellParticle& p, size_t /*index*/) {
        p.Update(*this, kParticleStepTime);
    };
    JobQueue* pool = mJobPool;
    // Without a pool the same step runs here, one particle after another.
    if (!pool) {
        for (std::vector<CellParticle>* list : {&mParticles, &mFrontParticles, &mGlowParticles}) {
            for (CellParticle& p : *list) {
                step(p, 0);
            }
        }
        return;
    }
    // A result of 0 asks for one job per thread: 400 particles give 0, and 600 give 50, which
    // makes 12 jobs.
    const auto chunk = [](const std::vector<CellParticle>& list) {
        return list.size() > kLongListSize ? kLongListChunk : 0;
    };
    jobs::Job* passes[3] = {
        ParallelForParticles(*pool, mParticles, "GridParticles::IMPL_Update", step, chunk(mParticles)),
        ParallelForParticles(*pool, mFrontParticles, "GridParticles::IMPL_Update - front", step,
                             chunk(mFrontParticles)),
        ParallelForParticles(*pool, mGlowParticles, "GridParticles::IMPL_Update - glow", step,
                             chunk(mGlowParticles)),
    };
    // All three passes are awaited before returning, since their jobs use step and the lists by
    // reference.
    for (jobs::Job* pass : passes) {
        pool->Wait(pass);
    }
}

std::vector<types::aabb> GridParticles::CollectHittableBoxes() const
{
    if (!mHooks.collect_entities_near) {
        return {};
    }
    // The margin also catches entities just outside the bounds whose boxes reach in.
    const types::aabb area{
        static_cast<float>(mBounds.min_x) - kBoxMargin, static_cast<float>(mBounds.min_y) - kBoxMargin,
        static_cast<float>(mBounds.max_x) + kBoxMargin, static_cast<float>(mBounds.max_y) + kBoxMargin};
    std::vector<types::aabb> boxes = mHooks.collect_entities_near(area, "hittable");
    // Sorted by top edge so that ProcessList can stop at the first box that begins below the
    // particle.
    std::stable_sort(boxes.begin(), boxes.end(),
                     [](const types::aabb& a, const types::aabb& b) { return a.min_y < b.min_y; });
    return boxes;
}

void GridParticles::ProcessList(std::vector<CellParticle>& list, float /*dt*/,
                                const std::vector<types::aabb>& boxes)
{
    WaitForVertices();
    // Removal moves the last record into the gap, so the order of a list is not kept. k stays
    // where it is then, because the moved record has not been looked at yet.
    size_t k = 0;
    while (k < list.size()) {
        CellParticle& p = list[k];
        // Only particles that carry a cell are stopped by entities, and only after five steps,
        // which lets a cell thrown by an entity leave its box.
        if (!p.IsDead() && (p.mFlags2 & pf2::kHitsEntities) && p.mCell && p.mFrames > kBoxFrames) {
            for (const types::aabb& box : boxes) {
                if (box.min_y > p.mY) {
                    break;
                }
                if (types::Contains(box, p.mX, p.mY)) {
                    p.Kill();
                    break;
                }
            }
        }
        if (!p.IsDead()) {
            ++k;
            continue;
        }
        // Ownership moves to mUnplacedCells together with the last position. For a cosmetic
        // particle mCell is null, and the delete in the other branch does nothing.
        if (p.mCell && (p.mFlags2 & pf2::kHitsEntities)) {
            mUnplacedCells.push_back({p.mCell, {TruncateToCell(p.mX), TruncateToCell(p.mY)}});
        } else {
            // A carried cell that may not go back is in no grid slot: nothing else would free it.
            delete p.mCell;
        }
        if (p.mFlags & pf::kStains) {
            // The cell may already be deleted here, so the stain must use only the colour,
            // velocity and position kept in the record.
            LeaveParticleStain(*mWorld, p);
        }
        // CellParticle has no destructor, so copying and dropping the record does not free the
        // cell it points to.
        list[k] = list.back();
        list.pop_back();
    }
}

void GridParticles::UpdateSparks(float dt)
{
    // Sparks use the frame's dt, unlike particles. At 0.02 seconds the default adds -4 to the
    // vertical speed per update.
    const float gravity = RENDER_FIRE_GRAVITY * dt;
    const float force = RENDER_FIRE_HI_FORCE;
    const float scale = RENDER_FIRE_HI_SCALE;
    const double time = RENDER_FIRE_HI_TIME * mTime;
    size_t i = 0;
    while (i < mSparks.size()) {
        GridSpark& s = mSparks[i];
        // The noise gives a drift heading between about -pi and pi. With the default force of 0 it
        // has no effect on the velocity.
        const float a = static_cast<float>(grid::SimplexNoise3D(s.x * scale, s.y * scale, time)) * kSparkPi;
        s.vel_x -= std::sin(a) * force;
        s.vel_y += gravity + std::cos(a) * force;
        bool removed = !IsInsideBounds(TruncateToCell(s.x), TruncateToCell(s.y));
        if (!removed) {
            const float x = s.x + dt * s.vel_x;
            const float y = s.y + dt * s.vel_y;
            const int32_t material = ImageMaterialAt(x, y);
            const grid::CellData* data = material > 0 ? mCellFactory->GetCellData(material) : nullptr;
            const bool blocked =
                data && (data->cell_type == grid::kCellTypeSolid || data->cell_type == grid::kCellTypeLiquid);
            // A negative material means that the next place is off the image. The spark is removed
            // before it moves, so it does not appear inside a solid or a liquid.
            if (material < 0 || blocked) {
                removed = true;
            } else {
                --s.remaining;
                s.x = x;
                s.y = y;
                removed = s.remaining < 0;
            }
        }
        if (removed) {
            // The last spark takes the free place and is handled next, as i does not advance.
            s = mSparks.back();
            mSparks.pop_back();
        } else {
            ++i;
        }
    }
}

int32_t GridParticles::ImageMaterialAt(float x, float y) const
{
    const int32_t ix = TruncateToCell(x - static_cast<float>(GetWorldImageX()));
    const int32_t iy = TruncateToCell(y - static_cast<float>(GetWorldImageY()));
    if (!mWorldImage->IsInside(ix, iy)) {
        return -1;
    }
    // Values below 0 in the image count as empty, because -1 is reserved for places outside it.
    return std::max(ImageMaterial(ix, iy), 0);
}

void GridParticles::ApplyForces()
{
    for (const ParticleForce& force : mForces) {
        // A radius of 0 would divide by zero below.
        if (force.radius <= 0.0f) {
            continue;
        }
        for (CellParticle& p : mGlowParticles) {
            const float dx = p.mX - force.x;
            const float dy = p.mY - force.y;
            // The push fades evenly from the centre to the edge: with radius 20 and distance 5, k
            // is 0.75; from 20 outward it is 0. Only glowing particles are pushed.
            const float k = std::max((force.radius - std::sqrt(dx * dx + dy * dy)) / force.radius, 0.0f);
            p.mVelY += force.push_y * k;
            p.mVelX += force.push_x * k;
        }
    }
    // A force acts for one frame and must be added again to last.
    mForces.clear();
}

int32_t GridParticles::ImageMaterial(int32_t ix, int32_t iy) const
{
    // A separately supplied image is read directly. The system's own image also needs the chunks
    // and its world position to look up a cell.
    if (mWorldImage != &mOwnWorldImage.GetImage()) {
        return mWorldImage->Get(ix, iy);
    }
    return mOwnWorldImage.Get(*mWorld->GetChunkMap(), GetWorldImageX(), GetWorldImageY(), ix, iy);
}

// [SECTION] Parallel passes

jobs::Job* ParallelForParticles(JobQueue& pool, std::vector<CellParticle>& particles, const char* /*name*/,
                                const std::function<void(CellParticle&, size_t)>& function, size_t chunk)
{
    jobs::Job* group = pool.CreateGroup();
    const size_t count = particles.size();
    if (count == 0) {
        return group;
    }
    // With chunk 50, 1234 particles give 24 jobs. With chunk 0 there are no more jobs than
    // particles, so 3 particles on 8 threads give 3.
    size_t job_count =
        chunk > 0 ? std::max<size_t>(count / chunk, 1) : std::min<size_t>(count, pool.GetThreadCount());
    job_count = std::clamp<size_t>(job_count, 1, kMostJobsPerPass);
    // The division rounds down and the last job takes the rest: 1234 in 24 jobs is 51 each, with
    // the last one running from 1173 to 1234.
    const size_t per_job = count / job_count;
    for (size_t j = 0; j < job_count; ++j) {
        const size_t begin = j * per_job;
        const size_t end = j + 1 == job_count ? count : begin + per_job;
        pool.AddChildJob(group, [&particles, &function, begin, end] {
            for (size_t i = begin; i < end; ++i) {
                function(particles[i], i);
            }
        });
    }
    return group;
}

// [SECTION] Stains

namespace {

// Each channel by the colour variation of a stain: reds vary more, other colours by their own strength.
void VaryStainColor(float& r, float& g, float& b)
{
    // A dominant red is scaled by 0.25 to 1.75, the other two channels by only 0.8 to 1.2, so the
    // hue stays red.
    if (r > g && r > b) {
        r *= ParticleDrawF() * 1.5f + 0.25f;
        g *= ParticleDrawF() * 0.4f + 0.8f;
        b *= ParticleDrawF() * 0.4f + 0.8f;
        return;
    }
    // The spread grows with the channel: a value of 1 varies by up to 45 percent either way, 0.2
    // by up to 9 percent, and 0 stays 0.
    for (float* c : {&r, &g, &b}) {
        const float v = *c;
        *c = v * (1.0f - 0.45f * v + ParticleDrawF() * 0.9f * v);
    }
}

uint32_t PackStainColor(float r, float g, float b, float a)
{
    const auto byte = [](float c) { return static_cast<uint32_t>(TruncateToCell(c * 255.0f)) & 0xFFu; };
    // Red ends up in the lowest byte and alpha in the highest.
    return byte(r) | byte(g) << 8 | byte(b) << 16 | byte(a) << 24;
}

} // namespace

// Tints the stainable cells along a line from the particle's last position in the direction of its
// velocity. Faster particles leave longer lines, and slow ones leave none.
void LeaveParticleStain(grid::IParticleWorld& world, const CellParticle& particle)
{
    const kuvo::CColorFloat color = particle.GetColor();
    float dx = particle.mVelX * 0.15f;
    float dy = particle.mVelY * 0.15f;
    const float squared = dx * dx + dy * dy;
    // Multiplying by the squared length makes the reach grow with the cube of the speed: 10 cells
    // per second gives 1.5 and then 3.375 cells, while 20 gives 27, which is cut to 25. Below
    // about 6.7 no stain is left.
    dx *= squared;
    dy *= squared;
    const float length = std::sqrt(dx * dx + dy * dy);
    if (length <= 1.0f) {
        return;
    }
    if (length > 25.0f) {
        dx = dx / length * 25.0f;
        dy = dy / length * 25.0f;
    }
    // Turns the line by up to 0.2 radians either way and then scales it by 0.5 to 1.5, so equal
    // hits leave different marks.
    const float angle = ParticleDrawF() * 0.4f - 0.2f;
    const float rx = dx * std::cos(angle) - dy * std::sin(angle);
    const float ry = dy * std::cos(angle) + dx * std::sin(angle);
    const float stretch = ParticleDrawF() + 0.5f;
    dx = rx * stretch;
    dy = ry * stretch;
    const float distance = std::sqrt(dx * dx + dy * dy);
    const int32_t steps = TruncateToCell(distance);
    const float ux = distance > 0.0f ? dx / distance : 0.0f;
    const float uy = distance > 0.0f ? dy / distance : 0.0f;
    float step_x = 0.0f;
    float step_y = 0.0f;
    // Each step moves one whole cell along the longer axis and a fraction along the other, so no
    // row or column is skipped. The direction (0.6, 0.8) gives steps of (0.75, 1).
    if (std::fabs(ux) > std::fabs(uy)) {
        step_x = ux < 0.0f ? -1.0f : 1.0f;
        step_y = std::copysign(std::fabs(uy) / std::fabs(ux), uy < 0.0f ? -1.0f : 1.0f);
    } else if (uy != 0.0f) {
        step_y = uy < 0.0f ? -1.0f : 1.0f;
        step_x = std::copysign(std::fabs(ux) / std::fabs(uy), ux < 0.0f ? -1.0f : 1.0f);
    }
    // A particle that has faded leaves a darker stain, as its colour is weighted by alpha.
    float r = color.r * color.a;
    float g = color.g * color.a;
    float b = color.b * color.a;
    VaryStainColor(r, g, b);
    const uint32_t stain = PackStainColor(r, g, b, color.a);
    float strength = ParticleDrawF() * 0.5f;
    if (strength <= 0.0f || steps <= 0) {
        return;
    }
    GridChunkMap* chunks = world.GetChunkMap();
    float px = particle.mX;
    float py = particle.mY;
    for (int32_t i = 0; i < steps; ++i) {
        const int32_t x = TruncateToCell(px);
        const int32_t y = TruncateToCell(py);
        // A missing chunk counts as empty, so the line goes on across it.
        ICell* cell = chunks->HasChunk(x, y) ? chunks->GetCell(x, y) : nullptr;
        const grid::CellData* data = cell ? cell->GetCellData() : nullptr;
        if (data && (cell->IsSolid() || cell->IsSand()) && data->stainable) {
            cell->SetColor(grid::LerpColor(stain, cell->GetColor(), strength, true));
            // Only a tinted cell uses up strength, by 0.6 to 1.4 divided by the number of steps.
            // With 10 steps and a strength of 0.25, about three cells are coloured before the line
            // ends.
            strength -= (ParticleDrawF() * 0.8f + 0.6f) / static_cast<float>(steps);
        }
        if (strength <= 0.0f) {
            return;
        }
        px += step_x;
        py += step_y;
    }
}
