/*
 * Works out which pixels of a reference frame the pixels of a sprite sheet correspond to and
 * writes that as a UV image. A source image laid out like the sheet carries coloured marker
 * pixels: a green anchor and points, each treated as the end of a limb starting at the anchor.
 * Markers are collected from the reference frame and located again in each animation frame; pixels
 * then take a weighted mean of the markers' proposals, which floods overwrite where a region is
 * painted in a marker's colour.
 */
#include "render/sprite_uv_maps.h"

#include "game_utils/actionscript/sprite_data.h"
#include "game_utils/actionscript/sprite_loader.h"
#include "utils/logger/logger.h"
#include "zoru/image_file.h"

#include <algorithm>
#include <cmath>
#include <deque>
#include <filesystem>
#include <system_error>

namespace render {
namespace {

// Red and blue trade places: the generator works with red in the lowest byte, the image files' cells
// have blue there.
uint32_t SwapRedAndBlue(uint32_t c)
{
    // Green and alpha stay in place: 0xFF0000FF becomes 0xFFFF0000. The swap is its own inverse,
    // so loading and saving share it.
    return (c & 0xFF00FF00u) | (c >> 16 & 0xFFu) | (c & 0xFFu) << 16;
}

// The image as the generator reads it: red in the lowest byte, alpha-0 pixels 0.
bool LoadUVImage(const std::string& file, UVImage& image)
{
    if (!zoru::LoadImage(file, image, true)) {
        return false;
    }
    uint32_t* p = image.GetData();
    for (int i = 0; i < image.GetWidth() * image.GetHeight(); ++i) {
        // Clearing the whole pixel drops colour left under zero alpha, which IsUVSourcePoint would
        // otherwise accept as a marker.
        p[i] = (p[i] >> 24) == 0 ? 0u : SwapRedAndBlue(p[i]);
    }
    return true;
}

bool SaveUVImage(const std::string& file, const UVImage& image)
{
    UVImage cells = image;
    uint32_t* p = cells.GetData();
    for (int i = 0; i < cells.GetWidth() * cells.GetHeight(); ++i) {
        p[i] = SwapRedAndBlue(p[i]);
    }
    return zoru::SaveImage(file, cells);
}

constexpr char kUVMapFolder[] = "data/generated/sprite_uv_maps/";
constexpr char kInspectionFolder[] = "temptemp/sprite_spatial_analysis/";
constexpr char kReferenceAnimation[] = "stand";
constexpr uint32_t kUVWhite = 0xFFFFFFFFu;
constexpr uint32_t kUVBlack = 0xFF000000u;
constexpr uint32_t kUVAnchor = 0xFF00FF00u; // pure green
// Masks alpha off, so a partly transparent region pixel can be matched with its opaque marker.
constexpr uint32_t kUVColour24 = 0x00FFFFFFu;
// Proposals weigh 1 / d^10: the nearest point all but decides.
constexpr double kUVWeightPower = 10.0;
// Half the length of the normal through a pixel, in pixels, for the foot of its perpendicular.
constexpr float kUVNormalReach = 128.0f;

struct UVVec
{
    float x = 0.0f;
    float y = 0.0f;
};

UVVec operator+(UVVec a, UVVec b)
{
    return {a.x + b.x, a.y + b.y};
}
UVVec operator-(UVVec a, UVVec b)
{
    return {a.x - b.x, a.y - b.y};
}
UVVec operator*(UVVec a, float s)
{
    return {a.x * s, a.y * s};
}
float UVLength(UVVec a)
{
    return std::sqrt(a.x * a.x + a.y * a.y);
}

// A marker is created once from the reference frame; after that `reference` stays fixed while `at`
// and `in_region` are rewritten as frames are processed.
struct UVMarker
{
    uint32_t color = 0;
    // Set when the frame has partly transparent pixels in this colour. A point with it spreads by
    // flood and makes no weighted proposals in the direct pass.
    bool in_region = false;
    bool point = false;
    bool anchor = false;
    UVVec at;
    UVVec reference;
    bool found = false;
};

// Negative coordinates mean that the pixel has no UV. `claimed` says that a flood has already
// taken it, so later floods pass it by.
struct UVCell
{
    int16_t u = -1;
    int16_t v = -1;
    bool claimed = false;
};

struct UVRect
{
    int x = 0;
    int y = 0;
    int w = 0;
    int h = 0;
};

int UVRound(float v)
{
    return static_cast<int>(v < 0.0f ? -std::floor(-v + 0.5f) : std::floor(v + 0.5f));
}

uint8_t UVAlpha(uint32_t pixel)
{
    return static_cast<uint8_t>(pixel >> 24);
}

bool IsUVSourcePoint(uint32_t pixel)
{
    // Partly transparent colours paint regions instead, and opaque white and black are reserved
    // for pixels that take no UV.
    return pixel != 0 && pixel != kUVWhite && pixel != kUVBlack &&
           (UVAlpha(pixel) == 0 || UVAlpha(pixel) == 255);
}

int UVPriority(uint32_t color)
{
    // Higher values are handled first, so a colour not listed here comes before all the named ones
    // and blue comes last. The order settles which flood takes its turn first and which marker
    // wins when two share a position.
    switch (color) {
    case 0xFFFF0000u: // blue
        return 0;
    case 0xFF800000u: // dark blue
        return 2;
    case 0xFFFF00FFu: // magenta
        return 3;
    case 0xFF0000FFu: // red
        return 4;
    case 0xFFFFFF00u: // cyan
        return 5;
    case 0xFF00FFFFu: // yellow
        return 6;
    case kUVAnchor:
        return 7;
    default:
        return 100;
    }
}

std::string UVColorText(uint32_t c)
{
    return std::to_string(c & 0xFF) + "," + std::to_string((c >> 8) & 0xFF) + "," +
           std::to_string((c >> 16) & 0xFF) + "," + std::to_string(c >> 24);
}

UVRect FrameRect(const as::RectAnimation& animation, int frame)
{
    const RectF r = animation.GetFrameRect(frame);
    return {static_cast<int>(r.x), static_cast<int>(r.y), static_cast<int>(r.w), static_cast<int>(r.h)};
}

// Where the pixel lies along the point's limb: the foot X of its perpendicular onto the line from the
// anchor A to the point M, and t = |A - X| / |A - M|.
void FootOnLimb(UVVec p, UVVec m, UVVec a, UVVec& foot, float& t)
{
    const UVVec d = m - a;
    const float length = UVLength(d);
    // A point lying on the anchor gives no direction and a length of 0 to divide by; t = 0 then
    // makes the proposal start from the reference anchor.
    if (length <= 0.0f) {
        foot = m;
        t = 0.0f;
        return;
    }
    // The line through p along the limb's normal, +/- the reach, meets the limb's line at the foot.
    const UVVec normal{-d.y / length, d.x / length};
    const UVVec n0 = p + normal * kUVNormalReach;
    const UVVec n1 = p - normal * kUVNormalReach;
    const UVVec e = n1 - n0;
    const float denominator = d.x * e.y - d.y * e.x;
    // Example: anchor (0, 0), point (10, 0) and pixel (4, 3) give s = 0.4, foot (4, 0) and t =
    // 0.4. The length of the normal cancels out, and s may leave 0..1 for pixels beyond either end
    // of the limb.
    const float s = denominator != 0.0f ? ((n0.x - a.x) * e.y - (n0.y - a.y) * e.x) / denominator : 0.0f;
    foot = a + d * s;
    t = UVLength(a - foot) / length;
}

// Call CollectReference once, then Frame for the frames, then Output and last WriteInspection,
// which shows the cells as Output leaves them. It holds references to both images, so they must
// outlive the builder.
class UVMapBuilder
{
public:
    UVMapBuilder(const UVImage& sheet, const UVImage& source, const std::string& name)
        : mSheet(sheet), mSource(source), mName(name),
          mCells(static_cast<size_t>(std::max(source.GetWidth(), 0)) * std::max(source.GetHeight(), 0)),
          mSeen(source.GetWidth(), source.GetHeight())
    {
    }

