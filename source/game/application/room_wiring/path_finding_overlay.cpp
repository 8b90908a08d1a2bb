#include "game/application/room_wiring/path_finding_overlay.h"

#include "component_updators/path_finding/path_finding_system.h"
#include "game_utils/actionscript/sprite.h"
#include "grid/path_finding/path_finding_grid.h"
#include "zoru/igraphics.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

int32_t FloorToNode(float v)
{
    return static_cast<int32_t>(std::floor(v / grid::kPathNodeSize)) * grid::kPathNodeSize;
}

uint32_t PackColour(const float colour[4])
{
    const auto byte = [](float c) { return static_cast<uint32_t>(std::clamp(c, 0.0f, 1.0f) * 255.0f); };
    return byte(colour[0]) | byte(colour[1]) << 8 | byte(colour[2]) << 16 | byte(colour[3]) << 24;
}

} // namespace

PathFindingOverlay::PathFindingOverlay(as::Sprite* top_layer, zoru::IGraphics* graphics)
    : mLayer(top_layer), mGraphics(graphics)
{
}

PathFindingOverlay::~PathFindingOverlay()
{
    if (mSprite) {
        mLayer->RemoveChild(mSprite);
        delete mSprite;
    }
    if (mTexture) {
        mGraphics->ReleaseTexture(mTexture);
    }
}

void PathFindingOverlay::Update(grid::PathFindingGrid& grid, const kuvo::math::CVector2<float>& corner,
                                bool draw_grid, const std::vector<PathFindingDebugSegment>* routes)
{
    const bool shown = draw_grid || (routes && !routes->empty());
    if (mSprite) {
        mSprite->visible = shown;
    }
    if (!shown || !mLayer || !mGraphics) {
        return;
    }
    const int32_t w = grid.GetDebugWidth();
    const int32_t h = grid.GetDebugHeight();
    if (!mTexture) {
        mTexture = mGraphics->CreateTexture(w, h, zoru::TEXTURE_FORMAT::RGBA);
        mGraphics->SetTextureFilteringMode(mTexture, zoru::TEXTURE_FILTERING_MODE::NEAREST);
        mSprite = new as::Sprite();
        mSprite->texture = mTexture;
        mSprite->texture_size = {static_cast<float>(w), static_cast<float>(h)};
        mSprite->SetScale(static_cast<float>(grid::kPathNodeSize), static_cast<float>(grid::kPathNodeSize));
        mLayer->AddChild(mSprite);
    }
    const int32_t ox = FloorToNode(corner.x);
    const int32_t oy = FloorToNode(corner.y);
    if (draw_grid) {
        grid.PaintDebugPixels(ox, oy);
    } else {
        std::fill(grid.GetDebugPixels().begin(), grid.GetDebugPixels().end(), 0u);
    }
    if (routes) {
        DrawRoutes(grid, ox, oy, *routes);
    }
    mGraphics->SetTextureData(mTexture, reinterpret_cast<const uint8_t*>(grid.GetDebugPixels().data()));
    mSprite->SetPosition(static_cast<float>(ox), static_cast<float>(oy));
}

// Each segment as a line of texels (one per node it crosses).
void PathFindingOverlay::DrawRoutes(grid::PathFindingGrid& grid, int32_t origin_x, int32_t origin_y,
                                    const std::vector<PathFindingDebugSegment>& routes)
{
    std::vector<uint32_t>& pixels = grid.GetDebugPixels();
    const int32_t w = grid.GetDebugWidth();
    const int32_t h = grid.GetDebugHeight();
    for (const PathFindingDebugSegment& s : routes) {
        const float x0 = (s.from.x - static_cast<float>(origin_x)) / grid::kPathNodeSize;
        const float y0 = (s.from.y - static_cast<float>(origin_y)) / grid::kPathNodeSize;
        const float x1 = (s.to.x - static_cast<float>(origin_x)) / grid::kPathNodeSize;
        const float y1 = (s.to.y - static_cast<float>(origin_y)) / grid::kPathNodeSize;
        const int32_t steps =
            std::max(1, static_cast<int32_t>(std::max(std::fabs(x1 - x0), std::fabs(y1 - y0))));
        const uint32_t colour = PackColour(s.colour);
        for (int32_t i = 0; i <= steps; ++i) {
            const float t = static_cast<float>(i) / static_cast<float>(steps);
            const int32_t x = static_cast<int32_t>(std::floor(x0 + (x1 - x0) * t));
            const int32_t y = static_cast<int32_t>(std::floor(y0 + (y1 - y0) * t));
            if (x >= 0 && y >= 0 && x < w && y < h) {
                pixels[static_cast<size_t>(y * w + x)] = colour;
            }
        }
    }
}
