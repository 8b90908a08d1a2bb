/*
 * Plants one vegetation record at a site of the grid world. InsertVegetationTree either creates a
 * single coloured cell with a sprite attached through the game hooks, or tests a whole tree image
 * against the terrain and places it as cells, a physics body or an entity. Ceiling plants follow
 * the single-cell path with looser checks. Random choices are seeded from the site's position and
 * the world seed, so the order of the draws matters. The hooks object is shared by all these
 * paths, including the debug display.
 */
#include "component_updators/world_props/vegetation_planting.h"

#include "component_framework/entity_manager.h"
#include "component_framework/entityserializer/entity_loading.h"
#include "components/sprites/pixel_sprite_component.h"
#include "grid/cells/cell.h"
#include "grid/cells/cell_data.h"
#include "grid/cells/cell_factory.h"
#include "grid/world/grid_world.h"
#include "procedural_utils/position_random.h"
#include "procedural_utils/worldgen_tunables.h"
#include "utils/logger/logger.h"
#include "zoru/fileio/image_cache.h"

namespace {

constexpr const char* kTreeEntityFile = "data/entities/vegetation/tree_entity.xml";
// A growing plant starts at a random stage below this draw, fully grown below the next.
constexpr int32_t kRandomStageBelow = 50;
constexpr int32_t kFullyGrownBelow = 75;
// Base age of a new growing plant cell; a random offset between -1000 and 1000 puts it at about
// 9000 to 11000.
constexpr int32_t kSettledAge = 10000;

bool IsOpaque(uint32_t pixel)
{
    // True for any nonzero top byte, which is alpha: 0x01000000 counts as opaque, 0x00FFFFFF does
    // not.
    return pixel > 0xFFFFFFu;
}

// Cached images are A R G B from the top byte; cells take red in the lowest byte.
uint32_t CellColorOf(uint32_t pixel)
{
    // Alpha and green stay in place while red and blue swap: 0xFF112233 becomes 0xFF332211.
    return (pixel & 0xFF00FF00u) | ((pixel >> 16) & 0xFFu) | ((pixel & 0xFFu) << 16);
}

bool HasChunk(grid::GridWorld& world, int32_t x, int32_t y)
{
    return world.GetChunkMap()->HasChunk(x, y);
}

bool IsEmpty(grid::GridWorld& world, int32_t x, int32_t y)
{
    return world.GetChunkMap()->GetCell(x, y) == nullptr;
}

// World cell of the tree image's top left pixel.
struct TreeBox
{
    int32_t x0 = 0;
    int32_t y0 = 0;
};

// Centres the image on x and puts its bottom row at y + visual_offset_y - 1. A 21 by 40 image at
// (100, 200) with an offset of 3 starts at (90, 163), and its last row is 202. Needs mTreeData to
// be set.
TreeBox TreeBoxOf(const VegetationComponent& v, int32_t x, int32_t y)
{
    const CachedImageData& image = *v.mTreeData;
    return {x - static_cast<int32_t>(static_cast<float>(image.GetWidth()) * 0.5f),
            y + static_cast<int32_t>(v.visual_offset_y) - image.GetHeight()};
}

// Why a tree image does not fit, and at which cell; no failure text when it fits.
struct TreeFit
{
    const char* failure = nullptr;
    int32_t x = 0;
    int32_t y = 0;
};

constexpr const char* kTreeFoundPixel = "tree failed - found a pixel at";

// Whether the image fits: its opaque pixels over loaded chunks and empty cells (the bottom
// tree_extra_y + 1 rows may overlap the ground), and ground under its whole base.
TreeFit TreeFits(grid::GridWorld& world, const VegetationComponent& v, const TreeBox& box)
{
    const CachedImageData& image = *v.mTreeData;
    const int32_t w = image.GetWidth();
    const int32_t h = image.GetHeight();
    int32_t first = -1;
    int32_t last = -1;
    for (int32_t t = 0; t < h; ++t) {
        for (int32_t i = 0; i < w; ++i) {
            if (!IsOpaque(image.GetData()[i + t * w])) {
                continue;
            }
            // Remembers the leftmost and rightmost opaque pixels of the bottom row; the ground
            // test below covers everything between them, gaps included.
            if (t == h - 1) {
                first = first < 0 ? i : first;
                last = i;
            }
            if (!HasChunk(world, box.x0 + i, box.y0 + t)) {
                return {"tree failed - no world chunk", box.x0 + i, box.y0 + t};
            }
            // With a height of 40 and tree_extra_y of 2, rows 0 to 36 must meet empty cells and
            // rows 37 to 39 may overlap.
            if (t < h - v.tree_extra_y - 1 && !IsEmpty(world, box.x0 + i, box.y0 + t)) {
                return {kTreeFoundPixel, box.x0 + i, box.y0 + t};
            }
        }
    }
    // If the bottom row has no opaque pixel, both ends are still -1 and clamp to 0, so column 0
    // alone is tested for ground.
    for (int32_t i = std::max(first, 0); i <= std::max(last, 0); ++i) {
        if (IsEmpty(world, box.x0 + i, box.y0 + h - 1)) {
            return {"tree failed - no bottom", box.x0 + i, box.y0 + h - 1};
        }
    }
    // The corner may be transparent and so not covered by the pixel loop, yet its chunk must be
    // loaded too.
    if (!HasChunk(world, box.x0, box.y0)) {
        return {"tree failed - IsSafe() is false", box.x0, box.y0};
    }
    return {};
}

// While pixel scenes are debugged, a tree that does not fit says why where it failed: in red, or in
// green when it only met other cells.
void ShowTreeFailure(const TreeFit& fit)
{
    if (!worldgen::GetWorldgenTunables().DEBUG_PIXEL_SCENES) {
        return;
    }
    // The failure text must not be null here, so call this just for a fit that failed.
    const bool met_cells = std::string(fit.failure) == kTreeFoundPixel;
    GetVegetationGameHooks().ShowDebugText(
        {fit.x, fit.y, fit.failure, met_cells ? 0.0f : 1.0f, met_cells ? 1.0f : 0.0f, 0.0f, 1.0f});
}

// The tree image's pixels as cells of the material (a solid material becomes one body).
void PlaceRealPixelTree(grid::GridWorld& world, const VegetationComponent& v, const TreeBox& box)
{
    const CachedImageData& image = *v.mTreeData;
    const int32_t w = image.GetWidth();
    const int32_t h = image.GetHeight();
    grid::CellData* material = world.GetCellFactory()->GetCellData(v.tree_material_id);
    // A solid is handed over whole as a mask with colours. Transparent pixels get a colour as
    // well, but their mask value of 0 keeps them out of the body's shape.
    if (material->cell_type == grid::kCellTypeSolid) {
        grid::IntMap mask(w, h);
        kuvo::CArray2D<uint32_t> colors(w, h);
        for (int32_t i = 0; i < w * h; ++i) {
            mask.GetData()[i] = IsOpaque(image.GetData()[i]) ? 1 : 0;
            colors.GetData()[i] = CellColorOf(image.GetData()[i]);
        }
        world.GetBodyHooks()->CreatePhysicsBody(box.x0, box.y0, mask, v.tree_material_id, true, &colors);
        return;
    }
    for (int32_t t = 0; t < h; ++t) {
        for (int32_t i = 0; i < w; ++i) {
            const uint32_t pixel = image.GetData()[i + t * w];
            if (!IsOpaque(pixel)) {
                continue;
            }
            // A cell that cannot be created is skipped and the rest of the tree is still placed.
            if (grid::ICell* cell = world.CreateCell(box.x0 + i, box.y0 + t, material, true)) {
                cell->SetColors(CellColorOf(pixel));
            }
        }
    }
}

// Growth needs both a liquid_sand material and a cell that reports itself liquid; an unknown
// material counts as not growing.
bool IsGrowingCell(grid::GridWorld& world, grid::ICell* cell)
{
    const grid::CellData* material = world.GetCellFactory()->GetCellData(cell->GetMaterial());
    return material && material->liquid_sand && cell->IsLiquid();
}

// An explicit visual image wins. Otherwise the range macros in tree_image_file are expanded from
// the site's position and seed.
std::string PlantSpriteFile(const VegetationComponent& v, const PlantSite& site)
{
    if (!v.tree_image_visual.empty()) {
        return v.tree_image_visual;
    }
    return worldgen::ExpandRandomRangeMacrosAt(v.tree_image_file, site.x, site.y, site.world_seed);
}

// The plant's sprite on its cell; false when the game has no world to show it in.
bool AddPlantSprite(const PlantSite& site, const VegetationComponent& v, grid::ICell* cell, float x, float y,
                    kuvo::RandomGenerator& random, bool ceiling)
{
    // The cell already exists at this point, so returning false does not remove it.
    const VisualPlantSprite sprite = GetVegetationGameHooks().AddVisualPlant(
        {site.game_world, PlantSpriteFile(v, site), x, y, v.visual_offset_x, v.visual_offset_y, cell});
    if (sprite == VisualPlantSprite::kNoGameWorld) {
        return false;
    }
    if (sprite != VisualPlantSprite::kGrowing) {
        return true;
    }
    // Not checked for null, because the callers have already passed the cell through
    // IsGrowingCell.
    const grid::CellData* material = site.world->GetCellFactory()->GetCellData(cell->GetMaterial());
    const int32_t full = material->vegetation_full_lifetime_growth;
    const int32_t stage = worldgen::RandomIntBetween(random, 0, 100);
    // A draw of 30 gives a random age up to full growth, and 60 gives full growth, except on
    // ceilings. From 75 up, the cell keeps the settled age its caller set.
    if (stage < kRandomStageBelow) {
        cell->SetAge(worldgen::RandomIntBetween(random, 0, full));
    } else if (stage < kFullyGrownBelow && !ceiling) {
        cell->SetAge(full);
    }
    return true;
}

bool InsertVisualPlant(const PlantSite& site, const VegetationComponent& v)
{
    grid::GridWorld& world = *site.world;
    int32_t xx = site.x;
    const int32_t yy = site.y + v.tree_extra_y;
    // With an image, the cell moves left by half its width and no free space is required. Without
    // one, the cell above must be loaded and empty.
    if (v.mTreeData) {
        xx = site.x - static_cast<int32_t>(static_cast<float>(v.mTreeData->GetWidth()) * 0.5f);
    } else if (!HasChunk(world, site.x, yy - 1) || !IsEmpty(world, site.x, yy - 1)) {
        return false;
    }
    if (!HasChunk(world, xx, yy)) {
        return false;
    }
    grid::ICell* cell = world.CreateCell(xx, yy, v.tree_material_id, true);
    if (!cell) {
        return false;
    }
    // Seeded from the site, not from the shifted cell. The age below is drawn first and
    // AddPlantSprite goes on with the same generator, so adding or reordering draws changes the
    // plants a given seed produces.
    worldgen::PositionSeededRandom random(site.x, site.y, site.world_seed);
    cell->SetColors(v.mVisualColor);
    // A material that does not grow is finished as a plain coloured cell, without a sprite, and
    // counts as planted.
    if (!IsGrowingCell(world, cell)) {
        return true;
    }
    cell->SetAge(worldgen::RandomIntBetween(random, -1000, 1000) + kSettledAge);
    return AddPlantSprite(site, v, cell, static_cast<float>(xx), static_cast<float>(yy), random, false);
}

bool InsertImageTree(const PlantSite& site, const VegetationComponent& v)
{
    grid::GridWorld& world = *site.world;
    if (!v.mTreeData) {
        // Without an image there is nothing to place; the cell above must still be free.
        return false;
    }
    const TreeBox box = TreeBoxOf(v, site.x, site.y);
    // The whole image is tested before anything is written, so a tree that does not fit leaves the
    // world untouched.
    const TreeFit fit = TreeFits(world, v, box);
    if (fit.failure) {
        ShowTreeFailure(fit);
        return false;
    }
    if (v.is_real_pixels) {
        PlaceRealPixelTree(world, v, box);
        return true;
    }
    const int32_t half_w = static_cast<int32_t>(static_cast<float>(v.mTreeData->GetWidth()) * 0.5f);
    // Chosen so that site.y - half_h equals the top of the tested box: with height 40 and offset 3
    // it is 37, and 200 - 37 is 163.
    const int32_t half_h = v.mTreeData->GetHeight() - static_cast<int32_t>(v.visual_offset_y);
    return CreateTreeEntity(world, v.tree_image_file, half_w, half_h, static_cast<float>(site.x),
                            static_cast<float>(site.y), v.tree_material, kTreeEntityFile) != nullptr;
}

} // namespace

