// Draws the fossils buried in the ruins' rock: fossil_1.png, a fish skeleton (skull, spine, ribs and a
// tail fin), and fossil_2.png, a curled beast's skeleton (skull with an eye socket, a bent spine, ribs
// and two legs). Bone is an ivory shade, darker towards the lower edge of each bone; everything else
// is transparent, so only the bones replace the ground. Output is deterministic.
//
//   make_fossil_images <output folder>

#include "common/pixel_png.h"

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

namespace {

// A picture as a mask of bone pixels, shaded when written.
class Bones
{
public:
    Bones(int w, int h) : mWidth(w), mHeight(h), mMask(static_cast<size_t>(w * h), 0) {}
    void Dot(int x, int y)
    {
        if (x >= 0 && y >= 0 && x < mWidth && y < mHeight) {
            mMask[static_cast<size_t>(x + y * mWidth)] = 1;
        }
    }
    void Line(double x0, double y0, double x1, double y1, double thickness)
    {
        const int steps = static_cast<int>(std::hypot(x1 - x0, y1 - y0) * 2.0) + 1;
        for (int s = 0; s <= steps; ++s) {
            const double t = static_cast<double>(s) / steps;
            Disc(x0 + (x1 - x0) * t, y0 + (y1 - y0) * t, thickness * 0.5);
        }
    }
    void Disc(double cx, double cy, double r)
    {
        for (int y = static_cast<int>(cy - r) - 1; y <= static_cast<int>(cy + r) + 1; ++y) {
            for (int x = static_cast<int>(cx - r) - 1; x <= static_cast<int>(cx + r) + 1; ++x) {
                if (std::hypot(x + 0.5 - cx, y + 0.5 - cy) <= r) {
                    Dot(x, y);
                }
            }
        }
    }
    void Hole(double cx, double cy, double r)
    {
        for (int y = 0; y < mHeight; ++y) {
            for (int x = 0; x < mWidth; ++x) {
                if (std::hypot(x + 0.5 - cx, y + 0.5 - cy) <= r) {
                    mMask[static_cast<size_t>(x + y * mWidth)] = 0;
                }
            }
        }
    }
    bool Write(const std::string& path) const
    {
        return WritePixelPng(path, mWidth, mHeight, [this](int x, int y) { return Shade(x, y); });
    }

private:
    bool At(int x, int y) const
    {
        return x >= 0 && y >= 0 && x < mWidth && y < mHeight && mMask[static_cast<size_t>(x + y * mWidth)];
    }
    uint32_t Shade(int x, int y) const
    {
        if (!At(x, y)) {
            return 0;
        }
        if (!At(x, y + 1)) {
            return Rgba(0xb8, 0xa8, 0x86);
        }
        if (!At(x, y - 1)) {
            return Rgba(0xf4, 0xec, 0xd8);
        }
        return ((x * 7 + y * 3) % 11 == 0) ? Rgba(0xd6, 0xca, 0xaa) : Rgba(0xe6, 0xdc, 0xc0);
    }

    int mWidth;
    int mHeight;
    std::vector<uint8_t> mMask;
};

Bones Fish()
{
    Bones b(56, 26);
    // Skull on the left with its eye, the spine to the tail.
    b.Disc(8.0, 13.0, 6.5);
    b.Hole(7.0, 11.5, 1.8);
    b.Line(2.0, 16.0, 10.0, 19.0, 2.0);
    b.Line(14.0, 13.0, 46.0, 13.0, 2.0);
    for (int i = 0; i < 8; ++i) {
        const double x = 17.0 + i * 3.6;
        const double reach = 9.0 - std::abs(i - 3) * 1.2;
        b.Line(x, 13.0, x + 2.0, 13.0 - reach, 1.0);
        b.Line(x, 13.0, x + 2.0, 13.0 + reach, 1.0);
    }
    b.Line(46.0, 13.0, 54.0, 4.0, 1.5);
    b.Line(46.0, 13.0, 54.0, 22.0, 1.5);
    b.Line(54.0, 4.0, 54.0, 22.0, 1.0);
    return b;
}

Bones Beast()
{
    Bones b(48, 36);
    // A spine bent over the back, the skull at its front end, ribs hanging below.
    double px = 8.0;
    double py = 16.0;
    for (int s = 1; s <= 16; ++s) {
        const double a = 3.4 - s * 0.12;
        const double x = 24.0 + 15.0 * std::cos(a);
        const double y = 22.0 - 12.0 * std::sin(a);
        b.Line(px, py, x, y, 2.0);
        px = x;
        py = y;
    }
    b.Disc(6.5, 17.0, 5.5);
    b.Line(2.0, 20.0, 9.0, 23.0, 2.0);
    b.Hole(5.0, 15.5, 1.6);
    for (int i = 0; i < 5; ++i) {
        const double x = 16.0 + i * 4.0;
        b.Line(x, 11.0 + std::abs(i - 2) * 0.6, x - 1.0, 24.0 - std::abs(i - 2), 1.0);
    }
    b.Line(14.0, 14.0, 12.0, 33.0, 1.8);
    b.Line(35.0, 16.0, 37.0, 33.0, 1.8);
    b.Line(9.0, 33.0, 15.0, 33.0, 1.5);
    b.Line(35.0, 33.0, 41.0, 33.0, 1.5);
    return b;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_fossil_images <output folder>\n");
        return 2;
    }
    const std::string folder = argv[1];
    return Fish().Write(folder + "/fossil_1.png") && Beast().Write(folder + "/fossil_2.png") ? 0 : 1;
}
