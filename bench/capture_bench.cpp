// The capture tools' costs: a 640 x 360 GIF frame (colour table, error diffusion, LZW) against copying
// the frame, and the title movie's first second decoded against copying its thirty pictures' planes.
#include "render/capture/gif_writer.h"
#include "render/video/mpeg_decoder.h"

#include <benchmark/benchmark.h>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

namespace {

// Times GIF encoding of a synthetic frame and MPEG decoding of a movie file, pictures and sound
// separately, each beside a plain memcpy of comparable output. Inputs are made or read before the
// timed loop. The GIF path runs from palette to indices to compressed bytes, each step consuming
// the one before. The movie paths make a fresh decoder per iteration and count what its callback
// delivers.
constexpr int kGifWidth = 640;
constexpr int kGifHeight = 360;

// A picture of the kind the replay editor exports: a sky gradient over hills of speckled ground.
std::vector<std::uint8_t> MakeCaptureFrame()
{
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(kGifWidth) * kGifHeight * 4);
    for (int y = 0; y < kGifHeight; ++y) {
        for (int x = 0; x < kGifWidth; ++x) {
            std::uint8_t* p = pixels.data() + (static_cast<std::size_t>(y) * kGifWidth + x) * 4;
            // The horizon waves between rows 190 and 250, so every column holds both sky and
            // ground.
            const bool ground = y > 220 + 30 * std::sin(x * 0.02);
            // A repeating pattern from 0 to 16 that changes from pixel to pixel, yet is identical
            // on each run. At x = 0, y = 300 it is 3900 % 17 = 7, giving the ground colour 141,
            // 104, 57. No channel leaves the range of a byte.
            const int speck = (x * 7 + y * 13) % 17;
            p[0] = static_cast<std::uint8_t>(ground ? 120 + speck * 3 : 80 + y / 3);
            p[1] = static_cast<std::uint8_t>(ground ? 90 + speck * 2 : 60 + y / 4);
            p[2] = static_cast<std::uint8_t>(ground ? 50 + speck : 120 - y / 5);
            p[3] = 255;
        }
    }
    return pixels;
}

void BM_GifEncodeFrame640x360(benchmark::State& state)
{
    const std::vector<std::uint8_t> pixels = MakeCaptureFrame();
    // 256 entries of three bytes. Quantizing fills it anew each iteration, before the mapping
    // reads it.
    std::uint8_t palette[768];
    for (auto _ : state) {
        render::GifQuantize(pixels.data(), static_cast<int>(pixels.size()), 1, palette, 255);
        // The index and output vectors are created inside the loop, so their allocation is part of
        // the measured cost.
        const std::vector<std::uint8_t> indices =
            render::GifMapPixels(pixels.data(), kGifWidth, kGifHeight, palette, 255);
        const std::vector<std::uint8_t> data =
            render::GifLzwEncode(indices.data(), static_cast<int>(indices.size()));
        benchmark::DoNotOptimize(data.data());
    }
}
BENCHMARK(BM_GifEncodeFrame640x360)->Unit(benchmark::kMillisecond);