    void CollectReference(const as::RectAnimation& animation)
    {
        const UVRect r = FrameRect(animation, 0);
        for (int y = r.y; y < r.y + r.h; ++y) {
            for (int x = r.x; x < r.x + r.w; ++x) {
                const uint32_t c = mSource.Get(x, y);
                if (!IsUVSourcePoint(c)) {
                    continue;
                }
                if (std::any_of(mMarkers.begin(), mMarkers.end(),
                                [c](const UVMarker& m) { return m.color == c; })) {
                    logger << "Sprite uv gen - ERROR: Multiple UV sources with equal color '"
                           << UVColorText(c) << "' found in frame " << 0 << " of '" << animation.name
                           << "' in '" << mName << "' at (" << x << ", " << y << ") \n";
                }
                UVMarker marker;
                marker.color = c;
                marker.anchor = c == kUVAnchor;
                marker.point = !marker.anchor;
                marker.at = {static_cast<float>(x - r.x), static_cast<float>(y - r.y)};
                marker.found = true;
                mMarkers.push_back(marker);
            }
        }
        std::stable_sort(mMarkers.begin(), mMarkers.end(), [](const UVMarker& a, const UVMarker& b) {
            return UVPriority(a.color) > UVPriority(b.color);
        });
        for (UVMarker& m : mMarkers) {
            // The positions found here become the UVs the markers stand for. Without a green pixel
            // the reference anchor stays at (0, 0), the frame's corner.
            m.reference = m.at;
            if (m.anchor) {
                mRefAnchor = m.reference;
            }
        }
        mW0 = r.w;
        mH0 = r.h;
    }

