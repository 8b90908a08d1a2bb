// Draws the creatures of many parts:
//   rock_worm:  a grey-brown plated worm that swims through rock; its head (12 x 10 a frame, "eat": the
//               jaws chomping) faces left, as every part here does, for the worm draws its parts mirrored
//               along their heading; a body plate (10 x 8) and a tail tip (8 x 6);
//   pool_worm:  a pale blue-green eel of the cavern pools: head (10 x 7, "eat") and body (8 x 5);
//   boss_dragon: the deep dragon: head (24 x 18 a frame; "eat", "open_mouth", "shut_mouth",
//               "mouth_open", "mouth_shut"), body (18 x 14) and tail (14 x 10), and its two shots
//               (projectiles/bossdragon.png, a glowing ember, and bossdragon_ray.png, a thin hot spark);
//   stilt walker and limb colossus: limb pieces drawn from their root at the left edge towards the right
//               (the limb stretches them to their length): upper segment, lower segment, joint knob, a
//               claw for the arm; and their bodies as pictures of cells (built of aluminium by the
//               entity files), a stilt walker's 14 x 9 and the colossus' 30 x 18.
// Output is deterministic.
//
//   make_worm_sprites <data folder>

#include "common/pixel_png.h"

#include <cmath>
#include <cstdio>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace {

struct Sheet
{
    int fw = 0;
    int fh = 0;
    int frames = 1;
    std::vector<uint32_t> pixels;

    void Put(int frame, int x, int y, uint32_t c)
    {
        if (x < 0 || y < 0 || x >= fw || y >= fh) {
            return;
        }
        pixels[static_cast<size_t>(frame * fw + x + y * fw * frames)] = c;
    }
};

uint32_t Shade(int r, int g, int b, double k)
{
    auto f = [k](int v) { return static_cast<int>(std::lround(std::fmin(255.0, std::fmax(0.0, v * k)))); };
    return Rgba(f(r), f(g), f(b));
}

// A filled ellipse with light from above and darker plates every `plate` pixels (0: none).
void Ellipse(Sheet& s, int frame, double cx, double cy, double rx, double ry, int r, int g, int b, int plate)
{
    for (int y = 0; y < s.fh; ++y) {
        for (int x = 0; x < s.fw; ++x) {
            const double dx = (x + 0.5 - cx) / rx;
            const double dy = (y + 0.5 - cy) / ry;
            const double d = dx * dx + dy * dy;
            if (d > 1.0) {
                continue;
            }
            double k = 1.15 - 0.45 * (dy + 1.0) * 0.5;
            if (d > 0.7) {
                k *= 0.7;
            }
            if (plate > 0 && x % plate == 0) {
                k *= 0.8;
            }
            s.Put(frame, x, y, Shade(r, g, b, k));
        }
    }
}

// A head facing left: a rounded skull, jaws at the left opening by `open` pixels, an eye.
void Head(Sheet& s, int frame, int open, int r, int g, int b, uint32_t eye, uint32_t tooth)
{
    const double cx = s.fw * 0.58;
    const double cy = s.fh * 0.5;
    Ellipse(s, frame, cx, cy, s.fw * 0.42, s.fh * 0.45, r, g, b, 0);
    const int mouth_y = static_cast<int>(cy);
    const int depth = s.fw / 2;
    for (int x = 0; x < depth; ++x) {
        const int gap = open * (depth - x) / depth;
        for (int y = mouth_y - gap; y <= mouth_y + gap; ++y) {
            s.Put(frame, x, y, x == 0 || gap == 0 ? Shade(r, g, b, 0.4) : Rgba(60, 20, 24));
        }
        if (gap > 0 && x % 2 == 1) {
            s.Put(frame, x, mouth_y - gap, tooth);
            s.Put(frame, x, mouth_y + gap, tooth);
        }
    }
    s.Put(frame, static_cast<int>(s.fw * 0.55), static_cast<int>(s.fh * 0.3), eye);
}

bool WriteSheet(const std::string& root, const std::string& png, const Sheet& s)
{
    const int w = s.fw * s.frames;
    return WritePixelPng(root + "/" + png.substr(5), w, s.fh,
                         [&s, w](int x, int y) { return s.pixels[static_cast<size_t>(x + y * w)]; });
}

struct Row
{
    const char* name;
    int first_frame;
    int frame_count;
    float frame_wait;
    bool loop;
};

