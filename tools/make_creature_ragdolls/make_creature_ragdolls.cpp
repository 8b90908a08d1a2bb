// Cuts each creature's first frame into the parts of its ragdoll: the frame's box is divided into a
// grid of cells about six pixels on a side, each cell's pixels form a part (cells of fewer than four
// pixels join a neighbour), and the parts are chained from the largest outward: each part also holds
// one pixel of the part it touches nearer the largest, the pixel where the two are joined.
//   ragdolls/<creature>/part_<n>.png, all of the frame's size, and ragdolls/<creature>/filenames.txt
// The creature's entity file names the list and sets its ragdoll offset to the frame's centre measured
// from the entity's position (printed here for each creature). Output is deterministic.
//
//   make_creature_ragdolls <data folder>

#include "common/pixel_png.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <map>
#include <queue>
#include <sstream>
#include <stb/stb_image.h>
#include <string>
#include <vector>

namespace {

constexpr int kCell = 6;
constexpr int kMinPartPixels = 4;

// A creature and the sprite file of its main picture (its first rect animation's first frame), or a
// whole picture with the pixel that sits at the entity's position.
struct Creature
{
    const char* name;
    const char* sprite_file;
    int anchor_x = 0;
    int anchor_y = 0;
};

constexpr Creature kCreatures[] = {
    {"grazer", "entities/animals/grazer_sprite.xml"},
    {"cave_brute", "entities/animals/cave_brute_sprite.xml"},
    {"spear_hunter", "entities/animals/spear_hunter_sprite.xml"},
    {"wand_hunter", "entities/animals/wand_hunter_sprite.xml"},
    {"plodder", "entities/animals/plodder_sprite.xml"},
    {"sheep_bat", "entities/animals/sheep_bat_sprite.xml"},
    {"sheep_fly", "entities/animals/sheep_fly_sprite.xml"},
    {"dusk_moth", "entities/animals/dusk_moth_sprite.xml"},
    {"minnow", "entities/animals/minnow_sprite.xml"},
    {"shoal_fish", "entities/animals/shoal_fish_sprite.xml"},
    {"wall_crawler", "entities/animals/wall_crawler_sprite.xml"},
    {"rock_worm", "entities/animals/rock_worm_head_sprite.xml"},
    {"pool_worm", "entities/animals/pool_worm_head_sprite.xml"},
    {"boss_dragon", "entities/animals/boss_dragon_head_sprite.xml"},
    {"wand_ghost", "entities/animals/wand_ghost.png", 4, 5},
};

struct Frame
{
    std::string image;
    int x = 0;
    int y = 0;
    int w = 0;
    int h = 0;
    int anchor_x = 0;
    int anchor_y = 0;
};

std::string ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The value of `name="..."` in the text from `from` on; "" when it is missing.
std::string Attribute(const std::string& text, const std::string& name, size_t from = 0)
{
    const std::string key = " " + name + "=\"";
    const size_t at = text.find(key, from);
    if (at == std::string::npos) {
        return "";
    }
    const size_t start = at + key.size();
    return text.substr(start, text.find('"', start) - start);
}

int Number(const std::string& text)
{
    return text.empty() ? 0 : std::stoi(text);
}

bool ReadWholeImage(const std::string& data, const Creature& creature, Frame& frame)
{
    int channels = 0;
    const std::string path = data + "/" + creature.sprite_file;
    frame.image = std::string("data/") + creature.sprite_file;
    frame.anchor_x = creature.anchor_x;
    frame.anchor_y = creature.anchor_y;
    return stbi_info(path.c_str(), &frame.w, &frame.h, &channels) != 0;
}

bool ReadFrame(const std::string& data, const Creature& creature, Frame& frame)
{
    const std::string file = creature.sprite_file;
    if (file.size() > 4 && file.substr(file.size() - 4) == ".png") {
        return ReadWholeImage(data, creature, frame);
    }
    const std::string text = ReadFile(data + "/" + creature.sprite_file);
    const size_t rect = text.find("<RectAnimation");
    if (text.empty() || rect == std::string::npos) {
        std::fprintf(stderr, "%s: no sprite file or rect animation\n", creature.sprite_file);
        return false;
    }
    frame.image = Attribute(text, "filename");
    frame.anchor_x = Number(Attribute(text, "offset_x"));
    frame.anchor_y = Number(Attribute(text, "offset_y"));
    frame.x = Number(Attribute(text, "pos_x", rect));
    frame.y = Number(Attribute(text, "pos_y", rect));
    frame.w = Number(Attribute(text, "frame_width", rect));
    frame.h = Number(Attribute(text, "frame_height", rect));
    return frame.w > 0 && frame.h > 0;
}

// The frame's pixels, red in the lowest byte, 0 where transparent.
std::vector<uint32_t> CutFrame(const std::string& data, const Frame& frame)
{
    std::vector<uint32_t> pixels(static_cast<size_t>(frame.w * frame.h), 0u);
    const std::string path = data + "/" + frame.image.substr(frame.image.find('/') + 1);
    int w = 0;
    int h = 0;
    int channels = 0;
    unsigned char* image = stbi_load(path.c_str(), &w, &h, &channels, 4);
    if (!image) {
        std::fprintf(stderr, "could not read %s\n", path.c_str());
        return {};
    }
    for (int y = 0; y < frame.h; ++y) {
        for (int x = 0; x < frame.w; ++x) {
            const int sx = frame.x + x;
            const int sy = frame.y + y;
            if (sx >= w || sy >= h) {
                continue;
            }
            const unsigned char* p = image + (sx + sy * w) * 4;
            pixels[static_cast<size_t>(x + y * frame.w)] = p[3] == 0 ? 0u : Rgba(p[0], p[1], p[2], p[3]);
        }
    }
    stbi_image_free(image);
    return pixels;
}

// Per pixel, the grid cell it lies in (-1 where transparent); cells too small join a 4-neighbour.
std::vector<int> Regions(const std::vector<uint32_t>& pixels, int w, int h)
{
    const int cols = std::max(1, (w + kCell / 2) / kCell);
    const int rows = std::max(1, (h + kCell / 2) / kCell);
    std::vector<int> region(pixels.size(), -1);
    std::map<int, int> sizes;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            if (pixels[static_cast<size_t>(x + y * w)] != 0) {
                const int r = std::min(cols - 1, x * cols / w) + std::min(rows - 1, y * rows / h) * cols;
                region[static_cast<size_t>(x + y * w)] = r;
                ++sizes[r];
            }
        }
    }
    for (bool moved = true; moved;) {
        moved = false;
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                int& r = region[static_cast<size_t>(x + y * w)];
                if (r < 0 || sizes[r] >= kMinPartPixels) {
                    continue;
                }
                const int dx[4] = {1, -1, 0, 0};
                const int dy[4] = {0, 0, 1, -1};
                for (int k = 0; k < 4; ++k) {
                    const int nx = x + dx[k];
                    const int ny = y + dy[k];
                    if (nx < 0 || ny < 0 || nx >= w || ny >= h) {
                        continue;
                    }
                    const int n = region[static_cast<size_t>(nx + ny * w)];
                    if (n >= 0 && n != r && sizes[n] >= sizes[r]) {
                        --sizes[r];
                        ++sizes[n];
                        r = n;
                        moved = true;
                        break;
                    }
                }
            }
        }
    }
    return region;
}

