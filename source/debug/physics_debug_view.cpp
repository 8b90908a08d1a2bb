/*
 * Draws the rigid-body world over the game picture: shapes and joints, velocities, joint loads and
 * body boxes. DrawPhysicsDebugView picks the layers by the settings, and past the joint list needs
 * an unlocked world. For the shapes, DrawBodyOutlines lends its graphics, camera, batch and view
 * to the one shared DebugDraw, and the world calls back into it. Each callback turns rigid-body
 * units into world pixels and hands the points to DrawLoop, which moves them to the screen, drops
 * what lies outside and collects lines. The batch is then drawn in one go.
 */
#include "debug/physics_debug_view.h"

#include "debug/debug_settings.h"
#include "debug/world_debug_view.h"
#include "gameplay_utils/contexts/physics_context.h"
#include "physics/bridge/physics_bridge.h"
#include "physics/cell_bodies/cell_body_world.h"
#include "physics/rigid_bodies/box2d_converts.h"
#include "physics/rigid_bodies/physics_world.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <sstream>

namespace {

constexpr int kPhysicsCirclePoints = 16;
// The velocity lines: seconds of motion shown, the same per unit of mass with the momentum scale, and
// the head's size (rigid-body units).
constexpr float kVelocityLineSeconds = 0.2f;
constexpr float kMomentumLineSeconds = 0.05f;
constexpr float kVelocityHead = 0.2f;
const kuvo::CColorFloat kPhysicsCyan(0.0f, 1.0f, 1.0f, 1.0f);
const kuvo::CColorFloat kPhysicsRed(1.0f, 0.0f, 0.0f, 1.0f);
const kuvo::CColorFloat kPhysicsWhite(1.0f, 1.0f, 1.0f, 1.0f);
const kuvo::CColorFloat kPhysicsMagenta(1.0f, 0.0f, 1.0f, 1.0f);
const kuvo::CColorFloat kPhysicsBlue(0.0f, 0.0f, 1.0f, 1.0f);

// Lines of width 1, smoothed, reach a pixel beyond their ends: a margin of two keeps every lit pixel.
constexpr float kViewMargin = 2.0f;

// Whether the screen points (a closed or open outline) lie wholly left, right, above or below the view.
bool OutsideView(const std::vector<DebugVec2>& points, const DebugVec2& view)
{
    // A view without size means that nothing is to be dropped; DrawBodyOutlines leaves DebugDraw
    // in this state.
    if (view.x <= 0.0f || view.y <= 0.0f) {
        return false;
    }
    DebugVec2 min = points.front();
    DebugVec2 max = points.front();
    for (const DebugVec2& p : points) {
        min = DebugVec2(std::min(min.x, p.x), std::min(min.y, p.y));
        max = DebugVec2(std::max(max.x, p.x), std::max(max.y, p.y));
    }
    return max.x < -kViewMargin || max.y < -kViewMargin || min.x > view.x + kViewMargin ||
           min.y > view.y + kViewMargin;
}

DebugVec2 PhysicsToWorld(const b2Vec2& p)
{
    const b2Vec2 world = Box2DToWorld(p);
    return DebugVec2(world.x, world.y);
}

template <typename T> std::string PhysicsText(const T& value)
{
    std::ostringstream stream;
    stream << value;
    return stream.str();
}

// Null while the context has no bodies, which callers have to check.
grid::CellBodyWorld* PhysicsBodies()
{
    return GetPhysicsContext().bodies;
}

void DrawJointList(zoru::IGraphics* graphics, const DebugCamera& camera)
{
    grid::CellBodyWorld* bodies = PhysicsBodies();
    if (!bodies) {
        return;
    }
    std::vector<grid::JointRecord>& joints = bodies->GetJoints();
    // Counts the records, including those whose joint is null and which the loop passes over.
    DrawStrokeText(graphics, "mJoints.size() = " + PhysicsText(joints.size()), DebugVec2(15.0f, 20.0f), 12.0f,
                   kPhysicsCyan);
    for (const grid::JointRecord& record : joints) {
        if (!record.joint) {
            continue;
        }
        // Box2D multiplies a joint's accumulated impulse by this inverse time step. With 60 steps
        // a second an impulse of 0.5 reads as a force of 30.
        const b2Vec2 force = record.joint->GetReactionForce(60.0f);
        // Anchors go from rigid-body units to world pixels and then to the screen, so text and
        // arrow keep their size whatever the camera's scale.
        const DebugVec2 a = TransformPoint(camera, PhysicsToWorld(record.joint->GetAnchorA()));
        const DebugVec2 b = TransformPoint(camera, PhysicsToWorld(record.joint->GetAnchorB()));
        const std::string text = "is_breakable: " + PhysicsText(record.is_breakable ? 1 : 0) +
                                 ",  max_allowed_force: " + PhysicsText(record.max_allowed_force) +
                                 " - now at: " + PhysicsText(force.Length());
        DrawStrokeText(graphics, text, a, 12.0f, kPhysicsCyan);
        DebugDrawArrow(graphics, a, b, 10.0f, kPhysicsRed);
    }
}

// A body's box in world pixels: its bridge's cell box, else the union of its fixtures' boxes; false
// for a body with neither.
bool BodyBox(b2Body* body, const grid::PhysicsBridge* bridge, DebugVec2& min, DebugVec2& max)
{
    if (bridge) {
        bridge->GetAABB(min, max);
        return true;
    }
    b2AABB box;
    bool any = false;
    for (b2Fixture* fixture = body->GetFixtureList(); fixture; fixture = fixture->GetNext()) {
        const b2AABB& fixture_box = fixture->GetAABB(0);
        // A new b2AABB has unset corners, so the first fixture's box is copied and later ones are
        // joined to it.
        any ? box.Combine(fixture_box) : void(box = fixture_box);
        any = true;
    }
    if (!any) {
        return false;
    }
    min = PhysicsToWorld(box.lowerBound);
    max = PhysicsToWorld(box.upperBound);
    return true;
}

// Starts with min above max, so the first point taken in replaces both. The lowest float is
// written as -most because numeric_limits min is the smallest positive value.
DebugBounds InvertedBounds()
{
    const float most = std::numeric_limits<float>::max();
    return DebugBounds{DebugVec2(most, most), DebugVec2(-most, -most)};
}

void DrawBodyBoxes(zoru::IGraphics* graphics, const DebugCamera& camera,
                   const DebugSettingsToviksDontTouchAndDontMoveToHeader& settings, float width, float height)
{
    grid::CellBodyWorld* bodies = PhysicsBodies();
    b2World* world = bodies ? bodies->GetBox2DWorld() : nullptr;
    if (!world) {
        return;
    }
    // The screen's corners are taken back to world pixels once, so that each body's box can be
    // tested without transforming it.
    const DebugVec2 view_min = kuvo::math::InverseTransformPoint(camera, DebugVec2(0.0f, 0.0f));
    const DebugVec2 view_max = kuvo::math::InverseTransformPoint(camera, DebugVec2(width, height));
    for (b2Body* body = world->GetBodyList(); body; body = body->GetNext()) {
        grid::PhysicsBridge* bridge = GetPhysicsBridge(body);
        DebugVec2 min;
        DebugVec2 max;
        if (!BodyBox(body, bridge, min, max)) {
            continue;
        }
        // A box that just touches the view's edge is still drawn.
        if (max.x < view_min.x || min.x > view_max.x || max.y < view_min.y || min.y > view_max.y) {
            continue;
        }
        // White while the bridge waits to be marked changed by its next update.
        DrawBox(graphics, min, max, bridge && bridge->mNeedsPlacement ? kPhysicsWhite : kPhysicsMagenta,
                &camera);
        const DebugVec2 p = TransformPoint(camera, PhysicsToWorld(body->GetPosition()));
        if (bridge) {
            DebugDrawCross(graphics, p, 3.0f, kPhysicsBlue);
        }
        // The texts describe the first fixture in the body's list; a body without fixtures has its
        // box and cross drawn but no text.
        const b2Fixture* fixture = body->GetFixtureList();
        if (!fixture) {
            continue;
        }
        if (settings.mDrawBox2DMassDensity) {
            const std::string text = "mass: " + PhysicsText(body->GetMass()) +
                                     ", den: " + PhysicsText(fixture->GetDensity()) +
                                     ", fri: " + PhysicsText(fixture->GetFriction()) +
                                     ", res: " + PhysicsText(fixture->GetRestitution());
            // With a bridge the mass line sits at the box's corner, away from the body's position;
            // without one it starts at the position.
            const DebugVec2 at =
                bridge ? TransformPoint(camera, min) + DebugVec2(5.0f, 0.0f) : p + DebugVec2(5.0f, 0.0f);
            DrawStrokeText(graphics, text, at, 12.0f, kPhysicsCyan);
        }
        if (settings.mDrawBox2DCollisionGroups) {
            const b2Filter& filter = fixture->GetFilterData();
            const std::string text = "categoryBits: " + PhysicsText(filter.categoryBits) +
                                     ", maskBits: " + PhysicsText(filter.maskBits) +
                                     ", groupIndex: " + PhysicsText(filter.groupIndex);
            // Without a bridge the mass line is placed at the body's position too, so this one
            // goes 15 pixels lower to stay clear of it.
            DrawStrokeText(graphics, text, p + DebugVec2(5.0f, bridge ? 0.0f : 15.0f), 12.0f, kPhysicsCyan);
        }
    }
}

// Each mouse joint's load as a line of text from y 25 down, and an arrow along its impulse to its target.
// The one-byte flag of a mouse joint is not in the installed rigid-body library: it shows as 0.
void DrawMouseJoints(zoru::IGraphics* graphics, const DebugCamera& camera, b2World* world)
{
    float y = 25.0f;
    for (b2Joint* joint = world->GetJointList(); joint; joint = joint->GetNext()) {
        if (joint->GetType() != e_mouseJoint) {
            continue;
        }
        auto* mouse = static_cast<b2MouseJoint*>(joint);
        // The reaction force over a time step of 1 is the accumulated impulse.
        const b2Vec2 impulse = mouse->GetReactionForce(1.0f);
        // The maximum force is scaled to one step of 1/60 second so that both numbers are
        // impulses: a limit of 600 shows as 10.
        const std::string text = "MouseJoint(0): " + PhysicsText(impulse.Length()) + " / " +
                                 PhysicsText(mouse->GetMaxForce() * (1.0f / 60.0f)) + "\n";
        DrawStrokeText(graphics, text, DebugVec2(15.0f, y), 12.0f, kPhysicsCyan);
        // Moves down for mouse joints only, so the list has no gaps for joints of other types.
        y += 20.0f;
        const DebugVec2 target = PhysicsToWorld(mouse->GetTarget());
        // The factor 25 is a display scale in world pixels per unit of impulse; the arrow grows
        // with the load and points at the target.
        const DebugVec2 from = target + DebugVec2(impulse.x, impulse.y) * 25.0f;
        DebugDrawArrow(graphics, TransformPoint(camera, from), TransformPoint(camera, target), 10.0f,
                       kPhysicsRed);
    }
}

} // namespace