// The sprite file of a sheet whose rows are runs of frames in one strip.
bool WriteSpriteFile(const std::string& root, const std::string& xml_path, const std::string& png,
                     const Sheet& s, const std::vector<Row>& rows, const char* what)
{
    std::string xml = std::string("<!-- Written by make_worm_sprites: ") + what + " -->\n";
    char line[512];
    std::snprintf(line, sizeof line,
                  "<Sprite filename=\"%s\" offset_x=\"%d\" offset_y=\"%d\" default_animation=\"%s\">\n",
                  png.c_str(), s.fw / 2, s.fh / 2, rows[0].name);
    xml += line;
    for (const Row& row : rows) {
        std::snprintf(
            line, sizeof line,
            "  <RectAnimation name=\"%s\" pos_x=\"%d\" pos_y=\"0\" frame_count=\"%d\" frame_width=\"%d\" "
            "frame_height=\"%d\" frames_per_row=\"%d\" frame_wait=\"%.2f\" loop=\"%d\" />\n",
            row.name, row.first_frame * s.fw, row.frame_count, s.fw, s.fh, row.frame_count, row.frame_wait,
            row.loop ? 1 : 0);
        xml += line;
    }
    xml += "</Sprite>\n";
    std::ofstream out(root + "/" + xml_path.substr(5));
    out << xml;
    return static_cast<bool>(out) && WriteSheet(root, png, s);
}

Sheet MakeSheet(int fw, int fh, int frames)
{
    Sheet s;
    s.fw = fw;
    s.fh = fh;
    s.frames = frames;
    s.pixels.assign(static_cast<size_t>(fw * fh * frames), 0u);
    return s;
}

bool Segment(const std::string& root, const std::string& png, int w, int h, int r, int g, int b, int plate)
{
    Sheet s = MakeSheet(w, h, 1);
    Ellipse(s, 0, w * 0.5, h * 0.5, w * 0.5, h * 0.5, r, g, b, plate);
    return WriteSheet(root, png, s);
}

bool RockWorm(const std::string& root)
{
    Sheet head = MakeSheet(12, 10, 4);
    const int open[] = {0, 1, 2, 1};
    for (int f = 0; f < 4; ++f) {
        Head(head, f, open[f], 120, 104, 88, Rgba(230, 200, 80), Rgba(235, 230, 210));
    }
    return WriteSpriteFile(root, "data/entities/animals/rock_worm_head_sprite.xml",
                           "data/entities/animals/rock_worm_head.png", head, {{"eat", 0, 4, 0.08f, true}},
                           "the rock worm's head, its jaws chomping as fast as it swims.") &&
           Segment(root, "data/entities/animals/rock_worm_body.png", 10, 8, 112, 98, 84, 3) &&
           Segment(root, "data/entities/animals/rock_worm_tail.png", 8, 6, 100, 88, 76, 3);
}

bool PoolWorm(const std::string& root)
{
    Sheet head = MakeSheet(10, 7, 4);
    const int open[] = {0, 1, 1, 0};
    for (int f = 0; f < 4; ++f) {
        Head(head, f, open[f], 120, 180, 170, Rgba(250, 250, 200), Rgba(230, 240, 240));
    }
    return WriteSpriteFile(root, "data/entities/animals/pool_worm_head_sprite.xml",
                           "data/entities/animals/pool_worm_head.png", head, {{"eat", 0, 4, 0.10f, true}},
                           "the pool worm's head, its jaws working as it swims.") &&
           Segment(root, "data/entities/animals/pool_worm_body.png", 8, 5, 104, 164, 156, 0);
}

bool Dragon(const std::string& root)
{
    // Frames: 0-3 eat (chomping), 4-6 opening, 7-9 shutting, 10 open, 11 shut.
    Sheet head = MakeSheet(24, 18, 12);
    const int open[] = {1, 3, 5, 3, 1, 3, 5, 5, 3, 1, 6, 0};
    for (int f = 0; f < 12; ++f) {
        Head(head, f, open[f], 150, 40, 36, Rgba(255, 220, 60), Rgba(250, 240, 220));
        for (int x = 14; x < 20; ++x) {
            head.Put(f, x, 1 + (x - 14) / 3, Rgba(60, 30, 30));
        }
    }
    const std::vector<Row> rows = {{"eat", 0, 4, 0.06f, true},
                                   {"open_mouth", 4, 3, 0.08f, false},
                                   {"shut_mouth", 7, 3, 0.08f, false},
                                   {"mouth_open", 10, 1, 0.0f, true},
                                   {"mouth_shut", 11, 1, 0.0f, true}};
    if (!WriteSpriteFile(
            root, "data/entities/animals/boss_dragon_head_sprite.xml",
            "data/entities/animals/boss_dragon_head.png", head, rows,
            "the dragon's head: chomping through ground, opening, shutting, held open or shut.")) {
        return false;
    }
    Sheet body = MakeSheet(18, 14, 1);
    Ellipse(body, 0, 9.0, 7.0, 9.0, 7.0, 140, 36, 34, 4);
    for (int x = 4; x < 14; x += 4) {
        body.Put(0, x, 0, Rgba(70, 30, 28));
        body.Put(0, x + 1, 1, Rgba(70, 30, 28));
    }
    return WriteSheet(root, "data/entities/animals/boss_dragon_body.png", body) &&
           Segment(root, "data/entities/animals/boss_dragon_tail.png", 14, 10, 120, 32, 30, 4);
}

