#pragma once
// The 360 rays of one explosion. Ray i runs from the centre towards the angle i / 360 x 2 pi + pi and
// keeps how far (squared) it got before powder and body cells used up its energy, the largest energy it
// paid for one cell and the body of the last cell it paid for. Everything that an explosion carves,
// hurts, pushes or sparks looks up the ray pointing at it instead of tracing a line of its own.
// Main thread only: the rays read the cells directly.

#include "grid/core/grid_random.h"
#include "utils/math/vector2.h"

#include <array>
#include <cstdint>

class GridChunkMap;
class b2Body;

inline constexpr int32_t kExplosionRayCount = 360;

struct ExplosionRayHit
{
    float reach = 0.0f;          // squared distance from the start
    int32_t largest_payment = 0; // the largest energy paid for a single cell
    b2Body* body = nullptr;      // the body of the last cell paid for; null for a powder
};

// A direction angle (radians, as atan2 gives it) to a ray: the nearest whole number to degrees + 179,
// limited to 0..359.
int32_t AngleToRayIndex(float angle);
// The ray of a direction; a zero vector is angle 0 (ray 179).
int32_t RayOfDirection(float dx, float dy);

// The walk of a ray from start towards end, one unit step at a time, stopping at each new whole-number
// cell until the squared distance walked reaches the end's (rounded to a whole number); nothing when
// start and end are closer than that. It also ends after the ray's length in steps (and two), since far
// from the origin a unit step may no longer move the point.
class ExplosionRayWalk
{
public:
    ExplosionRayWalk(const kuvo::math::CVector2<float>& start, const kuvo::math::CVector2<float>& end);
    // On to the next whole-number cell; false once the walk is as long as the ray.
    bool NextCell();
    int32_t CellX() const { return mLastX; }
    int32_t CellY() const { return mLastY; }
    // Squared distances from the start of the point reached and of the one a step before it.
    float Reach() const { return SquaredFromStart(mPoint); }
    float PreviousReach() const { return SquaredFromStart(mPrevious); }

private:
    float SquaredFromStart(const kuvo::math::CVector2<float>& p) const;

    kuvo::math::CVector2<float> mStart;
    kuvo::math::CVector2<float> mStep;
    kuvo::math::CVector2<float> mPoint;
    kuvo::math::CVector2<float> mPrevious;
    int32_t mLimit = 0;
    int32_t mStepsLeft = 0;
    int32_t mLastX = 0;
    int32_t mLastY = 0;
};

// Walks from start to end one unit at a time, visiting each whole-number cell once. Powder cells and
// cells of rigid bodies cost their hit points (the cells are not changed); a cell whose durability is
// above `max_durability` or that takes the last energy stops the ray, and a stopped ray reaches one unit
// farther half of the time (the draw from `random`). A missing chunk reads as air.
ExplosionRayHit CastExplosionRay(const GridChunkMap& cells, int32_t energy, int32_t max_durability,
                                 const kuvo::math::CVector2<float>& start,
                                 const kuvo::math::CVector2<float>& end, grid::GridRandomUtility& random);

struct ExplosionRays
{
    std::array<ExplosionRayHit, kExplosionRayCount> hits{};

    // All rays of an explosion of the radius at the centre.
    void Cast(const GridChunkMap& cells, const kuvo::math::CVector2<float>& centre, float radius,
              int32_t energy, int32_t max_durability, grid::GridRandomUtility& random);
    // The ray pointing from the centre along the offset.
    const ExplosionRayHit& Towards(float dx, float dy) const { return hits[RayOfDirection(dx, dy)]; }
};
