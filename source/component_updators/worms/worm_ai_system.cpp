/*
 * Decides each frame where a worm heads and how fast, and writes that into its WormComponent; an
 * entity without one is left alone. A stored prey id that still resolves wins over the random
 * goal; without prey a timed check tries FindPrey and falls back to PickRandomTarget. The water
 * line test, the cocoon and the debug mouse can then overrule the choice, in that order.
 * GiveUpTest runs after the goal is written, so a goal picked there steers the worm from the next
 * frame.
 */
#include "component_updators/worms/worm_ai_system.h"

#include "component_framework/entity_manager_templates.h"
#include "component_framework/entityserializer/entity_loading.h"
#include "component_updators/worms/worm_body.h"
#include "components/creatures/genome_data_component.h"
#include "components/creatures/worm_component.h"
#include "gameplay_utils/contexts/debug_components_context.h"
#include "gameplay_utils/contexts/physics_context.h"
#include "grid/world/grid_world.h"
#include "physics/ray_casts/cell_raytracer.h"
#include "utils/random/random.h"

#include <algorithm>
#include <cmath>

using worms::Vec2f;

namespace {

// A water worm without prey tests the line to its goal on one frame in this many (plus one).
constexpr int32_t kWaterLineTestChance = 60;
// The worm cocoons only when its heading is this slow (squared length).
constexpr float kCocoonStillSquared = 100.0f;
// Resting after giving up lasts this many target-check periods.
constexpr int32_t kRestChecks = 4;
// debug_follow_mouse: the speed is the distance to the mouse divided by this.
constexpr float kMouseSpeedDivisor = 50.0f;

int32_t Whole(float v)
{
    return static_cast<int32_t>(v);
}

// Where the platform mouse points in the world; the origin when the game gives no mouse.
Vec2f MouseInWorld()
{
    const DebugComponentsContext& context = GetDebugComponentsContext();
    return context.mouse_world ? context.mouse_world() : Vec2f(0.0f, 0.0f);
}

// prey is written only on success, so after a miss or a find of the same herd the caller still
// sees null and picks a random goal. The give-up clock restarts with any find.
void FindPrey(ZEF::EntityManager& manager, ZEF::Entity* entity, WormAIComponent& ai, const Vec2f& at,
              int32_t frame, ZEF::Entity*& prey)
{
    const float r = ai.hunt_box_radius;
    ZEF::Entity* found = manager.GetClosestWithTagInBox(at, "mortal", Vec2f(at.x - r, at.y - r),
                                                        Vec2f(at.x + r, at.y + r), entity);
    if (!found) {
        return;
    }
    ai.mGiveUpStarted = frame;
    if (IsSameHerd(manager, entity, found, frame)) {
        ai.mTargetEntityId = 0;
        return;
    }
    ai.mTargetEntityId = static_cast<int32_t>(EntityRegistry::AddEntity(found));
    prey = found;
}

// ReportBite also sets mGiveUpStarted on a bite that hits, so the time counts from the last hit.
void GiveUpTest(ZEF::Entity* entity, WormAIComponent& ai, const WormComponent& worm, const Vec2f& at,
                int32_t frame)
{
    if (ai.mTargetEntityId == 0 || frame - ai.mGiveUpStarted <= ai.give_up_time_frames) {
        return;
    }
    // The longer side of the box counts: from (100, 50) to (130, 90) it is 40, and the prey is
    // dropped when give_up_area_radius is above that.
    const int32_t extent =
        std::max(ai.mGiveUpAreaMaxX - ai.mGiveUpAreaMinX, ai.mGiveUpAreaMaxY - ai.mGiveUpAreaMinY);
    if (ai.give_up_area_radius > static_cast<float>(extent)) {
        WormAISystem::PickRandomTarget(entity, ai, worm);
        ai.mGiveUpStarted = frame;
        // Until this frame UpdateComponent skips FindPrey but still picks random goals. With a
        // check every 60 frames, giving up at frame 1000 keeps the hunt off until 1240.
        ai.mNextHuntTargetCheckFrame = frame + kRestChecks * ai.new_hunt_target_check_every;
    }
    ai.mGiveUpAreaMinX = ai.mGiveUpAreaMaxX = Whole(at.x);
    ai.mGiveUpAreaMinY = ai.mGiveUpAreaMaxY = Whole(at.y);
}

void GrowGiveUpArea(WormAIComponent& ai, const Vec2f& at)
{
    const int32_t x = Whole(at.x);
    const int32_t y = Whole(at.y);
    ai.mGiveUpAreaMinX = std::min(ai.mGiveUpAreaMinX, x);
    ai.mGiveUpAreaMaxX = std::max(ai.mGiveUpAreaMaxX, x);
    ai.mGiveUpAreaMinY = std::min(ai.mGiveUpAreaMinY, y);
    ai.mGiveUpAreaMaxY = std::max(ai.mGiveUpAreaMaxY, y);
}

// The cocoon takes the worm's place. A cocoon file that does not load is reported by the loader, and the
// worm goes all the same: a worm kept alive would retry the load on every still frame.
void Cocoon(ZEF::EntityManager& manager, ZEF::Entity* entity, const WormAIComponent& ai, const Vec2f& at)
{
    LoadEntity(ai.cocoon_entity, &manager, at);
    entity->Kill();
}

} // namespace