    // The order matters: the passes read the positions from Locate and the flags from MarkRegions,
    // and the direct pass must come before the floods because it resets `claimed` and its UVs are
    // the ones floods replace.
    void Frame(const as::RectAnimation& animation, int index)
    {
        const UVRect r = FrameRect(animation, index);
        Locate(animation, index, r);
        UVVec anchor;
        for (const UVMarker& m : mMarkers) {
            if (m.anchor) {
                anchor = m.at;
            }
        }
        MarkRegions(r);
        DirectPass(r, anchor);
        Floods(r, anchor);
    }

    UVImage Output()
    {
        UVImage out(mSource.GetWidth(), mSource.GetHeight());
        for (int y = 0; y < mSource.GetHeight(); ++y) {
            for (int x = 0; x < mSource.GetWidth(); ++x) {
                UVCell& cell = Cell(x, y);
                // Black in the source image cuts away its own pixel and the one below it. The cell
                // itself is cleared, so the inspection images lose it too.
                if (mSource.Get(x, y) == kUVBlack || mSource.Get(x, y - 1) == kUVBlack) {
                    cell = UVCell();
                    logger << "at " << x << " " << y << "\n";
                    continue;
                }
                if (cell.u < 0 || cell.v < 0 || mW0 <= 0 || mH0 <= 0) {
                    continue;
                }
                // u goes into red and v into green, as fractions of the reference frame's size: u
                // = 8 in a frame 32 wide gives 63.75, stored as 64.
                out[x][y] = Scaled(cell.u, mW0) | Scaled(cell.v, mH0) << 8 | 0xFF000000u;
            }
        }
        return out;
    }