struct Part
{
    int region = 0;
    int joint = -1; // the pixel index of the parent's pixel it holds
};

// The parts in chain order, the largest first; a part touching none before it starts its own chain.
std::vector<Part> ChainParts(const std::vector<int>& region, int w, int h)
{
    std::map<int, int> sizes;
    for (const int r : region) {
        if (r >= 0) {
            ++sizes[r];
        }
    }
    std::vector<Part> parts;
    std::map<int, bool> placed;
    while (placed.size() < sizes.size()) {
        int root = -1;
        for (const auto& [r, n] : sizes) {
            if (!placed.count(r) && (root < 0 || n > sizes[root])) {
                root = r;
            }
        }
        parts.push_back({root, -1});
        placed[root] = true;
        for (size_t i = parts.size() - 1; i < parts.size(); ++i) {
            for (int y = 0; y < h; ++y) {
                for (int x = 0; x < w; ++x) {
                    const int p = x + y * w;
                    if (region[static_cast<size_t>(p)] != parts[i].region) {
                        continue;
                    }
                    const int neighbours[2] = {x + 1 < w ? p + 1 : -1, y + 1 < h ? p + w : -1};
                    const int behind[2] = {x > 0 ? p - 1 : -1, y > 0 ? p - w : -1};
                    for (const int q : {neighbours[0], neighbours[1], behind[0], behind[1]}) {
                        const int r = q < 0 ? -1 : region[static_cast<size_t>(q)];
                        if (r >= 0 && !placed.count(r)) {
                            parts.push_back({r, p});
                            placed[r] = true;
                        }
                    }
                }
            }
        }
    }
    return parts;
}

bool WriteCreature(const std::string& data, const Creature& creature)
{
    Frame frame;
    if (!ReadFrame(data, creature, frame)) {
        return false;
    }
    const std::vector<uint32_t> pixels = CutFrame(data, frame);
    if (pixels.empty()) {
        return false;
    }
    const std::vector<int> region = Regions(pixels, frame.w, frame.h);
    const std::vector<Part> parts = ChainParts(region, frame.w, frame.h);
    const std::string folder = std::string("ragdolls/") + creature.name + "/";
    std::string list;
    for (size_t i = 0; i < parts.size(); ++i) {
        const Part part = parts[i];
        const std::string file = folder + "part_" + std::to_string(i) + ".png";
        const int w = frame.w;
        const bool ok = WritePixelPng(data + "/" + file, frame.w, frame.h, [&](int x, int y) {
            const int p = x + y * w;
            const bool own = region[static_cast<size_t>(p)] == part.region || p == part.joint;
            return own ? pixels[static_cast<size_t>(p)] : 0u;
        });
        if (!ok) {
            return false;
        }
        list += "data/" + file + "\n";
    }
    std::ofstream out(data + "/" + folder + "filenames.txt", std::ios::binary);
    out << list;
    std::printf("%s: %zu parts, ragdoll_offset_x=\"%d\" ragdoll_offset_y=\"%d\"\n", creature.name,
                parts.size(), frame.w / 2 - frame.anchor_x, frame.h / 2 - frame.anchor_y);
    return static_cast<bool>(out);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_creature_ragdolls <data folder>\n");
        return 1;
    }
    bool ok = true;
    for (const Creature& creature : kCreatures) {
        ok = WriteCreature(argv[1], creature) && ok;
    }
    return ok ? 0 : 1;
}
