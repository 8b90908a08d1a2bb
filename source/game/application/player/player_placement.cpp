#include "game/application/player/player_placement.h"

#include "component_framework/entity.h"
#include "component_framework/entity_manager_templates.h"
#include "component_updators/player/camera_bound_system.h"
#include "components/items/item_component.h"
#include "components/player/platform_shooter_player_component.h"
#include "debug/debug_settings.h"
#include "game/application/game_state/frame_steps.h"
#include "game/application/game_state/game_globals.h"
#include "game/application/player/ground_search.h"
#include "game/application/player/player_slots.h"
#include "game/application/start/intro_sequence.h"
#include "game/application/world/game_world.h"
#include "grid/cells/cell.h"
#include "grid/world/grid_world.h"
#include "persistence/magic_numbers.h"
#include "procedural_utils/biome/biome_terrain.h"
#include "utils/logger/logger.h"

#include <optional>

namespace {

using Vec2f = kuvo::math::CVector2<float>;

// Cells around a player that must be loaded before it is placed.
constexpr int32_t kPlacementLoadedRadius = 128;
// The ground search: half its width, its depth, the sideways retries and the height above the ground.
constexpr int32_t kSearchHalfWidth = 8;
constexpr int32_t kSearchDepth = 1024;
constexpr int32_t kSearchSideStep = 64;
constexpr float kStandAboveGround = 5.0f;
// The columns either side of the start that the player's box takes, the open rows above the start that
// it needs (its height), and how far up the search climbs out of a hill that rises over the start.
constexpr int32_t kStartHalfWidth = 2;
constexpr int32_t kStartHeadroom = 16;
constexpr int32_t kStartClimbReach = 512;
// How far above the first ground below it a start item hovers, and how far above its own position the
// search for that ground begins (an item may start inside a hill).
constexpr float kStartItemAboveGround = 8.0f;
constexpr int32_t kStartItemSearchAbove = 64;
// An item in the open is searched for from its own place, so that a tree's crown over it does not hold
// it up in the air; these are the columns either side and the open rows that count as the open.
constexpr int32_t kStartItemHalfWidth = 2;
constexpr int32_t kStartItemHeadroom = 8;

// Cleared once the players stand placed after the program's first load.
bool gPlayersPlaced = true;
bool gStartTeleport = false;
bool gWaitForChunks = false;
// Ids of the start items waiting for the ground (EntityRegistry).
std::vector<uint32_t> gStartItems;

CellOccupied OccupiedIn(const GridChunkMap& chunks)
{
    return
        [&chunks](int32_t x, int32_t y) { return chunks.HasChunk(x, y) && chunks.GetCell(x, y) != nullptr; };
}

// What one can be buried in: solid ground and powder. A start in a pool or a gas pocket is not climbed
// out of: one stands in a pool the designer put there. The hills' soil and rock are cells of the liquid
// kind held static, and sand is of that kind too: only the free-flowing ones are a pool.
CellOccupied GroundIn(const GridChunkMap& chunks)
{
    return [&chunks](int32_t x, int32_t y) {
        grid::ICell* cell = chunks.HasChunk(x, y) ? chunks.GetCell(x, y) : nullptr;
        if (!cell) {
            return false;
        }
        const int32_t kind = cell->GetCellKind();
        if (kind == grid::kCellTypeLiquid) {
            return cell->IsStatic() || cell->IsSand();
        }
        return kind != grid::kCellTypeGas && kind != grid::kCellTypeFire;
    };
}

// The first row from y down with any cell between x - 8 and x + 8.
std::optional<int32_t> GroundRowBelow(const GridChunkMap& chunks, int32_t x, int32_t y)
{
    return FirstGroundRow(OccupiedIn(chunks), x, y, kSearchHalfWidth, kSearchDepth);
}

// Each start item hovers over the first ground below it. One whose ground is not loaded yet waits for
// a later frame.
void SettleStartItems(const GridChunkMap& chunks)
{
    std::vector<uint32_t> waiting;
    for (const uint32_t id : gStartItems) {
        ZEF::Entity* item = EntityRegistry::GetEntity(id);
        if (!item) {
            continue;
        }
        const Vec2f p = item->GetPosition();
        const auto x = static_cast<int32_t>(p.x);
        if (!chunks.HasChunksAround(x, static_cast<int32_t>(p.y), kStartItemSearchAbove)) {
            waiting.push_back(id);
            continue;
        }
        const int32_t from = OpenRowAbove(GroundIn(chunks), x, static_cast<int32_t>(p.y), kStartItemHalfWidth,
                                          kStartItemHeadroom, kStartItemSearchAbove);
        const std::optional<int32_t> row = GroundRowBelow(chunks, x, from);
        if (!row) {
            continue;
        }
        const Vec2f placed(p.x, static_cast<float>(*row) - kStartItemAboveGround);
        item->SetPosition(placed);
        if (auto* component =
                GetGlobalEntityManager()->GetFirstComponentIncludingDisabled<ItemComponent>(item)) {
            component->spawn_pos = placed;
        }
    }
    gStartItems = std::move(waiting);
}

void PutOnGround(ZEF::Entity* player, const GridChunkMap& chunks)
{
    logger << "Finding player pos: " << GetGameGlobals().frame_number << "\n";
    const Vec2f p = player->GetPosition();
    const auto x = static_cast<int32_t>(p.x);
    // Searched from inside a hill, the first cell below would be the start itself: the player would stand
    // buried in the soil and drown. The search begins in the open above it.
    // A surface up to 5 rows over the start is what the player stands 5 above anyway.
    const auto start_y = static_cast<int32_t>(p.y);
    const int32_t open =
        OpenRowAbove(GroundIn(chunks), x, start_y, kStartHalfWidth, kStartHeadroom, kStartClimbReach);
    const int32_t y = open < start_y - static_cast<int32_t>(kStandAboveGround) ? open : start_y;
    // Without ground in any of the three boxes the player keeps its column and stands 5 above where the
    // search began.
    Vec2f placed(p.x, static_cast<float>(y) - kStandAboveGround);
    for (int32_t box_x : {x, x - kSearchSideStep, x + kSearchSideStep}) {
        if (const std::optional<int32_t> row = GroundRowBelow(chunks, box_x, y)) {
            placed = {static_cast<float>(box_x), static_cast<float>(*row) - kStandAboveGround};
            break;
        }
    }
    player->SetPosition(placed);
    gStartTeleport = false;
    SettleStartItems(chunks);
}

void WaitForChunks(GameWorld& world)
{
    if (!gWaitForChunks) {
        return;
    }
    const CameraState& camera = world.GetCamera();
    const GridChunkMap& chunks = *world.GetGridWorld().GetChunkMap();
    const auto x0 = static_cast<int32_t>(camera.rect[0]);
    const auto y0 = static_cast<int32_t>(camera.rect[1]);
    const auto x1 = static_cast<int32_t>(camera.rect[0] + camera.rect[2]);
    const auto y1 = static_cast<int32_t>(camera.rect[1] + camera.rect[3]);
    if (chunks.HasChunk(x0, y0) && chunks.HasChunk(x1, y0) && chunks.HasChunk(x0, y1) &&
        chunks.HasChunk(x1, y1)) {
        gWaitForChunks = false;
        SpawnCameraBoundEntitiesAroundCamera();
    }
}

void PlacePlayer(ZEF::Entity* player, GameWorld& world)
{
    const Vec2f p = player->GetPosition();
    // The intro brings its camera down onto the player itself.
    const bool intro = IsIntroSequenceRunning();
    if (!GetDebugSettings()->mTrailerMode && !intro) {
        world.SetCameraPos(p, true);
    }
    if (auto* shooter = GetGlobalEntityManager()->GetFirstComponent<PlatformShooterPlayerComponent>(player)) {
        shooter->mSmoothedCameraPosition = p;
        shooter->mDesiredCameraPos = p;
    }
    if (!intro) {
        GetGameGlobals().RequestCameraSnap();
    }
    const GridChunkMap& chunks = *world.GetGridWorld().GetChunkMap();
    const auto x = static_cast<int32_t>(p.x);
    const auto y = static_cast<int32_t>(p.y);
    if (!chunks.HasChunksAround(x, y, kPlacementLoadedRadius) ||
        world.GetTerrain().IsInsidePixelScene(x, y, x + 1, y + 1)) {
        return;
    }
    if (DESIGN_PLAYER_ALWAYS_TELEPORT_TO_GROUND || gStartTeleport) {
        PutOnGround(player, chunks);
    }
    SpawnCameraBoundEntitiesAroundCamera();
    gPlayersPlaced = false;
}

void PlacePlayers(PlayerSlots& slots, GameWorld& world)
{
    if (!gPlayersPlaced) {
        if (!gStartItems.empty() && !gStartTeleport) {
            SettleStartItems(*world.GetGridWorld().GetChunkMap());
        }
        return;
    }
    for (ZEF::Entity* player : slots.GetPlayers()) {
        if (player) {
            PlacePlayer(player, world);
        }
    }
}

} // namespace

void InstallPlayerPlacement(PlayerSlots& slots, GameWorld& world)
{
    SetFrameStepHook(FrameStep::WaitForChunks, [&world](float) { WaitForChunks(world); });
    SetFrameStepHook(FrameStep::PlacePlayers, [&slots, &world](float) { PlacePlayers(slots, world); });
}

bool ArePlayersPlaced()
{
    return !gPlayersPlaced;
}

void ReleasePlayerPlacement()
{
    SetFrameStepHook(FrameStep::WaitForChunks, nullptr);
    SetFrameStepHook(FrameStep::PlacePlayers, nullptr);
    gWaitForChunks = false;
    gStartTeleport = false;
}

void OnStartItemsReleased(const std::vector<ZEF::Entity*>& items)
{
    gStartItems.clear();
    for (ZEF::Entity* item : items) {
        gStartItems.push_back(EntityRegistry::AddEntity(item));
    }
}

void OnPlayerLoadedForPlacement(bool to_ground)
{
    gWaitForChunks = true;
    if (to_ground && DESIGN_PLAYER_START_TELEPORT_TO_GROUND) {
        gStartTeleport = true;
    }
}
