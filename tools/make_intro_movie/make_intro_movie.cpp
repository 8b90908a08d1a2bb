// Renders the title movie's pictures and its sound track: 8 seconds at 30 frames a second, 320 x 180.
// Grains of sand rain down out of a dark sky and settle into the name TOLVEK on a heap of sand; a warm
// glow rises behind the letters, a spark runs along them, and the picture fades to black. The sound is
// a low swell with a hiss of falling sand. Output: raw RGB24 frames ("intro_frames.rgb") and a 16-bit
// mono WAVE file ("intro_sound.wav") in the given folder, for make_intro_movie.sh to encode.
// Output is deterministic.
//
//   make_intro_movie <out folder>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

namespace {

constexpr int kWidth = 320;
constexpr int kHeight = 180;
constexpr int kFps = 30;
constexpr int kFrames = 8 * kFps;
constexpr int kRate = 44100;
constexpr int kCell = 5;        // pixels of one letter dot
constexpr int kTextTop = 60;    // the letters' top row
constexpr int kGroundTop = 140; // the heap's top at the middle

// 5 x 7 dots of each letter, top row first.
const char* const kLetters[6][7] = {
    {"#####", "..#..", "..#..", "..#..", "..#..", "..#..", "..#.."}, // T
    {".###.", "#...#", "#...#", "#...#", "#...#", "#...#", ".###."}, // O
    {"#....", "#....", "#....", "#....", "#....", "#....", "#####"}, // L
    {"#...#", "#...#", "#...#", "#...#", ".#.#.", ".#.#.", "..#.."}, // V
    {"#####", "#....", "#....", "####.", "#....", "#....", "#####"}, // E
    {"#...#", "#..#.", "#.#..", "##...", "#.#..", "#..#.", "#...#"}, // K
};

struct Grain
{
    float x, target_y, start_y, delay;
    int target_x;
    std::uint8_t shade;
};

std::uint32_t gRandom = 20261219u;
float Random01()
{
    gRandom = gRandom * 1103515245u + 12345u;
    return static_cast<float>((gRandom >> 8) & 0xFFFF) / 65535.0f;
}

std::vector<Grain> MakeGrains()
{
    std::vector<Grain> grains;
    const int text_width = 6 * 6 * kCell - kCell;
    const int left = (kWidth - text_width) / 2;
    for (int letter = 0; letter < 6; ++letter) {
        for (int row = 0; row < 7; ++row) {
            for (int col = 0; col < 5; ++col) {
                if (kLetters[letter][row][col] != '#') {
                    continue;
                }
                for (int py = 0; py < kCell; ++py) {
                    for (int px = 0; px < kCell; ++px) {
                        Grain grain;
                        grain.target_x = left + (letter * 6 + col) * kCell + px;
                        grain.target_y = static_cast<float>(kTextTop + row * kCell + py);
                        grain.x = static_cast<float>(grain.target_x);
                        // Lower dots land first, so the letters build up from their feet.
                        grain.delay = 0.4f + (6 - row) * 0.35f + Random01() * 0.6f + letter * 0.05f;
                        grain.start_y = -10.0f - Random01() * 80.0f;
                        grain.shade = static_cast<std::uint8_t>(190 + Random01() * 60);
                        grains.push_back(grain);
                    }
                }
            }
        }
    }
    return grains;
}

float HeapTop(int x)
{
    const float dx = (x - kWidth * 0.5f) / (kWidth * 0.5f);
    return kGroundTop + 30.0f * dx * dx + 2.0f * std::sin(x * 0.37f);
}

void Put(std::vector<std::uint8_t>& frame, int x, int y, float r, float g, float b)
{
    if (x < 0 || y < 0 || x >= kWidth || y >= kHeight) {
        return;
    }
    std::uint8_t* p = frame.data() + (static_cast<std::size_t>(y) * kWidth + x) * 3;
    p[0] = static_cast<std::uint8_t>(std::clamp(r, 0.0f, 255.0f));
    p[1] = static_cast<std::uint8_t>(std::clamp(g, 0.0f, 255.0f));
    p[2] = static_cast<std::uint8_t>(std::clamp(b, 0.0f, 255.0f));
}

void DrawFrame(std::vector<std::uint8_t>& frame, const std::vector<Grain>& grains, int index)
{
    const float t = static_cast<float>(index) / kFps;
    const float glow = std::clamp((t - 4.5f) / 1.5f, 0.0f, 1.0f);
    const float fade = std::clamp((8.0f - t) / 1.0f, 0.0f, 1.0f) * std::clamp(t / 0.5f, 0.0f, 1.0f);
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            // Night sky, warmed from behind the letters as the glow rises.
            const float dx = (x - kWidth * 0.5f) / 120.0f;
            const float dy = (y - 80.0f) / 50.0f;
            const float halo = glow * std::exp(-(dx * dx + dy * dy));
            float r = 12 + 10 * y / 180.0f + 150 * halo;
            float g = 10 + 6 * y / 180.0f + 80 * halo;
            float b = 28 + 14 * y / 180.0f + 30 * halo;
            if (y >= HeapTop(x)) {
                const float speck = ((x * 7 + y * 13) % 11 == 0) ? 18.0f : 0.0f;
                r = 150 + speck;
                g = 112 + speck;
                b = 62;
            }
            Put(frame, x, y, r * fade, g * fade, b * fade);
        }
    }
    // The spark runs along the letters once they stand.
    const float spark_x = (t - 5.6f) / 1.2f * kWidth;
    for (const Grain& grain : grains) {
        const float fall = std::max(0.0f, t - grain.delay);
        const float y = std::min(grain.target_y, grain.start_y + 0.5f * 260.0f * fall * fall);
        if (fall <= 0.0f) {
            continue;
        }
        const float lit =
            std::exp(-std::abs(grain.target_x - spark_x) / 8.0f) * (y >= grain.target_y ? 1.0f : 0.0f);
        const float base = grain.shade;
        Put(frame, grain.target_x, static_cast<int>(y), (base + 60 * lit) * fade,
            (base * 0.78f + 60 * lit) * fade, (base * 0.45f + 40 * lit) * fade);
    }
    // A thin rain of loose grains over the whole picture until the letters stand.
    for (int i = 0; i < 120; ++i) {
        const float phase = std::fmod(i * 0.61803f + t * (0.8f + (i % 7) * 0.05f), 1.0f);
        const int x = (i * 97 + 13) % kWidth;
        const int y = static_cast<int>(phase * HeapTop(x));
        if (t < 6.0f) {
            Put(frame, x, y, 200 * fade, 160 * fade, 90 * fade);
        }
    }
}

