/*
 * Recolours cells along material edges by the rules of their material. DecorateChunkInterior and
 * DecorateChunkBorder walk complementary parts of a chunk and hand each cell to DecorateEdgeCell,
 * which builds neighbour masks and runs the rules in list order through ApplyEdgeRule. A rule
 * either tints the cell itself or stamps an image, pixel by pixel, over nearby cells of matching
 * material. Each pass owns one seeded generator that all its random choices share through
 * EdgeCellView, so changing the order or number of draws changes the pattern for a given seed.
 */
#include "grid/generation/edge_decoration.h"

#include "grid/cells/cell.h"
#include "grid/cells/cell_factory.h"
#include "grid/cells/material_xml.h"
#include "grid/files/chunk_file.h"
#include "utils/logger/logger.h"
#include "utils/random/random.h"
#include "utils/random/seeded_random.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace grid {

namespace {

constexpr float kEdgeTwoPi = 2.0f * std::numbers::pi_v<float>;
constexpr float kEdgePi = std::numbers::pi_v<float>;
// Width of the band along a chunk's edge that the worker leaves to the main thread.
constexpr int32_t kEdgeBand = 8;
// Kept below kEdgeBand: a ray of 5 cells from column 8 ends at column 3, still inside the chunk
// that the interior pass works on.
constexpr float kNormalRadius = 5.0f;
constexpr int32_t kNormalRays = 16;
// The longest ray walk: 1024 cells, as a squared distance.
constexpr int32_t kLongestMarch = 1048576;

// Mask entries of the 3 x 3 neighbourhood.
enum EdgeMaskIndex : int32_t {
    // Index 4, the cell itself, has no name here, although BuildEdgeMasks fills it and counts it.
    kTopLeft = 0,
    kTop = 1,
    kTopRight = 2,
    kLeft = 3,
    kRight = 5,
    kBottomLeft = 6,
    kBottom = 7,
    kBottomRight = 8,
};

// A random index into a list of `count` entries (count > 0).
int32_t EdgeRandomIndex(const EdgeCellView& cells, std::size_t count)
{
    // With 3 entries a draw of 0.5 gives index 1. The clamp covers a draw of exactly 1.0, which
    // would give 3, one past the end. An empty list would give -1, so callers test for that first.
    const auto index = static_cast<int32_t>(cells.Random() * static_cast<double>(count));
    return std::min(index, static_cast<int32_t>(count) - 1);
}

// Non-negative remainder.
int32_t EdgeWrap(int32_t value, int32_t size)
{
    // The remainder takes the sign of the dividend in C++: -3 % 8 is -3, which becomes 5. World
    // coordinates left of or above zero need this.
    const int32_t r = value % size;
    return r < 0 ? r + size : r;
}

// Blends the colour over the cell's and stores it so that the cell keeps it when saved.
void RecolorCell(ICell* cell, uint32_t overlay)
{
    // The blend starts from the cell's present colour, so overlays build up when rules with
    // overwrite reach the same cell again.
    const uint32_t color = BlendColorOver(overlay, cell->GetColor());
    cell->SetColors(NudgeColor(color));
    cell->SetColor(color);
}

// Without overwrite, a cell that was recoloured already (its colour differs from its original) stays.
bool MayRecolor(const EdgeGraphics& rule, ICell* cell)
{
    return rule.overwrite || cell->GetColor() == cell->GetOriginalColor();
}

int32_t CountOrthogonal(const std::array<uint8_t, 9>& mask)
{
    // Mask entries are 0 or 1, so the sum is the number of belonging side neighbours, 0 to 4.
    // Corners do not count.
    return mask[kTop] + mask[kLeft] + mask[kRight] + mask[kBottom];
}

// The angle of a cardinal-direction rule from the neighbourhood mask.
float CardinalAngle(const std::array<uint8_t, 9>& mask)
{
    // The angle points towards the full side, with y growing downwards: left is pi, top is -pi/2,
    // bottom is pi/2. The first match wins, so a full left column beats a full top row. A full
    // right column and no full side both end at 0.
    if (mask[kTopLeft] && mask[kLeft] && mask[kBottomLeft]) {
        return kEdgePi;
    }
    if (mask[kTopLeft] && mask[kTop] && mask[kTopRight]) {
        return -0.5f * kEdgePi;
    }
    if (mask[kBottomLeft] && mask[kBottom] && mask[kBottomRight]) {
        return 0.5f * kEdgePi;
    }
    return 0.0f;
}

// Starting at a random image and going round the list once, the first whose range holds the angle.
const EdgeGraphics::Image* ChooseImageByAngle(const EdgeCellView& cells, const EdgeGraphics& rule,
                                              float angle)
{
    if (rule.images.empty()) {
        return nullptr;
    }
    const int32_t count = static_cast<int32_t>(rule.images.size());
    const int32_t start = EdgeRandomIndex(cells, rule.images.size());
    // With three images and a start of 2 the order is 2, 0, 1. Ranges include their minimum but
    // not their maximum, so images with adjoining ranges never both claim an angle. Null means
    // that no range holds it.
    for (int32_t k = 0; k < count; ++k) {
        const EdgeGraphics::Image& image = rule.images[(start + k) % count];
        if (image.min_angle <= angle && angle < image.max_angle) {
            return &image;
        }
    }
    return nullptr;
}

// Stamps the image chosen for the angle. A stripe image moves off a left or upper face by one cell.
void StampByAngle(const EdgeCellView& cells, const EdgeGraphics& rule, int32_t x, int32_t y, ICell* cell,
                  float angle)
{
    // Needed before the lookup, as the image ranges and the quarter tests below compare plain
    // numbers: the -pi/2 of a full top row becomes 1.5 pi here, and a stripe image then moves one
    // row down.
    angle = NormalizeEdgeAngle(angle);
    const EdgeGraphics::Image* image = ChooseImageByAngle(cells, rule, angle);
    if (!image) {
        return;
    }
    if (image->do_only_horizontal_stripe || image->do_only_vertical_stripe) {
        if (angle >= 0.75f * kEdgePi && angle < 1.25f * kEdgePi) {
            ++x;
        } else if (angle >= 1.25f * kEdgePi && angle < 1.75f * kEdgePi) {
            ++y;
        }
    }
    StampEdgeImage(cells, rule, *image, x, y, cell);
}

// The surface test of the rule's mask: two or three of the four side neighbours belong. A rule with
// neither require flag has no mask: it is warned about and decorates nothing.
bool PassesSurfaceTest(const EdgeGraphics& rule, const EdgeMasks& masks)
{
    if (!rule.require_same_material && !rule.require_same_material_type) {
        logger_warning << "This will put this everywhere...\n";
        return false;
    }
    // With both flags set, the stricter same-material mask decides. Four side neighbours mean the
    // cell is enclosed, none or one that it is a loose cell or a tip; neither is decorated.
    const int32_t orthogonal = CountOrthogonal(rule.require_same_material ? masks.same : masks.connected);
    return orthogonal == 2 || orthogonal == 3;
}

bool IsMatchAt(const EdgeCellView& cells, EdgePoint p, const EdgeGraphics& rule, ICell* edge_cell)
{
    // Truncates the point just as March does when it tracks cells, so the test looks at the very
    // cell that March has entered.
    return IsMatchingEdgeCell(edge_cell, rule,
                              cells.At(static_cast<int32_t>(p.x), static_cast<int32_t>(p.y)));
}

// The common walk: `stop` says whether the newly entered cell ends it.
template <typename Stop>
bool March(const EdgeCellView& cells, EdgePoint from, EdgePoint to, EdgePoint& out, Stop stop)
{
    const float dx = to.x - from.x;
    const float dy = to.y - from.y;
    const float length2 = dx * dx + dy * dy;
    // The squared length, rounded, which the loop compares with the squared distance walked. A
    // target 5 cells away gives 25, so steps of length 1 end after about five.
    const auto n = static_cast<int32_t>(length2 + 0.5f);
    const float length = std::sqrt(length2);
    const float step_x = length > 0.0f ? dx / length : 0.0f;
    const float step_y = length > 0.0f ? dy / length : 0.0f;
    const auto limit = static_cast<float>(std::min(n, kLongestMarch));
    EdgePoint at = from;
    EdgePoint entered = from;
    auto cell_x = static_cast<int32_t>(at.x);
    auto cell_y = static_cast<int32_t>(at.y);
    while ((at.x - from.x) * (at.x - from.x) + (at.y - from.y) * (at.y - from.y) < limit) {
        at.x += step_x;
        at.y += step_y;
        const auto x = static_cast<int32_t>(at.x);
        const auto y = static_cast<int32_t>(at.y);
        // A diagonal unit step can stay within the same cell. Skipping it means `stop` sees a cell
        // only on entry, and the starting cell is not tested at all.
        if (x == cell_x && y == cell_y) {
            continue;
        }
        cell_x = x;
        cell_y = y;
        if (stop(at)) {
            // Reports the point where the walk entered the cell before the stopping one, or the
            // start if the first new cell already stops it.
            out = entered;
            return true;
        }
        entered = at;
    }
    out = to;
    return false;
}

int32_t ImageWidth(const EdgeGraphics::Image& image)
{
    // An image without a picture has size 0, which StampEdgeImage takes as nothing to stamp.
    return image.picture ? image.picture->GetWidth() : 0;
}

int32_t ImageHeight(const EdgeGraphics::Image& image)
{
    return image.picture ? image.picture->GetHeight() : 0;
}

// Every cell of the rectangle [x0, x1) x [y0, y1) outside the interior that the worker decorated.
void DecorateBand(const EdgeCellView& cells, int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t size,
                  const CellFactory& factory)
{
    // The same bounds as the loops in DecorateChunkInterior; if they differed, cells would be
    // decorated twice or left out. For a size of 512 the interior is 8 to 503, so column 8 in row
    // 8 is skipped while column 8 in row 7 is decorated. Cells beyond the chunk, at -8 to -1 for
    // example, fall outside the interior too.
    const int32_t inner_min = kEdgeBand;
    const int32_t inner_max = size - kEdgeBand;
    for (int32_t y = y0; y < y1; ++y) {
        const bool inner_row = y >= inner_min && y < inner_max;
        for (int32_t x = x0; x < x1; ++x) {
            if (!inner_row || x < inner_min || x >= inner_max) {
                DecorateEdgeCell(cells, x, y, factory);
            }
        }
    }
}

} // namespace

