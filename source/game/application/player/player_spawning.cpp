// The spawning of players: which player slots get a player entity, and where a player comes from.

#include "audio/music_director.h"
#include "component_framework/entity.h"
#include "component_framework/entity_manager.h"
#include "component_framework/entity_manager_templates.h"
#include "component_framework/entityserializer/entity_loading.h"
#include "component_framework/message_handler.h"
#include "component_framework/message_types_combat.h"
#include "component_updators/items/action_cards.h"
#include "component_updators/items/item_placement.h"
#include "components/world_props/world_state_component.h"
#include "debug/debug_settings.h"
#include "game/application/game_state/command_line.h"
#include "game/application/game_state/game_globals.h"
#include "game/application/player/ground_search.h"
#include "game/application/player/player_arrival.h"
#include "game/application/player/player_death.h"
#include "game/application/player/player_placement.h"
#include "game/application/player/player_slots.h"
#include "game/application/room_wiring/game_audio.h"
#include "game/application/saves/entity_saves.h"
#include "game/application/world/game_world.h"
#include "grid/cells/cell_data.h"
#include "grid/world/grid_world.h"
#include "lua/script_update_context.h"
#include "persistence/magic_numbers.h"
#include "procedural_utils/biome/biome_terrain.h"
#include "ui/game_log.h"
#include "utils/logger/logger.h"
#include "utils/math/world_reach.h"
#include "utils/random/random.h"
#include "zoru/iplatform.h"
#include "zoru/joystick.h"