bool WriteSound(const std::string& path)
{
    const int count = 8 * kRate;
    std::vector<std::int16_t> samples(count);
    std::uint32_t noise = 99u;
    for (int i = 0; i < count; ++i) {
        const float t = static_cast<float>(i) / kRate;
        const float swell = std::clamp(t / 5.0f, 0.0f, 1.0f) * std::clamp((8.0f - t) / 1.5f, 0.0f, 1.0f);
        noise = noise * 1664525u + 1013904223u;
        const float hiss = (static_cast<float>(noise >> 16) / 32768.0f - 1.0f) * 0.06f *
                           std::clamp((6.0f - t) / 2.0f, 0.0f, 1.0f);
        const float tone = 0.25f * std::sin(2.0f * 3.14159265f * 55.0f * t) +
                           0.12f * std::sin(2.0f * 3.14159265f * 82.5f * t) * swell;
        samples[i] =
            static_cast<std::int16_t>(std::clamp((tone * swell + hiss) * 30000.0f, -32000.0f, 32000.0f));
    }
    std::ofstream out(path, std::ios::binary);
    auto u32 = [&](std::uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](std::uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
    out.write("RIFF", 4);
    u32(36 + count * 2);
    out.write("WAVEfmt ", 8);
    u32(16);
    u16(1);
    u16(1);
    u32(kRate);
    u32(kRate * 2);
    u16(2);
    u16(16);
    out.write("data", 4);
    u32(count * 2);
    out.write(reinterpret_cast<const char*>(samples.data()), count * 2);
    return static_cast<bool>(out);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_intro_movie <out folder>\n");
        return 2;
    }
    const std::string folder = argv[1];
    const std::vector<Grain> grains = MakeGrains();
    std::ofstream frames(folder + "/intro_frames.rgb", std::ios::binary);
    std::vector<std::uint8_t> frame(kWidth * kHeight * 3);
    for (int i = 0; i < kFrames; ++i) {
        DrawFrame(frame, grains, i);
        frames.write(reinterpret_cast<const char*>(frame.data()), static_cast<std::streamsize>(frame.size()));
    }
    if (!frames || !WriteSound(folder + "/intro_sound.wav")) {
        std::fprintf(stderr, "could not write into %s\n", folder.c_str());
        return 1;
    }
    return 0;
}
