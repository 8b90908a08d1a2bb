/*
 * Builds a ragdoll from cached part pictures and steers an entity by the result. LoadRagdoll keeps
 * one slot per part in the body list, null where creation failed, so that a joint's part numbers
 * find their bodies at first + number. That numbering must last through marking, joining and
 * pushing, so DropFailedParts closes the gaps last. The picture data belongs to the ragdoll cache
 * and is shared between calls, the stained pictures being redrawn in place. UpdateComponent works
 * apart from this and only reads the first body's transform.
 */
#include "component_updators/physics/physics_ragdoll_system.h"

#include "component_framework/entity.h"
#include "gameplay_utils/contexts/physics_context.h"
#include "grid/cells/cell.h"
#include "grid/cells/cell_factory.h"
#include "grid/cells/serialize_material.h"
#include "physics/bridge/physics_bridge.h"
#include "physics/cell_bodies/cell_body_world.h"
#include "physics/rigid_bodies/box2d_converts.h"
#include "physics/rigid_bodies/physics_world.h"
#include "utils/logger/logger.h"
#include "utils/random/random.h"

#include <algorithm>
#include <box2d/b2_body.h>
#include <box2d/b2_fixture.h>
#include <cmath>

namespace {

using Vec2 = kuvo::math::CVector2<float>;

// In Box2D's unit, a share of the spin lost per second: 0.05 takes off about 5 percent each
// second.
constexpr float kRagdollAngularDamping = 0.05f;
constexpr float kStiffJointShare = 0.75f;

// Each colour byte of the part moves towards the stain's by the stain's alpha; the alpha stays.
void MapStains(RagdollPart& part, const RagdollImage& stains, bool mirrored)
{
    const int32_t w = part.image->GetWidth();
    for (int32_t y = part.min_y; y <= part.max_y; ++y) {
        for (int32_t x = part.min_x; x <= part.max_x; ++x) {
            const uint32_t p = part.image->GetData()[x + y * w];
            // Empty pixels are never written. The set of filled pixels is fixed per part and lies
            // inside its box, so each call overwrites every stained pixel the previous ragdoll
            // left.
            if (p == 0) {
                continue;
            }
            // The part's picture was already mirrored when it was loaded, the stains were not, so
            // they are read from the opposite column: with a width of 8, x = 1 takes column 6.
            const uint32_t q = stains.GetData()[(mirrored ? w - 1 - x : x) + y * w];
            const float k = static_cast<float>(q >> 24) / 255.0f;
            uint32_t out = p & 0xFF000000u;
            for (int32_t shift = 0; shift < 24; shift += 8) {
                const float c = static_cast<float>((p >> shift) & 0xffu) / 255.0f;
                const float d = static_cast<float>((q >> shift) & 0xffu) / 255.0f;
                // For example, a part byte of 100 under a stain byte of 200 with stain alpha 128
                // gives 100 + 100 * 128 / 255, stored as 150.
                const float mixed = std::clamp(c + (d - c) * k, 0.0f, 1.0f);
                out |= (static_cast<uint32_t>(mixed * 255.0f) & 0xffu) << shift;
            }
            part.stained_image->GetData()[x + y * w] = out;
        }
    }
}

// The returned reference is to a picture the cached part owns; a stained one lasts only until the
// same cache entry is stained again.
const RagdollImage& ChooseImage(RagdollPart& part, size_t index, const RagdollRequest& request)
{
    if (!request.stains) {
        return *part.image;
    }
    // MapStains indexes both pictures with the part's width, so any other size would read the
    // wrong pixels or run past the end.
    if (request.stains->GetWidth() == part.image->GetWidth() &&
        request.stains->GetHeight() == part.image->GetHeight()) {
        MapStains(part, *request.stains, request.facing <= 0.0f);
        return *part.stained_image;
    }
    // Reported for the first part only, so a ragdoll whose parts all differ in size logs one line,
    // not one per part.
    if (index == 0) {
        logger_error
            << "Ragdoll sprite stain mapping requires equal sizes for ragdoll images and sprite reference "
               "frame ('stand' frame 0) in '"
            << request.file << "'"
            << "\n";
    }
    return *part.image;
}

// Parts never collide with one another (group -1), nor count as ground.
void MarkRagdollBody(b2Body* body)
{
    if (grid::PhysicsBridge* bridge = GetPhysicsBridge(body)) {
        bridge->mRagdoll = 1;
        bridge->mRagdollRots = 1;
        SetCellsPlatformType(bridge, 0);
    }
    for (b2Fixture* fixture = body->GetFixtureList(); fixture; fixture = fixture->GetNext()) {
        b2Filter filter = fixture->GetFilterData();
        // Every ragdoll uses the same group, so under Box2D's default filter the parts of two
        // different ragdolls pass through each other too.
        filter.groupIndex = -1;
        fixture->SetFilterData(filter);
    }
}

// Keeps one point per part, not per joint. Starting empty, a first joint of parts 0 and 1 fills
// entry 0 and a second one entry 1; further joints of that pair overwrite entry 1. Parts skipped
// by a resize hold (0, 0) until a joint reaches them.
void StoreJointPosition(std::vector<Vec2>& positions, const RagdollJointPoint& joint, const Vec2& at)
{
    const auto a = static_cast<size_t>(joint.part_a);
    const auto b = static_cast<size_t>(joint.part_b);
    size_t index = b;
    if (a >= positions.size()) {
        positions.resize(a + 1, Vec2(0.0f, 0.0f));
        index = a;
    } else if (b >= positions.size()) {
        positions.resize(b + 1, Vec2(0.0f, 0.0f));
    }
    positions[index] = at;
}

// The push's draws, like the joint kind's, come from the engine generators, which step the random stream
// of the system whose pass or message handler the death runs in.
void Push(const std::vector<b2Body*>& bodies, const RagdollRequest& request)
{
    const Vec2& v = request.impulse_velocity;
    const Vec2& f = request.force;
    // Returns before any draw, so a death without a push leaves the random stream untouched here.
    if (v.x == 0.0f && v.y == 0.0f && f.x == 0.0f && f.y == 0.0f) {
        return;
    }
    const double spread = GetPhysicsContext().ragdoll_impulse_randomness;
    const Vec2 hit = WorldToBox2D(request.hit_position);
    // Drawn once for the whole ragdoll: either every part takes the force at the hit point or each
    // takes it at its own centre of mass.
    const bool at_hit = RandomInRange(0, 1) == 0;
    for (b2Body* body : bodies) {
        if (!body) {
            continue;
        }
        const float m = body->GetMass();
        const float s = Box2DToWorldScale(m);
        // The two axes are varied separately, so the direction changes as well as the strength.
        // With a spread of 0.2 each factor lies between 0.8 and 1.2.
        const double r1 = RandomDouble(-spread, spread);
        const double r2 = RandomDouble(-spread, spread);
        const Vec2 impulse = WorldToBox2DScale(
            Vec2(static_cast<float>(v.x * s * (1.0 + r1)), static_cast<float>(v.y * s * (1.0 + r2))));
        // Applied through the centre of mass, the impulse moves the part without spinning it; the
        // last argument wakes a sleeping body.
        body->ApplyLinearImpulse(b2Vec2(impulse.x, impulse.y), body->GetWorldCenter(), true);
        const Vec2 force = WorldToBox2DScale(Vec2(f.x * m, f.y * m));
        ApplyForce(body, b2Vec2(force.x, force.y), at_hit ? b2Vec2(hit.x, hit.y) : body->GetWorldCenter(),
                   true);
    }
}

// Removes the parts whose body was not made, each by moving the last part into its place. The joint
// positions, kept per part, move with their bodies, so that entry i still belongs to body first + i.
void DropFailedParts(std::vector<b2Body*>& bodies, size_t first, size_t parts, std::vector<Vec2>* positions)
{
    if (std::find(bodies.begin() + static_cast<std::ptrdiff_t>(first), bodies.end(), nullptr) ==
        bodies.end()) {
        return;
    }
    // Only parts that a joint stored have a point, so the list is padded until every part number
    // can be indexed.
    if (positions && positions->size() < parts) {
        positions->resize(parts, Vec2(0.0f, 0.0f));
    }
    size_t count = parts;
    // The index stays put after a move, because the body moved in may be null as well. From A,
    // null, C, null: the last null lands in slot 1, then C does, leaving A, C.
    for (size_t i = 0; i < count;) {
        if (bodies[first + i]) {
            ++i;
            continue;
        }
        --count;
        bodies[first + i] = bodies[first + count];
        if (positions) {
            (*positions)[i] = (*positions)[count];
            // Erased by index, not popped, because the caller's list may be longer than the number
            // of parts.
            positions->erase(positions->begin() + static_cast<std::ptrdiff_t>(count));
        }
        bodies.pop_back();
    }
}

// The pointer is compared and never followed, so one whose body is already destroyed may be
// passed.
bool IsBodyInWorld(const b2Body* body)
{
    const grid::CellBodyWorld* world = GetPhysicsContext().bodies;
    if (!world || !body) {
        return false;
    }
    const std::vector<b2Body*>& bodies = world->GetBodies();
    return std::find(bodies.begin(), bodies.end(), body) != bodies.end();
}

} // namespace