// [SECTION] DebugDraw

DebugDraw& GetDebugDraw()
{
    // One instance for the whole program: its options and the pointers lent to it last from one
    // call to the next until they are set again.
    static DebugDraw draw;
    return draw;
}

// Takes world pixels and overwrites them with screen points, so a caller cannot use its list as
// world positions afterwards. Without a camera the points count as screen points already.
void DebugDraw::DrawLoop(std::vector<DebugVec2>& points, const b2Color& color, bool closed)
{
    if (!graphics || points.empty()) {
        return;
    }
    if (camera) {
        for (DebugVec2& point : points) {
            point = TransformPoint(*camera, point);
        }
    }
    // Has to follow the transform, because the view is given in screen pixels.
    if (OutsideView(points, view)) {
        return;
    }
    const kuvo::CColorFloat line_color(color.r, color.g, color.b, 1.0f);
    // Without a batch the outline is drawn at once; with one it waits for DrawLineBatch.
    if (!batch) {
        DrawLines(graphics, points, line_color, true, 1.0f, closed);
        return;
    }
    const uint32_t packed = PackDebugColor(line_color);
    // Written as i + 1 < size, not i < size - 1, which would wrap round for an empty list.
    for (size_t i = 0; i + 1 < points.size(); ++i) {
        AddLine(*batch, points[i], points[i + 1], packed);
    }
    // For two points the closing line would lie on the first one.
    if (closed && points.size() > 2) {
        AddLine(*batch, points.back(), points.front(), packed);
    }
}

