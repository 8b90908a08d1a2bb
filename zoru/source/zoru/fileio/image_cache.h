#pragma once
// The image cache: decoded images (32-bit pixels, A R G B from the most significant byte down) by file
// name, for the pixel-based loaders. Files are read through the platform's file system and decoded as
// PNG and the other formats of the image codec.
//
// Images are shared: a cached image lives (in CPU memory) as long as the cache or any user holds it.
// When a cached file changes on disk, the cache drops its image and loads the file again; users that
// still hold the old image keep a valid, unchanged copy until they let go, and the next
// LoadImageCached gives the new one.
//
// Any thread may call in: one lock covers lookup, load, insertion and the change check. The cache
// lives for the whole run.

#include "utils/safearray/array2d.h"
#include "zoru/fileio/hot_reloader.h"

#include <cstdint>
#include <memory>
#include <string>

using CachedImage = kuvo::CArray2D<std::uint32_t>;

// The image of `name`, never null. A file that cannot be decoded is logged and cached as a 0 by 0
// image, which later calls return without trying again until the file changes. Pixels whose alpha is
// 0 are stored as 0. With `check_for_changes`, watched files are checked first when more than 60
// frames have passed since the last check (frames as counted by the frame source).
std::shared_ptr<const CachedImage> LoadImageCached(const std::string& name, bool check_for_changes = false);
// The size LoadImageCached(name) would give, from the cache when the image is there and else from the
// file's header without decoding its pixels: an owner whose cap is smaller than IMAGE_MAX_PIXELS refuses
// a picture past it before it is decoded. False when the file does not read or its header is none to
// decode (logged as zoru::ReadImageSize); the load then fails on its own.
bool ReadImageCachedSize(const std::string& name, int* width, int* height);

// Where LoadImageCached reads the game's frame number; the game sets it at start. The 60 frames count
// from the source's frame when it is set. Without a source no check runs.
using FrameNumberSource = int (*)();
void SetImageCacheFrameSource(FrameNumberSource frame_source);

namespace impl {

// The listener of every cached image: reloads an image whose file changed.
class ImageHotLoader final : public kuvo::IHotloaderListener
{
public:
    void OnFileChanged(const std::string& name) override;
};

} // namespace impl
