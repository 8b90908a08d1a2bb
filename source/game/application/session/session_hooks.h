#pragma once
// What the later layers hook into the game application: the start of a new game, the loading screen in
// front of it, the loaded world's part of the exit and the player-death handling. Each is unset until a
// layer installs it; the application then does without it. Main thread only.

#include <functional>

namespace ZEF {
class Entity;
}
class DeathMatch;

// The loaded world's part of the exit: `save` writes it while the job pools still run, `release` frees
// it once they have stopped. Unset: nothing is saved or freed.
struct WorldExitHooks
{
    std::function<void(DeathMatch&)> save;
    std::function<void()> release;
};

struct SessionHooks
{
    // Starts a new or continued game; by default nothing is loaded.
    std::function<void(DeathMatch&)> start_new_game;
    // Puts the loading screen in front of the application for the load that starts; whether a loading
    // screen was ever shown. Unset: none is.
    std::function<bool(DeathMatch&)> show_loading_screen;
    WorldExitHooks world_exit;
    // The player-death handling, with the entity and its former slot.
    std::function<void(DeathMatch&, ZEF::Entity*, int)> player_death;
};

const SessionHooks& GetSessionHooks();

void SetStartNewGameHook(std::function<void(DeathMatch&)> hook);
void SetLoadingScreenHook(std::function<bool(DeathMatch&)> hook);
void SetWorldExitHooks(WorldExitHooks hooks);
void SetPlayerDeathHook(std::function<void(DeathMatch&, ZEF::Entity*, int)> hook);
