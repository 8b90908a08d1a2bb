// The emitter's life: set-up when added, the per-frame step (timers, culling, interval, material, trail
// and animation window), the material inventory source and the body push.

#include "component_updators/sprites/particle_emitter_system.h"

#include "component_framework/auto_delete_array.h"
#include "component_framework/entity_manager_templates.h"
#include "component_updators/sprites/emitter_math.h"
#include "component_updators/sprites/particle_emitter_animation.h"
#include "components/audio/audio_loop_component.h"
#include "components/items/material_inventory_component.h"
#include "components/physics/physics_body_component.h"
#include "gameplay_utils/contexts/physics_context.h"
#include "gameplay_utils/queries/game_effect_queries.h"
#include "gameplay_utils/services/live_bodies.h"
#include "grid/cells/cell.h"
#include "grid/cells/cell_data.h"
#include "grid/cells/cell_factory.h"
#include "grid/particles/grid_particles.h"
#include "grid/world/grid_world.h"
#include "physics/rigid_bodies/box2d_converts.h"
#include "physics/rigid_bodies/physics_world.h"
#include "utils/random/random.h"

#include <algorithm>
#include <cmath>

namespace {

using emitter_math::Vec2f;

// Every direction starts open this far (world units).
constexpr float kOpenDistance = 1000000.0f;
constexpr int32_t kDirections = 360;
// An emitter is culled farther than this from the camera, or 1.5 times its ring's outer radius.
constexpr float kMinCullMargin = 50.0f;
// A ring with outer radius 40 gives a margin of 60; one with radius 20 would give 30 and is held
// at the minimum of 50.
constexpr float kCullMarginPerRadius = 1.5f;
// The amount of a material that counts as full pressure when a material weighs 4.
constexpr float kDensityOfFullPressure = 4.0f;

// One hook serves every emitter system. It is empty until installed, so it is tested before each
// call.
EmitterSprayLoopHook gSprayLoop;

grid::GridWorld* EmitterGridWorld()
{
    return GetPhysicsContext().grid_world;
}

CellFactory* EmitterMaterials()
{
    grid::GridWorld* world = EmitterGridWorld();
    return world ? world->GetCellFactory() : nullptr;
}

// Null stands for no material. Ids outside the type table, -1 included, are accepted, which lets
// callers pass an id that was never resolved.
const grid::CellData* MaterialAt(int32_t id)
{
    CellFactory* materials = EmitterMaterials();
    if (!materials || id < 0 || id >= materials->GetTypeCount()) {
        return nullptr;
    }
    return materials->GetCellData(id);
}

double InventoryTotal(const MaterialInventoryComponent* inventory)
{
    if (!inventory) {
        return 0.0;
    }
    double total = 0.0;
    for (double amount : inventory->count_per_material_type) {
        total += amount;
    }
    // Fractions of the sum are dropped: 12.7 counts as 12.
    return std::trunc(total);
}

// The lightest material whose amount covers the count (the lower id on equal density), or -1; total
// gets the sum of the amounts that cover it.
int32_t ChooseInventoryMaterial(const std::vector<double>& amounts, int32_t count, double& total)
{
    int32_t chosen = -1;
    // With amounts {0, 5, 30, 20} and a count of 10, ids 2 and 3 qualify, total grows by 50 and
    // the less dense of the two wins. The function only adds to total, so the caller starts it at
    // 0.
    for (size_t i = 0; i < amounts.size(); ++i) {
        if (amounts[i] < static_cast<double>(count)) {
            continue;
        }
        total += amounts[i];
        const grid::CellData* current = MaterialAt(chosen);
        const grid::CellData* candidate = MaterialAt(static_cast<int32_t>(i));
        // A chosen id without cell data gives way to the next id that covers the count, while a
        // candidate without cell data never displaces one that has it.
        if (chosen < 0 || !current || (candidate && current->density > candidate->density)) {
            chosen = static_cast<int32_t>(i);
        }
    }
    return chosen;
}

} // namespace

void SetEmitterSprayLoopHook(EmitterSprayLoopHook hook)
{
    gSprayLoop = std::move(hook);
}

bool IsCellPassableForEmitter(grid::ICell* cell, const ParticleEmitterComponent& emitter)
{
    if (!cell) {
        return true;
    }
    if (emitter.collide_with_gas_and_fire) {
        return false;
    }
    const int32_t kind = cell->GetCellKind();
    return kind == grid::kCellTypeGas || kind == grid::kCellTypeFire;
}

void ParticleEmitterSystem::PreUpdate()
{
    ComponentUpdator::PreUpdate();
    ParticleEmitter_AnimationCache::Get().Poll(mDeltaTime);
}

void ParticleEmitterSystem::OnComponentAddedToEntity(ZEF::Entity* entity, ParticleEmitterComponent* emitter)
{
    CellFactory* materials = EmitterMaterials();
    // Without a cell world the id stays -1 here; an emitter that does not draw on an inventory
    // looks its name up again in ResolveMaterial when it emits.
    emitter->m_material_id = materials ? materials->GetType(emitter->emitted_material_name) : -1;
    emitter->mExPosition = entity->GetPosition();
    // The -1 makes an interval of 1 due in the current frame already, and an interval of 5 due
    // four frames from now.
    emitter->m_next_emit_frame =
        GetPhysicsContext().GetGameFrame() +
        RandomBetween(emitter->emission_interval_min_frames, emitter->emission_interval_max_frames) - 1;
    if (!emitter->image_animation_file.empty()) {
        emitter->m_cached_image_animation = ParticleEmitter_AnimationCache::Get().GetAnimation(
            emitter->image_animation_file, emitter->image_animation_colors_file);
    }
    if (const ParticleEmitter_Animation* animation = emitter->m_cached_image_animation) {
        // The phase picks the starting point as a fraction of the last frame: 0.5 with a last
        // frame of 8 starts at 4. An animation without points has last frame -1, so a positive
        // phase gives a negative time, which does not play.
        emitter->m_image_based_animation_time =
            static_cast<float>(animation->last_frame) * emitter->image_animation_phase;
        if (emitter->image_animation_raytrace_from_center && !emitter->m_collision_angles) {
            // The array is allocated once per component and handed to its auto deleters, so
            // nothing else may free it. All 360 entries start at the open distance.
            emitter->m_collision_angles = new float[kDirections];
            std::fill_n(emitter->m_collision_angles, kDirections, kOpenDistance);
            emitter->mAutoDeleters.push_back(new ZEF::TAutoDeleteArray<float>(emitter->m_collision_angles));
        }
    }
    grid::GridWorld* world = EmitterGridWorld();
    // The id -1 means that no attractor is held; testing it keeps an emitter from taking a second
    // one.
    if (emitter->attractor_force > 0.0f && world && emitter->m_particle_attractor_id == -1) {
        emitter->m_particle_attractor_id = world->GetGridParticles()->AddAttractor();
    }
}

void ParticleEmitterSystem::OnComponentRemovingFromEntity(ZEF::Entity* /*entity*/,
                                                          ParticleEmitterComponent* emitter)
{
    grid::GridWorld* world = EmitterGridWorld();
    if (world && emitter->m_particle_attractor_id != -1) {
        world->GetGridParticles()->RemoveAttractor(&emitter->m_particle_attractor_id);
    }
}

