// The game director's cost per frame: a frame in which the camera enters new ground, so that ten event
// scripts are each run and asked `can_run` (all answer false), and a frame of a still camera with the
// same ten scripts (values gathered and handed over, nothing run), against a frame without the
// director (a director never started does nothing).

#include "game/application/game_state/game_director.h"
#include "support/scratch_working_folder.h"

#include <benchmark/benchmark.h>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

namespace {

constexpr int kEventScripts = 10;

struct DirectorBench
{
    DirectorBench()
    {
        std::filesystem::create_directories("data/scripts/events");
        std::ofstream("data/scripts/director_init.lua") << "function wake_up_waiting_threads(n) end\n";
        std::ofstream events("data/scripts/events.txt");
        for (int i = 0; i < kEventScripts; ++i) {
            const std::string path = "data/scripts/events/e" + std::to_string(i) + ".lua";
            std::ofstream(path)
                << "function can_run() return new_world_y > 1000000 end\nfunction run() end\n";
            events << path << "\n";
        }
    }

    DirectorWorld World(bool moving)
    {
        DirectorWorld world;
        world.frame = [this]() { return frame; };
        world.camera_center = [this, moving]() {
            return kuvo::math::CVector2<float>(moving ? static_cast<float>(frame) * 512.0f : 100.0f, 100.0f);
        };
        world.time_of_day = []() { return 0.3f; };
        world.biome_name_at = [](double, double) { return std::string("hills"); };
        world.find_spawn = [](const kuvo::math::CVector2<int>& centre, kuvo::math::CVector2<int>& out) {
            out = centre;
            return true;
        };
        return world;
    }

    ScratchWorkingFolder folder{"director_bench"};
    int32_t frame = 0;
};

void RunFrames(benchmark::State& state, bool started, bool moving)
{
    DirectorBench bench;
    GameDirector director(bench.World(moving));
    if (started) {
        director.Init("data/scripts/events.txt", 1234);
    }
    const std::vector<NewAreaRecord> none;
    for (auto _ : state) {
        ++bench.frame;
        director.Step(none);
    }
}

void BM_DirectorFrame_Baseline(benchmark::State& state)
{
    RunFrames(state, false, false);
}
BENCHMARK(BM_DirectorFrame_Baseline);

void BM_DirectorFrameTenScriptsCannotRun(benchmark::State& state)
{
    RunFrames(state, true, true);
}
BENCHMARK(BM_DirectorFrameTenScriptsCannotRun);

void BM_DirectorFrameStillCamera(benchmark::State& state)
{
    RunFrames(state, true, false);
}
BENCHMARK(BM_DirectorFrameStillCamera);

} // namespace
