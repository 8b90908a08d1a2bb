/*
 * Ties the process-wide status context to a loaded world by filling a fresh context with copied
 * tunables and with callbacks into post-processing, the material sounds and the run's statistics.
 * The drug callback reaches the world through gStatusWorld, which installing sets and clearing
 * empties. The statistics object is created at the first install and survives later worlds, since
 * its host looks up the globals at each call and holds no world of its own.
 */
#include "game/application/status_context_install.h"

#include "audio/material_sounds.h"
#include "component_framework/entity_manager.h"
#include "component_framework/entity_manager_templates.h"
#include "component_updators/status/status_context.h"
#include "component_updators/status/wallet_systems.h"
#include "components/player/player_stats_component.h"
#include "components/status/config_drug_fx.h"
#include "components/status/wallet_component.h"
#include "components/world_props/world_state_component.h"
#include "game/application/command_line.h"
#include "game/application/game_audio.h"
#include "game/application/game_globals.h"
#include "game/application/game_world.h"
#include "gameplay_utils/entity_queries.h"
#include "persistence/biome_visit_stats.h"
#include "persistence/game_stats_files.h"
#include "persistence/magic_numbers.h"
#include "persistence/player_stats_entity.h"
#include "persistence/run_statistics.h"
#include "render/post_fx.h"

#include <algorithm>
#include <vector>

namespace {

// Not owned, and null while no world is installed.
GameWorld* gStatusWorld = nullptr;

// Copies the values as they are at the install; a global changed later does not show through this
// copy.
StatusTunables CurrentTunables()
{
    StatusTunables t;
    t.items_can_be_eaten = DESIGN_ITEMS_CAN_BE_EATEN;
    t.material_ingestion_status_fx = DESIGN_MATERIAL_INGESTION_STATUS_FX;
    t.debug_teleport = DEBUG_TELEPORT;
    return t;
}

bool AreStatsEnabled()
{
    // Asked before the other checks, so a daily run has statistics even with saving disabled or no
    // lives left.
    if (GetDailyRunState().on) {
        return true;
    }
    if (DEBUG_STREAMING_DISABLE_SAVING) {
        return false;
    }
    const PlayerStatsComponent* lives = GetPlayerStatsEntity(*GetGlobalEntityManager(), 0);
    // A missing stats component counts as enabled; a component with 0 lives switches the
    // statistics off.
    return !lives || lives->lives > 0;
}

// A world state that is missing, entity or component, reads as the flag not being set.
bool HasRunFlag(const std::string& flag)
{
    ZEF::EntityManager* entities = GetGlobalEntityManager();
    ZEF::Entity* entity = GetWorldStateEntity(entities);
    const auto* state = entity ? entities->GetFirstComponent<WorldStateComponent>(entity) : nullptr;
    return state && std::find(state->flags.begin(), state->flags.end(), flag) != state->flags.end();
}

// Asks the first entity tagged "player_unit". On false, money and spent are left as the caller had
// them.
bool PlayerWallet(int& money, int& spent)
{
    ZEF::EntityManager* entities = GetGlobalEntityManager();
    std::vector<ZEF::Entity*>* players = entities->GetEntitiesWithTag("player_unit");
    ZEF::Entity* player = players && !players->empty() ? players->front() : nullptr;
    const auto* wallet = player ? entities->GetFirstComponent<WalletComponent>(player) : nullptr;
    if (!wallet) {
        return false;
    }
    money = wallet->money;
    spent = wallet->money_spent;
    return true;
}

// The run's statistics live for the whole program: the exit writes the run after the world has gone.
RunStatistics& Statistics()
{
    static RunStatistics statistics([] {
        RunStatisticsHost host;
        host.enabled = AreStatsEnabled;
        // Dividing by 60.0 keeps fractions: 90 frames give 1.5 seconds.
        host.playtime_seconds = [] { return GetGameGlobals().frame_number / 60.0; };
        host.world_seed = [] { return static_cast<unsigned int>(GetWorldSeed()); };
        host.infinite_gold = [] { return IsInfiniteGoldHappening(GetGlobalEntityManager()); };
        host.ending_completed = [] { return HasRunFlag("ending_game_completed"); };
        host.player_wallet = PlayerWallet;
        return host;
    }());
    return statistics;
}

} // namespace

void InstallStatusContext(GameWorld& world)
{
    gStatusWorld = &world;
    StatusContext& context = GetStatusContext();
    // Starts from an empty context, so nothing set for an earlier world carries over.
    context = StatusContext();
    context.tunables = CurrentTunables();
    // Captures nothing and reads gStatusWorld at the call, so a copy kept past ClearStatusContext
    // finds null and does nothing.
    context.show_drugs = [](const ConfigDrugFx& fx) {
        render::PostFx* post_fx = gStatusWorld ? gStatusWorld->GetPostFx() : nullptr;
        if (post_fx) {
            post_fx->GetParams().drug_fx = fx;
        }
    };
    context.statistics = &Statistics();
    // ClearStatusContext leaves these two hooks in place. They refer to the static statistics
    // object alone, so the run can still be written once the world is gone.
    SetCurrentGameStatsSource([] { return Statistics().CurrentGameStats(); });
    SetSessionStatsWriter([] { Statistics().SaveRun(); });
    context.drugged_sound = [](float intensity) {
        if (MaterialSounds* sounds = GetMaterialSounds()) {
            sounds->mDrugAmount = intensity;
        }
    };
}

void ClearStatusContext()
{
    GetStatusContext() = StatusContext();
    gStatusWorld = nullptr;
}