    // The inspection images: UVs unscaled, the sheet's pixel each UV reads, the flooded regions.
    void WriteInspection(const std::string& name) const
    {
        UVImage uvs(mSource.GetWidth(), mSource.GetHeight());
        UVImage looks(mSource.GetWidth(), mSource.GetHeight());
        for (int y = 0; y < mSource.GetHeight(); ++y) {
            for (int x = 0; x < mSource.GetWidth(); ++x) {
                const UVCell& cell = mCells[Index(x, y)];
                if (cell.u < 0 || cell.v < 0) {
                    continue;
                }
                uvs[x][y] = static_cast<uint32_t>(std::min<int>(cell.u, 255)) |
                            static_cast<uint32_t>(std::min<int>(cell.v, 255)) << 8 | 0xFF000000u;
                const uint32_t seen = mSheet.Get(cell.u, cell.v);
                if (UVAlpha(seen) != 0) {
                    looks[x][y] = seen;
                }
            }
        }
        std::error_code error;
        std::filesystem::create_directories(kInspectionFolder, error);
        SaveUVImage(kInspectionFolder + name + "_uvs.png", uvs);
        SaveUVImage(kInspectionFolder + name + ".png", looks);
        SaveUVImage(kInspectionFolder + name + "_srcs.png", mSeen);
    }

private:
    // A UV beyond the reference frame (a direct pass may give up to 255) still ends at 255.
    static uint32_t Scaled(int value, int size)
    {
        return static_cast<uint32_t>(
            std::clamp(UVRound(static_cast<float>(value) / static_cast<float>(size) * 255.0f), 0, 255));
    }
    size_t Index(int x, int y) const
    {
        return static_cast<size_t>(x) + static_cast<size_t>(y) * mSource.GetWidth();
    }
    UVCell& Cell(int x, int y) { return mCells[Index(x, y)]; }
    bool Inside(int x, int y) const { return mSource.IsValid(x, y); }
    bool SheetOpaque(int x, int y) const { return UVAlpha(mSheet.Get(x, y)) != 0; }

    void Locate(const as::RectAnimation& animation, int index, const UVRect& r)
    {
        for (UVMarker& m : mMarkers) {
            m.found = false;
        }
        size_t matches = 0;
        for (int y = r.y; y < r.y + r.h; ++y) {
            for (int x = r.x; x < r.x + r.w; ++x) {
                const uint32_t c = mSource.Get(x, y);
                if (!IsUVSourcePoint(c)) {
                    continue;
                }
                for (UVMarker& m : mMarkers) {
                    if (m.color == c) {
                        m.at = {static_cast<float>(x - r.x), static_cast<float>(y - r.y)};
                        m.found = true;
                        ++matches;
                    }
                }
            }
        }
        // A pixel is counted once per marker it matches, so a repeated colour raises the count and
        // a missing one lowers it: two markers of one colour on two pixels give 4 matches instead
        // of 2. A marker that is not seen keeps its position from an earlier frame.
        if (matches != mMarkers.size()) {
            logger << "Sprite uv gen - ERROR: not all uv sources found in frame " << index << " of '"
                   << animation.name << "' in '" << mName << "'\n";
        }
    }

    void MarkRegions(const UVRect& r)
    {
        for (UVMarker& m : mMarkers) {
            m.in_region = false;
        }
        for (int y = r.y; y < r.y + r.h; ++y) {
            for (int x = r.x; x < r.x + r.w; ++x) {
                const uint32_t c = mSource.Get(x, y);
                const uint8_t alpha = UVAlpha(c);
                // Region pixels have an alpha of 1 to 254 and a colour other than black; a single
                // one anywhere in the frame is enough to give its marker a region.
                if (alpha == 0 || alpha == 255 || (c & kUVColour24) == 0) {
                    continue;
                }
                for (UVMarker& m : mMarkers) {
                    if ((m.color & kUVColour24) == (c & kUVColour24)) {
                        m.in_region = true;
                    }
                }
            }
        }
    }

    UVVec Propose(const UVMarker& m, UVVec p, UVVec anchor) const
    {
        if (m.anchor) {
            return p - m.at + m.reference;
        }
        UVVec foot;
        float t = 0.0f;
        FootOnLimb(p, m.at, anchor, foot, t);
        // Goes the same fraction along the reference limb, then adds the pixel's offset from the
        // limb unrotated. With foot (4, 0), t = 0.4, pixel (4, 3), reference anchor (5, 5) and
        // reference point (5, 25), the result is (5, 13) + (0, 3) = (5, 16).
        return m.reference + (mRefAnchor - m.reference) * (1.0f - t) + (p - foot);
    }

