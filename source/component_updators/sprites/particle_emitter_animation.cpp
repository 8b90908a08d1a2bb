/*
 * Builds emission points from image pixels and keeps the results shared between emitters. The
 * constructor scans the frames image, sorts the points it found and then cuts the sorted list into
 * frame ranges, so the range step depends on the sort before it. A first request loads, caches and
 * starts watching a pair of files; later requests are a map lookup. Polling the watcher leads to
 * OnFileChanged, which refreshes the image cache first and then rebuilds the animations.
 */
#include "component_updators/sprites/particle_emitter_animation.h"

#include "utils/logger/logger.h"
#include "zoru/fileio/image_cache.h"

#include <algorithm>

namespace {

// Seconds between two looks at the watched images.
constexpr float kReloadCheckInterval = 0.1f;

// A decoded image, or null when the file could not be read (the cache then holds a 0 by 0 image).
std::shared_ptr<const CachedImage> ReadImage(const std::string& name)
{
    std::shared_ptr<const CachedImage> image = LoadImageCached(name);
    if (!image || image->GetWidth() <= 0 || image->GetHeight() <= 0) {
        return nullptr;
    }
    return image;
}

// The colours image's pixel; 0 where it has none (it may be smaller than the frames image).
uint32_t ColorAt(const CachedImage* colors, int x, int y)
{
    return colors ? colors->Get(x, y) : 0u;
}

} // namespace

ParticleEmitter_Animation::ParticleEmitter_Animation(const std::string& image_file,
                                                     const std::string& colors_file)
{
    std::shared_ptr<const CachedImage> image = ReadImage(image_file);
    if (!image) {
        return;
    }
    // A colours image that cannot be read is not an error: every point then gets colour 0 and the
    // animation still counts as loaded.
    std::shared_ptr<const CachedImage> colors = colors_file.empty() ? nullptr : ReadImage(colors_file);
    const int width = image->GetWidth();
    const int height = image->GetHeight();
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const uint32_t pixel = image->Get(x, y);
            // A pixel of 0x00000340 has blue 0x40 and green 0x03, so it becomes a point of weight
            // 64 in frame 3.
            const auto blue = static_cast<uint8_t>(pixel & 0xff);
            if (blue == 0) {
                continue;
            }
            Point point;
            // For a width of 5, column 0 lies at -2.5 and column 4 at 1.5.
            point.x = static_cast<float>(x) - static_cast<float>(width) * 0.5f;
            point.y = static_cast<float>(y) - static_cast<float>(height) * 0.5f;
            point.color = ColorAt(colors.get(), x, y);
            point.weight = blue;
            point.frame = static_cast<uint8_t>((pixel >> 8) & 0xff);
            points.push_back(point);
        }
    }
    // The stable sort keeps the points of one frame in scan order, row by row.
    std::stable_sort(points.begin(), points.end(),
                     [](const Point& a, const Point& b) { return a.frame < b.frame; });
    // Sorted frames 0, 0, 2 give the entries {0, 0, 2} and {2, 2, 3}. Frame 1 has no points and so
    // no entry; each new entry closes the one before it.
    for (size_t i = 0; i < points.size(); ++i) {
        if (frames.empty() || points[i].frame > frames.back().frame) {
            if (!frames.empty()) {
                frames.back().end = static_cast<int32_t>(i);
            }
            frames.push_back({points[i].frame, static_cast<int32_t>(i), 0});
        }
    }
    if (!frames.empty()) {
        frames.back().end = static_cast<int32_t>(points.size());
        last_frame = frames.back().frame;
    }
    loaded = true;
}

ParticleEmitter_AnimationCache::ParticleEmitter_AnimationCache()
{
    mReloader.SetInterval(kReloadCheckInterval);
}

ParticleEmitter_AnimationCache& ParticleEmitter_AnimationCache::Get()
{
    static ParticleEmitter_AnimationCache cache;
    return cache;
}

ParticleEmitter_Animation* ParticleEmitter_AnimationCache::GetAnimation(const std::string& image_file,
                                                                        const std::string& colors_file)
{
    const std::string key = image_file + "?" + colors_file;
    const auto found = mAnimations.find(key);
    if (found != mAnimations.end()) {
        return found->second.get();
    }
    auto animation = std::make_unique<ParticleEmitter_Animation>(image_file, colors_file);
    // A failed pair is not remembered, so the next request tries the files again.
    if (!animation->loaded) {
        return nullptr;
    }
    mReloader.AddFileListener(image_file, this);
    if (!colors_file.empty()) {
        mReloader.AddFileListener(colors_file, this);
    }
    // The plain pointer is taken before the map receives ownership, because the move empties the
    // unique_ptr.
    ParticleEmitter_Animation* result = animation.get();
    mAnimations.emplace(key, std::move(animation));
    return result;
}

void ParticleEmitter_AnimationCache::OnFileChanged(const std::string& name)
{
    logger << "Reloading image based animations '" << name << "'\n";
    // The image cache keeps the old pixels until told that the file changed.
    impl::ImageHotLoader().OnFileChanged(name);
    for (auto& [key, animation] : mAnimations) {
        // The key "a.png?b.png" splits back into its two files; "a.png?" gives an empty colours
        // name. If the frames image can no longer be read, the entry stays but holds no points.
        const size_t mark = key.find('?');
        const std::string image_file = key.substr(0, mark);
        const std::string colors_file = mark == std::string::npos ? std::string() : key.substr(mark + 1);
        *animation = ParticleEmitter_Animation(image_file, colors_file);
    }
}