void SetCellsPlatformType(grid::PhysicsBridge* bridge, int32_t value)
{
    if (!bridge) {
        return;
    }
    for (grid::CSolidCell* cell : bridge->mCells) {
        if (cell) {
            cell->SetPlatformType(value);
        }
    }
}

// New bodies are appended after those the caller already has; the early returns leave the list as
// it was.
void PhysicsRagdollSystem::LoadRagdoll(const RagdollRequest& request, std::vector<b2Body*>& bodies)
{
    if (!IsRagdollFileName(request.file)) {
        logger_error << "PhysicsRagdollSystem::LoadRagdoll - trying to load ragdoll that's not .txt file: "
                     << request.file << "\n";
        return;
    }
    grid::CellBodyWorld* world = GetPhysicsContext().bodies;
    const CellFactory* materials = grid::GetMaterialRegistry();
    // Never null: a file that cannot be read gives data with no parts, and so no bodies.
    RagdollData* data = GetRagdollData(request.file, request.facing);
    // An unknown material (the registry logs it) makes no bodies rather than index past the materials.
    const int32_t material = materials ? materials->GetType(request.material) : -1;
    if (!world || material < 0) {
        return;
    }
    const int32_t px = static_cast<int32_t>(request.position.x);
    const int32_t py = static_cast<int32_t>(request.position.y);
    const size_t first = bodies.size();
    bodies.resize(first + data->parts.size(), nullptr);
    // After the loop these hold the last part's offset, which then places every joint, so the
    // parts' pictures need to share one size. With 20 by 30 pictures at (100, 200) the offset is
    // (-10, -15) and each body's corner is (90, 185).
    int32_t ox = 0;
    int32_t oy = 0;
    for (size_t i = 0; i < data->parts.size(); ++i) {
        RagdollPart& part = data->parts[i];
        ox = -(part.image->GetWidth() / 2);
        oy = -(part.image->GetHeight() / 2);
        const RagdollImage& image = ChooseImage(part, i, request);
        b2Body* body = world->CreatePhysicsBody(px + ox, py + oy, part.mask, material, false, &image);
        bodies[first + i] = body;
        if (body) {
            MarkRagdollBody(body);
        }
    }
    // One draw for the whole ragdoll, so its joints are all of one kind, stiff in about three
    // ragdolls of four. It is made even when no joints are wanted.
    const int32_t kind = RandomFloat(0.0f, 1.0f) < kStiffJointShare ? kRagdollStiffJoint : kRagdollFreeJoint;
    if (request.create_joints || request.joint_positions) {
        for (const RagdollJointPoint& joint : data->joints) {
            // The half moves the point to the middle of the cell: with the offset above, joint
            // pixel (4, 6) is stored as (94.5, 191.5) and the joint is made at (94, 191).
            const Vec2 at(static_cast<float>(joint.x + ox + px) + 0.5f,
                          static_cast<float>(joint.y + oy + py) + 0.5f);
            if (request.joint_positions) {
                StoreJointPosition(*request.joint_positions, joint, at);
            }
            b2Body* a = bodies[first + static_cast<size_t>(joint.part_a)];
            b2Body* b = bodies[first + static_cast<size_t>(joint.part_b)];
            // A joint needs both bodies; its position was stored regardless, and DropFailedParts
            // later discards the entries of failed parts.
            if (request.create_joints && a && b) {
                a->SetAngularDamping(kRagdollAngularDamping);
                b->SetAngularDamping(kRagdollAngularDamping);
                world->CreateJointAtPoint(a, b, at.x - 0.5f, at.y - 0.5f, kind, true);
            }
        }
    }
    // Only the bodies made by this call are copied, so those already in the caller's list are not
    // pushed.
    Push(std::vector<b2Body*>(bodies.begin() + static_cast<std::ptrdiff_t>(first), bodies.end()), request);
    DropFailedParts(bodies, first, data->parts.size(), request.joint_positions);
}

void PhysicsRagdollSystem::UpdateComponent(ZEF::Entity* entity, PhysicsRagdollComponent* c)
{
    // The world's list is asked first because the component's pointer can outlive its body.
    if (!c->bodies || c->bodies->empty() || !IsBodyInWorld(c->bodies->front())) {
        return;
    }
    const b2Body* body = c->bodies->front();
    // This is the body's origin, not its centre of mass.
    const b2Vec2 at = Box2DToWorld(body->GetPosition());
    entity->SetPosition(Vec2(at.x, at.y));
    entity->SetRotationAngle(body->GetAngle());
}
