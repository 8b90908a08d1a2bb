// The page atlas: page positions, round-robin allocation that invalidates the old holder, the queue
// with its budget, released and repeated requests, uploads clipped to their page, the test pattern,
// and the stain atlas kept while a sprite draws from it.

#include "component_updators/sprites/virtual_texture.h"
#include "zoru/igraphics.h"
#include "zoru/itexture.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace {

// Stands for a texture by its size alone: the data size equals the drawn size and the pixel
// pointer is null, so tests read pixels from the uploads the device records instead.
class FakeTexture final : public zoru::ITexture
{
public:
    FakeTexture(int w, int h) : mW(w), mH(h) {}
    int GetWidth() override { return mW; }
    int GetHeight() override { return mH; }
    int GetDataWidth() override { return mW; }
    int GetDataHeight() override { return mH; }
    std::string GetFilename() override { return ""; }
    std::uint8_t* GetRawPixelData() override { return nullptr; }
    void DeleteRawPixelData() override {}

private:
    int mW;
    int mH;
};

// One SetTextureData call. The pixels are copied, so a test can compare them even after the source
// buffer has changed.
struct Upload
{
    int x, y, w, h;
    std::vector<uint32_t> pixels;
};

class UploadDevice final : public zoru::IGraphics
{
public:
    zoru::ITexture* CreateTexture(int width, int height, zoru::TEXTURE_FORMAT) override
    {
        ++created;
        return new FakeTexture(width, height);
    }
    void SetTextureData(zoru::ITexture*, const std::uint8_t* pixels, int x, int y, int w, int h) override
    {
        // The pointer is to bytes while w and h count 32-bit pixels, so w x h words are copied.
        // The rows are read as tightly packed: pixel (x, y) of an upload is at y * w + x.
        const auto* p = reinterpret_cast<const uint32_t*>(pixels);
        uploads.push_back({x, y, w, h, std::vector<uint32_t>(p, p + static_cast<size_t>(w) * h)});
    }
    void DestroyTexture(zoru::ITexture*) override { ++destroyed; }
    int created = 0;
    int destroyed = 0;
    std::vector<Upload> uploads;
};

// Builds a fill that hands over pixels and, given a log, appends name each time it runs, so the
// log shows both the order and the number of runs. The fill keeps pixels by reference and log by
// pointer: both must outlive the ProcessPageUpdates call that runs it. The name is copied.
VirtualTexture::Fill FillWith(std::vector<uint32_t>& pixels, int w, int h, std::string* log = nullptr,
                              const std::string& name = "")
{
    return [&pixels, w, h, log, name](VirtualTexturePageUpdateDescriptor* d) {
        d->pixels = pixels.data();
        d->width = w;
        d->height = h;
        if (log) {
            *log += name;
        }
    };
}

TEST(VirtualTexture, PagePositionsFollowRows)
{
    // Page arithmetic needs no device, so null is passed here.
    VirtualTexture atlas(nullptr, 1024, 1024, 64, 64);
    EXPECT_EQ(atlas.GetPageCount(), 256);
    // A row holds 1024 / 64 = 16 pages, so page 17 is column 1 of row 1 and page 255 is column 15
    // of row 15, at 15 x 64 = 960. 0x10011 is 17 with a higher bit set and has to land on the same
    // spot as 17.
    const struct
    {
        uint32_t page;
        int x, y;
    } cases[] = {{0, 0, 0}, {17, 64, 64}, {255, 960, 960}, {0x10011, 64, 64}};
    for (const auto& c : cases) {
        int x = -1;
        int y = -1;
        atlas.GetPagePosition(c.page, x, y);
        EXPECT_EQ(x, c.x) << c.page;
        EXPECT_EQ(y, c.y) << c.page;
    }
    // Only whole pages count: 1000 / 64 is 15.6, which gives 15 to a row and 15 rows.
    EXPECT_EQ(VirtualTexture(nullptr, 1000, 1000, 64, 64).GetPageCount(), 15 * 15);
}

TEST(VirtualTexture, TheAllocationAfterTheLastPageTakesPageZeroFromItsHolder)
{
    VirtualTexture atlas(nullptr, 1024, 1024, 64, 64);
    // One handle more than the 256 pages, so the last request has to wrap round to page 0.
    std::vector<VirtualTextureHandle> handles(257, kNoVirtualTexturePage);
    for (VirtualTextureHandle& handle : handles) {
        atlas.RequestPageUpdate(handle, nullptr);
    }
    EXPECT_EQ(handles[256].Page(), 0u);
    EXPECT_TRUE(atlas.IsValid(handles[256]));
    EXPECT_FALSE(atlas.IsValid(handles[0]));
    EXPECT_TRUE(atlas.IsValid(handles[1]));
    // The wrap left the cursor at page 1. A handle that lost its page does not get page 0 back; it
    // takes page 1, and handles[1] goes stale in turn.
    atlas.RequestPageUpdate(handles[0], nullptr);
    EXPECT_EQ(handles[0].Page(), 1u) << "the old holder takes the page at the cursor";
    EXPECT_FALSE(atlas.IsValid(handles[1]));
}

