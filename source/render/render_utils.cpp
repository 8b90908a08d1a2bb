/*
 * Forwards a vertex range to the graphics interface, skipping empty ones, and decodes an image
 * file into a map of packed pixels. The decoded buffer lives only until its pixels are copied.
 */
#include "render/render_utils.h"

#include "utils/logger/logger.h"
#include "zoru/igraphics.h"
#include "zoru/image_file.h"

#include <cstdlib>
#include <cstring>

namespace render {

void DrawVertexBufferRange(zoru::VertexBuffer* buffer, zoru::IGraphics* graphics,
                           const zoru::DrawParams& params, int first, int count)
{
    if (count == 0) {
        return;
    }
    graphics->DrawVertices(buffer, first, count, params);
}

ImageValueMap GenerateMapFromImage(const std::string& file_name,
                                   const std::function<std::uint32_t(std::uint32_t)>& mapper)
{
    int width = 0;
    int height = 0;
    // Asking for 4 channels fixes the stride at four bytes, whatever the file stores.
    std::uint8_t* pixels =
        zoru::DecodeImageFile(*zoru::GetImageFileSystem(), file_name, &width, &height, nullptr, 4);
    if (!pixels) {
        logger_error << "GetTexture - Couldn't load file: " << file_name << "\n";
        logger << "GenerateMapFromImage() - Failed to load image: " << file_name << "\n";
        return {};
    }
    ImageValueMap map(width, height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            std::uint32_t value = 0;
            // Copying the bytes avoids reading a byte buffer through a 32-bit pointer.
            std::memcpy(&value, pixels + (static_cast<std::size_t>(y) * width + x) * 4, sizeof(value));
            // The mapper is not called for zero pixels.
            map[x][y] = value != 0 && mapper ? mapper(value) : value;
        }
    }
    std::free(pixels);
    return map;
}

} // namespace render
