#pragma once
// World pixels and rigid-body units. A world position is a rigid-body position times the rate plus the
// offset; scale conversions (lengths, velocities, sizes) use the rate alone. The record starts at rate
// (6, 6) and offset half of the world size (512, 512 until a cell world sets its own); a physics
// world set up for a cell world makes it 10 pixels per unit with the origin at the world's centre.

#include "utils/math/vector2.h"

#include <box2d/b2_math.h>

struct Box2DPoint
{
    double x = 0.0;
    double y = 0.0;
};

struct Box2DConverts
{
    Box2DPoint offset;
    Box2DPoint rate;
};

// Whether two conversions are the same, term for term.
inline bool SameConverts(const Box2DConverts& a, const Box2DConverts& b)
{
    return a.rate.x == b.rate.x && a.rate.y == b.rate.y && a.offset.x == b.offset.x && a.offset.y == b.offset.y;
}

const Box2DConverts& GetBox2DConverts();

// The cell world's width and height in cells; read by SetBox2DConverts.
void SetBox2DWorldSize(float width, float height);
// min and max: the rigid-body coordinates of the world's minimum and maximum corner. Logs the rate.
void SetBox2DConverts(const Box2DPoint& min, const Box2DPoint& max);
// The conversion of a cell world of width x height cells: 10 pixels per unit, origin at the centre.
void SetBox2DConvertsForWorld(int width, int height);

Box2DPoint Box2DToWorld(const Box2DPoint& p);
b2Vec2 Box2DToWorld(const b2Vec2& p);
kuvo::math::CVector2<float> Box2DToWorld(const kuvo::math::CVector2<float>& p);
b2Vec2 Box2DToWorldScale(const b2Vec2& v);
double Box2DToWorldScale(double value);
float Box2DToWorldScale(float value);

Box2DPoint WorldToBox2D(const Box2DPoint& p);
b2Vec2 WorldToBox2D(const b2Vec2& p);
kuvo::math::CVector2<float> WorldToBox2D(const kuvo::math::CVector2<float>& p);
b2Vec2 WorldToBox2DScale(const Box2DPoint& v);
kuvo::math::CVector2<float> WorldToBox2DScale(const kuvo::math::CVector2<float>& v);
float WorldToBox2DScale(float value);
double WorldToBox2DScale(double value);
