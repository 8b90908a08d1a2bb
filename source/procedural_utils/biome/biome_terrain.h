#pragma once
// BiomeTerrain: the world generator. Init reads the biome list and every biome file, builds the biome
// map from its image, ties map tiles to world positions (the wang offset), and, with the big wang map
// on, lays one herringbone layout over every connected area of each wang biome (one job per area,
// each retried until the path check passes) and composes them into one world-wide map. GetCellDataAt
// then answers the material of every generated cell from the biome there: its bitmap, its wang map,
// or its materials driven by the procedural density.
//
// Everything is a function of the world seed: the same seed gives the same world whether the area jobs
// run on one worker or many.

#include "grid/generation/procedural_terrain.h"
#include "procedural_utils/biome/biome_list.h"
#include "procedural_utils/grid_area.h"
#include "procedural_utils/pixel_scenes/pixel_scene_queue.h"
#include "procedural_utils/wang/wang_tiles.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class CellFactory;
class JobQueue;

namespace worldgen {

// World pixels per biome-map tile, and per wang-map pixel.
constexpr int32_t kBiomeTileSize = 512;
constexpr int32_t kWangPixelSize = 10;

// The first wang column of tile x, and the column after its last.
constexpr int32_t WangColumnOfTile(int32_t x)
{
    return (x * kBiomeTileSize) / kWangPixelSize;
}

// One connected area of a wang biome, generated as one herringbone layout.
struct WangAreaJob
{
    Biome* biome = nullptr;
    std::string template_file;
    std::string script_file;
    int32_t width = 0;
    int32_t height = 0;
    AreaBounds area;
    ColorImage image;
    std::vector<WangBlock> blocks;
    const ColorImage* extra_layer = nullptr;
    std::unique_ptr<BitmapNoise> map;
    WangTemplate template_pixels;
};

// What a herringbone job reads besides its record.
struct HerringboneSettings
{
    uint32_t world_seed = 0;
    double wang_offset_x = 0.0;
    double wang_offset_y = 0.0;
    CellFactory* cells = nullptr;
};

// Fills the job's image (retried up to 100 times until a path is found, when the area is low enough
// for the check) and converts it into the job's map. Returns the number of attempts.
int32_t CreateHerringboneWang(WangAreaJob& job, const HerringboneSettings& settings);

// A world position as a warped wang-map position (10 world pixels per map pixel); the offset is the
// world generator's wang offset.
struct FloatPoint
{
    float x = 0.0f;
    float y = 0.0f;
};
FloatPoint WorldNoiseWarp(double x, double y, float amount, double offset_x, double offset_y);
// The edge value of a wang map's solid area where the map names no material; at least 0.5.
float WangEdgeValue(double x, double y, float t);
// Where a map samples a world position: its sampling offset mixed in, 10 world pixels per map pixel.
FloatPoint GetSamplePosition(const BitmapNoise& map, double x, double y);

// Appends the record unless an equal one (every field) is listed already.
void AddSpawnRecord(std::vector<BiomeSpawnRecord>& records, const BiomeSpawnRecord& record);

// Finds a standing place near a position in the world for a spawn that asks for a safety check; false
// when there is none. Installed by the layer that can search the world's cells.
using SpawnLocationFinder = std::function<bool(grid::GridWorld* world, IntPair position, IntPair& out)>;

class BiomeTerrain : public ProceduralTerrain
{
public:
    // Draws the gradient-noise offset and a provisional wang offset from the seed (0 is read as 1),
    // and makes the seed the wang tile seed.
    explicit BiomeTerrain(uint32_t world_seed);
    // The world ends: spawn calls still queued for it are dropped.
    ~BiomeTerrain() override;

    // Builds the world: the biome list file, the biome map image (empty: the list's own), and the wang
    // areas on the job queue (null: on the calling thread). Errors are logged; generation goes on
    // with what loaded.
    void Init(CellFactory* cells, const std::string& biome_list_file, const std::string& biome_map_file,
              JobQueue* jobs);

    grid::CellData* GetMaterialAt(int32_t x, int32_t y) override;
    // Every 10 cells: the spawn pixels of wang maps (at their pixel, no safety check) and the spawn
    // markers of procedural maps (at the position, with a safety check).
    void GetSpawnRecords(int32_t x0, int32_t y0, int32_t x1, int32_t y1,
                         std::vector<BiomeSpawnRecord>& out) const override;
    // Queues the "init" function of the biome at the chunk's centre with the chunk's rectangle, then
    // one call per spawn record (a record whose safety search fails is skipped; without a finder
    // every search fails).
    void OnChunkGenerated(grid::GridWorld* world, int32_t x, int32_t y, int32_t w, int32_t h,
                          const std::vector<BiomeSpawnRecord>& records) override;
    void SetSpawnLocationFinder(SpawnLocationFinder finder) { mSpawnLocationFinder = std::move(finder); }
    // The material to place at a world position; null for none.
    grid::CellData* GetCellDataAt(double x, double y) const;
    // The generation value of a procedural biome.
    float GetProceduralDensity(double x, double y, const Biome* biome) const;
    float GetCaveDensity(double x, double y, const Biome* biome) const override
    {
        return GetProceduralDensity(x, y, biome);
    }
    // The vertical gradient band at a position, in [0, 1].
    float GetGradientValue(double x, double y, const Biome* biome) const;
    void GetGradientBounds(double x, const Biome* biome, double& low, double& high) const;

