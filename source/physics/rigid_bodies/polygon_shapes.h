#pragma once
// Shape helpers of the rigid-body layer: the rectangle and the cut-corner capsule the body shapes use,
// a shape's own area, and the check that keeps a shape Box2D cannot give mass from reaching it.

#include <box2d/b2_body.h>
#include <box2d/b2_polygon_shape.h>
#include <box2d/b2_shape.h>

// Four vertices (x, y), (x + w, y), (x + w, y + h), (x, y + h) with their normals and centroid; the
// skin radius stays.
void SetAsRect(b2PolygonShape& shape, float x, float y, float w, float h);
// The eight-cornered outline of half extents (hx, hy) with its corners cut by the fractions cx of hx
// and cy of hy (kept inside 0.001 .. 0.999).
void SetAsCapsule(b2PolygonShape& shape, float hx, float hy, float cx, float cy);
// A polygon from points (Box2D's hull); false, shape unchanged, when the points give no usable polygon
// (fewer than 3 distinct hull points, or no area).
bool SetPolygonChecked(b2PolygonShape& shape, const b2Vec2* points, int32_t count);

// The area of the shape in units squared (0 for edges and chains).
float GetShapeArea(const b2Shape& shape);
// A polygon needs 3 vertices; a shape that gives a dynamic body mass (density above 0) needs an area
// above b2_epsilon.
bool IsShapeUsable(const b2Shape& shape, float density, b2BodyType body_type);
