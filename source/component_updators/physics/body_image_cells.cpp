/*
 * Turns an image into a cell mask, colours and a bounding box, and builds a circle body filled
 * with such cells. The result of ReadBodyImageCells feeds CreateCircleCellBody, which makes the
 * body, then its fixture, and last hands mask and colours to the cell world. The circle is derived
 * from the box, so the cells must hold at least one opaque pixel.
 */
#include "component_updators/physics/body_image_cells.h"

#include "component_updators/physics/physics_body_system.h"
#include "gameplay_utils/contexts/physics_context.h"
#include "physics/cell_bodies/cell_body_world.h"
#include "physics/rigid_bodies/box2d_converts.h"

#include <algorithm>
#include <box2d/b2_circle_shape.h>

BodyImageCells ReadBodyImageCells(const CachedImage& image)
{
    BodyImageCells cells;
    const int32_t w = image.GetWidth();
    const int32_t h = image.GetHeight();
    if (w <= 0 || h <= 0) {
        return cells;
    }
    cells.mask = grid::IntMap(w, h);
    cells.colors = kuvo::CArray2D<uint32_t>(w, h);
    // The box starts inside out, so the first opaque pixel sets all four sides; a max_x still at
    // -1 afterwards means none was found.
    cells.min_x = w;
    cells.min_y = h;
    cells.max_x = -1;
    cells.max_y = -1;
    for (int32_t y = 0; y < h; ++y) {
        for (int32_t x = 0; x < w; ++x) {
            const uint32_t argb = image.GetData()[x + y * w];
            if ((argb >> 24) == 0) {
                continue;
            }
            cells.mask.GetData()[x + y * w] = 1;
            // Swaps red and blue and keeps alpha and green: 0xFF112233 becomes 0xFF332211.
            cells.colors.GetData()[x + y * w] =
                (argb & 0xFF00FF00u) | ((argb & 0xFFu) << 16) | ((argb >> 16) & 0xFFu);
            // Alpha takes part in the comparison, so half-transparent white (0x80FFFFFF) counts as
            // colour too.
            cells.has_color = cells.has_color || argb != 0xFFFFFFFFu;
            cells.min_x = std::min(cells.min_x, x);
            cells.max_x = std::max(cells.max_x, x);
            cells.min_y = std::min(cells.min_y, y);
            cells.max_y = std::max(cells.max_y, y);
        }
    }
    cells.any = cells.max_x >= 0;
    return cells;
}

b2Body* CreateCircleCellBody(const BodyImageCells& cells, float x, float y, bool is_static, int32_t material,
                             float angle)
{
    PhysicsContext& context = GetPhysicsContext();
    b2BodyDef def;
    def.type = is_static ? b2_staticBody : b2_dynamicBody;
    // The body's point is half a cell into the image, along the turn.
    const b2Vec2 half = b2Mul(b2Rot(angle), b2Vec2(0.5f, 0.5f));
    def.position = WorldToBox2D(b2Vec2(x + half.x, y + half.y));
    def.angle = angle;
    b2Body* body = CreateBodyWhenWorldUnlocked(def);
    if (!body) {
        return nullptr;
    }
    b2CircleShape circle;
    // The body's point is the centre of the top-left cell, so pixel indices serve directly as
    // local coordinates: a box from 0 to 7 on both axes gives centre 3.5 and radius 4.
    circle.m_p = WorldToBox2DScale(Box2DPoint{cells.CircleCenterX(), cells.CircleCenterY()});
    circle.m_radius = WorldToBox2DScale(cells.CircleRadius());
    b2FixtureDef fixture;
    fixture.shape = &circle;
    fixture.friction = 0.7f;
    fixture.restitution = 0.3f;
    fixture.density = is_static ? 0.0f : 1.0f;
    context.GetPhysicsWorld()->CreateFixture(body, fixture);
    context.bodies->FillPhysicsBody(static_cast<int32_t>(x), static_cast<int32_t>(y), cells.mask, material,
                                    false, cells.has_color ? &cells.colors : nullptr, body);
    return body;
}
