// Bodies and joints that scripts add to an entity while the game runs.

#include "component_framework/component_registry.h"
#include "component_framework/entity_manager_templates.h"
#include "component_framework/entityserializer/entity_template.h"
#include "component_updators/physics/body_auto_deleters.h"
#include "component_updators/physics/body_image_cells.h"
#include "component_updators/physics/physics_body_system.h"
#include "components/physics/physics_joint_component.h"
#include "gameplay_utils/contexts/physics_context.h"
#include "grid/cells/cell_factory.h"
#include "grid/world/grid_world.h"
#include "physics/bridge/physics_bridge.h"
#include "physics/cell_bodies/cell_body_world.h"
#include "physics/rigid_bodies/box2d_converts.h"
#include "physics/rigid_bodies/world_lock.h"
#include "utils/logger/logger.h"

#include <algorithm>
#include <box2d/b2_circle_shape.h>
#include <box2d/b2_revolute_joint.h>

namespace {

using Vec2f = kuvo::math::CVector2<float>;

// Only the pixel overload of AddPhysicsImage advances this, and only once a component exists, so a
// failed call uses up no number. The first body gets 1000, the next 1001; 0 stays free to mean
// failure.
int32_t gNextScriptBodyUid = kFirstScriptBodyUid;

// Box2D refuses to create bodies while its world is locked during a step, hence the wait before
// the body is made. The result may be null, and the caller has to check it.
b2Body* MakeScriptCircle(const BodyImageCells& cells, int32_t px, int32_t py, int32_t material)
{
    WaitForUnlockedWorld(GetPhysicsContext().GetPhysicsWorld(),
                         "source/component_updators/physicsbody_system", 1369);
    b2Body* body = CreateCircleCellBody(cells, px, py, false, material);
    if (body) {
        ClearFreeBodyMark(body);
    }
    return body;
}

} // namespace

int32_t PeekNextScriptBodyUid()
{
    return gNextScriptBodyUid;
}

// An image that failed to load shows itself by a width or height of zero. The shared pointer keeps
// the cached image alive while the other overload reads it by reference; no material map is passed
// on, so `material` applies to the whole body.
int32_t PhysicsBodySystem::AddPhysicsImage(ZEF::Entity* entity, bool is_circle, bool centered, float offset_x,
                                           float offset_y, const std::string& image_file,
                                           const std::string& material)
{
    const std::shared_ptr<const CachedImage> image = LoadImageCached(image_file);
    if (image->GetWidth() <= 0 || image->GetHeight() <= 0) {
        logger_error << "PhysicsBodySystem::AddPhysicsImage - Couldn't load image: " << image_file << "\n";
        return 0;
    }
    return AddPhysicsImage(entity, is_circle, centered, offset_x, offset_y, *image, material);
}

