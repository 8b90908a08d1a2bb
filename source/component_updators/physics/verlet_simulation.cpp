// The verlet system's frame: every body stepped on the update job pool, then the main thread's share
// (cell stains, liquid drops).

#include "component_framework/entity_manager_templates.h"
#include "component_framework/parallel_for.h"
#include "component_updators/physics/verlet_physics_system.h"
#include "component_updators/physics/verlet_sprite.h"
#include "components/explosions/game_effect_component.h"
#include "components/physics/verlet_world_joint_component.h"
#include "components/player/character_data_component.h"
#include "components/sprites/sprite_component.h"
#include "components/world_props/world_state_component.h"
#include "gameplay_utils/contexts/physics_context.h"
#include "gameplay_utils/queries/entity_queries.h"
#include "gameplay_utils/queries/game_effect_queries.h"
#include "grid/cells/cell.h"
#include "grid/files/world_sim.h"
#include "grid/particles/grid_particles.h"
#include "grid/world/grid_world.h"
#include "utils/random/random.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace {

using Vec2 = VerletVec2;

constexpr float kCullMarginX = 128.0f; // pixels beyond the camera that are still simulated
constexpr float kCullMarginY = 256.0f;
constexpr float kJoltSquared = 1.15f; // change of per-frame displacement that shakes a drop off
constexpr float kForcePointScale = 2000.0f;
constexpr const char* kJobName = "Parallel For job";

// The job's generator follows from the frame and the entity alone, so any number of workers gives the
// same bodies.
double JobSeed(int32_t frame, int32_t entity_id)
{
    // Unsigned arithmetic wraps on overflow, so large frame numbers and ids are fine here.
    const uint32_t mixed =
        static_cast<uint32_t>(frame) * 2654435761u ^ static_cast<uint32_t>(entity_id) * 40503u;
    // The remainder is at most 2147483644, so the seed runs from 1 to 2147483645 and is never 0.
    return 1.0 + static_cast<double>(mixed % 2147483645u);
}

float DropLength(const Vec2& v)
{
    return std::sqrt(v.x * v.x + v.y * v.y);
}

} // namespace

// Gathers what the jobs will read, before the first one starts. From then until EndFrame the jobs
// treat mFrame as read-only, which lets them share it without a lock.
void VerletPhysicsSystem::BeginFrame(ZEF::ComponentBuffer<VerletPhysicsComponent>* buffer)
{
    const PhysicsContext& context = GetPhysicsContext();
    mFrame = FrameContext();
    mFrame.buffer = buffer;
    mFrame.frame = context.GetGameFrame();
    // A setting of 0 or below becomes 1, with which DropStains lets any jolted stain fall.
    mFrame.stain_drop_chance_div = std::max(1, context.verlet_stain_drop_chance_div);
    mFrame.world_sim = context.world_sim;
    // Without a world state entity the wind stays 0 from the reset above.
    if (ZEF::Entity* world_state = GetWorldStateEntity(mEntityManager)) {
        if (auto* state = mEntityManager->GetFirstComponent<WorldStateComponent>(world_state)) {
            mFrame.wind = state->wind;
        }
    }
    mFrame.has_cull_rect = context.has_camera;
    mFrame.cull_min_x = context.camera_x - kCullMarginX;
    mFrame.cull_min_y = context.camera_y - kCullMarginY;
    mFrame.cull_max_x = context.camera_x + context.camera_w + kCullMarginX;
    mFrame.cull_max_y = context.camera_y + context.camera_h + kCullMarginY;
    // Sized before the jobs run, because growing the vector during the pass would move outputs
    // that other jobs are filling. Clearing the inner vectors instead of replacing them lets their
    // storage be used again.
    mOutputs.resize(buffer->mComponents.size());
    for (JobOutput& output : mOutputs) {
        output.stains.clear();
        output.drops.clear();
    }
}

// BeginFrame, the steps and EndFrame must run in this order: EndFrame reads what the jobs have
// written, so all of them have to be done. Without a pool the same step function runs slot by slot
// on the calling thread, with equal results.
void VerletPhysicsSystem::PreLoop(ZEF::ComponentBuffer<VerletPhysicsComponent>* buffer)
{
    BeginFrame(buffer);
    ZEF::ParallelItemOperation<VerletPhysicsComponent> step =
        [this](VerletPhysicsComponent* c, uint32_t slot) { SimulateComponent(c, slot); };
    if (mUpdateJobPool) {
        ZEF::ParallelForAndWait<VerletPhysicsComponent>(*mUpdateJobPool, buffer->mComponents, step, kJobName,
                                                        0);
    } else {
        for (size_t slot = 0; slot < buffer->mComponents.size(); ++slot) {
            step(buffer->mComponents[slot], static_cast<uint32_t>(slot));
        }
    }
    EndFrame();
}

