// The random jump of the teleporting effects: a free, open spot at a random distance (for a player
// first along its aim and never out of its biome), reached at once, with particles at both ends.

#include "component_updators/explosions/game_effect_teleport.h"

#include "component_framework/entity_manager.h"
#include "component_framework/entity_manager_templates.h"
#include "component_framework/entityserializer/entity_loading.h"
#include "component_framework/message_types_combat.h"
#include "components/explosions/game_effect_component.h"
#include "components/player/controls_component.h"
#include "gameplay_utils/contexts/damage_context.h"
#include "gameplay_utils/contexts/explosion_context.h"
#include "gameplay_utils/contexts/physics_context.h"
#include "gameplay_utils/contexts/status_context.h"
#include "gameplay_utils/queries/entity_queries.h"
#include "gameplay_utils/services/projectile_math.h"
#include "grid/generation/procedural_terrain.h"
#include "grid/path_finding/path_finding_grid.h"
#include "grid/world/grid_world.h"

#include <cmath>

namespace {

using Vec2f = kuvo::math::CVector2<float>;

constexpr int32_t kAttempts = 20;
constexpr int32_t kAimedAttempts = 10;          // a player's first tries follow its aim
// An eighth of pi, or 22.5 degrees to either side, which makes a cone of 45 degrees.
constexpr float kAimSpread = 0.392699f;         // radians to either side of the aim
constexpr float kFullTurn = 6.2831853f;         // radians
constexpr int32_t kSceneMargin = 15;            // pixels around the candidate kept clear of pixel scenes
constexpr float kPlayerKeepAwaySquared = 10000; // a creature never lands within 100 pixels of a player
constexpr const char* kSourceParticles = "data/entities/particles/teleportation_source.xml";
constexpr const char* kTargetParticles = "data/entities/particles/teleportation_target.xml";

float AimAngle(ZEF::EntityManager& manager, ZEF::Entity* entity)
{
    const auto* controls = manager.GetFirstComponent<ControlsComponent>(entity);
    if (!controls) {
        // Without controls the aim falls back to angle 0, along positive x.
        return 0.0f;
    }
    return projectile_math::AngleOf(controls->mAimingVector);
}

bool NearAnyPlayer(const std::vector<ZEF::Entity*>* players, const Vec2f& p)
{
    if (!players) {
        return false;
    }
    for (const ZEF::Entity* player : *players) {
        const Vec2f d = player->GetPosition() - p;
        // Squared lengths are compared, which saves the root. An offset of (60, 80) gives exactly
        // 10000 and is far enough; (60, 79) gives 9841 and is too near.
        if (d.x * d.x + d.y * d.y < kPlayerKeepAwaySquared) {
            return true;
        }
    }
    return false;
}

// The spot must lie in loaded cells, clear of pixel scenes still to come, and on a fully open node.
bool IsFreeSpot(grid::GridWorld& world, int32_t x, int32_t y)
{
    if (!world.IsAccessible(x, y)) {
        return false;
    }
    // Without procedural terrain there are no pixel scenes to avoid and this test is skipped.
    const ProceduralTerrain* terrain = world.GetProceduralTerrain();
    if (terrain &&
        terrain->IsInsidePixelScene(x - kSceneMargin, y - kSceneMargin, x + kSceneMargin, y + kSceneMargin)) {
        return false;
    }
    const grid::PathFindingNode* node = world.GetPathFindingGrid().GetNodeAt(x, y);
    // A missing node refuses the spot. The null and solid tests come first, so the extras are read
    // only for an existing open node.
    return node && !node->IsSolid() && grid::ExtrasOf(node).Clearance() == grid::kOpenClearance;
}

// A player stays within its biome unless it stands in a sanctuary.
bool IsSameBiomeForPlayer(const grid::GridWorld& world, const Vec2f& origin, const Vec2f& candidate)
{
    const ProceduralTerrain* terrain = world.GetProceduralTerrain();
    if (!terrain) {
        return true;
    }
    // Only the origin is tested for the name part. A player may leave a sanctuary for any biome,
    // but cannot jump into one from outside, as the biomes then differ.
    if (terrain->GetBiomeNameAt(origin.x, origin.y).find("sanctuary") != std::string::npos) {
        return true;
    }
    return terrain->GetBiomeAt(origin.x, origin.y) == terrain->GetBiomeAt(candidate.x, candidate.y);
}

} // namespace

