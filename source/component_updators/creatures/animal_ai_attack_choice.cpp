// The attack decision: reach, view angle, sight lines and projectile arcs for each kind of attack the
// animal has, then the attack state it pushes.

#include "component_framework/entity_manager_templates.h"
#include "component_framework/entityserializer/entity_template.h"
#include "component_updators/creatures/animal_ai_system.h"
#include "components/damage/damage_model_component.h"
#include "components/path_finding/path_finding_component.h"
#include "components/physics/physics_image_shape_component.h"
#include "components/physics/velocity_component.h"
#include "components/projectiles/projectile_component.h"
#include "gameplay_utils/contexts/physics_context.h"
#include "gameplay_utils/queries/entity_queries.h"
#include "gameplay_utils/queries/game_effect_queries.h"
#include "gameplay_utils/queries/hitbox_queries.h"
#include "gameplay_utils/services/launch_velocity.h"
#include "gameplay_utils/services/path_services.h"
#include "grid/cells/cell.h"
#include "grid/path_finding/path_finding_grid.h"
#include "grid/world/grid_world.h"
#include "physics/ray_casts/cell_raytracer.h"
#include "utils/random/random.h"

#include <cmath>

namespace {

using Vec2f = kuvo::math::CVector2<float>;

constexpr int32_t kFirstSightAlertFrames = 24;
constexpr int32_t kMeleeStateFrames = 30;
constexpr int32_t kRangedStateFrames = 60;
constexpr int32_t kLandingStateFrames = 30;
constexpr int32_t kGiveUpAfterAttackFrames = 60;
constexpr int32_t kHesitationFrames = 2;
constexpr int32_t kHesitationChancePercent = 50;
constexpr int32_t kFollowAfterSwitchFrames = 15;
constexpr float kLandingProbe = 50.0f;
constexpr int32_t kArcSamples = 50;
constexpr float kDegreesToRadians = 0.017453292f;
constexpr float kFullView = 90.0f;

// What the attack decision found possible.
struct AttackOptions
{
    // Several of these can be true at once; TryStartAttack picks one in the order melee, dash,
    // landing, ranged.
    bool melee = false;
    bool dash = false;
    bool ranged = false;
    bool landing = false;
    // Set by the mere presence of an enabled AIAttackComponent, even if none qualifies.
    bool has_extra = false;
    int32_t extra_duration = 0;
    std::string projectile_file;
};

// Drops the fraction towards zero, so 3.7 becomes 3 and -3.7 becomes -3.
Vec2f AttackWhole(const Vec2f& p)
{
    return Vec2f(static_cast<float>(static_cast<int32_t>(p.x)),
                 static_cast<float>(static_cast<int32_t>(p.y)));
}

float AttackLength(const Vec2f& v)
{
    return std::sqrt(v.x * v.x + v.y * v.y);
}

// The angle is in radians and the range in degrees to either side of the horizontal. A range of 45
// admits angles up to about 0.785. From 90 upwards the test always passes, as the caller's angles
// never go beyond straight up or down.
bool InView(float sight_angle, float range_deg)
{
    return !(range_deg < kFullView) || std::fabs(sight_angle) <= range_deg * kDegreesToRadians;
}

// Without a grid world nothing counts as hit, so the line is taken as clear. Callers with no
// material to ignore pass -1.
bool CellRayHits(const Vec2f& from, const Vec2f& to, int32_t ignored_material)
{
    grid::GridWorld* world = GetPhysicsContext().grid_world;
    if (!world) {
        return false;
    }
    CellRaytracer tracer(world->GetChunkMap());
    Vec2f hit;
    return tracer.Raytrace(from, to, hit, true, ignored_material);
}

// Where a grid line from `from` towards `to` stops at a blocking node; false when nothing blocks.
bool GridLineStops(const Vec2f& from, const Vec2f& to, Vec2f& stop)
{
    // Without a grid the answer is false and stop stays untouched. The landing probe then finds no
    // ground, so no landing shot is possible.
    grid::PathFindingGrid* path_grid = GetLivePathFindingGrid();
    if (!path_grid) {
        return false;
    }
    grid::PathFindingRay ray;
    ray.x0 = static_cast<int32_t>(from.x);
    ray.y0 = static_cast<int32_t>(from.y);
    ray.x1 = static_cast<int32_t>(to.x);
    ray.y1 = static_cast<int32_t>(to.y);
    ray.test_solid = false;
    const grid::PathFindingRayResult result = path_grid->FindPath(ray);
    stop = Vec2f(static_cast<float>(result.stop_x), static_cast<float>(result.stop_y));
    return !result.reached_end;
}

// The animal's extra attacks that qualify now; the last one wins.
void ChooseExtraAttack(ZEF::EntityManager* entities, ZEF::Entity* entity, AnimalAIComponent* c, int32_t frame,
                       float distance, float sight_angle, AttackOptions& o)
{
    // Cleared first, so that -1 after the loop means no extra attack qualified in this call.
    c->mSelectedMultiAttack = -1;
    int32_t number = 0;
    ZEF::ComponentIterator<AIAttackComponent> it = entities->GetComponentIterator<AIAttackComponent>(entity);
    while (AIAttackComponent* attack = it.NextEnabled()) {
        o.has_extra = true;
        // The chance is drawn only once the cooldown and the distance have passed; reordering
        // these tests changes how many random numbers are used.
        const bool qualifies = frame >= attack->mNextFrameUsable && attack->min_distance <= distance &&
                               distance <= attack->max_distance &&
                               RandomInRange(0, 100) <= attack->use_probability &&
                               InView(sight_angle, attack->angular_range_deg);
        if (qualifies) {
            c->mSelectedMultiAttack = number;
            o.extra_duration = attack->state_duration_frames;
            // Landing accumulates over all qualifying attacks, while the number, duration and
            // projectile file are overwritten by each later one.
            o.landing = o.landing || attack->attack_landing_ranged_enabled;
            o.ranged = true;
            o.projectile_file = attack->attack_ranged_entity_file;
        }
        // Counts the attacks that fail as well, so the selected number is a position among all
        // enabled AIAttackComponents. With three enabled and only the last qualifying, it is 2.
        ++number;
    }
}

// Landing shots need ground within 50 pixels below and a clear line from there to the target.
bool CanLandAndShoot(const Vec2f& at, const Vec2f& eye_offset, const Vec2f& eye, const Vec2f& target)
{
    // The probe runs downwards, as y grows towards the ground: from y 200 it reaches y 250. If it
    // stops at 230, the line to the target starts at 230 plus the eye offset, where the eye would
    // be after landing.
    Vec2f ground;
    if (!GridLineStops(AttackWhole(at), AttackWhole(Vec2f(at.x, at.y + kLandingProbe)), ground)) {
        return false;
    }
    Vec2f blocked;
    return !GridLineStops(AttackWhole(ground + eye_offset), AttackWhole(target), blocked) &&
           !CellRayHits(eye, target, -1);
}

// The values one shot is tested with. Speed and lob stay at 1 when the template has no
// ProjectileComponent.
struct ProjectileFlight
{
    bool loaded = false;
    float speed = 1.0f;
    float lob = 1.0f;
    bool healing = false;
    Vec2f gravity;
};

ProjectileFlight ReadProjectileFlight(const std::string& file)
{
    ProjectileFlight flight;
    EntityTemplate* shot = file.empty() ? nullptr : LoadEntityTemplate(file);
    if (!shot) {
        return flight;
    }
    flight.loaded = true;
    for (ZEF::Component* component : shot->mComponents) {
        if (auto* p = dynamic_cast<ProjectileComponent*>(component)) {
            // Speed and lob are drawn anew on each call, so two tests of the same throw can give
            // different arcs.
            flight.speed = RandomFloat(p->speed_min, p->speed_max);
            flight.lob = RandomFloat(p->lob_min, p->lob_max);
            flight.healing = p->damage_by_type.healing != 0.0f;
        } else if (auto* v = dynamic_cast<VelocityComponent*>(component)) {
            flight.gravity = Vec2f(v->gravity_x, v->gravity_y);
        }
    }
    return flight;
}

// False when a point of the throw's arc lies in ground that is not the animal's own body.
bool ArcIsClear(const ProjectileFlight& flight, const Vec2f& eye, const Vec2f& target, int32_t body_material)
{
    const Vec2f v =
        ComputeVelocityToReach(target - eye, flight.speed, flight.lob, flight.gravity, false, Vec2f());
    Vec2f points[kArcSamples];
    InterpolateLinePoints(v, flight.gravity.y, eye, target, kArcSamples, points);
    for (const Vec2f& p : points) {
        grid::ICell* cell = GetContextCell(static_cast<int32_t>(p.x), static_cast<int32_t>(p.y));
        if (cell && cell->GetPlatformType() == 1 && cell->GetMaterial() != body_material) {
            return false;
        }
    }
    return true;
}

} // namespace

