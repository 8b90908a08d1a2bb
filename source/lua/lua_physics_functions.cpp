// The physics functions: scripts put rigid bodies on entities, join them, push them, pin them in place,
// cut the joints in an area and break a piece of ground loose as a falling chunk. Positions, offsets and
// sizes are world cells; forces go to the physics world unchanged.

#include "component_framework/entity_manager.h"
#include "component_framework/entity_manager_templates.h"
#include "component_framework/system_manager.h"
#include "component_updators/material_interaction/loose_ground_system.h"
#include "component_updators/physics/physics_body_system.h"
#include "components/physics/physics_body_component.h"
#include "gameplay_utils/contexts/physics_context.h"
#include "gameplay_utils/services/live_bodies.h"
#include "grid/cells/cell_factory.h"
#include "grid/world/grid_world.h"
#include "lua/lua_binding.h"
#include "lua/lua_builtin_functions.h"
#include "physics/cell_bodies/cell_body_world.h"
#include "physics/rigid_bodies/box2d_converts.h"
#include "physics/rigid_bodies/world_lock.h"
#include "reflection/enum_tables.h"
#include "utils/logger/logger.h"

#include <algorithm>
#include <box2d/b2_joint.h>
#include <box2d/b2_world.h>
#include <limits>
#include <lua.hpp>
#include <memory>
#include <utility>
#include <vector>

