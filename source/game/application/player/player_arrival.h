#pragma once
// What a player that has just been made or loaded gets before it plays: its own camera looking at it,
// an aiming reticle only where a gamepad aims, and in coop the word that a partner is back. Main thread.

namespace ZEF {
class Entity;
class EntityManager;
} // namespace ZEF

// The first enabled PlatformShooterPlayerComponent's smoothed and desired camera positions go to the
// entity's position, so that its camera starts there instead of gliding from where it last looked.
void PutPlayerCameraOnPlayer(ZEF::EntityManager& entities, ZEF::Entity* player);
// Every sprite of the entity tagged "aiming_reticle" is shown only while a gamepad drives the entity:
// the mouse has its own cursor.
void RefreshAimingReticles(ZEF::EntityManager& entities, ZEF::Entity* player);
// The floating "$log_coop_resurrected" at the player, and the game log's line naming it by its number
// (counted from 1).
void LogCoopResurrection(ZEF::Entity* player, int player_number);
