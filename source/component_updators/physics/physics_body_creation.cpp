// Building the bodies an entity's components describe: a plain body with one fixture per shape
// component, or a body of an image's cells (or a circle filled with them), and the joints between them;
// a component added builds them at once.

#include "component_framework/entity_manager_templates.h"
#include "component_updators/physics/body_auto_deleters.h"
#include "component_updators/physics/body_image_cells.h"
#include "component_updators/physics/physics_body_system.h"
#include "components/items/item_component.h"
#include "components/physics/physics_image_shape_component.h"
#include "components/physics/physics_joint_component.h"
#include "components/physics/physics_shape_component.h"
#include "components/physics/velocity_component.h"
#include "components/projectiles/projectile_component.h"
#include "components/sprites/sprite_component.h"
#include "game_utils/actionscript/sprite.h"
#include "gameplay_utils/contexts/physics_context.h"
#include "gameplay_utils/entries/sprite_entries.h"
#include "grid/cells/cell.h"
#include "grid/world/grid_world.h"
#include "physics/bridge/physics_bridge.h"
#include "physics/cell_bodies/cell_body_world.h"
#include "physics/rigid_bodies/box2d_converts.h"
#include "physics/rigid_bodies/polygon_shapes.h"
#include "physics/rigid_bodies/world_lock.h"
#include "utils/logger/logger.h"
#include "utils/random/random.h"
#include "utils/string/path_string.h"
#include "utils/string/string_utils.h"

#include <box2d/b2_circle_shape.h>
#include <box2d/b2_polygon_shape.h>
#include <box2d/b2_revolute_joint.h>
#include <cmath>

