/*
 * Checks the shared image cache: the pixel layout it stores, how it treats files it cannot decode,
 * when it reloads, and loading from several threads. The fixture installs its own file system and
 * a frame counter the tests set by hand, and TearDown removes both. Each test writes small one-row
 * PNG files, loads them by name and compares image pointers to see whether the cached object was
 * reused.
 */
#include "pak_test_folder.h"
#include "zoru/fileio/file_system.h"
#include "zoru/fileio/image_cache.h"

#include <cstdint>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <stb/stb_image_write.h>
#include <string>
#include <thread>
#include <vector>

using ::testing::HasSubstr;

namespace {

// The frame number the cache sees. It is a global because the cache takes a plain function
// pointer, which can carry no state.
int gFrame = 0;

int TestFrame()
{
    return gFrame;
}

// A temporary working directory whose file system is the platform's while the test runs.
class ImageCache : public ::testing::Test
{
protected:
    void SetUp() override
    {
        zoru::SetPlatformFileSystem(&mFileSystem);
        gFrame = 0;
        SetImageCacheFrameSource(&TestFrame);
    }

    void TearDown() override
    {
        // Both hooks are cleared before the fixture's members are destroyed, so no pointer to
        // mFileSystem outlives it.
        SetImageCacheFrameSource(nullptr);
        zoru::SetPlatformFileSystem(nullptr);
    }

    // An RGBA PNG of width × 1 pixels, each given as {r, g, b, a}.
    void WritePng(const std::string& name, const std::vector<std::vector<std::uint8_t>>& pixels)
    {
        std::vector<std::uint8_t> rgba;
        for (const auto& pixel : pixels) {
            rgba.insert(rgba.end(), pixel.begin(), pixel.end());
        }
        std::filesystem::create_directories(mFolder.Path(name).parent_path());
        const int width = static_cast<int>(pixels.size());
        ASSERT_NE(stbi_write_png(mFolder.Path(name).c_str(), width, 1, 4, rgba.data(), width * 4), 0);
    }

    std::vector<std::uint32_t> Pixels(const CachedImage& image)
    {
        // Cells are copied row after row without gaps; an empty image gives an empty vector.
        const std::uint32_t* cells = image.GetData();
        return std::vector<std::uint32_t>(cells, cells + image.GetWidth() * image.GetHeight());
    }

    PakTestFolder mFolder;
    zoru::FileSystem mFileSystem; // made after the folder is entered
};

} // namespace

TEST_F(ImageCache, StoresPixelsAsArgbWithTransparentPixelsCleared)
{
    // Alpha 0 loses its colour, so the first red pixel becomes 0x00000000, while alpha 1 is enough
    // to keep it: 0x01ff0000. The last pixel shows the order: 10, 20, 30, 255 becomes 0xff0a141e.
    WritePng("data/argb.png", {{255, 0, 0, 0}, {255, 0, 0, 1}, {10, 20, 30, 255}});

    const auto image = LoadImageCached("data/argb.png");
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->GetWidth(), 3);
    EXPECT_EQ(image->GetHeight(), 1);
    EXPECT_EQ(Pixels(*image), (std::vector<std::uint32_t>{0x00000000, 0x01ff0000, 0xff0a141e}));
    EXPECT_EQ(LoadImageCached("data/argb.png"), image);
}

TEST_F(ImageCache, UndecodableFileIsLoggedAndCachedEmpty)
{
    mFolder.Write("data/not_an_image.png", "plain text");

    ::testing::internal::CaptureStdout();
    const auto image = LoadImageCached("data/not_an_image.png");
    const auto missing = LoadImageCached("data/missing.png");
    const std::string log = ::testing::internal::GetCapturedStdout();
    EXPECT_THAT(log, HasSubstr("LoadImage() - Failed to load image: data/not_an_image.png\n"));
    EXPECT_THAT(log, HasSubstr("LoadImage() - Failed to load image: data/missing.png\n"));
    // A failed load still gives an image object, of size 0 x 0, so callers test the size and not
    // the pointer.
    ASSERT_NE(image, nullptr);
    ASSERT_NE(missing, nullptr);
    EXPECT_EQ(image->GetWidth(), 0);
    EXPECT_EQ(image->GetHeight(), 0);

    ::testing::internal::CaptureStdout();
    EXPECT_EQ(LoadImageCached("data/not_an_image.png"), image);
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), ""); // not tried again
}

TEST_F(ImageCache, ReloadAfterMoreThan60FramesLeavesUsersOfTheOldImageIntact)
{
    WritePng("data/reload.png", {{1, 2, 3, 255}});
    // The first load happens at frame 0, and the wait of 60 frames counts from there.
    const auto old_image = LoadImageCached("data/reload.png", true);
    WritePng("data/reload.png", {{4, 5, 6, 255}, {7, 8, 9, 255}});
    // The rewrite may fall within the same clock step as the first write; the shift makes sure the
    // stamps differ.
    mFolder.ShiftWriteTime("data/reload.png", 10);

    gFrame = 60; // not more than 60 frames since the last check
    EXPECT_EQ(LoadImageCached("data/reload.png", true), old_image);
    // Enough frames have passed now, but a caller that does not ask for the check still gets the
    // old image.
    gFrame = 61;
    EXPECT_EQ(LoadImageCached("data/reload.png", false), old_image); // no check asked for
    const auto new_image = LoadImageCached("data/reload.png", true);

    ASSERT_NE(new_image, old_image);
    EXPECT_EQ(Pixels(*new_image), (std::vector<std::uint32_t>{0xff040506, 0xff070809}));
    // The reload makes a new object and does not write into the old one, which lives on through
    // the pointer held here.
    EXPECT_EQ(Pixels(*old_image), (std::vector<std::uint32_t>{0xff010203})); // still alive and unchanged
    EXPECT_EQ(LoadImageCached("data/reload.png", true), new_image);
}

TEST_F(ImageCache, ThreadsLoadingOneFileShareOneImage)
{
    WritePng("data/shared.png", {{9, 9, 9, 255}});
    constexpr int THREAD_COUNT = 8;
    // All slots exist before the threads start. Each thread writes only its own, so the vector
    // needs no lock and never moves.
    std::vector<std::shared_ptr<const CachedImage>> images(THREAD_COUNT);
    std::vector<std::thread> threads;
    for (int t = 0; t < THREAD_COUNT; ++t) {
        threads.emplace_back([&images, t] { images[t] = LoadImageCached("data/shared.png", true); });
    }
    for (std::thread& thread : threads) {
        thread.join();
    }
    for (const auto& image : images) {
        // Equal pointers, not merely equal pixels: whichever thread came first, all must receive
        // the same object.
        EXPECT_EQ(image, images[0]);
    }
    EXPECT_EQ(Pixels(*images[0]), (std::vector<std::uint32_t>{0xff090909}));
}
