#pragma once
// PhysicsContext: what the physics systems need of the running game's world: the cell world with its
// rigid bodies, the simulated area, the camera and the game's frame counter. The game (or a test)
// fills it when a world exists and clears it when the world goes; the systems run on the main thread
// and read it there. Without a world every operation of the systems does nothing.

#include "utils/math/vector2.h"

#include <cstdint>
#include <functional>

class PhysicsWorld;

namespace grid {
class CellBodyWorld;
class GridWorld;
class ICell;
class WorldSim;
} // namespace grid

struct PhysicsContext
{
    grid::GridWorld* grid_world = nullptr;
    grid::CellBodyWorld* bodies = nullptr;
    // The simulated area, min included, max excluded; without one, the grid world's whole rectangle.
    bool has_active_area = false;
    kuvo::math::CVector2<float> active_min;
    kuvo::math::CVector2<float> active_max;
    // The camera rectangle (x, y, w, h); without one every body counts as near the view.
    bool has_camera = false;
    float camera_x = 0.0f;
    float camera_y = 0.0f;
    float camera_w = 0.0f;
    float camera_h = 0.0f;
    // The screen's width in pixels (the platform's internal width); 0 without a platform.
    float screen_width = 0.0f;
    // The game's frame counter; null reads the grid world's.
    const int32_t* game_frame = nullptr;
    // The game's clock in seconds, which stands still while a developer pauses the simulation; null reads
    // the frame counter's seconds.
    const float* game_time = nullptr;
    // The world simulation map, whose sky light scales the wind on verlet bodies; null: no wind.
    const grid::WorldSim* world_sim = nullptr;
    // Tunables the game copies in: grabbing bodies with Alt and the right button, the chance (one in
    // this many) that a jolted cloth point drops its stain, the spread of a ragdoll's push, and the caps
    // on a ragdoll file's parts, on the pixels of all its part images together and on the joints
    // between two of its parts.
    bool pickup_enabled = false;
    int32_t verlet_stain_drop_chance_div = 100;
    float ragdoll_impulse_randomness = 0.04f;
    int32_t ragdoll_max_parts = 16;
    int32_t ragdoll_max_pixels = 16 * 64 * 64;
    int32_t ragdoll_max_joints_per_pair = 4;
    // A mouse position on the screen to the world; unset: the position as it is.
    std::function<kuvo::math::CVector2<float>(const kuvo::math::CVector2<float>&)> screen_to_world;

    // The rigid-body world of the cell world, or null.
    PhysicsWorld* GetPhysicsWorld() const;
    int32_t GetGameFrame() const;
    // The game's clock in seconds, frames of 1/60 s: unlike the platform's clock it runs the same in
    // every replay of a run.
    float GetGameSeconds() const { return static_cast<float>(GetGameFrame()) / 60.0f; }
    // The game time in seconds, paused with the simulation.
    float GetGameTime() const { return game_time ? *game_time : GetGameSeconds(); }
    bool IsInsideActiveArea(const kuvo::math::CVector2<float>& point) const;
    // The camera rectangle's centre; the origin without a camera.
    kuvo::math::CVector2<float> CameraCenter() const
    {
        return {camera_x + camera_w * 0.5f, camera_y + camera_h * 0.5f};
    }
    // Squared distance from the point to the camera rectangle (0 inside, 0 without a camera).
    float DistanceToCameraSquared(const kuvo::math::CVector2<float>& point) const;
};

// The process-wide context; empty until the game sets it.
PhysicsContext& GetPhysicsContext();
// The cell at a world position of the context's cell world; null without a world or a cell there.
grid::ICell* GetContextCell(int32_t x, int32_t y);

// The most cells one body made from a script or from an entity's image shape may have (a tunable): a
// body a mod asks for beyond it would take minutes and gigabytes to make.
extern int PHYSICS_BODY_CELLS_MAX;