// [SECTION] Cell view

EdgeCellView::EdgeCellView(GridChunk& chunk, int32_t origin_x, int32_t origin_y,
                           kuvo::RandomGenerator& random)
    : mRandom(&random), mChunk(&chunk), mOriginX(origin_x), mOriginY(origin_y)
{
}

// The view keeps pointers to the map and the generator, so both must outlive it. The origin is the
// world cell of the chunk's corner.
EdgeCellView::EdgeCellView(GridChunkMap& map, int32_t origin_x, int32_t origin_y,
                           kuvo::RandomGenerator& random)
    : mRandom(&random), mMap(&map), mOriginX(origin_x), mOriginY(origin_y)
{
}

// Takes coordinates relative to the chunk's corner. A chunk view passes them on as they are, while
// a map view adds the origin and can so reach into neighbouring chunks. The result may be null,
// and callers have to test it.
ICell* EdgeCellView::At(int32_t x, int32_t y) const
{
    if (mChunk) {
        return mChunk->Get(x, y);
    }
    return mMap->GetCell(mOriginX + x, mOriginY + y);
}

// [SECTION] Helpers

uint32_t BlendColorOver(uint32_t overlay, uint32_t base)
{
    // Alpha combines as a + b - ab/255, so an opaque base stays opaque. Channels mix by the
    // overlay's alpha alone: 200 over 100 at alpha 128 gives (100 * 127 + 200 * 128) / 255 = 150.
    const uint32_t a = overlay >> 24;
    const uint32_t a_base = base >> 24;
    uint32_t result = ((a * 255 + a_base * 255 - a * a_base) / 255) << 24;
    for (int shift = 0; shift < 24; shift += 8) {
        const uint32_t over = (overlay >> shift) & 0xFFu;
        const uint32_t under = (base >> shift) & 0xFFu;
        result |= ((under * (255 - a) + over * a) / 255) << shift;
    }
    return result;
}