void DebugDraw::DrawPolygon(const b2Vec2* vertices, int32 count, const b2Color& color)
{
    if (count <= 0) {
        return;
    }
    std::vector<DebugVec2> points;
    points.reserve(static_cast<size_t>(count));
    for (int32 i = 0; i < count; ++i) {
        points.push_back(PhysicsToWorld(vertices[i]));
    }
    DrawLoop(points, color, true);
}

// Filled shapes are drawn as outlines, which leaves the game picture visible beneath them.
void DebugDraw::DrawSolidPolygon(const b2Vec2* vertices, int32 count, const b2Color& color)
{
    DrawPolygon(vertices, count, color);
}

void DebugDraw::DrawCircle(const b2Vec2& centre, float radius, const b2Color& color)
{
    const DebugVec2 c = PhysicsToWorld(centre);
    const float r = Box2DToWorldScale(radius);
    std::vector<DebugVec2> points;
    for (int i = 0; i < kPhysicsCirclePoints; ++i) {
        // A sixteenth of a full turn in radians; it has to change together with
        // kPhysicsCirclePoints, or the circle will not close evenly.
        const float angle = static_cast<float>(i) * 0.3926991f;
        points.emplace_back(c.x + std::cos(angle) * r, c.y + std::sin(angle) * r);
    }
    DrawLoop(points, color, true);
}

