// Chunk streaming: saving a typical mixed 512 x 512 chunk to its file and loading it back, per
// second, with generating the same chunk from the flat stand-in terrain as the baseline of the run.
// The counter "file_bytes" is the size of that chunk's compressed file. The "Textured" cases do the
// same over ground of a textured material, whose every cell samples the texture when it is made.
#include "grid/cells/cell.h"
#include "grid/cells/cell_factory.h"
#include "grid/cells/material_graphics.h"
#include "grid/files/chunk_file.h"
#include "grid/files/world_sim.h"
#include "grid/files/world_tree.h"
#include "grid/generation/procedural_terrain.h"
#include "grid/streaming/world_chunk_job.h"
#include "grid/streaming/world_streaming.h"
#include "grid/world/grid_world.h"
#include "utils/xml/xml_file_io.h"
#include "utils/xml/xml_parser.h"
#include "zoru/desktop/platform_desktop.h"
#include "zoru/fileio/file_system.h"
#include "zoru/iplatform.h"

#include <benchmark/benchmark.h>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <stb/stb_image_write.h>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

const std::string kMaterialsFile =
    (std::filesystem::path(__FILE__).parent_path() / ".." / "data" / "materials.xml").string();

// A platform, a save root in a temporary folder and a world over flat rock from y = 300 down.
class StreamBench
{
public:
    explicit StreamBench(bool textured = false)
    {
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        mPrevious = zoru::IPlatform::SetInstance(&mPlatform);
        kuvo::SetXmlFileIO(nullptr);
        mFactory.LoadMaterials(kMaterialsFile);
        // The file system takes the working directory as its base: the temporary folder stands in.
        mFolder =
            std::filesystem::temp_directory_path() / ("tolvek_stream_bench_" + std::to_string(::getpid()));
        std::filesystem::create_directories(mFolder);
        mOldDir = std::filesystem::current_path();
        std::filesystem::current_path(mFolder);
        mFiles = std::make_unique<zoru::FileSystem>();
        mFiles->SetPathProxy("??SAV", zoru::LOCATION_WORKING_DIR, "");
        mOldFiles = zoru::GetPlatformFileSystem();
        zoru::SetPlatformFileSystem(mFiles.get());
        grid::CellData* ground =
            textured ? AddTexturedRock() : mFactory.GetCellData(mFactory.GetType("rock"));
        mTerrain = std::make_unique<FlatProceduralTerrain>(ground, 300);
        world = std::make_unique<grid::GridWorld>(nullptr, false, 64, 64, mTerrain.get(), &mFactory);
    }
    ~StreamBench()
    {
        for (auto& [key, chunk] : world->GetChunkMap()->GetStore()->chunks) {
            for (int i = 0; i < chunk->GetSize(); ++i) {
                delete chunk->GetData()[i];
                chunk->GetData()[i] = nullptr;
            }
        }
        world.reset();
        zoru::SetPlatformFileSystem(mOldFiles);
        mFiles.reset();
        std::filesystem::current_path(mOldDir);
        zoru::FileSystem::CaptureWorkingDirectory();
        zoru::IPlatform::SetInstance(mPrevious);
        std::filesystem::remove_all(mFolder);
    }

    void Load()
    {
        world->RequestChunk(world->GetChunkMap(), 0, 0);
        for (auto& [key, job] : world->GetThreadImpl()->GetChunkStreaming().pending.Jobs()) {
            grid::WaitForChunkJob(*job);
        }
        world->ProcessFinishedChunks();
    }
    void Save() { world->GetThreadImpl()->IMPL_SaveWorldChunk(world.get(), 0, 0, false); }

    // Gas, water, sand and rock with some custom colours: a cave chunk as play leaves it.
    void MakeMixedChunk()
    {
        Load();
        for (int32_t y = 0; y < 300; ++y) {
            for (int32_t x = 0; x < 512; ++x) {
                const char* material = y < 60    ? ((x + y) % 7 == 0 ? "steam" : nullptr)
                                       : y < 200 ? nullptr
                                       : y < 250 ? "water"
                                                 : "sand";
                if (material) {
                    world->CreateCell(x, y, mFactory.GetType(material), true);
                }
            }
        }
        for (int32_t i = 0; i < 2000; ++i) {
            if (grid::ICell* cell = world->GetChunkMap()->GetCell((i * 37) % 512, 300 + (i * 11) % 212)) {
                cell->SetColor(0xff000000u | static_cast<uint32_t>(i * 2654435761u >> 8));
            }
        }
    }
    std::uintmax_t FileBytes() const
    {
        return std::filesystem::file_size(mFolder / "world" / "world_0_0.png_tovik");
    }

