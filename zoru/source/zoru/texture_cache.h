#pragma once
// The texture cache: textures loaded from image files, by file name, for the whole process. Every lookup
// compares the file's stamp text with the one stored at load and reloads a changed file.
//
// Pointers stay valid across reloads: an entry's texture object keeps its address for the entry's whole
// life and a reload moves the new picture into it, so sprites holding the pointer draw the new picture.
// The attached image is shared: a reload drops only the entry's reference. An entry, and its texture
// object, goes only with ReleaseCachedTexture (or with its TextureCache).
//
// The cache takes no lock: it loads and releases textures, so it runs where the graphics device may.

#include "utils/safearray/array2d.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>

namespace zoru {

class FileSystem;
class IGraphics;
class ITexture;

struct TextureCacheEntry
{
    // The texture (GPU); null after a reload whose load failed, until a later load succeeds.
    ITexture* texture = nullptr;
    // A pixel image a caller may attach (CPU); dropped (set to null) by a reload.
    std::shared_ptr<kuvo::CArray2D<std::uint32_t>> image_data;
    // The file's stamp text when the texture was loaded.
    std::string stamp;

    // Owns the texture object behind `texture`; it outlives failed reloads so held pointers stay valid.
    std::unique_ptr<ITexture> storage;
};

class TextureCache
{
public:
    TextureCache(IGraphics* graphics, FileSystem* file_system);
    // Releases every cached texture.
    ~TextureCache();
    TextureCache(const TextureCache&) = delete;
    TextureCache& operator=(const TextureCache&) = delete;

    // The entry of `file_name`, loading it on first use and reloading it when the file's stamp changed;
    // null when a load fails (nothing is stored for a first load that fails).
    TextureCacheEntry* ReloadTexture(const std::string& file_name);
    // The texture of ReloadTexture(file_name), or null.
    ITexture* FindImageTexture(const std::string& file_name);
    // The pixel image (CPU) of the texture of ReloadTexture(file_name), shared and read-only; null without
    // a texture. An entry without an image gives null unless `load`, which decodes the file once into the
    // entry (a 0 by 0 image, kept, when that fails). A reload drops the image, so a changed file gives
    // its new pixels while earlier holders keep the old ones.
    std::shared_ptr<const kuvo::CArray2D<std::uint32_t>> GetCachedImage(const std::string& file_name,
                                                                        bool load);
    // Releases the texture (GPU and CPU) and the entry; nothing when the name is not cached.
    void ReleaseCachedTexture(const std::string& file_name);
    void ReleaseAll();
    IGraphics* GetGraphics() const { return mGraphics; }

private:
    TextureCacheEntry* Reload(const std::string& file_name, TextureCacheEntry& entry, std::string stamp);

    IGraphics* mGraphics;
    FileSystem* mFileSystem;
    std::map<std::string, std::unique_ptr<TextureCacheEntry>> mEntries;
};

// The process-wide cache, over the platform's graphics device and file system (both must exist).
TextureCacheEntry* ReloadTexture(const std::string& file_name);
ITexture* FindImageTexture(const std::string& file_name);
std::shared_ptr<const kuvo::CArray2D<std::uint32_t>> GetCachedImage(const std::string& file_name, bool load);
void ReleaseCachedTexture(const std::string& file_name);
// Releases the process-wide cache's textures and the cache; the next lookup starts a new one.
void ReleaseTextureCache();

namespace impl {
// Called by a device that is going away: releases the process-wide cache when it was made on that device.
void ReleaseTextureCacheOf(IGraphics* graphics);
} // namespace impl

} // namespace zoru
