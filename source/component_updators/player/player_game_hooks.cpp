/*
 * Keeps the single PlayerGameHooks that callers share, created on first use.
 */
#include "component_updators/player/player_game_hooks.h"

PlayerGameHooks& GetPlayerGameHooks()
{
    static PlayerGameHooks hooks;
    return hooks;
}