    std::unique_ptr<grid::GridWorld> world;

private:
    // Rock with a 64 x 64 texture written into the save folder, registered like any material.
    grid::CellData* AddTexturedRock()
    {
        std::vector<uint8_t> pixels(64 * 64 * 4);
        for (size_t i = 0; i < pixels.size(); ++i) {
            pixels[i] = static_cast<uint8_t>(i % 4 == 3 ? 255 : (i * 37) % 251);
        }
        const std::string file = (mFolder / "rock_texture.png").string();
        stbi_write_png(file.c_str(), 64, 64, 4, pixels.data(), 64 * 4);
        const std::string document = R"(<Materials><CellDataChild _parent="rock" name="textured_rock" )"
                                     R"(wang_color="ff7f7f01"><Graphics texture_file=")" +
                                     file + R"(" /></CellDataChild></Materials>)";
        kuvo::CXmlParser parser;
        parser.ParseText(document, "bench.xml");
        kuvo::CXmlArchive archive(parser.root, kuvo::CXmlArchive::kRead);
        grid::SetMaterialsLoaded(false);
        mFactory.XmlSerialize(&archive);
        grid::SetMaterialsLoaded(true);
        kuvo::CXmlNode::FreeNode(parser.root);
        return mFactory.GetCellData(mFactory.GetType("textured_rock"));
    }

    zoru::PlatformLinux mPlatform;
    zoru::IPlatform* mPrevious = nullptr;
    std::filesystem::path mFolder;
    std::filesystem::path mOldDir;
    std::unique_ptr<zoru::FileSystem> mFiles;
    zoru::FileSystem* mOldFiles = nullptr;
    CellFactory mFactory;
    std::unique_ptr<FlatProceduralTerrain> mTerrain;
};

void BM_ChunkGenerate(benchmark::State& state)
{
    StreamBench bench(state.range(0) != 0);
    for (auto _ : state) {
        bench.Load();
        state.PauseTiming();
        bench.world->GetThreadImpl()->IMPL_SaveWorldChunk(bench.world.get(), 0, 0, false);
        // Forgetting the save makes the next request generate the chunk again.
        bench.world->GetThreadImpl()->GetChunkStreaming().saves->SetSavedKeys({});
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ChunkGenerate)->ArgName("textured")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_ChunkSave(benchmark::State& state)
{
    StreamBench bench;
    bench.MakeMixedChunk();
    for (auto _ : state) {
        bench.Save();
        state.PauseTiming();
        bench.Load();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations());
    state.counters["file_bytes"] = static_cast<double>(bench.FileBytes());
}
BENCHMARK(BM_ChunkSave)->Unit(benchmark::kMillisecond);

void BM_ChunkLoad(benchmark::State& state)
{
    StreamBench bench(state.range(0) != 0);
    bench.MakeMixedChunk();
    bench.Save();
    for (auto _ : state) {
        bench.Load();
        state.PauseTiming();
        bench.Save();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations());
    state.counters["file_bytes"] = static_cast<double>(bench.FileBytes());
}
BENCHMARK(BM_ChunkLoad)->ArgName("textured")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

} // namespace

namespace {

// The exit's save of the streamed world: 100 loaded chunks (10 x 10 over the flat terrain's surface)
// saved and freed, then the world tree and the simulation map written. One thread: the writes run
// where they are asked for. Compare with BM_ChunkSave of the same run (one chunk).
void BM_ExitSave100Chunks(benchmark::State& state)
{
    StreamBench bench;
    grid::WorldTree tree;
    for (int32_t slot = 0; slot < 400; ++slot) {
        tree.CreateChunk(slot * 97 % grid::WorldTree::kSlotCount)->bytes.fill(static_cast<uint8_t>(slot));
    }
    grid::WorldSim sim(0);
    zoru::FileSystem& files = *zoru::GetPlatformFileSystem();
    for (auto _ : state) {
        state.PauseTiming();
        bench.world->StreamArea({-5 * 512, -5 * 512, 5 * 512 - 1, 5 * 512 - 1}, 0);
        for (auto& [key, job] : bench.world->GetThreadImpl()->GetChunkStreaming().pending.Jobs()) {
            grid::WaitForChunkJob(*job);
        }
        bench.world->ProcessFinishedChunks();
        bench.world->GetThreadImpl()->GetChunkStreaming().saves->SetSavedKeys({});
        state.ResumeTiming();
        bench.world->SaveAllChunks();
        bench.world->GetThreadImpl()->GetChunkStreaming().WaitForSaves();
        grid::SaveToFile(files, grid::kWorldTreeFile, tree);
        grid::SaveToFile(files, grid::kWorldSimFile, sim);
    }
    state.SetItemsProcessed(state.iterations() * 100);
}
BENCHMARK(BM_ExitSave100Chunks)->Iterations(3)->Unit(benchmark::kMillisecond);

} // namespace