// Without genome data on both sides the answer is false, so a creature that has none can be taken
// as prey.
bool IsSameHerd(ZEF::EntityManager& manager, ZEF::Entity* a, ZEF::Entity* b, int32_t frame)
{
    GenomeDataComponent* ga = manager.GetFirstComponent<GenomeDataComponent>(a);
    GenomeDataComponent* gb = manager.GetFirstComponent<GenomeDataComponent>(b);
    return ga && gb && ga->herd_id.Get(frame) == gb->herd_id.Get(frame);
}

void WormAISystem::PickRandomTarget(ZEF::Entity* entity, WormAIComponent& ai, const WormComponent& worm)
{
    ai.mTargetEntityId = 0;
    const Vec2f at = entity->GetPosition();
    const float r = ai.random_target_box_radius;
    for (int32_t i = 0; i < worms::kRandomTargetTries; ++i) {
        const float x = at.x + RandomFloat(-r, r);
        const float y = at.y + RandomFloat(-r, r);
        grid::ICell* cell = worms::CellAt(x, y);
        if (cell && (!worm.is_water_worm || worms::IsSwimmable(cell))) {
            ai.mRandomTarget = Vec2f(x, y);
            return;
        }
    }
}

void WormAISystem::UpdateComponent(ZEF::Entity* entity, WormAIComponent* ai)
{
    WormComponent* worm = mEntityManager->GetFirstComponent<WormComponent>(entity);
    if (!worm) {
        return;
    }
    const int32_t frame = GetPhysicsContext().GetGameFrame();
    const Vec2f at = entity->GetPosition();
    ZEF::Entity* prey = EntityRegistry::GetEntity(static_cast<uint32_t>(ai->mTargetEntityId));
    if (!prey && frame >= ai->mNextTargetCheckFrame) {
        // Moved on even when nothing is found, so that the box search and the random pick run once
        // per period rather than each frame.
        ai->mNextTargetCheckFrame = frame + ai->new_hunt_target_check_every;
        if (frame >= ai->mNextHuntTargetCheckFrame) {
            FindPrey(*mEntityManager, entity, *ai, at, frame, prey);
        }
        if (!prey) {
            PickRandomTarget(entity, *ai, *worm);
        }
    }

    const bool hunting = prey != nullptr;
    worm->mTargetPosition = hunting ? prey->GetPosition() : ai->mRandomTarget;
    worm->mDirectionAdjustSpeed = hunting ? ai->direction_adjust_speed_hunt : ai->direction_adjust_speed;
    grid::GridWorld* world = GetPhysicsContext().grid_world;
    // With prey the line is tested each frame, without it on about one frame in 61; the ray cast
    // stands last so that the cheaper tests can skip it. PickRandomTarget drops the prey id too,
    // but hunting stays true for the rest of this frame.
    if (worm->is_water_worm && world && (hunting || RandomInRange(0, kWaterLineTestChance) == 0) &&
        IsLiquidPathBlocked(world->GetChunkMap(), at, worm->mTargetPosition, nullptr)) {
        PickRandomTarget(entity, *ai, *worm);
        worm->mTargetPosition = ai->mRandomTarget;
        worm->mDirectionAdjustSpeed = ai->direction_adjust_speed;
    }
    worm->mTargetSpeed = ai->speed;
    // The burst writes mSpeed itself, while mTargetSpeed stays at the normal speed. y grows
    // downwards, so -d.y is positive when the worm heads up.
    if (hunting && RandomInRange(0, worms::kBurstChance) == 1) {
        const Vec2f d = worms::Normalised(worm->mTargetVec);
        if (-d.y > worms::kBurstUpwardDot) {
            worm->mSpeed = ai->speed_hunt;
        }
    }
    // Kept squared to match the constant: 100 means a heading of length 10. ReportBite counts
    // cocoon_food_required down and can take it below zero, hence the test for <= 0.
    const float heading = worm->mTargetVec.x * worm->mTargetVec.x + worm->mTargetVec.y * worm->mTargetVec.y;
    if (!hunting && ai->cocoon_food_required <= 0 && !ai->cocoon_entity.empty() &&
        heading < kCocoonStillSquared) {
        Cocoon(*mEntityManager, entity, *ai, at);
        return;
    }
    // Comes after the choices above so that it overrides them. A mouse 500 cells away gives a
    // target speed of 10.
    if (ai->debug_follow_mouse) {
        const Vec2f mouse = MouseInWorld();
        worm->mTargetPosition = mouse;
        worm->mTargetSpeed = std::hypot(mouse.x - at.x, mouse.y - at.y) / kMouseSpeedDivisor;
    }
    GiveUpTest(entity, *ai, *worm, at, frame);
    GrowGiveUpArea(*ai, at);
}