namespace {

constexpr char kPlayerEntityFile[] = "data/entities/player.xml";
// The same player with starting items drawn for the world (a daily run's are the same for everyone).
constexpr char kRandomItemsPlayerFile[] = "data/entities/player_rng_items.xml";
// Made to exist with every new player: the chunks from the start's east to the practice yard's shelf
// and beyond, down into the caverns.
constexpr grid::IntBox kStartEastArea{512, -512, 1024, 512};
constexpr char kYardEntityFile[] = "data/entities/yard.xml";
// What the yard's bodies stand on: the chest's crest west of the start to the practice yard's shelf,
// with the gantry's floor and the scenes between.
constexpr grid::IntBox kYardGround{140, -260, 580, -60};
// The items that lie loose by a new player's start: the children of this file's entity, at their own
// (world) positions, each let go into the world as an item of its own.
constexpr char kStartItemsFile[] = "data/entities/start_items.xml";
// The world state's global that says the yard and the start items were made.
constexpr char kStartYardMadeKey[] = "START_YARD_MADE";
// Set while the yard waits for its ground, so that a game saved in those frames makes it at its continue.
constexpr char kStartYardOwedKey[] = "START_YARD_OWED";
// Cells above the ground that a start dropped onto the coarse map's ground begins at.
constexpr float kCoarseGroundStartHeight = 10.0f;
// The y the coarse map gives for a column without ground.
constexpr float kNoCoarseGround = 65536.0f;
// The terrain's surface near the coarse map's ground: the columns either side of the start that the
// player's box takes, the open rows above the surface that it needs, how far up the search climbs out of
// a hill that rises over the area's top and how far down it looks for a surface inside the area or below.
constexpr int32_t kSurfaceHalfWidth = 2;
constexpr int32_t kSurfaceHeadroom = 16;
constexpr int32_t kSurfaceClimbReach = 512;
constexpr int32_t kSurfaceSearchDepth = 1024;
// Frames between the end of a world load and the spawn pass that follows it.
constexpr int kSpawnFramesAfterLoad = 10;
// The player slots a world load gives the session, one per gamepad the game serves.
constexpr size_t kPlayerSlotCount = 4;
constexpr int32_t kCoopMode = 1;

// Whether the world's yard was made: its state remembers it (without a world state, never).
bool WasStartYardMade()
{
    WorldStateComponent* state = GetWorldStateComponent();
    return state && state->lua_globals.count(kStartYardMadeKey) > 0;
}

void MarkStartYardMade()
{
    if (WorldStateComponent* state = GetWorldStateComponent()) {
        state->lua_globals.erase(kStartYardOwedKey);
        state->lua_globals.emplace(kStartYardMadeKey, "1");
    }
}

void MarkStartYardOwed()
{
    if (WorldStateComponent* state = GetWorldStateComponent()) {
        state->lua_globals.emplace(kStartYardOwedKey, "1");
    }
}

bool IsStartYardOwed()
{
    WorldStateComponent* state = GetWorldStateComponent();
    return state && state->lua_globals.count(kStartYardOwedKey) > 0 && !WasStartYardMade();
}

bool IsYardGroundThere(GameWorld& world)
{
    const grid::IntBox& box = kYardGround;
    return world.GetGridWorld().AreChunksLoaded(box) &&
           !world.GetTerrain().IsInsidePixelScene(box.min_x, box.min_y, box.max_x, box.max_y);
}

const char* NewPlayerFile()
{
    const bool random =
        DESIGN_RANDOM_STARTING_ITEMS || (GetDailyRunState().on && DESIGN_DAILY_RANDOM_STARTING_ITEMS);
    return random ? kRandomItemsPlayerFile : kPlayerEntityFile;
}

zoru::Joystick* ConnectedJoystick(int index)
{
    zoru::IPlatform* platform = zoru::IPlatform::Instance();
    if (index < 0 || index >= platform->GetJoystickCount()) {
        return nullptr;
    }
    zoru::Joystick* joystick = platform->GetJoystick(index);
    return joystick && joystick->GetConnected() ? joystick : nullptr;
}

bool JoystickExistsDisconnected(int index)
{
    zoru::IPlatform* platform = zoru::IPlatform::Instance();
    if (index < 0 || index >= platform->GetJoystickCount()) {
        return false;
    }
    zoru::Joystick* joystick = platform->GetJoystick(index);
    return joystick && !joystick->GetConnected();
}

int CountConnectedJoysticks()
{
    int count = 0;
    for (int i = 0; i < zoru::IPlatform::Instance()->GetJoystickCount(); ++i) {
        count += ConnectedJoystick(i) ? 1 : 0;
    }
    return count;
}

void ReleaseStartItems(ZEF::EntityManager* entities, ZEF::Entity* group)
{
    if (!group) {
        return;
    }
    const std::vector<ZEF::Entity*> items =
        group->mChildren ? *group->mChildren : std::vector<ZEF::Entity*>();
    for (ZEF::Entity* item : items) {
        item->RemoveFromParent();
        PrepareSpawnedItem(*entities, item);
    }
    OnStartItemsReleased(items);
    group->Kill();
}

// The player from its file unless a new one is forced: for the first player the override's file when
// there is one (p then becomes the override's start, when it names one), else the slot's save.
ZEF::Entity* LoadPlayerFromFile(int slot, bool force_new, ZEF::EntityManager* entities,
                                kuvo::math::CVector2<float>& p)
{
    const PlayerFileOverride& chosen = GetGameGlobals().player_file_override;
    const bool overridden = slot == 0 && !chosen.IsEmpty();
    if (overridden) {
        p = chosen.position.value_or(p);
    }
    if (force_new) {
        return nullptr;
    }
    return overridden ? LoadPlayerFile(chosen.file, entities, p) : LoadSavedPlayer(slot, entities);
}

// A player file, a kept player or the debug mover's mouse may put a player beyond the world's reach,
// where no chunk can be made: it starts at the world's start instead.
void KeepWithinTheWorld(ZEF::Entity& player, int slot, const kuvo::math::CVector2<float>& start)
{
    const kuvo::math::CVector2<float> at = player.GetPosition();
    if (kuvo::math::IsWithinWorldReach(at.x, at.y)) {
        return;
    }
    logger_error << "The player of slot " << slot << " came at (" << at.x << ", " << at.y
                 << "), beyond the world's reach: it starts at (" << start.x << ", " << start.y << ")\n";
    player.SetPosition(start);
}

} // namespace

int PlayerSlots::CountLivingPlayers() const
{
    int count = 0;
    for (ZEF::Entity* player : mPlayers) {
        count += player ? 1 : 0;
    }
    return count;
}

void PlayerSlots::PrepareForLoad()
{
    mPlayers.resize(kPlayerSlotCount, nullptr);
    mStoredPlayers.resize(kPlayerSlotCount);
    mPlayerColors = {0xFFFFFFFFu, 0xFFFF8080u, 0xFF80FF80u, 0xFF8080FFu};
}

void PlayerSlots::RequestSpawnAfterLoad()
{
    mSpawnEveryFrame = false;
    mSpawnCountdown = kSpawnFramesAfterLoad;
}

void PlayerSlots::StepSpawnRequests()
{
    MakeWaitingYard();
    if (mSpawnCountdown > 0) {
        mSpawnCountdown -= 1;
        if (mSpawnCountdown == 0) {
            SpawnPlayer(nullptr, false);
        }
    }
    if (mSpawnEveryFrame) {
        SpawnPlayer(nullptr, false);
    }
}

