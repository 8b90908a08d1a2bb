#pragma once
// The physics view of the debug overlay: DebugDraw, the rigid-body library's debug renderer, outlines
// bodies, shapes and joints in world space through the camera; DrawPhysicsDebugView runs it with the
// switches of the debug settings (mDrawBox2D: shapes and joints; mDrawBox2DAABB: every body's box with
// its mass and filter texts; mDrawJoints: the cell world's joints with their load). Main thread, while
// the frame is drawn and the rigid-body world is not stepping.

#include "debug/debug_lines.h"

#include <box2d/box2d.h>

class DebugSettingsToviksDontTouchAndDontMoveToHeader;

namespace zoru {
class IGraphics;
}

class DebugDraw : public b2Draw
{
public:
    void DrawPolygon(const b2Vec2* vertices, int32 count, const b2Color& color) override;
    void DrawSolidPolygon(const b2Vec2* vertices, int32 count, const b2Color& color) override;
    void DrawCircle(const b2Vec2& centre, float radius, const b2Color& color) override;
    void DrawSolidCircle(const b2Vec2& centre, float radius, const b2Vec2& axis,
                         const b2Color& color) override;
    void DrawSegment(const b2Vec2& p1, const b2Vec2& p2, const b2Color& color) override;
    void DrawTransform(const b2Transform& /*transform*/) override {}
    void DrawPoint(const b2Vec2& p, float size, const b2Color& color) override;
    // The box's corners in world pixels (no rigid-body conversion), through the camera.
    void DrawAABB(const b2AABB& box, const b2Color& color);
    // The segment and two head strokes of `head` (rigid-body units) at ±45° back from the end.
    void DrawArrow(const b2Vec2& start, const b2Vec2& end, const b2Color& color, float head);
    // With either of the first two options: each moving body's velocity line, 0.2 s of its motion, or
    // with the second option 0.05 s per unit of its mass (its momentum); green below a speed of 1.
    void DrawBodyVelocities(b2World& world);

    zoru::IGraphics* graphics = nullptr;
    const DebugCamera* camera = nullptr;
    // When set, the outlines are collected here as segments for one draw call instead of drawn one by one.
    LineBatch* batch = nullptr;
    // When not 0 x 0, the screen the camera maps to: shapes wholly outside it are not drawn.
    DebugVec2 view = DebugVec2(0.0f, 0.0f);
    // The velocity lines (first) and their momentum scale (second); the other two are not read.
    bool options[4] = {false, false, false, true};

private:
    void DrawLoop(std::vector<DebugVec2>& points, const b2Color& color, bool closed);
};

DebugDraw& GetDebugDraw();

// One segment of an object the overlay outlines, in world pixels.
struct DebugSegment
{
    DebugVec2 from;
    DebugVec2 to;
};
struct DebugBounds
{
    DebugVec2 min;
    DebugVec2 max;
};
// The overlay's box of an object in world pixels: its body's box (its bridge's cell box, else its
// fixtures' boxes joined) when it has a body, else the box over both ends of every segment. Neither
// gives the inverted box from +FLT_MAX to -FLT_MAX, which the first point joined to it replaces.
DebugBounds DebugObjectBounds(b2Body* body, const std::vector<DebugSegment>& segments);

// Every body's outline (and joint) of the world through the camera, collected and drawn with one call;
// returns the number of bodies. With a view size, the outlines wholly outside that screen are left out.
int32_t DrawBodyOutlines(b2World* world, zoru::IGraphics* graphics, const DebugCamera& camera,
                         DebugVec2 view = DebugVec2(0.0f, 0.0f));

// The physics families of the overlay, by the settings; nothing without a rigid-body world.
void DrawPhysicsDebugView(zoru::IGraphics* graphics, const DebugCamera& camera,
                          const DebugSettingsToviksDontTouchAndDontMoveToHeader& settings, float width,
                          float height);