    // [SECTION] Vegetation
    // Along [x0, x1): per rule of the main biome's materials (in an order shuffled by the span and the
    // world), one candidate per slot of tree_width cells that the slot's hash allows.
    Biome* GetVegetationCandidates(std::vector<VegetationCandidate>& out, int32_t x0, int32_t y,
                                   int32_t x1) const override;
    bool TryInsertTree(GameWorld* game_world, grid::GridWorld* world, const VegetationRule& rule, int32_t x,
                       int32_t y) override;
    void InsertCeilingPlantAt(GameWorld* game_world, grid::GridWorld* world, const VegetationRule& rule,
                              int32_t x, int32_t y) override;
    // A tree waiting for the chunks under its image.
    struct PendingTree
    {
        GameWorld* game_world = nullptr;
        grid::GridWorld* world = nullptr;
        const VegetationRule* rule = nullptr;
        int32_t x = 0;
        int32_t y = 0;
    };
    const std::vector<PendingTree>& GetPendingTrees() const { return mPendingTrees; }
    void GetProps(std::vector<const BiomeProp*>& out, int32_t x0, int32_t y, int32_t x1) const override;
    void InsertPropAt(GameWorld* game_world, grid::GridWorld* world, const BiomeProp& prop, int32_t x,
                      int32_t y) override;
    // 1 + 9999 x a draw from the world seed: shifts the vegetation slots of every world apart.
    double GetVegetationSeedValue() const override { return mVegetationSeed; }

    // [SECTION] Pixel scenes and the game world
    void AddPixelScene(const PixelScene& scene) { mPixelScenes.AddPixelScene(scene); }
    bool IsInsidePixelScene(int32_t x0, int32_t y0, int32_t x1, int32_t y1) const override
    {
        return mPixelScenes.IsInsidePixelScene(x0, y0, x1, y1);
    }
    PixelSceneQueue& GetPixelScenes() { return mPixelScenes; }
    WorldgenGameHooks& GetGameHooks() { return mGameHooks; }
    // The frame's step after the chunks finished: the pixel scenes, then (when chunks changed) one
    // pending tree.
    void RetryPendingTrees(grid::GridWorld* world, bool changed) override;

    double GetWangOffsetX() const { return mWangOffsetX; }
    double GetWangOffsetY() const { return mWangOffsetY; }
    const kuvo::CArray2D<Biome*>& GetBiomeMapGrid() const { return mBiomeMap; }
    const std::vector<Biome*>& GetBiomes() const { return mBiomes; }
    const BiomesToLoad& GetBiomeList() const { return mBiomeList; }
    const std::vector<uint32_t>& GetMaterialWangColors() const { return mMaterialWangColors; }
    // The areas generated by the last Init, with their attempts (for tools and tests).
    struct AreaReport
    {
        AreaBounds area;
        int32_t attempts = 0;
    };
    const std::vector<AreaReport>& GetAreaReports() const { return mAreaReports; }

private:
    void LoadBiomes(const std::string& biome_list_file);
    void BuildBiomeMap(const std::string& map_file);
    void GenerateBigWangMap(JobQueue* jobs);
    std::vector<std::unique_ptr<WangAreaJob>> MakeWangJobs(std::vector<IntPair>& pixel_scene_tiles);
    void QueuePixelSceneInits(const std::vector<IntPair>& tiles);
    // Copies every job's tiles into the big map, and their layout pixels into the debug grid when
    // there is one.
    void ComposeWangJobs(const std::vector<std::unique_ptr<WangAreaJob>>& jobs, BitmapNoise& big,
                         ColorImage* debug_grid);
    // DEBUG_WANG: the big map by materials, and the layouts as drawn.
    void SaveDebugWangImages(const BitmapNoise& big, const ColorImage& debug_grid) const;
    grid::CellData* MaterialById(int32_t id) const;
    grid::CellData* WangCellDataAt(double x, double y, const Biome& biome) const;

    uint32_t mSeed = 0;
    double mGradientNoiseOffset = 0.0;
    double mWangOffsetX = 0.0;
    double mWangOffsetY = 7168.0;
    CellFactory* mCellFactory = nullptr;
    BiomesToLoad mBiomeList;
    std::vector<std::unique_ptr<Biome>> mOwnedBiomes;
    std::vector<std::unique_ptr<BiomeMaterials>> mOwnedMaterials;
    std::vector<Biome*> mBiomes;
    kuvo::CArray2D<Biome*> mBiomeMap;
    std::vector<uint32_t> mMaterialWangColors;
    std::unique_ptr<BiomeFileReader> mReader;
    std::vector<AreaReport> mAreaReports;
    SpawnLocationFinder mSpawnLocationFinder;
    WorldgenGameHooks mGameHooks;
    PixelSceneQueue mPixelScenes;
    double mVegetationSeed = 1.0;
    std::vector<PendingTree> mPendingTrees;
};

// Whether the box of the rule's tree image at (x, y) touches the camera rectangle (edges count); false
// for a visual plant, a rule without an image, or no camera.
bool IsTreeBoxOnScreen(const WorldgenGameHooks& hooks, const VegetationRule& rule, int32_t x, int32_t y);
// The cells a tree image covers when it stands at (x, y): its top-left corner and size.
grid::IntRect TreeImageBox(const VegetationRule& rule, int32_t x, int32_t y);

} // namespace worldgen
