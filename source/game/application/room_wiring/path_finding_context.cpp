/*
 * Owns the route searches and their debug overlay, and drives them through two frame-step hooks.
 * Installing prepares the world's grid, builds and publishes the searches, then makes the overlay,
 * and sets the hooks last, when what they use exists. Each frame one hook waits for the worker and
 * the other redraws the overlay and starts a run around the camera. Releasing removes the hooks
 * first and must come while the world still stands, since the start hook holds a reference to it.
 */
#include "game/application/room_wiring/path_finding_context.h"

#include "component_framework/system_manager.h"
#include "component_updators/path_finding/path_finding_logic.h"
#include "component_updators/path_finding/path_finding_searches.h"
#include "component_updators/path_finding/path_finding_system.h"
#include "debug/debug_settings.h"
#include "game/application/game_state/frame_steps.h"
#include "game/application/game_state/game_globals.h"
#include "game/application/game_state/job_pools.h"
#include "game/application/room_wiring/path_finding_overlay.h"
#include "game/application/world/game_world.h"
#include "grid/world/grid_world.h"
#include "persistence/magic_numbers.h"

#include <memory>

namespace {

std::unique_ptr<PathFindingSearches> gSearches;
std::unique_ptr<PathFindingOverlay> gOverlay;

void StartSearches(GameWorld& world)
{
    if (!gSearches) {
        return;
    }
    const DebugSettings& settings = *GetDebugSettings();
    auto* system = ZEF::SystemManager::Get().GetSystem<PathFindingSystem>();
    if (system) {
        system->mDebugDrawPath = settings.mRenderPathFinding;
    }
    // The overlay reads the nodes and writes the debug pixels, which the worker clears at the end of its
    // run: it is refreshed while no worker runs.
    gSearches->GetGrid().WaitForJobs();
    if (gOverlay) {
        gOverlay->Update(gSearches->GetGrid(), world.GetCamera().DrawnCorner(),
                         settings.mDrawPathFindingGrid);
    }
    const kuvo::math::CVector2<float> centre = world.GetCameraCenter();
    // The casts cut towards zero, so a centre of -12.7 is passed as -12.
    gSearches->Update(GetGameGlobals().frame_number, static_cast<int32_t>(centre.x),
                      static_cast<int32_t>(centre.y));
}

} // namespace

void InstallPathFinding(GameWorld& world, as::Sprite* top_layer, zoru::IGraphics* graphics)
{
    grid::PathFindingGrid& grid = world.GetGridWorld().GetPathFindingGrid();
    grid.SetVirtualResolution(VIRTUAL_RESOLUTION_X, VIRTUAL_RESOLUTION_Y);
    grid.mDistanceFieldEnabled = PATHFINDING_DISTANCE_FIELD_ENABLED;
    gSearches = std::make_unique<PathFindingSearches>(grid, GetGridJobPools().update);
    SetPathFindingSearches(gSearches.get());
    InstallHerdRelationHooks();
    gOverlay = std::make_unique<PathFindingOverlay>(top_layer, graphics);
    SetFrameStepHook(FrameStep::PathFindingWait, [](float) {
        if (gSearches) {
            gSearches->WaitForJobs();
        }
    });
    SetFrameStepHook(FrameStep::PathFindingStart, [&world](float) { StartSearches(world); });
}

void ReleasePathFinding()
{
    SetFrameStepHook(FrameStep::PathFindingWait, nullptr);
    SetFrameStepHook(FrameStep::PathFindingStart, nullptr);
    // The overlay's destructor takes its sprite out of the top layer, so that layer must still
    // exist here.
    gOverlay.reset();
    // Cleared before the searches are deleted, so that no one can fetch a pointer to a dead
    // object.
    SetPathFindingSearches(nullptr);
    gSearches.reset();
}