// With no handler installed, the request is kept in recorded and answered as kStill, so planting
// succeeds and the cell's age is left alone.
VisualPlantSprite VegetationGameHooks::AddVisualPlant(const VisualPlantRequest& request)
{
    if (add_visual_plant) {
        return add_visual_plant(request);
    }
    recorded.push_back(request);
    return VisualPlantSprite::kStill;
}

// One instance for the whole program, built on first use. Callers get a mutable reference, so a
// handler set through it applies to later plantings.
VegetationGameHooks& GetVegetationGameHooks()
{
    static VegetationGameHooks hooks;
    return hooks;
}

bool InsertVegetationTree(const PlantSite& site, const VegetationComponent& record)
{
    // A negative id means the material was not resolved; stopping here keeps it from being used
    // for lookups and cell creation.
    if (record.tree_material_id < 0) {
        logger << "BiomeMaterials::InsertTree(...) couldn't find material: " << record.tree_material << "\n";
        return false;
    }
    if (record.is_visual) {
        return InsertVisualPlant(site, record);
    }
    return InsertImageTree(site, record);
}

// Does not consult DEBUG_PIXEL_SCENES itself, unlike ShowTreeFailure, so the caller decides when
// to call it. A placed tree shows its file name in green; one that was not placed shows its image
// at the site.
void ShowTreeWhileDebugging(const PlantSite& site, const VegetationComponent& v, bool placed)
{
    if (placed) {
        GetVegetationGameHooks().ShowDebugText({site.x, site.y, v.tree_image_file, 0.0f, 1.0f, 0.0f, 1.0f});
        return;
    }
    if (!v.mTreeData) {
        return; // a record without an image has nothing to show
    }
    const int32_t half_w = static_cast<int32_t>(static_cast<float>(v.mTreeData->GetWidth()) * 0.5f);
    GetVegetationGameHooks().ShowDebugSprite(
        {v.tree_image_file, site.x, site.y + static_cast<int32_t>(v.visual_offset_y), half_w});
}