// Stains and drops in slot order: the same on any number of workers.
void VerletPhysicsSystem::EndFrame()
{
    grid::GridWorld* world = GetPhysicsContext().grid_world;
    // Without a world both loops below still run but change nothing.
    GridParticles* particles = world ? world->GetGridParticles() : nullptr;
    int32_t drops = 0;
    for (JobOutput& output : mOutputs) {
        for (const VerletCellStain& stain : output.stains) {
            grid::ICell* cell = world ? world->GetChunkMap()->GetCell(stain.x, stain.y) : nullptr;
            if (cell) {
                // Blends with the cell's present colour, so two stains on one cell add up, and the
                // result depends on their order.
                cell->SetColor(
                    VerletBlendColors(kVerletStainColor, cell->GetColor(), kVerletStainWeight, false));
            }
        }
        for (const VerletDrop& drop : output.drops) {
            // A drop is counted before its place is tested, so drops outside the active area use
            // up the frame's limit too. Past the limit the remaining drops are discarded, which
            // favours bodies in the lower slots.
            if (!particles || ++drops > kVerletMaxDropsPerFrame ||
                !GetPhysicsContext().IsInsideActiveArea(drop.position)) {
                continue;
            }
            particles->CreateCosmeticParticle(drop.material, drop.position.x, drop.position.y,
                                              drop.velocity.x, drop.velocity.y, 0u, 5.0f, 10.0f, false, false,
                                              false);
        }
    }
}

float VerletPhysicsSystem::WindAt(const VerletPhysicsComponent& c) const
{
    if (c.num_points <= 0 || !mFrame.world_sim) {
        return 0.0f;
    }
    // The light is sampled at the first point alone and applies to the whole body.
    return mFrame.wind * mFrame.world_sim->GetBlockValueAt(c.positions[0]);
}

bool VerletPhysicsSystem::IsCulled(const VerletPhysicsComponent& c) const
{
    // An empty body counts as culled, which ends its step early and keeps the index num_points - 1
    // below from becoming -1.
    if (c.num_points <= 0) {
        return true;
    }
    if (!mFrame.has_cull_rect) {
        return false;
    }
    const Vec2& first = c.positions[0];
    const Vec2& last = c.positions[c.num_points - 1];
    // The point halfway between the first and the last stands for the whole body. With a camera at
    // x = 0 and 400 wide, a body is simulated while this x is at least -128 and below 528.
    const Vec2 mid((first.x + last.x) * 0.5f, (first.y + last.y) * 0.5f);
    return mid.x < mFrame.cull_min_x || mid.x >= mFrame.cull_max_x || mid.y < mFrame.cull_min_y ||
           mid.y >= mFrame.cull_max_y;
}

// Walks the enabled sprites in the same order as PlaceLinkSprites, one per link, and stops early
// if the entity has fewer sprites than links.
void VerletPhysicsSystem::SetLinkSpritesVisible(ZEF::Entity* entity, int32_t count, bool visible)
{
    ZEF::ComponentIterator<SpriteComponent> sprites =
        mEntityManager->GetComponentIterator<SpriteComponent>(entity);
    for (int32_t l = 0; l < count; ++l) {
        SpriteComponent* sprite = sprites.NextEnabled();
        if (!sprite) {
            return;
        }
        sprite->visible = visible;
    }
}

// Writes the current positions and leaves the previous ones, so an anchor's movement counts as
// motion of its point.
void VerletPhysicsSystem::Pin(ZEF::Entity* entity, VerletPhysicsComponent& c)
{
    if (c.follow_entity_transform) {
        // The whole first row gathers at the entity: one point for a chain of width 1, the top
        // edge for a cloth.
        const int32_t count = std::min(c.width, c.num_points);
        for (int32_t i = 0; i < count; ++i) {
            c.positions[i] = entity->GetPosition();
        }
    }
    ZEF::ComponentIterator<VerletWorldJointComponent> joints =
        mEntityManager->GetComponentIterator<VerletWorldJointComponent>(entity);
    // Runs after the entity's own pinning, so a world joint wins where both claim a point.
    while (VerletWorldJointComponent* joint = joints.NextEnabled()) {
        const int32_t k = VerletJointPoint(c, joint->verlet_point_index);
        if (k >= 0) {
            c.positions[k] = joint->world_position;
        }
    }
}

