#include "grid/generation/edge_decoration.h"

#include "grid/cells/cell.h"
#include "grid/cells/cell_factory.h"
#include "grid/cells/material_xml.h"
#include "grid/files/chunk_file.h"
#include "utils/logger/logger.h"
#include "utils/random/random.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace grid {

namespace {

constexpr float kEdgeTwoPi = 2.0f * std::numbers::pi_v<float>;
constexpr float kEdgePi = std::numbers::pi_v<float>;
// Width of the band along a chunk's edge that the worker leaves to the main thread.
constexpr int32_t kEdgeBand = 8;
constexpr int32_t kNormalRadius = 5;
constexpr int32_t kNormalSamples = 16;

// Mask entries of the 3 x 3 neighbourhood.
enum EdgeMaskIndex : int32_t {
    kTopLeft = 0,
    kTop = 1,
    kTopRight = 2,
    kLeft = 3,
    kRight = 5,
    kBottomLeft = 6,
    kBottom = 7,
    kBottomRight = 8,
};

// A draw in (0, 1) from the calling thread's generator.
double EdgeRandom()
{
    return GetThreadRandom()->Next();
}

// A random index into a list of `count` entries (count > 0).
int32_t EdgeRandomIndex(std::size_t count)
{
    const auto index = static_cast<int32_t>(EdgeRandom() * static_cast<double>(count));
    return std::min(index, static_cast<int32_t>(count) - 1);
}

// Non-negative remainder.
int32_t EdgeWrap(int32_t value, int32_t size)
{
    const int32_t r = value % size;
    return r < 0 ? r + size : r;
}

// Blends the colour over the cell's and stores it so that the cell keeps it when saved.
void RecolorCell(ICell* cell, uint32_t overlay)
{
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
    return mask[kTop] + mask[kLeft] + mask[kRight] + mask[kBottom];
}

// The angle of a cardinal-direction rule from the neighbourhood mask.
float CardinalAngle(const std::array<uint8_t, 9>& mask)
{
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
const EdgeGraphics::Image* ChooseImageByAngle(const EdgeGraphics& rule, float angle)
{
    if (rule.images.empty()) {
        return nullptr;
    }
    const int32_t count = static_cast<int32_t>(rule.images.size());
    const int32_t start = EdgeRandomIndex(rule.images.size());
    for (int32_t k = 0; k < count; ++k) {
        const EdgeGraphics::Image& image = rule.images[(start + k) % count];
        if (image.min_angle <= angle && angle < image.max_angle) {
            return &image;
        }
    }
    return nullptr;
}

// Stamps the image chosen for the angle. A cardinal rule's stripe image moves off a left or upper face
// by one cell (`stripe_shift`).
void StampByAngle(const EdgeCellView& cells, const EdgeGraphics& rule, int32_t x, int32_t y, ICell* cell,
                  float angle, bool stripe_shift)
{
    angle = NormalizeEdgeAngle(angle);
    const EdgeGraphics::Image* image = ChooseImageByAngle(rule, angle);
    if (!image) {
        return;
    }
    if (stripe_shift && (image->do_only_horizontal_stripe || image->do_only_vertical_stripe)) {
        if (angle >= 0.75f * kEdgePi && angle < 1.25f * kEdgePi) {
            ++x;
        } else if (angle >= 1.25f * kEdgePi && angle < 1.75f * kEdgePi) {
            ++y;
        }
    }
    StampEdgeImage(cells, rule, *image, x, y, cell);
}

// The mask that the rule's require flags choose; null (after the warning) when neither is set.
const std::array<uint8_t, 9>* ChooseMask(const EdgeGraphics& rule, const EdgeMasks& masks, int32_t& count)
{
    if (rule.require_same_material) {
        count = masks.same_count;
        return &masks.same;
    }
    if (rule.require_same_material_type) {
        count = masks.connected_count;
        return &masks.connected;
    }
    logger_warning << "This will put this everywhere...\n";
    return nullptr;
}

int32_t ImageWidth(const EdgeGraphics::Image& image)
{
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

EdgeCellView::EdgeCellView(GridChunk& chunk, int32_t origin_x, int32_t origin_y)
    : mChunk(&chunk), mOriginX(origin_x), mOriginY(origin_y)
{
}

EdgeCellView::EdgeCellView(GridChunkMap& map, int32_t origin_x, int32_t origin_y)
    : mMap(&map), mOriginX(origin_x), mOriginY(origin_y)
{
}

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

bool IsSameMaterialClass(ICell* a, ICell* b)
{
    return a->GetCellKind() == b->GetCellKind() && a->IsSand() == b->IsSand() &&
           a->IsStatic() == b->IsStatic();
}

float NormalizeEdgeAngle(float angle)
{
    angle = std::fmod(angle, kEdgeTwoPi);
    if (angle < 0.0f) {
        angle += kEdgeTwoPi;
    }
    // fmod of a tiny negative value can round up to exactly 2 pi.
    return angle >= kEdgeTwoPi ? 0.0f : angle;
}

bool EstimateSurfaceNormal(const EdgeCellView& cells, int32_t x, int32_t y, ICell* cell, float& out_x,
                           float& out_y)
{
    const int32_t material = cell->GetMaterial();
    float sum_x = 0.0f;
    float sum_y = 0.0f;
    for (int32_t k = 0; k < kNormalSamples; ++k) {
        const float angle = kEdgeTwoPi * static_cast<float>(k) / static_cast<float>(kNormalSamples);
        const float dx = std::cos(angle);
        const float dy = std::sin(angle);
        ICell* sample = cells.At(x + static_cast<int32_t>(std::lround(dx * kNormalRadius)),
                                 y + static_cast<int32_t>(std::lround(dy * kNormalRadius)));
        if (sample && sample->GetMaterial() == material) {
            sum_x += dx;
            sum_y += dy;
        }
    }
    // Balanced samples leave only rounding; a real surface gives a sum of at least about one sample.
    if (sum_x * sum_x + sum_y * sum_y < 0.25f) {
        return false;
    }
    out_x = sum_x;
    out_y = sum_y;
    return true;
}

EdgeMasks BuildEdgeMasks(const EdgeCellView& cells, int32_t x, int32_t y, ICell* cell)
{
    EdgeMasks masks;
    const int32_t material = cell->GetMaterial();
    for (int32_t dy = -1; dy <= 1; ++dy) {
        for (int32_t dx = -1; dx <= 1; ++dx) {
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
    if (EdgeRandom() > rule.percent) {
        return;
    }
    if (rule.type == EDGE_STYLE::NORMAL_BASED) {
        float normal_x = 0.0f;
        float normal_y = 0.0f;
        if (EstimateSurfaceNormal(cells, x, y, cell, normal_x, normal_y)) {
            StampByAngle(cells, rule, x, y, cell, std::atan2(normal_y, normal_x), false);
        }
        return;
    }
    int32_t count = 0;
    const std::array<uint8_t, 9>* mask = ChooseMask(rule, masks, count);
    if (!mask) {
        return;
    }
    const int32_t orthogonal = CountOrthogonal(*mask);
    if (orthogonal != 2 && orthogonal != 3) {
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
            StampEdgeImage(cells, rule, rule.images[EdgeRandomIndex(rule.images.size())], x, y, cell);
        }
        return;
    case EDGE_STYLE::CARDINAL_DIRECTIONS:
        if (count <= 7) {
            StampByAngle(cells, rule, x, y, cell, CardinalAngle(*mask), true);
        }
        return;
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
    EdgeMirror mirror;
    if (image.allow_random_rotation) {
        mirror.horizontal = EdgeRandom() > 0.5;
        mirror.vertical = EdgeRandom() > 0.5;
    }
    if (image.do_only_horizontal_stripe) {
        // Neighbouring cells along a row take neighbouring columns: the image tiles along the world.
        const int32_t column = EdgeWrap(cells.GetOriginX() + x, w);
        for (int32_t row = 0; row < h; ++row) {
            StampEdgePixel(rule, image, cells, cell, column, row, x, y - h / 2 + row, mirror);
        }
        return;
    }
    if (image.do_only_vertical_stripe) {
        const int32_t row = EdgeWrap(cells.GetOriginY() + y, h);
        for (int32_t column = 0; column < w; ++column) {
            StampEdgePixel(rule, image, cells, cell, column, row, x - w / 2 + column, y, mirror);
        }
        return;
    }
    const bool transposed = image.allow_random_rotation && EdgeRandom() > 0.5;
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
    if (mirror.horizontal) {
        column = w - 1 - column;
    }
    if (mirror.vertical) {
        row = h - 1 - row;
    }
    const uint32_t pixel = image.picture ? image.picture->Get(column, row) : 0;
    if (pixel == 0) {
        return;
    }
    ICell* target = cells.At(target_x, target_y);
    if (!target) {
        return;
    }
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
    const std::vector<EdgeGraphics>* rules = factory.GetEdgeGraphics(cell->GetMaterial());
    if (!rules || rules->empty()) {
        return;
    }
    const EdgeMasks masks = BuildEdgeMasks(cells, x, y, cell);
    if (masks.same_count >= 8) {
        return;
    }
    for (const EdgeGraphics& rule : *rules) {
        ApplyEdgeRule(cells, rule, x, y, cell, masks);
    }
}

void DecorateChunkInterior(GridChunk& chunk, int32_t chunk_x, int32_t chunk_y, const CellFactory& factory)
{
    const EdgeCellView cells(chunk, chunk_x, chunk_y);
    for (int32_t y = kEdgeBand; y < chunk.GetHeight() - kEdgeBand; ++y) {
        for (int32_t x = kEdgeBand; x < chunk.GetWidth() - kEdgeBand; ++x) {
            DecorateEdgeCell(cells, x, y, factory);
        }
    }
}

void DecorateChunkBorder(GridChunkMap& map, int32_t chunk_x, int32_t chunk_y, const CellFactory& factory)
{
    const int32_t size = map.GetChunkSize();
    if (!map.HasChunk(chunk_x, chunk_y)) {
        logger_error << "DecorateChunkBorder - no chunk at " << chunk_x << ", " << chunk_y << "\n";
        return;
    }
    const auto edge = [&](int32_t dx, int32_t dy, int32_t loaded, int32_t missing) {
        return map.HasChunk(chunk_x + dx * size, chunk_y + dy * size) ? loaded : missing;
    };
    const int32_t x0 = edge(-1, 0, -kEdgeBand, kEdgeBand);
    const int32_t x1 = edge(1, 0, size + kEdgeBand, size - kEdgeBand);
    const int32_t y0 = edge(0, -1, -kEdgeBand, kEdgeBand);
    const int32_t y1 = edge(0, 1, size + kEdgeBand, size - kEdgeBand);
    DecorateBand(EdgeCellView(map, chunk_x, chunk_y), x0, y0, x1, y1, size, factory);
}

} // namespace grid