    void DirectPass(const UVRect& r, UVVec anchor)
    {
        for (int y = r.y; y < r.y + r.h; ++y) {
            for (int x = r.x; x < r.x + r.w; ++x) {
                if (!SheetOpaque(x, y) || !Inside(x, y)) {
                    continue;
                }
                const UVVec p{static_cast<float>(x - r.x), static_cast<float>(y - r.y)};
                int u = 0;
                int v = 0;
                if (!DirectUV(p, anchor, u, v)) {
                    continue;
                }
                const uint32_t source = mSource.Get(x, y);
                if (source == kUVWhite || source == kUVBlack) {
                    continue;
                }
                // Clearing `claimed` lets the floods run again when another frame uses the same
                // part of the sheet.
                Cell(x, y) = {static_cast<int16_t>(u), static_cast<int16_t>(v), false};
            }
        }
    }

    // The pixel's UV: the reference position of a point on it, else the weighted mean of the points'
    // proposals; false without any point to propose.
    bool DirectUV(UVVec p, UVVec anchor, int& u, int& v) const
    {
        // An exact hit is answered first, since its distance of 0 would make the weight below
        // infinite.
        for (const UVMarker& m : mMarkers) {
            if (m.at.x == p.x && m.at.y == p.y) {
                u = static_cast<int>(m.reference.x);
                v = static_cast<int>(m.reference.y);
                return true;
            }
        }
        double weights = 0.0;
        double su = 0.0;
        double sv = 0.0;
        for (const UVMarker& m : mMarkers) {
            if (m.in_region) {
                continue;
            }
            const double weight = 1.0 / std::pow(static_cast<double>(UVLength(p - m.at)), kUVWeightPower);
            const UVVec proposal = Propose(m, p, anchor);
            weights += weight;
            su += weight * proposal.x;
            sv += weight * proposal.y;
        }
        // Fails when all markers have regions or there are none; written as a negation so that NaN
        // is caught too.
        if (!(weights > 0.0) || !std::isfinite(weights)) {
            return false;
        }
        u = std::clamp(UVRound(static_cast<float>(su / weights)), 0, 255);
        v = std::clamp(UVRound(static_cast<float>(sv / weights)), 0, 255);
        return true;
    }

    // `marker` points into mMarkers, which must not grow or be reordered while floods run. The
    // queue is first in, first out, so a region grows outwards evenly.
    struct UVFlood
    {
        const UVMarker* marker = nullptr;
        std::deque<std::pair<int, int>> open;
    };

    void Floods(const UVRect& r, UVVec anchor)
    {
        std::vector<UVFlood> floods;
        for (const UVMarker& m : mMarkers) {
            if (m.point && m.in_region) {
                floods.push_back({&m, {{r.x + static_cast<int>(m.at.x), r.y + static_cast<int>(m.at.y)}}});
            }
        }
        bool any = !floods.empty();
        // Each round takes one pixel from each queue that has any, so floods grow side by side
        // instead of the first one taking everything. A round that finds all queues empty ends the
        // loop.
        while (any) {
            any = false;
            for (UVFlood& flood : floods) {
                if (flood.open.empty()) {
                    continue;
                }
                any = true;
                // Copied, not referenced, because pop_front destroys the element.
                const auto [qx, qy] = flood.open.front();
                flood.open.pop_front();
                FloodPixel(flood, qx, qy, r, anchor);
            }
        }
    }

    void FloodPixel(UVFlood& flood, int qx, int qy, const UVRect& r, UVVec anchor)
    {
        if (!Inside(qx, qy) || Cell(qx, qy).claimed) {
            return;
        }
        const UVMarker& m = *flood.marker;
        const UVVec q{static_cast<float>(qx - r.x), static_cast<float>(qy - r.y)};
        UVVec foot;
        float t = 0.0f;
        FootOnLimb(q, m.at, anchor, foot, t);
        const UVVec along = m.reference + (mRefAnchor - m.reference) * (1.0f - t);
        UVVec candidate = along + (q - foot);
        // When the offset leads to a transparent sheet pixel, fall back to the place on the limb
        // itself.
        if (!SheetOpaque(UVRound(candidate.x), UVRound(candidate.y))) {
            candidate = along;
        }
        // Claimed even if no UV is stored, so the flood moves on and does not process the pixel
        // again; it runs through opaque sheet pixels of any source colour.
        Cell(qx, qy).claimed = true;
        if (SheetOpaque(qx, qy)) {
            StoreFlooded(m, qx, qy, candidate);
        }
        const int steps[8][2] = {{-1, 1}, {0, 1}, {1, 1}, {-1, 0}, {1, 0}, {-1, -1}, {0, -1}, {1, -1}};
        for (const auto& s : steps) {
            const int nx = qx + s[0];
            const int ny = qy + s[1];
            // Staying inside the frame's rectangle keeps a flood from running into a neighbouring
            // frame on the sheet.
            if (nx >= r.x && ny >= r.y && nx < r.x + r.w && ny < r.y + r.h && Inside(nx, ny) &&
                SheetOpaque(nx, ny) && !Cell(nx, ny).claimed) {
                flood.open.emplace_back(nx, ny);
            }
        }
    }