namespace {

using Vec2f = kuvo::math::CVector2<float>;

// Images below this size on both sides break loose whole; larger ones are cut to their opaque box.
constexpr int32_t kWholeChunkSide = 100;

// The entity is taken from argument 1. A missing entity manager is reported in the same way as an
// unknown id, and callers return no value to the script after a null.
ZEF::Entity* EntityOrReport(lua_State* state, const char* signature)
{
    const int32_t id = ReadInteger(state, 1);
    ZEF::EntityManager* entities = GetGlobalEntityManager();
    ZEF::Entity* entity = entities ? entities->GetEntity(id) : nullptr;
    if (!entity) {
        logger_error << "LUA - " << signature << " - couldn't find entity with id: " << id << "\n";
    }
    return entity;
}

// Callers test the result for null and then push a fixed number in place of an id: 0 for bodies,
// -1 for joints.
PhysicsBodySystem* BodySystem()
{
    return ZEF::SystemManager::Get().GetSystem<PhysicsBodySystem>();
}

// Whether a body of width x height cells is within PHYSICS_BODY_CELLS_MAX; logged when it is not.
bool IsBodyWithinCap(int64_t width, int64_t height, const char* signature, const std::string& what)
{
    // The sides are 64-bit so that the product cannot wrap: 100000 x 100000 is 10000000000, which
    // does not fit in 32 bits. A body of exactly the maximum is accepted. Negative sides must be
    // ruled out by the caller, because two of them give a positive product.
    if (width * height <= PHYSICS_BODY_CELLS_MAX) {
        return true;
    }
    logger_error << "LUA - " << signature << " - " << what << " of " << width << " x " << height
                 << " cells is more than " << PHYSICS_BODY_CELLS_MAX
                 << " (PHYSICS_BODY_CELLS_MAX): refused\n";
    return false;
}

// The image of `file` for a body, or null (logged) when it holds more than PHYSICS_BODY_CELLS_MAX cells:
// checked from the file's header before it is decoded, and after the load, which may find it changed.
std::shared_ptr<const CachedImage> LoadBodyImage(const std::string& file, const char* signature)
{
    int width = 0;
    int height = 0;
    // When the size cannot be read from the header, this check is skipped and the one after the
    // load decides alone.
    if (ReadImageCachedSize(file, &width, &height) &&
        !IsBodyWithinCap(width, height, signature, "the image " + file)) {
        return nullptr;
    }
    std::shared_ptr<const CachedImage> image = LoadImageCached(file);
    // An image of 0 x 0 passes, since 0 is within the cap. Callers that need pixels test for an
    // empty image themselves.
    if (!IsBodyWithinCap(image->GetWidth(), image->GetHeight(), signature, "the image " + file)) {
        return nullptr;
    }
    return image;
}

// Every joint attached to a body whose box overlaps the rectangle, each once.
class JointCollector : public b2QueryCallback
{
public:
    // Called by Box2D for each fixture whose broad-phase box meets the rectangle. The joints come
    // from the fixture's body, so a joint can be collected although its own anchors lie outside
    // the rectangle.
    bool ReportFixture(b2Fixture* fixture) override
    {
        for (b2JointEdge* edge = fixture->GetBody()->GetJointList(); edge; edge = edge->next) {
            // A joint turns up again for a second fixture of the same body and for the body at its
            // other end. It must be kept once, because the caller destroys each entry and a second
            // destroy would touch a freed joint.
            if (std::find(joints.begin(), joints.end(), edge->joint) == joints.end()) {
                joints.push_back(edge->joint);
            }
        }
        // True tells Box2D to go on with the query; false would end it at the first fixture.
        return true;
    }
    std::vector<b2Joint*> joints;
};

// The box of the pixels whose alpha is not 0, inclusive.
struct OpaqueBox
{
    // While this is false the four coordinates mean nothing: their zeros are not a box around
    // pixel (0, 0).
    bool any = false;
    int32_t min_x = 0;
    int32_t min_y = 0;
    int32_t max_x = 0;
    int32_t max_y = 0;
};

// Goes through the whole image row by row and widens the box at each pixel that is not fully
// transparent.
OpaqueBox FindOpaqueBox(const CachedImage& image)
{
    OpaqueBox box;
    for (int32_t y = 0; y < image.GetHeight(); ++y) {
        for (int32_t x = 0; x < image.GetWidth(); ++x) {
            // Alpha is the top byte of the pixel, so even an alpha of 1 counts as opaque here.
            if ((image.Get(x, y) >> 24) == 0) {
                continue;
            }
            // The first pixel found sets all four sides, and later ones widen them. With pixels
            // (7, 2) and then (3, 5), the box starts as 7..7 by 2..2 and ends as 3..7 by 2..5. The
            // flag is set last because the four lines above still need its old value.
            box.min_x = box.any ? std::min(box.min_x, x) : x;
            box.min_y = box.any ? std::min(box.min_y, y) : y;
            box.max_x = box.any ? std::max(box.max_x, x) : x;
            box.max_y = box.any ? std::max(box.max_y, y) : y;
            box.any = true;
        }
    }
    return box;
}

// Per pixel the material whose colour the pixel has, -1 where none has it.
grid::IntMap MaterialsOfColours(const CachedImage& image)
{
    grid::IntMap materials(image.GetWidth(), image.GetHeight());
    // Filled before the world is looked up, so that without a grid world the caller gets a map in
    // which no pixel has a material.
    FillIntGrid(materials, -1);
    grid::GridWorld* world = GetPhysicsContext().grid_world;
    if (!world) {
        return materials;
    }
    for (int32_t y = 0; y < image.GetHeight(); ++y) {
        for (int32_t x = 0; x < image.GetWidth(); ++x) {
            // The map is indexed by column first, then row. The whole pixel value, alpha included,
            // goes into the colour lookup.
            materials[x][y] = world->GetCellFactory()->GetTypeByColor(image.Get(x, y));
        }
    }
    return materials;
}

} // namespace

// [SECTION] Support routines

void FillIntGrid(grid::IntMap& grid, int32_t value)
{
    grid.Fill(value);
}

// Switches each living body of the entity between static and dynamic. A null entity or a missing
// entity manager makes it do nothing.
void SetPhysicsBodiesStatic(ZEF::Entity* entity, bool is_static)
{
    ZEF::EntityManager* entities = GetGlobalEntityManager();
    if (!entity || !entities) {
        return;
    }
    ZEF::ComponentIterator<PhysicsBodyComponent> it =
        entities->GetComponentIterator<PhysicsBodyComponent>(entity);
    // Next is used here, whereas lua_PhysicsApplyForce uses NextEnabled, so the switch is not
    // limited to enabled components.
    while (PhysicsBodyComponent* component = it.Next()) {
        if (!IsBodyAlive(component)) {
            continue;
        }
        // The flag is stored even when the body's type needs no change, and lua_PhysicsApplyForce
        // reads it to leave pinned bodies alone.
        component->is_static = is_static;
        b2Body* body = component->mBody;
        const b2BodyType type = body->GetType();
        // A kinematic body stays kinematic when it is let go.
        if (is_static && type != b2_staticBody) {
            // Box2D does not allow a body's type to change while its world is locked in a step, so
            // the wait has to come directly before SetType.
            WAIT_FOR_UNLOCKED_WORLD(GetPhysicsContext().GetPhysicsWorld());
            body->SetType(b2_staticBody);
        } else if (!is_static && type == b2_staticBody) {
            WAIT_FOR_UNLOCKED_WORLD(GetPhysicsContext().GetPhysicsWorld());
            body->SetType(b2_dynamicBody);
        }
    }
}

