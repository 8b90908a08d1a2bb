#pragma once
// grid::PhysicsBridge: the cell world's record behind a rigid body. The rigid-body layer reads and
// stamps the fields below; the cell-body code keeps the size, the cell count and the box up to date.

#include "utils/math/vector2.h"

#include <cstdint>

class b2Body;

namespace grid {

class CellData;
class PhysicsCollisionListener;

class PhysicsBridge
{
public:
    // The body's world bounding box in pixels (min, max).
    void GetAABB(kuvo::math::CVector2<float>& min, kuvo::math::CVector2<float>& max) const
    {
        min = mAABBMin;
        max = mAABBMax;
    }

    b2Body* mBody = nullptr;
    CellData* mMaterial = nullptr;
    // The shared impact reaction, for materials that react to their impacts; else null.
    PhysicsCollisionListener* mCollisionListener = nullptr;
    // The body's image size and its number of cells.
    int32_t mWidth = 0;
    int32_t mHeight = 0;
    int32_t mCellCount = 0;
    kuvo::math::CVector2<float> mAABBMin;
    kuvo::math::CVector2<float> mAABBMax;
    // The entity that owns the body (0 none).
    int32_t mEntityId = 0;
    // Set for bodies of materials with solid_go_through_sand.
    uint8_t mPassThrough = 0;
    uint8_t mRagdoll = 0;
    uint8_t mRagdollRots = 0;
    // The relative velocity (pixels per second) and the frame of the body's last new contact point.
    kuvo::math::CVector2<float> mLastImpactVelocity;
    int32_t mLastImpactFrame = 0;
};

} // namespace grid