bool DragonShots(const std::string& root)
{
    const bool ember = WritePixelPng(root + "/entities/projectiles/bossdragon.png", 7, 7, [](int x, int y) {
        const double d = std::hypot(x - 3.0, y - 3.0);
        if (d > 3.4) {
            return 0u;
        }
        return d < 1.5 ? Rgba(255, 250, 200) : Rgba(255, static_cast<int>(200 - d * 40), 40);
    });
    const bool ray = WritePixelPng(root + "/entities/projectiles/bossdragon_ray.png", 9, 3, [](int x, int y) {
        if (y == 1) {
            return Rgba(255, 255, 220);
        }
        return x > 2 && x < 8 ? Rgba(255, 160, 60, 160) : 0u;
    });
    return ember && ray;
}

// A limb piece from its root at the left edge: a rod of the given thickness, rounded at both ends.
bool LimbPiece(const std::string& root, const std::string& png, int w, int h, int r, int g, int b)
{
    return WritePixelPng(root + "/" + png.substr(5), w, h, [=](int x, int y) {
        const double cy = h * 0.5;
        const double dy = std::fabs(y + 0.5 - cy) / cy;
        const double end = std::fmin(x + 0.5, w - x - 0.5);
        if (dy > 1.0 || (end < 1.0 && dy > 0.5)) {
            return 0u;
        }
        return Shade(r, g, b, y + 0.5 < cy ? 1.1 : 0.8);
    });
}

bool Knob(const std::string& root, const std::string& png, int d, int r, int g, int b)
{
    return WritePixelPng(root + "/" + png.substr(5), d, d, [=](int x, int y) {
        const double q = std::hypot(x + 0.5 - d * 0.5, y + 0.5 - d * 0.5) / (d * 0.5);
        return q > 1.0 ? 0u : Shade(r, g, b, 1.2 - q * 0.5);
    });
}

// A claw: a rod ending in two hooks at the right.
bool Claw(const std::string& root, const std::string& png)
{
    return WritePixelPng(root + "/" + png.substr(5), 12, 5, [](int x, int y) {
        if (y == 2 && x < 10) {
            return Rgba(180, 186, 196);
        }
        if ((x >= 9 && (y == 0 || y == 4)) || (x == 11 && (y == 1 || y == 3))) {
            return Rgba(220, 224, 230);
        }
        return 0u;
    });
}

// A body of cells: a rounded riveted hull with a dark eye slit.
bool Hull(const std::string& root, const std::string& png, int w, int h)
{
    return WritePixelPng(root + "/" + png.substr(5), w, h, [=](int x, int y) {
        const double dx = (x + 0.5 - w * 0.5) / (w * 0.5);
        const double dy = (y + 0.5 - h * 0.5) / (h * 0.5);
        if (dx * dx + dy * dy * 0.6 > 1.0) {
            return 0u;
        }
        if (y == h / 3 && std::fabs(dx) < 0.4) {
            return Rgba(40, 220, 255);
        }
        if ((x + y) % 5 == 0 && std::fabs(dy) < 0.7) {
            return Rgba(120, 126, 136);
        }
        return Shade(170, 176, 186, 1.1 - dy * 0.3);
    });
}

bool Limbs(const std::string& root)
{
    return LimbPiece(root, "data/entities/animals/stilt_leg_upper.png", 20, 3, 150, 156, 168) &&
           LimbPiece(root, "data/entities/animals/stilt_leg_lower.png", 20, 2, 130, 136, 148) &&
           Knob(root, "data/entities/animals/stilt_joint.png", 4, 200, 120, 60) &&
           Claw(root, "data/entities/animals/stilt_claw.png") &&
           Hull(root, "data/entities/animals/stilt_walker_body.png", 14, 9) &&
           LimbPiece(root, "data/entities/animals/colossus_leg_upper.png", 40, 6, 120, 126, 140) &&
           LimbPiece(root, "data/entities/animals/colossus_leg_lower.png", 40, 4, 104, 110, 124) &&
           Knob(root, "data/entities/animals/colossus_joint.png", 8, 210, 90, 50) &&
           Hull(root, "data/entities/animals/limb_colossus_body.png", 30, 18);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_worm_sprites <data folder>\n");
        return 1;
    }
    const std::string root = argv[1];
    return RockWorm(root) && PoolWorm(root) && Dragon(root) && DragonShots(root) && Limbs(root) ? 0 : 1;
}