// Baseline: copying the same frame once.
void BM_GifFrameCopyBaseline(benchmark::State& state)
{
    const std::vector<std::uint8_t> pixels = MakeCaptureFrame();
    std::vector<std::uint8_t> copy(pixels.size());
    for (auto _ : state) {
        std::memcpy(copy.data(), pixels.data(), pixels.size());
        benchmark::DoNotOptimize(copy.data());
        // Makes the compiler treat the copied bytes as read, so it cannot drop a memcpy whose
        // result goes unused.
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_GifFrameCopyBaseline)->Unit(benchmark::kMillisecond);

// Reads raw bytes through stream buffer iterators, which do not skip whitespace. A file that
// cannot be opened gives an empty vector and no error here.
std::vector<std::uint8_t> ReadIntroMovie()
{
    std::ifstream in(std::string(TOLVEK_DATA_DIR) + "/video/intro.mpg", std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// The user pointer is the caller's int, so that counter has to stay alive while Decode runs.
// Touching the first luma byte keeps the picture data in use.
void CountMoviePicture(render::mpeg::MpegDecoder*, const render::mpeg::MpegFrame* frame, void* user)
{
    benchmark::DoNotOptimize(frame->y.data[0]);
    *static_cast<int*>(user) += 1;
}

void BM_MpegDecodeFirstSecond(benchmark::State& state)
{
    const std::vector<std::uint8_t> movie = ReadIntroMovie();
    for (auto _ : state) {
        // A new decoder each time starts again at the beginning; a reused one would move on to the
        // next second and time different pictures. Creating and destroying it are therefore inside
        // the measurement. The movie buffer outlives every decoder.
        render::mpeg::MpegDecoder* decoder =
            render::mpeg::MpegDecoder_CreateWithMemory(movie.data(), movie.size());
        int pictures = 0;
        render::mpeg::MpegDecoder_SetVideoDecodeCallback(decoder, CountMoviePicture, &pictures);
        render::mpeg::MpegDecoder_Decode(decoder, 1.0);
        benchmark::DoNotOptimize(pictures);
        render::mpeg::MpegDecoder_Destroy(decoder);
        // Overwritten each iteration, so the report shows the last count, to be held against the
        // thirty pictures of the baseline.
        state.counters["pictures"] = pictures;
    }
}
BENCHMARK(BM_MpegDecodeFirstSecond)->Unit(benchmark::kMillisecond);

// Baseline: copying thirty pictures' planes of the movie's size (320 x 192 luma, two 160 x 96 chroma).
void BM_MpegCopyThirtyPicturesBaseline(benchmark::State& state)
{
    // 61440 luma bytes plus 30720 chroma bytes make 92160 per picture, about 2.76 MB over the
    // thirty copies.
    const std::size_t bytes = 320 * 192 + 2 * 160 * 96;
    std::vector<std::uint8_t> from(bytes, 7);
    std::vector<std::uint8_t> to(bytes);
    for (auto _ : state) {
        for (int i = 0; i < 30; ++i) {
            std::memcpy(to.data(), from.data(), bytes);
            // Inside the inner loop, so that thirty identical copies are not merged into one.
            benchmark::ClobberMemory();
        }
        benchmark::DoNotOptimize(to.data());
    }
}
BENCHMARK(BM_MpegCopyThirtyPicturesBaseline)->Unit(benchmark::kMillisecond);

void CountMovieSound(render::mpeg::MpegDecoder*, const render::mpeg::MpegSamples* samples, void* user)
{
    benchmark::DoNotOptimize(samples->interleaved[0]);
    *static_cast<int*>(user) += 1;
}

// The title's first second of sound alone (pictures off).
void BM_MpegDecodeFirstSecondOfSound(benchmark::State& state)
{
    const std::vector<std::uint8_t> movie = ReadIntroMovie();
    for (auto _ : state) {
        render::mpeg::MpegDecoder* decoder =
            render::mpeg::MpegDecoder_CreateWithMemory(movie.data(), movie.size());
        int frames = 0;
        // Set before decoding starts, so the second that follows is spent on sound without the
        // cost of pictures.
        render::mpeg::MpegDecoder_SetVideoEnabled(decoder, false);
        render::mpeg::MpegDecoder_SetAudioDecodeCallback(decoder, CountMovieSound, &frames);
        render::mpeg::MpegDecoder_Decode(decoder, 1.0);
        benchmark::DoNotOptimize(frames);
        render::mpeg::MpegDecoder_Destroy(decoder);
        state.counters["sound_frames"] = frames;
    }
}
BENCHMARK(BM_MpegDecodeFirstSecondOfSound)->Unit(benchmark::kMillisecond);

// Baseline: copying a second's worth of sound frames (39 of 1152 stereo float pairs at 44.1 kHz).
void BM_MpegCopySecondOfSoundBaseline(benchmark::State& state)
{
    std::vector<float> from(2 * render::mpeg::kMpegAudioFrameSamples, 0.25f);
    std::vector<float> to(from.size());
    for (auto _ : state) {
        // One second at 44.1 kHz is 44100 / 1152 = 38.3 frames, rounded up to 39. Each copy moves
        // 2304 floats, or 9216 bytes.
        for (int i = 0; i < 39; ++i) {
            std::memcpy(to.data(), from.data(), from.size() * sizeof(float));
            benchmark::ClobberMemory();
        }
        benchmark::DoNotOptimize(to.data());
    }
}
BENCHMARK(BM_MpegCopySecondOfSoundBaseline)->Unit(benchmark::kMillisecond);

} // namespace
