/*
 * Spawns falling particles above the camera for as long as the emitter's lifetime lasts.
 * UpdateComponent counts the lifetime down, eases the density, tests the view's height against the
 * surface and turns the density into a droplet count. DropOne then places a single droplet, and
 * its false result ends the batch. Material, wind, height and screen width are looked up once per
 * update and shared by the whole batch.
 */
#include "component_updators/material_interaction/rain_emitter_system.h"

#include "component_framework/entity_manager_templates.h"
#include "components/world_props/world_state_component.h"
#include "gameplay_utils/contexts/physics_context.h"
#include "gameplay_utils/contexts/sprite_world_context.h"
#include "grid/cells/cell_factory.h"
#include "grid/files/world_tree.h"
#include "grid/generation/procedural_terrain.h"
#include "grid/particles/cell_particle.h"
#include "grid/particles/grid_particles.h"
#include "grid/world/grid_world.h"
#include "utils/random/random.h"

#include <algorithm>

namespace {

// Chunks tried upward from the band before a droplet gives up (the start's own included).
constexpr int32_t kChunkTries = 11;
constexpr int32_t kChunkSize = 512;

} // namespace

// The first enabled world state decides the wind; without one the air is still.
float RainEmitterSystem::Wind() const
{
    auto states = mEntityManager->GetBufferIterator<WorldStateComponent>();
    const WorldStateComponent* state = states.NextEnabled();
    return state ? state->wind : 0.0f;
}

void RainEmitterSystem::UpdateComponent(ZEF::Entity* entity, RainEmitterComponent* rain)
{
    rain->lifetime -= 1;
    // The countdown comes first, so an emitter starting with lifetime 1 is killed on its first
    // update without raining.
    if (rain->lifetime <= 0) {
        entity->Kill();
        return;
    }
    if (!(rain->density > 0.0f)) {
        return;
    }
    // Each update closes the share mDeltaTime of the gap: from 0 toward 6 with a step of 1/60
    // gives 0.1. This stands before the view tests, so the density keeps easing while the view is
    // too deep for rain.
    rain->mDensity += (rain->density - rain->mDensity) * mDeltaTime;
    PhysicsContext& context = GetPhysicsContext();
    grid::GridWorld* world = context.grid_world;
    const kuvo::math::CVector2<float> centre = context.CameraCenter();
    const float top = context.camera_y - 200.0f;
    if (!world) {
        return;
    }
    const ProceduralTerrain* terrain = world->GetProceduralTerrain();
    const float surface = terrain ? terrain->GetSurfaceLevel() : kWorldSurfaceLevel;
    // y grows downward. With a surface at 0, rain needs a view centre above y 400 and a start line
    // above y 0.
    if (!(surface + 400.0f > centre.y) || !(surface > top)) {
        return;
    }
    // The cap falls with the remaining lifetime: 30 updates left give 9, so at most 90 droplets
    // before the random spread, and 10 left give 3, so 30.
    const float cap = static_cast<float>(rain->lifetime) / 60.0f * 18.0f;
    int32_t n = static_cast<int32_t>(std::min(rain->mDensity, cap) * 10.0f);
    // Very light rain skips about half of its frames, which thins it further than whole droplet
    // counts could.
    if (n <= 3 && RandomInRange(0, 100) > 50) {
        return;
    }
    if (n <= 0) {
        return;
    }
    if (n > 1) {
        // A small count can fall to zero or below here, such as 2 - 3 = -1; the loop then does not
        // run.
        n += RandomInRange(-3, 3);
    }
    const int32_t material = world->GetCellFactory()->GetType(rain->material);
    const float wind = Wind();
    // Screen pixels: the start band spans three screens either side of the screen, in screen x.
    const float width = context.screen_width;
    for (int32_t i = 0; i < n; ++i) {
        if (!DropOne(rain, material, wind, top, width)) {
            return;
        }
    }
}

bool RainEmitterSystem::DropOne(const RainEmitterComponent* rain, int32_t material, float wind, float top,
                                float width)
{
    PhysicsContext& context = GetPhysicsContext();
    // Subtracting the extra wind moves the start upwind, so the droplets drift back toward the
    // view.
    const float sx = RandomFloat(-3.0f * width, 4.0f * width) - rain->extra_wind;
    const kuvo::math::CVector2<float> screen{sx, 0.0f};
    const kuvo::math::CVector2<float> at = context.screen_to_world ? context.screen_to_world(screen) : screen;
    const int32_t x = static_cast<int32_t>(at.x);
    int32_t y = static_cast<int32_t>(top + rain->extra_wind * 0.5f);
    const grid::WorldTree* tree = GetSpriteWorldContext().world_tree;
    // Each recorded chunk sends the start up by 512, at most ten times or 5120 pixels. Without a
    // tree the first height is used as it is.
    for (int32_t k = 0; tree && tree->GetChunk(grid::WorldTree::SlotAt(x, y)); ++k) {
        if (k + 1 >= kChunkTries) {
            return false;
        }
        y -= kChunkSize;
    }
    grid::GridWorld* world = context.grid_world;
    if (!world->GetChunkMap()->HasChunk(x, y) || world->GetChunkMap()->GetCell(x, y)) {
        // A missing chunk or an occupied cell costs only this droplet; true lets the batch go on.
        return true;
    }
    // A wind of 0.5 gives 40 .. 60 sideways before the extra wind is added.
    const float vx = RandomFloat(0.8f, 1.2f) * wind * 100.0f + rain->extra_wind;
    const float vy = RandomFloat(70.0f, 120.0f);
    grid::CellParticle* p = world->GetGridParticles()->CreateParticle(
        material, static_cast<float>(x), static_cast<float>(y), vx, vy, false, 0, false);
    if (p) {
        p->mStreakLength = 12.0f;
        p->mFlags |= grid::particle_flags::kStreak | grid::particle_flags::kKeepThrown;
        p->mState = grid::kParticleThrown;
        p->mDensity = 0.0f;
        p->mGravityX = 0.0f;
        p->mGravityY = rain->gravity_y;
        // Both branches write the bounce bit, so the outcome does not depend on the flags the new
        // particle came with.
        if (rain->droplets_bounce) {
            p->mFlags |= grid::particle_flags::kBounce;
        } else {
            p->mFlags &= static_cast<uint8_t>(~grid::particle_flags::kBounce);
        }
    }
    return true;
}