    void StoreFlooded(const UVMarker& m, int qx, int qy, UVVec candidate)
    {
        int a = UVRound(candidate.x);
        int b = UVRound(candidate.y);
        for (int pass = 0; pass < 2; ++pass) {
            // A UV strictly inside the reference frame that reads a transparent pixel moves to the
            // first opaque neighbour, tried in the order of the list; without one it stays.
            if (a > 0 && a < mW0 - 1 && b > 0 && b < mH0 - 1 && !SheetOpaque(a, b)) {
                const int around[4][2] = {{a, b + 1}, {a, b - 1}, {a - 1, b}, {a + 1, b}};
                for (const auto& n : around) {
                    if (SheetOpaque(n[0], n[1])) {
                        a = n[0];
                        b = n[1];
                        break;
                    }
                }
            }
        }
        // Recorded before the colour test, so the inspection image shows how far each flood
        // spread, not just where it stored UVs.
        mSeen[qx][qy] = m.color;
        const uint32_t source = mSource.Get(qx, qy);
        // Pixels of other colours keep what the direct pass gave them, although they stay claimed.
        if ((source & kUVColour24) != (m.color & kUVColour24) || source == kUVWhite || source == kUVBlack) {
            return;
        }
        // The inner max keeps the upper limit from falling below 0, which std::clamp does not
        // allow.
        Cell(qx, qy) = {static_cast<int16_t>(std::clamp(a, 0, std::max(mW0 - 1, 0))),
                        static_cast<int16_t>(std::clamp(b, 0, std::max(mH0 - 1, 0))), true};
    }

