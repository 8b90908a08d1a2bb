/*
 * Moves one flying particle per call of Update: colour and forces first, then a walk through the
 * cells toward the target, where a tested cell may let it pass, turn it back or end it. MoveTo
 * runs the walk, TestCell finds what a cell holds in the world image or the chunks, and
 * TestMaterial decides by the particle's state. Ending only sets the dead flag; the carried cell
 * stays with the record for the owner of the list to deal with. A step draws its random numbers
 * from the record's own state, not from a shared generator.
 */
#include "grid/particles/cell_particle.h"

#include "grid/cells/cell.h"
#include "grid/cells/cell_factory.h"
#include "grid/core/grid_chunk_map.h"
#include "grid/core/grid_random.h"
#include "grid/generation/simplex_noise.h"
#include "grid/particles/grid_particles.h"
#include "grid/particles/iparticle_world.h"

#include <algorithm>
#include <cmath>

namespace grid {

namespace {

constexpr float kParticlePi = 3.14159265358979f;
constexpr int32_t kMaxCellsPerStep = 60;
// The square of 0.1 cells per second, compared with a squared speed to save the root.
constexpr float kSlowSpeedSquared = 0.010000001f;
// Below the int32_t limit of about 2.1e9, so a coordinate that passes the test can be cast.
constexpr float kFarAway = 1.0e9f;

// Until the first GridParticles: 10 rigid-body units per second squared at 6 cells per unit.
ParticleGravity gGlobalParticleGravity{0.0f, 60.0f};

// What a cell of the path holds.
struct PathCell
{
    const CellData* data = nullptr; // null: empty
    int32_t material = 0;
    bool outside = false; // off the world image: the particle ends
};

PathCell ImageCell(const GridParticles& system, int32_t x, int32_t y)
{
    const kuvo::CArray2D<int32_t>& image = system.GetWorldImage();
    const int32_t ix = x - system.GetWorldImageX();
    const int32_t iy = y - system.GetWorldImageY();
    if (!image.IsInside(ix, iy)) {
        return {nullptr, 0, true};
    }
    const int32_t material = system.ImageMaterial(ix, iy);
    if (material < 1) {
        return {};
    }
    return {system.GetCellFactory()->GetCellData(material), material, false};
}

// A place without a chunk is a wall: a particle that ended there could not give its cell back.
PathCell WorldCell(const GridParticles& system, int32_t x, int32_t y, const CellData* wall)
{
    const GridChunkMap* chunks = system.GetWorld()->GetChunkMap();
    if (!chunks->HasChunk(x, y)) {
        return {wall, -1, false};
    }
    ICell* cell = chunks->GetCell(x, y);
    if (!cell || cell->GetMaterial() < 1) {
        return {};
    }
    return {cell->GetCellData(), cell->GetMaterial(), false};
}

// The record that stands for a missing chunk.
const CellData& ChunkWall()
{
    // A worker may be the first to ask; a local static is still initialised only once.
    static const CellData wall = [] {
        CellData data;
        data.cell_type = kCellTypeSolid;
        return data;
    }();
    return wall;
}

} // namespace

ParticleGravity GetGlobalParticleGravity()
{
    return gGlobalParticleGravity;
}

void SetGlobalParticleGravity(ParticleGravity gravity)
{
    // Particles copy the value when they are constructed, so a change reaches later ones only.
    gGlobalParticleGravity = gravity;
}

// [SECTION] Record set-up

void CellParticle::SetCell(ICell* cell)
{
    // A cell held before is not freed here, and null leaves colour and density as they were.
    mCell = cell;
    if (!cell) {
        return;
    }
    mColor = kuvo::CColorFloat(cell->GetColor());
    if (const CellData* data = cell->GetCellData()) {
        mDensity = data->density;
    }
}

void CellParticle::SetMaterial(int32_t material, const CellData* data, const CellFactory* factory)
{
    mMaterial = static_cast<int16_t>(material);
    // Without any record the index is still stored, and mCellKind keeps its value.
    if (!data && factory) {
        data = factory->GetCellData(material);
    }
    if (data) {
        mCellKind = static_cast<uint8_t>(data->cell_type);
    }
}

void CellParticle::SetColor(uint32_t packed)
{
    mColor = kuvo::CColorFloat(packed);
}

kuvo::CColorFloat CellParticle::GetColor() const
{
    kuvo::CColorFloat color = mColor;
    // With alpha 0.8 and 0.25 seconds left the result is 0.2; mColor itself does not change.
    if ((mFlags & particle_flags::kFadeAlpha) && mLifetime < 1.0f) {
        color.a *= mLifetime;
    }
    return color;
}

void CellParticle::ApplyKickSettings(int32_t cell_kind)
{
    if (cell_kind == kCellTypeGas) {
        // Against a pull of -100, a drag of 0.2 limits the rise to about 500 cells per second,
        // where loss and gain match.
        mFlags2 |= particle_flags2::kDiesWhenSlow;
        mGravityX = 0.0f;
        mGravityY = -100.0f;
        mDrag = 0.2f;
    } else if (cell_kind == kCellTypeLiquid) {
        mFlags |= particle_flags::kKeepThrown;
        mLiquidPasses = 200;
    }
}

float CellParticle::Draw()
{
    return static_cast<float>(RandomStepSeed(mRandomState)) / 32768.0f;
}

// [SECTION] Motion

void CellParticle::Update(const GridParticles& system, float dt)
{
    ++mFrames;
    // Taken before the forces act, so a velocity changed by them first moves the particle in the
    // next step.
    const float target_x = mX + mVelX * dt;
    const float target_y = mY + mVelY * dt;
    float* channels[4] = {&mColor.r, &mColor.g, &mColor.b, &mColor.a};
    for (int i = 0; i < 4; ++i) {
        *channels[i] = std::clamp(*channels[i] + mColorRate[i] * dt, 0.0f, 1.0f);
    }
    const std::vector<ParticleAttractor>& attractors = system.GetAttractors();
    if (mAttractor >= 0 && static_cast<size_t>(mAttractor) < attractors.size()) {
        const ParticleAttractor& a = attractors[static_cast<size_t>(mAttractor)];
        mVelX += (a.x - mX) * dt * a.strength;
        mVelY += (a.y - mY) * dt * a.strength;
    }
    const float gravity_share = mState == kParticleThrown ? 0.25f : 1.0f;
    mVelX += mGravityX * gravity_share * dt;
    mVelY += mGravityY * gravity_share * dt;
    if (mNoiseStrength > 0.0f) {
        // Noise n becomes a heading of n times pi. The push has the length mNoiseStrength and is
        // not scaled by dt: n = 0 adds (0, mNoiseStrength).
        const float a = static_cast<float>(SimplexNoise3D(target_x * mNoiseScale, target_y * mNoiseScale,
                                                          system.GetTime())) *
                        kParticlePi;
        mVelX += -std::sin(a) * mNoiseStrength;
        mVelY += std::cos(a) * mNoiseStrength;
    }
    if (mDrag != 0.0f) {
        mVelX -= mVelX * mDrag * dt;
        mVelY -= mVelY * mDrag * dt;
        if ((mFlags2 & particle_flags2::kDiesWhenSlow) && mVelX * mVelX + mVelY * mVelY < kSlowSpeedSquared) {
            Kill();
        }
    }
    if (mFlags2 & particle_flags2::kTimed) {
        mLifetime -= dt;
        if (mLifetime < 0.0f) {
            Kill();
        }
    }
    // y grows downward, so a positive mVelY means that the particle has begun to fall.
    if (!(mFlags & particle_flags::kKeepThrown) && mState == kParticleThrown && mVelY > 0.0f) {
        mState = kParticleFlying;
    }
    // This state skips MoveTo, and with it the bounds test as well as the cell tests.
    if (mState == kParticleNoCollision) {
        mPrevX = mX;
        mPrevY = mY;
        mX = target_x;
        mY = target_y;
        return;
    }
    const float old_x = mX;
    const float old_y = mY;
    MoveTo(system, target_x, target_y);
    const float speed = std::sqrt(mVelX * mVelX + mVelY * mVelY);
    const float path_x = old_x - mX;
    const float path_y = old_y - mY;
    const float path = std::sqrt(path_x * path_x + path_y * path_y);
    // The tail points back toward the old position but is as long as speed times dt, so after a
    // bounce it follows the reduced speed. A particle that did not move gets none.
    mPrevX = mX;
    mPrevY = mY;
    if (path > 0.0f) {
        mPrevX += path_x / path * speed * dt;
        mPrevY += path_y / path * speed * dt;
    }
}

void CellParticle::MoveTo(const GridParticles& system, float target_x, float target_y)
{
    // Far outside any area (or not a number): the whole-cell conversion below would not be defined.
    const bool representable = std::fabs(target_x) < kFarAway && std::fabs(target_y) < kFarAway;
    // The position stays at the last place reached, so a carried cell is later handed back from
    // there.
    if (!representable ||
        !system.IsInsideBounds(static_cast<int32_t>(target_x), static_cast<int32_t>(target_y))) {
        Kill();
        return;
    }
    if (mFlags2 & particle_flags2::kCollides) {
        // mStart moves only with the walk, so slow motion adds up: at 0.3 cells per update the
        // first distance rounds to 0 steps, the next, 0.6, to 1.
        const float dx = target_x - mStartX;
        const float dy = target_y - mStartY;
        const float distance = std::sqrt(dx * dx + dy * dy);
        const int32_t steps = std::min(static_cast<int32_t>(std::lround(distance)), kMaxCellsPerStep);
        const float step_x = steps > 0 ? dx / distance : 0.0f;
        const float step_y = steps > 0 ? dy / distance : 0.0f;
        for (int32_t i = 0; i < steps; ++i) {
            const float next_x = mX + step_x;
            const float next_y = mY + step_y;
            const int32_t cell_x = static_cast<int32_t>(next_x);
            const int32_t cell_y = static_cast<int32_t>(next_y);
            const bool new_cell = cell_x != static_cast<int32_t>(mX) || cell_y != static_cast<int32_t>(mY);
            // The first step is tested even inside the current cell, because that cell may have
            // been filled since the last update. Later steps are tested only on entering another
            // cell.
            if ((i == 0 || new_cell) &&
                TestCell(system, cell_x, cell_y, step_x, step_y, next_x, next_y) == WalkStep::Stop) {
                return;
            }
            mX = next_x;
            mY = next_y;
            mStartX = next_x;
            mStartY = next_y;
        }
        if (steps < kMaxCellsPerStep && EndCellStops(system, target_x, target_y)) {
            return;
        }
    }
    mX = target_x;
    mY = target_y;
}

// The walk can fall short of the target's cell (its step count is rounded, and 0 for slow particles);
// that cell is tested too, so no particle comes to rest unnoticed inside a cell it may not enter.
bool CellParticle::EndCellStops(const GridParticles& system, float target_x, float target_y)
{
    const int32_t cell_x = static_cast<int32_t>(target_x);
    const int32_t cell_y = static_cast<int32_t>(target_y);
    if (cell_x == static_cast<int32_t>(mX) && cell_y == static_cast<int32_t>(mY)) {
        return false;
    }
    const float dx = target_x - mX;
    const float dy = target_y - mY;
    const float distance = std::sqrt(dx * dx + dy * dy); // above 0: the cells differ
    return TestCell(system, cell_x, cell_y, dx / distance, dy / distance, target_x, target_y) ==
           WalkStep::Stop;
}

CellParticle::WalkStep CellParticle::TestCell(const GridParticles& system, int32_t x, int32_t y, float step_x,
                                              float step_y, float next_x, float next_y)
{
    if (!(mFlags & particle_flags::kCheckPlace)) {
        const PathCell cell = WorldCell(system, x, y, &ChunkWall());
        return TestMaterial(cell.data, cell.material, step_x, step_y);
    }
    const PathCell cell = ImageCell(system, x, y);
    if (!cell.outside) {
        return TestMaterial(cell.data, cell.material, step_x, step_y);
    }
    const int32_t width = system.GetWorldImage().GetWidth();
    const int32_t image_x = x - system.GetWorldImageX();
    const int32_t image_y = y - system.GetWorldImageY();
    const bool beside = image_y >= 0 && image_y < system.GetWorldImage().GetHeight();
    if (!(mFlags2 & particle_flags2::kWraps) || !beside) {
        Kill();
        return WalkStep::Stop;
    }
    // Moves the particle to the opposite edge. With an image 400 wide starting at x = 1000, next_x
    // = 999.5 is image column -1 and becomes 1399.5, column 399.
    const float shift = static_cast<float>(image_x < 0 ? width : -width);
    mX = next_x + shift;
    mY = next_y;
    mPrevX += shift;
    mStartX = mX;
    mStartY = mY;
    // Stop keeps MoveTo from replacing the wrapped position with the target beyond the edge.
    return WalkStep::Stop;
}

CellParticle::WalkStep CellParticle::TestMaterial(const CellData* data, int32_t material, float step_x,
                                                  float step_y)
{
    // Reaching an empty cell ends the thrown state, even with kKeepThrown set: from here on the
    // particle collides with liquids.
    if (!data) {
        if (mState == kParticleThrown) {
            mState = kParticleFlying;
        }
        return WalkStep::Move;
    }
    // Static ground is stored as a liquid; a particle meets it as the solid it stands for.
    const int32_t kind = data->liquid_static ? kCellTypeSolid : data->cell_type;
    if (mState == kParticleFlying) {
        if (kind != kCellTypeSolid && kind != kCellTypeLiquid) {
            return WalkStep::Move;
        }
        // On Stop the position has not advanced into the tested cell. Sand-like liquids reflect a
        // particle as solids do; other liquids end it even if it can bounce.
        if (!(mFlags & particle_flags::kBounce) || (kind == kCellTypeLiquid && !data->liquid_sand)) {
            Kill();
            return WalkStep::Stop;
        }
        Bounce(step_x, step_y);
        return WalkStep::Stop;
    }
    // Thrown: a solid holds the particle back for this step instead of letting it through.
    if (kind == kCellTypeSolid) {
        return WalkStep::Stop;
    }
    // With the default 20 passes, 21 liquid tests bring the count to -1 and the next one makes the
    // particle fly, so a following liquid cell can end it. Density 0 stays below that of any
    // liquid with a positive density.
    if (mLiquidPasses < 0 || kind == kCellTypeGas) {
        mState = kParticleFlying;
    } else if (kind == kCellTypeLiquid) {
        --mLiquidPasses;
        const int32_t own = mCell ? mCell->GetMaterial() : mMaterial;
        const bool may_stay = (mFlags & particle_flags::kKeepThrown)
                                  ? (material == own || mDensity <= data->density)
                                  : mDensity < data->density;
        if (!may_stay) {
            mState = kParticleFlying;
        }
    }
    return WalkStep::Move;
}

void CellParticle::Bounce(float step_x, float step_y)
{
    if (std::fabs(step_x) > std::fabs(step_y)) {
        mVelX = -mVelX;
    } else {
        mVelY = -mVelY;
    }
    // A nearly vertical bounce gets a sideways push between -10 and 10, so that particles spread
    // instead of hopping in place.
    if (std::fabs(mVelX) < 10.0f) {
        mVelX += Draw() * 20.0f - 10.0f;
    }
    const float factor = 0.1f + Draw() * 0.2f;
    mVelX *= factor;
    mVelY *= factor;
    const float speed_squared = mVelX * mVelX + mVelY * mVelY;
    if (mLifetime > 1.0f && speed_squared < 1600.0f) {
        mLifetime = 0.5f + Draw();
    }
    // Below 10 cells per second the next hit ends the particle, which is how a carried cell comes
    // to rest.
    if (speed_squared < 100.0f) {
        mFlags &= static_cast<uint8_t>(~particle_flags::kBounce);
    }
}

} // namespace grid
