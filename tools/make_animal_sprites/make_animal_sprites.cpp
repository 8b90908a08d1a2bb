// Draws the first creatures of the world, each as a sprite sheet (one row of frames per animation,
// facing right, feet on the frame's bottom row) and the sprite file that names the rows:
//   grazer:       a small long-eared grass eater, 16 x 12 a frame;
//   cave_brute:   a hunched, club-armed cave dweller, 14 x 20;
//   spear_hunter: a lean cave dweller with a spear, 14 x 20;
//   wand_hunter:  a crimson-robed cave dweller who fires the wand it carries, 14 x 20.
// The simpler creatures have a few rows each, the frames of one row played in a loop:
//   minnow:       a small brown fish, 8 x 5 (stand: its tail beating);
//   shoal_fish:   a silver fish with a dark stripe, 10 x 5 (stand);
//   wall_crawler: a flat many-legged crawler, 9 x 6 (stand, walk, attack);
//   plodder:      a shelled slow walker, 12 x 10 (stand, walk, jump_up, jump_fall, land);
//   dusk_moth:    a grey-violet moth, 7 x 6 (stand: its wings beating);
//   sheep_fly, sheep_bat: the two woolly forms of a polymorph, 14 x 12, one with feathered wings, one
//                 with a bat's dark skin wings (the full rows, the wings beating with the stride);
//   sentry:       a stone block with a glowing slit eye, 12 x 12 (stand: the eye glowing), beside its
//                 turning gun (sentry_gun.png, 11 x 5) and its laser sight's beam (laser_sight.png, 8 x 1);
// the wisp's body picture (wisp.png, 9 x 13, the cells of a physics body, no sheet), and the wand
// ghost's one picture (wand_ghost.png, 9 x 11: a hooded pale shape with a ragged hem, no sheet).
// The full rows: stand, walk, run, attack, jump_prepare (sends "jump_start" on its last frame), jump_up,
// jump_fall, land, alert, eat, lower_head, raise_head, pee, poop, and attack_ranged for the hunter. It
// also draws the hunter's spear (spear.png, 9 x 3), and for each creature the progress page's icon
// (ui_gfx/animal_icons/<name>.png, 16 x 16: its first standing frame, fitted and centred). The grazer's
// sheet has a UV source image beside it (grazer_uv_src.png: the sheet with its body points painted in),
// from which make_sprite_uv_maps makes the UV map its stains need. Output is deterministic.
//
//   make_animal_sprites <data folder>

#include "common/pixel_png.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