void PlayerSlots::SpawnPlayer(const kuvo::math::CVector2<float>* position, bool force_new)
{
    GameGlobals& globals = GetGameGlobals();
    const bool was_coop = globals.game_mode == kCoopMode;
    if (mPlayers.empty()) {
        mPlayers.resize(4, nullptr);
    }
    if (mPlayersRemovedForDebug) {
        TakePlayersOutForDebug();
    } else {
        SpawnConnectedPlayers(position, force_new);
    }
    if (!was_coop && globals.game_mode == kCoopMode && globals.game_log) {
        AddGameLogMessage(globals.game_log, "$log_coop_started", "");
    }
}

void PlayerSlots::SpawnConnectedPlayers(const kuvo::math::CVector2<float>* position, bool force_new)
{
    for (size_t i = 0; i < mPlayers.size(); ++i) {
        const int slot = static_cast<int>(i);
        if (!mPlayers[i] && ConnectedJoystick(slot)) {
            if (CountLivingPlayers() == 0) {
                logger << "SpawnPlayer, because joystick is connected\n";
                LoadPlayer(slot, position, force_new);
            }
            if (CountLivingPlayers() > 1) {
                GetGameGlobals().game_mode = kCoopMode;
            }
        } else if (mPlayers[i] && JoystickExistsDisconnected(slot)) {
            if (IsDebugModeActive()) {
                SpawnPlayerDisappearEffect(mPlayers[i]);
            }
            mPlayers[i]->Kill();
        }
    }
    if (CountConnectedJoysticks() <= 0) {
        logger << "SpawnPlayer, because no joystick is connected\n";
        LoadPlayer(0, position, force_new);
    }
}

// What the world's terrain holds at a cell before anything changed it: ground, powder or a pool; not
// gas or fire. The chunks there need not be loaded.
CellOccupied TerrainGround(const worldgen::BiomeTerrain& terrain)
{
    return [&terrain](int32_t x, int32_t y) {
        const grid::CellData* material = terrain.GetCellDataAt(x, y);
        return material && material->cell_type != grid::kCellTypeGas &&
               material->cell_type != grid::kCellTypeFire;
    };
}

kuvo::math::CVector2<float> ChoosePlayerStart(const grid::WorldTree* tree, const CellOccupied& terrain)
{
    const kuvo::math::CVector2<float> p(DESIGN_PLAYER_START_POS_X, DESIGN_PLAYER_START_POS_Y);
    if (!DESIGN_PLAYER_START_RAYCAST_COARSE_TO_GROUND || !tree) {
        return p;
    }
    const kuvo::math::CVector2<float> coarse = tree->FindCoarseGround(p.x);
    if (!terrain || coarse.y >= kNoCoarseGround) {
        return {coarse.x, coarse.y - kCoarseGroundStartHeight};
    }
    // The coarse map marks an area as ground by the surface the biome is expected at: the hills may rise
    // above the area's top, or the surface lie inside the area. The terrain's own surface is the start.
    const auto x = static_cast<int32_t>(coarse.x);
    const int32_t open = OpenRowAbove(terrain, x, static_cast<int32_t>(coarse.y), kSurfaceHalfWidth,
                                      kSurfaceHeadroom, kSurfaceClimbReach);
    const std::optional<int32_t> surface =
        FirstGroundRow(terrain, x, open, kSurfaceHalfWidth, kSurfaceSearchDepth);
    const float top = surface ? static_cast<float>(*surface) : coarse.y;
    return {coarse.x, top - kCoarseGroundStartHeight};
}

