#pragma once
// VirtualTexture: a texture atlas cut into equal pages. Clients hold a handle (low 16 bits the page,
// 0xFFFF none; high 16 bits the page's generation when it was handed out) and ask for their page to be
// refilled with a fill callback. Pages are handed out round-robin whether in use or not; taking a page
// raises its generation, so the old holder's handle stops matching and it gets a new page at its next
// request. Queued fills run in request order, at most a budget per call, each uploaded into its page
// clipped to the page's size. The stain atlas (1024 x 1024 in 64 x 64 pages) is made anew at each
// world load. The texture lives on the graphics device and goes with the atlas. Main thread only.

#include "components/sprites/virtual_texture_handle.h"

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <vector>

namespace zoru {
class IGraphics;
class ITexture;
} // namespace zoru

// What a fill gives: packed RGBA pixels row after row (owned by the client; null: nothing to upload).
struct VirtualTexturePageUpdateDescriptor
{
    const uint32_t* pixels = nullptr;
    int32_t width = 0;
    int32_t height = 0;
};

struct VirtualTexturePageInfo
{
    // The page's rectangle in texels, and the size of its last upload.
    int32_t x = 0;
    int32_t y = 0;
    int32_t page_width = 0;
    int32_t page_height = 0;
    int32_t width = 0;
    int32_t height = 0;
};

class VirtualTexture
{
public:
    using Fill = std::function<void(VirtualTexturePageUpdateDescriptor*)>;

    // Makes the texture on the device (none without one) holding a test pattern until pages are
    // filled: red across, green down, alpha 63. Only whole pages count.
    VirtualTexture(zoru::IGraphics* graphics, int32_t width, int32_t height, int32_t page_width,
                   int32_t page_height);
    ~VirtualTexture();
    VirtualTexture(const VirtualTexture&) = delete;
    VirtualTexture& operator=(const VirtualTexture&) = delete;

    bool IsValid(VirtualTextureHandle handle) const;
    // Takes the page at the cursor when the handle is not valid (writing the new handle), then makes
    // the page pending with this fill, replacing an earlier one; a page is queued once.
    void RequestPageUpdate(VirtualTextureHandle& handle, Fill fill);
    // Invalidates every handle of the page and drops its pending fill.
    void ReleasePage(VirtualTextureHandle handle);
    // The page's top-left texel.
    void GetPagePosition(uint32_t index, int32_t& x, int32_t& y) const;
    // Runs queued fills, at most budget of them; returns how many ran.
    int32_t ProcessPageUpdates(int32_t budget);
    VirtualTexturePageInfo GetPageInfo(VirtualTextureHandle handle) const;
    bool IsPageReady(VirtualTextureHandle handle) const;
    zoru::ITexture* GetTexture() const { return mTexture; }
    int32_t GetPageCount() const { return mPageCount; }
    int32_t GetWidth() const { return mWidth; }
    int32_t GetHeight() const { return mHeight; }

private:
    struct Page
    {
        int32_t width = 0;
        int32_t height = 0;
        bool pending = false;
        Fill fill;
    };
    void Upload(uint32_t index, const VirtualTexturePageUpdateDescriptor& update);

    zoru::IGraphics* mGraphics = nullptr;
    int32_t mWidth = 0;
    int32_t mHeight = 0;
    int32_t mPageWidth = 0;
    int32_t mPageHeight = 0;
    int32_t mPagesPerRow = 0;
    int32_t mPagesPerColumn = 0;
    int32_t mPageCount = 0;
    zoru::ITexture* mTexture = nullptr;
    std::deque<VirtualTextureHandle> mQueue;
    std::vector<Page> mPages;
    uint32_t mCursor = 0;
    std::vector<uint16_t> mGenerations;
    std::vector<uint32_t> mClipped; // scratch rows of a clipped upload
};

// The stain atlas: made anew by each world load, null before the first.
VirtualTexture* GetStainVirtualTexture();
// A load's new atlas. The one it replaces is kept while in_use says a sprite still draws from its
// texture, and freed at a later call once none does.
void CreateStainVirtualTexture(zoru::IGraphics* graphics,
                               const std::function<bool(zoru::ITexture* texture)>& in_use = nullptr);
// Frees every stain atlas while the device still lives: the world that drew from them is going.
void FreeStainVirtualTextures();
