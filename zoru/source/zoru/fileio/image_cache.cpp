/*
 * Decodes image files and hands out shared, read-only pixels by name, keeping each result until
 * its file changes. LoadImageCached optionally runs the paced change check, then looks the name
 * up; on a miss it decodes the file, stores the image and has the reloader watch the name. A
 * changed stamp comes back through ImageHotLoader::OnFileChanged, which drops the entry and loads
 * again. One mutex guards the cache's state.
 */
#include "zoru/fileio/image_cache.h"

#include "utils/logger/logger.h"
#include "zoru/fileio/file_system.h"
#include "zoru/image_file.h"

#include <map>
#include <mutex>
#include <stb/stb_image.h>

namespace {

constexpr int FRAMES_BETWEEN_CHECKS = 60;

struct ImageCache
{
    // Recursive: a change check inside LoadImageCached reloads through LoadImageCached.
    std::recursive_mutex mutex;
    std::map<std::string, std::shared_ptr<const CachedImage>> images;
    // The reloader keeps a bare pointer to `loader`; holding both in this one object gives them
    // the same lifetime.
    FileHotReloader reloader;
    impl::ImageHotLoader loader;
    int last_check_frame = 0;
    FrameNumberSource frame_source = nullptr;
};

// Never destroyed, so loaders that run during shutdown still find it.
ImageCache& GetImageCache()
{
    static ImageCache* cache = new ImageCache();
    return *cache;
}

void LogLoadFailure(const std::string& name)
{
    logger_error << "GetTexture - Couldn't load file: " << name << "\n";
    logger_error << "LoadImage() - Failed to load image: " << name << "\n";
}

// Every pixel as A R G B from the top byte down; a fully transparent pixel carries no colour.
void StorePixels(const stbi_uc* rgba, CachedImage& image)
{
    std::uint32_t* cells = image.GetData();
    const int count = image.GetWidth() * image.GetHeight();
    for (int i = 0; i < count; ++i) {
        const stbi_uc* p = rgba + static_cast<std::size_t>(i) * 4;
        const std::uint32_t alpha = p[3];
        // Hex bytes 10 20 30 80 (R G B A) become 0x80102030; with an A of 0 the cell is 0 whatever
        // the colour.
        cells[i] =
            alpha == 0 ? 0u : alpha << 24 | std::uint32_t{p[0]} << 16 | std::uint32_t{p[1]} << 8 | p[2];
    }
}

// The decoded file, or a 0 by 0 image when it cannot be read or decoded.
std::shared_ptr<const CachedImage> DecodeImageFile(const std::string& name)
{
    auto image = std::make_shared<CachedImage>();
    std::string bytes;
    zoru::ReadFileToString(name, bytes);
    int width = 0;
    int height = 0;
    int channels = 0;
    stbi_uc* rgba = nullptr;
    if (!bytes.empty()) {
        rgba = zoru::DecodeImageBytes(bytes.data(), bytes.size(), name, &width, &height, &channels, 4);
    }
    if (rgba == nullptr) {
        LogLoadFailure(name);
        return image;
    }
    image->SetSize(width, height);
    StorePixels(rgba, *image);
    stbi_image_free(rgba);
    return image;
}

void CheckForChangesEvery60Frames(ImageCache& cache)
{
    if (cache.frame_source == nullptr) {
        return;
    }
    const int frame = cache.frame_source();
    // After a check at frame 0, frame 60 does not check yet and frame 61 does.
    if (frame - cache.last_check_frame > FRAMES_BETWEEN_CHECKS) {
        cache.last_check_frame = frame;
        cache.reloader.CheckForChanges();
    }
}

} // namespace

std::shared_ptr<const CachedImage> LoadImageCached(const std::string& name, bool check_for_changes)
{
    ImageCache& cache = GetImageCache();
    std::lock_guard lock(cache.mutex);
    if (check_for_changes) {
        CheckForChangesEvery60Frames(cache);
    }
    const auto found = cache.images.find(name);
    if (found != cache.images.end()) {
        return found->second;
    }
    std::shared_ptr<const CachedImage> image = DecodeImageFile(name);
    // A failed load is stored as well, so a missing file is not read again on each request; its
    // watched stamp lets a later change trigger another load.
    cache.images[name] = image;
    cache.reloader.AddFileListener(name, &cache.loader);
    return image;
}

bool ReadImageCachedSize(const std::string& name, int* width, int* height)
{
    {
        ImageCache& cache = GetImageCache();
        std::lock_guard lock(cache.mutex);
        const auto found = cache.images.find(name);
        if (found != cache.images.end()) {
            *width = found->second->GetWidth();
            *height = found->second->GetHeight();
            return true;
        }
    }
    // The lock is released by now, so other threads can use the cache during the file read; the
    // size found is not stored.
    std::string bytes;
    zoru::ReadFileToString(name, bytes);
    return !bytes.empty() && zoru::ReadImageSize(bytes.data(), bytes.size(), name, width, height);
}

void SetImageCacheFrameSource(FrameNumberSource frame_source)
{
    ImageCache& cache = GetImageCache();
    std::lock_guard lock(cache.mutex);
    cache.frame_source = frame_source;
    // Counting starts at the current frame, so the first check comes more than 60 frames from now
    // rather than at once.
    cache.last_check_frame = frame_source != nullptr ? frame_source() : 0;
}

namespace impl {

// `name` must not refer to a key of `images`, since the erase would destroy it before the reload
// uses it; the reloader passes a key of its own stamp map.
void ImageHotLoader::OnFileChanged(const std::string& name)
{
    ImageCache& cache = GetImageCache();
    std::lock_guard lock(cache.mutex);
    // Users of the old image keep it alive; only the cache lets go of it here.
    cache.images.erase(name);
    LoadImageCached(name, false);
}

} // namespace impl
