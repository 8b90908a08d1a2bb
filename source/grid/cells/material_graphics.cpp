/*
 * Loads material textures on first request, keeps them by file name and reads single texels from
 * them. ResolveMaterialTexture goes through the locked cache and leaves a pointer in the graphics
 * record, and SampleMaterialTexture then reads through that pointer without the lock. Textures
 * must therefore be resolved before they are sampled, and new files requested before
 * SetMaterialsLoaded(true).
 */
#include "grid/cells/material_graphics.h"

#include "grid/cells/cell_data.h"
#include "utils/logger/logger.h"
#include "zoru/fileio/file_system.h"

#include <atomic>
#include <climits>
#include <map>
#include <mutex>
#include <stb/stb_image.h>

namespace grid {

namespace {

struct TextureCache
{
    std::mutex mutex;
    // Map elements stay in place when others are inserted, so the pointers handed out remain valid
    // as the cache grows.
    std::map<std::string, MaterialImage> images;
};

TextureCache& GetTextureCache()
{
    static TextureCache cache;
    return cache;
}

std::atomic<bool> gMaterialsLoaded{false};

int32_t WrapCoordinate(int32_t value, int32_t extent)
{
    const int32_t wrapped = value % extent;
    // The remainder keeps the sign of the value: with extent 16, -1 gives -1 and becomes 15, so
    // the texture repeats seamlessly across zero.
    return wrapped < 0 ? wrapped + extent : wrapped;
}

// Four bytes per texel; images with alpha in the file come as blue, green, red, alpha, so that a texel
// packed with alpha has the in-memory colour form.
void LoadTexture(MaterialImage& image)
{
    // Through the platform's file system, like every other image of the game's data.
    std::string bytes;
    zoru::ReadFileToString(image.file_name, bytes);
    int channels_in_file = 0;
    stbi_uc* data = nullptr;
    // The decoder takes its length as an int, so a larger file counts as failed rather than having
    // its size cut.
    if (!bytes.empty() && bytes.size() <= static_cast<std::size_t>(INT_MAX)) {
        data = stbi_load_from_memory(reinterpret_cast<const stbi_uc*>(bytes.data()),
                                     static_cast<int>(bytes.size()), &image.width, &image.height,
                                     &channels_in_file, 4);
    }
    if (!data) {
        image.width = 0;
        image.height = 0;
        logger_error << "Material texture - Couldn't load file: " << image.file_name << "\n";
        return;
    }
    image.channels = 4;
    const std::size_t count = static_cast<std::size_t>(image.width) * image.height * 4;
    image.pixels.assign(data, data + count);
    stbi_image_free(data);
    // The decoder reports the file's own channel count here, although the data always has four; 2
    // is grey with alpha, 4 is colour with alpha.
    if (channels_in_file == 2 || channels_in_file == 4) {
        for (std::size_t i = 0; i < count; i += 4) {
            std::swap(image.pixels[i], image.pixels[i + 2]);
        }
    }
}

} // namespace

uint32_t MaterialImage::GetPixel(int32_t x, int32_t y) const
{
    if (pixels.empty() || width <= 0 || height <= 0) {
        return 0;
    }
    const std::size_t at = 4 * (static_cast<std::size_t>(WrapCoordinate(x, width)) +
                                static_cast<std::size_t>(width) * WrapCoordinate(y, height));
    return (uint32_t{pixels[at + 3]} << 24) | (uint32_t{pixels[at]} << 16) | (uint32_t{pixels[at + 1]} << 8) |
           uint32_t{pixels[at + 2]};
}

const MaterialImage* GetMaterialTexture(const std::string& file_name)
{
    TextureCache& cache = GetTextureCache();
    std::lock_guard<std::mutex> lock(cache.mutex);
    if (file_name.empty()) {
        return nullptr;
    }
    const auto found = cache.images.find(file_name);
    if (found != cache.images.end()) {
        return &found->second;
    }
    // Checked after the lookup, so files already cached are still found once loading has finished.
    if (gMaterialsLoaded) {
        return nullptr;
    }
    MaterialImage& image = cache.images[file_name];
    image.file_name = file_name;
    LoadTexture(image);
    return &image;
}

void ResolveMaterialTexture(CellGraphics& graphics)
{
    graphics.texture = GetMaterialTexture(graphics.texture_file);
}

uint32_t SampleMaterialTexture(const CellGraphics& graphics, int32_t x, int32_t y)
{
    return graphics.texture ? graphics.texture->GetPixel(x, y) : 0;
}

void SetMaterialsLoaded(bool loaded)
{
    gMaterialsLoaded = loaded;
}

bool AreMaterialsLoaded()
{
    return gMaterialsLoaded;
}

} // namespace grid
