#include "component_updators/sprites/fog_of_war_system.h"

#include "gameplay_utils/contexts/sprite_world_context.h"
#include "grid/files/world_sim.h"
#include "grid/files/world_tree.h"
#include "grid/generation/biome.h"
#include "grid/path_finding/path_finding_grid.h"

#include <algorithm>
#include <cmath>

namespace {

using Vec2f = kuvo::math::CVector2<float>;

constexpr float kBlock = 32.0f;           // world cells per fog block side
constexpr int32_t kRayCount = 36;         // rays per update
constexpr float kRayStep = 0.17453294f;   // ten degrees, radians
constexpr int32_t kRayPoints = 4;         // points opened along a ray
constexpr int32_t kRayOpening = 5;        // a ray point's fall of its block
constexpr float kNearFallPerBlock = 3.0f; // a near block's fall per frame and block of distance

// Truncation toward zero, kept inside the int range so that far positions stay defined.
int32_t Trunc(float v)
{
    if (!(v > -2.0e9f && v < 2.0e9f)) {
        return 0;
    }
    return static_cast<int32_t>(v);
}

// Whether a near block may open: no biome there, or one whose fog clears around the player.
bool NearBlockOpens(const SpriteWorldContext& context, const Vec2f& at)
{
    const Biome* biome = context.biome_at ? context.biome_at(at.x, at.y) : nullptr;
    if (!biome) {
        return true;
    }
    return biome->fog_of_war_type == FOG_OF_WAR_TYPE::DEFAULT ||
           biome->fog_of_war_type == FOG_OF_WAR_TYPE::HEAVY_CLEAR_AT_PLAYER;
}

bool RayOpens(const SpriteWorldContext& context, const Vec2f& at)
{
    const Biome* biome = context.biome_at ? context.biome_at(at.x, at.y) : nullptr;
    return biome && biome->fog_of_war_type == FOG_OF_WAR_TYPE::DEFAULT;
}

// The world tree's terrain byte of the 64 x 64 cell under the pixel; false when its chunk has none.
bool TerrainByte(const grid::WorldTree* tree, int32_t x, int32_t y, uint8_t& out)
{
    if (!tree) {
        return false;
    }
    const grid::WorldTreeChunk512* chunk = tree->GetChunk(grid::WorldTree::SlotAt(x, y));
    if (!chunk) {
        return false;
    }
    const int32_t cx = x >> 9;
    const int32_t cy = y >> 9;
    out = chunk->bytes[static_cast<size_t>(((y - cy * 512) / 64) * 8 + (x - cx * 512) / 64)];
    return true;
}

void OpenNearBlock(const SpriteWorldContext& context, const Vec2f& origin, int32_t i, int32_t j)
{
    const Vec2f centre(static_cast<float>(Trunc((origin.x + kBlock * i) / kBlock)) * kBlock + 16.0f,
                       static_cast<float>(Trunc((origin.y + kBlock * j) / kBlock)) * kBlock + 16.0f);
    if (!NearBlockOpens(context, centre)) {
        return;
    }
    uint8_t* byte = context.world_sim->GetCellAt(centre);
    if (!byte) {
        return;
    }
    const float old = *byte;
    const float dx = origin.x - centre.x;
    const float dy = origin.y - centre.y;
    const float d = std::sqrt(dx * dx + dy * dy) / kBlock;
    float e = 255.0f * d;
    uint8_t terrain = 0;
    // A diagonal block behind terrain stays hidden: it is seen only round a corner.
    if (i != 0 && j != 0 && TerrainByte(context.world_tree, Trunc(centre.x), Trunc(centre.y), terrain)) {
        e = std::max(e, (static_cast<float>(terrain) * 16.0f / 1024.0f - d) * 255.0f);
    }
    const float g = std::clamp(e, 0.0f, 255.0f);
    const float fallen = old - kNearFallPerBlock * d;
    const int32_t t = fallen > g ? Trunc(fallen) : Trunc(g);
    *byte = static_cast<uint8_t>(std::min(t, static_cast<int32_t>(*byte)));
}

// Where the ray stops: the first solid node's corner or its end. A trace that cannot run (an end
// outside the loaded grid) would report the world origin and open a line towards it; it stops at its
// start instead.
Vec2f TraceRay(const SpriteWorldContext& context, int32_t x0, int32_t y0, int32_t x1, int32_t y1)
{
    const grid::PathFindingGrid* grid = context.path_grid;
    if (!grid || !grid->GetNodeAt(x0, y0) || !grid->GetNodeAt(x1, y1)) {
        return Vec2f(static_cast<float>(x0), static_cast<float>(y0));
    }
    grid::PathFindingRay ray;
    ray.x0 = x0;
    ray.y0 = y0;
    ray.x1 = x1;
    ray.y1 = y1;
    const grid::PathFindingRayResult hit = grid->FindPath(ray);
    return Vec2f(static_cast<float>(hit.stop_x), static_cast<float>(hit.stop_y));
}

void CastRays(const SpriteWorldContext& context, const Vec2f& origin, float radius)
{
    const int32_t sx = Trunc(origin.x);
    const int32_t sy = Trunc(origin.y);
    float angle = 0.0f;
    for (int32_t ray = 0; ray < kRayCount; ++ray) {
        const Vec2f stop = TraceRay(context, sx, sy, Trunc(std::cos(angle) * radius + origin.x),
                                    Trunc(std::sin(angle) * radius + origin.y));
        angle += kRayStep;
        const Vec2f v(stop.x - origin.x, stop.y - origin.y);
        const float length = std::sqrt(v.x * v.x + v.y * v.y);
        const Vec2f step = length > 0.0f ? Vec2f(v.x * 0.25f, v.y * 0.25f) : Vec2f(0.0f, 0.0f);
        Vec2f at = origin;
        for (int32_t k = 0; k < kRayPoints; ++k) {
            if (RayOpens(context, at)) {
                if (uint8_t* byte = context.world_sim->GetCellAt(at)) {
                    *byte = static_cast<uint8_t>(std::max(*byte - kRayOpening, 0));
                }
            }
            at = Vec2f(at.x + step.x, at.y + step.y);
        }
    }
}

} // namespace

void FogOfWarRadiusSystem::UpdateComponent(ZEF::Entity* entity, FogOfWarRadiusComponent* component)
{
    const SpriteWorldContext& context = GetSpriteWorldContext();
    if (!context.world_sim) {
        return;
    }
    // The origin climbs a little over four frames, so that rays from the feet also pass over low ledges.
    const Vec2f at = entity->GetPosition();
    const Vec2f origin(at.x, at.y - 4.0f * static_cast<float>(context.PlatformFrame() % 4));
    for (int32_t j = -1; j <= 1; ++j) {
        for (int32_t i = -1; i <= 1; ++i) {
            OpenNearBlock(context, origin, i, j);
        }
    }
    CastRays(context, origin, component->radius);
}