    const UVImage& mSheet;
    const UVImage& mSource;
    std::string mName;
    std::vector<UVMarker> mMarkers;
    UVVec mRefAnchor;
    int mW0 = 0;
    int mH0 = 0;
    std::vector<UVCell> mCells;
    UVImage mSeen;
};

const as::RectAnimation* ReferenceAnimation(const std::vector<as::RectAnimation>& animations,
                                            const std::string& default_animation, const std::string& name)
{
    const auto named = [&animations](const std::string& wanted) -> const as::RectAnimation* {
        for (const as::RectAnimation& a : animations) {
            if (a.name == wanted) {
                return &a;
            }
        }
        return nullptr;
    };
    // Falls back from "stand" to the default animation and then to the first one, so the result is
    // null only when there are no animations.
    const as::RectAnimation* stand = named(kReferenceAnimation);
    if (!stand) {
        logger << "Sprite uv gen - ERROR: Required animation " << kReferenceAnimation << " not found for '"
               << name << "'\n";
        stand = named(default_animation);
        if (!stand && !animations.empty()) {
            stand = &animations.front();
        }
    }
    if (stand && stand->frame_count < 1) {
        logger << "Sprite uv gen - ERROR: Required animation " << kReferenceAnimation
               << " contains 0 frames in '" << name << "'\n";
    }
    return stand;
}

std::string StripExtension(const std::string& path)
{
    const size_t dot = path.rfind('.');
    const size_t slash = path.rfind('/');
    // A dot before the last slash belongs to a folder: "art.v2/hero" stays whole, while
    // "art/hero.png" becomes "art/hero".
    return dot == std::string::npos || (slash != std::string::npos && dot < slash) ? path
                                                                                   : path.substr(0, dot);
}

void RunUVMapBuilder(UVMapBuilder& builder, const std::vector<as::RectAnimation>& animations,
                     const std::string& default_animation, const std::string& name)
{
    if (const as::RectAnimation* stand = ReferenceAnimation(animations, default_animation, name)) {
        builder.CollectReference(*stand);
    }
    for (const as::RectAnimation& animation : animations) {
        for (int i = 0; i < animation.frame_count; ++i) {
            builder.Frame(animation, i);
        }
    }
}

} // namespace

// Works purely on images in memory, which must already have red in the lowest byte; the result has
// the same order.
UVImage BuildSpriteUVMap(const std::vector<as::RectAnimation>& animations,
                         const std::string& default_animation, const UVImage& sheet, const UVImage& uv_source,
                         const std::string& uv_source_name)
{
    UVMapBuilder builder(sheet, uv_source, uv_source_name);
    RunUVMapBuilder(builder, animations, default_animation, uv_source_name);
    return builder.Output();
}

bool GenerateSpriteUVMap(const SpriteUVMapJob& job)
{
    const as::SpriteData* data = as::GetSpriteData(job.sprite_file);
    UVImage sheet;
    UVImage source;
    if (!data || !LoadUVImage(job.sprite_image, sheet) || !LoadUVImage(job.uv_source, source)) {
        logger_error << "Sprite uv gen - ERROR: couldn't read the files of '" << job.sprite_file << "'\n";
        return false;
    }
    UVMapBuilder builder(sheet, source, job.uv_source);
    RunUVMapBuilder(builder, data->rect_animations, data->default_animation, job.uv_source);
    const UVImage map = builder.Output();
    builder.WriteInspection(job.name);
    std::error_code error;
    std::filesystem::create_directories(std::filesystem::path(job.output).parent_path(), error);
    if (!SaveUVImage(job.output, map)) {
        logger_error << "Sprite uv gen - ERROR: couldn't write '" << job.output << "'\n";
        return false;
    }
    return true;
}

std::string SpriteUVMapOutputPath(const std::string& sprite_image)
{
    std::string name = sprite_image;
    // "units/hero.png" becomes "units.hero.png", so sheets from different folders share one flat
    // folder. Paths that differ just in "/" and "." get the same name.
    std::replace(name.begin(), name.end(), '/', '.');
    return kUVMapFolder + name;
}

void GenerateSpriteUVMaps(const std::vector<std::string>& folders, bool report_missing)
{
    bool announced = false;
    for (const std::string& folder : folders) {
        std::vector<std::string> files;
        std::error_code error;
        // With an error code, a folder that cannot be opened gives no entries instead of throwing.
        for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
            if (entry.path().extension() == ".xml") {
                // The name is appended directly, so `folder` must end in a slash.
                files.push_back(folder + entry.path().filename().string());
            }
        }
        std::sort(files.begin(), files.end());
        for (const std::string& file : files) {
            // Our sprite files name their sheet; an entity file names none and is no sprite.
            const as::SpriteData* data = as::GetSpriteData(file);
            if (!data || data->filename.empty() || data->rect_animations.empty()) {
                continue;
            }
            SpriteUVMapJob job;
            job.sprite_file = file;
            job.sprite_image = data->filename;
            job.uv_source = StripExtension(data->filename) + "_uv_src.png";
            job.output = SpriteUVMapOutputPath(data->filename);
            job.name = std::filesystem::path(file).stem().string();
            const bool has_source = std::filesystem::exists(job.uv_source);
            if (report_missing && !has_source && file.find("_emissive") == std::string::npos) {
                logger_error << "GenerateSpriteUVMaps() - Missing uv_src: " << file << "\n";
            }
            // An existing map is skipped here, so delete it after changing its source. Sprite
            // files that share a sheet also share the map, and the first one that succeeds makes
            // it.
            if (!has_source || std::filesystem::exists(job.output)) {
                continue;
            }
            if (!announced) {
                logger << "Generating sprite uv maps..\n";
                announced = true;
            }
            // The result is ignored: a failure is already logged, and the other files still get
            // their turn.
            GenerateSpriteUVMap(job);
        }
    }
}

} // namespace render