// Checks everything that can fail first, then adds the component, builds the body and copies
// settings to its bridge. A returned uid proves that the component was added, not that a body was
// built: mBody may still be null.
int32_t PhysicsBodySystem::AddPhysicsImage(ZEF::Entity* entity, bool is_circle, bool centered, float offset_x,
                                           float offset_y, const CachedImage& image,
                                           const std::string& material, const grid::IntMap* cell_materials)
{
    PhysicsContext& context = GetPhysicsContext();
    const BodyImageCells cells = ReadBodyImageCells(image);
    // An image without an opaque pixel makes nothing, like a missing one: no component, no uid.
    if (!entity || !cells.any || !context.bodies || !context.grid_world) {
        return 0;
    }
    auto* c = static_cast<PhysicsBodyComponent*>(CreateComponentByName("PhysicsBodyComponent"));
    if (!c) {
        return 0;
    }
    // These fields are set before AddComponent because adding calls OnComponentAddedToEntity,
    // which must already see them. With kills_entity off, UpdateComponent answers the loss of the
    // body by removing this component and leaves the entity alive.
    c->uid = gNextScriptBodyUid++;
    c->mRefreshed = true;
    // Keeps UpdateComponent from moving the entity after this body, which is an addition to the
    // entity and not what drives it.
    c->update_entity_transform = false;
    c->on_death_leave_physics_body = true;
    c->kills_entity = false;
    mEntityManager->AddComponent(entity, c, true);

    const int32_t material_id = context.grid_world->GetCellFactory()->GetType(material);
    const int32_t px = static_cast<int32_t>(entity->GetPosition().x);
    const int32_t py = static_cast<int32_t>(entity->GetPosition().y);
    // Centring replaces the caller's offsets with half the image size. Position and offset are cut
    // to whole pixels separately: an entity at x 100.9 with an image 15 wide gives 100 + 7 = 107,
    // not 108.
    if (centered) {
        offset_x = image.GetWidth() * 0.5f;
        offset_y = image.GetHeight() * 0.5f;
    }
    if (is_circle) {
        c->mBody = MakeScriptCircle(cells, px, py, material_id);
    } else {
        const int32_t bx = px + static_cast<int32_t>(offset_x);
        const int32_t by = py + static_cast<int32_t>(offset_y);
        const kuvo::CArray2D<uint32_t>* colors = cells.has_color ? &cells.colors : nullptr;
        c->mBody = context.bodies->CreatePhysicsBodyOfMaterials(bx, by, cells.mask, material_id,
                                                                cell_materials, false, colors);
        ClearFreeBodyMark(c->mBody);
    }
    // The id is kept beside the pointer because the lists of destroyed bodies are searched by id;
    // the two must be set and cleared together.
    c->mBodyId = GetBodyId(c->mBody);
    // The deleter gets the address of the field, not the body itself. Setting mBody to null later
    // is therefore enough to make it leave the body alone.
    if (c->mBody) {
        c->mAutoDeleters.push_back(new b2BodyGridWorldAutoDeleter(&c->mBody, context.grid_world));
    }
    if (grid::PhysicsBridge* bridge = GetPhysicsBridge(c->mBody)) {
        // The starting count that ReportBodyChanges compares with; at 0 or below it sends no
        // message about changed cells.
        c->mPixelCount = static_cast<int32_t>(bridge->mCells.size());
        bridge->mPassThrough = c->go_through_sand ? 1 : 0;
        bridge->mUpdatesGridWorld = c->gridworld_box2d;
        bridge->mAutoClean = c->auto_clean;
        bridge->mWorldOwned = false; // saved with its entity, not with its chunk
    }
    return c->uid;
}

// Works on each axis alone. Spans 0 to 10 and 6 to 20 overlap from 6 to 10 and give 8. Spans 0 to
// 4 and 10 to 14 give left 10 and right 4, so 10 - 3 = 7, the middle of the gap.
Vec2f JointPointOfBounds(const Vec2f& min_a, const Vec2f& max_a, const Vec2f& min_b, const Vec2f& max_b)
{
    const float left = std::max(min_a.x, min_b.x);
    const float top = std::max(min_a.y, min_b.y);
    const float right = std::min(max_a.x, max_b.x);
    const float bottom = std::min(max_a.y, max_b.y);
    return Vec2f(left + (right - left) * 0.5f, top + (bottom - top) * 0.5f);
}

namespace {

// A body without a bridge has no cells to measure, so a box of 10 by 10 pixels around the entity
// stands in and draws the joint point towards the entity.
void BoundsOf(b2Body* body, ZEF::Entity* entity, Vec2f& min, Vec2f& max)
{
    if (grid::PhysicsBridge* bridge = GetPhysicsBridge(body)) {
        bridge->GetAABB(min, max);
        return;
    }
    const Vec2f p = entity->GetPosition();
    min = Vec2f(p.x - 5.0f, p.y - 5.0f);
    max = Vec2f(p.x + 5.0f, p.y + 5.0f);
}

grid::CSolidCell* CellAtPoint(b2Body* body, const Vec2f& point)
{
    grid::PhysicsBridge* bridge = GetPhysicsBridge(body);
    return bridge ? bridge->FindCellAt(static_cast<int32_t>(point.x), static_cast<int32_t>(point.y))
                  : nullptr;
}

} // namespace