void ParticleEmitterSystem::UpdateComponent(ZEF::Entity* entity, ParticleEmitterComponent* emitter)
{
    grid::GridWorld* world = EmitterGridWorld();
    // A switched-off emitter stops here, so its delay and lifetime do not run down meanwhile.
    if (!emitter->is_emitting || !world) {
        return;
    }
    const Vec2f position = entity->GetPosition();
    // This comes before the delay and culling returns, so the attractor follows the entity even
    // while nothing is emitted.
    if (emitter->m_particle_attractor_id != -1) {
        world->GetGridParticles()->SetAttractor(emitter->m_particle_attractor_id, position.x, position.y,
                                                emitter->attractor_force);
    }
    if (emitter->delay_frames > 0) {
        --emitter->delay_frames;
        return;
    }
    // The lifetime starts once the delay has run out. A value of 3 allows two more steps and
    // removes the component on the third; 0 or less never expires. The return matters, as the
    // emitter must not be used after its removal.
    if (emitter->emitter_lifetime_frames > 0 && --emitter->emitter_lifetime_frames == 0) {
        mEntityManager->RemoveComponent(entity, emitter);
        return;
    }
    const Vec2f trail_start = emitter->mExPosition;
    // Only emitters with both real-particle flags off are culled. The due frame is left alone, so
    // a culled emitter whose time has come emits as soon as the camera is near enough. Squared
    // distances save a square root.
    if (!emitter->create_real_particles && !emitter->emit_real_particles) {
        const float margin = std::max(kCullMarginPerRadius * emitter->area_circle_radius.max, kMinCullMargin);
        if (GetPhysicsContext().DistanceToCameraSquared(position) > margin * margin) {
            return;
        }
    }
    const int32_t frame = GetPhysicsContext().GetGameFrame();
    if (frame < emitter->m_next_emit_frame) {
        return;
    }
    // The next due frame is set before the checks below, so a frozen emitter, a count of 0 or a
    // missing material uses up this turn and waits a full interval.
    emitter->m_next_emit_frame =
        frame + RandomBetween(emitter->emission_interval_min_frames, emitter->emission_interval_max_frames);
    float k = 1.0f;
    int32_t count = RandomBetween(emitter->count_min, emitter->count_max);
    if (count <= 0 || GetGameEffectComponent(mEntityManager, entity, GAME_EFFECT::FROZEN)) {
        return;
    }
    // Id 0 is refused as well as -1: only positive ids are emitted.
    if (!ResolveMaterial(entity, emitter, count, k) || emitter->m_material_id <= 0) {
        return;
    }
    Vec2f base = position;
    Vec2f step;
    // The trail starts where the last trail emission ended, so movement during skipped frames is
    // covered too. A move of 10 with a gap of 4 gives 3 particles, each 3.33 apart. Without a gap
    // the random count is spread over the move.
    if (emitter->is_trail) {
        const Vec2f moved = position - trail_start;
        base = trail_start;
        if (emitter->trail_gap > 0.0f) {
            count = static_cast<int32_t>(
                std::ceil(std::sqrt(moved.x * moved.x + moved.y * moved.y) / emitter->trail_gap));
        }
        // An entity that has not moved gets a count of 0 from the gap; the test then avoids a
        // division by zero.
        if (count > 0) {
            emitter->mExPosition = position;
            step = moved / static_cast<float>(count);
        }
    }
    const ParticleEmitter_Animation* animation = emitter->m_cached_image_animation;
    int32_t first = -1;
    if (animation) {
        // The animation decides the count from here on, replacing the random or trail count. A
        // negative time marks a finished animation and leaves it at 0.
        count = 0;
        const float t = emitter->m_image_based_animation_time;
        if (t >= 0.0f) {
            const auto t0 = static_cast<int32_t>(t);
            emitter->m_image_based_animation_time = t + emitter->image_animation_speed;
            const auto t1 = static_cast<int32_t>(emitter->m_image_based_animation_time);
            // Only the stored time is wrapped or ended; t1 keeps its value, so the last frame is
            // still emitted in this step. This also catches a time beyond the end after a reload
            // shortened the animation.
            if (t1 > animation->last_frame) {
                emitter->m_image_based_animation_time = emitter->image_animation_loop ? 0.0f : -1.0f;
            }
            // Both ends of the window count. With ranges [0, 4), [4, 9) and [9, 12) for frames 0
            // to 2, a time of 0.5 and a speed of 1 cover frames 0 and 1: first is 0 and count is
            // 9. This works because the ranges follow each other without gaps.
            for (const ParticleEmitter_Animation::Frame& entry : animation->frames) {
                if (entry.frame > t1) {
                    break;
                }
                if (first < 0 && entry.frame >= t0) {
                    first = entry.first;
                }
                if (first >= 0) {
                    count = entry.end - first;
                }
            }
        }
    }
    EmitParticles(entity, emitter, base.x, base.y, count, step.x, step.y, k, animation, first);
}

bool ParticleEmitterSystem::ResolveMaterial(ZEF::Entity* entity, ParticleEmitterComponent* emitter,
                                            int32_t count, float& k)
{
    if (emitter->use_material_inventory) {
        return TakeFromInventory(entity, emitter, count, k);
    }
    const grid::CellData* material = MaterialAt(emitter->m_material_id);
    // The name is compared on each emission, so a changed emitted_material_name takes effect
    // without a lookup by name every time.
    if (!material || material->name != emitter->emitted_material_name) {
        emitter->m_material_id = EmitterMaterials()->GetType(emitter->emitted_material_name);
    }
    return true;
}

