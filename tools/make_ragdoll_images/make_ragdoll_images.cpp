// Draws the target dummy and the ragdolls. A ragdoll is a set of part pictures on one canvas, drawn in
// place over each other, and a filenames.txt listing them. Two parts are joined at every pixel that both
// pictures hold, so each part also holds one pixel of the part it hangs from:
//   entities/props/target_dummy.png        the dummy, 11 x 24: a post on a foot, a crossbar, a sack head
//   entities/props/target_dummy_bar.png    its health bar, 12 x 2, scaled by the hit points left
//   ragdolls/target_dummy/{head,arms,post}.png and filenames.txt (wood)
//   ragdolls/player/{head,body,legs}.png and filenames.txt (the 12 x 20 player frame, meat)
// Output is deterministic.
//
//   make_ragdoll_images <data folder>

#include "common/pixel_png.h"

#include <cstdio>
#include <fstream>
#include <string>

namespace {

constexpr int kDummyW = 11;
constexpr int kDummyH = 24;
constexpr int kPlayerW = 12;
constexpr int kPlayerH = 20;

enum class DummyPart {
    kHead,
    kArms,
    kPost,
};

// Which part a pixel of the dummy belongs to; false for a transparent one.
bool DummyPartAt(int x, int y, DummyPart& part)
{
    const int dx = x - 5;
    if (y <= 5 && dx * dx + (y - 3) * (y - 3) <= 8) {
        part = DummyPart::kHead;
        return true;
    }
    if (y >= 8 && y <= 9) {
        part = DummyPart::kArms;
        return true;
    }
    if ((y >= 6 && y <= 22 && (x == 5 || x == 4)) || (y == 23 && dx >= -3 && dx <= 3)) {
        part = DummyPart::kPost;
        return true;
    }
    return false;
}

uint32_t DummyColor(int x, int y, DummyPart part)
{
    const int grain = (x * 7 + y * 3) % 5 == 0 ? 14 : 0;
    switch (part) {
    case DummyPart::kHead:
        return (x + y) % 4 == 0 ? Rgba(150, 128, 84) : Rgba(196, 170, 112);
    case DummyPart::kArms:
        return Rgba(132 - grain, 88 - grain, 46);
    case DummyPart::kPost:
        return Rgba(118 - grain, 78 - grain, 40);
    }
    return 0;
}

uint32_t DummyPixel(int x, int y)
{
    DummyPart part;
    return DummyPartAt(x, y, part) ? DummyColor(x, y, part) : 0;
}

// The post holds one pixel of the crossbar and one of the head: the dummy's two joints.
bool DummyJointPixel(int x, int y, DummyPart wanted)
{
    return wanted == DummyPart::kPost && x == 5 && (y == 9 || y == 5);
}

uint32_t DummyPartPixel(int x, int y, DummyPart wanted)
{
    DummyPart part;
    const bool owned = DummyPartAt(x, y, part) && (part == wanted || DummyJointPixel(x, y, wanted));
    return owned ? DummyColor(x, y, part) : 0;
}

uint32_t BarPixel(int x, int y)
{
    (void)x;
    return y == 0 ? Rgba(220, 40, 40) : Rgba(150, 20, 24);
}

enum class PlayerPart {
    kHead,
    kBody,
    kLegs,
};

// The player's standing frame split into three: the hooded head, the cloak, the legs and boots.
bool PlayerPartAt(int x, int y, PlayerPart& part)
{
    if (x < 3 || x > 8) {
        return false;
    }
    if (y >= 2 && y <= 6) {
        part = PlayerPart::kHead;
        return true;
    }
    if (y >= 7 && y <= 14) {
        part = PlayerPart::kBody;
        return true;
    }
    if (y >= 15 && y <= 19 && x != 5 && x != 6) {
        part = PlayerPart::kLegs;
        return true;
    }
    return false;
}

uint32_t PlayerColor(int x, int y, PlayerPart part)
{
    switch (part) {
    case PlayerPart::kHead:
        return (y >= 4 && x >= 5 && x <= 7) ? Rgba(226, 190, 150) : Rgba(70, 62, 120);
    case PlayerPart::kBody:
        return (x == 3 || x == 8) ? Rgba(48, 42, 88) : Rgba(70, 62, 120);
    case PlayerPart::kLegs:
        return y >= 18 ? Rgba(60, 40, 28) : Rgba(48, 42, 88);
    }
    return 0;
}

// The body holds one pixel of the legs and one of the head: the player's two joints.
bool PlayerJointPixel(int x, int y, PlayerPart wanted)
{
    return wanted == PlayerPart::kBody && ((x == 4 && y == 15) || (x == 5 && y == 6));
}

uint32_t PlayerPartPixel(int x, int y, PlayerPart wanted)
{
    PlayerPart part;
    const bool owned = PlayerPartAt(x, y, part) && (part == wanted || PlayerJointPixel(x, y, wanted));
    return owned ? PlayerColor(x, y, part) : 0;
}

bool WriteList(const std::string& path, const std::string& text)
{
    std::ofstream out(path, std::ios::binary);
    out << text;
    return static_cast<bool>(out);
}

bool WriteDummy(const std::string& data)
{
    const std::string parts = data + "/ragdolls/target_dummy/";
    return WritePixelPng(data + "/entities/props/target_dummy.png", kDummyW, kDummyH, DummyPixel) &&
           WritePixelPng(data + "/entities/props/target_dummy_bar.png", 12, 2, BarPixel) &&
           WritePixelPng(parts + "post.png", kDummyW, kDummyH,
                         [](int x, int y) { return DummyPartPixel(x, y, DummyPart::kPost); }) &&
           WritePixelPng(parts + "arms.png", kDummyW, kDummyH,
                         [](int x, int y) { return DummyPartPixel(x, y, DummyPart::kArms); }) &&
           WritePixelPng(parts + "head.png", kDummyW, kDummyH,
                         [](int x, int y) { return DummyPartPixel(x, y, DummyPart::kHead); }) &&
           WriteList(parts + "filenames.txt", "data/ragdolls/target_dummy/post.png\n"
                                              "data/ragdolls/target_dummy/arms.png\n"
                                              "data/ragdolls/target_dummy/head.png\n");
}

bool WritePlayer(const std::string& data)
{
    const std::string parts = data + "/ragdolls/player/";
    return WritePixelPng(parts + "legs.png", kPlayerW, kPlayerH,
                         [](int x, int y) { return PlayerPartPixel(x, y, PlayerPart::kLegs); }) &&
           WritePixelPng(parts + "body.png", kPlayerW, kPlayerH,
                         [](int x, int y) { return PlayerPartPixel(x, y, PlayerPart::kBody); }) &&
           WritePixelPng(parts + "head.png", kPlayerW, kPlayerH,
                         [](int x, int y) { return PlayerPartPixel(x, y, PlayerPart::kHead); }) &&
           WriteList(parts + "filenames.txt", "data/ragdolls/player/legs.png\n"
                                              "data/ragdolls/player/body.png\n"
                                              "data/ragdolls/player/head.png\n");
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_ragdoll_images <data folder>\n");
        return 1;
    }
    const std::string data = argv[1];
    return WriteDummy(data) && WritePlayer(data) ? 0 : 1;
}
