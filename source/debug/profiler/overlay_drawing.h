#pragma once
// The line, box, circle and text drawing of the developer overlays, in internal-resolution pixels
// straight through the graphics device (no sprite tree). Colours are red, green, blue, alpha from 0 to 1.
// Main thread only.

#include "utils/math/xform.h"

#include <memory>
#include <string>
#include <vector>

namespace zoru {
class IGraphics;
}
namespace as {
class TextSprite;
}

struct OverlayColor
{
    float r = 1.0f;
    float g = 1.0f;
    float b = 1.0f;
    float a = 1.0f;
};

// The colour as four bytes r, g, b, a in memory (each channel x 255, truncated, clamped to 0..255).
uint32_t PackOverlayColor(const OverlayColor& color);

void DrawOverlayLine(zoru::IGraphics* graphics, float x0, float y0, float x1, float y1,
                     const OverlayColor& color);
void DrawOverlayFilledBox(zoru::IGraphics* graphics, float x0, float y0, float x1, float y1,
                          const OverlayColor& color);
void DrawOverlayBox(zoru::IGraphics* graphics, float x0, float y0, float x1, float y1,
                    const OverlayColor& color);
// The outline of a circle: 16 segments, the first vertex repeated at the end, drawn as the debug lines
// are (their current smoothing and width). With a transform, each vertex of the circle is passed through
// it (a world circle through the camera).
void DrawCircleOutline(zoru::IGraphics* graphics, float x, float y, float radius, const OverlayColor& color,
                       const kuvo::math::CXForm<float>* transform = nullptr);
// Quads given as four corners each, with one packed colour per quad.
struct OverlayQuad
{
    float x0, y0, x1, y1;
    uint32_t color;
};
void DrawOverlayQuads(zoru::IGraphics* graphics, const std::vector<OverlayQuad>& quads);
// Many lines in one call.
struct OverlayLine
{
    float x0, y0, x1, y1;
    OverlayColor color;
};
void DrawOverlayLines(zoru::IGraphics* graphics, const std::vector<OverlayLine>& lines);

// Texts drawn with a bitmap font (the overlays' unless told another, with the pixel height of its
// glyphs); the labels of one frame reuse the sprites of the frame before.
class OverlayTextDrawer
{
public:
    OverlayTextDrawer();
    OverlayTextDrawer(std::string font_file, float font_size);
    ~OverlayTextDrawer();
    OverlayTextDrawer(const OverlayTextDrawer&) = delete;
    OverlayTextDrawer& operator=(const OverlayTextDrawer&) = delete;

    // Starts a frame's labels.
    void Begin() { mUsed = 0; }
    // The text's top-left at (x, y), scaled from the font's own size to `size` pixels.
    void Draw(zoru::IGraphics* graphics, const std::string& text, float x, float y, float size,
              const OverlayColor& color);
    // The text's width at that size.
    float Width(const std::string& text, float size);

private:
    as::TextSprite* Next();

    std::string mFontFile;
    float mFontSize;
    std::vector<std::unique_ptr<as::TextSprite>> mSprites;
    size_t mUsed = 0;
};

// The overlays' font file and the pixel height of its glyphs.
inline constexpr const char* kOverlayFontFile = "data/fonts/generated/dejavu_sans_condensed_16.xml";
inline constexpr float kOverlayFontSize = 16.0f;