namespace {

using ZEF::Entity;

float EntityAngle(const Entity* entity)
{
    const kuvo::math::CMat22& r = entity->GetTransform().rotation;
    return static_cast<float>(std::atan2(r.ex.y, r.ex.x));
}

b2Vec2 WorldPoint(float x, float y)
{
    return WorldToBox2D(b2Vec2(x, y));
}

void ApplyBodySettings(b2Body* body, const PhysicsBodyComponent* c)
{
    body->SetLinearDamping(c->linear_damping);
    body->SetAngularDamping(c->angular_damping);
    body->SetSleepingAllowed(c->allow_sleep);
    body->SetFixedRotation(c->fixed_rotation);
    body->SetBullet(c->is_bullet);
}

void CopyBridgeFlags(grid::PhysicsBridge* bridge, const PhysicsBodyComponent* c)
{
    if (!bridge) {
        return;
    }
    bridge->mPassThrough = c->go_through_sand ? 1 : 0;
    bridge->mUpdatesGridWorld = c->gridworld_box2d;
    bridge->mAutoClean = c->auto_clean;
    // The entity saves and remakes its body; a chunk saving it too would bring it back twice.
    bridge->mWorldOwned = false;
}

// [SECTION] Shape bodies

bool MakeShape(Entity* entity, ZEF::EntityManager* manager, const PhysicsShapeComponent* s,
               b2CircleShape& circle, b2PolygonShape& polygon, const b2Shape*& shape)
{
    if (s->is_circle) {
        circle.m_radius = WorldToBox2DScale(s->radius_x);
        circle.m_p.Set(WorldToBox2DScale(s->local_position_x), WorldToBox2DScale(s->local_position_y));
        shape = &circle;
        return true;
    }
    if (s->is_box) {
        const float rx = WorldToBox2DScale(s->radius_x);
        const float ry = WorldToBox2DScale(s->radius_y);
        const float lx = WorldToBox2DScale(s->local_position_x);
        const float ly = WorldToBox2DScale(s->local_position_y);
        SetAsRect(polygon, lx - rx, ly - ry, 2.0f * rx, 2.0f * ry);
        shape = &polygon;
        return true;
    }
    if (s->is_capsule) {
        SetAsCapsule(polygon, WorldToBox2DScale(s->radius_x + s->local_position_x),
                     WorldToBox2DScale(s->radius_y + s->local_position_y), s->capsule_x_percent,
                     s->capsule_y_percent);
        shape = &polygon;
        return true;
    }
    if (!s->is_based_on_sprite) {
        return false;
    }
    SpriteComponent* sprite =
        manager ? manager->GetFirstComponentIncludingDisabled<SpriteComponent>(entity) : nullptr;
    // The body may be built before the sprite system has made the sprite: it is made now.
    if (sprite && !sprite->mSprite) {
        SpriteEntries().CreateSprite(entity, sprite);
    }
    if (!sprite || !sprite->mSprite) {
        return false;
    }
    const auto size = sprite->mSprite->GetSize();
    const float w = std::fabs(WorldToBox2DScale(size.x * sprite->mSprite->GetScaleX()));
    const float h = std::fabs(WorldToBox2DScale(size.y * sprite->mSprite->GetScaleY()));
    SetAsRect(polygon, -WorldToBox2DScale(sprite->offset_x), -WorldToBox2DScale(sprite->offset_y), w, h);
    shape = &polygon;
    return true;
}

void RebuildShapeFixtures(Entity* entity, PhysicsBodyComponent* c, ZEF::EntityManager* manager, bool rebuild)
{
    PhysicsWorld* world = GetPhysicsContext().GetPhysicsWorld();
    b2Body* body = c->mBody;
    int32_t count = 0;
    bool recreate = rebuild;
    ZEF::ComponentIterator<PhysicsShapeComponent> it =
        manager->GetComponentIterator<PhysicsShapeComponent>(entity);
    while (PhysicsShapeComponent* s = it.Next()) {
        ++count;
        recreate = recreate || s->recreate;
    }
    int32_t fixtures = 0;
    for (const b2Fixture* f = body->GetFixtureList(); f; f = f->GetNext()) {
        ++fixtures;
    }
    if (!world || (fixtures == count && !recreate)) {
        return;
    }
    DestroyBodyFixtures(world, body, __FILE__, __LINE__);
    it = manager->GetComponentIterator<PhysicsShapeComponent>(entity);
    while (PhysicsShapeComponent* s = it.Next()) {
        b2CircleShape circle;
        b2PolygonShape polygon;
        const b2Shape* shape = nullptr;
        if (!MakeShape(entity, manager, s, circle, polygon, shape)) {
            continue;
        }
        b2FixtureDef def;
        def.shape = shape;
        def.density = (c->is_static || c->is_kinematic) ? 0.0f : s->density;
        def.friction = s->friction;
        def.restitution = s->restitution;
        def.filter.categoryBits = 8;
        def.filter.maskBits = 13;
        world->CreateFixture(body, def);
    }
}

void BuildShapeBody(Entity* entity, PhysicsBodyComponent* c, ZEF::EntityManager* manager)
{
    if (!c->mBody) {
        b2BodyDef def;
        def.type = c->is_static ? b2_staticBody : (c->is_kinematic ? b2_kinematicBody : b2_dynamicBody);
        def.position = WorldPoint(entity->GetPosition().x, entity->GetPosition().y);
        def.angle = EntityAngle(entity);
        c->mBody = CreateBodyWhenWorldUnlocked(def);
        c->mBodyId = GetBodyId(c->mBody);
        if (c->mBody) {
            c->mAutoDeleters.push_back(
                new b2BodyAutoDeleter(&c->mBody, GetPhysicsContext().GetPhysicsWorld()));
        }
    }
    if (!c->mBody) {
        return;
    }
    ApplyBodySettings(c->mBody, c);
    const bool rebuild = (c->mBody->GetType() == b2_staticBody) != c->is_static;
    CopyBridgeFlags(GetPhysicsBridge(c->mBody), c);
    RebuildShapeFixtures(entity, c, manager, rebuild);
}

// [SECTION] Image bodies

std::string ImageFileOf(Entity* entity, const PhysicsImageShapeComponent* s, ZEF::EntityManager* manager)
{
    if (!s->use_sprite) {
        return s->image_file;
    }
    SpriteComponent* sprite = manager->GetFirstComponentIncludingDisabled<SpriteComponent>(entity);
    if (!sprite) {
        return s->image_file;
    }
    std::string file = sprite->image_file;
    if (kuvo::StringLower(GetFileExtension(file)) == "xml") {
        logger_error << "PhysicsImageShapeComponent - has use_sprite on but the image in the sprite has .xml "
                        "ending: "
                     << file << " - trying to fix this by changing it to .png. Wish me luck\n";
        file = RemoveFileExtension(file) + ".png";
    }
    return file;
}

// Whether a picture of width x height makes a body within PHYSICS_BODY_CELLS_MAX; logged, naming the
// file and the cap, when it does not.
bool IsShapeWithinCap(const std::string& file, int64_t width, int64_t height)
{
    if (width * height <= PHYSICS_BODY_CELLS_MAX) {
        return true;
    }
    logger_error << "PhysicsImageShapeComponent - the image " << file << " of " << width << " x " << height
                 << " cells is more than " << PHYSICS_BODY_CELLS_MAX
                 << " (PHYSICS_BODY_CELLS_MAX): refused\n";
    return false;
}

// Builds the body from the shape; false when the image did not load or is past the cap (the next shape
// gets its turn). The cap is checked from the file's header before the picture is decoded.
bool BuildFromImageShape(Entity* entity, PhysicsBodyComponent* c, PhysicsImageShapeComponent* s,
                         ZEF::EntityManager* manager)
{
    PhysicsContext& context = GetPhysicsContext();
    const std::string file = ImageFileOf(entity, s, manager);
    int header_w = 0;
    int header_h = 0;
    if (ReadImageCachedSize(file, &header_w, &header_h) && !IsShapeWithinCap(file, header_w, header_h)) {
        return false;
    }
    const std::shared_ptr<const CachedImage> image = LoadImageCached(file);
    const int32_t w = image->GetWidth();
    const int32_t h = image->GetHeight();
    if (w <= 0 || h <= 0 || !IsShapeWithinCap(file, w, h)) {
        return false;
    }
    if (s->centered) {
        s->offset_x = w * 0.5f;
        s->offset_y = h * 0.5f;
    }
    // A body saved turned comes back turned: its left-top corner lies the turned offset away from the
    // entity's point, and its cells are laid along the turn (upright they would reach into the ground).
    const float angle = EntityAngle(entity);
    if (c->update_entity_transform) {
        const b2Rot turn(angle);
        const b2Vec2 offset = b2Mul(turn, b2Vec2(s->offset_x, s->offset_y));
        entity->SetPosition({entity->GetPosition().x - offset.x, entity->GetPosition().y - offset.y});
    }
    const int32_t x0 = static_cast<int32_t>(entity->GetPosition().x);
    const int32_t y0 = static_cast<int32_t>(entity->GetPosition().y);
    const BodyImageCells cells = ReadBodyImageCells(*image);
    // An image without opaque pixels makes no body (there is nothing to fit a circle to).
    if (!cells.any || !context.bodies) {
        return true;
    }
    const kuvo::CArray2D<uint32_t>* colors = cells.has_color ? &cells.colors : nullptr;
    if (s->is_circle && angle == 0.0f) {
        c->mBody = CreateCircleCellBody(cells, x0, y0, c->is_static, s->material);
    } else if (s->is_circle) {
        c->mBody = CreateCircleCellBody(cells, entity->GetPosition().x, entity->GetPosition().y, c->is_static,
                                        s->material, angle);
    } else if (angle == 0.0f) {
        c->mBody = context.bodies->CreatePhysicsBody(x0, y0, cells.mask, s->material, false, colors);
    } else {
        c->mBody =
            context.bodies->CreateTurnedPhysicsBody(entity->GetPosition().x, entity->GetPosition().y, angle,
                                                    cells.mask, s->material, std::nullopt, colors);
    }
    c->mBodyId = GetBodyId(c->mBody);
    if (!c->mBody) {
        return true;
    }
    ClearFreeBodyMark(c->mBody);
    c->mAutoDeleters.push_back(new b2BodyGridWorldAutoDeleter(&c->mBody, context.grid_world));
    if (s->offset_x != 0.0f || s->offset_y != 0.0f) {
        c->mLocalPosition = WorldToBox2DScale(Box2DPoint{s->offset_x, s->offset_y});
    }
    return true;
}

void StartImageBody(Entity* entity, PhysicsBodyComponent* c, const PhysicsImageShapeComponent* s,
                    ZEF::EntityManager* manager)
{
    if (grid::PhysicsBridge* bridge = GetPhysicsBridge(c->mBody)) {
        c->mPixelCount = static_cast<int32_t>(bridge->mCells.size());
        CopyBridgeFlags(bridge, c);
        bridge->mZ = s->z;
    }
    VelocityComponent* velocity = manager->GetFirstComponent<VelocityComponent>(entity);
    if (manager->GetFirstComponent<ProjectileComponent>(entity) && velocity) {
        c->mBody->SetLinearVelocity(
            WorldToBox2DScale(Box2DPoint{velocity->mVelocity.x, velocity->mVelocity.y}));
        c->mBody->SetAngularVelocity(RandomFloat(-2.0f, 2.0f));
    }
    ApplyBodySettings(c->mBody, c);
    if (c->initial_velocity.x == 0.0f && c->initial_velocity.y == 0.0f) {
        return;
    }
    b2Vec2 v = WorldToBox2DScale(Box2DPoint{c->initial_velocity.x, c->initial_velocity.y});
    if (c->randomize_init_velocity) {
        v.x *= RandomFloat(0.35f, 1.65f);
        v.y *= RandomFloat(0.35f, 1.65f);
    }
    c->mBody->SetLinearVelocity(v);
    const double speed = v.Length();
    c->mBody->SetAngularVelocity(static_cast<float>(RandomDouble(-speed, speed)));
}

void BuildImageBody(Entity* entity, PhysicsBodyComponent* c, ZEF::EntityManager* manager)
{
    ZEF::ComponentIterator<PhysicsImageShapeComponent> it =
        manager->GetComponentIterator<PhysicsImageShapeComponent>(entity);
    while (PhysicsImageShapeComponent* s = it.Next()) {
        if (c->mBody || s->body_id != c->uid) {
            continue;
        }
        if (BuildFromImageShape(entity, c, s, manager) && c->mBody) {
            StartImageBody(entity, c, s, manager);
        }
    }
}

// [SECTION] Joints

b2Body* BodyOfUid(Entity* entity, int32_t uid, ZEF::EntityManager* manager)
{
    ZEF::ComponentIterator<PhysicsBodyComponent> it =
        manager->GetComponentIterator<PhysicsBodyComponent>(entity);
    while (PhysicsBodyComponent* b = it.NextEnabled()) {
        if (b->mBody && b->uid == uid) {
            return b->mBody;
        }
    }
    return nullptr;
}

// A point on a cell's edge (as a nail between two cells is) belongs to the cell right of or below it,
// whatever rounding the way into the body's frame added (pixels).
constexpr double kCellEdgeTolerance = 1e-3;

// The body's cell under the world point, found in the body's own frame: the grid slots of a turned
// body's cells are only rounded from it, and a slot found by truncating a point to the left of or above
// the world's origin lies a cell off.
grid::CSolidCell* CellAt(b2Body* body, const b2Vec2& point)
{
    grid::PhysicsBridge* bridge = GetPhysicsBridge(body);
    if (!bridge) {
        return nullptr;
    }
    const b2Vec2 local = Box2DToWorldScale(body->GetLocalPoint(WorldToBox2D(point)));
    const double x = std::floor(local.x + kCellEdgeTolerance);
    const double y = std::floor(local.y + kCellEdgeTolerance);
    for (grid::CSolidCell* cell : bridge->mCells) {
        const double left = std::floor(Box2DToWorldScale(cell->mAnchor.localX));
        const double top = std::floor(Box2DToWorldScale(cell->mAnchor.localY));
        if (left == x && top == y) {
            return cell;
        }
    }
    return nullptr;
}

// The world point of the cell's left-top corner where its body holds it.
b2Vec2 CellCorner(const grid::CSolidCell* cell)
{
    const b2Body* body = cell->mAnchor.body;
    const b2Vec2 corner(Box2DToWorldScale(static_cast<float>(cell->mAnchor.localX)) - 0.5f,
                        Box2DToWorldScale(static_cast<float>(cell->mAnchor.localY)) - 0.5f);
    return Box2DToWorld(body->GetPosition()) + b2Mul(b2Rot(body->GetAngle()), corner);
}

// A grid joint at the cells' corners on their bodies (the midpoint of the two, or the one there is).
b2Joint* MakeGridJoint(grid::CSolidCell* cell_a, b2Body* a, grid::CSolidCell* cell_b, b2Body* b,
                       bool breakable)
{
    grid::CellBodyWorld* bodies = GetPhysicsContext().bodies;
    if (!cell_a && !cell_b) {
        return bodies->CreateJointBetween(cell_a, a, cell_b, b, JOINT_TYPE::REVOLUTE_JOINT, breakable);
    }
    const b2Vec2 corner_a = cell_a ? CellCorner(cell_a) : CellCorner(cell_b);
    const b2Vec2 corner_b = cell_b ? CellCorner(cell_b) : corner_a;
    return bodies->CreateJointBetweenAt(0.5f * (WorldToBox2D(corner_a) + WorldToBox2D(corner_b)), cell_a, a,
                                        cell_b, b, JOINT_TYPE::REVOLUTE_JOINT, breakable);
}

b2Joint* MakeRevolute(b2Body* a, b2Body* b, const b2Vec2& world_point, bool breakable)
{
    PhysicsContext& context = GetPhysicsContext();
    b2RevoluteJointDef def;
    def.Initialize(a, b, WorldToBox2D(world_point));
    b2Joint* joint = context.GetPhysicsWorld()->CreateJoint(def);
    if (joint && breakable) {
        context.bodies->AddJoint(joint);
    }
    return joint;
}

b2Joint* MakeComponentJoint(Entity* entity, PhysicsBodyComponent* c, const PhysicsJointComponent* j,
                            ZEF::EntityManager* manager)
{
    grid::CellBodyWorld* bodies = GetPhysicsContext().bodies;
    // The offset is in the body's own frame: a body saved turned comes back joined where it was.
    const b2Vec2 p = Box2DToWorld(c->mBody->GetPosition()) +
                     b2Mul(b2Rot(c->mBody->GetAngle()), b2Vec2(j->pos_x, j->pos_y));
    if (j->nail_to_wall) {
        b2Body* target = BodyOfUid(entity, j->body1_id, manager);
        target = target ? target : c->mBody;
        grid::CSolidCell* cell = j->grid_joint ? CellAt(target, p) : nullptr;
        if (cell) {
            return MakeGridJoint(cell, target, nullptr, bodies->GetGroundBody(), j->breakable);
        }
        return MakeRevolute(target, bodies->GetGroundBody(), p, j->breakable);
    }
    int32_t other_uid = 0;
    if (j->body1_id == c->uid) {
        other_uid = j->body2_id;
    } else if (j->body2_id == c->uid) {
        other_uid = j->body1_id;
    } else {
        return nullptr;
    }
    b2Body* other = BodyOfUid(entity, other_uid, manager);
    if (!other || other == c->mBody) {
        return nullptr;
    }
    MarkJoined(c->mBody, other);
    if (j->grid_joint) {
        return MakeGridJoint(CellAt(c->mBody, p), c->mBody, CellAt(other, p), other, j->breakable);
    }
    return MakeRevolute(c->mBody, other, p, j->breakable);
}

void BuildJoints(Entity* entity, PhysicsBodyComponent* c, ZEF::EntityManager* manager)
{
    if (!c->mBody || c->mBody->GetJointList() || !GetPhysicsContext().bodies) {
        return;
    }
    ZEF::ComponentIterator<PhysicsJointComponent> it =
        manager->GetComponentIterator<PhysicsJointComponent>(entity);
    while (PhysicsJointComponent* j = it.NextEnabled()) {
        if (!j->mJoint) {
            j->mJoint = MakeComponentJoint(entity, c, j, manager);
        }
    }
}

} // namespace