namespace {

struct Pose
{
    int stride = 0;       // how far the legs are apart, signed: the front leg's step
    int lower = 0;        // the body lowered by this many pixels
    int head_down = 0;    // the head bowed towards the ground
    int arm = 0;          // the arm's swing: 0 rest, 1 raised, 2 struck forward
    bool ears_up = false; // alert
    bool squat = false;   // relieving itself
};

struct Animation
{
    const char* name;
    int frames;
    float frame_wait;
    bool loop;
    const char* next;
    Pose (*pose)(int i, int n);
    const char* event = nullptr;
    int event_frame = 0;
};

int Swing(int i, int n, double amplitude)
{
    return static_cast<int>(std::lround(amplitude * std::sin(6.2831853 * i / n)));
}

Pose Stand(int i, int)
{
    return {0, i % 4 == 3 ? 1 : 0, 0, 0, false, false};
}
Pose Walk(int i, int n)
{
    return {Swing(i, n, 2.0), i % 3 == 1 ? 1 : 0, 0, 0, false, false};
}
Pose Run(int i, int n)
{
    return {Swing(i, n, 3.0), i % 2, 0, 0, false, false};
}
Pose Attack(int i, int)
{
    return {1, i == 2 ? 1 : 0, i == 2 ? 1 : 0, i == 0 ? 0 : (i == 1 ? 1 : 2), false, false};
}
Pose JumpPrepare(int i, int)
{
    return {0, 1 + i / 2, 0, 0, false, false};
}
Pose JumpUp(int, int)
{
    return {2, 0, 0, 1, false, false};
}
Pose JumpFall(int, int)
{
    return {-1, 0, 0, 1, false, false};
}
Pose Land(int i, int)
{
    return {0, 2 - i, 0, 0, false, false};
}
Pose Alert(int i, int)
{
    return {0, 0, 0, 1, true, i % 2 == 0};
}
Pose Eat(int i, int)
{
    return {0, 0, 3 + i % 2, 0, false, false};
}
Pose LowerHead(int i, int)
{
    return {0, 0, 1 + i, 0, false, false};
}
Pose RaiseHead(int i, int)
{
    return {0, 0, 2 - i, 0, false, false};
}
Pose Squat(int i, int)
{
    return {0, 1 + i % 2, 0, 0, false, true};
}
Pose Throw(int i, int)
{
    return {1, 0, 0, i < 2 ? 1 : 2, false, false};
}

const Animation kAnimations[] = {
    {"stand", 4, 0.20f, true, nullptr, Stand},
    {"walk", 6, 0.10f, true, nullptr, Walk},
    {"run", 6, 0.07f, true, nullptr, Run},
    {"attack", 4, 0.08f, false, "stand", Attack},
    {"jump_prepare", 4, 0.08f, false, nullptr, JumpPrepare, "jump_start", 3},
    {"jump_up", 2, 0.12f, true, nullptr, JumpUp},
    {"jump_fall", 2, 0.12f, true, nullptr, JumpFall},
    {"land", 3, 0.07f, false, "stand", Land},
    {"alert", 4, 0.10f, false, "stand", Alert},
    {"eat", 2, 0.15f, true, nullptr, Eat},
    {"lower_head", 2, 0.08f, false, "eat", LowerHead},
    {"raise_head", 2, 0.08f, false, "stand", RaiseHead},
    {"pee", 2, 0.20f, true, nullptr, Squat},
    {"poop", 2, 0.20f, true, nullptr, Squat},
    {"attack_ranged", 4, 0.10f, false, "stand", Throw},
};

struct Canvas
{
    int w = 0;
    int h = 0;
    std::vector<uint32_t> pixels;
    int ox = 0; // the frame's top-left corner in the sheet
    int oy = 0;
    int fw = 0;
    int fh = 0;

