/*
 * Appends one quad of four vertices per visible particle to the sharp or the glow array.
 * EmitSharpQuad and EmitGlowQuad drop particles outside the view, send streaks to the stretched
 * variants, and build the corners in world cells; PutSharp and PutGlow then map them to the
 * screen, write them at the array's counter and advance it by 4. The sharp path touches only the
 * sharp array and counter, the glow path only the glow ones. Writing is by index, so the arrays
 * must already have room.
 */
#include "grid/particles/particle_vertices.h"

#include "grid/cells/cell.h"
#include "grid/cells/cell_data.h"
#include "grid/particles/cell_particle.h"

#include <algorithm>
#include <cmath>

namespace grid {

namespace {

constexpr float kGlowHalfSize = 12.0f;
constexpr float kGlowAlpha = 0.03f;
constexpr float kStreakGlowAlpha = 0.2f;
constexpr float kStreakGlowHalfWidth = 8.0f;

struct Point
{
    float x;
    float y;
};

// Cuts rather than rounds: 1.0 gives 255 and 0.5 gives 127. The mask wraps instead of clamping, so
// channels have to stay in 0..1; 1.01 would come out as 1.
uint32_t Byte(float value)
{
    return static_cast<uint32_t>(static_cast<int32_t>(value * 255.0f)) & 0xFFu;
}

bool IsThin(const CellParticle& p)
{
    return (p.mFlags2 & particle_flags2::kSingleWidth) != 0;
}

bool Snaps(const CellParticle& p)
{
    return (p.mFlags2 & particle_flags2::kOnGrid) != 0;
}

bool IsStreak(const CellParticle& p)
{
    return (p.mFlags & particle_flags::kStreak) != 0;
}

Point ToScreen(const ParticleView& view, float x, float y)
{
    const kuvo::math::CVector2<float> s = ::TransformPoint(view.map, {x, y});
    return {s.x, s.y};
}

void PutSharp(const ParticleView& view, const Point (&corners)[4], uint32_t color, ParticleVertices& out)
{
    SharpVertex* v = &out.sharp[static_cast<std::size_t>(out.sharp_count)];
    for (int i = 0; i < 4; ++i) {
        const Point s = ToScreen(view, corners[i].x, corners[i].y);
        v[i] = {s.x, s.y, color};
    }
    out.sharp_count += 4;
}

void PutGlow(const ParticleView& view, const Point (&corners)[4], uint32_t color, ParticleVertices& out)
{
    static constexpr Point kUv[4] = {{0.0f, 0.0f}, {1.0f, 0.0f}, {1.0f, 1.0f}, {0.0f, 1.0f}};
    GlowVertex* v = &out.glow[static_cast<std::size_t>(out.glow_count)];
    for (int i = 0; i < 4; ++i) {
        const Point s = ToScreen(view, corners[i].x, corners[i].y);
        v[i] = {s.x, s.y, kUv[i].x, kUv[i].y, color};
    }
    out.glow_count += 4;
}

// The trail: unit direction d of the last motion ((1, 0) when still) and its drawn length L.
void Trail(const CellParticle& p, Point& d, float& length)
{
    const float vx = p.mX - p.mPrevX;
    const float vy = p.mY - p.mPrevY;
    const float m = std::sqrt(vx * vx + vy * vy);
    // The added 1 keeps a still particle one cell long. A motion of (3, 4) gives m = 5, a length
    // of 6 if the cap allows it, and the direction (0.6, 0.8).
    length = std::min(m + 1.0f, p.mStreakLength);
    d = m > 0.0f ? Point{vx / m, vy / m} : Point{1.0f, 0.0f};
}

void Position(const CellParticle& p, float& x, float& y)
{
    x = p.mX;
    y = p.mY;
    // A snapped coordinate goes to the nearest whole number for positive values: 10.4 gives 10,
    // 10.5 gives 11.
    if (Snaps(p)) {
        x = std::trunc(x + 0.5f);
        y = std::trunc(y + 0.5f);
    }
}

void EmitStretchedSharp(const ParticleView& view, const CellParticle& p, ParticleVertices& out)
{
    float x = 0.0f;
    float y = 0.0f;
    Position(p, x, y);
    // The kind is asked of the carried cell, so a streak without a cell is never wide.
    const bool wide = p.mCell && p.mCell->GetCellKind() == kCellTypeGas && !IsThin(p);
    const float w = wide ? 2.0f : 1.0f;
    Point d{};
    float length = 0.0f;
    Trail(p, d, length);
    const Point n{-d.y, d.x};
    const Point o{x - w, y - 1.0f};
    // Here w stretches the quad along its motion, while n keeps it one cell thick: length 6
    // reaches 6 cells, or 12 when wide.
    const Point tip{o.x + w * length * d.x, o.y + w * length * d.y};
    const Point corners[4] = {o, tip, {tip.x + n.x, tip.y + n.y}, {o.x + n.x, o.y + n.y}};
    const kuvo::CColorFloat c = p.GetColor();
    PutSharp(view, corners, PackParticleColor(c.r, c.g, c.b, c.a), out);
}

void EmitStretchedGlow(const ParticleView& view, const CellParticle& p, ParticleVertices& out)
{
    float x = 0.0f;
    float y = 0.0f;
    Position(p, x, y);
    Point d{};
    float length = 0.0f;
    Trail(p, d, length);
    const Point n{-d.y * kStreakGlowHalfWidth, d.x * kStreakGlowHalfWidth};
    const Point o{x - 1.0f, y - 1.0f};
    // The glow overshoots the trail at both ends: a length of 6 spans from -11 to 14 along the
    // motion, and n adds 8 to each side.
    const float back = -(length + 16.0f) / 2.0f;
    const float front = length + 8.0f;
    const Point b{o.x + back * d.x, o.y + back * d.y};
    const Point f{o.x + front * d.x, o.y + front * d.y};
    const Point corners[4] = {
        {b.x - n.x, b.y - n.y}, {f.x - n.x, f.y - n.y}, {f.x + n.x, f.y + n.y}, {b.x + n.x, b.y + n.y}};
    const kuvo::CColorFloat c = p.GetColor();
    PutGlow(view, corners, PackParticleColor(c.r, c.g, c.b, c.a * kStreakGlowAlpha), out);
}

} // namespace

uint32_t PackParticleColor(float r, float g, float b, float a)
{
    return (Byte(a) << 24) | (Byte(b) << 16) | (Byte(g) << 8) | Byte(r);
}

void EmitSharpQuad(const ParticleView& view, const CellParticle& p, ParticleVertices& out)
{
    // The test uses the unsnapped centre, so a quad near the edge may reach past the view. A
    // dropped particle leaves the counter alone, and the list's vertex range stays without gaps.
    if (!view.Contains(p.mX, p.mY)) {
        return;
    }
    if (IsStreak(p)) {
        EmitStretchedSharp(view, p, out);
        return;
    }
    const bool wide = (p.mCellKind == kCellTypeGas || p.mCellKind == kCellTypeFire) && !IsThin(p);
    const float w = wide ? 2.0f : 1.0f;
    // A wide quad covers two cells, so its alpha is halved: 0.8 becomes 0.4 on each.
    const float k = wide ? 0.5f : 1.0f;
    float x = p.mX;
    float y = p.mY;
    if (Snaps(p)) {
        // This differs from Position because the quad's left edge is x - w: 10.2 and 10.7 both
        // give 11, so a narrow quad covers 10 to 11, the cell the particle is in.
        x = std::round(x + 0.5f);
        y = std::round(y + 0.5f);
    }
    const float left = x - w;
    const float top = y - 1.0f;
    const Point corners[4] = {{left, top}, {left + w, top}, {left + w, top + 1.0f}, {left, top + 1.0f}};
    const kuvo::CColorFloat& c = p.mColor;
    PutSharp(view, corners, PackParticleColor(c.r, c.g, c.b, c.a * k), out);
}

void EmitGlowQuad(const ParticleView& view, const CellParticle& p, ParticleVertices& out)
{
    if (!view.Contains(p.mX, p.mY)) {
        return;
    }
    if (IsStreak(p)) {
        EmitStretchedGlow(view, p, out);
        return;
    }
    float x = 0.0f;
    float y = 0.0f;
    Position(p, x, y);
    const float h = kGlowHalfSize;
    const Point corners[4] = {{x - h, y - h}, {x + h, y - h}, {x + h, y + h}, {x - h, y + h}};
    const kuvo::CColorFloat c = p.GetColor();
    // The scaled alpha is cut to a byte: 1.0 packs to 7, and anything below about 0.13 packs to 0.
    PutGlow(view, corners, PackParticleColor(c.r, c.g, c.b, c.a * kGlowAlpha), out);
}

} // namespace grid