bool InsertVegetationCeilingPlant(const PlantSite& site, const VegetationComponent& v)
{
    if (v.tree_material_id < 0) {
        logger << "BiomeMaterials::InsertCeilingPlant(...) couldn't find material: " << v.tree_material
               << "\n";
        return false;
    }
    grid::GridWorld& world = *site.world;
    // Nothing is planted in these cases, yet the result is true, whereas InsertVisualPlant returns
    // false for an unloaded chunk. The plant goes into the site's own cell, without tree_extra_y
    // and without a test for free space.
    if (!v.is_visual || !HasChunk(world, site.x, site.y)) {
        return true;
    }
    grid::ICell* cell = world.CreateCell(site.x, site.y, v.tree_material_id, true);
    if (!cell) {
        return false;
    }
    cell->SetColors(v.mVisualColor);
    const grid::CellData* material = world.GetCellFactory()->GetCellData(cell->GetMaterial());
    if (!material || !material->liquid_sand) {
        return true;
    }
    worldgen::PositionSeededRandom random(site.x, site.y, site.world_seed);
    if (!IsGrowingCell(world, cell)) {
        return true;
    }
    cell->SetAge(worldgen::RandomIntBetween(random, -1000, 1000) + kSettledAge);
    // The last argument marks a ceiling plant, which rules out the fully grown stage.
    return AddPlantSprite(site, v, cell, static_cast<float>(site.x), static_cast<float>(site.y), random,
                          true);
}

