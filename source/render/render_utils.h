#pragma once
// Small drawing and image routines the renderer shares: one range of a vertex buffer, and an image file
// turned into a map of its 32-bit pixel values. The textured rectangles are members of zoru::IGraphics.

#include "utils/safearray/array2d.h"
#include "zoru/graphics_types.h"

#include <cstdint>
#include <functional>
#include <string>

namespace zoru {
class IGraphics;
}

namespace render {

// Draws `count` vertices of the buffer from `first`; nothing for a count of 0.
void DrawVertexBufferRange(zoru::VertexBuffer* buffer, zoru::IGraphics* graphics,
                           const zoru::DrawParams& params, int first, int count);

// One 32-bit value per pixel, row by row (bytes r, g, b, a from the low byte up); a zero pixel stays 0,
// any other goes through the mapper when one is given. 0 x 0 (logged) when the file does not load.
using ImageValueMap = kuvo::CArray2D<std::uint32_t>;
ImageValueMap GenerateMapFromImage(const std::string& file_name,
                                   const std::function<std::uint32_t(std::uint32_t)>& mapper = {});

} // namespace render
