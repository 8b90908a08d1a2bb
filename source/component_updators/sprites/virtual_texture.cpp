/*
 * Hands out atlas pages and fills them later, so that a request costs no upload. A request stores
 * the fill in its page and queues the handle; ProcessPageUpdates takes handles from the front,
 * runs their fills and uploads the pixels. A generation per page ties these steps together:
 * raising it makes old handles and their queue entries stale at once, without searching the queue.
 * The lower part owns the stain atlases, the current one and those whose textures may still be
 * drawn.
 */
#include "component_updators/sprites/virtual_texture.h"

#include "zoru/graphics_types.h"
#include "zoru/igraphics.h"

#include <algorithm>

namespace {

constexpr uint32_t kPageMask = 0xFFFFu;
constexpr uint32_t kNoPage = 0xFFFFu;
// The stain atlas: texels per side, texels per page side.
constexpr int32_t kStainAtlasSide = 1024;
constexpr int32_t kStainPageSide = 64;
// The test pattern's alpha.
constexpr uint8_t kPatternAlpha = 63;

std::vector<uint8_t> TestPattern(int32_t width, int32_t height)
{
    std::vector<uint8_t> rgba(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
    for (int32_t y = 0; y < height; ++y) {
        for (int32_t x = 0; x < width; ++x) {
            uint8_t* p =
                &rgba[(static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4];
            // The ramps stop short of 255: at width 1024, column 512 gives 127 and column 1023
            // gives 254.
            p[0] = static_cast<uint8_t>(static_cast<float>(x) / static_cast<float>(width) * 255.0f);
            p[1] = static_cast<uint8_t>(static_cast<float>(y) / static_cast<float>(height) * 255.0f);
            p[2] = 0;
            p[3] = kPatternAlpha;
        }
    }
    return rgba;
}

// Retired atlases stay alive because destroying one releases its texture, which sprites may still
// point to.
struct StainAtlases
{
    std::unique_ptr<VirtualTexture> current;
    std::vector<std::unique_ptr<VirtualTexture>> retired;
};

StainAtlases& Atlases()
{
    static StainAtlases atlases;
    return atlases;
}

} // namespace

VirtualTexture::VirtualTexture(zoru::IGraphics* graphics, int32_t width, int32_t height, int32_t page_width,
                               int32_t page_height)
    : mGraphics(graphics), mWidth(std::max(width, 0)), mHeight(std::max(height, 0)),
      mPageWidth(std::max(page_width, 1)), mPageHeight(std::max(page_height, 1))
{
    // Integer division drops partial pages: 1024 by 64 gives 16 a row and 256 in all, while a
    // width of 100 would give one page and leave 36 texels unused.
    mPagesPerRow = mWidth / mPageWidth;
    mPagesPerColumn = mHeight / mPageHeight;
    // Handles have 16 bits for the page, one value of which means none.
    mPageCount = std::min(mPagesPerRow * mPagesPerColumn, static_cast<int32_t>(kNoPage));
    mPages.resize(static_cast<size_t>(mPageCount));
    mGenerations.assign(static_cast<size_t>(mPageCount), 0);
    // Without a device the page bookkeeping still works; only the texture stays null.
    if (mGraphics && mWidth > 0 && mHeight > 0) {
        mTexture = mGraphics->CreateTexture(mWidth, mHeight, zoru::TEXTURE_FORMAT::RGBA);
        if (mTexture) {
            mGraphics->SetTextureData(mTexture, TestPattern(mWidth, mHeight).data(), 0, 0, mWidth, mHeight);
        }
    }
}

VirtualTexture::~VirtualTexture()
{
    if (mGraphics && mTexture) {
        mGraphics->ReleaseTexture(mTexture);
    }
}

bool VirtualTexture::IsValid(VirtualTextureHandle handle) const
{
    const uint32_t page = handle.Page();
    // The range test comes first, because it guards the index into mGenerations.
    return page != kNoPage && page < static_cast<uint32_t>(mPageCount) &&
           mGenerations[page] == handle.Generation();
}

void VirtualTexture::RequestPageUpdate(VirtualTextureHandle& handle, Fill fill)
{
    if (mPageCount == 0) {
        return;
    }
    if (!IsValid(handle)) {
        // The handle is the caller's own and is rewritten here. Taking page 3 at generation 4
        // raises it to 5 and gives the bits 0x00050003.
        const uint32_t page = mCursor;
        mCursor = (mCursor + 1) % static_cast<uint32_t>(mPageCount);
        mGenerations[page] = static_cast<uint16_t>(mGenerations[page] + 1);
        // Drops the previous holder's waiting fill. Were the flag left set, the test below would
        // take the page as queued already, and the new handle would never enter the queue.
        mPages[page].pending = false;
        handle.bits = (static_cast<uint32_t>(mGenerations[page]) << 16) | page;
    }
    Page& page = mPages[handle.Page()];
    // The size reads as zero until the new fill is uploaded, so GetPageInfo does not report the
    // old content's size.
    page.width = 0;
    page.height = 0;
    page.fill = std::move(fill);
    // A page still pending has this same handle in the queue; it keeps its place there and only
    // the fill is exchanged.
    if (!page.pending) {
        mQueue.push_back(handle);
    }
    page.pending = true;
}

void VirtualTexture::ReleasePage(VirtualTextureHandle handle)
{
    if (!IsValid(handle)) {
        return;
    }
    const uint32_t page = handle.Page();
    // A queue entry of this page now fails IsValid and is skipped later. The cursor does not move
    // back, so the page is handed out again when its turn comes round.
    mGenerations[page] = static_cast<uint16_t>(mGenerations[page] + 1);
    mPages[page].pending = false;
}

void VirtualTexture::GetPagePosition(uint32_t index, int32_t& x, int32_t& y) const
{
    // The mask also accepts the bits of a whole handle. In the stain atlas, with 16 pages a row,
    // page 18 lies at (128, 64).
    const int32_t page = static_cast<int32_t>(index & kPageMask);
    const int32_t per_row = std::max(mPagesPerRow, 1);
    x = (page % per_row) * mPageWidth;
    y = (page / per_row) * mPageHeight;
}

int32_t VirtualTexture::ProcessPageUpdates(int32_t budget)
{
    int32_t done = 0;
    while (!mQueue.empty() && done < budget) {
        const VirtualTextureHandle handle = mQueue.front();
        mQueue.pop_front();
        // Stale entries are discarded without counting against the budget.
        if (!IsValid(handle) || !mPages[handle.Page()].pending) {
            continue;
        }
        Page& page = mPages[handle.Page()];
        VirtualTexturePageUpdateDescriptor update;
        if (page.fill) {
            page.fill(&update);
        }
        // A fill that gives no pixels still uses up budget and ends the pending state: the texture
        // keeps its old texels and the page's size stays zero.
        if (update.pixels && update.width > 0 && update.height > 0) {
            Upload(handle.Page(), update);
        }
        page.pending = false;
        ++done;
    }
    return done;
}

// A fill larger than its page is cut to the page, so that it never writes into a neighbour.
void VirtualTexture::Upload(uint32_t index, const VirtualTexturePageUpdateDescriptor& update)
{
    Page& page = mPages[index];
    const int32_t w = std::min(update.width, mPageWidth);
    const int32_t h = std::min(update.height, mPageHeight);
    page.width = w;
    page.height = h;
    if (!mGraphics || !mTexture) {
        return;
    }
    int32_t x = 0;
    int32_t y = 0;
    GetPagePosition(index, x, y);
    const uint32_t* pixels = update.pixels;
    // SetTextureData is given no row stride, so a narrower cut needs its rows packed first: of a
    // 100 wide fill on a 64 wide page, row 1 is read from pixel 100 and written to 64. A cut in
    // height alone just passes fewer rows.
    if (w != update.width) {
        mClipped.resize(static_cast<size_t>(w) * static_cast<size_t>(h));
        for (int32_t row = 0; row < h; ++row) {
            std::copy_n(update.pixels + static_cast<size_t>(row) * static_cast<size_t>(update.width), w,
                        mClipped.begin() + static_cast<std::ptrdiff_t>(row) * w);
        }
        pixels = mClipped.data();
    }
    mGraphics->SetTextureData(mTexture, reinterpret_cast<const uint8_t*>(pixels), x, y, w, h);
}

VirtualTexturePageInfo VirtualTexture::GetPageInfo(VirtualTextureHandle handle) const
{
    VirtualTexturePageInfo info;
    if (!IsValid(handle)) {
        return info;
    }
    GetPagePosition(handle.Page(), info.x, info.y);
    info.page_width = mPageWidth;
    info.page_height = mPageHeight;
    info.width = mPages[handle.Page()].width;
    info.height = mPages[handle.Page()].height;
    return info;
}

bool VirtualTexture::IsPageReady(VirtualTextureHandle handle) const
{
    return IsValid(handle) && !mPages[handle.Page()].pending;
}

VirtualTexture* GetStainVirtualTexture()
{
    return Atlases().current.get();
}

void CreateStainVirtualTexture(zoru::IGraphics* graphics, const std::function<bool(zoru::ITexture*)>& in_use)
{
    StainAtlases& atlases = Atlases();
    if (atlases.current) {
        atlases.retired.push_back(std::move(atlases.current));
    }
    // The atlas just replaced is already in the list and is tested too. Without in_use, all the
    // retired ones are freed here.
    std::erase_if(atlases.retired, [&in_use](const std::unique_ptr<VirtualTexture>& atlas) {
        return !in_use || !in_use(atlas->GetTexture());
    });
    atlases.current = std::make_unique<VirtualTexture>(graphics, kStainAtlasSide, kStainAtlasSide,
                                                       kStainPageSide, kStainPageSide);
}

void FreeStainVirtualTextures()
{
    // Nothing is asked about use here. The destructors call the device, so this must run before
    // the device goes; the static would otherwise hold the atlases until the program exits.
    Atlases().current.reset();
    Atlases().retired.clear();
}
