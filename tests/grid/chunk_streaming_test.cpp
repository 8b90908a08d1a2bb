#include "grid/cells/cell.h"
#include "grid/cells/cell_factory.h"
#include "grid/files/chunk_file.h"
#include "grid/generation/procedural_terrain.h"
#include "grid/streaming/world_chunk_job.h"
#include "grid/streaming/world_streaming.h"
#include "grid/streaming/world_unloading.h"
#include "grid/update/grid_world_threaded.h"
#include "grid/world/grid_world.h"
#include "grid_test_world.h"
#include "support/log_capture.h"
#include "utils/jobs/job_queue.h"
#include "zoru/fileio/file_system.h"

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

using grid::GridWorld;
using Streaming = grid::GridWorldThreadImpl::ChunkStreaming;

// What a cell looks like to a player: material and colour (0, 0 for air).
struct CellLook
{
    int32_t material = 0;
    uint32_t color = 0;
    bool operator==(const CellLook&) const = default;
};

// Records what the chunk code asks of the layers above.
class RecordingHooks : public grid::IChunkStreamingHooks
{
public:
    bool IsSavingDisabled() override { return saving_disabled; }
    void SaveAreaEntities(const grid::IntRect& rect) override { saved.push_back(rect); }
    void LoadAreaEntities(const grid::IntRect& rect) override { loaded.push_back(rect); }

    bool saving_disabled = false;
    std::vector<grid::IntRect> saved;
    std::vector<grid::IntRect> loaded;
};

// Flat rock that hands each generated chunk one spawn record and counts the chunks it is told about.
class SpawningTerrain : public FlatProceduralTerrain
{
public:
    using FlatProceduralTerrain::FlatProceduralTerrain;
    void GetSpawnRecords(int32_t x0, int32_t y0, int32_t, int32_t,
                         std::vector<BiomeSpawnRecord>& out) const override
    {
        out.push_back({x0 + 1, y0 + 2, 1, 1, 0, 3, false, nullptr});
    }
    void OnChunkGenerated(grid::GridWorld*, int32_t x, int32_t y, int32_t, int32_t,
                          const std::vector<BiomeSpawnRecord>& records) override
    {
        generated.push_back({x, y, static_cast<int32_t>(records.size()), 0});
    }

    std::vector<grid::IntRect> generated; // x, y and the number of records
};

// A world over flat rock from y = 300 down, with its save root in a fresh temporary folder.
class ChunkStreamingTest : public LogCapture
{
protected:
    static void SetUpTestSuite()
    {
        sFactory = new CellFactory();
        sFactory->LoadMaterials(RepoMaterialsFile());
    }
    ChunkStreamingTest()
    {
        const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
        mFolder = std::filesystem::temp_directory_path() /
                  ("tolvek_stream_" + std::string(test->name()) + "_" + std::to_string(::getpid()));
        std::filesystem::remove_all(mFolder);
        std::filesystem::create_directories(mFolder);
        mOldDir = std::filesystem::current_path();
        std::filesystem::current_path(mFolder);
        mFiles = std::make_unique<zoru::FileSystem>();
        mFiles->SetPathProxy("??SAV", zoru::LOCATION_WORKING_DIR, "");
        mOldPlatformFiles = zoru::GetPlatformFileSystem();
        zoru::SetPlatformFileSystem(mFiles.get());
        Stream().hooks = &hooks;
    }
    ~ChunkStreamingTest() override
    {
        Stream().WaitForSaves();
        for (auto& [key, chunk] : world.GetChunkMap()->GetStore()->chunks) {
            for (int i = 0; i < chunk->GetSize(); ++i) {
                delete chunk->GetData()[i];
                chunk->GetData()[i] = nullptr;
            }
        }
        zoru::SetPlatformFileSystem(mOldPlatformFiles);
        mFiles.reset();
        std::filesystem::current_path(mOldDir);
        zoru::FileSystem::CaptureWorkingDirectory(); // the base is every file system's
        std::filesystem::remove_all(mFolder);
    }

    Streaming& Stream() { return world.GetThreadImpl()->GetChunkStreaming(); }
    int32_t Id(const std::string& name) { return sFactory->GetType(name); }
    GridChunk* Chunk(int32_t cx, int32_t cy) { return world.GetChunkMap()->FindChunk(cx * 512, cy * 512); }