// [SECTION] Bodies

int lua_PhysicsAddBodyImage(lua_State* state)
{
    constexpr const char* kSignature =
        "PhysicsAddBodyImage( entity_id, image_file, material, offset_x = 0, offset_y = 0, bool centered = "
        "false, bool is_circle = false, material_image_file =  )";
    if (!CheckArgumentCount(state, 2, kSignature)) {
        return 0;
    }
    ZEF::Entity* entity = EntityOrReport(state, kSignature);
    if (!entity) {
        return 0;
    }
    // Arguments from the third on are optional, and each is read only when the count reaches it;
    // otherwise its default stands. To give a later one, a script must fill in those before it.
    const int count = lua_gettop(state);
    const std::string image = ReadString(state, 2, kSignature);
    const std::string material = count >= 3 ? ReadString(state, 3, kSignature) : std::string("wood");
    const float offset_x = count >= 4 ? ReadFloat(state, 4) : 0.0f;
    const float offset_y = count >= 5 ? ReadFloat(state, 5) : 0.0f;
    const bool centered = count >= 6 && ReadBool(state, 6);
    const bool is_circle = count >= 7 && ReadBool(state, 7);
    const std::string material_image = count >= 8 ? ReadString(state, 8, kSignature) : std::string();
    // Loaded in both forms of the call, because this is where the size cap is applied. The form
    // without a material image then passes the file name on and uses these pixels for nothing
    // else.
    const std::shared_ptr<const CachedImage> body_pixels = LoadBodyImage(image, kSignature);
    if (!body_pixels) {
        return 0;
    }
    PhysicsBodySystem* bodies = BodySystem();
    // Without a material image the whole body is made of the one named material. The script gets 0
    // when there is no body system.
    if (material_image.empty()) {
        PushInteger(state, bodies ? bodies->AddPhysicsImage(entity, is_circle, centered, offset_x, offset_y,
                                                            image, material)
                                  : 0);
        return 1;
    }
    const std::shared_ptr<const CachedImage> material_pixels = LoadBodyImage(material_image, kSignature);
    if (!material_pixels) {
        return 0;
    }
    // Both images are tested before any body is made, and each is paired with its file name so
    // that the log names the one that is empty. The script then gets no value at all, not 0.
    for (const auto& [file, pixels] :
         {std::pair{image, body_pixels}, std::pair{material_image, material_pixels}}) {
        if (pixels->GetWidth() <= 0 || pixels->GetHeight() <= 0) {
            logger_error << "LUA - " << kSignature << " - couldn't load image file: " << file << "\n";
            return 0;
        }
    }
    // The material image's colours choose the material pixel by pixel. The named material is
    // passed along with the map.
    const grid::IntMap cell_materials = MaterialsOfColours(*material_pixels);
    PushInteger(state, bodies ? bodies->AddPhysicsImage(entity, is_circle, centered, offset_x, offset_y,
                                                        *body_pixels, material, &cell_materials)
                              : 0);
    return 1;
}