// The axis is left out, so a circle does not show its rotation.
void DebugDraw::DrawSolidCircle(const b2Vec2& centre, float radius, const b2Vec2& /*axis*/,
                                const b2Color& color)
{
    DrawCircle(centre, radius, color);
}

void DebugDraw::DrawSegment(const b2Vec2& p1, const b2Vec2& p2, const b2Color& color)
{
    std::vector<DebugVec2> points = {PhysicsToWorld(p1), PhysicsToWorld(p2)};
    DrawLoop(points, color, false);
}

void DebugDraw::DrawPoint(const b2Vec2& p, float /*size*/, const b2Color& color)
{
    // The radius is in rigid-body units, so the mark grows and shrinks with the camera; the size
    // asked for is not used.
    DrawCircle(p, 0.05f, color);
}

void DebugDraw::DrawArrow(const b2Vec2& start, const b2Vec2& end, const b2Color& color, float head)
{
    DrawSegment(start, end, color);
    b2Vec2 direction = end - start;
    // Normalize returns the length before it scales the vector, and 0 for one too short to have a
    // direction, which then counts as pointing along x.
    const float angle = direction.Normalize() > 0.0f ? std::atan2(direction.y, direction.x) : 0.0f;
    const float c = std::cos(angle);
    const float s = std::sin(angle);
    // The vector (c - s, s + c) is the direction turned by 45 degrees and 1.41 long; the next line
    // turns it the other way. For an arrow along x with a head of 0.2 the strokes run from the end
    // to 0.2 behind it and 0.2 to either side.
    DrawSegment(end, end - head * b2Vec2(c - s, s + c), color);
    DrawSegment(end, end - head * b2Vec2(c + s, s - c), color);
}

// Draws through DrawSegment, so it needs the same graphics, camera and batch as the shapes and has
// to run before DrawBodyOutlines takes them back.
void DebugDraw::DrawBodyVelocities(b2World& world)
{
    if (!options[0] && !options[1]) {
        return;
    }
    for (b2Body* body = world.GetBodyList(); body; body = body->GetNext()) {
        if (body->GetType() == b2_staticBody) {
            continue;
        }
        const b2Vec2 velocity = body->GetLinearVelocity();
        // The momentum scale wins when both options are set. At a mass of 4 it gives 0.05 * 4 =
        // 0.2, the same length as the velocity line; heavier bodies get longer lines.
        const float scale = options[1] ? kMomentumLineSeconds * body->GetMass() : kVelocityLineSeconds;
        const b2Vec2 start = body->GetPosition();
        const b2Vec2 end = start + scale * velocity;
        // A body at rest would otherwise get a bare arrow head pointing along x.
        if (end == start) {
            continue;
        }
        // Green marks speeds below 1 rigid-body unit a second, white the faster ones.
        const b2Color color =
            velocity.Length() < 1.0f ? b2Color(0.0f, 1.0f, 0.0f) : b2Color(1.0f, 1.0f, 1.0f);
        DrawArrow(start, end, color, kVelocityHead);
    }
}