// Kind, sand flag and support must all agree. Both cells are dereferenced, so neither may be null.
bool IsSameMaterialClass(ICell* a, ICell* b)
{
    return a->GetCellKind() == b->GetCellKind() && a->IsSand() == b->IsSand() &&
           a->GetSupport() == b->GetSupport();
}

float NormalizeEdgeAngle(float angle)
{
    // fmod keeps the sign of its input, so -pi/2 stays negative until a full turn is added, giving
    // 1.5 pi. The result lies in [0, 2 pi).
    angle = std::fmod(angle, kEdgeTwoPi);
    if (angle < 0.0f) {
        angle += kEdgeTwoPi;
    }
    // fmod of a tiny negative value can round up to exactly 2 pi.
    return angle >= kEdgeTwoPi ? 0.0f : angle;
}

// An absent cell never matches, so empty space counts as open. The same material always matches,
// whatever the rule's flags; the type flag only widens the match to the material class.
bool IsMatchingEdgeCell(ICell* edge_cell, const EdgeGraphics& rule, ICell* other)
{
    if (!other) {
        return false;
    }
    return other->GetMaterial() == edge_cell->GetMaterial() ||
           (rule.require_same_material_type && IsSameMaterialClass(other, edge_cell));
}

// Walks until it enters a matching cell. A target whose squared distance is below 0.5 rounds to 0
// and would give March no step to take, so its cell is tested directly.
bool MarchToMatchingCell(const EdgeCellView& cells, EdgePoint from, EdgePoint to, EdgePoint& out,
                         const EdgeGraphics& rule, ICell* edge_cell)
{
    if (static_cast<int32_t>((to.x - from.x) * (to.x - from.x) + (to.y - from.y) * (to.y - from.y) + 0.5f) <=
        0) {
        out = from;
        return IsMatchAt(cells, to, rule, edge_cell);
    }
    return March(cells, from, to, out, [&](EdgePoint p) { return IsMatchAt(cells, p, rule, edge_cell); });
}