int lua_PhysicsAddBodyCreateBox(lua_State* state)
{
    constexpr const char* kSignature = "PhysicsAddBodyImage( entity_id, material, offset_x, offset_y, width, "
                                       "height, bool centered = false )";
    if (!CheckArgumentCount(state, 6, kSignature)) {
        return 0;
    }
    ZEF::Entity* entity = EntityOrReport(state, kSignature);
    if (!entity) {
        return 0;
    }
    const std::string material = ReadString(state, 2, kSignature);
    const int32_t width = ReadInteger(state, 5);
    const int32_t height = ReadInteger(state, 6);
    // Must come before the cap check: -5 x -5 is 25, which that check would let through. It also
    // keeps a negative size away from the image made below.
    if (width < 1 || height < 1) {
        logger_error << "LUA - " << kSignature << " - width and height <= 0: " << width << ", " << height
                     << "\n";
        return 0;
    }
    if (!IsBodyWithinCap(width, height, kSignature, "a box")) {
        return 0;
    }
    // One opaque white pixel per cell of the box.
    CachedImage box(width, height);
    // The box takes the same path as an image body, with all its pixels opaque so that none of
    // them reads as a gap.
    box.Fill(0xFFFFFFFFu);
    const bool centered = lua_gettop(state) >= 7 && ReadBool(state, 7);
    PhysicsBodySystem* bodies = BodySystem();
    PushInteger(state, bodies ? bodies->AddPhysicsImage(entity, false, centered, ReadFloat(state, 3),
                                                        ReadFloat(state, 4), box, material)
                              : 0);
    return 1;
}

// [SECTION] Joints, forces and the static switch

int lua_PhysicsAddJoint(lua_State* state)
{
    constexpr const char* kSignature =
        "PhysicsAddJoint( entity_id, body_id0, body_id1, offset_x, offset_y, string joint_type )";
    if (!CheckArgumentCount(state, 3, kSignature)) {
        return 0;
    }
    ZEF::Entity* entity = EntityOrReport(state, kSignature);
    if (!entity) {
        return 0;
    }
    const int count = lua_gettop(state);
    Vec2f offset;
    // An offset needs both coordinates. With 4 arguments the lone x is ignored and a null offset
    // is passed below, which differs from passing an offset of (0, 0).
    if (count >= 5) {
        offset = Vec2f(ReadFloat(state, 4), ReadFloat(state, 5));
    }
    const int32_t joint_type =
        count >= 6 ? JOINT_TYPE::FromString(ReadString(state, 6, kSignature)) : JOINT_TYPE::REVOLUTE_JOINT;
    // Joints are breakable unless a seventh argument says otherwise.
    const bool breakable = count >= 7 ? ReadBool(state, 7) : true;
    PhysicsBodySystem* bodies = BodySystem();
    // Without a body system the answer is -1, not the 0 that the functions adding bodies give.
    PushInteger(state,
                bodies ? bodies->AddJointBetweenBodies(entity, ReadInteger(state, 2), ReadInteger(state, 3),
                                                       count >= 5 ? &offset : nullptr, joint_type, breakable)
                       : -1);
    return 1;
}

int lua_PhysicsApplyForce(lua_State* state)
{
    constexpr const char* kSignature = "PhysicsApplyForce( entity_id, float force_x, float force_y )";
    if (!CheckArgumentCount(state, 3, kSignature)) {
        return 0;
    }
    ZEF::Entity* entity = EntityOrReport(state, kSignature);
    if (!entity) {
        return 0;
    }
    // Read once and applied in full to each body that qualifies, not shared out: an entity with 3
    // such bodies gets 3 times the force.
    const b2Vec2 force(ReadFloat(state, 2), ReadFloat(state, 3));
    ZEF::ComponentIterator<PhysicsBodyComponent> it =
        GetGlobalEntityManager()->GetComponentIterator<PhysicsBodyComponent>(entity);
    while (PhysicsBodyComponent* component = it.NextEnabled()) {
        // The alive test comes first because the type test reads through mBody. Testing the type
        // as well as the flag also skips kinematic bodies, whose flag may be false and which Box2D
        // does not move by forces.
        if (!IsBodyAlive(component) || component->is_static ||
            component->mBody->GetType() != b2_dynamicBody) {
            continue;
        }
        // At the centre of mass: a push without a turn.
        ApplyForceToPhysicsBody(entity, component, component->mBody->GetWorldCenter(), force);
    }
    return 0;
}

int lua_PhysicsSetStatic(lua_State* state)
{
    constexpr const char* kSignature = "PhysicsSetStatic( entity_id, bool is_static )";
    if (!CheckArgumentCount(state, 2, kSignature)) {
        return 0;
    }
    // The second argument is read only once the entity is found; an unknown id has been logged by
    // then.
    if (ZEF::Entity* entity = EntityOrReport(state, kSignature)) {
        SetPhysicsBodiesStatic(entity, ReadBool(state, 2));
    }
    return 0;
}

