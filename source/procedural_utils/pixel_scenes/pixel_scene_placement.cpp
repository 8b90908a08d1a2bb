/*
 * Turns one pending scene into cells, bodies, edge textures and spawn calls. LoadPixelScene first
 * decides whether to wait, give up or go on, then a Placement carries the working state through
 * steps that depend on their order. Convert fills the maps from the image; PlacePixel reads them
 * and collects solid materials, joints and a count of edge cells; DrawEdges and
 * CreateBodiesAndJoints use what was collected, and QueueSpawnCalls goes back to the script map.
 * The material and script maps hold an index plus one, so 0 means none.
 */
#include "procedural_utils/pixel_scenes/pixel_scene_placement.h"

#include "grid/cells/cell.h"
#include "grid/cells/cell_factory.h"
#include "grid/generation/edge_decoration.h"
#include "grid/world/grid_world.h"
#include "procedural_utils/biome/biome_materials.h"
#include "procedural_utils/biome/biome_spawn_scripts.h"
#include "procedural_utils/biome/biome_terrain.h"
#include "procedural_utils/biome/bitmap_noise.h"
#include "procedural_utils/worldgen_tunables.h"
#include "utils/logger/logger.h"

#include <cmath>
#include <set>
#include <string>

namespace worldgen {

namespace {

constexpr uint32_t kJointColor = 0xEE00EE;
constexpr uint32_t kLow24 = 0xFFFFFF;
// Placed cells start this old, so that they count as settled.
constexpr int32_t kPlacedCellAge = 10000;

// The working state of one placement.
struct Placement
{
    // Dereferences the scene's image, so it must exist; LoadPixelScene sees to that, as a scene
    // without one has width 0 and returns earlier. The members are references, so the scene,
    // terrain, world and biome must outlive the placement.
    Placement(const PixelScene& s, BiomeTerrain& t, grid::GridWorld& w, Biome& b)
        : scene(s), terrain(t), world(w), biome(b), image(*s.mImage),
          map(static_cast<int32_t>(t.GetWorldSeed()))
    {
    }

