#pragma once
// Chunk production: WorldChunkJob is one missing chunk being read from its file or generated on the
// secondary job pool; PendingChunkJobs holds every requested, unfinished job; ChunkSaveRecord is what
// the main thread, the chunk writers and the chunk loaders share about saved chunks.
//
// A job writes only its own record and its own chunk until it stores done = 1; the main thread then
// finishes it (registers the chunk, runs the hooks) and deletes it.

#include "grid/core/grid_chunk_map.h"
#include "grid/core/igrid_world.h"
#include "grid/files/chunk_body_record.h"
#include "grid/generation/procedural_terrain.h"
#include "grid/path_finding/path_finding_node.h"
#include "utils/safearray/array2d.h"

#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

class BiomeProp;
class GameWorld;
class ProceduralTerrain;

namespace jobs {
struct Job;
}

namespace zoru {
class FileSystem;
}

namespace grid {

class ChunkSaveRecord;
class GridWorld;
class WorldChunkImage;

// Stands in for the world while a worker creates a chunk's cells: the cells draw their random numbers
// from the job's own seed and see the frame of the request, never the world's changing state. The
// cells are handed to the world with RebindChunkCells before the job ends.
class ChunkCreationWorld : public IGridWorld
{
public:
    ChunkCreationWorld(GridWorld* world, uint32_t seed, int32_t frame_num);

    GridChunkMap* GetChunkMap() override { return mChunkMap; }
    int32_t GetFrameNum() override { return mFrameNum; }
    void MarkDirty(int32_t /*x*/, int32_t /*y*/, int32_t /*wake*/) override {}
    void MarkChanged(int32_t /*x*/, int32_t /*y*/) override {}
    void FreeCell(CSolidCell* /*cell*/) override {}
    ICell* CreateCell(int32_t /*x*/, int32_t /*y*/, int32_t /*material*/, bool /*replace*/) override
    {
        return nullptr;
    }
    ICell* ConvertCell(int32_t /*x*/, int32_t /*y*/, int32_t /*from*/, int32_t /*to*/) override
    {
        return nullptr;
    }
    void ConvertBlob(int32_t, int32_t, int32_t, int32_t, bool, int32_t, int32_t) override {}
    void ConvertConnected(int32_t, int32_t, int32_t, int32_t, bool) override {}
    void ReleaseCell(ICell* /*cell*/, int32_t /*x*/, int32_t /*y*/) override {}
    void ReleaseDisplacedCell(ICell* /*cell*/, int32_t /*x*/, int32_t /*y*/) override {}
    CellFactory* GetCellFactory() override { return mFactory; }
    IntRect GetRect() override { return {}; }
    IntPoint GetDirtyMin() override { return {}; }
    IntPoint GetDirtyMax() override { return {}; }
    IntBox GetChangedRect() override { return {}; }
    bool IsAccessible(int32_t /*x*/, int32_t /*y*/) override { return false; }

    // Points every cell of the chunk at the real world.
    void RebindChunkCells(GridChunk& chunk);

private:
    GridWorld* mWorld = nullptr;
    GridChunkMap* mChunkMap = nullptr;
    CellFactory* mFactory = nullptr;
    int32_t mFrameNum = 0;
};

// A tree or plant to place at a world position when the chunk is finished.
struct ChunkVegetationPlacement
{
    int32_t x = 0;
    int32_t y = 0;
    const VegetationRule* rule = nullptr; // the biome's, not owned; null for an empty slot
};

struct WorldChunkJob
{
    double start_time = 0.0;     // platform seconds when the job was created
    double wait_time = 0.0;      // creation until the main thread saw it done
    double finish_time = 0.0;    // duration of the main-thread finishing
    double edge_pass_time = 0.0; // duration of the job's edge decoration pass
    int32_t x = 0;               // world cell of the chunk's top-left cell
    int32_t y = 0;
    int32_t width = 0;
    int32_t height = 0;
    GridChunk* chunk = nullptr;          // owned by the job until the chunk map takes it
    kuvo::CArray2D<int32_t> solid_image; // material per cell of generated solids; empty when none occurred
    int32_t solid_material = 0;
    ChunkCoord key;
    GameWorld* game_world = nullptr;
    ProceduralTerrain* terrain = nullptr;
    GridWorld* world = nullptr;
    bool fill_existing = true;
    bool loaded_from_file = false;
    // The nodes of the chunk, built with its cells; the path-finding grid takes them on finishing.
    std::unique_ptr<PathFindingNodeChunk> path_finding_chunk;
    std::vector<ChunkVegetationPlacement> trees;
    std::vector<ChunkVegetationPlacement> ceiling_plants; // one slot per ceiling candidate
    std::vector<ChunkBodyRecord> bodies; // read with the chunk; made into bodies on finishing
    std::vector<const BiomeProp*> props;
    std::vector<BiomeSpawnRecord> spawn_points; // of a generated chunk, from the terrain
    std::atomic<int32_t> done{0};               // stored as 1 after every other write of the job

    // Set by the requester on the main thread; the worker reads them.
    std::unique_ptr<ChunkCreationWorld> creation_world; // made on the main thread: it draws a seed
    zoru::FileSystem* files = nullptr;                  // where the chunk file is read from
    std::shared_ptr<ChunkSaveRecord> saves;             // shared with the writers
    jobs::Job* queued = nullptr; // the pool's record while the job body has not returned
};

// Every job that was requested and not finished, by packed key in unsigned order. Owns the jobs.
class PendingChunkJobs
{
public:
    PendingChunkJobs() = default;
    // Waits for running jobs, then frees their chunks with the cells in them.
    ~PendingChunkJobs();
    PendingChunkJobs(const PendingChunkJobs&) = delete;
    PendingChunkJobs& operator=(const PendingChunkJobs&) = delete;

    bool Contains(const ChunkCoord& key) const { return mJobs.count(static_cast<uint32_t>(key.key)) > 0; }
    bool IsEmpty() const { return mJobs.empty(); }
    size_t Count() const { return mJobs.size(); }
    WorldChunkJob* Add(std::unique_ptr<WorldChunkJob> job);
    // Deletes the job (its chunk must have been handed on).
    void Remove(const ChunkCoord& key);
    std::map<uint32_t, std::unique_ptr<WorldChunkJob>>& Jobs() { return mJobs; }

private:
    std::map<uint32_t, std::unique_ptr<WorldChunkJob>> mJobs;
};

// Returns once the job body has stored done = 1; the waiting thread runs queued jobs meanwhile.
void WaitForChunkJob(WorldChunkJob& job);
// Deletes every cell of the chunk and the chunk; a solid cell stays with its body, out of the grid.
void FreeChunkCells(GridChunk* chunk);
// Reads the job's chunk file into the job's chunk (worker thread). False (logged) for a missing or
// damaged file; the chunk is then left empty.
bool LoadWorldChunkJob(WorldChunkJob& job);

// Saved chunks as the main thread, the writers and the loaders see them. Every member locks.
//
// A save registers its image before its file is written; until the write has succeeded a reload of
// the chunk takes that image, so a reload can never read a half-written or missing file. A failed
// write keeps the image and hands it to the main thread, which loads the chunk back from it.
class ChunkSaveRecord
{
public:
    // The saved-chunk registry: keys whose file has been written, in unsigned key order.
    bool IsSaved(const ChunkCoord& key) const;
    std::vector<int32_t> GetSavedKeys() const;
    void SetSavedKeys(const std::vector<int32_t>& keys);

    // A save of the chunk starts; the returned generation names it.
    uint64_t BeginSave(const ChunkCoord& key, std::shared_ptr<const WorldChunkImage> image);
    // False once a newer save of the key has started or finished: the older image must not be written.
    bool IsLatest(const ChunkCoord& key, uint64_t generation) const;
    // The write ended. Success registers the key and lets the image go; a failure keeps it.
    void EndSave(const ChunkCoord& key, uint64_t generation, bool written);
    // A save of a chunk that stays in the world ended: success registers the key; either way the image
    // goes (there is nothing to load back).
    void EndSaveOfLoadedChunk(const ChunkCoord& key, uint64_t generation, bool written);
    // For a load job: the image of a save of the key that has not reached its file, else null.
    std::shared_ptr<const WorldChunkImage> TakeImage(const ChunkCoord& key);
    // Chunks whose write failed and whose image waits to be loaded back; each is returned once.
    std::vector<ChunkCoord> TakeFailedSaves();

    // Held by a writer from the newest-save check until its file is in place.
    std::mutex mWriteMutex;

private:
    struct Entry
    {
        ChunkCoord key;
        std::shared_ptr<const WorldChunkImage> image;
        uint64_t generation = 0;
        bool taken = false;  // a load job has the image: the chunk is in memory again
        bool failed = false; // the write failed and the image waits for the main thread
        bool reported = false;
    };

    mutable std::mutex mMutex;
    std::map<uint32_t, bool> mSavedChunks;
    std::map<uint32_t, Entry> mUnwritten;
    uint64_t mNextGeneration = 1;
};

// Platform seconds for the job timings; 0 without a platform.
double ChunkJobClock();
// The generator's seed of the chunk whose top-left cell is (x, y): the same chunk always gets the same.
uint32_t ChunkSeed(int32_t x, int32_t y);

} // namespace grid