// May run on a worker thread. It changes its own component, the sprites of its own entity and the
// output of its own slot; drops and cell stains are handed to EndFrame because they touch the
// shared world.
void VerletPhysicsSystem::SimulateComponent(VerletPhysicsComponent* c, uint32_t slot)
{
    // An invalid body is passed over silently here; UpdateComponent writes the log line on the
    // main thread.
    if (!c || !c->IsEnabled() || !IsVerletBodyValid(*c)) {
        return;
    }
    ZEF::Entity* entity = mFrame.buffer->mEntities[slot];
    kuvo::RandomGenerator random;
    // The step and DropStains draw from this one generator in turn, so an added or removed draw
    // changes the random values that follow.
    random.SetSeed(JobSeed(mFrame.frame, entity->mId));
    bool frozen = false;
    bool invisible = false;
    // Both effects are looked up on the parent, so an entity without one is neither frozen nor
    // invisible.
    if (ZEF::Entity* parent = entity->mParent) {
        frozen = GetGameEffectComponent(mEntityManager, parent, GAME_EFFECT::FROZEN) != nullptr;
        const GameEffectComponent* effect =
            GetGameEffectComponent(mEntityManager, parent, GAME_EFFECT::INVISIBILITY);
        invisible = effect && effect->mInvisible;
    }
    // Pinning comes before the culling test, so a culled body's anchor still follows its entity
    // and can bring the body back into view. A frozen body is not pinned, since it moves as one
    // piece below.
    if (!frozen) {
        Pin(entity, *c);
    }
    const bool culled = IsCulled(*c);
    // Sprites are touched on a change of state only; the flag must be stored before the early
    // return, or the change would be seen again next frame.
    if (culled != c->m_is_culled_previous) {
        SetLinkSpritesVisible(entity, c->num_points - 1, !culled);
    }
    c->m_is_culled_previous = culled;
    if (culled) {
        return;
    }
    const Vec2 e = entity->GetPosition();
    // Moves the body by the entity's own movement since its last step. Shifting both arrays keeps
    // the shape and the displacements, so the motion held in them is still there once the body
    // thaws.
    if (frozen) {
        const Vec2 d(e.x - c->m_position_previous.x, e.y - c->m_position_previous.y);
        for (int32_t i = 0; i < c->num_points; ++i) {
            c->positions[i] = Vec2(c->positions[i].x + d.x, c->positions[i].y + d.y);
            c->positions_prev[i] = Vec2(c->positions_prev[i].x + d.x, c->positions_prev[i].y + d.y);
        }
    } else {
        VerletStepParams params;
        params.dt = mDeltaTime;
        // Time is taken from the frame number, not a clock, so frame 120 is 2 seconds on any run.
        params.time = static_cast<float>(mFrame.frame) / 60.0f;
        params.wind = WindAt(*c);
        params.wind_change_speed = c->wind_change_speed;
        params.collide = c->collide_with_cells;
        params.stain_probability = c->stain_cells_probability;
        params.cells =
            GetPhysicsContext().grid_world ? GetPhysicsContext().grid_world->GetChunkMap() : nullptr;
        params.random = &random;
        params.stains = &mOutputs[slot].stains;
        FullStep(entity, *c, params);
    }
    c->m_position_previous = e;
    Present(entity, *c, frozen, invisible, random, mOutputs[slot].drops);
}

// Forces are summed first, as VerletIntegrate turns them into movement once. The links then pull
// the points together, the anchors are set again, and stretching and animation work on the
// outcome.
void VerletPhysicsSystem::FullStep(ZEF::Entity* entity, VerletPhysicsComponent& c, VerletStepParams& params)
{
    // Starts at zero because each force below is added to what is there; being local, it is not
    // shared between jobs.
    std::array<Vec2, kVerletMaxPoints> forces{};
    const int32_t n = c.num_points;
    ApplyParentVelocity(entity, c, forces.data());
    if (c.simulate_gravity) {
        VerletApplyGravity(c.masses.data(), forces.data(), n);
    }
    if (c.simulate_wind) {
        VerletApplyWind(c.positions.data(), c.freedoms.data(), forces.data(), params, n);
    }
    ApplyForcePoints(c, forces.data());
    VerletIntegrate(c.positions.data(), c.positions_prev.data(), forces.data(), c.masses.data(),
                    c.dampenings.data(), c.freedoms.data(), c.colors.data(), c.materials.data(), params, n);
    // The stiffness is split over the two passes that follow: 0.8 becomes 0.4 in each. A change in
    // the number of passes has to change this factor too.
    const float k = c.stiffness * 0.5f;
    VerletSolveLinks(c.positions.data(), c.links.data(), c.masses.data(), k, c.num_links);
    VerletSolveLinks(c.positions.data(), c.links.data(), c.masses.data(), k, c.num_links);
    // Solving the links can move pinned points, so they are put back before the stretching limit
    // is applied.
    Pin(entity, c);
    if (c.constrain_stretching) {
        VerletConstrainStretching(c.positions.data(), c.resting_distance, n, c.width);
    }
    // A zero offset switches the animation off.
    if (c.animation_target_offset.x != 0.0f || c.animation_target_offset.y != 0.0f) {
        // Entities with odd ids get the opposite sign to those with even ids, so they don't all
        // sway alike.
        const float sign = entity->mId % 2 != 0 ? -1.0f : 1.0f;
        VerletAnimate(c.positions.data(), c.links.data(), c.masses.data(), c.num_links,
                      c.animation_target_offset, c.animation_speed, c.animation_energy, c.animation_amount,
                      sign, params.time);
    }
}

