/*
 * Turns a grid of filled cells into Box2D polygon shapes. Both TraceCellShapes overloads wrap
 * their grid in a filled(x, y) test and pass it to TraceShapes, which converts the traced outlines
 * through AddPolygons and turns to MakeBoxShapes when that added nothing. Shapes are appended, so
 * what the caller already holds in the output stays there.
 */
#include "physics/rigid_bodies/cell_shapes.h"

#include "grid/core/cell_contour.h"
#include "physics/rigid_bodies/box2d_converts.h"
#include "physics/rigid_bodies/polygon_shapes.h"

namespace {

void AddPolygons(const std::vector<grid::CellPolygon>& polygons, std::vector<b2PolygonShape>& out)
{
    for (const grid::CellPolygon& polygon : polygons) {
        b2Vec2 points[b2_maxPolygonVertices];
        // Points past the library's vertex limit are dropped, so the fixed array cannot be
        // overrun.
        const int32_t count = std::min(static_cast<int32_t>(polygon.size()), int32_t{b2_maxPolygonVertices});
        for (int32_t i = 0; i < count; ++i) {
            points[i].Set(WorldToBox2DScale(polygon[i].x), WorldToBox2DScale(polygon[i].y));
        }
        b2PolygonShape shape;
        shape.m_radius = kCellShapeRadius;
        // Slivers Box2D cannot give an area are left out rather than handed to its assertions.
        if (SetPolygonChecked(shape, points, count)) {
            out.push_back(shape);
        }
    }
}

template <typename Filled>
void TraceShapes(const Filled& filled, int32_t width, int32_t height, std::vector<b2PolygonShape>& out)
{
    std::vector<grid::CellPolygon> polygons;
    std::vector<grid::MapRect> boxes;
    grid::TraceCellPolygons(filled, width, height, polygons, boxes);
    // Tells new shapes from the caller's own: with 5 shapes on entry and every polygon rejected,
    // the size is still 5 and the boxes take over.
    const size_t before = out.size();
    AddPolygons(polygons, out);
    if (out.size() == before) {
        // Rectangles from the tracer are preferred; without them a 0/1 mask is built from the same
        // test and covered.
        if (boxes.empty()) {
            grid::IntMap mask(width, height);
            for (int32_t y = 0; y < height; ++y) {
                for (int32_t x = 0; x < width; ++x) {
                    mask.GetData()[x + y * width] = filled(x, y) ? 1 : 0;
                }
            }
            boxes = grid::CoverWithRects(std::move(mask));
        }
        MakeBoxShapes(boxes, out);
    }
}

} // namespace

void TraceCellShapes(const grid::IntMap& mask, std::vector<b2PolygonShape>& out)
{
    const auto filled = [&mask](int32_t x, int32_t y) {
        return mask.GetData()[x + y * mask.GetWidth()] != 0;
    };
    TraceShapes(filled, mask.GetWidth(), mask.GetHeight(), out);
}

void TraceCellShapes(const CellImage& image, std::vector<b2PolygonShape>& out)
{
    const auto filled = [&image](int32_t x, int32_t y) {
        return image.GetData()[x + y * image.GetWidth()] != nullptr;
    };
    TraceShapes(filled, image.GetWidth(), image.GetHeight(), out);
}

int32_t MakeBoxShapes(const std::vector<grid::MapRect>& rects, std::vector<b2PolygonShape>& out)
{
    const float s = WorldToBox2DScale(1.0f);
    const float m = WorldToBox2DScale(0.3f);
    for (const grid::MapRect& r : rects) {
        b2PolygonShape shape;
        shape.m_radius = kCellShapeRadius;
        // Position gains m and size loses m, so the right and bottom edges stay at (r.x + r.width)
        // * s and (r.y + r.height) * s.
        SetAsRect(shape, static_cast<float>(r.x) * s + m, static_cast<float>(r.y) * s + m,
                  static_cast<float>(r.width) * s - m, static_cast<float>(r.height) * s - m);
        out.push_back(shape);
    }
    return static_cast<int32_t>(rects.size());
}
