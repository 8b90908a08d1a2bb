/*
 * Maps file names to textures and checks the file on every lookup. ReloadTexture loads a missing
 * entry, returns an unchanged one or hands a changed one to Reload; FindImageTexture and
 * GetCachedImage both start with it. In an entry, `storage` owns the texture object, while
 * `texture` points to the same object only as long as it has a usable picture. The free functions
 * forward to one TextureCache made on demand, which must be released while its graphics device
 * still exists, because its destructor calls that device.
 */
#include "zoru/texture_cache.h"

#include "utils/kuvo_assert.h"
#include "utils/logger/logger.h"
#include "zoru/fileio/file_system.h"
#include "zoru/igraphics.h"
#include "zoru/image_file.h"
#include "zoru/iplatform.h"
#include "zoru/itexture.h"

namespace zoru {

TextureCache::TextureCache(IGraphics* graphics, FileSystem* file_system)
    : mGraphics(graphics), mFileSystem(file_system)
{
    KUVO_ASSERT(graphics);
    KUVO_ASSERT(file_system);
}

TextureCache::~TextureCache()
{
    ReleaseAll();
}

TextureCacheEntry* TextureCache::ReloadTexture(const std::string& file_name)
{
    const auto found = mEntries.find(file_name);
    if (found == mEntries.end()) {
        ITexture* texture = mGraphics->LoadTexture(file_name);
        if (!texture) {
            return nullptr;
        }
        auto entry = std::make_unique<TextureCacheEntry>();
        entry->storage.reset(texture);
        entry->texture = texture;
        entry->stamp = mFileSystem->FindFirstExisting(file_name);
        TextureCacheEntry* result = entry.get();
        mEntries.emplace(file_name, std::move(entry));
        return result;
    }
    TextureCacheEntry& entry = *found->second;
    std::string stamp = mFileSystem->FindFirstExisting(file_name);
    // An entry whose last reload failed tries again even when the stamp looks unchanged.
    if (stamp == entry.stamp && entry.texture) {
        return &entry;
    }
    return Reload(file_name, entry, std::move(stamp));
}

// Releases the old picture before loading the new one, so the cache does not hold both at once.
// The price is that a failed load leaves the entry without a picture.
TextureCacheEntry* TextureCache::Reload(const std::string& file_name, TextureCacheEntry& entry,
                                        std::string stamp)
{
    logger << "Reloading texture file: " << file_name << "\n";
    if (entry.texture) {
        // The object stays: sprites point at it. Only its picture goes (GPU and CPU).
        mGraphics->DestroyTexture(entry.texture);
        entry.texture->DeleteRawPixelData();
        entry.texture = nullptr;
        logger << "Release of texture done: " << file_name << "\n";
    }
    if (entry.image_data) {
        entry.image_data.reset();
        logger << "Release of image data done: " << file_name << "\n";
    }
    ITexture* fresh = mGraphics->LoadTexture(file_name);
    if (!fresh) {
        // The entry stays in the map with a null `texture` and its old stamp, which is what makes
        // the next lookup try again.
        return nullptr;
    }
    logger << "Loading of new texture done: " << file_name << "\n";
    entry.storage->SwapContents(fresh);
    // `fresh` now holds the released picture: nothing on the GPU or the heap, only the object to delete.
    delete fresh;
    entry.texture = entry.storage.get();
    // This stamp was read before the load, so a file that changes during the load shows a
    // different stamp at the next lookup and is loaded again.
    entry.stamp = std::move(stamp);
    return &entry;
}

ITexture* TextureCache::FindImageTexture(const std::string& file_name)
{
    TextureCacheEntry* entry = ReloadTexture(file_name);
    return entry ? entry->texture : nullptr;
}

std::shared_ptr<const kuvo::CArray2D<std::uint32_t>>
TextureCache::GetCachedImage(const std::string& file_name, bool load)
{
    TextureCacheEntry* entry = ReloadTexture(file_name);
    if (!entry) {
        return nullptr;
    }
    if (entry->image_data || !load) {
        return entry->image_data;
    }
    // A file that does not decode (logged by LoadImage) keeps its 0 by 0 image, so it is not tried
    // again until the file changes.
    auto image = std::make_shared<kuvo::CArray2D<std::uint32_t>>();
    LoadImage(file_name, *image, true);
    entry->image_data = std::move(image);
    return entry->image_data;
}

void TextureCache::ReleaseCachedTexture(const std::string& file_name)
{
    const auto found = mEntries.find(file_name);
    if (found == mEntries.end()) {
        return;
    }
    // Ownership goes to the device, so the erase below destroys an entry with empty storage.
    // `storage` is used because `texture` may be null after a failed reload.
    mGraphics->ReleaseTexture(found->second->storage.release());
    mEntries.erase(found);
}

void TextureCache::ReleaseAll()
{
    for (auto& [name, entry] : mEntries) {
        mGraphics->ReleaseTexture(entry->storage.release());
    }
    mEntries.clear();
}

// [SECTION] The process-wide cache

namespace {

// The static is destroyed at program exit, and a cache still in it would then call its graphics
// device, so the slot has to be emptied before that device goes.
std::unique_ptr<TextureCache>& ProcessCacheSlot()
{
    static std::unique_ptr<TextureCache> cache;
    return cache;
}

TextureCache& ProcessCache()
{
    IPlatform* platform = IPlatform::Instance();
    KUVO_ASSERT(platform && platform->GetGraphics() && platform->GetFileSystem());
    std::unique_ptr<TextureCache>& cache = ProcessCacheSlot();
    if (!cache) {
        cache = std::make_unique<TextureCache>(platform->GetGraphics(), platform->GetFileSystem());
    }
    return *cache;
}

} // namespace

TextureCacheEntry* ReloadTexture(const std::string& file_name)
{
    return ProcessCache().ReloadTexture(file_name);
}

ITexture* FindImageTexture(const std::string& file_name)
{
    return ProcessCache().FindImageTexture(file_name);
}

std::shared_ptr<const kuvo::CArray2D<std::uint32_t>> GetCachedImage(const std::string& file_name, bool load)
{
    return ProcessCache().GetCachedImage(file_name, load);
}

void ReleaseCachedTexture(const std::string& file_name)
{
    // Looks at the slot directly, because ProcessCache would create a cache just to release from
    // it and would assert without a platform.
    if (ProcessCacheSlot()) {
        ProcessCacheSlot()->ReleaseCachedTexture(file_name);
    }
}

void ReleaseTextureCache()
{
    ProcessCacheSlot().reset();
}

void impl::ReleaseTextureCacheOf(IGraphics* graphics)
{
    std::unique_ptr<TextureCache>& cache = ProcessCacheSlot();
    if (cache && cache->GetGraphics() == graphics) {
        // Destroying the cache calls ReleaseTexture on this device, so the device must still be
        // able to release textures when it calls here.
        cache.reset();
    }
}

} // namespace zoru