// The reverse walk: true once the ray leaves the matching material, and an absent cell counts as
// leaving it.
bool MarchThroughMatchingCells(const EdgeCellView& cells, EdgePoint from, EdgePoint to, EdgePoint& out,
                               const EdgeGraphics& rule, ICell* edge_cell)
{
    if (static_cast<int32_t>((to.x - from.x) * (to.x - from.x) + (to.y - from.y) * (to.y - from.y) + 0.5f) <=
        0) {
        out = from;
        return !IsMatchAt(cells, to, rule, edge_cell);
    }
    return March(cells, from, to, out, [&](EdgePoint p) { return !IsMatchAt(cells, p, rule, edge_cell); });
}

// Casts evenly spaced rays and adds up the offsets of those that cross the surface within the
// radius. From inside the material each crossing is subtracted, from outside added, so either way
// the direction points towards the material. With open space only above, the upward rays hit,
// their negative y is subtracted and the result is near (0, 1), an angle of pi/2, just as
// CardinalAngle gives for a full bottom row.
bool EstimateSurfaceDirection(const EdgeCellView& cells, int32_t x, int32_t y, EdgePoint& direction,
                              float radius, int32_t ray_count, float* mean_length, const EdgeGraphics& rule,
                              ICell* edge_cell)
{
    const float step = 6.2831855f / static_cast<float>(ray_count);
    const bool inside = IsMatchingEdgeCell(edge_cell, rule, cells.At(x, y));
    const EdgePoint start{static_cast<float>(x), static_cast<float>(y)};
    EdgePoint sum;
    int32_t hits = 0;
    for (int32_t j = 0; j < ray_count; ++j) {
        const float angle = static_cast<float>(j) * step;
        const EdgePoint offset{-std::sin(angle) * radius, std::cos(angle) * radius};
        const EdgePoint target{start.x + offset.x, start.y + offset.y};
        EdgePoint hit;
        if (inside && MarchThroughMatchingCells(cells, start, target, hit, rule, edge_cell)) {
            ++hits;
            sum = {sum.x - offset.x, sum.y - offset.y};
        } else if (!inside && MarchToMatchingCell(cells, start, target, hit, rule, edge_cell)) {
            ++hits;
            sum = {sum.x + offset.x, sum.y + offset.y};
        }
    }
    if (mean_length) {
        *mean_length = 0.0f;
    }
    // No ray met the surface: `direction` keeps the caller's value and must not be read.
    if (hits == 0) {
        return false;
    }
    const float g = std::sqrt(sum.x * sum.x + sum.y * sum.y);
    // Hits on opposite sides can cancel out. The zero vector is then returned with true, and the
    // test on g avoids dividing by zero.
    direction = g > 0.0f ? EdgePoint{sum.x / g, sum.y / g} : EdgePoint{};
    // The length of the summed offsets per hit, not a distance to the surface: a single hit gives
    // the full radius, and opposing hits bring it towards 0.
    if (mean_length && inside) {
        *mean_length = g / static_cast<float>(hits);
    }
    return true;
}