    // Waits for every pending job and finishes them, as the frame step does.
    void FinishJobs()
    {
        for (auto& [key, job] : Stream().pending.Jobs()) {
            grid::WaitForChunkJob(*job);
        }
        world.ProcessFinishedChunks();
    }
    void Load(int32_t cx, int32_t cy)
    {
        world.RequestChunk(world.GetChunkMap(), cx, cy);
        FinishJobs();
        ASSERT_NE(Chunk(cx, cy), nullptr);
    }
    std::vector<CellLook> Looks(int32_t cx, int32_t cy)
    {
        GridChunk* chunk = Chunk(cx, cy);
        std::vector<CellLook> looks(static_cast<size_t>(chunk->GetSize()));
        for (int i = 0; i < chunk->GetSize(); ++i) {
            if (grid::ICell* cell = chunk->GetData()[i]) {
                looks[static_cast<size_t>(i)] = {cell->GetMaterial(), cell->GetColor()};
            }
        }
        return looks;
    }
    // Water, a gas and custom colours over the generated rock of chunk (0, 0).
    void Decorate()
    {
        for (int32_t x = 10; x < 200; ++x) {
            world.CreateCell(x, 250, Id("water"), true);
        }
        world.CreateCell(20, 100, Id("steam"), true);
        world.GetChunkMap()->GetCell(30, 400)->SetColor(0xff123456);
        world.GetChunkMap()->GetCell(511, 511)->SetColor(0xff000000);
        delete world.GetChunkMap()->GetCell(40, 300);
        world.GetChunkMap()->SetCell(40, 300, nullptr);
    }
    std::filesystem::path FileOf(int32_t cx, int32_t cy)
    {
        return mFolder / grid::ChunkFilePath(cx, cy).substr(std::string("??SAV/").size());
    }
    std::string Bytes(const std::filesystem::path& path)
    {
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    static CellFactory* sFactory;
    RecordingHooks hooks;
    SpawningTerrain terrain{sFactory->GetCellData(sFactory->GetType("rock")), 300};
    JobQueue chunk_jobs{3, 256};
    GridWorld world{nullptr, false, 64, 64, &terrain, sFactory, {nullptr, &chunk_jobs}};
    std::filesystem::path mFolder;
    std::filesystem::path mOldDir;
    std::unique_ptr<zoru::FileSystem> mFiles;
    zoru::FileSystem* mOldPlatformFiles = nullptr;
};

CellFactory* ChunkStreamingTest::sFactory = nullptr;

TEST_F(ChunkStreamingTest, GeneratedChunkIsTheTerrainsGroundSameEveryTime)
{
    Load(0, 0);
    const std::vector<CellLook> first = Looks(0, 0);
    GridChunk* chunk = Chunk(0, 0);
    for (int32_t y : {0, 299}) {
        EXPECT_EQ(chunk->Get(7, y), nullptr) << y;
    }
    for (int32_t y : {300, 511}) {
        grid::ICell* cell = chunk->Get(7, y);
        ASSERT_NE(cell, nullptr) << y;
        EXPECT_EQ(cell->GetMaterial(), Id("rock"));
        // The cells belong to the world, not to the stand-in the worker created them with.
        EXPECT_EQ(static_cast<grid::CLiquidCell*>(cell)->World(), &world);
    }
    EXPECT_EQ(grid::ChunkSeed(0, 0), 12u);

    GridWorld other{nullptr, false, 64, 64, &terrain, sFactory};
    other.RequestChunk(other.GetChunkMap(), 0, 0);
    for (auto& [key, job] : other.GetThreadImpl()->GetChunkStreaming().pending.Jobs()) {
        grid::WaitForChunkJob(*job);
    }
    other.ProcessFinishedChunks();
    GridChunk* again = other.GetChunkMap()->FindChunk(0, 0);
    ASSERT_NE(again, nullptr);
    for (int i = 0; i < again->GetSize(); ++i) {
        grid::ICell* cell = again->GetData()[i];
        const CellLook look = cell ? CellLook{cell->GetMaterial(), cell->GetColor()} : CellLook{};
        ASSERT_EQ(look, first[static_cast<size_t>(i)]) << i;
        delete cell;
        again->GetData()[i] = nullptr;
    }
}

TEST_F(ChunkStreamingTest, SavedChunkLoadsBackWithIdenticalCellsAndFile)
{
    Load(0, 0);
    Decorate();
    const std::vector<CellLook> before = Looks(0, 0);

    world.GetThreadImpl()->IMPL_SaveWorldChunk(&world, 0, 0, false);
    EXPECT_EQ(Chunk(0, 0), nullptr);
    EXPECT_EQ(Stream().saves->GetSavedKeys(), std::vector<int32_t>{ChunkCoord(0, 0).key});
    const std::string first_file = Bytes(FileOf(0, 0));
    ASSERT_FALSE(first_file.empty());
    ASSERT_EQ(hooks.saved.size(), 1u);
    EXPECT_EQ(hooks.saved[0].x, 0);
    EXPECT_EQ(hooks.saved[0].w, 512);

    // Generated once: the terrain heard of it with its spawn record.
    ASSERT_EQ(terrain.generated.size(), 1u);
    EXPECT_EQ(terrain.generated[0].w, 1);

    Load(0, 0);
    EXPECT_EQ(Looks(0, 0), before);
    EXPECT_EQ(hooks.loaded.size(), 1u);
    EXPECT_EQ(terrain.generated.size(), 1u); // a chunk from its file runs no script and spawns nothing
    ASSERT_EQ(world.GetFinishedChunks().size(), 1u);

    world.GetThreadImpl()->IMPL_SaveWorldChunk(&world, 0, 0, false);
    EXPECT_EQ(Bytes(FileOf(0, 0)), first_file);
}

// A world made with the start's view streams the view's chunks at once, looking 256 cells further up
// and left: a continued world reads the chunk its file holds back and generates only the others.
TEST_F(ChunkStreamingTest, AWorldStreamsTheStartsViewAsItIsMadeAndReadsItsSavedChunksBack)
{
    Load(0, 0);
    Decorate();
    const std::vector<CellLook> before = Looks(0, 0);
    world.GetThreadImpl()->IMPL_SaveWorldChunk(&world, 0, 0, false);
    Stream().WaitForSaves();
    const std::vector<int32_t> saved = Stream().saves->GetSavedKeys();
    terrain.generated.clear();

    GridWorld continued{nullptr, false, 64, 64, &terrain, sFactory, {}, {&saved, 427, 242}};
    EXPECT_EQ(continued.mStreamingRect.x, -64);
    EXPECT_EQ(continued.mStreamingRect.y, -64);
    EXPECT_EQ(continued.mStreamingRect.w, 555);
    EXPECT_EQ(continued.mStreamingRect.h, 370);
    continued.ProcessFinishedChunks();
    GridChunkMap* map = continued.GetChunkMap();
    for (const auto& [cx, cy] : {std::pair{-1, -1}, {0, -1}, {-1, 0}, {0, 0}}) {
        EXPECT_NE(map->FindChunk(cx * 512, cy * 512), nullptr) << cx << ", " << cy;
    }
    EXPECT_EQ(map->FindChunk(512, 0), nullptr);
    GridChunk* chunk = map->FindChunk(0, 0);
    ASSERT_NE(chunk, nullptr);
    for (int i = 0; i < chunk->GetSize(); ++i) {
        grid::ICell* cell = chunk->GetData()[i];
        const CellLook look = cell ? CellLook{cell->GetMaterial(), cell->GetColor()} : CellLook{};
        ASSERT_EQ(look, before[static_cast<size_t>(i)]) << i;
    }
    EXPECT_EQ(terrain.generated.size(), 3u) << "the saved chunk is not generated";
    for (const grid::IntRect& generated : terrain.generated) {
        EXPECT_FALSE(generated.x == 0 && generated.y == 0);
    }

    GridWorld fresh{nullptr, false, 64, 64, &terrain, sFactory};
    EXPECT_EQ(fresh.mStreamingRect.w, 0) << "without a view nothing is streamed";
}

TEST_F(ChunkStreamingTest, ChunkStreamedAwayAsynchronouslyAndBackKeepsEveryCell)
{
    Load(-1, 0);
    Load(0, 0);
    Decorate();
    const std::vector<CellLook> before = Looks(0, 0);
    const std::vector<CellLook> neighbour = Looks(-1, 0);

    world.SaveAllChunks();
    EXPECT_EQ(Chunk(0, 0), nullptr);
    EXPECT_EQ(Chunk(-1, 0), nullptr);
    Stream().WaitForSaves();
    EXPECT_TRUE(std::filesystem::exists(FileOf(0, 0)));
    EXPECT_TRUE(std::filesystem::exists(FileOf(-1, 0)));

    world.StreamArea({-512, 0, 511, 511}, 0);
    FinishJobs();
    ASSERT_NE(Chunk(0, 0), nullptr);
    ASSERT_NE(Chunk(-1, 0), nullptr);
    EXPECT_EQ(Looks(0, 0), before);
    EXPECT_EQ(Looks(-1, 0), neighbour);
}

// A streamed-in cell is as old as its loader says, counted from the frame the chunk was asked for,
// however many frames the world has run before the loader's worker gets to the job: water read back
// from the chunk's file and generated ground alike.
TEST_F(ChunkStreamingTest, StreamedInCellsAreAgedFromTheFrameOfTheRequest)
{
    Load(0, 0);
    world.CreateCell(20, 250, Id("water"), true);
    world.GetThreadImpl()->IMPL_SaveWorldChunk(&world, 0, 0, false);
    ASSERT_EQ(Chunk(0, 0), nullptr);
    JobQueue loads(1, 64);
    Stream().pool = &loads;
    struct StreamedCell
    {
        int32_t chunk_x, x, y;
        const char* material;
        int32_t start_age;
    };
    // One flag for both loads: a new one made where the last one lay would be written plainly while the
    // last job may still read it.
    std::atomic<int> worker{0};
    for (const StreamedCell& c : {StreamedCell{0, 20, 250, "water", grid::kLoadedCellAge},
                                  StreamedCell{1, 519, 300, "rock", grid::kSettledCellAge}}) {
        SCOPED_TRACE(c.material);
        // The only worker is held until the world has run on.
        worker = 0;
        loads.AddJob([&worker] {
            worker = 1;
            while (worker.load() == 1) {
                std::this_thread::yield();
            }
        });
        while (worker.load() == 0) {
            std::this_thread::yield();
        }
        world.RequestChunk(world.GetChunkMap(), c.chunk_x, 0);
        const int32_t requested = world.GetFrameNum();
        for (int i = 0; i < 7; ++i) {
            world.Update(1.0f / 60.0f);
        }
        ASSERT_EQ(Chunk(c.chunk_x, 0), nullptr) << "the job ran before the worker was let go";
        worker = 2;
        FinishJobs();
        ASSERT_NE(Chunk(c.chunk_x, 0), nullptr);
        grid::ICell* cell = world.GetChunkMap()->GetCell(c.x, c.y);
        ASSERT_NE(cell, nullptr);
        EXPECT_EQ(cell->GetMaterial(), Id(c.material));
        EXPECT_EQ(cell->GetAge(), c.start_age + world.GetFrameNum() - requested);
    }
    Stream().pool = &chunk_jobs;
}

TEST_F(ChunkStreamingTest, ReloadWhileTheWriteIsInFlightGetsTheSavedCells)
{
    Load(0, 0);
    Decorate();
    const std::vector<CellLook> before = Looks(0, 0);
    // Writes go to one pool and are held by the write lock; the reload runs on another pool, so that
    // waiting for it never runs a held write on this thread.
    JobQueue writes(1, 64);
    JobQueue loads(1, 64);
    Stream().saves->mWriteMutex.lock();
    Stream().pool = &writes;
    world.GetThreadImpl()->IMPL_SaveWorldChunk(&world, 0, 0, true);
    Stream().pool = &loads;
    Load(0, 0);
    EXPECT_EQ(Looks(0, 0), before);
    EXPECT_FALSE(std::filesystem::exists(FileOf(0, 0)));

    // Changed and saved again before the first write ran: only the newer cells reach the file.
    world.CreateCell(5, 5, Id("water"), true);
    const std::vector<CellLook> changed = Looks(0, 0);
    Stream().pool = &writes;
    world.GetThreadImpl()->IMPL_SaveWorldChunk(&world, 0, 0, true);
    Stream().saves->mWriteMutex.unlock();
    Stream().WaitForSaves();
    Stream().pool = &loads;
    Load(0, 0);
    EXPECT_EQ(Looks(0, 0), changed);
    Stream().pool = &chunk_jobs;
}

TEST_F(ChunkStreamingTest, DamagedFileIsReportedAndTheChunkGeneratedAnew)
{
    Load(0, 0);
    const std::vector<CellLook> generated = Looks(0, 0);
    world.GetThreadImpl()->IMPL_SaveWorldChunk(&world, 0, 0, false);
    const std::string good = Bytes(FileOf(0, 0));
    std::string flipped = good;
    for (size_t i = 8; i < flipped.size(); i += 7) {
        flipped[i] = static_cast<char>(flipped[i] ^ 0x5a);
    }
    const std::string damaged[] = {"", good.substr(0, 5), good.substr(0, good.size() / 2), flipped,
                                   std::string(good.size(), '\xff')};
    for (const std::string& bytes : damaged) {
        SCOPED_TRACE(bytes.size());
        std::ofstream(FileOf(0, 0), std::ios::binary | std::ios::trunc) << bytes;
        TakeLog();
        Load(0, 0);
        EXPECT_NE(TakeLog().find("generated anew"), std::string::npos);
        EXPECT_EQ(Looks(0, 0), generated);
        world.GetThreadImpl()->IMPL_SaveWorldChunk(&world, 0, 0, false);
    }
}

TEST_F(ChunkStreamingTest, FailedWriteIsReportedAndTheChunkComesBack)
{
    // A file where the save folder should be: no write below it can succeed.
    std::ofstream(mFolder / "world") << "in the way";
    for (bool async : {false, true}) {
        SCOPED_TRACE(async);
        Load(0, 0);
        Decorate();
        const std::vector<CellLook> before = Looks(0, 0);
        TakeLog();
        world.GetThreadImpl()->IMPL_SaveWorldChunk(&world, 0, 0, async);
        Stream().WaitForSaves();
        EXPECT_NE(TakeLog().find("could not be saved"), std::string::npos);
        EXPECT_FALSE(Stream().saves->IsSaved(ChunkCoord(0, 0)));
        // The next frame asks for the chunk again; the one after finishes it from the kept image.
        world.ProcessFinishedChunks();
        FinishJobs();
        ASSERT_NE(Chunk(0, 0), nullptr);
        EXPECT_EQ(Looks(0, 0), before);
    }
}

TEST_F(ChunkStreamingTest, SavingIsRefusedWithoutTouchingTheChunk)
{
    Load(0, 0);
    const std::vector<CellLook> before = Looks(0, 0);
    hooks.saving_disabled = true;
    world.GetThreadImpl()->IMPL_SaveWorldChunk(&world, 0, 0, false);
    EXPECT_EQ(Looks(0, 0), before);

    hooks.saving_disabled = false;
    TakeLog();
    world.GetThreadImpl()->IMPL_SaveWorldChunk(&world, 3, -2, false);
    EXPECT_NE(TakeLog().find("IMPL_SaveWorldChunk() - couldnt find chunk at( 3, -2)"), std::string::npos);
    EXPECT_FALSE(Stream().saves->IsSaved(ChunkCoord(3, -2)));
    EXPECT_TRUE(hooks.saved.empty());
}

TEST_F(ChunkStreamingTest, RequestChunksStartsOneJobPerMissingChunk)
{
    Load(0, 0);
    // Ends exactly on the boundary: the chunks beyond it are requested too.
    world.RequestChunks(world.GetChunkMap(), 0, 0, 512, 512);
    world.RequestChunks(world.GetChunkMap(), 0, 0, 512, 512);
    std::vector<uint32_t> pending;
    for (auto& [key, job] : Stream().pending.Jobs()) {
        pending.push_back(key);
    }
    const std::vector<uint32_t> expected = {static_cast<uint32_t>(ChunkCoord(0, 1).key),
                                            static_cast<uint32_t>(ChunkCoord(1, 0).key),
                                            static_cast<uint32_t>(ChunkCoord(1, 1).key)};
    EXPECT_EQ(pending, expected);
    FinishJobs();
    EXPECT_TRUE(world.AreChunksLoaded({0, 0, 1023, 1023}));
    EXPECT_FALSE(world.AreChunksLoaded({0, 0, 1024, 1023}));
    EXPECT_EQ(world.GetFinishedChunks().size(), 3u);
    world.ProcessFinishedChunks();
    EXPECT_TRUE(world.GetFinishedChunks().empty());

    GridWorld barren{nullptr, false, 64, 64, nullptr, sFactory};
    barren.RequestChunks(barren.GetChunkMap(), 0, 0, 512, 512);
    EXPECT_TRUE(barren.GetThreadImpl()->GetChunkStreaming().pending.IsEmpty());
}

TEST_F(ChunkStreamingTest, FinishedChunksTellWhetherTheyLieBelowTheSurface)
{
    world.RequestChunk(world.GetChunkMap(), 0, -1);
    world.RequestChunk(world.GetChunkMap(), 0, 0);
    FinishJobs();
    const auto& finished = world.GetFinishedChunks();
    ASSERT_EQ(finished.size(), 2u);
    // Packed-key order: (0, 0) before (0, -1), whose sign bit makes its key large.
    EXPECT_EQ(finished[0].rect.y, 0);
    EXPECT_TRUE(finished[0].below_surface);
    EXPECT_EQ(finished[1].rect.y, -512);
    EXPECT_FALSE(finished[1].below_surface);
}

TEST_F(ChunkStreamingTest, CameraStreamingRequestsTheAlignedRectangleAndLooksAhead)
{
    world.StreamAroundCamera({100, 100, 640, 360}, false, 0.0f);
    EXPECT_EQ(world.mStreamingRect.x, 0);
    EXPECT_EQ(world.mStreamingRect.w, 768);
    EXPECT_EQ(world.mStreamingRect.h, 488);
    EXPECT_EQ(Stream().pending.Count(), 2u);
    world.StreamAroundCamera({100, 100, 640, 360}, false, 0.0f);
    EXPECT_EQ(Stream().pending.Count(), 2u);
    FinishJobs();

    // 64 cells to the right: the rectangle plus one moved 256 cells further, chunk 2 included.
    world.StreamAroundCamera({164, 100, 640, 360}, false, 0.0f);
    EXPECT_TRUE(Stream().pending.Contains(ChunkCoord(2, 0)));
    EXPECT_EQ(Stream().pending.Count(), 1u);
    FinishJobs();
}

TEST(WorldStreaming, RectanglesAlignTowardZeroAndLookAheadIsClamped)
{
    struct Case
    {
        grid::IntRect camera;
        grid::IntRect aligned;
    };
    const Case cases[] = {{{100, 100, 640, 360}, {0, 0, 768, 488}},
                          {{-70, 70, 10, 20}, {-128, 0, 138, 148}},
                          {{0, -1, 0, 0}, {-64, -64, 128, 128}}};
    for (const Case& c : cases) {
        const grid::IntRect r = grid::AlignStreamingRect(c.camera);
        EXPECT_EQ(r.x, c.aligned.x);
        EXPECT_EQ(r.y, c.aligned.y);
        EXPECT_EQ(r.w, c.aligned.w);
        EXPECT_EQ(r.h, c.aligned.h);
    }
    const grid::IntRect from{0, 0, 10, 10};
    EXPECT_EQ(grid::LookAheadShift(from, {64, 0, 10, 10}).x, 256);
    EXPECT_EQ(grid::LookAheadShift(from, {192, 0, 10, 10}).x, 512);
    EXPECT_EQ(grid::LookAheadShift(from, {0, -192, 10, 10}).y, -512);
}

TEST(WorldStreaming, KeepAliveOnlyEverExtendsAndExpires)
{
    grid::KeepAliveList list;
    list.Keep(ChunkCoord(1, 2), 300);
    list.Keep(ChunkCoord(1, 2), 10);
    list.Keep(ChunkCoord(-3, 0), 500);
    ASSERT_EQ(list.Entries().size(), 2u);
    EXPECT_EQ(list.Entries()[0].expiry_frame, 500);
    EXPECT_EQ(list.Entries()[1].expiry_frame, 300);
    EXPECT_TRUE(list.IsKeptAlive(ChunkCoord(1, 2), 299));
    EXPECT_FALSE(list.IsKeptAlive(ChunkCoord(1, 2), 300));
    list.DropExpired(300);
    ASSERT_EQ(list.Entries().size(), 1u);
    EXPECT_EQ(list.Entries()[0].key.x, -3);
}

TEST_F(ChunkStreamingTest, StreamAreaKeepsChunksAliveOnlyWhenAsked)
{
    world.StreamArea({0, 0, 100, 100}, 0);
    EXPECT_TRUE(Stream().keep_alive.Entries().empty());
    world.StreamArea({-10, 0, 600, 100}, 300);
    EXPECT_EQ(Stream().keep_alive.Entries().size(), 3u);
    EXPECT_TRUE(Stream().keep_alive.IsKeptAlive(ChunkCoord(-1, 0), world.GetFrameNum() + 299));
    FinishJobs();
}

} // namespace