void MarkJoined(const b2Body* a, const b2Body* b)
{
    for (const b2Body* body : {a, b}) {
        if (grid::PhysicsBridge* bridge = body ? GetPhysicsBridge(body) : nullptr) {
            bridge->mHasJoint = true;
        }
    }
}

void PhysicsBodySystem::CreateBodies(ZEF::Entity* entity, PhysicsBodyComponent* component)
{
    // A body made before the system's first pass may be destroyed before it too (the cell world
    // releases a buried one in its own step): the system must hear of it, or it keeps a freed body.
    RegisterDestructionListener();
    if (component->mRefreshed || component->is_external) {
        return;
    }
    if (!component->is_enabled) {
        if (component->mBody) {
            DestroyComponentBody(component);
        }
        return;
    }
    ZEF::EntityManager* manager = mEntityManager;
    if (!GetPhysicsContext().GetPhysicsWorld() || !manager) {
        return;
    }
    if (manager->GetFirstComponentIncludingDisabled<PhysicsImageShapeComponent>(entity)) {
        BuildImageBody(entity, component, manager);
    } else {
        BuildShapeBody(entity, component, manager);
    }
    BuildJoints(entity, component, manager);
    component->mRefreshed = true;
}

void PhysicsBodySystem::OnComponentAddedToEntity(ZEF::Entity* entity, PhysicsBodyComponent* component)
{
    if (component->IsEnabled()) {
        CreateBodies(entity, component);
    }
    if (grid::PhysicsBridge* bridge = GetLivePhysicsBridge(component)) {
        bridge->mIsItem =
            mEntityManager->GetFirstComponentIncludingDisabled<ItemComponent>(entity) != nullptr;
        bridge->mEntityId = static_cast<int32_t>(EntityRegistry::AddEntity(entity));
    }
}