// The parent's motion drives the body, weaker along it: the running value carries from point to point.
void VerletPhysicsSystem::ApplyParentVelocity(ZEF::Entity* entity, VerletPhysicsComponent& c, Vec2* forces)
{
    const float coeff = c.gets_entity_velocity_coeff;
    if (coeff == 0.0f) {
        return;
    }
    // Without a parent that has character data this stays zero, and the loop then works against
    // each point's own displacement.
    Vec2 t(0.0f, 0.0f);
    if (entity->mParent) {
        if (auto* data = mEntityManager->GetFirstComponent<CharacterDataComponent>(entity->mParent)) {
            t = data->mVelocity;
        }
    }
    // Point 0 gets no force. For points at rest, a parent velocity of 8 and a coefficient of 0.5
    // give 4 at point 1, 2 at point 2 and 1 at point 3, each times the point's mass.
    for (int32_t i = 1; i < c.num_points; ++i) {
        t = Vec2((t.x - (c.positions[i].x - c.positions_prev[i].x)) * coeff,
                 (t.y - (c.positions[i].y - c.positions_prev[i].y)) * coeff);
        forces[i] = Vec2(forces[i].x + t.x * c.masses[i], forces[i].y + t.y * c.masses[i]);
    }
}

void VerletPhysicsSystem::ApplyForcePoints(const VerletPhysicsComponent& c, Vec2* forces) const
{
    for (int32_t i = 0; i < c.num_points; ++i) {
        for (const VerletForcePoint& f : mForcePoints) {
            const Vec2 d(c.positions[i].x - f.x, c.positions[i].y - f.y);
            const float squared = d.x * d.x + d.y * d.y;
            const float r2 = f.radius * f.radius;
            // Skips points on or beyond the radius, and a radius of 0 altogether, which keeps the
            // division below from dividing by 0.
            if (r2 <= squared) {
                continue;
            }
            // The push fades with the squared distance: at half the radius 1 - 0.25 = 0.75 of the
            // force is left, so a force of 1 adds 1500 after scaling.
            const float s = (1.0f - squared / r2) * f.force;
            const float length = std::sqrt(squared);
            // A point exactly at the centre has no direction to be pushed in and gets no force.
            const Vec2 u = length > 0.0f ? Vec2(d.x / length, d.y / length) : Vec2(0.0f, 0.0f);
            forces[i] =
                Vec2(forces[i].x + u.x * s * kForcePointScale, forces[i].y + u.y * s * kForcePointScale);
        }
    }
}

void VerletPhysicsSystem::Present(ZEF::Entity* entity, VerletPhysicsComponent& c, bool frozen, bool invisible,
                                  kuvo::RandomGenerator& random, std::vector<VerletDrop>& drops)
{
    const Vec2 e = entity->GetPosition();
    // Chains and blobs are shown through the entity's link sprites and shed no drops; the rest of
    // the method is for cloths.
    if (c.type != VERLET_TYPE::CLOTH) {
        PlaceLinkSprites(entity, c);
        return;
    }
    // A frozen cloth skips the blur and the drops, so its stains stay as they are. Its tint also
    // takes precedence over invisibility.
    if (frozen) {
        if (c.sprite) {
            c.sprite->DrawCloth(c, e.x, e.y, kuvo::CColorFloat(0.0f, 0.5f, 1.0f, 1.0f));
        }
        return;
    }
    // The blur runs before DropStains, so the stain test there sees the colours after blurring.
    VerletBlurClothColors(c.colors.data(), c.num_points, c.width);
    DropStains(entity, c, random, drops);
    if (c.sprite) {
        c.sprite->DrawCloth(c, e.x, e.y, kuvo::CColorFloat(1.0f, 1.0f, 1.0f, invisible ? 0.15f : 1.0f));
    }
}