    void Put(int x, int y, uint32_t colour)
    {
        if (x < 0 || y < 0 || x >= fw || y >= fh) {
            return;
        }
        pixels[static_cast<size_t>(ox + x + (oy + y) * w)] = colour;
    }
    void Box(int x0, int y0, int x1, int y1, uint32_t colour)
    {
        for (int y = y0; y <= y1; ++y) {
            for (int x = x0; x <= x1; ++x) {
                Put(x, y, colour);
            }
        }
    }
};

struct Creature
{
    const char* name;
    const char* folder;
    int fw;
    int fh;
    bool ranged;
    void (*draw)(Canvas& c, const Pose& p);
    // The rows of the sheet; null: the full table.
    const Animation* animations = nullptr;
    int animation_count = 0;
    // Paints the body points of the sheet's UV source image (the stains' UV map is made from it); null:
    // the creature takes no stains.
    void (*uv_points)(Canvas& c, const Pose& p) = nullptr;
};

// The grazer: a soft brown body on four thin legs, a pale belly, long ears, a short tail.
void DrawGrazer(Canvas& c, const Pose& p)
{
    const uint32_t fur = Rgba(150, 112, 70);
    const uint32_t dark = Rgba(104, 76, 46);
    const uint32_t belly = Rgba(214, 190, 150);
    const uint32_t eye = Rgba(24, 18, 14);
    const int base = c.fh - 1;
    const int body_top = base - 7 + p.lower;
    c.Box(3, body_top, 11, body_top + 3, fur);
    c.Box(4, body_top + 3, 10, body_top + 3, belly);
    const int front = p.squat ? 0 : p.stride;
    c.Box(10 + front / 2, body_top + 4, 10 + front / 2, base, dark);
    c.Box(9 - front / 2, body_top + 4, 9 - front / 2, base, fur);
    c.Box(4 - front / 2, body_top + 4, 4 - front / 2, base, dark);
    c.Box(5 + front / 2, body_top + 4, 5 + front / 2, base, fur);
    c.Box(1, body_top, 2, body_top, dark); // tail
    const int head_y = body_top - 2 + p.head_down;
    c.Box(11, head_y, 14, head_y + 2, fur);
    c.Put(15, head_y + 2, dark); // nose
    c.Put(13, head_y, eye);
    const int ear = p.ears_up ? 3 : 2;
    c.Box(11, head_y - ear, 11, head_y - 1, dark);
    c.Box(12, head_y - ear + (p.ears_up ? 0 : 1), 12, head_y - 1, fur);
}

// The grazer's body points: the root in pure green mid-body, the head, the front and hind feet, the tail.
void GrazerUVPoints(Canvas& c, const Pose& p)
{
    const int base = c.fh - 1;
    const int body_top = base - 7 + p.lower;
    const int front = p.squat ? 0 : p.stride;
    const int head_y = body_top - 2 + p.head_down;
    c.Put(7, body_top + 1, Rgba(0, 255, 0));
    c.Put(12, head_y + 1, Rgba(0, 0, 255));
    c.Put(10 + front / 2, base, Rgba(255, 0, 0));
    c.Put(4 - front / 2, base, Rgba(255, 0, 255));
    c.Put(1, body_top, Rgba(255, 255, 0));
}

void DrawFolk(Canvas& c, const Pose& p, uint32_t skin, uint32_t cloth, uint32_t hair, bool heavy)
{
    const uint32_t dark = Rgba(40, 30, 26);
    const uint32_t eye = Rgba(230, 210, 90);
    const int base = c.fh - 1;
    const int hip = base - 6 + p.lower;
    c.Box(6 + p.stride, hip + 1, 7 + p.stride, base, dark);
    c.Box(5 - p.stride, hip + 1, 6 - p.stride, base, cloth);
    const int shoulder = hip - (heavy ? 7 : 8) + p.head_down / 2;
    c.Box(heavy ? 3 : 4, shoulder, heavy ? 9 : 8, hip, cloth);
    const int head_x = (heavy ? 8 : 7) + p.head_down / 2;
    const int head_y = shoulder - 4 + p.head_down;
    c.Box(head_x - 2, head_y, head_x + 1, head_y + 3, skin);
    c.Box(head_x - 2, head_y, head_x + 1, head_y, hair);
    c.Put(head_x + 1, head_y + 1, eye);
    if (p.ears_up) {
        c.Put(head_x - 1, head_y - 1, hair);
    }
    // The arm: at rest down the side, raised above the head, or struck forward.
    if (p.arm == 0) {
        c.Box(heavy ? 10 : 9, shoulder + 1, heavy ? 10 : 9, hip, skin);
    } else if (p.arm == 1) {
        c.Box(heavy ? 9 : 8, shoulder - 4, heavy ? 10 : 9, shoulder, skin);
    } else {
        c.Box(heavy ? 10 : 9, shoulder + 1, 13, shoulder + 2, skin);
    }
}

void DrawBrute(Canvas& c, const Pose& p)
{
    DrawFolk(c, p, Rgba(150, 120, 96), Rgba(92, 70, 52), Rgba(60, 44, 30), true);
    const uint32_t club = Rgba(110, 82, 50);
    const int base = c.fh - 1;
    const int hip = base - 6 + p.lower;
    const int shoulder = hip - 7 + p.head_down / 2;
    if (p.arm == 0) {
        c.Box(11, hip - 2, 12, hip + 2, club);
    } else if (p.arm == 1) {
        c.Box(9, shoulder - 8, 11, shoulder - 5, club);
    } else {
        c.Box(12, shoulder - 1, 13, shoulder + 4, club);
    }
}

void DrawHunter(Canvas& c, const Pose& p)
{
    DrawFolk(c, p, Rgba(176, 140, 108), Rgba(70, 86, 60), Rgba(30, 26, 22), false);
    const uint32_t shaft = Rgba(170, 140, 90);
    const uint32_t tip = Rgba(200, 200, 210);
    const int base = c.fh - 1;
    const int hip = base - 6 + p.lower;
    const int shoulder = hip - 8 + p.head_down / 2;
    if (p.arm == 1) {
        c.Box(2, shoulder - 4, 11, shoulder - 4, shaft);
        c.Put(12, shoulder - 4, tip);
    } else if (p.arm == 0) {
        c.Box(10, shoulder - 6, 10, hip + 2, shaft);
        c.Put(10, shoulder - 7, tip);
    }
}

// The wand hunter: a cave dweller in a crimson robe with grey hair and a pale sash; what it fires is the
// wand it carries, drawn in its hand by the item itself.
void DrawWandHunter(Canvas& c, const Pose& p)
{
    DrawFolk(c, p, Rgba(168, 150, 128), Rgba(128, 40, 44), Rgba(196, 196, 186), false);
    const int hip = c.fh - 7 + p.lower;
    c.Box(4, hip - 2, 8, hip - 2, Rgba(214, 206, 180));
}

// [SECTION] The simpler creatures: Pose.stride is the frame's phase (0 .. frames - 1).

Pose Phase(int i, int)
{
    return {i, 0, 0, 0, false, false};
}
Pose Strike(int i, int)
{
    return {i, 0, 0, 2, false, false};
}

const Animation kFishRows[] = {{"stand", 4, 0.10f, true, nullptr, Phase}};
const Animation kCrawlerRows[] = {
    {"stand", 2, 0.30f, true, nullptr, Phase},
    {"walk", 4, 0.08f, true, nullptr, Phase},
    {"attack", 3, 0.08f, false, "walk", Strike},
};
const Animation kPlodderRows[] = {
    {"stand", 2, 0.40f, true, nullptr, Phase},   {"walk", 4, 0.16f, true, nullptr, Phase},
    {"jump_up", 1, 0.12f, true, nullptr, Phase}, {"jump_fall", 1, 0.12f, true, nullptr, Phase},
    {"land", 1, 0.10f, false, "stand", Phase},
};
const Animation kMothRows[] = {{"stand", 3, 0.06f, true, nullptr, Phase}};
const Animation kSentryRows[] = {{"stand", 4, 0.25f, true, nullptr, Phase}};

// The sentry: a squat block of dressed stone on a wider foot, banded with bronze, with a slit eye that
// glows brighter and dimmer; its gun is a sprite of its own that turns on the block's top.
void DrawSentry(Canvas& c, const Pose& p)
{
    const uint32_t stone = Rgba(128, 122, 112);
    const uint32_t shade = Rgba(92, 88, 82);
    const uint32_t bronze = Rgba(150, 110, 56);
    const int glow = p.stride % 2 == 0 ? 255 : (p.stride == 1 ? 200 : 160);
    c.Box(0, c.fh - 2, c.fw - 1, c.fh - 1, shade);
    c.Box(2, 2, c.fw - 3, c.fh - 3, stone);
    c.Box(2, 2, c.fw - 3, 2, shade);
    c.Box(2, c.fh - 4, c.fw - 3, c.fh - 4, bronze);
    c.Box(4, 5, c.fw - 5, 5, Rgba(glow, 48, 32));
    c.Box(5, 0, c.fw - 6, 1, bronze);
}

// A fish facing right: body, a tail that beats with the phase, an eye.
void DrawFish(Canvas& c, int phase, uint32_t body, uint32_t back, uint32_t stripe, bool striped)
{
    const int tail = phase % 2 == 0 ? 0 : (phase == 1 ? -1 : 1);
    c.Box(2, 1, c.fw - 2, 3, body);
    c.Box(3, 1, c.fw - 3, 1, back);
    c.Put(c.fw - 1, 2, body);
    c.Put(0, 2 + tail, back);
    c.Box(1, 1 + (tail < 0 ? 0 : 1), 1, 2 + (tail > 0 ? 1 : 0), back);
    if (striped) {
        c.Box(3, 2, c.fw - 3, 2, stripe);
    }
    c.Put(c.fw - 3, 2, Rgba(16, 16, 20));
}

void DrawMinnow(Canvas& c, const Pose& p)
{
    DrawFish(c, p.stride, Rgba(150, 120, 70), Rgba(100, 80, 50), 0u, false);
}

void DrawShoalFish(Canvas& c, const Pose& p)
{
    DrawFish(c, p.stride, Rgba(196, 206, 214), Rgba(120, 138, 156), Rgba(54, 64, 84), true);
}

// The crawler: a low dark carapace with legs that ripple as it goes; it rears its mandibles to strike.
void DrawCrawler(Canvas& c, const Pose& p)
{
    const uint32_t shell = Rgba(70, 44, 60);
    const uint32_t rim = Rgba(128, 70, 86);
    const uint32_t leg = Rgba(40, 26, 34);
    const int base = c.fh - 1;
    c.Box(1, base - 3, 7, base - 2, shell);
    c.Box(2, base - 4, 6, base - 4, rim);
    for (int x = 1; x <= 7; x += 2) {
        c.Put(x + ((x / 2 + p.stride) % 2), base, leg);
        c.Put(x, base - 1, leg);
    }
    const bool rear = p.arm == 2 && p.stride == 1;
    c.Put(8, base - (rear ? 4 : 2), rim);
    c.Put(8, base - (rear ? 5 : 3), leg);
    c.Put(6, base - 3, Rgba(230, 200, 90)); // eye
}

// The plodder: a domed shell on stubby legs, a blunt head in front.
void DrawPlodder(Canvas& c, const Pose& p)
{
    const uint32_t shell = Rgba(92, 110, 70);
    const uint32_t plate = Rgba(124, 142, 88);
    const uint32_t skin = Rgba(150, 130, 100);
    const int base = c.fh - 1;
    const int step = p.stride % 2;
    c.Box(2, base - 6, 8, base - 2, shell);
    c.Box(3, base - 7, 7, base - 7, shell);
    c.Box(4, base - 5, 6, base - 4, plate);
    c.Box(2 + step, base - 1, 3 + step, base, skin);
    c.Box(7 - step, base - 1, 8 - step, base, skin);
    c.Box(9, base - 4, 11, base - 2, skin);
    c.Put(10, base - 4, Rgba(20, 20, 16));
}

// The moth: a small body under two wings that beat up and down.
void DrawMoth(Canvas& c, const Pose& p)
{
    const uint32_t wing = Rgba(150, 132, 170);
    const uint32_t vein = Rgba(96, 84, 116);
    const uint32_t body = Rgba(70, 60, 70);
    c.Box(2, 3, 4, 3, body);
    c.Put(5, 3, body);
    const int lift = p.stride == 0 ? -2 : (p.stride == 1 ? 0 : 1);
    c.Box(1, 3 + lift, 4, 2 + lift + 1, wing);
    c.Put(2, 3 + lift, vein);
    c.Put(6, 2, vein); // feeler
}

// A woolly sheep on four short legs, a dark face, wings on its back that beat with the stride: feathered
// and white, or a bat's dark skin.
void DrawSheep(Canvas& c, const Pose& p, bool bat)
{
    const uint32_t wool = bat ? Rgba(196, 190, 200) : Rgba(236, 232, 220);
    const uint32_t shade = bat ? Rgba(150, 144, 158) : Rgba(196, 190, 176);
    const uint32_t face = Rgba(52, 44, 40);
    const uint32_t wing = bat ? Rgba(70, 52, 70) : Rgba(206, 222, 240);
    const uint32_t wing_edge = bat ? Rgba(40, 26, 40) : Rgba(120, 136, 168);
    const int base = c.fh - 1;
    const int body_top = base - 6 + p.lower;
    c.Box(2, body_top, 10, body_top + 3, wool);
    c.Box(3, body_top + 3, 9, body_top + 3, shade);
    const int front = p.squat ? 0 : p.stride;
    c.Box(9 + front / 2, body_top + 4, 9 + front / 2, base, face);
    c.Box(3 - front / 2, body_top + 4, 3 - front / 2, base, face);
    const int head_y = body_top - 1 + p.head_down;
    c.Box(10, head_y, 12, head_y + 2, face);
    c.Put(12, head_y, Rgba(230, 220, 120)); // eye
    c.Put(10, head_y - 1, shade);           // ear
    // The wings: raised, level or lowered as the stride swings.
    const int lift = p.stride > 0 ? -3 : (p.stride < 0 ? 0 : -1);
    c.Box(3, body_top - 2 + lift, 7, body_top - 2 + lift, wing_edge);
    c.Box(4, body_top - 1 + lift, 8, body_top - 1 + lift, wing);
    c.Box(5, body_top + lift, 7, body_top + lift, wing);
    if (bat) {
        c.Put(3, body_top + lift, wing_edge); // the skin wing's claw
    }
}

void DrawFlyingSheep(Canvas& c, const Pose& p)
{
    DrawSheep(c, p, false);
}

void DrawBatSheep(Canvas& c, const Pose& p)
{
    DrawSheep(c, p, true);
}

const Creature kCreatures[] = {
    {"grazer", "data/entities/animals/grazer", 16, 12, false, DrawGrazer, nullptr, 0, GrazerUVPoints},
    {"cave_brute", "data/entities/animals/cave_brute", 14, 20, false, DrawBrute},
    {"spear_hunter", "data/entities/animals/spear_hunter", 14, 20, true, DrawHunter},
    {"minnow", "data/entities/animals/minnow", 8, 5, false, DrawMinnow, kFishRows, 1},
    {"shoal_fish", "data/entities/animals/shoal_fish", 10, 5, false, DrawShoalFish, kFishRows, 1},
    {"wall_crawler", "data/entities/animals/wall_crawler", 9, 6, false, DrawCrawler, kCrawlerRows, 3},
    {"plodder", "data/entities/animals/plodder", 12, 10, false, DrawPlodder, kPlodderRows, 5},
    {"dusk_moth", "data/entities/animals/dusk_moth", 7, 6, false, DrawMoth, kMothRows, 1},
    {"sheep_fly", "data/entities/animals/sheep_fly", 14, 12, false, DrawFlyingSheep},
    {"sheep_bat", "data/entities/animals/sheep_bat", 14, 12, false, DrawBatSheep},
    {"wand_hunter", "data/entities/animals/wand_hunter", 14, 20, false, DrawWandHunter},
    {"sentry", "data/entities/animals/sentry", 12, 12, false, DrawSentry, kSentryRows, 1},
};

// The creature's first standing frame scaled down (nearest pixel) to fit 16 x 16, centred, feet down.
bool WriteIcon(const std::string& root, const Creature& creature, const Canvas& canvas)
{
    constexpr int kIcon = 16;
    const float scale =
        std::min(1.0f, static_cast<float>(kIcon) / static_cast<float>(std::max(creature.fw, creature.fh)));
    const int w = static_cast<int>(static_cast<float>(creature.fw) * scale);
    const int h = static_cast<int>(static_cast<float>(creature.fh) * scale);
    const int left = (kIcon - w) / 2;
    const int top = kIcon - h;
    const std::string file = root + "/ui_gfx/animal_icons/" + creature.name + ".png";
    return WritePixelPng(file, kIcon, kIcon, [&](int x, int y) -> uint32_t {
        if (x < left || x >= left + w || y < top) {
            return 0u;
        }
        const int fx = std::min(creature.fw - 1, static_cast<int>(static_cast<float>(x - left) / scale));
        const int fy = std::min(creature.fh - 1, static_cast<int>(static_cast<float>(y - top) / scale));
        return canvas.pixels[static_cast<size_t>(fx + fy * canvas.w)];
    });
}

// The creature's body points in every frame of the sheet, in an image of its size beside it.
bool WriteUVSource(const std::string& root, const Creature& creature, const Animation* animations, int rows,
                   Canvas canvas)
{
    // Only the points: the sheet's own pixels would read as points too.
    std::fill(canvas.pixels.begin(), canvas.pixels.end(), 0u);
    for (int row = 0; row < rows; ++row) {
        const Animation& a = animations[row];
        for (int i = 0; i < a.frames; ++i) {
            canvas.ox = i * creature.fw;
            canvas.oy = row * creature.fh;
            creature.uv_points(canvas, a.pose(i, a.frames));
        }
    }
    const std::string file = root + "/" + std::string(creature.folder).substr(5) + "_uv_src.png";
    return WritePixelPng(file, canvas.w, canvas.h, [&canvas](int x, int y) {
        return canvas.pixels[static_cast<size_t>(x + y * canvas.w)];
    });
}

bool WriteCreature(const std::string& root, const Creature& creature)
{
    const Animation* animations = creature.animations ? creature.animations : kAnimations;
    const int rows = creature.animations ? creature.animation_count
                                         : static_cast<int>(sizeof(kAnimations) / sizeof(kAnimations[0]));
    Canvas canvas;
    canvas.w = creature.fw * 6;
    canvas.h = creature.fh * rows;
    canvas.fw = creature.fw;
    canvas.fh = creature.fh;
    canvas.pixels.assign(static_cast<size_t>(canvas.w * canvas.h), 0u);
    std::string xml = std::string("<!-- Written by make_animal_sprites: the ") + creature.name +
                      "'s rows in its sheet, feet at the frame's bottom centre. -->\n";
    const std::string png = std::string(creature.folder) + ".png";
    char line[512];
    std::snprintf(line, sizeof line,
                  "<Sprite filename=\"%s\" offset_x=\"%d\" offset_y=\"%d\" default_animation=\"stand\">\n",
                  png.c_str(), creature.fw / 2, creature.fh - 1);
    xml += line;
    for (int row = 0; row < rows; ++row) {
        const Animation& a = animations[row];
        for (int i = 0; i < a.frames; ++i) {
            canvas.ox = i * creature.fw;
            canvas.oy = row * creature.fh;
            creature.draw(canvas, a.pose(i, a.frames));
        }
        std::snprintf(
            line, sizeof line,
            "  <RectAnimation name=\"%s\" pos_x=\"0\" pos_y=\"%d\" frame_count=\"%d\" frame_width=\"%d\" "
            "frame_height=\"%d\" frames_per_row=\"%d\" frame_wait=\"%.2f\" loop=\"%d\"%s%s%s",
            a.name, row * creature.fh, a.frames, creature.fw, creature.fh, a.frames, a.frame_wait,
            a.loop ? 1 : 0, a.next ? " next_animation=\"" : "", a.next ? a.next : "", a.next ? "\"" : "");
        xml += line;
        if (a.event) {
            std::snprintf(line, sizeof line,
                          ">\n    <Event frame=\"%d\" name=\"%s\" />\n  </RectAnimation>\n", a.event_frame,
                          a.event);
            xml += line;
        } else {
            xml += " />\n";
        }
    }
    xml += "</Sprite>\n";
    if (!WritePixelPng(root + "/" + png.substr(5), canvas.w, canvas.h, [&canvas](int x, int y) {
            return canvas.pixels[static_cast<size_t>(x + y * canvas.w)];
        })) {
        return false;
    }
    if (creature.uv_points && !WriteUVSource(root, creature, animations, rows, canvas)) {
        return false;
    }
    std::ofstream out(root + "/" + std::string(creature.folder).substr(5) + "_sprite.xml");
    out << xml;
    return static_cast<bool>(out) && WriteIcon(root, creature, canvas);
}

// The spear: a pale shaft with a stone tip, pointing right.
bool WriteSpear(const std::string& root)
{
    return WritePixelPng(root + "/entities/projectiles/spear.png", 9, 3, [](int x, int y) -> uint32_t {
        if (y == 1 && x < 7) {
            return Rgba(170, 140, 90);
        }
        if (x >= 7 || (x == 6 && y != 1)) {
            return Rgba(190, 190, 200);
        }
        return 0u;
    });
}

// The wisp's body: a pale teardrop of cells, widest low down, with a bright core.
bool WriteWisp(const std::string& root)
{
    return WritePixelPng(root + "/entities/animals/wisp.png", 9, 13, [](int x, int y) -> uint32_t {
        const float cx = 4.0f;
        const float half =
            y < 8 ? 1.0f + static_cast<float>(y) * 0.45f : 4.4f - static_cast<float>(y - 8) * 0.7f;
        const float d = std::fabs(static_cast<float>(x) - cx);
        if (d > half) {
            return 0u;
        }
        if (d < 1.2f && y >= 6 && y <= 9) {
            return Rgba(236, 244, 255);
        }
        return d > half - 1.0f ? Rgba(140, 170, 210) : Rgba(190, 212, 240);
    });
}

// The wand ghost: a round hood over a body that narrows into three ragged tails, pale violet with a
// darker rim, two dark eyes looking right and a faint glow at its heart.
bool WriteWandGhost(const std::string& root)
{
    return WritePixelPng(root + "/entities/animals/wand_ghost.png", 9, 11, [](int x, int y) -> uint32_t {
        const float dx = static_cast<float>(x) - 4.0f;
        const float dy = static_cast<float>(y) - 4.0f;
        const bool hood = y <= 4 && dx * dx + dy * dy <= 16.5f;
        const bool body = y > 4 && y <= 8 && std::fabs(dx) <= 4.0f - static_cast<float>(y - 5) * 0.35f;
        const bool tail = y > 8 && (x == 1 || x == 4 || x == 7) && !(y == 10 && x == 4);
        if (!hood && !body && !tail) {
            return 0u;
        }
        if (y == 3 && (x == 5 || x == 7)) {
            return Rgba(40, 24, 64);
        }
        if (y == 6 && x >= 3 && x <= 5) {
            return Rgba(250, 236, 255);
        }
        const bool rim = y == 0 || x == 0 || x == 8 || tail;
        return rim ? Rgba(150, 128, 200) : Rgba(214, 204, 244);
    });
}

// The sentry's gun, pointing right from its pivot (two pixels in, mid-height): a bronze housing and a
// dark barrel with a pale muzzle ring.
bool WriteSentryGun(const std::string& root)
{
    return WritePixelPng(root + "/entities/animals/sentry_gun.png", 11, 5, [](int x, int y) -> uint32_t {
        if (x <= 4 && y >= 0 && y <= 4) {
            return (x == 0 || y == 0 || y == 4) ? Rgba(110, 80, 40) : Rgba(150, 110, 56);
        }
        if (y >= 1 && y <= 3 && x <= 9) {
            return y == 2 ? Rgba(40, 40, 46) : Rgba(70, 70, 78);
        }
        if (x == 10 && y >= 1 && y <= 3) {
            return Rgba(190, 184, 170);
        }
        return 0u;
    });
}

// The laser sight's beam: one row of hot red, towards magenta so that it stands out against a sunset
// sky too, stretched to the beam's length.
bool WriteLaserSight(const std::string& root)
{
    return WritePixelPng(root + "/entities/animals/laser_sight.png", 8, 1,
                         [](int, int) -> uint32_t { return Rgba(255, 24, 72); });
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_animal_sprites <data folder>\n");
        return 1;
    }
    const std::string root = argv[1];
    for (const Creature& creature : kCreatures) {
        if (!WriteCreature(root, creature)) {
            return 1;
        }
    }
    return WriteSpear(root) && WriteWisp(root) && WriteWandGhost(root) && WriteSentryGun(root) &&
                   WriteLaserSight(root)
               ? 0
               : 1;
}
