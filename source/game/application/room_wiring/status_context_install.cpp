/*
 * Binds the status context to the loaded world through callbacks that look up the world, the audio
 * and the globals at the moment they are called, so a missing service makes a call do nothing. The
 * teleport hooks, the drug effects and the run's statistics all go through it.
 * InstallStatusContext sets the world pointer and refills the context; ClearStatusContext empties
 * both. The statistics store is a function static that captures no world, so it stays usable
 * between worlds.
 */
#include "game/application/room_wiring/status_context_install.h"

#include "audio/audio_engine.h"
#include "audio/material_sounds.h"
#include "audio/music_director.h"
#include "component_framework/entity_manager.h"
#include "component_framework/entity_manager_templates.h"
#include "component_updators/status/wallet_systems.h"
#include "components/player/player_stats_component.h"
#include "components/status/config_drug_fx.h"
#include "components/status/wallet_component.h"
#include "components/world_props/world_state_component.h"
#include "debug/debug_settings.h"
#include "game/application/game_state/command_line.h"
#include "game/application/game_state/game_globals.h"
#include "game/application/room_wiring/debug_ui_install.h"
#include "game/application/room_wiring/game_audio.h"
#include "game/application/world/game_world.h"
#include "gameplay_utils/contexts/status_context.h"
#include "gameplay_utils/queries/entity_queries.h"
#include "grid/world/grid_world.h"
#include "persistence/biome_visit_stats.h"
#include "persistence/game_stats_files.h"
#include "persistence/magic_numbers.h"
#include "persistence/player_stats_entity.h"
#include "persistence/run_statistics.h"
#include "persistence/translations.h"
#include "procedural_utils/biome/biome_terrain.h"
#include "render/post_fx.h"

#include <algorithm>
#include <vector>

namespace {

// The world the teleport and drug callbacks act on, not owned. Null outside InstallStatusContext
// and ClearStatusContext, which is why each callback checks it first.
GameWorld* gStatusWorld = nullptr;

// Copies the values as they are at the install; the context does not follow a later change until
// the next install.
StatusTunables CurrentTunables()
{
    StatusTunables t;
    t.items_can_be_eaten = DESIGN_ITEMS_CAN_BE_EATEN;
    t.material_ingestion_status_fx = DESIGN_MATERIAL_INGESTION_STATUS_FX;
    t.debug_teleport = DEBUG_TELEPORT;
    return t;
}

} // namespace

bool AreRunStatsEnabled()
{
    // Comes first because a daily run is recorded even when the debug or saving checks below would
    // refuse it.
    if (GetDailyRunState().on) {
        return true;
    }
    // A developer's run would fill the player's statistics with debug kills and teleports.
    if (IsDebugModeActive()) {
        return false;
    }
    if (DEBUG_STREAMING_DISABLE_SAVING) {
        return false;
    }
    ZEF::EntityManager* entities = GetGlobalEntityManager();
    const PlayerStatsComponent* lives = entities ? GetPlayerStatsEntity(*entities, 0) : nullptr;
    // Without a stats entity there are no lives to run out, so recording stays on. With one, 1
    // life left still records and 0 stops it.
    return !lives || lives->lives > 0;
}