// Finds both bodies, picks the point, then joins them through the cell world or directly in Box2D.
// Nothing is changed until both bodies are known.
int32_t PhysicsBodySystem::AddJointBetweenBodies(ZEF::Entity* entity, int32_t uid_a, int32_t uid_b,
                                                 const Vec2f* offset, int32_t joint_type, bool breakable)
{
    grid::CellBodyWorld* bodies = GetPhysicsContext().bodies;
    if (!entity || !bodies) {
        return -1;
    }
    b2Body* body_a = nullptr;
    b2Body* body_b = nullptr;
    ZEF::ComponentIterator<PhysicsBodyComponent> it =
        mEntityManager->GetComponentIterator<PhysicsBodyComponent>(entity);
    // Walks on after a match, so the last enabled component with the uid decides. Both uids may
    // name the same component.
    while (PhysicsBodyComponent* c = it.NextEnabled()) {
        body_a = c->uid == uid_a ? c->mBody : body_a;
        body_b = c->uid == uid_b ? c->mBody : body_b;
    }
    // A component whose uid really is -1 goes before the ground body, which steps in only when no
    // body was found.
    body_a = (!body_a && uid_a == -1) ? bodies->GetGroundBody() : body_a;
    body_b = (!body_b && uid_b == -1) ? bodies->GetGroundBody() : body_b;
    if (!body_a || !body_b) {
        logger_error
            << "PhysicsBodySystem - AddJointBetweenBodies() - couldn't find PhysicsBodyComponent with uid: "
            << uid_a << ": " << static_cast<const void*>(body_a) << " - " << uid_b << ": "
            << static_cast<const void*>(body_b) << " in '" << GetEntityFilename(entity) << "'"
            << "\n";
        return -1;
    }
    Vec2f min_a, max_a, min_b, max_b;
    BoundsOf(body_a, entity, min_a, max_a);
    BoundsOf(body_b, entity, min_b, max_b);
    Vec2f point = JointPointOfBounds(min_a, max_a, min_b, max_b);
    // A given offset counts from the entity's position and overrides the point found from the
    // bounds.
    if (offset) {
        point = Vec2f(entity->GetPosition().x + offset->x, entity->GetPosition().y + offset->y);
    }
    // Created before MarkJoined, so that a failure here leaves neither body marked as joined.
    auto* j = static_cast<PhysicsJointComponent*>(CreateComponentByName("PhysicsJointComponent"));
    if (!j) {
        return -1;
    }
    MarkJoined(body_a, body_b);
    grid::CSolidCell* cell_a = CellAtPoint(body_a, point);
    grid::CSolidCell* cell_b = CellAtPoint(body_b, point);
    // One cell at the point is enough for the cell world, which also gets both bodies for the side
    // without a cell. With no cell on either side the joint is a plain revolute one, whatever
    // joint_type says.
    if (cell_a || cell_b) {
        j->mJoint = bodies->CreateJointBetween(cell_a, body_a, cell_b, body_b, joint_type, breakable);
    } else {
        b2RevoluteJointDef def;
        def.Initialize(body_a, body_b, WorldToBox2D(b2Vec2(point.x, point.y)));
        WAIT_FOR_UNLOCKED_WORLD(&bodies->GetPhysicsWorld());
        j->mJoint = bodies->GetPhysicsWorld().CreateJoint(def);
        // Only a breakable joint is handed to the cell world here.
        if (j->mJoint && breakable) {
            bodies->AddJoint(j->mJoint);
        }
    }
    // Added last, so whatever reacts to the new component already finds mJoint filled in.
    mEntityManager->AddComponent(entity, j, true);
    return 0;
}
