// The world generator's placements on finished chunks and those that wait for chunks: vegetation
// candidates, trees (planted now or kept pending), ceiling plants, props and pixel scenes.

#include "grid/cells/cell.h"
#include "grid/cells/cell_data.h"
#include "grid/cells/cell_factory.h"
#include "grid/world/grid_world.h"
#include "procedural_utils/biome/biome_materials.h"
#include "procedural_utils/biome/biome_terrain.h"
#include "procedural_utils/worldgen_tunables.h"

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

bool IsOpaque(uint32_t pixel)
{
    return pixel > 0xFFFFFFu;
}

// Cached images are A R G B from the top byte; cells take red in the lowest byte.
uint32_t CellColorOf(uint32_t pixel)
{
    return (pixel & 0xFF00FF00u) | ((pixel >> 16) & 0xFFu) | ((pixel & 0xFFu) << 16);
}

// A material of the rigid-body kind: the image becomes one body, replacing the cells it covers.
void PlacePropBody(grid::GridWorld& world, const BiomeProp& prop, int32_t x, int32_t y)
{
    const int32_t w = prop.image->GetWidth();
    const int32_t h = prop.image->GetHeight();
    grid::IntMap mask(w, h);
    kuvo::CArray2D<uint32_t> colors(w, h);
    for (int32_t i = 0; i < w * h; ++i) {
        mask.GetData()[i] = IsOpaque(prop.image->GetData()[i]) ? 1 : 0;
        colors.GetData()[i] = CellColorOf(prop.image->GetData()[i]);
    }
    world.GetBodyHooks()->CreatePhysicsBody(x, y, mask, prop.material, true, &colors);
}

// Any other material: each opaque pixel becomes a cell of it in the pixel's colour.
void PlacePropCells(grid::GridWorld& world, const BiomeProp& prop, grid::CellData* material, int32_t x,
                    int32_t y)
{
    const int32_t w = prop.image->GetWidth();
    for (int32_t j = 0; j < prop.image->GetHeight(); ++j) {
        for (int32_t i = 0; i < w; ++i) {
            const uint32_t pixel = prop.image->GetData()[i + j * w];
            if (!IsOpaque(pixel)) {
                continue;
            }
            if (grid::ICell* cell = world.CreateCell(x + i, y + j, material, true)) {
                cell->SetColors(CellColorOf(pixel));
            }
        }
    }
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
    bool placed = false;
    if (NeedsNoCheck(rule) || CornersLoaded(*world->GetChunkMap(), TreeImageBox(rule, x, y))) {
        BiomeMaterials* materials = GetBiomeMaterialsAt(x, y);
        placed = materials && materials->InsertTree(game_world, world, rule, x, y);
    } else {
        mPendingTrees.push_back({game_world, world, &rule, x, y});
    }
    // Only the image trees, and only here: a pending tree planted later shows nothing more. A tree
    // refused for want of biome materials shows too: the mark needs only the rule.
    if (!rule.is_visual && GetWorldgenTunables().DEBUG_TREES) {
        mGameHooks.MarkTreeWhileDebugging({game_world, world, &rule, x, y, placed});
    }
    return placed;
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
    // An unknown material places nothing, silently.
    if (!prop.image || prop.image->GetWidth() == 0 || prop.image->GetHeight() == 0 || prop.material < 0) {
        return;
    }
    const int32_t w = prop.image->GetWidth();
    const int32_t h = prop.image->GetHeight();
    const GridChunkMap& map = *world->GetChunkMap();
    if (!CornersLoaded(map, {x, y, w, h}) || !GetBiomeMaterialsAt(x, y)) {
        return;
    }
    // A prop only replaces ground: every opaque pixel must fall onto an existing cell.
    for (int32_t j = 0; j < h; ++j) {
        for (int32_t i = 0; i < w; ++i) {
            if (IsOpaque(prop.image->GetData()[i + j * w]) &&
                (!map.HasChunk(x + i, y + j) || !map.GetCell(x + i, y + j))) {
                return;
            }
        }
    }
    grid::CellData* material = world->GetCellFactory()->GetCellData(prop.material);
    if (!material) {
        return;
    }
    if (material->cell_type == grid::kCellTypeSolid) {
        PlacePropBody(*world, prop, x, y);
    } else {
        PlacePropCells(*world, prop, material, x, y);
    }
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
