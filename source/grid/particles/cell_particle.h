#pragma once
// grid::CellParticle: one particle flying freely above the grid, held by value in the lists of
// GridParticles. It either carries a cell that left the grid (and goes back into it when the particle
// ends) or is cosmetic (no cell). Update is one step of its motion; it runs on the worker pool and
// changes only its own record, reading the grid and its particle system.

#include "utils/math/color.h"

#include <cstdint>

class CellFactory;
class GridParticles;

namespace grid {

class CellData;
class ICell;

// Bits of CellParticle::mFlags.
namespace particle_flags {
constexpr uint8_t kKeepThrown = 1 << 0; // stays thrown (in-liquid) when it starts to fall
constexpr uint8_t kCheckPlace = 1 << 1; // collides against the particles' world image, not the chunks
constexpr uint8_t kStreak = 1 << 3;     // drawn as a streak of mStreakLength
constexpr uint8_t kDead = 1 << 4;
constexpr uint8_t kBounce = 1 << 5;
constexpr uint8_t kFadeAlpha = 1 << 6; // alpha follows mLifetime over its last second
constexpr uint8_t kStains = 1 << 7;    // leaves a stain when it ends
} // namespace particle_flags

// Bits of CellParticle::mFlags2.
namespace particle_flags2 {
constexpr uint8_t kHitsEntities = 1 << 0; // stopped by hittable boxes; its cell goes back to the world
constexpr uint8_t kCollides = 1 << 1;     // tests the cells on its path
constexpr uint8_t kWraps = 1 << 2;        // wraps around the world image horizontally
constexpr uint8_t kSingleWidth = 1 << 3;
constexpr uint8_t kTimed = 1 << 4; // mLifetime counts down
constexpr uint8_t kDiesWhenSlow = 1 << 5;
constexpr uint8_t kOnGrid = 1 << 6; // drawn on the grid
} // namespace particle_flags2

// Values of CellParticle::mState.
constexpr uint8_t kParticleFlying = 0;
constexpr uint8_t kParticleThrown = 1; // passes through liquids while its weight and passes allow
constexpr uint8_t kParticleNoCollision = 2;

struct ParticleGravity
{
    float x = 0.0f;
    float y = 0.0f;
};

// The gravity of every new particle; set by the GridParticles constructor (main thread).
ParticleGravity GetGlobalParticleGravity();
void SetGlobalParticleGravity(ParticleGravity gravity);

struct CellParticle
{
    float mNoiseStrength = 0.0f;
    float mNoiseScale = 0.0f;
    kuvo::CColorFloat mColor{0.0f, 0.0f, 1.0f, 0.5f};
    float mX = 0.0f;
    float mY = 0.0f;
    float mVelX = 0.0f; // cells per second
    float mVelY = 0.0f;
    float mGravityX = GetGlobalParticleGravity().x;
    float mGravityY = GetGlobalParticleGravity().y;
    float mDensity = 1000.0f; // weight against the density of the liquids it passes through
    int32_t mLiquidPasses = 20;
    int32_t mFrames = 0;
    float mStreakLength = 12.0f;
    int32_t mDrawReserved = 4; // read by the drawing only
    float mColorRate[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    ICell* mCell = nullptr; // owned while the particle flies
    float mPrevX = 0.0f;    // end of the tail drawn behind the particle
    float mPrevY = 0.0f;
    float mStartX = 0.0f; // where the cell walk of the last step ended
    float mStartY = 0.0f;
    float mLifetime = 1.0f; // seconds
    float mDrag = 0.0f;     // share of the velocity lost per second
    int16_t mAttractor = -1;
    int16_t mMaterial = 0;
    uint8_t mCellKind = 0;
    uint8_t mState = kParticleFlying;
    uint8_t mFlags = particle_flags::kCheckPlace;
    uint8_t mFlags2 = particle_flags2::kHitsEntities | particle_flags2::kCollides | particle_flags2::kOnGrid;
    // The motion step's own random state: workers never touch a shared generator. Seeded on the main
    // thread when the particle is allocated.
    uint32_t mRandomState = 1;

    // mCell = cell; a cell also gives its colour and its material's density.
    void SetCell(ICell* cell);
    // mMaterial and mCellKind from the record, or from the factory's record at the index.
    void SetMaterial(int32_t material, const CellData* data, const CellFactory* factory);
    void SetColor(uint32_t packed);
    // The colour, its alpha scaled by mLifetime in the last second when kFadeAlpha is set.
    kuvo::CColorFloat GetColor() const;
    void Kill() { mFlags |= particle_flags::kDead; }
    void KillAt(float /*x*/, float /*y*/) { Kill(); }
    bool IsDead() const { return (mFlags & particle_flags::kDead) != 0; }
    // What a kicked or thrown cell of this kind gets: gases rise and slow down, liquids stay thrown.
    void ApplyKickSettings(int32_t cell_kind);

    // One step of motion (worker threads): colour, forces, lifetime, then the walk through the cells.
    void Update(const GridParticles& system, float dt);
    // Walks toward the target cell by cell (at most 60 cells), stopping where it collides.
    void MoveTo(const GridParticles& system, float target_x, float target_y);

private:
    enum class WalkStep { Move, Stop };
    WalkStep TestCell(const GridParticles& system, int32_t x, int32_t y, float step_x, float step_y,
                      float next_x, float next_y);
    bool EndCellStops(const GridParticles& system, float target_x, float target_y);
    WalkStep TestMaterial(const CellData* data, int32_t material, float step_x, float step_y);
    void Bounce(float step_x, float step_y);
    // A draw in [0, 1) from mRandomState.
    float Draw();
};

} // namespace grid
