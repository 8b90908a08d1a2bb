/*
 * Builds a soft body's points and links when its component is added, and looks after it outside
 * the simulation step. The layout is checked against the array limits first; points are then
 * placed, links are built for the body's type, and world joints move their points last. Current
 * and previous positions are written together here, because their difference is the motion the
 * step carries on. The validity check and the joint lookup are shared with the step, so both sides
 * agree on which bodies run and which point a joint holds.
 */
#include "component_updators/physics/verlet_physics_system.h"

#include "component_framework/entity_manager_templates.h"
#include "component_framework/entityserializer/entity_template.h"
#include "component_updators/physics/verlet_sprite.h"
#include "components/physics/verlet_world_joint_component.h"
#include "utils/logger/logger.h"
#include "utils/random/random.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr float kTwoPi = 6.2831855f;

using Vec2 = VerletVec2;

} // namespace

// [SECTION] Link layouts

void BuildChainLinks(VerletPhysicsComponent& c)
{
    for (int32_t k = 0; k + 1 < c.num_points; ++k) {
        c.links[k] = {static_cast<unsigned>(k), static_cast<unsigned>(k + 1), c.resting_distance};
    }
    for (int32_t i = 0; i < c.num_points; ++i) {
        c.dampenings[i] = c.velocity_dampening;
    }
    // Without points the subtraction gives -1, which IsVerletBodyValid would reject; the lower
    // bound makes it 0.
    c.num_links = std::max(0, c.num_points - 1);
}

// Point i owns two fixed slots: 2 * i links it to the right and 2 * i + 1 downward. With width 3
// and two rows, point 1 fills slot 2 with (1, 2) and slot 3 with (1, 4). The last column has no
// right link and the last row no downward one; their slots are not written but still count in
// num_links. The width must be at least 1, which LayoutFits checks beforehand.
void BuildClothLinks(VerletPhysicsComponent& c)
{
    const int32_t w = c.width;
    const int32_t rows = c.num_points / w;
    for (int32_t r = 0; r < rows; ++r) {
        for (int32_t col = 0; col < w; ++col) {
            const int32_t i = r * w + col;
            if (col < w - 1) {
                c.links[2 * i] = {static_cast<unsigned>(i), static_cast<unsigned>(i + 1), c.resting_distance};
            }
            if (r < rows - 1) {
                c.links[2 * i + 1] = {static_cast<unsigned>(i), static_cast<unsigned>(i + w),
                                      c.resting_distance};
            }
            // The first column hangs still; columns further out flutter more.
            c.dampenings[i] =
                (1.0f - c.velocity_dampening) / static_cast<float>(col + 1) + c.velocity_dampening;
        }
    }
    c.num_links = 2 * rows * w;
}

// Point 0 is the hub and points 1 to m form the ring. Spokes, cross links, edges and the longer
// ring links are appended in turn, and their total must match VerletLinksNeeded: for m = 8 that is
// 8 + 4 + 8 + 24 = 44.
void BuildBlobLinks(VerletPhysicsComponent& c)
{
    const int32_t m = c.num_points - 1;
    for (int32_t i = 0; i < c.num_points; ++i) {
        c.dampenings[i] = c.velocity_dampening;
    }
    if (m < 1) {
        c.num_links = 0;
        return;
    }
    const float rd = c.resting_distance;
    // The arc between two ring neighbours: the circumference at radius rd divided by m. Links that
    // reach further round the ring use multiples of it.
    const float e = rd * kTwoPi / static_cast<float>(m);
    int32_t l = 0;
    auto add = [&c, &l](int32_t a, int32_t b, float length) {
        c.links[l++] = {static_cast<unsigned>(a), static_cast<unsigned>(b), length};
    };
    for (int32_t i = 1; i <= m; ++i) {
        add(i, 0, rd);
    }
    // Half the ring, rounded up, so that the far end stops exactly at m: for m = 8 points 1 to 4
    // meet 5 to 8, for m = 7 points 1 to 4 meet 4 to 7.
    const int32_t h = static_cast<int32_t>(std::ceil(static_cast<float>(m) * 0.5f));
    for (int32_t i = 1; i <= h; ++i) {
        add(i, m / 2 + i, 2.0f * rd);
    }
    for (int32_t j = 1; j < m; ++j) {
        add(j, j + 1, e);
    }
    add(m, 1, e);
    for (const int32_t reach : {2, 3, 5}) {
        for (int32_t k = 1; k <= m; ++k) {
            add(k, (k + reach) % m, static_cast<float>(reach) * e);
        }
    }
    c.num_links = l;
}

// Has to follow the builders' counts, since LayoutFits relies on it before they write into the
// fixed link array. Cloth counts whole rows only: 10 points of width 3 give 3 rows and 18 slots.
int32_t VerletLinksNeeded(const VerletPhysicsComponent& c)
{
    switch (c.type) {
    case VERLET_TYPE::CHAIN:
        return std::max(0, c.num_points - 1);
    case VERLET_TYPE::CLOTH:
        return c.width >= 1 ? 2 * (c.num_points / c.width) * c.width : 0;
    case VERLET_TYPE::BLOB: {
        const int32_t m = c.num_points - 1;
        return m < 1 ? 0 : 5 * m + (m + 1) / 2;
    }
    default:
        return 0;
    }
}

bool IsVerletBodyValid(const VerletPhysicsComponent& c)
{
    if (c.num_points < 0 || c.num_points > kVerletMaxPoints || c.num_links < 0 ||
        c.num_links > kVerletMaxLinks || c.width < 1) {
        return false;
    }
    // The count is known not to be negative here, so the cast is exact; a body without points
    // passes only if it has no links.
    const auto n = static_cast<unsigned>(c.num_points);
    for (int32_t l = 0; l < c.num_links; ++l) {
        if (c.links[l].i >= n || c.links[l].j >= n) {
            return false;
        }
    }
    return true;
}