// Returns null, with no component made, when there is no entity manager or the entity file does
// not load. The image file name is used as given, without macro expansion.
ZEF::Entity* CreateTreeEntity(grid::GridWorld& world, const std::string& image_file, int32_t half_w,
                              int32_t half_h, float x, float y, const std::string& material,
                              const std::string& entity_file)
{
    ZEF::EntityManager* entities = GetGlobalEntityManager();
    ZEF::Entity* entity = entities ? LoadEntity(entity_file, entities, {x, y}) : nullptr;
    if (!entity) {
        return nullptr;
    }
    const std::shared_ptr<const CachedImage> cached = LoadImageCached(image_file);
    // A separate copy is made because the cached image is const and its red and blue must be
    // swapped for the sprite.
    auto pixels = std::make_shared<as::SpriteImage>(cached->GetWidth(), cached->GetHeight());
    for (int32_t i = 0; i < cached->GetSize(); ++i) {
        pixels->GetData()[i] = CellColorOf(cached->GetData()[i]);
    }
    auto* component = new PixelSpriteComponent();
    component->image_file = image_file;
    component->anchor_x = half_w;
    component->anchor_y = half_h;
    component->material = material;
    component->mPixelSprite = new PixelSprite();
    // The pixel buffer is moved into the sprite here and must not be used afterwards.
    component->mPixelSprite->InitFromImage(world, std::move(pixels), half_w, half_h, x, y);
    component->mPixelSprite->SetMaterial(material);
    component->mPixelSprite->mCleanOverlappingPixels = component->clean_overlapping_pixels;
    // Hands the sprite to the component's auto deleter, so nothing here deletes it.
    component->AddAutoDeleter(component->mPixelSprite);
    // Added last, so the entity receives a component whose sprite, anchors and material are
    // already set.
    entities->AddComponent(entity, component, true);
    return entity;
}