namespace {

TEST_F(ChunkStreamingTest, UnloadingFreesTheFarthestChunkOnePerStepNeverTheCamerasAndReloadsItsCells)
{
    for (int32_t cx = 0; cx < 4; ++cx) {
        Load(cx, 0);
    }
    const std::vector<CellLook> far_cells = Looks(3, 0);
    grid::WorldUnloading unloading;
    grid::WorldUnloadingSettings settings{true, 1.0, 2};
    int placed = 0;
    grid::WorldUnloadingContext context{0.5, 256.0f, 256.0f, world.mFrameNum, true, [&placed]() { ++placed; },
                                        {}};

    EXPECT_FALSE(unloading.Step(world, settings, context)); // the first interval has not passed
    context.now = 1.0;
    EXPECT_TRUE(unloading.Step(world, settings, context));
    Stream().WaitForSaves();
    EXPECT_EQ(Chunk(3, 0), nullptr);
    EXPECT_EQ(unloading.mInterval, 0.5); // four loaded, twice the target: the next step comes sooner

    world.KeepChunkAlive(2, 0, 100);
    context.now = 1.5;
    EXPECT_TRUE(unloading.Step(world, settings, context));
    Stream().WaitForSaves();
    EXPECT_EQ(Chunk(1, 0), nullptr);
    EXPECT_NE(Chunk(2, 0), nullptr);

    settings.chunk_target = 0;
    context.now = 2.0;
    EXPECT_FALSE(unloading.Step(world, settings, context));
    EXPECT_NE(Chunk(0, 0), nullptr);
    EXPECT_NE(TakeLog().find("Warning - streaming didn't find any chunks it could stream away..."),
              std::string::npos);
    EXPECT_EQ(placed, 3);

    Load(3, 0);
    EXPECT_EQ(Looks(3, 0), far_cells);
}

TEST_F(ChunkStreamingTest, UnloadingAtTheTargetOrWithoutSavingFreesNothing)
{
    Load(0, 0);
    Load(5, 0);
    grid::WorldUnloading unloading;
    grid::WorldUnloadingContext context{10.0, 0.0f, 0.0f, 0, false, {}, {}};
    unloading.mInterval = 0.25;
    EXPECT_FALSE(unloading.Step(world, {true, 1.0, 1}, context));
    EXPECT_EQ(unloading.mInterval, 0.25);
    context.saving_allowed = true;
    context.now = 20.0;
    EXPECT_FALSE(unloading.Step(world, {true, 1.0, 2}, context));
    EXPECT_EQ(unloading.mInterval, 1.0);
    EXPECT_NE(Chunk(5, 0), nullptr);
}

} // namespace