// With 20 points, index 50 gives 19. Callers must test for -1 before indexing.
int32_t VerletJointPoint(const VerletPhysicsComponent& c, int32_t verlet_point_index)
{
    if (c.num_points <= 0 || verlet_point_index < 0) {
        return -1;
    }
    return std::min(verlet_point_index, c.num_points - 1);
}

// [SECTION] Body construction

namespace {

bool LayoutFits(const VerletPhysicsComponent& c)
{
    // The point limit is tested before VerletLinksNeeded multiplies the count, so a huge value
    // cannot overflow there.
    return c.num_points >= 0 && c.num_points <= kVerletMaxPoints && c.width >= 1 &&
           VerletLinksNeeded(c) <= kVerletMaxLinks;
}

// Equal current and previous positions let the body start at rest. With a width of 1 the points
// hang in one column, resting_distance apart.
void PlaceGrid(VerletPhysicsComponent& c, const Vec2& origin)
{
    const int32_t rows = c.num_points / c.width;
    for (int32_t r = 0; r < rows; ++r) {
        for (int32_t col = 0; col < c.width; ++col) {
            const int32_t i = r * c.width + col;
            c.positions[i] = c.positions_prev[i] =
                Vec2(origin.x + static_cast<float>(col) * c.resting_distance,
                     origin.y + static_cast<float>(r) * c.resting_distance);
            c.masses[i] = RandomFloat(c.mass_min, c.mass_max);
        }
    }
}

// The ring's radius is the rest length of the spokes, so they start unstretched. With m = 4, point
// 1 sits straight below the hub and point 4 to its right. Masses are left as PlaceGrid drew them.
void PlaceCircle(VerletPhysicsComponent& c, const Vec2& origin)
{
    if (c.num_points < 1) {
        return;
    }
    c.positions[0] = c.positions_prev[0] = origin;
    const int32_t m = c.num_points - 1;
    for (int32_t k = 1; k <= m; ++k) {
        const float a = static_cast<float>(k) * kTwoPi / static_cast<float>(m);
        c.positions[k] = c.positions_prev[k] =
            Vec2(origin.x + c.resting_distance * std::cos(a), origin.y + c.resting_distance * std::sin(a));
    }
}

} // namespace

void VerletPhysicsSystem::OnComponentAddedToEntity(ZEF::Entity* entity, VerletPhysicsComponent* c)
{
    const Vec2 origin = entity->GetPosition();
    c->m_position_previous = origin;
    if (!LayoutFits(*c)) {
        logger_error << "VerletPhysicsComponent refused: " << c->num_points << " points of width " << c->width
                     << " need more than " << kVerletMaxPoints << " points or " << kVerletMaxLinks
                     << " links in " << GetEntityFilename(entity) << "\n";
        // Leaves an empty body that passes IsVerletBodyValid, so the refusal is logged here and
        // not again on each update.
        c->num_points = 0;
        c->num_links = 0;
        c->width = 1;
        return;
    }
    // Blobs need this too, although PlaceCircle replaces the positions: the masses are set here.
    PlaceGrid(*c, origin);
    switch (c->type) {
    case VERLET_TYPE::CHAIN:
        BuildChainLinks(*c);
        break;
    case VERLET_TYPE::CLOTH:
        BuildClothLinks(*c);
        c->sprite = new VerletSprite(c->cloth_sprite_z_index);
        c->AddAutoDeleter(c->sprite);
        break;
    case VERLET_TYPE::BLOB:
        BuildBlobLinks(*c);
        PlaceCircle(*c, origin);
        break;
    default:
        break;
    }
    ZEF::ComponentIterator<VerletWorldJointComponent> joints =
        mEntityManager->GetComponentIterator<VerletWorldJointComponent>(entity);
    // Joints come after the layout, which would otherwise overwrite them. Setting the previous
    // position as well keeps the pinned point from starting with a jerk.
    while (VerletWorldJointComponent* joint = joints.NextEnabled()) {
        const int32_t k = VerletJointPoint(*c, joint->verlet_point_index);
        if (k >= 0) {
            c->positions[k] = c->positions_prev[k] = joint->world_position;
        }
    }
}

// Shifting both position arrays by the same amount keeps each point's displacement, so a teleport
// does not fling the body. The count is clamped because a script may have changed it.
void VerletPhysicsSystem::OnMessage(ZEF::Entity* /*entity*/, VerletPhysicsComponent* c,
                                    Message_Teleported* message)
{
    const Vec2 d(message->to.x - message->from.x, message->to.y - message->from.y);
    const int32_t n = std::clamp(c->num_points, 0, kVerletMaxPoints);
    for (int32_t i = 0; i < n; ++i) {
        c->positions[i] = Vec2(c->positions[i].x + d.x, c->positions[i].y + d.y);
        c->positions_prev[i] = Vec2(c->positions_prev[i].x + d.x, c->positions_prev[i].y + d.y);
    }
}

void VerletPhysicsSystem::PostUpdate()
{
    mForcePoints.clear();
    ComponentUpdator::PostUpdate();
}

void VerletPhysicsSystem::UpdateComponent(ZEF::Entity* entity, VerletPhysicsComponent* c)
{
    // Scripts may have set the counts or links since the body was made; such a body is not stepped.
    if (!IsVerletBodyValid(*c)) {
        logger_error << "VerletPhysicsComponent refused: its counts or links lie outside its points in "
                     << GetEntityFilename(entity) << "\n";
        return;
    }
    // DrawCloth runs inside the jobs; the upload waits for this serial walk.
    if (c->type == VERLET_TYPE::CLOTH && c->sprite) {
        c->sprite->Upload();
    }
}