bool ParticleEmitterSystem::TakeFromInventory(ZEF::Entity* entity, ParticleEmitterComponent* emitter,
                                              int32_t count, float& k)
{
    auto* inventory = mEntityManager->GetFirstComponent<MaterialInventoryComponent>(entity);
    double total = 0.0;
    if (!inventory) {
        emitter->m_material_id = -1;
    } else {
        std::vector<double>& amounts = inventory->count_per_material_type;
        const auto id = static_cast<size_t>(emitter->m_material_id);
        // The current material is kept while it still covers the count, even if a lighter one
        // would do. The sign test comes first because -1 cast to size_t becomes a huge index.
        const bool stays =
            emitter->m_material_id >= 0 && id < amounts.size() && amounts[id] >= static_cast<double>(count);
        if (!stays) {
            emitter->m_material_id = ChooseInventoryMaterial(amounts, count, total);
        }
        if (emitter->m_material_id >= 0 && static_cast<size_t>(emitter->m_material_id) < amounts.size()) {
            amounts[static_cast<size_t>(emitter->m_material_id)] -= static_cast<double>(count);
        }
    }
    // When the material was kept, total is still 0, and the whole inventory left after the draw is
    // used instead.
    if (total == 0.0) {
        total = InventoryTotal(inventory);
    }
    // The multiplier is the fill: 300 of a maximum of 1000 gives 0.3. Without a positive maximum k
    // keeps the caller's value.
    if (emitter->mMaterialInventoryMax > 0) {
        k = static_cast<float>(total / static_cast<double>(emitter->mMaterialInventoryMax));
    }
    // The push uses the fill alone, so it must come before k is adjusted for density.
    PushBody(entity, emitter, k);
    const grid::CellData* material = MaterialAt(emitter->m_material_id);
    if (!material) {
        return false;
    }
    // A fill of 0.3 becomes 0.6 at density 2 and 0.15 at density 8, so lighter materials fly
    // faster. Density 0 leaves k as it is, avoiding a division by zero.
    if (material->density != 0.0f) {
        k = k * kDensityOfFullPressure / material->density;
    }
    PlaySprayLoop(entity, k);
    return true;
}

void ParticleEmitterSystem::PlaySprayLoop(ZEF::Entity* entity, float k)
{
    auto* loop = mEntityManager->GetFirstComponentWithTag<AudioLoopComponent>(entity, "sound_spray");
    if (loop && gSprayLoop) {
        gSprayLoop(entity, loop, k);
    }
}

// The spray pushes the body the other way; the rigid-body step may be running, so wait for it first.
void ParticleEmitterSystem::PushBody(ZEF::Entity* entity, ParticleEmitterComponent* emitter, float k)
{
    if (emitter->b2_force == 0.0f) {
        return;
    }
    auto* body = mEntityManager->GetFirstComponent<PhysicsBodyComponent>(entity);
    if (!body || !body->mBody) {
        return;
    }
    const float sx = entity->GetTransform().scale.x;
    const float sy = entity->GetTransform().scale.y;
    const float theta = emitter_math::EntityAngle(entity);
    // The push draws its own velocity from the emitter's range, scaled and turned with the entity.
    const Vec2f v(RandomFloatBetween(emitter->x_vel_min, emitter->x_vel_max) * sx,
                  RandomFloatBetween(emitter->y_vel_min, emitter->y_vel_max) * sy);
    // With b2_force 10, k 0.5, no rotation and a velocity of (100, 0), the force is (-500, 0).
    const Vec2f force = emitter_math::Rotate(theta, v) * -(emitter->b2_force * k);
    const float ox =
        emitter->offset.x * sx + RandomFloat(emitter->x_pos_offset_min, emitter->x_pos_offset_max);
    const float oy =
        emitter->offset.y * sy + RandomFloat(emitter->y_pos_offset_min, emitter->y_pos_offset_max);
    // The force acts at a random point of the emission box, so it can also turn the body. The
    // point is converted from world to physics units; the force is passed on unconverted.
    const Vec2f point = WorldToBox2D(entity->GetPosition() + emitter_math::Rotate(theta, Vec2f(ox, oy)));
    ApplyForceToPhysicsBody(entity, body, b2Vec2(point.x, point.y), b2Vec2(force.x, force.y));
}