    const PixelScene& scene;
    BiomeTerrain& terrain;
    grid::GridWorld& world;
    Biome& biome;
    const SceneImage& image;
    BitmapNoise map;
    std::shared_ptr<const SceneImage> colors;
    // Type ids of the solid materials met, each held once. CreateBodiesAndJoints builds one mask
    // per id.
    std::set<int32_t> solids;
    std::vector<IntPair> joints;
    // Counts placed cells that took no tint and whose material has edge graphics. DrawEdges only
    // asks whether it is zero.
    int32_t edge_cells = 0;
};

// Asks about the outermost pixels themselves, hence the - 1: a scene at x 0 with width 512 ends at
// column 511. Width and height must be at least 1.
bool CornerChunksLoaded(grid::GridWorld& world, int32_t x, int32_t y, int32_t w, int32_t h)
{
    const GridChunkMap& map = *world.GetChunkMap();
    return map.HasChunk(x, y) && map.HasChunk(x, y + h - 1) && map.HasChunk(x + w - 1, y) &&
           map.HasChunk(x + w - 1, y + h - 1);
}

// A corner's biome name, in cyan when the next corner of the ring top-left, bottom-left, top-right,
// bottom-right shares its biome, else in red; the marks stay, so a developer can find the scene later.
void ShowCornerBiomes(BiomeTerrain& terrain, const IntPair (&corners)[4], const Biome* const (&biomes)[4])
{
    for (size_t i = 0; i < 4; ++i) {
        DebugText text;
        text.x = corners[i].x;
        text.y = corners[i].y;
        text.text = biomes[i] ? biomes[i]->name : std::string();
        // Each corner is compared with one neighbour only, so a red mark does not single out the
        // odd corner. With biomes A, A, A, B the first two are cyan, the third is red because B
        // follows it, and the fourth is red because the ring returns to A.
        const bool same_as_next = biomes[i] == biomes[(i + 1) % 4];
        text.r = same_as_next ? 0.0f : 1.0f;
        text.g = same_as_next ? 1.0f : 0.0f;
        text.b = same_as_next ? 1.0f : 0.0f;
        text.frames = -1;
        terrain.GetGameHooks().ShowDebugText(text);
    }
}

bool CornersInOneBiome(BiomeTerrain& terrain, int32_t x, int32_t y, int32_t w, int32_t h)
{
    const IntPair corners[4] = {{x, y}, {x, y + h}, {x + w, y}, {x + w, y + h}};
    const Biome* biomes[4];
    for (size_t i = 0; i < 4; ++i) {
        biomes[i] = terrain.GetBiomeAt(corners[i].x, corners[i].y);
    }
    if (biomes[1] == biomes[0] && biomes[2] == biomes[0] && biomes[3] == biomes[0]) {
        return true;
    }
    if (GetWorldgenTunables().DEBUG_PIXEL_SCENES) {
        ShowCornerBiomes(terrain, corners, biomes);
    }
    return false;
}

// A null material passed to CreateCell is what empties the position.
void ClearCell(grid::GridWorld& world, int32_t x, int32_t y)
{
    world.CreateCell(x, y, 0, true);
}

void ClearAreaForReload(Placement& p, int32_t x, int32_t y, int32_t w, int32_t h)
{
    for (int32_t j = 0; j < h; ++j) {
        for (int32_t i = 0; i < w; ++i) {
            ClearCell(p.world, x + i, y + j);
        }
    }
    if (p.terrain.GetGameHooks().kill_entities_in_box) {
        p.terrain.GetGameHooks().kill_entities_in_box(x, y, x + w, y + h);
    }
}

// The material a pixel gets from the biome (opaque white and light colours): the biome map's material
// under the warped position, else its materials record. -1 for none, 0 to clear the cell.
int32_t BiomeFillMaterial(const Placement& p, int32_t wx, int32_t wy, float value)
{
    // Only values above 0.5 ask the biome for a material. A value of -1 gives 0 and clears the
    // cell, 0.3 gives -1 and leaves the world as it is, and 0.8 goes on to the lookups, unless the
    // biome has no bitmap noise, which gives -1 too.
    if (value <= 0.5f || !p.biome.mBitmapNoise) {
        return value < 0.0f ? 0 : -1;
    }
    const FloatPoint warped =
        WorldNoiseWarp(wx, wy, 1.0f, p.terrain.GetWangOffsetX(), p.terrain.GetWangOffsetY());
    const int32_t k = p.biome.mBitmapNoise->GetMaterialIndexAt(warped.x, warped.y);
    // Index 0 or below counts as no answer from the map and falls through to the materials record.
    if (k >= 1) {
        return k;
    }
    if (!p.biome.mBiomeMaterials) {
        return -1;
    }
    const float edge = WangEdgeValue(wx, wy, value);
    const grid::CellData* material = p.biome.mBiomeMaterials->GetMaterial(
        static_cast<int32_t>(std::lround(static_cast<double>(wx))),
        static_cast<int32_t>(std::lround(static_cast<double>(wy))), edge);
    return material ? material->type_id : -1;
}

// Solid materials make no cell here: their id is only noted, and CreateBodiesAndJoints later hands
// their pixels over as a mask. Other materials become cells at once, and those that are not gas
// are given the settled age.
void PlaceCell(Placement& p, int32_t i, int32_t j, grid::CellData* material)
{
    if (material->cell_type == grid::kCellTypeSolid) {
        p.solids.insert(material->type_id);
        return;
    }
    grid::ICell* cell = p.world.CreateCell(p.scene.pos_x + i, p.scene.pos_y + j, material, true);
    if (!cell) {
        return;
    }
    if (cell->GetCellKind() != grid::kCellTypeGas) {
        cell->SetAge(kPlacedCellAge);
    }
    // The colours image may be smaller than the material image; pixels outside it, or whose tint
    // has alpha 0, keep the material's colour. A tinted cell returns before the edge count, so a
    // scene tinted throughout gets no edge pass.
    if (p.colors && i < p.colors->GetWidth() && j < p.colors->GetHeight()) {
        const uint32_t tint = p.colors->GetData()[i + j * p.colors->GetWidth()];
        if (tint >> 24) {
            cell->SetColor(tint);
            return;
        }
    }
    if (p.world.GetCellFactory()->GetEdgeGraphics(material)) {
        ++p.edge_cells;
    }
}

void PlacePixel(Placement& p, int32_t i, int32_t j)
{
    const int32_t w = p.image.GetWidth();
    const int32_t index = i + j * w;
    const int32_t wx = p.scene.pos_x + i;
    const int32_t wy = p.scene.pos_y + j;
    // Only a pixel with all four bytes 0 counts as empty. One with alpha 0 but some colour left
    // goes on to the lookups.
    if (p.image.GetData()[index] == 0) {
        if (p.scene.clean_area_before) {
            ClearCell(p.world, wx, wy);
        }
        return;
    }
    // A stored 8 means material 7 and a stored 0 means none. A map without storage reads as none
    // for every pixel.
    const int32_t m =
        HasStorage(p.map.mMaterials) ? static_cast<int32_t>(p.map.mMaterials.GetData()[index]) - 1 : -1;
    if (HasStorage(p.map.mScripts) && p.map.mScripts.GetData()[index] == kJointPixelIndex + 1) {
        p.joints.push_back({i, j});
    }
    CellFactory& cells = *p.world.GetCellFactory();
    // Index 0 and indices past the known types are treated like no material, so the pixel's value
    // decides through BiomeFillMaterial. The upper bound also covers the scene's own colour table,
    // whose numbers come from a file.
    int32_t material = m >= 1 && m < cells.GetTypeCount() ? m : -1;
    if (material < 0) {
        material = BiomeFillMaterial(p, wx, wy, p.map.mValues.GetData()[index]);
        if (material == 0) {
            ClearCell(p.world, wx, wy);
            return;
        }
    }
    if (grid::CellData* data = material > 0 ? cells.GetCellData(material) : nullptr) {
        PlaceCell(p, i, j, data);
    }
}

// One counted cell is enough to run the pass over the whole interior, tinted cells included. It
// comes after the pixel loop, when the scene's cells are in the world.
void DrawEdges(Placement& p)
{
    if (p.scene.skip_edge_textures || p.edge_cells == 0) {
        return;
    }
    // Seeded from the world seed and the scene's position rather than from a shared generator, so
    // the pass does not depend on which scenes were placed before.
    kuvo::RandomGenerator random;
    random.SetSeed(
        static_cast<double>(grid::EdgePassSeed(p.terrain.GetWorldSeed(), p.scene.pos_x, p.scene.pos_y, 2)));
    grid::EdgeCellView view(*p.world.GetChunkMap(), 0, 0, random);
    // The outermost ring of pixels is left out: a width of 10 covers columns 1 to 8, and a scene
    // two pixels wide or high has no interior at all.
    for (int32_t j = 1; j < p.image.GetHeight() - 1; ++j) {
        for (int32_t i = 1; i < p.image.GetWidth() - 1; ++i) {
            grid::DecorateEdgeCell(view, p.scene.pos_x + i, p.scene.pos_y + j, *p.world.GetCellFactory());
        }
    }
}

// Works in two passes: first every solid material gets its mask and its bodies, then every joint
// is pinned. Pinning looks for a body cell at the joint, so it has to follow the creation of all
// bodies.
void CreateBodiesAndJoints(Placement& p)
{
    const int32_t w = p.image.GetWidth();
    const int32_t h = p.image.GetHeight();
    grid::ICellBodyHooks* bodies = p.world.GetBodyHooks();
    for (const int32_t solid : p.solids) {
        grid::IntMap mask(w, h);
        for (int32_t i = 0; i < w * h && HasStorage(p.map.mMaterials); ++i) {
            mask.GetData()[i] = p.map.mMaterials.GetData()[i] == solid + 1 ? 1 : 0;
        }
        for (const IntPair& joint : p.joints) {
            const auto at = [&](int32_t x, int32_t y) {
                return x >= 0 && y >= 0 && x < w && y < h ? mask.GetData()[x + y * w] : 0;
            };
            // A joint pixel has the joint colour in place of the solid's, which would leave a hole
            // in the body. The hole is filled when all four direct neighbours belong to this
            // solid: a joint at (5, 5) needs (4, 5), (6, 5), (5, 4) and (5, 6). Positions outside
            // the image read as 0, so a joint on the border is not filled.
            if (at(joint.x - 1, joint.y) && at(joint.x + 1, joint.y) && at(joint.x, joint.y - 1) &&
                at(joint.x, joint.y + 1)) {
                mask.GetData()[joint.x + joint.y * w] = at(joint.x - 1, joint.y);
            }
        }
        bodies->CreateBodiesFromMask(p.scene.pos_x, p.scene.pos_y, mask, solid, true, p.colors.get());
    }
    for (const IntPair& joint : p.joints) {
        // A joint without a body cell is logged and skipped; the remaining joints are still tried.
        if (!bodies->PinCellToGround(p.scene.pos_x + joint.x, p.scene.pos_y + joint.y)) {
            logger_error << "PixelScene error (" << p.scene.material_filename
                         << " - couldn't find physics cells for joint at: " << joint.x << ", " << joint.y
                         << "\n";
        }
    }
}

// Walks the script map rather than the image. A stored 0 becomes -1 and is passed over, and joint
// pixels are left out because they name no function of the biome script.
void QueueSpawnCalls(const Placement& p)
{
    if (!HasStorage(p.map.mScripts)) {
        return;
    }
    const int32_t w = p.map.mScripts.GetWidth();
    for (int32_t j = 0; j < p.map.mScripts.GetHeight(); ++j) {
        for (int32_t i = 0; i < w; ++i) {
            const int32_t k = static_cast<int32_t>(p.map.mScripts.GetData()[i + j * w]) - 1;
            if (k >= 0 && k != kJointPixelIndex) {
                GetBiomeSpawnScripts().QueueSpawnFunctionCall(p.biome.lua_script, k, p.scene.pos_x + i,
                                                              p.scene.pos_y + j, 1, 1, false);
            }
        }
    }
}

void Convert(Placement& p)
{
    PixelScene_FunctionWrapper wrapper;
    wrapper.cells = p.world.GetCellFactory();
    wrapper.colors_to_material = p.scene.ColorsToMaterial;
    BiomeSpawnScripts::GameLuaManager* manager =
        GetBiomeSpawnScripts().GetOrCreateGameLuaManager(p.biome.lua_script);
    // A missing script is logged but does not stop the placement: materials and joints are still
    // recognised, and only the spawn functions are lost.
    if (!manager) {
        logger_error << "Biome lua error - Biome ( " << p.biome.name
                     << ") doesn't have lua_script defined, so we couldn't find lua_script: "
                     << p.biome.lua_script << " - for pixel scene: " << p.scene.material_filename << "\n";
    }
    wrapper.functions = manager;
    p.map.mColorToMaterial = [&wrapper](uint32_t c) { return wrapper.GetMaterialIndex(c); };
    p.map.mColorToScript = BindColorToScript(&wrapper, &PixelScene_FunctionWrapper::GetFunctionIndex);
    p.map.LoadFromImage(p.image, true, false);
    // Both callbacks refer to the local wrapper, while the map lives on in the Placement. They are
    // reset so that nothing can call into the wrapper after this function returns.
    p.map.mColorToMaterial = nullptr;
    p.map.mColorToScript = ColorToScript();
}

// The log line and a green box over the scene, labelled with its file, place and frame.
void LogSuccess(const PixelScene& scene, const WorldgenGameHooks& hooks)
{
    if (!GetWorldgenTunables().DEBUG_PIXEL_SCENES) {
        return;
    }
    logger << "PIXEL SCENE SUCCESS! " << scene.material_filename << " - at pos( " << scene.pos_x << ", "
           << scene.pos_y << " )\n";
    DebugText entry;
    entry.x = scene.pos_x;
    entry.y = scene.pos_y;
    entry.box = true;
    entry.box_x = scene.pos_x + scene.GetWidth();
    entry.box_y = scene.pos_y + scene.GetHeight();
    entry.text = scene.material_filename + " at pos (" + std::to_string(scene.pos_x) + ", " +
                 std::to_string(scene.pos_y) + ") - at (" + std::to_string(hooks.GetFrameNumber()) + ")\n";
    entry.r = 0.0f;
    entry.g = 1.0f;
    entry.b = 0.0f;
    entry.frames = -1;
    hooks.ShowDebugText(entry);
}

} // namespace

int PixelScene_FunctionWrapper::GetFunctionIndex(uint32_t color) const
{
    // Tested before the functions pointer, so joints work for a biome without a script. 0xFFEE00EE
    // masks to 0xEE00EE and gives 254.
    if ((color & kLow24) == kJointColor) {
        return kJointPixelIndex;
    }
    return functions ? functions->FindSpawnFunctionByColor(color) : -1;
}

// The scene's table goes first, so a scene can give a colour another material than the usual one.
// Alpha is masked off before the lookup: 0xFF102030 is looked up as 0x102030, and a table key with
// any of its top eight bits set never matches.
int32_t PixelScene_FunctionWrapper::GetMaterialIndex(uint32_t color) const
{
    const uint32_t c = color & kLow24;
    if (const auto found = colors_to_material.find(c); found != colors_to_material.end()) {
        return found->second;
    }
    return cells ? cells->GetTypeByWangColor(c) : -1;
}

void DebugShowChunkState(const WorldgenGameHooks& hooks, const GridChunkMap& map, int32_t x, int32_t y)
{
    DebugText text;
    text.x = x;
    text.y = y;
    const bool loaded = map.HasChunk(x, y);
    text.text = loaded ? "1" : "0";
    text.r = loaded ? 0.0f : 1.0f;
    text.g = loaded ? 1.0f : 0.0f;
    text.b = 0.0f;
    // Kept, so that a scene that waits long shows where it waits.
    text.frames = -1;
    hooks.ShowDebugText(text);
}

// The checks run before anything in the world is changed, so a scene that waits or is given up
// leaves no partial result. Chunks are tested before biomes because missing chunks may still
// arrive, whereas differing corner biomes end the attempt for good.
PlacementResult LoadPixelScene(const PixelScene& scene, BiomeTerrain& terrain, grid::GridWorld* world)
{
    const int32_t x = scene.pos_x;
    const int32_t y = scene.pos_y;
    const int32_t w = scene.GetWidth();
    const int32_t h = scene.GetHeight();
    // A scene whose image did not load waits rather than being recorded as placed with nothing in it.
    if (!world || w == 0 || h == 0) {
        return PlacementResult::kNotYet;
    }
    if (!CornerChunksLoaded(*world, x, y, w, h)) {
        if (GetWorldgenTunables().DEBUG_PIXEL_SCENES) {
            const GridChunkMap& map = *world->GetChunkMap();
            for (const IntPair& corner :
                 {IntPair{x, y}, IntPair{x, y + h}, IntPair{x + w, y}, IntPair{x + w, y + h}}) {
                DebugShowChunkState(terrain.GetGameHooks(), map, corner.x, corner.y);
            }
        }
        return PlacementResult::kNotYet;
    }
    if (!scene.skip_biome_checks && !CornersInOneBiome(terrain, x, y, w, h)) {
        return PlacementResult::kGivenUp;
    }
    LogSuccess(scene, terrain.GetGameHooks());
    // The biome at the centre stands for the whole scene, supplying its script and fill materials
    // even when skip_biome_checks lets the scene span several. A scene at x 200 with width 100 is
    // looked up at x 250.
    Biome* biome = terrain.GetBiomeAt(x + w / 2, y + h / 2);
    if (!biome) {
        logger_error << "Error - Couldn't find biome at " << x << ", " << y << "\n";
        return PlacementResult::kGivenUp;
    }
    Placement p(scene, terrain, *world, *biome);
    if (scene.DEBUG_RELOAD_ME && scene.clean_area_before) {
        ClearAreaForReload(p, x, y, w, h);
    }
    Convert(p);
    // Has to come before the pixel loop, as PlaceCell reads the tints. An image that fails to load
    // is 0 x 0, so every cell then falls outside it and stays untinted.
    if (!scene.colors_filename.empty()) {
        p.colors = LoadSceneImage(scene.colors_filename);
    }
    for (int32_t j = 0; j < h; ++j) {
        for (int32_t i = 0; i < w; ++i) {
            PlacePixel(p, i, j);
        }
    }
    DrawEdges(p);
    // Without solid materials the joints are ignored as well, since there is no body from this
    // scene to pin.
    if (!p.solids.empty()) {
        CreateBodiesAndJoints(p);
    }
    QueueSpawnCalls(p);
    return PlacementResult::kPlaced;
}

} // namespace worldgen
