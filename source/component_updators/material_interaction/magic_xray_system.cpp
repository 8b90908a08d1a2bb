/*
 * Lowers bytes of the fog map at points 64 cells apart along square outlines. UpdateComponent lays
 * out the four edges of a ring, RevealRow and RevealColumn pick the points, and Reveal decides how
 * far the fog at a point may drop, from the terrain byte that TreeByte looks up.
 */
#include "component_updators/material_interaction/magic_xray_system.h"

#include "gameplay_utils/contexts/sprite_world_context.h"
#include "grid/files/world_sim.h"
#include "grid/files/world_tree.h"
#include "grid/generation/biome.h"

#include <algorithm>
#include <cmath>

namespace {

// The spacing of the revealed points along a ring's edges (cells).
constexpr int32_t kRevealSpacing = 64;

// One byte covers 64 x 64 cells, eight by eight to a chunk. The shifts round down for negatives
// too: x = -1 lies in the chunk starting at -512, at lx = 511, column 7. A missing record gives 0,
// which counts as open.
uint8_t TreeByte(int32_t x, int32_t y)
{
    const grid::WorldTree* tree = GetSpriteWorldContext().world_tree;
    const grid::WorldTreeChunk512* record = tree ? tree->GetChunk(grid::WorldTree::SlotAt(x, y)) : nullptr;
    if (!record) {
        return 0;
    }
    const int32_t lx = x - ((x >> 9) << 9);
    const int32_t ly = y - ((y >> 9) << 9);
    return record->bytes[static_cast<size_t>((ly >> 6) * 8 + (lx >> 6))];
}

void Reveal(int32_t x, int32_t y)
{
    SpriteWorldContext& context = GetSpriteWorldContext();
    if (context.biome_at) {
        const Biome* biome = context.biome_at(static_cast<float>(x), static_cast<float>(y));
        if (biome && biome->fog_of_war_type == FOG_OF_WAR_TYPE::HEAVY_NO_CLEAR) {
            return;
        }
    }
    uint8_t* fog = context.world_sim
                       ? context.world_sim->GetCellAt({static_cast<float>(x), static_cast<float>(y)})
                       : nullptr;
    if (!fog) {
        return;
    }
    const int32_t n = XRayClearValue(TreeByte(x, y));
    if (n < *fog) {
        *fog = static_cast<uint8_t>(n);
    }
}

} // namespace

int32_t XRayClearValue(uint8_t tree_byte)
{
    // Byte 64 gives 220 * 0.5 = 110 and byte 255 gives 219 after truncation, so the result fits a
    // fog byte.
    const float n = 220.0f * std::sqrt(static_cast<float>(tree_byte) * 16.0f / 4096.0f);
    return n > 0.0f ? static_cast<int32_t>(n) : 0;
}

void MagicXRaySystem::RevealRow(int32_t x0, int32_t y, int32_t x1)
{
    for (int32_t x = x0; x < x1; x += kRevealSpacing) {
        Reveal(x, y);
    }
}

void MagicXRaySystem::RevealColumn(int32_t x, int32_t y0, int32_t y1)
{
    for (int32_t y = y0; y < y1; y += kRevealSpacing) {
        Reveal(x, y);
    }
}

void MagicXRaySystem::UpdateComponent(ZEF::Entity* entity, MagicXRayComponent* xray)
{
    const int32_t cx = static_cast<int32_t>(entity->GetPosition().x);
    const int32_t cy = static_cast<int32_t>(entity->GetPosition().y);
    const int32_t end = std::min(xray->steps_per_frame + xray->mRadius, xray->radius + 1);
    int32_t i = xray->mStep;
    for (; i < xray->radius && i < end; ++i) {
        RevealRow(cx - i, cy - i, cx + i);
        RevealRow(cx - i, cy + i, cx + i);
        RevealColumn(cx - i, cy - i, cy + i);
        // The + 1 lets this column include the lower right corner, which the other edges leave
        // out: at i = 32 it adds (cx + 32, cy + 32), and at i = 0 it gives the centre point.
        RevealColumn(cx + i, cy - i, cy + i + 1);
    }
    if (i < xray->radius) {
        xray->mRadius = i;
    } else {
        entity->Kill();
    }
}