// Both masks and both counts include the cell itself, so a fully surrounded cell counts 9. Every
// same-material entry is also a connected one, hence connected_count is never below same_count. An
// absent neighbour adds nothing.
EdgeMasks BuildEdgeMasks(const EdgeCellView& cells, int32_t x, int32_t y, ICell* cell)
{
    EdgeMasks masks;
    const int32_t material = cell->GetMaterial();
    for (int32_t dy = -1; dy <= 1; ++dy) {
        for (int32_t dx = -1; dx <= 1; ++dx) {
            // Row by row from the top left, to agree with EdgeMaskIndex: dx 1 and dy 0 give 2 + 3
            // = 5, which is kRight.
            const int32_t index = (dx + 1) + (dy + 1) * 3;
            ICell* other = (dx == 0 && dy == 0) ? cell : cells.At(x + dx, y + dy);
            if (!other) {
                continue;
            }
            const bool same = other->GetMaterial() == material;
            masks.same[index] = same ? 1 : 0;
            masks.connected[index] = (same || IsSameMaterialClass(cell, other)) ? 1 : 0;
            masks.same_count += masks.same[index];
            masks.connected_count += masks.connected[index];
        }
    }
    return masks;
}

// [SECTION] Rules and stamps

void ApplyEdgeRule(const EdgeCellView& cells, const EdgeGraphics& rule, int32_t x, int32_t y, ICell* cell,
                   const EdgeMasks& masks)
{
    // The percentage is compared with the draw directly, as a fraction: 0.25 lets about a quarter
    // of the cells through. The draw comes before any other test, so a rule uses it up even when
    // it then decorates nothing.
    if (cells.Random() > rule.percent) {
        return;
    }
    // Handled ahead of the mask test because rays find the surface here. A rule with neither
    // require flag therefore still works in this style, matching by material alone.
    if (rule.type == EDGE_STYLE::NORMAL_BASED) {
        EdgePoint direction;
        if (EstimateSurfaceDirection(cells, x, y, direction, kNormalRadius, kNormalRays, nullptr, rule,
                                     cell)) {
            StampByAngle(cells, rule, x, y, cell, std::atan2(direction.y, direction.x));
        }
        return;
    }
    if (!PassesSurfaceTest(rule, masks)) {
        return;
    }
    switch (rule.type) {
    case EDGE_STYLE::COLOR_EDGE_PIXELS:
        if (MayRecolor(rule, cell)) {
            RecolorCell(cell, rule.color);
        }
        return;
    case EDGE_STYLE::EVERYWHERE:
        if (!rule.images.empty()) {
            StampEdgeImage(cells, rule, rule.images[EdgeRandomIndex(cells, rule.images.size())], x, y, cell);
        }
        return;
    case EDGE_STYLE::CARDINAL_DIRECTIONS: {
        // A full neighbourhood has no face to turn to: it takes angle 0.
        const bool same = rule.require_same_material;
        // The count includes the cell, so above 7 means at most one neighbour is missing. Without
        // this case CardinalAngle would find the left column full and answer pi. Cells arriving
        // through DecorateEdgeCell have a same-material count below 8, so for them only the
        // connected count can get here.
        const int32_t count = same ? masks.same_count : masks.connected_count;
        StampByAngle(cells, rule, x, y, cell,
                     count > 7 ? 0.0f : CardinalAngle(same ? masks.same : masks.connected));
        return;
    }
    default:
        return;
    }
}