TEST_F(ChunkStreamingTest, NodesLeaveWithTheirChunkAtTheNextFlushAndComeBackRebuilt)
{
    Load(0, 0);
    grid::PathFindingGrid& nodes = world.GetPathFindingGrid();
    ASSERT_NE(nodes.GetNodeAt(100, 100), nullptr);
    std::vector<uint8_t> before;
    for (int32_t i = 0; i < grid::kPathChunkNodeCount; ++i) {
        before.push_back(nodes.FindChunk(0, 0)->nodes[i].Terrain());
    }
    EXPECT_NE(std::count(before.begin(), before.end(), grid::kPathSolid | grid::kPathFull), 0);

    world.GetThreadImpl()->IMPL_SaveWorldChunk(&world, 0, 0, false);
    nodes.FlushChunkLists();
    EXPECT_EQ(nodes.GetNodeAt(100, 100), nullptr);
    EXPECT_EQ(nodes.GetChunkCount(), 0);

    Load(0, 0);
    ASSERT_NE(nodes.FindChunk(0, 0), nullptr);
    for (int32_t i = 0; i < grid::kPathChunkNodeCount; ++i) {
        ASSERT_EQ(nodes.FindChunk(0, 0)->nodes[i].Terrain(), before[static_cast<size_t>(i)]) << i;
    }
}

