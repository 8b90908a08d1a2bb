/*
 * Steers a walking creature through its left and right buttons, which also hold its direction from
 * one update to the next. Each update reads the direction back from the buttons, lets the wall box
 * flip it and the floor box clear it, may draw a new one while the creature stands, and then
 * writes the buttons again. One counter, mChangingDirectionCounter, times both the push against a
 * wall and the pause before a turn, so a change to one use affects the other.
 */
#include "component_updators/creatures/controller_goomba_ai_system.h"

#include "component_framework/entity_manager_templates.h"
#include "components/player/controls_component.h"
#include "gameplay_utils/contexts/physics_context.h"
#include "physics/ray_casts/cell_raytracer.h"
#include "utils/logger/logger.h"
#include "utils/random/random.h"

#include <algorithm>

namespace {

using Vec2f = kuvo::math::CVector2<float>;

// The box of the component's bounds ahead of the creature: x mirrored by the direction.
bool GroundAhead(const CellRaytracer& tracer, const Vec2f& at, int32_t d, float min_x, float max_x,
                 float min_y, float max_y)
{
    const float s = static_cast<float>(d);
    return IsGroundInBox(tracer, Vec2f(at.x + s * min_x, at.y + min_y),
                         Vec2f(at.x + s * max_x, at.y + max_y));
}

} // namespace

bool IsGroundInBox(const CellRaytracer& tracer, const Vec2f& a, const Vec2f& b)
{
    GridChunkMap* cells = tracer.GetChunkMap();
    if (!cells) {
        return false;
    }
    // A mirrored box arrives with its x ends swapped: at x 100 with bounds 5 to 10 and direction
    // -1 the corners are 95 and 90, and sorting gives columns 90 to 95. Unsorted, the loops would
    // find nothing.
    const int32_t x0 = static_cast<int32_t>(std::min(a.x, b.x));
    const int32_t x1 = static_cast<int32_t>(std::max(a.x, b.x));
    const int32_t y0 = static_cast<int32_t>(std::min(a.y, b.y));
    const int32_t y1 = static_cast<int32_t>(std::max(a.y, b.y));
    for (int32_t y = y0; y <= y1; ++y) {
        for (int32_t x = x0; x <= x1; ++x) {
            if (GetGroundCell(cells, x, y)) {
                return true;
            }
        }
    }
    return false;
}

int32_t ControllerGoombaAISystem::CurrentDirection(ZEF::Entity* entity) const
{
    int32_t d = 0;
    ZEF::ComponentIterator<ControlsComponent> it =
        mEntityManager->GetComponentIterator<ControlsComponent>(entity);
    while (ControlsComponent* controls = it.NextEnabled()) {
        d += (controls->mButtonDownRight ? 1 : 0) - (controls->mButtonDownLeft ? 1 : 0);
    }
    return d;
}

int32_t ControllerGoombaAISystem::TestBoxes(ZEF::Entity* entity, ControllerGoombaAIComponent* c,
                                            int32_t d) const
{
    const Vec2f at = entity->GetPosition();
    if (c->check_wall_detection && d != 0 &&
        GroundAhead(*mCollisionChecker, at, d, c->wall_detection_aabb_min_x, c->wall_detection_aabb_max_x,
                    c->wall_detection_aabb_min_y, c->wall_detection_aabb_max_y)) {
        // With wall_hit_wait 10 and the counter at 0, eleven updates at the wall raise it to 11
        // and the twelfth turns the creature.
        if (c->mChangingDirectionCounter > c->wall_hit_wait) {
            d = -d;
            c->mChangingDirectionCounter = 0;
        } else {
            ++c->mChangingDirectionCounter;
        }
    }
    // Runs after the wall test, so a direction just flipped is checked for floor too. Without a
    // chunk map no ground is found, which stops the creature here.
    if (c->check_floor_detection && d != 0 &&
        !GroundAhead(*mCollisionChecker, at, d, c->floor_detection_aabb_min_x, c->floor_detection_aabb_max_x,
                     c->floor_detection_aabb_min_y, c->floor_detection_aabb_max_y)) {
        d = 0;
    }
    return d;
}

void ControllerGoombaAISystem::PressButtons(ZEF::Entity* entity, int32_t d) const
{
    const int32_t frame = GetPhysicsContext().GetGameFrame();
    ZEF::ComponentIterator<ControlsComponent> it =
        mEntityManager->GetComponentIterator<ControlsComponent>(entity);
    while (ControlsComponent* controls = it.NextEnabled()) {
        // A button that stays held keeps the frame it went down.
        if (d < 0 && !controls->mButtonDownLeft) {
            controls->mButtonFrameLeft = frame;
        }
        if (d > 0 && !controls->mButtonDownRight) {
            controls->mButtonFrameRight = frame;
        }
        controls->mButtonDownLeft = d < 0;
        controls->mButtonDownRight = d > 0;
    }
}

void ControllerGoombaAISystem::UpdateComponent(ZEF::Entity* entity, ControllerGoombaAIComponent* c)
{
    if (entity->IsKilled()) {
        return;
    }
    int32_t d = CurrentDirection(entity);
    if (!mCollisionChecker) {
        logger << "BUG BUG BUG! mCollisionChecker = NULL\n";
    } else {
        d = TestBoxes(entity, c, d);
    }
    if (d == 0 && c->auto_turn_around_enabled) {
        // -1 marks a pause not yet drawn. With a wait of 50 and a draw of 30 the counter passes 50
        // on the 22nd standing update, which picks a side; the reset and the increment below then
        // leave it at 1.
        if (c->mChangingDirectionCounter == -1) {
            c->mChangingDirectionCounter = RandomInRange(0, c->wait_to_turn_around);
        }
        if (c->mChangingDirectionCounter > c->wait_to_turn_around) {
            d = RandomInRange(0, 1) == 1 ? 1 : -1;
            c->mChangingDirectionCounter = 0;
        }
        ++c->mChangingDirectionCounter;
    }
    PressButtons(entity, d);
}
