#pragma once
// PlayerSlots: the players of one session, one slot per gamepad (slot 0 also without one), and their
// lives: the spawn passes that fill the slots and the load of a player, a polymorph form taking a slot,
// a player's death (the run ends when nobody is left) and the developer's return key that takes every
// player out and brings one back. The application holds the slots and steps them; they ask nothing of
// it. Main thread only.

#include "game/application/player/ground_search.h"
#include "utils/math/vector2.h"

#include <cstdint>
#include <string>
#include <vector>

namespace ZEF {
class Entity;
class EntityManager;
} // namespace ZEF
class DebugUI;
namespace grid {
class WorldTree;
}

// The design start of a new or loaded player; with DESIGN_PLAYER_START_RAYCAST_COARSE_TO_GROUND on and a
// coarse map, moved to the first non-empty area of its column (x truncated): 10 cells above the terrain's
// surface about that area's top (climbed out of a hill that rises over it, or down to a surface inside
// it), or without a terrain or a surface within reach, 10 cells above the area's top.
kuvo::math::CVector2<float> ChoosePlayerStart(const grid::WorldTree* tree, const CellOccupied& terrain);

class PlayerSlots
{
public:
    // One slot per player; a slot becomes null when its entity is destroyed.
    std::vector<ZEF::Entity*>& GetPlayers() { return mPlayers; }
    const std::vector<ZEF::Entity*>& GetPlayers() const { return mPlayers; }
    int CountLivingPlayers() const;
    // The manager the polymorph forms are handed over in; null until the application has one.
    void SetEntityManager(ZEF::EntityManager* entities) { mEntityManager = entities; }

    bool HasRunEnded() const { return mRunEnded; }
    void SetRunEnded(bool ended) { mRunEnded = ended; }
    // A player's entity went (null when unknown): tells the game, keeps a bones wand (single player),
    // mourns a coop partner, and with nobody left ends the run once (game-over screen, cue, music fade).
    // Nothing without a world state. player_death.cpp.
    void OnPlayerDeath(ZEF::Entity* entity, int player_index);
    // Where the last player died, and the camera centre then.
    kuvo::math::CVector2<float> GetDeathPosition() const { return mDeathPosition; }
    kuvo::math::CVector2<float> GetDeathCameraTarget() const { return mDeathCameraTarget; }
    // The death camera eases its target towards the fallen player's body.
    void SetDeathCameraTarget(const kuvo::math::CVector2<float>& target) { mDeathCameraTarget = target; }

    // [SECTION] Polymorph (player_polymorph.cpp)
    // The player's new form takes the slot, with the player's statistics, ten frames of protection and,
    // for a creature, the player's controls and light in place of its brain (while the design allows).
    void PolymorphEntity(ZEF::Entity* old_entity, ZEF::Entity* new_entity);
    // The slot goes to the restored player, who starts with ten frames of protection.
    void ReplacePlayerEntity(ZEF::Entity* old_entity, ZEF::Entity* new_entity);

    // [SECTION] Player spawning (player_spawning.cpp)
    // One spawn pass: every empty slot whose gamepad is connected gets a player while none lives, a held
    // slot whose gamepad went away loses its player, and without any connected gamepad slot 0 is
    // loaded. `position`, when given, places a new player; `force_new` skips the player's save file.
    // While the developer toggle is on, the pass takes every player out instead. A pass that makes the
    // game coop says so in the game log.
    void SpawnPlayer(const kuvo::math::CVector2<float>* position, bool force_new);
    // Fills the slot: from the player's save file unless force_new (for slot 0 the game globals'
    // player-file override instead, when it is set: that file at its start), else the player the
    // developer toggle kept, else a new player from "data/entities/player.xml" (or, with random
    // starting items, "data/entities/player_rng_items.xml"), at the requested position when debugging,
    // else the first living player's, else the design start position. Every load empties the override.
    // Nothing while the players are taken out for debugging.
    void LoadPlayer(int slot, const kuvo::math::CVector2<float>* position, bool force_new);
    // A world load gives the session its four player slots, each with an empty kept snapshot and the
    // player's colour; slots already held keep their players.
    void PrepareForLoad();
    // The colour of the slot's player (0xAARRGGBB): white, red, green, blue in slot order; 0 for a slot
    // no load has prepared.
    uint32_t GetPlayerColor(size_t slot) const { return slot < mPlayerColors.size() ? mPlayerColors[slot] : 0u; }
    // The world load asks for a spawn pass this many frames after it finished.
    void RequestSpawnAfterLoad();
    // The spawn requests of one frame with a world: the countdown, then the every-frame request; and the
    // yard, when it waits for its ground.
    void StepSpawnRequests();
    // Whether the world's yard is still to be made: a new player came before the yard's ground was there.
    bool IsYardWaiting() const { return mYardWaiting; }
    // Frames until the spawn pass after a load (-1 or -2: none pending).
    int GetSpawnCountdown() const { return mSpawnCountdown; }