// A jolted stained point may let its liquid fall: the drop leaves away from the entity.
void VerletPhysicsSystem::DropStains(ZEF::Entity* entity, VerletPhysicsComponent& c,
                                     kuvo::RandomGenerator& random, std::vector<VerletDrop>& drops)
{
    const Vec2 e = entity->GetPosition();
    for (int32_t i = 0; i < c.num_points; ++i) {
        const Vec2 v(c.positions[i].x - c.positions_prev[i].x, c.positions[i].y - c.positions_prev[i].y);
        const Vec2 old = c.velocities[i];
        // Stored before any test can skip the point, so next frame's comparison has a current
        // value even for points without a stain.
        c.velocities[i] = v;
        const Vec2 change(old.x - v.x, old.y - v.y);
        // A point that moved 1.1 pixels last frame and stands still now has a squared change of
        // 1.21 and passes; one that moved 1 pixel does not. Colour 0 means no stain.
        if (c.colors[i] == 0 || change.x * change.x + change.y * change.y <= kJoltSquared) {
            continue;
        }
        // The cast drops the fraction, so with a divisor of 100 the stain falls when the draw is
        // below 0.01.
        if (static_cast<int32_t>(random.Next() * mFrame.stain_drop_chance_div) != 0) {
            continue;
        }
        // A colour without a material makes no drop, but is still cleared below.
        if (c.materials[i] != 0) {
            const float speed = static_cast<float>(random.Next()) * 40.0f + 30.0f;
            const Vec2 away(c.positions[i].x - e.x, c.positions[i].y - e.y);
            const float length = DropLength(away);
            const Vec2 u = length > 0.0f ? Vec2(away.x / length, away.y / length) : Vec2(0.0f, 0.0f);
            // Combines the motion from before the jolt with a push of 30 to 70 away from the
            // entity: an old displacement of (2, 0), a point to the right and a speed of 50 give
            // (70, 0).
            drops.push_back({static_cast<int32_t>(c.materials[i]), c.positions[i],
                             Vec2(old.x * 10.0f + u.x * speed, old.y * 10.0f + u.y * speed)});
            c.materials[i] = 0;
        }
        // Clearing the stain keeps it from shedding a second drop.
        c.colors[i] = 0;
    }
}

// The enabled sprites are matched to links by their order: sprite l sits at point l and is turned
// toward point l + 1. Adding, removing or disabling a sprite shifts those after it to other links.
void VerletPhysicsSystem::PlaceLinkSprites(ZEF::Entity* entity, VerletPhysicsComponent& c)
{
    const Vec2 origin = entity->mParent ? entity->GetPosition() : Vec2(0.0f, 0.0f);
    ZEF::ComponentIterator<SpriteComponent> sprites =
        mEntityManager->GetComponentIterator<SpriteComponent>(entity);
    for (int32_t l = 0; l + 1 < c.num_points; ++l) {
        SpriteComponent* component = sprites.NextEnabled();
        if (!component) {
            return;
        }
        as::Sprite* sprite = component->mSprite;
        if (!sprite) {
            // The component has already been taken from the iterator, so the next link still gets
            // the next sprite.
            continue;
        }
        Vec2 a = c.positions[l];
        Vec2 b = c.positions[l + 1];
        if (c.pixelate_sprite_transforms) {
            auto snap = [&origin](const Vec2& p) {
                // Offsets from the origin lose their fraction: with an origin of 10.4, a point at
                // 13.9 lands on 13.4, so a body with a parent moves smoothly with its entity.
                return Vec2(origin.x + std::trunc(p.x - origin.x), origin.y + std::trunc(p.y - origin.y));
            };
            a = snap(a);
            b = snap(b);
        }
        const Vec2 d(b.x - a.x, b.y - a.y);
        const float length = DropLength(d);
        // Two points in one place give no direction, so the angle falls back to 0 and the division
        // by zero is avoided.
        const float angle = length != 0.0f ? std::atan2(d.y / length, d.x / length) : 0.0f;
        sprite->SetPosition(a.x, a.y);
        if (!c.scale_sprite_x) {
            sprite->xform.scale = as::Vec2(1.0f, 1.0f);
        } else if (l < c.num_points - 2) {
            const float width = sprite->source_rect ? sprite->source_rect->w : sprite->texture_size.x;
            if (width > 0.0f) {
                // Stretches the sprite to 1.3 times the link's length, so that it reaches past the
                // next point: a picture 10 wide on a link of 20 gets a scale of 2.6.
                sprite->xform.scale = as::Vec2(length * 1.3f / width, sprite->xform.scale.y);
            }
        }
        sprite->xform.rotation.SetAngle(angle);
    }
}