bool FindTeleportPosition(ZEF::EntityManager& manager, ZEF::Entity* entity, float radius_min,
                          float radius_max, Vec2f& out)
{
    grid::GridWorld* world = GetPhysicsContext().grid_world;
    if (!world) {
        return false;
    }
    const Vec2f origin = entity->GetPosition();
    const std::vector<ZEF::Entity*>* players = manager.GetEntitiesWithTag("player_unit");
    const bool player = IsPlayerEntity(entity);
    const float aim = player ? AimAngle(manager, entity) : 0.0f;
    grid::GridRandomUtility& random = GetExplosionContext().random;
    // Spots are drawn and rejected until one passes. A player's attempts 0 to 9 stay in the cone
    // around its aim and 10 to 19 go any way; a creature's go any way from the start. After 20
    // misses the search gives up, and out is left as it was.
    for (int32_t attempt = 0; attempt < kAttempts; ++attempt) {
        const float angle = player && attempt < kAimedAttempts
                                ? aim + random.RandomFloat(-kAimSpread, kAimSpread)
                                : random.RandomFloat(0.0f, kFullTurn);
        const float distance = random.RandomFloat(radius_min, radius_max);
        const Vec2f candidate = origin + Vec2f(distance * std::cos(angle), distance * std::sin(angle));
        // The tests work on whole pixels, while out receives the position with its fraction.
        const int32_t ix = static_cast<int32_t>(candidate.x);
        const int32_t iy = static_cast<int32_t>(candidate.y);
        if (!world->IsAccessible(ix, iy)) {
            continue;
        }
        // Each side has its own rule: a player is held to its biome but may land beside another
        // player, while a creature may change biome but must keep away from players.
        if (player ? !IsSameBiomeForPlayer(*world, origin, candidate) : NearAnyPlayer(players, candidate)) {
            continue;
        }
        if (!IsFreeSpot(*world, ix, iy)) {
            continue;
        }
        out = candidate;
        return true;
    }
    return false;
}

bool TeleportEffectOwner(ZEF::EntityManager& manager, ZEF::Entity* owner, GameEffectComponent& c)
{
    Vec2f target(0.0f, 0.0f);
    if (!FindTeleportPosition(manager, owner, c.teleportation_radius_min, c.teleportation_radius_max,
                              target)) {
        // A failed search leaves the counters alone, so a ticking effect can try again on the next
        // frame instead of waiting out its delay.
        return false;
    }
    const bool player = IsPlayerEntity(owner);
    const StatusContext& status = GetStatusContext();
    if (player) {
        if (status.log_line) {
            status.log_line("$log_teleported");
        }
        if (status.set_camera) {
            // The view is moved along with the player. Both hooks are optional, and the jump
            // happens without them.
            status.set_camera(target);
        }
    }
    // Read before the move, because the source particles and the message still need the old
    // position.
    const Vec2f from = owner->GetPosition();
    owner->SetPosition(target);
    LoadEntity(kSourceParticles, &manager, from);
    LoadEntity(kTargetParticles, &manager, target);
    const DamageContext& sounds = GetDamageContext();
    if (sounds.play_event_at) {
        sounds.play_event_at("game_effect/teleport/tick", target.x, target.y);
    }
    Message_Teleported told;
    told.from = MessageVector2(from.x, from.y);
    told.to = MessageVector2(target.x, target.y);
    manager.SendMessageToEntityAndChildren(owner, &told);
    // The count lifts the exemption from the minimum delay that the first jump has, and the zeroed
    // counter starts the next wait.
    ++c.teleportations_num;
    c.mCounter = 0;
    // The result tells whether to flash the screen, not whether the jump worked: a creature that
    // was moved also gives false.
    return player;
}

bool TickTeleportation(ZEF::EntityManager& manager, ZEF::Entity* owner, GameEffectComponent& c)
{
    // The counter is also the chance. A draw from 0 up to teleportation_probability must fall
    // below it, so with a probability of 600 and a counter of 6 only draws of 0 to 5 pass. Once
    // the counter exceeds the probability, every draw passes.
    ++c.mCounter;
    // With a delay of 60 frames, calls 1 to 60 after a jump are refused and call 61 is the first
    // to draw. Before the first jump there is no such wait.
    if (c.mCounter <= c.teleportation_delay_min_frames && c.teleportations_num != 0) {
        return false;
    }
    // An empty span draws nothing: a negative probability never teleports.
    if (c.teleportation_probability < 0 ||
        GetExplosionContext().random.RandomRange(0, c.teleportation_probability) >= c.mCounter) {
        return false;
    }
    return TeleportEffectOwner(manager, owner, c);
}