    // [SECTION] Joining a running game (player_joining.cpp)
    // A gamepad was plugged in while somebody plays: the next spawning step gives every empty slot
    // whose gamepad is connected a new player where the first living one is, and with more than one
    // living the game turns coop (said once in the game log). A pad that arrives while nobody lives
    // (the devices found at start, or after the run ended) asks for nothing: the spawn passes bring the
    // first player. Nothing either while the developer toggle has taken the players out.
    void RequestJoin()
    {
        if (CountLivingPlayers() > 0) {
            mJoinRequested = true;
        }
    }
    void StepJoinRequest();

    // [SECTION] The developer toggle (player_debug_removal.cpp)
    // The application's debug interface, which the world load sets from the game globals'; null before.
    void SetDebugUI(DebugUI* ui) { mDebugUI = ui; }
    DebugUI* GetDebugUI() const { return mDebugUI; }
    // The debug interface is set and the debug keys are on: the developer's return key works, and a
    // requested position places a loaded player.
    bool IsDebugActive() const;
    // The return key: the first press takes every player out of the world, each kept in memory with its
    // inventory and state (and one life more, so that the death it goes through costs none); the next
    // press brings the first slot's player back at the position, unless a shift key is held.
    void ToggleDebugPlayerRemoval(const kuvo::math::CVector2<float>& world_position);
    bool ArePlayersRemovedForDebug() const { return mPlayersRemovedForDebug; }

private:
    // The joystick part of a spawn pass: loads, coop switch and the players of unplugged gamepads.
    void SpawnConnectedPlayers(const kuvo::math::CVector2<float>* position, bool force_new);
    // Serialises every player into its slot's snapshot and kills it.
    void TakePlayersOutForDebug();
    // The slot's kept player at p, when it has one, no player lives and no shift key is held; the
    // snapshot is then emptied. Null otherwise.
    ZEF::Entity* RestoreStoredPlayer(int slot, const kuvo::math::CVector2<float>& p);
    // The player entity file's new player at p, with the chunks east of the start on their way and,
    // the first time in a world, the yard and the start items (MakeWaitingYard).
    ZEF::Entity* LoadNewPlayer(ZEF::EntityManager* entities, const kuvo::math::CVector2<float>& p);
    // Makes the waiting yard, then the start items, once the yard's chunks are loaded and no pixel scene
    // under it waits to be placed: made earlier, its bodies were set down on ground that was not there
    // yet, or that a scene placed after them cut away or built over them.
    void MakeWaitingYard();
    // The yard is to be made, at p, as soon as its ground is there (at once when it is).
    void QueueYard(const kuvo::math::CVector2<float>& p);
    // The number of held slots before the entity's (all of them when it holds none).
    int GetPlayerNumber(const ZEF::Entity* entity) const;

    ZEF::EntityManager* mEntityManager = nullptr;
    DebugUI* mDebugUI = nullptr;
    std::vector<ZEF::Entity*> mPlayers;
    bool mRunEnded = false;
    // Spawn requests: every frame until a player is loaded, or once when the countdown steps from 1 to 0
    // (-1 or -2: none pending).
    bool mSpawnEveryFrame = true;
    int mSpawnCountdown = -1;
    bool mPlayersRemovedForDebug = false;
    bool mJoinRequested = false;
    bool mYardWaiting = false;
    // Where the new player that the waiting yard came with started.
    kuvo::math::CVector2<float> mYardPosition;
    // One snapshot per slot (the binary entity form) of the players the developer toggle took out;
    // empty when there is none.
    std::vector<std::string> mStoredPlayers;
    std::vector<uint32_t> mPlayerColors;
    kuvo::math::CVector2<float> mDeathPosition;
    kuvo::math::CVector2<float> mDeathCameraTarget;
};