// Gathers the attacks that are possible by range, view and cooldown, tests the path to the prey,
// then pushes the state of one attack. When nothing is started, by lack of options, hesitation or
// a blocked path, it may send the animal after the prey instead. The early returns skip that too.
void AnimalAISystem::TryStartAttack(ZEF::Entity* entity, AnimalAIComponent* c, bool follow, bool allow_ranged,
                                    bool allow_melee, bool allow_dash)
{
    // The prey is kept as an id and looked up on each call, because the entity may be gone by now.
    ZEF::Entity* prey = EntityRegistry::GetEntity(c->mGreatestPrey);
    if (!prey || prey->mKillState > 0) {
        return;
    }
    // The flag is only read here. Until it is set elsewhere, each call with a player as prey ends
    // in the alert state.
    if (!c->mHasNoticedPlayer && IsPlayerEntity(prey)) {
        PushState(entity, c, AnimalAIStateId::Alert, kFirstSightAlertFrames);
        return;
    }
    const int32_t frame = Frame();
    // The eye is a random point of the hitbox, so a line blocked in one call can be clear in the
    // next. Its offset is kept to place the eye again at the landing spot.
    const Vec2f eye = RandomPointInHitbox(mEntityManager, entity);
    const Vec2f eye_offset = eye - entity->GetPosition();
    const Vec2f target = RandomInRange(0, 4) == 0 ? RandomPointInHitbox(mEntityManager, prey)
                                                  : GetEntityHitboxCenter(mEntityManager, prey);
    const Vec2f d = target - eye;
    // Ranges are measured between the entity positions, not from eye to target, so the random
    // points do not make them jitter.
    const float n = AttackLength(prey->GetPosition() - entity->GetPosition());
    auto* finder = mEntityManager->GetFirstComponent<PathFindingComponent>(entity);
    // A dash distance of 50 with a multiplier of 1.5 reaches 75; without a path finder the
    // distance is used as it is.
    const float dash_range =
        c->attack_dash_distance * (finder ? finder->jump_velocity_multiplier.Get(frame) : 1.0f);
    // Taking the absolute x folds left onto right, so facing does not matter. A target 30 left and
    // 30 up gives atan2(-30, 30), about -0.785, the same as one 30 right and 30 up.
    const float sight_angle = (d.x == 0.0f && d.y == 0.0f) ? 0.0f : std::atan2(d.y, std::fabs(d.x));
    const bool in_view = InView(sight_angle, c->creature_detection_angular_range_deg);
    AttackOptions o;
    o.melee = c->attack_melee_enabled && n <= static_cast<float>(c->attack_melee_max_distance) && allow_melee;
    o.dash = c->attack_dash_enabled && n <= dash_range && allow_dash && frame >= c->mMeleeAttackDashNextFrame;
    // Shared by the plain ranged and the landing attack; melee and dash depend on neither the view
    // angle nor this cooldown.
    const bool ranged_ok = c->attack_ranged_min_distance <= n && n <= c->attack_ranged_max_distance &&
                           allow_ranged && in_view && frame >= c->mRangedAttackNextFrame;
    o.ranged = c->attack_ranged_enabled && ranged_ok;
    o.landing = c->attack_landing_ranged_enabled && ranged_ok;
    if (o.ranged || o.landing) {
        o.projectile_file = c->attack_ranged_entity_file;
    }
    // Extra attacks wait for the shared ranged cooldown as well as their own. When this is
    // skipped, mSelectedMultiAttack keeps an older value, but ranged and landing are both false
    // then, so push_ranged does not run.
    if (frame >= c->mRangedAttackNextFrame) {
        ChooseExtraAttack(mEntityManager, entity, c, frame, n, sight_angle, o);
    }
    // Must follow the extra attacks, as one of them can ask for a landing. A failed check drops
    // only the landing; a ranged option found earlier remains.
    if (o.landing) {
        o.landing = CanLandAndShoot(entity->GetPosition(), eye_offset, eye, target);
    }
    const bool any = o.melee || o.dash || o.ranged || o.landing;
    // The hesitation is drawn only when there is an attack to hold back.
    const bool hesitates = any && frame - c->mAiStateLastSwitchFrame >= kHesitationFrames &&
                           !(RandomInRange(0, 100) < kHesitationChancePercent);
    bool attacked = false;
    // In the first 2 frames after a state switch there is no hesitation. Later about half of the
    // attempts are held back, which leaves attacked false and lets the follow step below run.
    if (any && !hesitates) {
        bool ok = true;
        // A landing shot has had its lines tested from the landing spot already. The cell ray is
        // cast only for pure shots, and ignores the body material because it starts inside the
        // animal.
        if (!o.landing) {
            auto* shape = mEntityManager->GetFirstComponent<PhysicsImageShapeComponent>(entity);
            const int32_t body = shape ? shape->material : -1;
            ok = IsAnimalLineOfSightClear(AttackWhole(eye), AttackWhole(target), false) &&
                 (o.melee || o.dash || !CellRayHits(eye, target, body));
        }
        if (o.ranged || o.landing) {
            const ProjectileFlight flight = ReadProjectileFlight(o.projectile_file);
            // With an empty file name or a template that does not load, there is no arc to test
            // and the earlier result stands.
            if (flight.loaded) {
                auto* shape = mEntityManager->GetFirstComponent<PhysicsImageShapeComponent>(entity);
                ok = ok && ArcIsClear(flight, eye, target, shape ? shape->material : -1);
                auto* health = mEntityManager->GetFirstComponent<DamageModelComponent>(prey);
                // A healer does not shoot at the healthy, but keeps following them.
                if (flight.healing && health && health->hp >= health->max_hp) {
                    ok = false;
                }
            }
        }
        if (ok) {
            attacked = true;
            c->mFrameNextGiveUp = frame + kGiveUpAfterAttackFrames;
            // A static turret neither stops nor turns. For the others only the sign of the x scale
            // changes: -1.5 becomes 1.5 for prey on the right. Prey at the same x counts as right.
            if (!c->is_static_turret) {
                SetControls(entity, 0, false);
                const float side = prey->GetPosition().x - entity->GetPosition().x < 0.0f ? -1.0f : 1.0f;
                entity->SetScaleX(std::fabs(entity->GetTransform().scale.x) * side);
            }
            // An animal with extra attacks never falls back to the plain ranged state: if none was
            // selected, nothing is pushed.
            const auto push_ranged = [&]() {
                if (c->mSelectedMultiAttack >= 0) {
                    PushState(entity, c, AnimalAIStateId::AttackingRangedMulti, o.extra_duration);
                } else if (!o.has_extra) {
                    PushState(entity, c, AnimalAIStateId::AttackingRanged, kRangedStateFrames);
                }
            };
            if (o.melee) {
                SetRun(entity, true);
                PushState(entity, c, AnimalAIStateId::AttackingMelee, kMeleeStateFrames);
            } else if (o.dash) {
                SetRun(entity, true);
                PushState(entity, c, AnimalAIStateId::AttackingMeleeDash, kMeleeStateFrames);
            } else if (o.landing) {
                // The shot is pushed before Landing, which makes Landing the newer of the two
                // states; keep this order.
                push_ranged();
                PushState(entity, c, AnimalAIStateId::Landing, kLandingStateFrames);
            } else if (o.ranged) {
                push_ranged();
            }
        }
    }
    // The wait keeps a fresh state from being replaced at once: after a switch at frame 100,
    // following can start at frame 116.
    if (!attacked && follow && frame - c->mAiStateLastSwitchFrame > kFollowAfterSwitchFrames) {
        UpdateJobGoto(entity, c);
    }
}
