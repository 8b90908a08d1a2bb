/*
 * Writes a player's position straight into its camera component, leaves reticle visibility to the
 * player updater, and announces a coop return both in the world and in the game log.
 */
#include "game/application/player/player_arrival.h"

#include "component_framework/entity.h"
#include "component_framework/entity_manager_templates.h"
#include "component_updators/player/player_functions.h"
#include "components/player/platform_shooter_player_component.h"
#include "components/sprites/sprite_component.h"
#include "game/application/game_state/game_globals.h"
#include "game/application/view/floating_text.h"
#include "game_utils/actionscript/sprite.h"
#include "gameplay_utils/services/entity_gamepad.h"
#include "persistence/translations.h"
#include "ui/game_log.h"

#include <string>

void PutPlayerCameraOnPlayer(ZEF::EntityManager& entities, ZEF::Entity* player)
{
    // Without such a component the call changes nothing.
    auto* shooter = entities.GetFirstComponent<PlatformShooterPlayerComponent>(player);
    if (!shooter) {
        return;
    }
    // PlacePlayer makes the same two writes while the player still waits for its ground. Equal
    // values leave the smoothing no distance to cover.
    shooter->mSmoothedCameraPosition = player->GetPosition();
    shooter->mDesiredCameraPos = player->GetPosition();
}

void RefreshAimingReticles(ZEF::EntityManager& entities, ZEF::Entity* player)
{
    UpdateAimingReticleVisibility(&entities, player);
}

void LogCoopResurrection(ZEF::Entity* player, int player_number)
{
    WorldSpaceMessageParams params;
    params.text = "$log_coop_resurrected";
    SpawnTweenedSprite(player->GetPosition().x, player->GetPosition().y, params);
    GameGlobals& globals = GetGameGlobals();
    if (globals.game_log) {
        // The number has to be filled in here, so the log gets finished text, not a bare key.
        const std::string line = GetTranslations().TranslateWithParam("$log_coop_resurrected_player",
                                                                      std::to_string(player_number));
        AddGameLogMessage(globals.game_log, line, "");
    }
}
