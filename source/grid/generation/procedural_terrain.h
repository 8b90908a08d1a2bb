#pragma once
// ProceduralTerrain: the world generator as the cell world sees it. Chunk generation asks it for the
// material of every cell; the biome map answers which biome lies where. The generator proper (biomes,
// noise, wang tiles) derives from this class; FlatProceduralTerrain stands in where no generator is
// needed: one material from a ground line down, air above.

#include "grid/generation/biome.h"
#include "grid/generation/vegetation_rule.h"

#include <cstdint>
#include <string>
#include <vector>

class GameWorld;
namespace grid {
class CellData;
class GridWorld;
} // namespace grid

// A place where a biome's script spawns something when its chunk is generated.
struct BiomeSpawnRecord
{
    int32_t x = 0;
    int32_t y = 0;
    int32_t w = 0; // the two sizes are passed to the script times 10
    int32_t h = 0;
    uint8_t flag = 0;
    int32_t function = -1; // the spawn function's index in the biome's script
    bool safety_check = false;
    Biome* biome = nullptr;

    bool operator==(const BiomeSpawnRecord&) const = default;
};

// The y of the world's surface line: chunks whose centre lies below it are underground.
constexpr float kWorldSurfaceLevel = 225.0f;

class ProceduralTerrain
{
public:
    virtual ~ProceduralTerrain() = default;

    float GetSurfaceLevel() const { return kWorldSurfaceLevel; }

    // The generated material at a world cell; null for air.
    virtual grid::CellData* GetMaterialAt(int32_t x, int32_t y) = 0;

    // The generation value of a biome at a world position (its caves and gradient band); 0 by default
    // and for no biome.
    virtual float GetCaveDensity(double /*x*/, double /*y*/, const Biome* /*biome*/) const { return 0.0f; }

    // [SECTION] Generated chunks
    // The spawn records of the rectangle (ends exclusive), each distinct record once; none by default.
    virtual void GetSpawnRecords(int32_t /*x0*/, int32_t /*y0*/, int32_t /*x1*/, int32_t /*y1*/,
                                 std::vector<BiomeSpawnRecord>& /*out*/) const
    {
    }
    // Runs on the main thread when a generated (not loaded) chunk is finished: the biome scripts of
    // the chunk and its spawn records. Nothing by default.
    virtual void OnChunkGenerated(grid::GridWorld* /*world*/, int32_t /*x*/, int32_t /*y*/, int32_t /*w*/,
                                  int32_t /*h*/, const std::vector<BiomeSpawnRecord>& /*records*/)
    {
    }

    // Whether the rectangle (ends included) touches a pixel scene still to be placed; none by default.
    virtual bool IsInsidePixelScene(int32_t /*x0*/, int32_t /*y0*/, int32_t /*x1*/, int32_t /*y1*/) const
    {
        return false;
    }
    // Runs once per world update on the main thread, after the finished chunks: placements that wait
    // for chunks (pixel scenes, trees); `changed` when chunks were finished now or in the last update.
    virtual void RetryPendingTrees(grid::GridWorld* /*world*/, bool /*changed*/) {}

    // [SECTION] Vegetation
    // The places along [x0, x1) at row y where the vegetation rules of the main biome, the biome at
    // (x0 + (x1 - x0) / 2, y + (x1 - x0) / 4), may put plants; returns that biome. Worker threads.
    virtual Biome* GetVegetationCandidates(std::vector<VegetationCandidate>& /*out*/, int32_t /*x0*/,
                                           int32_t /*y*/, int32_t /*x1*/) const
    {
        return nullptr;
    }
    // Chunk finishing (main thread): a tree whose area is loaded (or that needs no check) is planted
    // now, others wait for RetryPendingTrees; a ceiling plant is planted at once. Nothing by default.
    virtual bool TryInsertTree(GameWorld* /*game_world*/, grid::GridWorld* /*world*/,
                               const VegetationRule& /*rule*/, int32_t /*x*/, int32_t /*y*/)
    {
        return false;
    }
    virtual void InsertCeilingPlantAt(GameWorld* /*game_world*/, grid::GridWorld* /*world*/,
                                      const VegetationRule& /*rule*/, int32_t /*x*/, int32_t /*y*/)
    {
    }
    // The props of the main biome of the span, shuffled by the span and the world; none by default.
    virtual void GetProps(std::vector<const BiomeProp*>& /*out*/, int32_t /*x0*/, int32_t /*y*/,
                          int32_t /*x1*/) const
    {
    }
    // A prop whose picture lies on loaded chunks and whose every opaque pixel covers a cell becomes a
    // body there, replacing those cells. Nothing by default.
    virtual void InsertPropAt(GameWorld* /*game_world*/, grid::GridWorld* /*world*/,
                              const BiomeProp& /*prop*/, int32_t /*x*/, int32_t /*y*/)
    {
    }
    // The value that shifts vegetation and props of every world apart; 1 by default.
    virtual double GetVegetationSeedValue() const { return 1.0; }

