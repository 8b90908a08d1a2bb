/*
 * Keeps one set of callbacks for the process: the setters move a new callback in over the former
 * one, and the application reads them all through a const reference.
 */
#include "game/application/session/session_hooks.h"

#include <utility>

namespace {

SessionHooks gHooks;

} // namespace

const SessionHooks& GetSessionHooks()
{
    return gHooks;
}

void SetStartNewGameHook(std::function<void(DeathMatch&)> hook)
{
    gHooks.start_new_game = std::move(hook);
}

void SetLoadingScreenHook(std::function<bool(DeathMatch&)> hook)
{
    gHooks.show_loading_screen = std::move(hook);
}

void SetWorldExitHooks(WorldExitHooks hooks)
{
    gHooks.world_exit = std::move(hooks);
}

void SetPlayerDeathHook(std::function<void(DeathMatch&, ZEF::Entity*, int)> hook)
{
    gHooks.player_death = std::move(hook);
}