namespace {

// False also when the world state entity or its component does not exist yet, so a run without
// world state simply has no flags.
bool HasRunFlag(const std::string& flag)
{
    ZEF::EntityManager* entities = GetGlobalEntityManager();
    ZEF::Entity* entity = GetWorldStateEntity(entities);
    const auto* state = entity ? entities->GetFirstComponent<WorldStateComponent>(entity) : nullptr;
    return state && std::find(state->flags.begin(), state->flags.end(), flag) != state->flags.end();
}

// Reads the wallet of the first entity tagged as a player; further players are not counted. On
// false both outputs are left untouched, so the caller must not read them as a balance of zero.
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

// The run's statistics live for the whole program: they outlast every world and its player (the exit
// writes the run before the world is released, so its gold is still in the wallet).
RunStatistics& Statistics()
{
    // The host is built once, on the first call, but its members are functions, so each query
    // reads the present game state. Nothing in it holds a world or an entity that could go stale.
    static RunStatistics statistics([] {
        RunStatisticsHost host;
        host.enabled = AreRunStatsEnabled;
        // Game frames count as 60 to the second: 5400 frames give 90.0 seconds. The floating
        // divisor keeps the fractions.
        host.playtime_seconds = [] { return GetGameGlobals().frame_number / 60.0; };
        host.world_seed = [] { return static_cast<unsigned int>(GetWorldSeed()); };
        host.infinite_gold = [] { return IsInfiniteGoldHappening(GetGlobalEntityManager()); };
        host.ending_completed = [] { return HasRunFlag("ending_game_completed"); };
        host.player_wallet = PlayerWallet;
        return host;
    }());
    return statistics;
}

constexpr int32_t kTeleportAreaMargin = 257;      // cells around the view that must be loaded
constexpr int32_t kTeleportKeepAliveFrames = 300; // how long the streamed target area stays
constexpr const char* kMiscBank = "data/audio/Desktop/misc.snd";
constexpr float kTeleportMusicFadeSpeed = 5.0f;

// The teleport's target is ready when no queued pixel scene lies over the view there, the target's chunk
// exists and the view with a wide margin is loaded (else it is streamed in).
bool IsTeleportTargetReady(const kuvo::math::CVector2<float>& target)
{
    // Meant to be asked repeatedly: a call that finds the area missing requests it and still
    // answers false, so the earliest yes is a later call.
    if (!gStatusWorld) {
        return false;
    }
    // The rectangle is x, y, width, height. The area checked follows the camera and not the
    // target, so the camera has to be moved to the destination first for the answer to be about
    // it.
    const float* rect = gStatusWorld->GetCamera().rect;
    const auto x0 = static_cast<int32_t>(rect[0]);
    const auto y0 = static_cast<int32_t>(rect[1]);
    const auto x1 = static_cast<int32_t>(rect[0] + rect[2]);
    const auto y1 = static_cast<int32_t>(rect[1] + rect[3]);
    const bool clear_of_scenes = !gStatusWorld->GetTerrain().IsInsidePixelScene(x0, y0, x1, y1);
    grid::GridWorld& cells = gStatusWorld->GetGridWorld();
    const bool has_target =
        cells.GetChunkMap()->HasChunk(static_cast<int32_t>(target.x), static_cast<int32_t>(target.y));
    // A view from (1000, 2000) of 400 by 200 cells needs (743, 1743) to (1657, 2457) loaded.
    const grid::IntBox area{x0 - kTeleportAreaMargin, y0 - kTeleportAreaMargin, x1 + kTeleportAreaMargin,
                            y1 + kTeleportAreaMargin};
    const bool loaded = cells.AreChunksLoaded(area);
    // Requested even when a pixel scene is still in the way, so that the loading does not wait for
    // the scene.
    if (!loaded) {
        cells.StreamArea(area, kTeleportKeepAliveFrames);
    }
    return clear_of_scenes && has_target && loaded;
}

void InstallTeleportHooks(StatusContext& context)
{
    context.set_camera = [](const kuvo::math::CVector2<float>& at) {
        if (gStatusWorld) {
            gStatusWorld->SetCameraPos(at, true);
        }
        // The player's own camera jumps with it instead of gliding back from where it was.
        GetGameGlobals().RequestCameraSnap();
    };
    context.is_target_ready = IsTeleportTargetReady;
    context.debug_mark = AddDebugMark;
    // Flash and darkness each overwrite the previous alpha; nothing here fades them, so the caller
    // sends every step, including the last one that returns to zero.
    context.set_flash = [](float alpha) {
        render::PostFx* post_fx = gStatusWorld ? gStatusWorld->GetPostFx() : nullptr;
        if (post_fx) {
            post_fx->GetParams().additive_color = {1.0f, 1.0f, 1.0f, alpha};
        }
    };
    context.set_darkness = [](float alpha) {
        render::PostFx* post_fx = gStatusWorld ? gStatusWorld->GetPostFx() : nullptr;
        if (post_fx) {
            post_fx->GetParams().effect_overlay_color = {0.0f, 0.0f, 0.0f, alpha};
        }
    };
    context.play_sound = [](const std::string& event, const kuvo::math::CVector2<float>& at) {
        if (AudioEngine* audio = GetAudioEngine()) {
            audio->PlayEvent(kMiscBank, event, AudioPlayParams(at.x, at.y));
        }
    };
    context.log_line = [](const std::string& key) {
        GetGameGlobals().GamePrint(GetTranslations().Translate(key));
    };
    context.fade_out_music = [] {
        if (GameMusic* music = GetGameMusic()) {
            music->FadeOutAndDequeueAll(kTeleportMusicFadeSpeed);
        }
    };
}

} // namespace

void InstallStatusContext(GameWorld& world)
{
    gStatusWorld = &world;
    StatusContext& context = GetStatusContext();
    // The reset comes before everything else: done later, it would wipe the hooks and tunables
    // just installed.
    context = StatusContext();
    context.tunables = CurrentTunables();
    context.show_drugs = [](const ConfigDrugFx& fx) {
        render::PostFx* post_fx = gStatusWorld ? gStatusWorld->GetPostFx() : nullptr;
        if (post_fx) {
            post_fx->GetParams().drug_fx = fx;
        }
    };
    InstallTeleportHooks(context);
    context.statistics = &Statistics();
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
    // The statistics source and writer stay registered, as they reach the static store and not
    // this context.
    GetStatusContext() = StatusContext();
    gStatusWorld = nullptr;
}
