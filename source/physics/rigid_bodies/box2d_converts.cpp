/*
 * Keeps one process-wide rate and offset between world pixels and rigid-body units and applies
 * them in both directions. SetBox2DConverts derives them from the stored world size, so the size
 * has to be set first; SetBox2DConvertsForWorld does both in that order. The record is held in
 * doubles, and the overloads round to float at different steps, so their results can differ in the
 * last bits.
 */
#include "physics/rigid_bodies/box2d_converts.h"

#include "utils/logger/logger.h"

namespace {

struct WorldSize
{
    float width = 512.0f;
    float height = 512.0f;
};

WorldSize gWorldSize;
Box2DConverts mConverts{{256.0, 256.0}, {6.0, 6.0}};

using Vec2f = kuvo::math::CVector2<float>;

} // namespace

const Box2DConverts& GetBox2DConverts()
{
    // This is the live record, not a copy: later changes show through the reference.
    return mConverts;
}

void SetBox2DWorldSize(float width, float height)
{
    // Only stored; the conversion stays as it was until the next SetBox2DConverts.
    gWorldSize = {width, height};
}

void SetBox2DConverts(const Box2DPoint& min, const Box2DPoint& max)
{
    // The span is the divisor, so min and max must differ on both axes.
    mConverts.rate.x = gWorldSize.width / (max.x - min.x);
    mConverts.rate.y = gWorldSize.height / (max.y - min.y);
    logger << "mConverts.rate.x: " << mConverts.rate.x << ", " << mConverts.rate.y << "\n";
    // Needs the new rate, so it comes after it. The minimum corner lands on world 0: width 1000
    // with min -50 and max 50 gives rate 10 and offset 500.
    mConverts.offset.x = -(min.x * mConverts.rate.x);
    mConverts.offset.y = -(min.y * mConverts.rate.y);
}

void SetBox2DConvertsForWorld(int width, int height)
{
    SetBox2DWorldSize(static_cast<float>(width), static_cast<float>(height));
    // The corners are taken in floats, as the cell world hands them over.
    const float half_w = static_cast<float>(width) / 10.0f * 0.5f;
    const float half_h = static_cast<float>(height) / 10.0f * 0.5f;
    SetBox2DConverts({-half_w, -half_h}, {half_w, half_h});
}

Box2DPoint Box2DToWorld(const Box2DPoint& p)
{
    return {p.x * mConverts.rate.x + mConverts.offset.x, p.y * mConverts.rate.y + mConverts.offset.y};
}

b2Vec2 Box2DToWorld(const b2Vec2& p)
{
    const Box2DPoint w = Box2DToWorld(Box2DPoint{p.x, p.y});
    return {static_cast<float>(w.x), static_cast<float>(w.y)};
}

Vec2f Box2DToWorld(const Vec2f& p)
{
    // The product is narrowed before the offset is added; the b2Vec2 overload adds in double
    // first.
    const float x = static_cast<float>(p.x * mConverts.rate.x);
    const float y = static_cast<float>(p.y * mConverts.rate.y);
    return {x + static_cast<float>(mConverts.offset.x), y + static_cast<float>(mConverts.offset.y)};
}

b2Vec2 Box2DToWorldScale(const b2Vec2& v)
{
    return {static_cast<float>(v.x * mConverts.rate.x), static_cast<float>(v.y * mConverts.rate.y)};
}

double Box2DToWorldScale(double value)
{
    // A single length has no axis, so the x rate is used; it fits y only while both rates are
    // equal.
    return value * mConverts.rate.x;
}

float Box2DToWorldScale(float value)
{
    return static_cast<float>(value * mConverts.rate.x);
}

Box2DPoint WorldToBox2D(const Box2DPoint& p)
{
    return {(p.x - mConverts.offset.x) / mConverts.rate.x, (p.y - mConverts.offset.y) / mConverts.rate.y};
}

b2Vec2 WorldToBox2D(const b2Vec2& p)
{
    const Box2DPoint b = WorldToBox2D(Box2DPoint{p.x, p.y});
    return {static_cast<float>(b.x), static_cast<float>(b.y)};
}

Vec2f WorldToBox2D(const Vec2f& p)
{
    const float x = static_cast<float>(p.x - mConverts.offset.x);
    const float y = static_cast<float>(p.y - mConverts.offset.y);
    return {x / static_cast<float>(mConverts.rate.x), y / static_cast<float>(mConverts.rate.y)};
}

b2Vec2 WorldToBox2DScale(const Box2DPoint& v)
{
    return {static_cast<float>(v.x / mConverts.rate.x), static_cast<float>(v.y / mConverts.rate.y)};
}

Vec2f WorldToBox2DScale(const Vec2f& v)
{
    return {static_cast<float>(static_cast<double>(v.x) / mConverts.rate.x),
            static_cast<float>(static_cast<double>(v.y) / mConverts.rate.y)};
}

float WorldToBox2DScale(float value)
{
    return static_cast<float>(value / mConverts.rate.x);
}

double WorldToBox2DScale(double value)
{
    return value / mConverts.rate.x;
}
