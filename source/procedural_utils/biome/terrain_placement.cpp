// The world generator's placements on finished chunks and those that wait for chunks: vegetation
// candidates, trees (planted now or kept pending), ceiling plants, props and pixel scenes.

#include "grid/world/grid_world.h"
#include "procedural_utils/biome/biome_materials.h"
#include "procedural_utils/biome/biome_terrain.h"

#include <cmath>

namespace worldgen {

namespace {

// Vegetation slots are shifted by the rule's seed times this share of the world's vegetation seed.
constexpr double kVegetationSeedScale = 0.002401;

bool CornersLoaded(const GridChunkMap& map, const grid::IntRect& box)
{
    const int32_t x1 = box.x + box.w - 1;
    const int32_t y1 = box.y + box.h - 1;
    return map.HasChunk(box.x, box.y) && map.HasChunk(x1, box.y) && map.HasChunk(box.x, y1) &&
           map.HasChunk(x1, y1);
}

bool NeedsNoCheck(const VegetationRule& rule)
{
    return rule.is_visual || !rule.check_safety;
}

} // namespace

grid::IntRect TreeImageBox(const VegetationRule& rule, int32_t x, int32_t y)
{
    const int32_t x0 = x - static_cast<int32_t>(static_cast<float>(rule.image_width) * 0.5f);
    const int32_t y0 = y + static_cast<int32_t>(rule.visual_offset_y) - rule.image_height;
    return {x0, y0, std::max(rule.image_width, 1), std::max(rule.image_height, 1)};
}

bool IsTreeBoxOnScreen(const WorldgenGameHooks& hooks, const VegetationRule& rule, int32_t x, int32_t y)
{
    grid::IntRect camera;
    if (rule.is_visual || rule.image_width == 0 || !hooks.GetCameraRect(camera)) {
        return false;
    }
    return x <= camera.x + camera.w && x + rule.image_width >= camera.x && y <= camera.y + camera.h &&
           y + rule.image_height >= camera.y;
}

Biome* BiomeTerrain::GetVegetationCandidates(std::vector<VegetationCandidate>& out, int32_t x0, int32_t y,
                                             int32_t x1) const
{
    Biome* biome = GetBiomeAt(x0 + (x1 - x0) / 2, y + (x1 - x0) / 4);
    if (!biome || !biome->mBiomeMaterials) {
        return biome;
    }
    const std::vector<VegetationRule>& rules = biome->mBiomeMaterials->mVegetationRules;
    const double a = mVegetationSeed * kVegetationSeedScale;
    std::vector<int32_t> order(rules.size());
    for (size_t i = 0; i < order.size(); ++i) {
        order[i] = static_cast<int32_t>(i);
    }
    ShuffleIndices(order, static_cast<uint32_t>(static_cast<int64_t>((a * 1000.0 + x0 + x1) * 1000.0)));
    for (const int32_t index : order) {
        const VegetationRule& rule = rules[static_cast<size_t>(index)];
        // A width of 0 places nothing; a negative one would never leave the span.
        if (!(rule.tree_width > 0.0f)) {
            continue;
        }
        const double offset = rule.rand_seed * a;
        for (double g = x0; g < x1; g += rule.tree_width) {
            const float spot =
                VegetationSpot(static_cast<float>((offset + g) / rule.tree_width), rule.tree_radius_low,
                               rule.tree_radius_high, rule.tree_probability);
            if (spot != 0.0f) {
                out.push_back({rule.tree_width * spot - offset, &rule});
            }
        }
    }
    return biome;
}

bool BiomeTerrain::TryInsertTree(GameWorld* game_world, grid::GridWorld* world, const VegetationRule& rule,
                                 int32_t x, int32_t y)
{
    if (NeedsNoCheck(rule) || CornersLoaded(*world->GetChunkMap(), TreeImageBox(rule, x, y))) {
        BiomeMaterials* materials = GetBiomeMaterialsAt(x, y);
        return materials && materials->InsertTree(game_world, world, rule, x, y);
    }
    mPendingTrees.push_back({game_world, world, &rule, x, y});
    return false;
}

void BiomeTerrain::InsertCeilingPlantAt(GameWorld* game_world, grid::GridWorld* world,
                                        const VegetationRule& rule, int32_t x, int32_t y)
{
    if (BiomeMaterials* materials = GetBiomeMaterialsAt(x, y)) {
        materials->InsertCeilingPlant(game_world, world, rule, x, y);
    }
}

void BiomeTerrain::GetProps(std::vector<const BiomeProp*>& out, int32_t x0, int32_t y, int32_t x1) const
{
    const Biome* biome = GetBiomeAt(x0 + (x1 - x0) / 2, y + (x1 - x0) / 4);
    if (!biome || !biome->mBiomeMaterials || biome->mBiomeMaterials->mProps.empty()) {
        return;
    }
    const std::vector<BiomeProp>& props = biome->mBiomeMaterials->mProps;
    std::vector<int32_t> order(props.size());
    for (size_t i = 0; i < order.size(); ++i) {
        order[i] = static_cast<int32_t>(i);
    }
    ShuffleIndices(
        order, static_cast<uint32_t>(static_cast<int64_t>((mVegetationSeed * 1000.0 + x0 + x1) * 1000.0)));
    for (const int32_t index : order) {
        out.push_back(&props[static_cast<size_t>(index)]);
    }
}

void BiomeTerrain::InsertPropAt(GameWorld* /*game_world*/, grid::GridWorld* world, const BiomeProp& prop,
                                int32_t x, int32_t y)
{
    if (!prop.image || prop.image->GetWidth() == 0 || prop.image->GetHeight() == 0) {
        return;
    }
    const int32_t w = prop.image->GetWidth();
    const int32_t h = prop.image->GetHeight();
    const GridChunkMap& map = *world->GetChunkMap();
    if (!CornersLoaded(map, {x, y, w, h}) || !GetBiomeMaterialsAt(x, y)) {
        return;
    }
    grid::IntMap mask(w, h);
    for (int32_t j = 0; j < h; ++j) {
        for (int32_t i = 0; i < w; ++i) {
            const bool opaque = prop.image->GetData()[i + j * w] > 0xFFFFFFu;
            if (opaque && (!map.HasChunk(x + i, y + j) || !map.GetCell(x + i, y + j))) {
                return;
            }
            mask.GetData()[i + j * w] = opaque ? 1 : 0;
        }
    }
    world->GetBodyHooks()->CreatePhysicsBody(x, y, mask, prop.material, true, prop.image);
}

void BiomeTerrain::RetryPendingTrees(grid::GridWorld* world, bool changed)
{
    mPixelScenes.StreamPixelScenes(world);
    if (!changed) {
        return;
    }
    for (size_t i = 0; i < mPendingTrees.size(); ++i) {
        const PendingTree tree = mPendingTrees[i];
        if (IsTreeBoxOnScreen(mGameHooks, *tree.rule, tree.x, tree.y) ||
            !CornersLoaded(*tree.world->GetChunkMap(), TreeImageBox(*tree.rule, tree.x, tree.y))) {
            continue;
        }
        mPendingTrees[i] = mPendingTrees.back();
        mPendingTrees.pop_back();
        if (BiomeMaterials* materials = GetBiomeMaterialsAt(tree.x, tree.y)) {
            materials->InsertTree(tree.game_world, tree.world, *tree.rule, tree.x, tree.y);
        }
        return;
    }
}

} // namespace worldgen