TEST(VirtualTexture, BudgetFillsPendingPagesInRequestOrder)
{
    UploadDevice device;
    VirtualTexture atlas(&device, 512, 64, 64, 64);
    // Construction already uploaded the test pattern; dropping that record leaves only page
    // uploads to count.
    device.uploads.clear();
    std::vector<uint32_t> pixels(16, 0xFF0000FFu);
    std::string log;
    std::vector<VirtualTextureHandle> handles(5, kNoVirtualTexturePage);
    for (int i = 0; i < 5; ++i) {
        atlas.RequestPageUpdate(handles[static_cast<size_t>(i)],
                                FillWith(pixels, 4, 4, &log, std::to_string(i)));
    }
    EXPECT_EQ(atlas.ProcessPageUpdates(3), 3);
    EXPECT_EQ(log, "012");
    EXPECT_TRUE(atlas.IsPageReady(handles[2]));
    EXPECT_FALSE(atlas.IsPageReady(handles[3]));
    // Two requests are left for a budget of three, so the result is the number of pages filled and
    // not the budget.
    EXPECT_EQ(atlas.ProcessPageUpdates(3), 2);
    EXPECT_EQ(log, "01234");
    ASSERT_EQ(device.uploads.size(), 5u);
    EXPECT_EQ(device.uploads[1].x, 64);
    const VirtualTexturePageInfo info = atlas.GetPageInfo(handles[1]);
    // The info gives the size that was filled, 4, and not the 64 of the page.
    EXPECT_EQ(info.width, 4);
    EXPECT_EQ(info.x, 64);
}

TEST(VirtualTexture, ReleasedAndRepeatedRequestsRunAtMostOnce)
{
    VirtualTexture atlas(nullptr, 1024, 1024, 64, 64);
    std::vector<uint32_t> pixels(4, 1u);
    std::string log;
    VirtualTextureHandle released = kNoVirtualTexturePage;
    atlas.RequestPageUpdate(released, FillWith(pixels, 2, 2, &log, "r"));
    atlas.ReleasePage(released);
    EXPECT_FALSE(atlas.IsValid(released));
    VirtualTextureHandle twice = kNoVirtualTexturePage;
    atlas.RequestPageUpdate(twice, FillWith(pixels, 2, 2, &log, "first"));
    // The handle still has a request waiting. The later fill takes its place, so "first" never
    // reaches the log.
    atlas.RequestPageUpdate(twice, FillWith(pixels, 2, 2, &log, "second"));
    // With a budget of one, a released entry that used up the budget would leave "second" unrun.
    EXPECT_EQ(atlas.ProcessPageUpdates(1), 1) << "the released entry does not count";
    EXPECT_EQ(log, "second");
    EXPECT_EQ(atlas.ProcessPageUpdates(5), 0);
}

TEST(VirtualTexture, UploadIsClippedToItsPage)
{
    UploadDevice device;
    VirtualTexture atlas(&device, 128, 64, 64, 64);
    device.uploads.clear();
    // 70 x 66 pixels, each holding its own column and row.
    std::vector<uint32_t> pixels(70 * 66);
    for (uint32_t y = 0; y < 66; ++y) {
        for (uint32_t x = 0; x < 70; ++x) {
            // The row goes in the second byte and the column in the lowest, so a copied pixel
            // tells where it came from.
            pixels[y * 70 + x] = (y << 8) | x;
        }
    }
    VirtualTextureHandle handle = kNoVirtualTexturePage;
    atlas.RequestPageUpdate(handle, FillWith(pixels, 70, 66));
    atlas.ProcessPageUpdates(1);
    ASSERT_EQ(device.uploads.size(), 1u);
    const Upload& upload = device.uploads[0];
    EXPECT_EQ(upload.w, 64);
    EXPECT_EQ(upload.h, 64);
    // Index 64 is the start of the second uploaded row. A copy that ignored the 70-pixel source
    // rows would have column 64 of row 0 here, the value 64, instead of row 1, column 0.
    EXPECT_EQ(upload.pixels[64 + 0], 1u << 8) << "rows keep their source stride";
    EXPECT_EQ(upload.pixels[63 * 64 + 63], (63u << 8) | 63u);
    EXPECT_EQ(atlas.GetPageInfo(handle).width, 64);
}

TEST(VirtualTexture, NewTextureHoldsTheTestPattern)
{
    UploadDevice device;
    VirtualTexture atlas(&device, 256, 128, 64, 64);
    ASSERT_EQ(device.uploads.size(), 1u);
    const std::vector<uint32_t>& p = device.uploads[0].pixels;
    // Byte i of a pixel, counted from the lowest.
    auto channel = [](uint32_t pixel, int i) { return static_cast<int>((pixel >> (8 * i)) & 0xFF); };
    EXPECT_EQ(p[0], 63u << 24);
    // The lowest byte grows with the column: 255 / 256 x 255 is 254.004, truncated to 254.
    EXPECT_EQ(channel(p[255], 0), 254);
    EXPECT_EQ(channel(p[127 * 256], 1), 253); // 127 / 128 x 255, truncated
    EXPECT_EQ(channel(p[127 * 256 + 255], 2), 0);
}

TEST(VirtualTexture, ReplacedStainAtlasIsFreedOnceNoSpriteDrawsFromIt)
{
    UploadDevice device;
    CreateStainVirtualTexture(&device);
    zoru::ITexture* first = GetStainVirtualTexture()->GetTexture();
    // Counted after the first creation, so that only the replacements below show in the
    // differences.
    const int destroyed = device.destroyed;
    CreateStainVirtualTexture(&device, [first](zoru::ITexture* texture) { return texture == first; });
    EXPECT_EQ(device.destroyed, destroyed) << "still drawn from";
    // Nothing is drawn from any more, so the atlas kept from the call before and the one just
    // replaced both go: two at once.
    CreateStainVirtualTexture(&device, [](zoru::ITexture*) { return false; });
    EXPECT_EQ(device.destroyed, destroyed + 2);
    // Frees the current atlas as well. The atlas is global while the device is local to this test,
    // so it has to go before the device does.
    FreeStainVirtualTextures();
    EXPECT_EQ(device.destroyed, destroyed + 3);
    EXPECT_EQ(GetStainVirtualTexture(), nullptr);
}

} // namespace