void DebugDraw::DrawAABB(const b2AABB& box, const b2Color& color)
{
    std::vector<DebugVec2> points = {
        DebugVec2(box.lowerBound.x, box.lowerBound.y), DebugVec2(box.upperBound.x, box.lowerBound.y),
        DebugVec2(box.upperBound.x, box.upperBound.y), DebugVec2(box.lowerBound.x, box.upperBound.y)};
    DrawLoop(points, color, true);
}

// [SECTION] The view

int32_t DrawBodyOutlines(b2World* world, zoru::IGraphics* graphics, const DebugCamera& camera, DebugVec2 view)
{
    if (!world) {
        return 0;
    }
    // Kept between frames, so that a view drawn every frame allocates nothing once it is large enough.
    static LineBatch batch;
    batch.vertices.clear();
    DebugDraw& draw = GetDebugDraw();
    // These have to be set before DebugDraw, which calls the drawing methods while it runs.
    draw.graphics = graphics;
    draw.camera = &camera;
    draw.batch = &batch;
    draw.view = view;
    draw.SetFlags(b2Draw::e_shapeBit | b2Draw::e_jointBit);
    world->SetDebugDraw(&draw);
    world->DebugDraw();
    draw.DrawBodyVelocities(*world);
    // The camera may be a local of the caller, so neither the world nor the shared DebugDraw may
    // keep these pointers past this call. Clearing the batch pointer leaves the collected lines
    // untouched for DrawLineBatch below.
    world->SetDebugDraw(nullptr);
    draw.camera = nullptr;
    draw.batch = nullptr;
    draw.view = DebugVec2(0.0f, 0.0f);
    DrawLineBatch(batch, graphics, 1.0f);
    return world->GetBodyCount();
}

void DrawPhysicsDebugView(zoru::IGraphics* graphics, const DebugCamera& camera,
                          const DebugSettingsToviksDontTouchAndDontMoveToHeader& settings, float width,
                          float height)
{
    if (settings.mDrawJoints) {
        DrawJointList(graphics, camera);
    }
    grid::CellBodyWorld* bodies = PhysicsBodies();
    // The world is locked while it steps, when its bodies and contacts are still changing; the
    // layers below are skipped for that frame.
    if (!bodies || bodies->GetPhysicsWorld().IsLocked()) {
        return;
    }
    if (settings.mDrawBox2D) {
        // The shared DebugDraw keeps these options, so they are set again on each call before the
        // shapes are drawn.
        GetDebugDraw().options[0] = settings.mDrawBox2DVelocities;
        GetDebugDraw().options[1] = settings.mDrawBox2DForces;
        // On the chunk map while it is shown.
        const DebugCamera shapes =
            settings.mDrawWorldChunks ? ChunkMapTransform(settings, width, height, true) : camera;
        DrawBodyOutlines(bodies->GetBox2DWorld(), graphics, shapes, DebugVec2(width, height));
    }
    if (settings.mDrawBox2D || settings.mDrawBox2DAABB) {
        DrawMouseJoints(graphics, camera, bodies->GetBox2DWorld());
    }
    if (settings.mDrawBox2DAABB) {
        DrawBodyBoxes(graphics, camera, settings, width, height);
    }
}

// The box of the body when one is given, in which case the segments are ignored; otherwise the box
// round the segments' ends. With nothing to measure the result stays inverted, min above max, by
// which a caller can tell it from a real box. Segments from (2, 5) to (8, 1) give (2, 1) to (8,
// 5).
DebugBounds DebugObjectBounds(b2Body* body, const std::vector<DebugSegment>& segments)
{
    DebugBounds bounds = InvertedBounds();
    if (body) {
        DebugBounds box;
        return BodyBox(body, GetPhysicsBridge(body), box.min, box.max) ? box : bounds;
    }
    for (const DebugSegment& segment : segments) {
        for (const DebugVec2& p : {segment.from, segment.to}) {
            bounds.min = DebugVec2(std::min(bounds.min.x, p.x), std::min(bounds.min.y, p.y));
            bounds.max = DebugVec2(std::max(bounds.max.x, p.x), std::max(bounds.max.y, p.y));
        }
    }
    return bounds;
}