int lua_PhysicsRemoveJoints(lua_State* state)
{
    constexpr const char* kSignature =
        "PhysicsRemoveJoints( world_pos_min_x, world_pos_min_y, world_pos_max_x, world_pos_max_y  )";
    if (!CheckArgumentCount(state, 4, kSignature)) {
        return 0;
    }
    grid::CellBodyWorld* bodies = GetPhysicsContext().bodies;
    if (!bodies) {
        return 0;
    }
    // The corners are converted to Box2D units before they are sorted, as the query works in those
    // units.
    const b2Vec2 a = WorldToBox2D(b2Vec2(ReadFloat(state, 1), ReadFloat(state, 2)));
    const b2Vec2 b = WorldToBox2D(b2Vec2(ReadFloat(state, 3), ReadFloat(state, 4)));
    b2AABB box;
    // Box2D needs the lower bound at or below the upper one on both axes. Sorting each axis lets a
    // script give any two opposite corners: x values 10 and 0 still give a box from 0 to 10.
    box.lowerBound = b2Vec2(std::min(a.x, b.x), std::min(a.y, b.y));
    box.upperBound = b2Vec2(std::max(a.x, b.x), std::max(a.y, b.y));
    JointCollector collector;
    WAIT_FOR_UNLOCKED_WORLD(&bodies->GetPhysicsWorld());
    // The query only collects, and the joints are destroyed after it has ended. Destroying them
    // inside the callback would change the joint lists that it is walking.
    bodies->GetPhysicsWorld().GetWorld()->QueryAABB(&collector, box);
    for (b2Joint* joint : collector.joints) {
        bodies->DestroyJoint(joint);
    }
    return 0;
}

// [SECTION] Loose chunks

int lua_LooseChunk(lua_State* state)
{
    constexpr const char* kSignature =
        "LooseChunk( world_pos_x, world_pos_y, image_filename, [max_durability] )";
    if (!CheckArgumentCount(state, 3, kSignature)) {
        return 0;
    }
    const Vec2f position(ReadFloat(state, 1), ReadFloat(state, 2));
    const std::string file = ReadString(state, 3, kSignature);
    // Without a fourth argument the limit is the largest int32_t, so no durability of that type
    // can lie above it.
    const int32_t limit =
        lua_gettop(state) >= 4 ? ReadInteger(state, 4) : std::numeric_limits<int32_t>::max();
    const std::shared_ptr<const CachedImage> image = LoadBodyImage(file, kSignature);
    if (!image) {
        return 0;
    }
    const int32_t width = image->GetWidth();
    const int32_t height = image->GetHeight();
    if (width <= 0 || height <= 0) {
        logger_error << "LUA - " << kSignature << " - couldn't load image file: " << file << "\n";
        return 0;
    }
    // Both sides must be below 100: an image of 99 x 99 is used whole, while one of 100 x 20 goes
    // on to be cropped.
    if (width < kWholeChunkSide && height < kWholeChunkSide) {
        // The script's position is the image's top left corner, but the chunk is placed by its
        // centre. The halves are whole cells: a width of 15 moves it by 7.
        CreateLooseChunk(position + Vec2f(width / 2, height / 2), *image, limit);
        return 0;
    }
    const OpaqueBox box = FindOpaqueBox(*image);
    // A fully transparent image has no box to crop to, so no chunk is made.
    if (!box.any) {
        logger_error << "image_aabb failed\n";
        return 0;
    }
    // The box includes its last row and column, hence the + 1: columns 10 to 29 are 20 wide.
    const CachedImage cropped =
        image->Crop(box.min_x, box.min_y, box.max_x - box.min_x + 1, box.max_y - box.min_y + 1);
    // The corner of the crop is added back so that the pixels stay where the uncropped image would
    // have put them. With position x 500, min_x 10 and a width of 20, the centre is at 500 + 10 +
    // 10 = 520.
    const Vec2f centre = position + Vec2f(static_cast<float>(box.min_x + cropped.GetWidth() / 2),
                                          static_cast<float>(box.min_y + cropped.GetHeight() / 2));
    CreateLooseChunk(centre, cropped, limit);
    return 0;
}
