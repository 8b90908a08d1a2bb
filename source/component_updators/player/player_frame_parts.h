#pragma once
// The parts of the player's frame beside the item and crouch logic (platform_shooter_player_system.h):
// eating and inhaling cells at the face, the camera that leads the aim, the aiming reticle, the stirred
// particles and coop respawn markers. Main thread.

#include "utils/math/vector2.h"

#include <cstdint>

class CellFactory;
class ControlsComponent;
class DamageModelComponent;
class PlatformShooterPlayerComponent;
namespace ZEF {
class Entity;
class EntityManager;
} // namespace ZEF

// The box eating_area_min .. eating_area_max around (x + 4 x facing, y): each position is tried with
// eating_probability percent (one draw each) while no more than eating_cells_per_frame were eaten; an
// edible cell is eaten (removed) when `eating`, else inhaled. Returns the count eaten.
int32_t EatCellsAtFace(ZEF::EntityManager* manager, ZEF::Entity* entity,
                       PlatformShooterPlayerComponent& player, bool eating);
// The hit points a blood cell heals: healing_speed x clamp(missing share x multiplier, min, max), never
// above max_hp; a max_hp of 0 or less heals nothing.
float BloodHealing(const DamageModelComponent& model, float healing_speed);

// Where the camera wants to be (mDesiredCameraPos): the smoothed player position plus the aim lead and
// the recoil. `players` is the count of players present; with more than one the camera is the game's.
void UpdatePlayerCamera(ZEF::EntityManager* manager, ZEF::Entity* entity,
                        PlatformShooterPlayerComponent& player, ControlsComponent& controls, int32_t players,
                        float dt);
// The mouse's lead on one axis: the position over the screen in -1 .. 1 past the dead zone near the
// player, scaled to reach 1 at the edge buffer; 0 for a screen of no size or buffers that leave no span.
float MouseAimLead(float position, float size);

// The sprite tagged "aiming_reticle" stands aiming_reticle_distance_from_character along the aim.
void UpdateAimingReticle(ZEF::EntityManager* manager, ZEF::Entity* entity,
                         const PlatformShooterPlayerComponent& player, const ControlsComponent& controls);

// The player's own light fades (0.5 alpha per second) towards 1 - sqrt(sky light) at the middle of its
// hit box, so it is dim under the open sky and full in the dark; nothing without a LightComponent or
// without the game's sky light.
float PlayerLightTarget(float sky_light);
void DimPlayerLight(ZEF::EntityManager* manager, ZEF::Entity* entity, float dt);
// The player's movement stirs the flying grid particles around the middle of its hit box (three times its
// velocity, radius 6); nothing without a VelocityComponent.
void StirGridParticles(ZEF::EntityManager* manager, ZEF::Entity* entity);
// In coop, the nearest live "coop_respawn" marker within 64 px of the player is killed and a respawn
// requested from the game.
void ConsumeCoopRespawnMarker(ZEF::EntityManager* manager, ZEF::Entity* entity);
