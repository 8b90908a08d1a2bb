// Chunk saving, loading, generation and finishing: the parts of the threaded update manager that move
// whole chunks in and out of the world.

#include "grid/cells/cell.h"
#include "grid/cells/cell_factory.h"
#include "grid/files/chunk_file.h"
#include "grid/generation/chunk_background.h"
#include "grid/generation/edge_decoration.h"
#include "grid/generation/procedural_terrain.h"
#include "grid/streaming/chunk_vegetation.h"
#include "grid/streaming/world_chunk_job.h"
#include "grid/streaming/world_streaming.h"
#include "grid/update/grid_world_thread_impl.h"
#include "grid/world/grid_world.h"
#include "utils/jobs/job_queue.h"
#include "utils/logger/logger.h"
#include "utils/random/random_stream.h"
#include "zoru/fileio/file_system.h"

#include <algorithm>
#include <memory>
#include <set>
#include <string>
#include <unordered_set>
#include <vector>

namespace grid {

namespace {

// One chunk image on its way to its file.
struct ChunkWrite
{
    ChunkCoord key;
    std::string path;
    std::shared_ptr<const WorldChunkImage> image;
    uint64_t generation = 0;
    zoru::FileSystem* files = nullptr;
    std::shared_ptr<ChunkSaveRecord> saves;
};

// Writes the image unless a newer save of the same chunk has started (that one writes the newer
// cells). One writer at a time, so an older image can never land over a newer file.
void WriteChunkImage(const ChunkWrite& write)
{
    std::lock_guard lock(write.saves->mWriteMutex);
    if (!write.saves->IsLatest(write.key, write.generation)) {
        return;
    }
    // The writer serialises its own copy: the shared image may be read by a reload meanwhile.
    const bool written =
        SaveChunkImageToFile(*write.files, write.path, std::make_unique<WorldChunkImage>(*write.image));
    write.saves->EndSave(write.key, write.generation, written);
    if (!written) {
        logger_error << "Error! Chunk (" << write.key.x << ", " << write.key.y
                     << ") could not be saved - it is kept in memory and loaded back\n";
    }
}

// Registers the image as the chunk's newest save and writes it, now or as a job.
void WriteWorldChunk(GridWorldThreadImpl::ChunkStreaming& streaming, ChunkWrite write, bool async)
{
    write.generation = streaming.saves->BeginSave(write.key, write.image);
    JobQueue* pool = streaming.pool;
    if (!(DEBUG_THREADED_WORLD_CREATION && async && pool)) {
        WriteChunkImage(write);
        return;
    }
    auto ended = std::make_shared<std::atomic<bool>>(false);
    jobs::Job* queued = pool->AddJob([write = std::move(write), ended]() mutable {
        WriteChunkImage(write);
        // The pool keeps the function until its record is handed out again: the image goes now.
        write = ChunkWrite{};
        ended->store(true);
    });
    streaming.save_jobs.push_back({queued, ended});
}

// The loose cells in the world's release queues whose position lies on the chunk at `rect`, where the
// chunk's slot there is empty or a body's cell (bodies are saved apart and push them aside again when
// they are placed back); the first one for a slot. They are in no chunk until they go back, so a save
// without them would lose them.
WaitingCellsByIndex WaitingCellsToSave(GridWorld& world, const GridChunk& chunk, const IntRect& rect)
{
    WaitingCellsByIndex waiting;
    for (const std::vector<LooseCell>* queue : {&world.mWeShouldJustReleaseThese, &world.mRetryRelease}) {
        for (const auto& [cell, at] : *queue) {
            const int32_t x = at.x - rect.x;
            const int32_t y = at.y - rect.y;
            if (cell->GetCellKind() == kCellTypeSolid || x < 0 || y < 0 || x >= rect.w || y >= rect.h) {
                continue;
            }
            ICell* slot = chunk.Get(x, y);
            if (!slot || slot->GetCellKind() == kCellTypeSolid) {
                waiting.try_emplace(x + y * chunk.GetWidth(), cell);
            }
        }
    }
    return waiting;
}

// The waiting cells that left in the file of their chunk: off the queues, so that they come back once,
// with the chunk.
void DropWaitingCells(GridWorld& world, const WaitingCellsByIndex& written)
{
    if (written.empty()) {
        return;
    }
    std::unordered_set<ICell*> gone;
    for (const auto& [index, cell] : written) {
        gone.insert(cell);
    }
    for (std::vector<LooseCell>* queue : {&world.mWeShouldJustReleaseThese, &world.mRetryRelease}) {
        std::erase_if(*queue, [&gone](const LooseCell& loose) { return gone.count(loose.cell) > 0; });
    }
    for (ICell* cell : gone) {
        delete cell;
    }
}

// The cell walk of the writer on the main thread: the chunk's cells and its waiting cells as a file
// image. Null (logged) when the chunk cannot be saved faithfully; the cells are left as they are in
// any case.
std::unique_ptr<WorldChunkImage> TakeChunkImage(const GridChunk& chunk, CellFactory* factory,
                                                const WaitingCellsByIndex& waiting)
{
    auto image = std::make_unique<WorldChunkImage>(chunk.GetWidth(), chunk.GetHeight(), factory);
    if (!FillChunkImage(chunk, *image, waiting)) {
        return nullptr;
    }
    return image;
}

IntRect JobRect(const WorldChunkJob& job)
{
    return {job.x, job.y, job.width, job.height};
}

// Whether the biome at the chunk's centre keeps its borders free of edge textures.
bool SkipsEdgeTextures(const WorldChunkJob& job)
{
    const Biome* biome = job.terrain ? job.terrain->GetBiomeAt(job.x + job.width / 2.0, job.y + job.height / 2.0)
                                     : nullptr;
    return biome != nullptr && biome->skip_edge_textures;
}

// The material step of generation: every cell from the world generator. Solid materials become
// bodies on finishing and are kept as the solid image.
void GenerateChunkCells(WorldChunkJob& job)
{
    GridChunk& chunk = *job.chunk;
    ChunkVegetationScan plants(job);
    for (int32_t r = 0; r < job.height; ++r) {
        plants.BeginRow();
        for (int32_t c = 0; c < job.width; ++c) {
            CellData* material = job.terrain->GetMaterialAt(job.x + c, job.y + r);
            if (!material) {
                plants.OnEmpty(r, c);
                continue;
            }
            if (material->cell_type == kCellTypeSolid) {
                if (job.solid_image.GetSize() == 0) {
                    job.solid_image.SetSize(job.width, job.height);
                }
                job.solid_image.GetData()[c + r * job.width] = material->type_id;
                job.solid_material = material->type_id;
                continue;
            }
            ICell* cell = NewCell(job.creation_world.get(), job.x + c, job.y + r, material);
            if (!cell) {
                continue;
            }
            chunk.GetData()[c + r * chunk.GetWidth()] = cell;
            if (cell->GetCellKind() != kCellTypeGas) {
                cell->SetAge(kSettledCellAge);
            }
            plants.OnCell(r, c, cell);
        }
    }
}

// The material step with the vegetation, the spawn points and the interior edge pass.
void GenerateChunk(WorldChunkJob& job)
{
    job.loaded_from_file = false;
    if (!job.terrain) {
        return;
    }
    GenerateChunkCells(job);
    job.terrain->GetProps(job.props, job.x, job.y, job.x + job.width);
    job.terrain->GetSpawnRecords(job.x, job.y, job.x + job.width, job.y + job.height, job.spawn_points);
    const double start = ChunkJobClock();
    DecorateChunkInterior(*job.chunk, job.x, job.y, *job.world->GetCellFactory(),
                          job.terrain->GetWorldSeed());
    job.edge_pass_time = ChunkJobClock() - start;
}

// A chunk whose save has not reached its file comes back from the saved image itself.
void LoadChunkFromImage(WorldChunkJob& job, const WorldChunkImage& saved)
{
    job.loaded_from_file = true;
    WorldChunkImage image(saved);
    image.mColorCursor = 0;
    job.bodies = image.mExtra;
    PlaceChunkImageCells(job.creation_world.get(), image, *job.chunk, job.x, job.y);
}

// The chunk's path-finding nodes from its cells, on the job's worker.
void BuildPathFindingChunk(WorldChunkJob& job)
{
    job.path_finding_chunk =
        BuildPathFindingNodeChunk(*job.chunk, job.x, job.y, job.creation_world->GetFrameNum());
}

// Hands the nodes to the path-finding grid; its searches must not run while its table changes.
void InstallChunk(WorldChunkJob& job)
{
    PathFindingGrid& grid = job.world->GetPathFindingGrid();
    grid.WaitForJobs();
    grid.InsertChunk(std::move(job.path_finding_chunk));
}

void CreateSavedBodies(WorldChunkJob& job)
{
    job.world->GetBodyHooks()->CreateSavedBodies(job.bodies);
    job.bodies.clear();
}

// The generated solid cells become one body per solid material, connected or not.
void CreateSolidBody(WorldChunkJob& job)
{
    std::set<int32_t> materials;
    const int32_t count = job.solid_image.GetWidth() * job.solid_image.GetHeight();
    for (int32_t i = 0; i < count; ++i) {
        if (job.solid_image.GetData()[i] > 0) {
            materials.insert(job.solid_image.GetData()[i]);
        }
    }
    for (const int32_t material : materials) {
        IntMap mask(job.solid_image.GetWidth(), job.solid_image.GetHeight());
        for (int32_t i = 0; i < count; ++i) {
            mask.GetData()[i] = job.solid_image.GetData()[i] == material ? 1 : 0;
        }
        job.world->GetBodyHooks()->CreatePhysicsBody(job.x, job.y, mask, material, false, nullptr);
    }
}

// A prop's count and places from the chunk's position and the world's vegetation seed.
void ScatterProp(WorldChunkJob& job, const BiomeProp& prop)
{
    if (!prop.image || prop.max_count < prop.min_count) {
        return;
    }
    const int32_t xy = static_cast<int32_t>(static_cast<uint32_t>(job.x) * static_cast<uint32_t>(job.y));
    const double sum =
        prop.seed_offset + job.terrain->GetVegetationSeedValue() + xy + 2.0 * job.x - 3.0 * job.y;
    uint32_t a = static_cast<uint32_t>(static_cast<int32_t>(sum)) ^ 12u;
    const auto next = [&a]() {
        a = a * 214013u + 2531011u;
        return static_cast<int32_t>((a >> 16) & 32767u);
    };
    const int32_t count = next() % (prop.max_count - prop.min_count + 1) + prop.min_count;
    const int32_t spread_x = std::max(job.width - prop.image->GetWidth() + 1, 1);
    const int32_t spread_y = std::max(job.height - prop.image->GetHeight() + 1, 1);
    for (int32_t i = 0; i < count; ++i) {
        const int32_t px = job.x + next() % spread_x;
        const int32_t py = job.y + next() % spread_y;
        job.terrain->InsertPropAt(job.game_world, job.world, prop, px, py);
    }
}

// Trees that are cells or bodies first, then the visual plants, then the ceiling plants. The lists
// are empty for a chunk loaded from its file.
void PlantVegetation(WorldChunkJob& job)
{
    if (!job.terrain) {
        return;
    }
    for (const bool visual : {false, true}) {
        for (const ChunkVegetationPlacement& tree : job.trees) {
            if (tree.rule && tree.rule->is_visual == visual) {
                job.terrain->TryInsertTree(job.game_world, job.world, *tree.rule, tree.x, tree.y);
            }
        }
    }
    for (const ChunkVegetationPlacement& plant : job.ceiling_plants) {
        if (plant.rule) {
            job.terrain->InsertCeilingPlantAt(job.game_world, job.world, *plant.rule, plant.x, plant.y);
        }
    }
    for (const BiomeProp* prop : job.props) {
        ScatterProp(job, *prop);
    }
}

} // namespace

bool LoadWorldChunkJob(WorldChunkJob& job)
{
    job.loaded_from_file = true;
    const std::string path = ChunkFilePath(job.key.x, job.key.y);
    WorldChunkImage image(job.width, job.height, job.world->GetCellFactory());
    if (!job.files || !LoadChunkImageFromFile(*job.files, path, image)) {
        return false;
    }
    job.bodies = std::move(image.mExtra);
    PlaceChunkImageCells(job.creation_world.get(), image, *job.chunk, job.x, job.y);
    return true;
}

GridWorldThreadImpl::ChunkStreaming& GridWorldThreadImpl::GetChunkStreaming()
{
    if (!mChunkStreaming) {
        mChunkStreaming = std::make_shared<ChunkStreaming>();
        mChunkStreaming->pool = mPools.chunks;
    }
    return *mChunkStreaming;
}

// [SECTION] Saving

void GridWorldThreadImpl::IMPL_SaveWorldChunk(GridWorld* world, int32_t chunk_x, int32_t chunk_y, bool async)
{
    ChunkStreaming& streaming = GetChunkStreaming();
    if (DEBUG_STREAMING_DISABLE_SAVING || streaming.hooks->IsSavingDisabled()) {
        return;
    }
    GridChunkMap* map = world->GetChunkMap();
    const int32_t size = map->GetChunkSize();
    const IntRect rect{chunk_x * size, chunk_y * size, size, size};
    GridChunk* chunk = map->FindChunk(rect.x, rect.y);
    if (!chunk) {
        logger_error << "IMPL_SaveWorldChunk() - couldnt find chunk at( " << chunk_x << ", " << chunk_y
                     << ")\n";
        return;
    }
    zoru::FileSystem* files = zoru::GetPlatformFileSystem();
    if (!files) {
        logger_error << "IMPL_SaveWorldChunk() - no file system, chunk (" << chunk_x << ", " << chunk_y
                     << ") stays loaded\n";
        return;
    }
    // The image is taken before anything is removed, so a chunk that cannot be saved stays as it is.
    const WaitingCellsByIndex waiting = WaitingCellsToSave(*world, *chunk, rect);
    std::unique_ptr<WorldChunkImage> image = TakeChunkImage(*chunk, world->GetCellFactory(), waiting);
    if (!image) {
        logger_error << "IMPL_SaveWorldChunk() - chunk (" << chunk_x << ", " << chunk_y << ") stays loaded\n";
        return;
    }
    DropWaitingCells(*world, waiting);
    // The world's bodies reaching over the chunk leave with it.
    world->GetBodyHooks()->TakeChunkBodies(rect, image->mExtra);
    const ChunkCoord key(chunk_x, chunk_y);
    map->SetChunk(key, nullptr);
    RemoveUpdateAreas(IntBox{rect.x, rect.y, rect.x + rect.w, rect.y + rect.h});
    PathFindingGrid& nodes = world->GetPathFindingGrid();
    nodes.WaitForJobs();
    nodes.MarkChunkForRelease(rect.x + rect.w / 2, rect.y + rect.h / 2);
    streaming.hooks->SaveAreaEntities(rect);
    FreeChunkCells(chunk);
    ChunkWrite write{key,
                     ChunkFilePath(chunk_x, chunk_y, map->GetStore()->shift),
                     std::move(image),
                     0,
                     files,
                     streaming.saves};
    WriteWorldChunk(streaming, std::move(write), async);
}

bool GridWorldThreadImpl::IMPL_WriteWorldChunkKeepingIt(GridWorld* world, int32_t chunk_x, int32_t chunk_y)
{
    ChunkStreaming& streaming = GetChunkStreaming();
    GridChunkMap* map = world->GetChunkMap();
    const int32_t size = map->GetChunkSize();
    const IntRect rect{chunk_x * size, chunk_y * size, size, size};
    GridChunk* chunk = map->FindChunk(rect.x, rect.y);
    zoru::FileSystem* files = zoru::GetPlatformFileSystem();
    if (!chunk || !files || DEBUG_STREAMING_DISABLE_SAVING || streaming.hooks->IsSavingDisabled()) {
        return false;
    }
    // The waiting cells stay queued: the world plays on as if nothing was written.
    std::unique_ptr<WorldChunkImage> image =
        TakeChunkImage(*chunk, world->GetCellFactory(), WaitingCellsToSave(*world, *chunk, rect));
    if (!image) {
        return false;
    }
    world->GetBodyHooks()->CopyChunkBodies(rect, image->mExtra);
    const bool entities = streaming.hooks->WriteAreaEntities(rect);
    ChunkWrite write{ChunkCoord(chunk_x, chunk_y),
                     ChunkFilePath(chunk_x, chunk_y, map->GetStore()->shift),
                     std::move(image),
                     0,
                     files,
                     streaming.saves};
    write.generation = streaming.saves->BeginSave(write.key, write.image);
    std::lock_guard lock(write.saves->mWriteMutex);
    const bool cells =
        SaveChunkImageToFile(*files, write.path, std::make_unique<WorldChunkImage>(*write.image));
    write.saves->EndSaveOfLoadedChunk(write.key, write.generation, cells);
    return cells && entities;
}

// [SECTION] Loading and generation

bool GridWorldThreadImpl::IMPL_CreateNewChunk(GridChunkMap* map, WorldChunkJob* job)
{
    const int32_t size = map->GetChunkSize();
    if (map->HasChunk(job->key.x * size, job->key.y * size)) {
        logger_error << "CreateNewChunk, chunk already exists\n";
        return false;
    }
    const size_t count = map->GetStore()->chunks.size();
    if (count > static_cast<size_t>(STREAMING_CHUNK_TARGET)) {
        logger << "WORLDS - chunk count: " << count << "\n";
    }
    map->SetChunk(job->key, nullptr);
    job->chunk = new GridChunk(size, size);
    job->x = job->key.x * size;
    job->y = job->key.y * size;
    job->width = size;
    job->height = size;
    job->creation_world = std::make_unique<ChunkCreationWorld>(job->world, ChunkSeed(job->x, job->y),
                                                               job->world->GetFrameNum());
    job->files = zoru::GetPlatformFileSystem();
    job->saves = GetChunkStreaming().saves;
    JobQueue* pool = GetChunkStreaming().pool;
    if (!pool) {
        // Without the job queues (tools) the chunk is produced at once.
        IMPL_LoadWorldChunk(job);
        return true;
    }
    job->queued = pool->AddJob([this, job] { IMPL_LoadWorldChunk(job); });
    return true;
}

void GridWorldThreadImpl::IMPL_LoadWorldChunk(WorldChunkJob* job)
{
    // The engine generators' draws of a chunk's making (a burning material's ignition roll) step a stream
    // of the chunk's own, whichever worker makes it and in whatever order.
    const uint64_t chunk = (static_cast<uint64_t>(static_cast<uint32_t>(job->key.x)) << 32) |
                           static_cast<uint32_t>(job->key.y);
    kuvo::RandomStream stream = kuvo::MakeRandomStream(kuvo::GetRandomStreamsSeed(), "chunk making", chunk);
    kuvo::ScopedRandomStream drawing(&stream);
    if (std::shared_ptr<const WorldChunkImage> unwritten = job->saves->TakeImage(job->key)) {
        LoadChunkFromImage(*job, *unwritten);
    } else if (job->saves->IsSaved(job->key) && job->files &&
               job->files->DoesExist(ChunkFilePath(job->key.x, job->key.y))) {
        if (!LoadWorldChunkJob(*job)) {
            logger_error << "Error! Chunk (" << job->key.x << ", " << job->key.y
                         << ") could not be read from its file - generated anew\n";
            GenerateChunk(*job);
        }
    } else {
        GenerateChunk(*job);
    }
    job->creation_world->RebindChunkCells(*job->chunk);
    BuildPathFindingChunk(*job);
    job->done.store(1);
}

// [SECTION] Finishing

void GridWorldThreadImpl::IMPL_FinishChunk(GridChunkMap* map, WorldChunkJob* job)
{
    map->SetChunk(job->key, job->chunk);
    job->chunk = nullptr;
    InstallChunk(*job);
    if (job->loaded_from_file) {
        IMPL_FinishChunkBodies(job);
    } else {
        // A body resting across into a chunk generated anew puts its cells there too: without them
        // the cells beside it would not know it stands there.
        job->world->GetBodyHooks()->RefreshBorderBodies(JobRect(*job));
    }
    if (job->solid_image.GetSize() > 0) {
        CreateSolidBody(*job);
    }
    PlantVegetation(*job);
    // Biome scripts and spawn points are world generation's; a loaded chunk gets none.
    if (!job->loaded_from_file) {
        if (!SkipsEdgeTextures(*job)) {
            DecorateChunkBorder(*map, job->x, job->y, *job->world->GetCellFactory(),
                                job->terrain ? job->terrain->GetWorldSeed() : 0);
        }
        if (job->terrain) {
            job->terrain->OnChunkGenerated(job->world, job->x, job->y, job->width, job->height,
                                           job->spawn_points);
        }
    }
    // The biome's backdrop is not saved with the cells: a loaded chunk lays it again.
    ChunkBackground background;
    if (job->terrain &&
        ChooseChunkBackground(*job->terrain, job->x, job->y, job->width, job->height, background)) {
        GetChunkStreaming().hooks->AddBackgroundRect(JobRect(*job), background.top, background.bottom,
                                                     background.image);
    }
}

void GridWorldThreadImpl::IMPL_FinishChunkBodies(WorldChunkJob* job)
{
    CreateSavedBodies(*job);
    // Bodies already reaching into the chunk read back put their cells there at the next write-back.
    job->world->GetBodyHooks()->RefreshBorderBodies(JobRect(*job));
    GetChunkStreaming().hooks->LoadAreaEntities(JobRect(*job));
}

} // namespace grid