void StampEdgeImage(const EdgeCellView& cells, const EdgeGraphics& rule, const EdgeGraphics::Image& image,
                    int32_t x, int32_t y, ICell* cell)
{
    const int32_t w = ImageWidth(image);
    const int32_t h = ImageHeight(image);
    if (w <= 0 || h <= 0) {
        return;
    }
    // Mirroring is drawn once per stamp, so all its pixels flip together. Images without random
    // rotation use no draws here.
    EdgeMirror mirror;
    if (image.allow_random_rotation) {
        mirror.horizontal = cells.Random() > 0.5;
        mirror.vertical = cells.Random() > 0.5;
    }
    if (image.do_only_horizontal_stripe) {
        // Neighbouring cells along a row take neighbouring columns: the image tiles along the world.
        const int32_t column = EdgeWrap(cells.GetOriginX() + x, w);
        // Only one column is stamped, centred on the cell: a height of 5 covers y - 2 to y + 2, a
        // height of 4 covers y - 2 to y + 1.
        for (int32_t row = 0; row < h; ++row) {
            StampEdgePixel(rule, image, cells, cell, column, row, x, y - h / 2 + row, mirror);
        }
        return;
    }
    if (image.do_only_vertical_stripe) {
        // The row follows the world position, so cells down a column take successive rows and the
        // image runs on across chunk borders.
        const int32_t row = EdgeWrap(cells.GetOriginY() + y, h);
        for (int32_t column = 0; column < w; ++column) {
            StampEdgePixel(rule, image, cells, cell, column, row, x - w / 2 + column, y, mirror);
        }
        return;
    }
    // Swapping the axes on top of the two mirrors gives eight orientations. The offsets swap too:
    // an image 4 wide and 2 high then covers 2 columns and 4 rows, still centred on the cell.
    const bool transposed = image.allow_random_rotation && cells.Random() > 0.5;
    for (int32_t row = 0; row < h; ++row) {
        for (int32_t column = 0; column < w; ++column) {
            if (transposed) {
                StampEdgePixel(rule, image, cells, cell, column, row, x - h / 2 + row, y - w / 2 + column,
                               mirror);
            } else {
                StampEdgePixel(rule, image, cells, cell, column, row, x - w / 2 + column, y - h / 2 + row,
                               mirror);
            }
        }
    }
}

void StampEdgePixel(const EdgeGraphics& rule, const EdgeGraphics::Image& image, const EdgeCellView& cells,
                    ICell* source, int32_t column, int32_t row, int32_t target_x, int32_t target_y,
                    EdgeMirror mirror)
{
    const int32_t w = ImageWidth(image);
    const int32_t h = ImageHeight(image);
    // Flips the place read from, not the place written to: in an image 8 wide, column 2 reads
    // column 5.
    if (mirror.horizontal) {
        column = w - 1 - column;
    }
    if (mirror.vertical) {
        row = h - 1 - row;
    }
    const uint32_t pixel = image.picture ? image.picture->Get(column, row) : 0;
    // Zero marks both a fully empty pixel and a missing picture, and leaves the target alone.
    if (pixel == 0) {
        return;
    }
    ICell* target = cells.At(target_x, target_y);
    if (!target) {
        return;
    }
    // Cells of the decorated cell's own material take the image, and with require_same_material_type
    // those of its material class too.
    if (target->GetMaterial() != source->GetMaterial() &&
        !(rule.require_same_material_type && IsSameMaterialClass(target, source))) {
        return;
    }
    if (!MayRecolor(rule, target)) {
        return;
    }
    // Images hold red in the third byte, cells in the lowest.
    RecolorCell(target, SwapRedBlue(pixel));
}

// [SECTION] Passes

