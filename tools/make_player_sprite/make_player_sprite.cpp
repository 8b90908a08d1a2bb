// Draws the player: a small hooded figure 12 x 20 pixels a frame, feet on the frame's bottom row, facing
// right. Each animation is one row of player.png; player_sprite.xml names the rows (stand, walk, run,
// jump_up, jump_fall, land, the kicks, the throws, eating, lowering and raising the head, the crouched
// forms, and the intro's sleeping curl and standing up from it); the throws send "throw_release" at
// their release frame, the walk and the run "footstep_left" and "footstep_right" as each foot comes
// down (crouched, the player creeps without a sound). It also draws the aiming reticle
// (aiming_reticle.png, 7 x 7) and the sheet's UV source image (player_uv_src.png: the sheet with its
// body points painted in, from which make_sprite_uv_maps makes the stains' UV map). Output is
// deterministic.
//
//   make_player_sprite <output folder>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <stb/stb_image_write.h>
#include <string>
#include <vector>

namespace {

constexpr int kFrameW = 12;
constexpr int kFrameH = 20;
constexpr int kMaxFrames = 8;

uint32_t Rgba(int r, int g, int b)
{
    return static_cast<uint32_t>(r) | (static_cast<uint32_t>(g) << 8) | (static_cast<uint32_t>(b) << 16) |
           0xFF000000u;
}

const uint32_t kCloak = Rgba(70, 62, 120);
const uint32_t kCloakDark = Rgba(48, 42, 88);
const uint32_t kFace = Rgba(226, 190, 150);
const uint32_t kBoots = Rgba(60, 40, 28);
const uint32_t kEye = Rgba(20, 20, 30);

// The pose of one frame: how far each foot is ahead (pixels), how much the body is lowered, and whether
// the arms are raised.
struct Pose
{
    int front_foot = 0;
    int back_foot = 0;
    int lower = 0;
    bool arms_up = false;
    // A leg kicked forward, this many pixels up from the feet (0: none).
    int kick_height = 0;
    // The head bowed this many pixels forward (eating, lowering the head).
    int head_forward = 0;
};

struct Animation
{
    const char* name;
    int frames;
    float frame_wait;
    bool loop;
    const char* next;
    bool crouched;
    // Pose of frame i of n.
    Pose (*pose)(int i, int n);
    // The named event the animation sends, at its frame; none when null.
    const char* event = nullptr;
    int event_frame = 0;
    // A step sound as each foot comes down (the frames where the body dips), over the ground beneath.
    bool steps = false;
};

// The frames of a walk or run of n frames at which the front and the back foot come down.
constexpr int kLeftStepFrame = 1;
int RightStepFrame(int n)
{
    return n / 2 + kLeftStepFrame;
}

Pose Stand(int i, int /*n*/)
{
    return {0, 0, i % 4 == 3 ? 1 : 0, false};
}
Pose Walk(int i, int n)
{
    const float phase = 6.2831853f * static_cast<float>(i) / static_cast<float>(n);
    const int swing = static_cast<int>(std::lround(2.0 * std::sin(phase)));
    return {swing, -swing, (i % 3 == 1) ? 1 : 0, false};
}
Pose Run(int i, int n)
{
    const float phase = 6.2831853f * static_cast<float>(i) / static_cast<float>(n);
    const int swing = static_cast<int>(std::lround(3.0 * std::sin(phase)));
    return {swing, -swing, (i % 2 == 1) ? 1 : 0, true};
}
Pose JumpUp(int /*i*/, int /*n*/)
{
    return {2, -1, 0, true};
}
Pose JumpFall(int i, int /*n*/)
{
    return {1, -2, 0, i % 2 == 0};
}
Pose Land(int i, int /*n*/)
{
    return {1, -1, 2 - i, false};
}

Pose Kick(int i, int /*n*/)
{
    const int heights[] = {1, 3, 5, 4, 1};
    return {0, -1, 0, false, heights[i % 5], 0};
}
Pose KickAlt(int i, int /*n*/)
{
    const int heights[] = {2, 6, 7, 5, 2};
    return {0, -1, 1, true, heights[i % 5], 0};
}
Pose Throw(int i, int /*n*/)
{
    return {1, -1, 0, i >= 1 && i <= 2, 0, 0};
}
Pose Eat(int i, int /*n*/)
{
    return {0, 0, 0, false, 0, 1 + i % 2};
}
Pose LowerHead(int i, int /*n*/)
{
    return {0, 0, 0, false, 0, i};
}
Pose RaiseHead(int i, int /*n*/)
{
    return {0, 0, 0, false, 0, 1 - i};
}
// Curled up low, head on the knees, breathing.
Pose Sleep(int i, int /*n*/)
{
    return {0, 0, 6 + i % 2, false, 0, 2};
}
// From the sleeping curl up to standing: the body rises first, then the head.
Pose StandUp(int i, int n)
{
    const int rest = n - 1 - i;
    return {0, 0, rest * 6 / (n - 1), false, 0, rest * 2 / (n - 1)};
}

const Animation kAnimations[] = {
    {"stand", 4, 0.2f, true, "", false, Stand},
    {"walk", 6, 0.1f, true, "", false, Walk, nullptr, 0, true},
    {"run", 6, 0.07f, true, "", false, Run, nullptr, 0, true},
    {"jump_up", 2, 0.12f, true, "", false, JumpUp},
    {"jump_fall", 2, 0.12f, true, "", false, JumpFall},
    {"land", 3, 0.07f, false, "stand", false, Land},
    {"stand_crouched", 4, 0.2f, true, "", true, Stand},
    {"walk_crouched", 6, 0.12f, true, "", true, Walk},
    {"run_crouched", 6, 0.09f, true, "", true, Run},
    {"kick", 5, 0.06f, false, "stand", false, Kick},
    {"kick_alt", 5, 0.06f, false, "stand", false, KickAlt},
    {"kick_crouched", 5, 0.06f, false, "stand_crouched", true, Kick},
    {"kick_alt_crouched", 5, 0.06f, false, "stand_crouched", true, KickAlt},
    {"throw", 4, 0.08f, false, "stand", false, Throw, "throw_release", 2},
    {"throw_crouched", 4, 0.08f, false, "stand_crouched", true, Throw, "throw_release", 2},
    {"eat", 2, 0.15f, true, "", true, Eat},
    {"lower_head", 2, 0.08f, false, "stand_crouched", true, LowerHead},
    {"raise_head", 2, 0.08f, false, "stand", false, RaiseHead},
    {"intro_sleep", 2, 0.8f, true, "", false, Sleep},
    {"intro_stand_up", 8, 0.3f, false, "stand", false, StandUp},
};

void Put(std::vector<uint32_t>& sheet, int sheet_w, int x, int y, uint32_t color)
{
    if (x < 0 || y < 0 || x >= sheet_w || y >= static_cast<int>(sheet.size()) / sheet_w) {
        return;
    }
    sheet[static_cast<size_t>(x + y * sheet_w)] = color;
}

// The figure in the frame whose top-left corner is (ox, oy).
void DrawFigure(std::vector<uint32_t>& sheet, int sheet_w, int ox, int oy, const Pose& pose, bool crouched)
{
    const int drop = pose.lower + (crouched ? 4 : 0);
    const int head_top = 4 + drop;
    const int head_x = pose.head_forward;
    const int head_y = head_top + pose.head_forward;
    for (int y = head_y; y < head_y + 4; ++y) {
        for (int x = 4 + head_x; x < 9 + head_x; ++x) {
            const bool hood = y == head_y || x == 4 + head_x;
            Put(sheet, sheet_w, ox + x, oy + y, hood ? kCloakDark : kFace);
        }
    }
    Put(sheet, sheet_w, ox + 7 + head_x, oy + head_y + 1, kEye);
    const int body_top = head_top + 4;
    const int body_bottom = kFrameH - 3;
    for (int y = body_top; y < body_bottom; ++y) {
        for (int x = 3; x < 9; ++x) {
            Put(sheet, sheet_w, ox + x, oy + y, (x == 3 || y == body_bottom - 1) ? kCloakDark : kCloak);
        }
    }
    const int arm_y = pose.arms_up ? body_top : body_top + 2;
    Put(sheet, sheet_w, ox + 9, oy + arm_y, kFace);
    Put(sheet, sheet_w, ox + 2, oy + arm_y + 1, kFace);
    for (int y = body_bottom; y < kFrameH; ++y) {
        if (pose.kick_height == 0) {
            Put(sheet, sheet_w, ox + 6 + pose.front_foot, oy + y, kBoots);
        }
        Put(sheet, sheet_w, ox + 4 + pose.back_foot, oy + y, kBoots);
    }
    // The kicking leg reaches forward from the hip to the kick's height.
    for (int x = 6; pose.kick_height > 0 && x < kFrameW; ++x) {
        Put(sheet, sheet_w, ox + x, oy + kFrameH - pose.kick_height, kBoots);
    }
}

// The UV source points of the figure (for the stains' UV map): the body's root in pure green, the face,
// the hands and the feet, one pixel each in every frame, each on a pixel of the figure.
void PaintUVPoints(std::vector<uint32_t>& sheet, int sheet_w, int ox, int oy, const Pose& pose, bool crouched)
{
    const int drop = pose.lower + (crouched ? 4 : 0);
    const int head_top = 4 + drop;
    const int head_y = head_top + pose.head_forward;
    const int body_top = head_top + 4;
    const int arm_y = pose.arms_up ? body_top : body_top + 2;
    Put(sheet, sheet_w, ox + 5, oy + (body_top + kFrameH - 3) / 2, Rgba(0, 255, 0));
    Put(sheet, sheet_w, ox + 6 + pose.head_forward, oy + head_y + 2, Rgba(0, 0, 255));
    Put(sheet, sheet_w, ox + 9, oy + arm_y, Rgba(0, 255, 255));
    Put(sheet, sheet_w, ox + 2, oy + arm_y + 1, Rgba(255, 255, 0));
    if (pose.kick_height == 0) {
        Put(sheet, sheet_w, ox + 6 + pose.front_foot, oy + kFrameH - 1, Rgba(255, 0, 0));
    } else {
        Put(sheet, sheet_w, ox + kFrameW - 1, oy + kFrameH - pose.kick_height, Rgba(255, 0, 0));
    }
    Put(sheet, sheet_w, ox + 4 + pose.back_foot, oy + kFrameH - 1, Rgba(255, 0, 255));
}

// A ring with a dot in the middle, 7 x 7, pale so that it reads on dark and light ground alike.
std::vector<uint32_t> Reticle()
{
    constexpr int kSize = 7;
    std::vector<uint32_t> image(static_cast<size_t>(kSize * kSize), 0u);
    const uint32_t ring = Rgba(236, 236, 210);
    for (int y = 0; y < kSize; ++y) {
        for (int x = 0; x < kSize; ++x) {
            const int dx = x - kSize / 2;
            const int dy = y - kSize / 2;
            const int d2 = dx * dx + dy * dy;
            if ((d2 >= 6 && d2 <= 10) || d2 == 0) {
                image[static_cast<size_t>(x + y * kSize)] = ring;
            }
        }
    }
    return image;
}

std::string SpriteFile()
{
    std::string xml =
        "<!-- Written by make_player_sprite: the player's rows in player.png, feet at the frame's "
        "bottom centre. -->\n";
    xml += "<Sprite filename=\"data/entities/player/player.png\" offset_x=\"6\" offset_y=\"19\" "
           "default_animation=\"stand\">\n";
    int row = 0;
    for (const Animation& a : kAnimations) {
        char line[400];
        std::snprintf(
            line, sizeof line,
            "  <RectAnimation name=\"%s\" pos_x=\"0\" pos_y=\"%d\" frame_count=\"%d\" frame_width=\"%d\" "
            "frame_height=\"%d\" frames_per_row=\"%d\" frame_wait=\"%.2f\" loop=\"%d\"%s%s%s%s\n",
            a.name, row * kFrameH, a.frames, kFrameW, kFrameH, a.frames, static_cast<double>(a.frame_wait),
            a.loop ? 1 : 0, *a.next ? " next_animation=\"" : "", a.next, *a.next ? "\"" : "",
            a.event || a.steps ? ">" : " />");
        xml += line;
        if (a.event) {
            std::snprintf(line, sizeof line, "    <Event frame=\"%d\" name=\"%s\" />\n", a.event_frame,
                          a.event);
            xml += line;
        }
        if (a.steps) {
            std::snprintf(line, sizeof line,
                          "    <Event frame=\"%d\" name=\"footstep_left\" check_physics_material=\"1\" />\n"
                          "    <Event frame=\"%d\" name=\"footstep_right\" check_physics_material=\"1\" />\n",
                          kLeftStepFrame, RightStepFrame(a.frames));
            xml += line;
        }
        if (a.event || a.steps) {
            xml += "  </RectAnimation>\n";
        }
        ++row;
    }
    xml += "</Sprite>\n";
    return xml;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_player_sprite <output folder>\n");
        return 1;
    }
    const std::string folder = argv[1];
    const int rows = static_cast<int>(sizeof kAnimations / sizeof kAnimations[0]);
    const int sheet_w = kFrameW * kMaxFrames;
    const int sheet_h = kFrameH * rows;
    std::vector<uint32_t> sheet(static_cast<size_t>(sheet_w * sheet_h), 0u);
    for (int row = 0; row < rows; ++row) {
        const Animation& a = kAnimations[row];
        for (int i = 0; i < a.frames; ++i) {
            DrawFigure(sheet, sheet_w, i * kFrameW, row * kFrameH, a.pose(i, a.frames), a.crouched);
        }
    }
    const std::string png = folder + "/player.png";
    if (!stbi_write_png(png.c_str(), sheet_w, sheet_h, 4, sheet.data(), sheet_w * 4)) {
        std::fprintf(stderr, "could not write %s\n", png.c_str());
        return 1;
    }
    // Only the points: the sheet's own pixels would read as points too.
    std::vector<uint32_t> uv_source(sheet.size(), 0u);
    for (int row = 0; row < rows; ++row) {
        const Animation& a = kAnimations[row];
        for (int i = 0; i < a.frames; ++i) {
            PaintUVPoints(uv_source, sheet_w, i * kFrameW, row * kFrameH, a.pose(i, a.frames), a.crouched);
        }
    }
    const std::string uv_png = folder + "/player_uv_src.png";
    if (!stbi_write_png(uv_png.c_str(), sheet_w, sheet_h, 4, uv_source.data(), sheet_w * 4)) {
        std::fprintf(stderr, "could not write %s\n", uv_png.c_str());
        return 1;
    }
    const std::vector<uint32_t> reticle = Reticle();
    const std::string reticle_png = folder + "/aiming_reticle.png";
    if (!stbi_write_png(reticle_png.c_str(), 7, 7, 4, reticle.data(), 7 * 4)) {
        std::fprintf(stderr, "could not write %s\n", reticle_png.c_str());
        return 1;
    }
    const std::string xml_path = folder + "/player_sprite.xml";
    FILE* file = std::fopen(xml_path.c_str(), "w");
    if (!file) {
        std::fprintf(stderr, "could not write %s\n", xml_path.c_str());
        return 1;
    }
    const std::string xml = SpriteFile();
    std::fwrite(xml.data(), 1, xml.size(), file);
    std::fclose(file);
    return 0;
}