void PlayerSlots::LoadPlayer(int slot, const kuvo::math::CVector2<float>* position, bool force_new)
{
    if (DEBUG_ALWAYS_RANDOM_START_POS) {
        DESIGN_PLAYER_START_POS_X = RandomFloat(-1024.0f, 1024.0f);
        DESIGN_PLAYER_START_POS_Y = RandomFloat(-124.0f, 4096.0f);
    }
    GameWorld* world = GetGameWorld();
    const kuvo::math::CVector2<float> start = ChoosePlayerStart(
        world ? &world->GetWorldTree() : nullptr, world ? TerrainGround(world->GetTerrain()) : nullptr);
    kuvo::math::CVector2<float> p = start;
    if (mPlayersRemovedForDebug) {
        return;
    }
    mSpawnEveryFrame = false;
    mSpawnCountdown = -1;
    if (IsDebugActive() && position) {
        p = *position;
    }
    for (ZEF::Entity* player : mPlayers) {
        if (player) {
            p = player->GetPosition();
            break;
        }
    }
    if (mPlayers.size() <= static_cast<size_t>(slot)) {
        mPlayers.resize(static_cast<size_t>(slot) + 1, nullptr);
    }
    // The chunks east of the start hold the practice yard's shelf: asked for now, at a new game as at a
    // continue, the yard's bodies there (made now, or brought back with the saved world) do not fall
    // through missing ground until the camera gets near.
    if (world) {
        world->GetGridWorld().StreamArea(kStartEastArea, 0);
    }
    ZEF::EntityManager* entities = GetGlobalEntityManager();
    // A test save's player starts at the place its name gives, which the hills of some worlds cover: it
    // is put in the open as a new player is, or it would start buried and suffocate.
    const bool test_save = slot == 0 && !force_new && !GetGameGlobals().player_file_override.IsEmpty();
    ZEF::Entity* entity = LoadPlayerFromFile(slot, force_new, entities, p);
    // The override serves one load only, whichever slot it was.
    GetGameGlobals().player_file_override.file.clear();
    const bool from_save = entity != nullptr;
    if (!entity) {
        entity = RestoreStoredPlayer(slot, p);
    }
    const bool from_player_file = !entity;
    if (!entity) {
        entity = LoadNewPlayer(entities, p);
    }
    if (!entity) {
        return;
    }
    KeepWithinTheWorld(*entity, slot, start);
    // A game saved in the frames its yard still waited for its ground comes back without it: the yard
    // comes with the continue, as it would have come with the new player.
    if (from_save && IsStartYardOwed()) {
        QueueYard(p);
    }
    PutPlayerCameraOnPlayer(*entities, entity);
    RefreshAimingReticles(*entities, entity);
    mPlayers[static_cast<size_t>(slot)] = entity;
    // Numbered once in its slot: before it, every living player would count, and a first player back
    // beside a second would be called the second.
    if (GetGameGlobals().coop_respawn_count > 0) {
        LogCoopResurrection(entity, GetPlayerNumber(entity) + 1);
    }
    OnPlayerLoadedForPlacement(from_player_file || (test_save && from_save));
    if (!from_save) {
        Message_PlayerSpawned spawned;
        spawned.id = slot;
        spawned.entity = entity;
        entities->BroadcastMessage(&spawned);
    }
    // A player back after the game-over lets the music play again.
    if (GameMusic* music = GetGameMusic()) {
        music->EnableMusic();
    }
}

ZEF::Entity* PlayerSlots::LoadNewPlayer(ZEF::EntityManager* entities, const kuvo::math::CVector2<float>& p)
{
    const char* file = NewPlayerFile();
    logger << "Loading player (new): " << file << "\n";
    ZEF::Entity* entity = LoadEntity(file, entities, p);
    // The spells of the wands a player starts with are known from the start; any other card stays unknown
    // until it is picked up.
    if (entity) {
        IdentifyCarriedCards(*entities, entity);
    }
    // A new player finds the yard and the start items beside the start, once a world: a coop player who
    // joins later finds the first one's.
    if (!WasStartYardMade()) {
        QueueYard(p);
    }
    return entity;
}

void PlayerSlots::QueueYard(const kuvo::math::CVector2<float>& p)
{
    if (mYardWaiting) {
        return;
    }
    mYardWaiting = true;
    mYardPosition = p;
    MarkStartYardOwed();
    MakeWaitingYard();
}

void PlayerSlots::MakeWaitingYard()
{
    GameWorld* world = GetGameWorld();
    if (!mYardWaiting || (world && !IsYardGroundThere(*world))) {
        return;
    }
    mYardWaiting = false;
    MarkStartYardMade();
    // The yard's entities keep their own (world) positions. The start items come after them, as they
    // always did: the chest's search for a surface would meet a flask among them.
    ZEF::EntityManager* entities = GetGlobalEntityManager();
    LoadEntity(kYardEntityFile, entities, mYardPosition);
    ReleaseStartItems(entities, LoadEntity(kStartItemsFile, entities, mYardPosition));
}

int PlayerSlots::GetPlayerNumber(const ZEF::Entity* entity) const
{
    int number = 0;
    for (ZEF::Entity* player : mPlayers) {
        if (player == entity) {
            break;
        }
        number += player ? 1 : 0;
    }
    return number;
}