void DecorateEdgeCell(const EdgeCellView& cells, int32_t x, int32_t y, const CellFactory& factory)
{
    ICell* cell = cells.At(x, y);
    if (!cell) {
        return;
    }
    // Looked up before the masks are built, so cells of materials without rules cost no neighbour
    // reads.
    const std::vector<EdgeGraphics>* rules = factory.GetEdgeGraphicsByIndex(cell->GetMaterial());
    if (!rules || rules->empty()) {
        return;
    }
    const EdgeMasks masks = BuildEdgeMasks(cells, x, y, cell);
    // The cell counts itself, so 8 allows for one differing or absent neighbour: a single missing
    // corner does not make an edge.
    if (masks.same_count >= 8) {
        return;
    }
    // The masks hold material matches, which recolouring does not change, so one set serves all
    // rules. Colours do carry over: a cell recoloured by an earlier rule is passed over by a later
    // one without overwrite.
    for (const EdgeGraphics& rule : *rules) {
        ApplyEdgeRule(cells, rule, x, y, cell, masks);
    }
}

uint32_t EdgePassSeed(uint32_t world_seed, int32_t chunk_x, int32_t chunk_y, uint32_t pass)
{
    // Mixes the words in one after another, so swapping x and y alters the seed. Unsigned
    // arithmetic wraps, which makes negative coordinates well defined. The pass number gives the
    // interior (0) and the border (1) of the same chunk separate sequences.
    uint32_t h = world_seed * 0x9E3779B1u;
    for (const uint32_t word : {static_cast<uint32_t>(chunk_x), static_cast<uint32_t>(chunk_y), pass}) {
        h ^= word + 0x7F4A7C15u + (h << 6) + (h >> 2);
        h *= 0x85EBCA6Bu;
        h ^= h >> 13;
    }
    return h;
}

// Reads and writes through this one chunk, without the map. A chunk of 16 cells or fewer in either
// direction has no interior, and the loops do nothing.
void DecorateChunkInterior(GridChunk& chunk, int32_t chunk_x, int32_t chunk_y, const CellFactory& factory,
                           uint32_t world_seed)
{
    kuvo::RandomGenerator random = MakeSeededGenerator(EdgePassSeed(world_seed, chunk_x, chunk_y, 0));
    const EdgeCellView cells(chunk, chunk_x, chunk_y, random);
    for (int32_t y = kEdgeBand; y < chunk.GetHeight() - kEdgeBand; ++y) {
        for (int32_t x = kEdgeBand; x < chunk.GetWidth() - kEdgeBand; ++x) {
            DecorateEdgeCell(cells, x, y, factory);
        }
    }
}

// The coordinates are the world cell of the chunk's corner, not a chunk index, which is why
// neighbours lie a whole chunk size away. The chunk itself must already be in the map.
void DecorateChunkBorder(GridChunkMap& map, int32_t chunk_x, int32_t chunk_y, const CellFactory& factory,
                         uint32_t world_seed)
{
    const int32_t size = map.GetChunkSize();
    if (!map.HasChunk(chunk_x, chunk_y)) {
        logger_error << "DecorateChunkBorder - no chunk at " << chunk_x << ", " << chunk_y << "\n";
        return;
    }
    const auto edge = [&](int32_t dx, int32_t dy, int32_t loaded, int32_t missing) {
        return map.HasChunk(chunk_x + dx * size, chunk_y + dy * size) ? loaded : missing;
    };
    // Towards a loaded neighbour the area reaches 8 cells into it; towards a missing one it stops
    // 8 cells short of the edge, as those cells cannot see their surroundings yet. When the
    // neighbour's own border pass runs later, its extended side covers them. With size 512 and
    // only the left neighbour loaded, x runs from -8 to 503.
    const int32_t x0 = edge(-1, 0, -kEdgeBand, kEdgeBand);
    const int32_t x1 = edge(1, 0, size + kEdgeBand, size - kEdgeBand);
    const int32_t y0 = edge(0, -1, -kEdgeBand, kEdgeBand);
    const int32_t y1 = edge(0, 1, size + kEdgeBand, size - kEdgeBand);
    kuvo::RandomGenerator random = MakeSeededGenerator(EdgePassSeed(world_seed, chunk_x, chunk_y, 1));
    DecorateBand(EdgeCellView(map, chunk_x, chunk_y, random), x0, y0, x1, y1, size, factory);
}

} // namespace grid