// A long journey east, two chunks loaded at a time, each run with every area awake and water falling
// onto its rock: the areas and world numbers of the chunks left behind are freed, so what is alive
// stays bounded by what is loaded, and the world goes on working. A cell that still names an area of
// a chunk that left is pointed at the world before the area's number can go to a new one.
TEST_F(ChunkStreamingTest, LongJourneyFreesTheAreasAndNumbersOfTheChunksLeftBehind)
{
    // More chunks than one batch of retired areas (4096 areas, 64 chunks) fills.
    constexpr int32_t kChunks = 100;
    constexpr int32_t kAreasPerChunk = (512 / grid::kUpdateAreaSize) * (512 / grid::kUpdateAreaSize);
    const uint32_t live_at_start = grid::IGridWorld::CountLiveWorlds();
    uint32_t most_live = 0;
    std::vector<CellLook> first_chunk;
    for (int32_t cx = 0; cx < kChunks; ++cx) {
        Load(cx, 0);
        for (int32_t x = cx * 512 + 100; x < cx * 512 + 140; ++x) {
            world.CreateCell(x, 200, Id("water"), true);
        }
        for (int32_t ay = 0; ay < 512; ay += grid::kUpdateAreaSize) {
            for (int32_t ax = 0; ax < 512; ax += grid::kUpdateAreaSize) {
                world.GetThreadImpl()->ActivateAreaAt({cx * 512 + ax, ay});
            }
        }
        for (int i = 0; i < 8; ++i) {
            world.Update(1.0f / 60.0f);
        }
        // Past the first frame after an unload, only areas of loaded chunks and the idle strays about
        // them (which never ran and go after ten idle seconds) are left.
        for (const auto& [key, area] : world.GetAreaMap().areas) {
            ASSERT_TRUE(Chunk(key.ax >> 3, key.ay >> 3) != nullptr || area->mLastUpdateFrame == -100)
                << "area " << key.ax << ", " << key.ay << " at chunk " << cx;
        }
        if (cx == 2) {
            first_chunk = Looks(0, 0);
        }
        if (cx >= 2) {
            world.GetThreadImpl()->IMPL_SaveWorldChunk(&world, cx - 2, 0, false);
        }
        const uint32_t live = grid::IGridWorld::CountLiveWorlds() - live_at_start;
        most_live = std::max(most_live, live);
        // The areas, the retired ones waiting for their batch and no more.
        ASSERT_LE(live, world.GetAreaMap().areas.size() + world.GetAreaMap().retired.size())
            << "chunk " << cx;
    }
    EXPECT_LT(world.GetAreaMap().retired.size(), size_t{4096});
    // Never freed, the journey's own areas would hold kChunks * kAreasPerChunk numbers by now.
    EXPECT_LT(most_live, static_cast<uint32_t>(kChunks * kAreasPerChunk));

    // A rock cell of the last chunk that last acted in an area of the chunk before it (as one pushed
    // across the border would): when that chunk leaves and its areas are freed, the cell names the world.
    const int32_t last = kChunks - 1;
    auto* rock = static_cast<grid::CLiquidCell*>(world.GetChunkMap()->GetCell(last * 512 + 3, 400));
    ASSERT_NE(rock, nullptr);
    ASSERT_TRUE(rock->IsLiquid());
    grid::GridWorldThreaded* behind = world.GetThreadImpl()->FindArea((last - 1) * 512 / 64 + 7, 6);
    ASSERT_NE(behind, nullptr);
    rock->SetWorld(behind);
    const uint16_t behind_number = behind->GetWorldIndex();
    world.GetThreadImpl()->IMPL_SaveWorldChunk(&world, last - 1, 0, false);
    // As the next frame's start does, without running the rock's own area.
    ASSERT_TRUE(world.GetAreaMap().RetireArea(behind));
    world.GetAreaMap().ReleaseRetiredAreas();
    EXPECT_EQ(grid::IGridWorld::FromWorldIndex(behind_number), nullptr);
    EXPECT_EQ(rock->World(), &world);
    EXPECT_EQ(rock->GetAge(), world.GetFrameNum() - rock->mBirthFrame);

    // The water of the last chunk lies on its rock, and the first chunk comes back as it was saved.
    for (int i = 0; i < 90; ++i) {
        world.Update(1.0f / 60.0f);
    }
    int32_t water_on_rock = 0;
    for (int32_t x = last * 512 + 90; x < last * 512 + 150; ++x) {
        grid::ICell* cell = world.GetChunkMap()->GetCell(x, 299);
        water_on_rock += cell && cell->GetMaterial() == Id("water") ? 1 : 0;
    }
    EXPECT_GT(water_on_rock, 0);
    Stream().WaitForSaves();
    Load(0, 0);
    EXPECT_EQ(Looks(0, 0), first_chunk);
}