    // The world seed; the edge decoration of generated chunks is seeded from it.
    void SetWorldSeed(uint32_t seed) { mWorldSeed = seed; }
    uint32_t GetWorldSeed() const { return mWorldSeed; }

    // [SECTION] Biome lookup and placement
    // The biome map: width x height tiles of 512 x 512 world cells, row by row from the top-left tile;
    // the offsets are added to every world position. The biomes belong to the world generator. A tile
    // list that does not match the size is refused (logged) and leaves no map.
    bool SetBiomeMap(std::vector<Biome*> tiles, int32_t width, int32_t height, double offset_x,
                     double offset_y);
    bool IsBiomeMapLoaded() const { return mBiomeMapLoaded; }
    // Whether the world position lies beyond the map's tiles on any side; false without a map.
    bool IsOutsideBiomeMap(float x, float y) const;
    // The biome at a world position; null without a map. Within 42 cells of a tile's edge, the border
    // to a neighbouring tile of another biome wobbles when both biomes use noisy edges (strongly when
    // both use big noisy edges). Tiles wrap around in x and are clamped in y.
    Biome* GetBiomeAt(double x, double y) const;
    // The plain tile lookup; null without a map.
    Biome* GetBiomeAtTile(int32_t x, int32_t y) const;
    // The material table of GetBiomeAt; null without a biome.
    BiomeMaterials* GetBiomeMaterialsAt(double x, double y) const;
    // The name of GetBiomeAt's biome; empty without one.
    std::string GetBiomeNameAt(double x, double y) const;
    // How far down the position lies in the span of its tile's biome in the tile's column (from the
    // first to the last row of the column holding that biome, connected or not): 0 at the span's top,
    // towards 1 at its bottom, beyond either past the map's top or bottom. 0 without a map.
    float GetVerticalPositionInsideBiome(double x, double y) const;
    // The span in world y of GetBiomeAt's biome (its noisy borders included) in the column: its top and
    // the bottom of its last row; the point's own row where the column holds none of it. False, nothing
    // written, without a map.
    bool GetBiomeSpanAt(double x, double y, float* out_top, float* out_bottom) const;
    // Where along the span of one tree slot t (the slot is floor(t)) a tree stands: 0 for none, when
    // the slot's hash is not below the probability or the slot's margin m (between low and high) is not
    // positive; otherwise a position in [slot + m, slot + 1 - m].
    static float VegetationSpot(float t, float low, float high, float probability);
    // Shuffles the list with the base library's generator seeded with the seed (0 counts as 1).
    static void ShuffleIndices(std::vector<int32_t>& indices, uint32_t seed);

private:
    // The biome of a tile, x wrapped around the map and y clamped into it.
    Biome* BiomeOfTile(int64_t tile_x, int64_t tile_y) const;
    // The first tile next to (tile_x, tile_y) whose biome is not `own`, looking only across the tile
    // edges that the in-tile position (px, py) is within 42 cells of; false when there is none.
    bool FindNeighbourBiome(const Biome* own, int64_t tile_x, int64_t tile_y, int32_t px, int32_t py,
                            Biome*& out) const;
    // The first and last row of the span GetVerticalPositionInsideBiome measures in: of the biome given,
    // else of the point's tile; false without a map.
    bool GetBiomeRowsAt(double x, double y, int64_t* out_top, int64_t* out_bottom,
                        const Biome* biome = nullptr) const;

    uint32_t mWorldSeed = 0;
    std::vector<Biome*> mBiomeMap;
    int32_t mBiomeMapWidth = 0;
    int32_t mBiomeMapHeight = 0;
    double mBiomeOffsetX = 0.0;
    double mBiomeOffsetY = 0.0;
    bool mBiomeMapLoaded = false;
};

class FlatProceduralTerrain : public ProceduralTerrain
{
public:
    FlatProceduralTerrain(grid::CellData* ground, int32_t ground_y) : mGround(ground), mGroundY(ground_y) {}

    grid::CellData* GetMaterialAt(int32_t /*x*/, int32_t y) override
    {
        return y >= mGroundY ? mGround : nullptr;
    }

private:
    grid::CellData* mGround = nullptr;
    int32_t mGroundY = 0;
};
