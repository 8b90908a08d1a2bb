// Draws what the wake-up intro of a new game shows, and writes the entity files that show it:
//   entities/intro/constellation00.png ... constellation19.png: twenty star figures, five to eight stars
//     joined by faint lines, each from a fixed seed of its own;
//   entities/intro/constellation_varrin_games.png and constellation_tolvek_logo.png: the studio's and the
//     game's names spelled in stars;
//   entities/intro/*.xml: one entity a picture, drawn additive at the camera and killed by the intro;
//   entities/props/physics_torch_stand_intro.png: a wooden pole with an iron bowl, a body of cells;
//   entities/buildings/controls_wasd_trigger.png: the movement keys W A S D drawn as key caps.
// Output is deterministic.
//
//   make_intro_images <data folder>

#include "common/pixel_png.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

namespace {

struct Image
{
    int w = 0;
    int h = 0;
    std::vector<uint32_t> pixels;

    Image(int width, int height) : w(width), h(height), pixels(static_cast<size_t>(width * height), 0u) {}
    void Put(int x, int y, uint32_t colour)
    {
        if (x >= 0 && y >= 0 && x < w && y < h) {
            pixels[static_cast<size_t>(x + y * w)] = colour;
        }
    }
    uint32_t At(int x, int y) const { return pixels[static_cast<size_t>(x + y * w)]; }
    bool Write(const std::string& path) const
    {
        return WritePixelPng(path, w, h, [this](int x, int y) { return At(x, y); });
    }
};

// The same small generator every run, one seed a figure.
struct Lcg
{
    uint32_t state;
    int Next(int below)
    {
        state = state * 1664525u + 1013904223u;
        return static_cast<int>((state >> 8) % static_cast<uint32_t>(below));
    }
};

const uint32_t kLine = Rgba(70, 100, 170, 150);
const uint32_t kStarCore = Rgba(255, 255, 255);
const uint32_t kStarGlow = Rgba(150, 180, 255, 200);

// A line of faint light; the stars drawn later sit on top of it.
void DrawLine(Image& image, int x0, int y0, int x1, int y1)
{
    const int steps = std::max(std::abs(x1 - x0), std::abs(y1 - y0));
    for (int i = 0; i <= steps; ++i) {
        const float t = steps == 0 ? 0.0f : static_cast<float>(i) / static_cast<float>(steps);
        image.Put(static_cast<int>(std::lround(x0 + (x1 - x0) * t)),
                  static_cast<int>(std::lround(y0 + (y1 - y0) * t)), kLine);
    }
}

// A bright point with a cross of glow; big stars get the cross.
void DrawStar(Image& image, int x, int y, bool big)
{
    image.Put(x, y, kStarCore);
    if (!big) {
        return;
    }
    image.Put(x - 1, y, kStarGlow);
    image.Put(x + 1, y, kStarGlow);
    image.Put(x, y - 1, kStarGlow);
    image.Put(x, y + 1, kStarGlow);
}

Image Constellation(int number)
{
    Image image(96, 64);
    Lcg random{static_cast<uint32_t>(7919 * (number + 1))};
    const int count = 5 + random.Next(4);
    std::vector<std::pair<int, int>> stars;
    for (int i = 0; i < count; ++i) {
        stars.emplace_back(6 + random.Next(84), 6 + random.Next(52));
    }
    for (int i = 1; i < count; ++i) {
        // Each star joins one of those before it, so the figure is one piece.
        const auto& from = stars[static_cast<size_t>(random.Next(i))];
        DrawLine(image, from.first, from.second, stars[static_cast<size_t>(i)].first,
                 stars[static_cast<size_t>(i)].second);
    }
    for (int i = 0; i < count; ++i) {
        DrawStar(image, stars[static_cast<size_t>(i)].first, stars[static_cast<size_t>(i)].second,
                 i % 2 == 0);
    }
    return image;
}

// Three by five letters: each set cell is one star.
const char* Glyph(char c)
{
    switch (c) {
    case 'A':
        return ".#.#.####.##.##";
    case 'E':
        return "####..####..###";
    case 'G':
        return "####..#.##.####";
    case 'I':
        return "###.#..#..#.###";
    case 'K':
        return "#.##.###.#.##.#";
    case 'L':
        return "#..#..#..#..###";
    case 'M':
        return "#.#####.##.##.#";
    case 'N':
        return "##.#.##.##.##.#";
    case 'O':
        return "####.##.##.####";
    case 'R':
        return "##.#.###.#.##.#";
    case 'S':
        return "####...#...####";
    case 'T':
        return "###.#..#..#..#.";
    case 'V':
        return "#.##.##.##.#.#.";
    default:
        return "...............";
    }
}

constexpr int kLetterStep = 4; // pixels between the stars of a letter

Image Lettering(const std::string& text)
{
    const int width = static_cast<int>(text.size()) * 4 * kLetterStep + 8;
    Image image(width, 5 * kLetterStep + 8);
    for (size_t i = 0; i < text.size(); ++i) {
        const char* glyph = Glyph(text[i]);
        const int left = 4 + static_cast<int>(i) * 4 * kLetterStep;
        for (int row = 0; row < 5; ++row) {
            for (int column = 0; column < 3; ++column) {
                const bool set = glyph[row * 3 + column] == '#';
                const bool right = column < 2 && glyph[row * 3 + column + 1] == '#';
                const bool below = row < 4 && glyph[(row + 1) * 3 + column] == '#';
                const int x = left + column * kLetterStep;
                const int y = 4 + row * kLetterStep;
                if (set && right) {
                    DrawLine(image, x, y, x + kLetterStep, y);
                }
                if (set && below) {
                    DrawLine(image, x, y, x, y + kLetterStep);
                }
                // A star that no line joins to the one diagonally below it (through the star beside it
                // or the one under it) joins it straight, or the point of a V, the legs of a K and the
                // apex of an A would stand apart as loose dots.
                for (const int side : {-1, 1}) {
                    const int next = column + side;
                    if (set && !below && row < 4 && next >= 0 && next < 3 && glyph[row * 3 + next] != '#' &&
                        glyph[(row + 1) * 3 + next] == '#') {
                        DrawLine(image, x, y, x + side * kLetterStep, y + kLetterStep);
                    }
                }
            }
        }
        for (int row = 0; row < 5; ++row) {
            for (int column = 0; column < 3; ++column) {
                if (glyph[row * 3 + column] == '#') {
                    DrawStar(image, left + column * kLetterStep, 4 + row * kLetterStep,
                             (row + column) % 2 == 0);
                }
            }
        }
    }
    return image;
}

bool WriteText(const std::string& path, const std::string& text)
{
    std::ofstream out(path);
    out << text;
    return static_cast<bool>(out);
}

bool WriteConstellation(const std::string& data, const std::string& name, const Image& image)
{
    const std::string png = "data/entities/intro/" + name + ".png";
    const std::string xml =
        "<!-- Written by make_intro_images: a figure of the intro's night sky, drawn additive at the camera\n"
        "     while its step lasts. The intro kills it; its lifetime is the guard should it be left. -->\n"
        "<Entity name=\"" +
        name +
        "\" tags=\"intro\">\n"
        "  <SpriteComponent image_file=\"" +
        png + "\" offset_x=\"" + std::to_string(image.w / 2) + "\" offset_y=\"" +
        std::to_string(image.h / 2) +
        "\" additive=\"1\" emissive=\"1\" z_index=\"-5\" />\n"
        "  <LifetimeComponent lifetime=\"1000\" />\n"
        "</Entity>\n";
    return image.Write(data + "/entities/intro/" + name + ".png") &&
           WriteText(data + "/entities/intro/" + name + ".xml", xml);
}

const uint32_t kWood = Rgba(112, 76, 44);
const uint32_t kWoodDark = Rgba(80, 52, 30);
const uint32_t kIron = Rgba(70, 70, 78);

// 7 x 26: a bowl three pixels deep on a pole two pixels wide, on a foot five wide.
Image TorchStand()
{
    Image image(7, 26);
    for (int x = 0; x < 7; ++x) {
        image.Put(x, 0, kIron);
    }
    for (int x = 1; x < 6; ++x) {
        image.Put(x, 1, kIron);
        image.Put(x, 2, kIron);
    }
    for (int y = 3; y < 24; ++y) {
        image.Put(3, y, kWood);
        image.Put(4, y, kWoodDark);
    }
    for (int x = 1; x < 6; ++x) {
        image.Put(x, 24, kWoodDark);
        image.Put(x, 25, kWood);
    }
    return image;
}

// Four key caps, W above A S D, each 11 x 11 with its letter in the middle.
Image WasdKeys()
{
    const uint32_t cap = Rgba(220, 215, 200, 220);
    const uint32_t edge = Rgba(90, 86, 80, 230);
    const uint32_t ink = Rgba(40, 36, 34, 255);
    // Five by five, row after row.
    const char* letters[] = {"#...##...##.#.###.###...#", ".###.#...#######...##...#",
                             ".#####.....###.....#####.", "####.#...##...##...#####."};
    Image image(37, 24);
    const int lefts[] = {13, 1, 13, 25};
    const int tops[] = {0, 12, 12, 12};
    for (int k = 0; k < 4; ++k) {
        for (int y = 0; y < 11; ++y) {
            for (int x = 0; x < 11; ++x) {
                const bool border = x == 0 || y == 0 || x == 10 || y == 10;
                image.Put(lefts[k] + x, tops[k] + y, border ? edge : cap);
            }
        }
        const std::string letter = letters[k];
        for (int y = 0; y < 5; ++y) {
            for (int x = 0; x < 5; ++x) {
                const size_t at = static_cast<size_t>(y * 5 + x);
                if (at < letter.size() && letter[at] == '#') {
                    image.Put(lefts[k] + 3 + x, tops[k] + 3 + y, ink);
                }
            }
        }
    }
    return image;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_intro_images <data folder>\n");
        return 2;
    }
    const std::string data = argv[1];
    bool ok = true;
    for (int i = 0; i < 20; ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "constellation%02d", i);
        ok = ok && WriteConstellation(data, name, Constellation(i));
    }
    ok = ok && WriteConstellation(data, "constellation_varrin_games", Lettering("VARRIN GAMES"));
    ok = ok && WriteConstellation(data, "constellation_tolvek_logo", Lettering("TOLVEK"));
    ok = ok && TorchStand().Write(data + "/entities/props/physics_torch_stand_intro.png");
    ok = ok && WasdKeys().Write(data + "/entities/buildings/controls_wasd_trigger.png");
    return ok ? 0 : 1;
}
