// The movie decoder on a 1280 x 720 MPEG-1 stream (three seconds of ffmpeg's moving test picture, two
// B pictures between references, made by ffmpeg when the benchmark starts), beside ffmpeg's own
// single-threaded decoding of the same file in the same run. Both report pictures a second of
// processor time.
#include "render/video/mpeg_decoder.h"

#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// The stream's file, removed when the benchmarks end; empty when ffmpeg could not make it.
struct MovieFile
{
    std::string path;
    ~MovieFile()
    {
        if (!path.empty()) {
            std::filesystem::remove(path);
        }
    }
};

const std::string& Movie720()
{
    static const MovieFile movie = [] {
        const std::string file = (std::filesystem::temp_directory_path() /
                                  ("tolvek_bench_720_" + std::to_string(::getpid()) + ".mpg"))
                                     .string();
        const std::string command =
            "ffmpeg -y -loglevel error -f lavfi -i testsrc2=size=1280x720:rate=30 -t 3 "
            "-c:v mpeg1video -b:v 6M -bf 2 -g 15 -f mpeg '" +
            file + "' >/dev/null 2>&1";
        return MovieFile{std::system(command.c_str()) == 0 ? file : std::string()};
    }();
    return movie.path;
}

double ThreadSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// The 1280 x 720 stream's bytes.
std::vector<std::uint8_t> LoadMovie720()
{
    std::ifstream in(Movie720(), std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// Decodes every picture of the stream once; the number of pictures.
int DecodeAllPictures(const std::vector<std::uint8_t>& movie)
{
    int pictures = 0;
    render::mpeg::MpegDecoder* decoder =
        render::mpeg::MpegDecoder_CreateWithMemory(movie.data(), movie.size());
    while (const render::mpeg::MpegFrame* frame = render::mpeg::MpegDecoder_DecodeVideo(decoder)) {
        benchmark::DoNotOptimize(frame->y.data[0]);
        ++pictures;
    }
    render::mpeg::MpegDecoder_Destroy(decoder);
    return pictures;
}

void BM_MpegDecode1280x720(benchmark::State& state)
{
    if (Movie720().empty()) {
        state.SkipWithError("ffmpeg could not make the stream");
        return;
    }
    const std::vector<std::uint8_t> movie = LoadMovie720();
    int pictures = 0;
    for (auto _ : state) {
        pictures += DecodeAllPictures(movie);
    }
    state.counters["pictures_per_second"] = benchmark::Counter(pictures, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_MpegDecode1280x720)->Unit(benchmark::kMillisecond);

// Reference: ffmpeg decoding the file on one thread, timed by its own processor time ("utime" of
// -benchmark, which leaves out its start-up in the wall clock).
void BM_FfmpegDecode1280x720Reference(benchmark::State& state)
{
    if (Movie720().empty()) {
        state.SkipWithError("ffmpeg could not make the stream");
        return;
    }
    const std::string command =
        "ffmpeg -nostdin -threads 1 -benchmark -i '" + Movie720() + "' -f null - 2>&1";
    double seconds = 0.0;
    int pictures = 0;
    for (auto _ : state) {
        FILE* pipe = ::popen(command.c_str(), "r");
        char line[512];
        double utime = 0.0;
        while (pipe && std::fgets(line, sizeof(line), pipe)) {
            std::sscanf(line, "bench: utime=%lfs", &utime);
        }
        if (pipe) {
            ::pclose(pipe);
        }
        state.SetIterationTime(utime);
        seconds += utime;
        pictures += 90;
    }
    state.counters["pictures_per_second"] = seconds > 0.0 ? pictures / seconds : 0.0;
}
BENCHMARK(BM_FfmpegDecode1280x720Reference)->UseManualTime()->Unit(benchmark::kMillisecond);

// The decoder's own processor time over the same loop as the reference's, for a figure of the same kind.
void BM_MpegDecode1280x720ProcessorTime(benchmark::State& state)
{
    if (Movie720().empty()) {
        state.SkipWithError("ffmpeg could not make the stream");
        return;
    }
    const std::vector<std::uint8_t> movie = LoadMovie720();
    double seconds = 0.0;
    int pictures = 0;
    for (auto _ : state) {
        const double start = ThreadSeconds();
        pictures += DecodeAllPictures(movie);
        const double used = ThreadSeconds() - start;
        state.SetIterationTime(used);
        seconds += used;
    }
    state.counters["pictures_per_second"] = seconds > 0.0 ? pictures / seconds : 0.0;
}
BENCHMARK(BM_MpegDecode1280x720ProcessorTime)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace
