/*
 * Covers textures from their pixel helpers through loading, padding and deferred upload to a file
 * cache that reloads changed pictures. A texture is normally uploaded when it is made; under the
 * multithread lock it keeps its pixels and waits on a list that UploadPendingTextures empties
 * later, and names destroyed under the lock are freed there too. The cache tests write real PNG
 * files and move their write times, because a changed stamp is what makes the cache load again. A
 * reload works inside the existing texture object, so pointers held elsewhere stay good. Most
 * tests look through the interface at the concrete OpenGL object to see its name and format.
 */
#include "gfx_test_support.h"
#include "zoru/desktop/texture_opengl.h"
#include "zoru/itexture.h"
#include "zoru/texture_cache.h"

#include <chrono>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <memory>
#include <thread>
#include <vector>

using gfx_test::WritePng;
using zoru::TextureOpenGL;

namespace {

class Texture : public gfx_test::GfxTest
{
};

// Inside its tests the bare name means this fixture, so the class under test is written as
// zoru::TextureCache.
class TextureCache : public gfx_test::GfxTest
{
};

TextureOpenGL* AsGL(zoru::ITexture* texture)
{
    return dynamic_cast<TextureOpenGL*>(texture);
}

// Leaves texture 0 bound on the active unit rather than what was bound before, so it does not
// belong between a bind and the draw that needs it.
GLint TextureParameter(GLuint name, GLenum parameter)
{
    GLint value = 0;
    glBindTexture(GL_TEXTURE_2D, name);
    glGetTexParameteriv(GL_TEXTURE_2D, parameter, &value);
    glBindTexture(GL_TEXTURE_2D, 0);
    return value;
}

// The first texel of an uploaded RGBA texture.
std::vector<std::uint8_t> UploadedPixels(zoru::ITexture* texture)
{
    // Holds the whole stored picture, not just one texel, and is sized by the real size because
    // glGetTexImage writes any padding as well. A 4 x 4 texture gives 64 bytes, of which the first
    // four are the first texel.
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(texture->real_width) * texture->real_height *
                                     4);
    glBindTexture(GL_TEXTURE_2D, AsGL(texture)->gl_texture);
    glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    glBindTexture(GL_TEXTURE_2D, 0);
    return pixels;
}

// The length of the pixel sets the number of channels: {77} makes grey and {90, 200} grey with
// alpha. It has to match the channel count handed to WritePng.
std::vector<std::uint8_t> Solid(int w, int h, std::vector<std::uint8_t> pixel)
{
    std::vector<std::uint8_t> pixels;
    for (int i = 0; i < w * h; ++i) {
        pixels.insert(pixels.end(), pixel.begin(), pixel.end());
    }
    return pixels;
}

// Moves the file's last write time, so the stamp (one-second resolution) changes without sleeping.
void ShiftWriteTime(const std::string& name, int seconds)
{
    // Counts from the file's present time, which each write sets anew, so it must be called after
    // the file has been written.
    const auto time = std::filesystem::last_write_time(name);
    std::filesystem::last_write_time(name, time + std::chrono::seconds(seconds));
}

} // namespace

TEST(TexturePixels, NextPowerOfTwo)
{
    // Zero stays zero and exact powers are kept; 65, one past a power, goes up to 128.
    const std::pair<std::uint32_t, std::uint32_t> cases[] = {{0, 0}, {1, 1}, {64, 64}, {65, 128}, {100, 128}};
    for (const auto& [n, expected] : cases) {
        EXPECT_EQ(zoru::NextPowerOfTwo(n), expected) << n;
    }
}

TEST(TexturePixels, FixAlphaChannelGivesTransparentPixelsTheirNeighboursMeanColour)
{
    // Opaque red, transparent, opaque blue; a transparent row below.
    std::vector<std::uint8_t> pixels = {255, 0, 0, 255, 9, 9, 9, 0, 0, 0, 255, 255,
                                        0,   0, 0, 0,   0, 0, 0, 0, 0, 0, 0,   0};
    // A picture 3 wide and 2 high with 4 bytes a pixel.
    zoru::FixAlphaChannel(pixels.data(), 3, 2, 4);
    const std::vector<std::uint8_t> middle(pixels.begin() + 4, pixels.begin() + 8);
    // The opaque neighbours are red on the left and blue on the right; the transparent row below
    // does not count. Red and blue are each 255 / 2 = 127, rounded down, and alpha stays 0, so the
    // pixel remains invisible but no longer lends its old colour to filtering.
    EXPECT_EQ(middle, (std::vector<std::uint8_t>{127, 0, 127, 0}));
    // Below the red pixel: only red is an opaque neighbour (changed pixels never feed others).
    EXPECT_EQ(pixels[12], 255);
    EXPECT_EQ(pixels[15], 0);

    std::vector<std::uint8_t> column = {255, 0, 0, 255, 9, 9, 9, 0};
    const std::vector<std::uint8_t> before = column;
    zoru::FixAlphaChannel(column.data(), 1, 2, 4);
    // A picture one pixel wide is left as it is, even though the transparent pixel has an opaque
    // red one above it.
    EXPECT_EQ(column, before);
}

TEST_F(Texture, PaddingToPowersOfTwoSetsTheUvRectangle)
{
    zoru::ITexture* padded = graphics->CreateTexture(100, 60, zoru::TEXTURE_FORMAT::RGBA);
    ASSERT_NE(padded, nullptr);
    EXPECT_EQ(padded->real_width, 128);
    EXPECT_EQ(padded->real_height, 64);
    // The picture fills 100 / 128 = 0.78125 of the padded width and 60 / 64 = 0.9375 of its
    // height; drawing beyond that would show the padding.
    EXPECT_FLOAT_EQ(padded->uv_x1, 0.78125f);
    EXPECT_FLOAT_EQ(padded->uv_y1, 0.9375f);
    EXPECT_EQ(TextureParameter(AsGL(padded)->gl_texture, GL_TEXTURE_WRAP_S), GL_CLAMP_TO_EDGE);
    EXPECT_EQ(TextureParameter(AsGL(padded)->gl_texture, GL_TEXTURE_MIN_FILTER), GL_LINEAR);
    // After the upload the pixels are not kept in memory unless asked for.
    EXPECT_EQ(padded->GetRawPixelData(), nullptr);

    // Coordinates are given as parts of the picture and scaled to the padded texture: 0.5 *
    // 0.78125 = 0.390625.
    padded->SetUVCoords(0.0f, 0.0f, 0.5f, 1.0f);
    EXPECT_FLOAT_EQ(padded->uv_x1, 0.390625f);
    EXPECT_FLOAT_EQ(padded->uv_y1, 0.9375f);
    // Changes the size the texture reports, not its data: the scale is 100 / 50 = 2, and
    // GetDataWidth still gives 100.
    padded->SetExternalSize(50, 30);
    EXPECT_EQ(padded->GetExternalScaleX(), 2.0f);
    EXPECT_EQ(padded->GetWidth(), 50);
    EXPECT_EQ(padded->GetHeight(), 30);
    EXPECT_EQ(padded->GetDataWidth(), 100);

    // With these flags the stored size is the picture's own, so the UV rectangle runs to 1.
    SetTextureFlags(false, true);
    zoru::ITexture* exact = graphics->CreateTexture(100, 60, zoru::TEXTURE_FORMAT::RGBA);
    EXPECT_EQ(exact->real_width, 100);
    EXPECT_EQ(exact->real_height, 60);
    EXPECT_EQ(exact->uv_x1, 1.0f);
    EXPECT_EQ(exact->uv_y1, 1.0f);
    graphics->ReleaseTexture(padded);
    graphics->ReleaseTexture(exact);
}

TEST_F(Texture, LoadsRgbGreyAndGreyAlphaFiles)
{
    WritePng("rgb.png", 2, 2, 3, Solid(2, 2, {10, 20, 30}));
    WritePng("grey.png", 2, 2, 1, Solid(2, 2, {77}));
    WritePng("grey_alpha.png", 2, 2, 2, Solid(2, 2, {90, 200}));

    // The second argument asks for the decoded pixels to be kept after the upload; grey.png is
    // loaded without it and has none.
    zoru::ITexture* rgb = graphics->LoadTexture("rgb.png", true);
    ASSERT_NE(rgb, nullptr);
    EXPECT_EQ(AsGL(rgb)->format, zoru::TEXTURE_FORMAT::RGBA);
    EXPECT_EQ(rgb->GetFilename(), "rgb.png");
    ASSERT_NE(rgb->GetRawPixelData(), nullptr);
    EXPECT_EQ(rgb->GetRawPixelData()[2], 30);
    // The file has three channels, so alpha is filled in as opaque.
    EXPECT_EQ(rgb->GetRawPixelData()[3], 255);

    zoru::ITexture* grey = graphics->LoadTexture("grey.png");
    ASSERT_NE(grey, nullptr);
    // A single grey channel keeps a format of its own and is not widened to RGBA.
    EXPECT_EQ(AsGL(grey)->format, zoru::TEXTURE_FORMAT::LUMINANCE);
    EXPECT_EQ(grey->GetRawPixelData(), nullptr);

    zoru::ITexture* grey_alpha = graphics->LoadTexture("grey_alpha.png", true);
    ASSERT_NE(grey_alpha, nullptr);
    EXPECT_EQ(AsGL(grey_alpha)->format, zoru::TEXTURE_FORMAT::RGBA);
    const std::uint8_t* texel = grey_alpha->GetRawPixelData();
    // Grey with alpha is widened: 90 is repeated for red, green and blue, and 200 stays the alpha.
    EXPECT_EQ((std::vector<int>{texel[0], texel[1], texel[2], texel[3]}),
              (std::vector<int>{90, 90, 90, 200}));
    EXPECT_EQ(UploadedPixels(grey_alpha)[3], 200);

    testing::internal::CaptureStdout();
    EXPECT_EQ(graphics->LoadTexture("missing.png"), nullptr);
    // The temporary stream closes here, so the loader sees a file that exists but does not decode.
    // It gets the same message as a missing one.
    std::ofstream("broken.png") << "not a picture";
    EXPECT_EQ(graphics->LoadTexture("broken.png"), nullptr);
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find("Couldn't load image: missing.png\n"), std::string::npos);
    EXPECT_NE(out.find("Couldn't load image: broken.png\n"), std::string::npos);

    for (zoru::ITexture* texture : {rgb, grey, grey_alpha}) {
        graphics->ReleaseTexture(texture);
    }
}

TEST_F(Texture, CloneSharesTheOpenGLTextureButNotTheName)
{
    WritePng("atlas.png", 4, 4, 4, Solid(4, 4, {1, 2, 3, 255}));
    zoru::ITexture* atlas = graphics->LoadTexture("atlas.png");
    zoru::ITexture* clone = graphics->CloneTexture(atlas);
    EXPECT_EQ(AsGL(clone)->gl_texture, AsGL(atlas)->gl_texture);
    EXPECT_EQ(clone->GetFilename(), "");
    EXPECT_EQ(clone->GetDataWidth(), 4);
    // The clone carries the same OpenGL name as the atlas, so just one of the two goes through
    // ReleaseTexture, and it goes last.
    delete clone;
    graphics->ReleaseTexture(atlas);
}

TEST_F(Texture, MadeUnderTheLockUploadsLaterWithItsStoredModes)
{
    // Under the lock no OpenGL call is made for a new texture: its name stays 0 and it joins the
    // pending list.
    graphics->SetMultithreadLock(true);
    zoru::ITexture* texture = graphics->CreateTexture(4, 4, zoru::TEXTURE_FORMAT::RGBA);
    EXPECT_EQ(AsGL(texture)->gl_texture, 0u);
    EXPECT_NE(texture->GetRawPixelData(), nullptr); // kept for the upload
    // There is no OpenGL texture yet to set these on, so they are stored in the object and applied
    // by the upload. Lost modes would leave the default GL_LINEAR, as the padding test shows.
    graphics->SetTextureFilteringMode(texture, zoru::TEXTURE_FILTERING_MODE::NEAREST);
    graphics->SetTextureWrappingMode(texture, GL_REPEAT);
    EXPECT_EQ(graphics->GetPendingTextureCount(), 1u);
    graphics->SetMultithreadLock(false);

    EXPECT_FALSE(graphics->UploadPendingTextures());
    const GLuint name = AsGL(texture)->gl_texture;
    ASSERT_NE(name, 0u);
    EXPECT_EQ(TextureParameter(name, GL_TEXTURE_MIN_FILTER), GL_NEAREST);
    EXPECT_EQ(TextureParameter(name, GL_TEXTURE_WRAP_S), GL_REPEAT);
    // The pixels were held just for the upload and are freed once it is done.
    EXPECT_EQ(texture->GetRawPixelData(), nullptr);
    EXPECT_EQ(graphics->GetPendingTextureCount(), 0u);
    graphics->ReleaseTexture(texture);
}

TEST_F(Texture, TextureWaitingForItsUploadCanBeDestroyedOrDeleted)
{
    // Two of three waiting textures go away by different routes. A pointer left on the list would
    // make the later upload work on freed memory.
    graphics->SetMultithreadLock(true);
    zoru::ITexture* destroyed = graphics->CreateTexture(4, 4, zoru::TEXTURE_FORMAT::RGBA);
    zoru::ITexture* deleted = graphics->CreateTexture(4, 4, zoru::TEXTURE_FORMAT::RGBA);
    zoru::ITexture* kept = graphics->CreateTexture(4, 4, zoru::TEXTURE_FORMAT::RGBA);
    EXPECT_EQ(graphics->GetPendingTextureCount(), 3u);
    graphics->ReleaseTexture(destroyed); // DestroyTexture takes it off the list
    deleted->DeleteRawPixelData();
    delete deleted; // so does the destructor
    EXPECT_EQ(graphics->GetPendingTextureCount(), 1u);
    graphics->SetMultithreadLock(false);
    // Runs with one texture left on the list, and that one must still get its name.
    graphics->UploadPendingTextures();
    EXPECT_NE(AsGL(kept)->gl_texture, 0u);
    graphics->ReleaseTexture(kept);
}

// A picture reloaded on the loading thread, which holds no context, destroys its old texture there: the
// name is freed by the upload on the main thread.
TEST_F(Texture, DestroyedUnderTheLockItsNameIsFreedByTheUpload)
{
    // Made before the lock is set, so it is uploaded at once and has a real name to free.
    zoru::ITexture* texture = graphics->CreateTexture(4, 4, zoru::TEXTURE_FORMAT::RGBA);
    const GLuint name = AsGL(texture)->gl_texture;
    ASSERT_TRUE(glIsTexture(name));
    graphics->SetMultithreadLock(true);
    std::thread loading([&] { graphics->DestroyTexture(texture); });
    // Joined before anything is checked, so the main thread never looks at the texture while it is
    // being destroyed.
    loading.join();
    // The object lets go of its name at once, while the OpenGL texture lives on until the upload
    // below.
    EXPECT_EQ(AsGL(texture)->gl_texture, 0u);
    EXPECT_TRUE(glIsTexture(name)) << "no OpenGL call off the main thread";
    graphics->SetMultithreadLock(false);
    graphics->UploadPendingTextures();
    EXPECT_FALSE(glIsTexture(name));
    // The OpenGL side is already gone; this frees the object itself.
    graphics->ReleaseTexture(texture);
}

// A holder that outlives the device (a system destroyed at exit) still frees the texture's object and its
// kept pixels; the leak check of the sanitizer build is what sees them otherwise.
TEST_F(Texture, ReleasedAfterItsDeviceTheTextureIsStillFreed)
{
    // The two textures cover both states a holder may be left with: one still waiting with its
    // pixels kept, and one uploaded.
    graphics->SetMultithreadLock(true);
    zoru::ITexture* waiting = graphics->CreateTexture(4, 4, zoru::TEXTURE_FORMAT::RGBA);
    graphics->SetMultithreadLock(false);
    ASSERT_NE(waiting->GetRawPixelData(), nullptr);
    zoru::ITexture* uploaded = graphics->CreateTexture(4, 4, zoru::TEXTURE_FORMAT::RGBA);
    // From here GetGraphics() gives null, so the calls below release without a device.
    platform->Destroy();
    ASSERT_EQ(platform->GetGraphics(), nullptr);
    zoru::ReleaseTextureOn(platform->GetGraphics(), waiting);
    zoru::ReleaseTextureOn(platform->GetGraphics(), uploaded);
    // A null texture is accepted as well, even with no device.
    zoru::ReleaseTextureOn(nullptr, nullptr);
}

TEST_F(Texture, Load3dNeedsASquarePictureWhoseWidthIsACube)
{
    // 512 is 8 cubed, and 512 * 512 = 262144 = 64 cubed, so the picture holds a cube with sides of
    // 64. A width of 500 is no cube number; flat.png has a fitting width but is not square.
    WritePng("cube.png", 512, 512, 4, Solid(512, 512, {10, 20, 30, 255}));
    WritePng("odd.png", 500, 500, 4, Solid(500, 500, {0, 0, 0, 255}));
    WritePng("flat.png", 512, 256, 4, Solid(512, 256, {0, 0, 0, 255}));
    zoru::ITexture3d* cube = graphics->LoadTexture3d("cube.png");
    ASSERT_NE(cube, nullptr);
    EXPECT_EQ(cube->GetWidth(), 64);
    EXPECT_EQ(cube->GetDepth(), 64);
    EXPECT_EQ(cube->GetFilename(), "cube.png");

    testing::internal::CaptureStdout();
    EXPECT_EQ(graphics->LoadTexture3d("odd.png"), nullptr);
    EXPECT_EQ(graphics->LoadTexture3d("flat.png"), nullptr);
    EXPECT_EQ(graphics->LoadTexture3d("missing.png"), nullptr);
    const std::string out = testing::internal::GetCapturedStdout();
    // The comparison covers the whole output, so it also shows that the missing file prints
    // nothing here, unlike in LoadTexture.
    EXPECT_EQ(out, "Error: 3d texture image has invalid size: odd.png\n"
                   "Error: 3d texture image is not square: flat.png\n");
    // A 3D texture takes two steps: the device destroys its OpenGL side, then the caller deletes
    // the object.
    graphics->DestroyTexture3d(cube);
    delete cube;
}

TEST_F(TextureCache, LoadsOnceAndReloadsAChangedFileIntoTheSameObject)
{
    WritePng("sprite.png", 2, 2, 4, Solid(2, 2, {255, 0, 0, 255}));
    zoru::TextureCache cache(graphics, platform->GetFileSystem());
    zoru::TextureCacheEntry* entry = cache.ReloadTexture("sprite.png");
    ASSERT_NE(entry, nullptr);
    // The stamp has not changed, so the same entry comes back without another load.
    EXPECT_EQ(cache.ReloadTexture("sprite.png"), entry);
    zoru::ITexture* held_by_sprite = entry->texture;
    auto image = std::make_shared<kuvo::CArray2D<std::uint32_t>>(2, 2);
    entry->image_data = image;
    std::shared_ptr<kuvo::CArray2D<std::uint32_t>> image_held_by_sprite = entry->image_data;

    WritePng("sprite.png", 4, 4, 4, Solid(4, 4, {0, 0, 255, 255}));
    // The rewrite may fall in the same second as the first write and then look unchanged to the
    // cache, hence the shift.
    ShiftWriteTime("sprite.png", 10);
    testing::internal::CaptureStdout();
    EXPECT_EQ(cache.ReloadTexture("sprite.png"), entry);
    const std::string out = testing::internal::GetCapturedStdout();
    // The order matters: the old texture and image are let go before the new picture is loaded
    // into the same object.
    EXPECT_EQ(out, "Reloading texture file: sprite.png\n"
                   "Release of texture done: sprite.png\n"
                   "Release of image data done: sprite.png\n"
                   "Loading of new texture done: sprite.png\n");
    // The pointer the sprite kept is the entry's texture and shows the new picture.
    EXPECT_EQ(entry->texture, held_by_sprite);
    EXPECT_EQ(held_by_sprite->GetDataWidth(), 4);
    EXPECT_EQ(held_by_sprite->GetFilename(), "sprite.png");
    EXPECT_EQ(UploadedPixels(held_by_sprite)[2], 255);
    // The old pixels no longer match the new 4 x 4 picture, so the entry drops its share.
    EXPECT_EQ(entry->image_data, nullptr);
    EXPECT_EQ(image_held_by_sprite->GetWidth(), 2); // the sprite's share is still whole
    EXPECT_EQ(cache.FindImageTexture("sprite.png"), held_by_sprite);
}

TEST_F(TextureCache, FailedLoadsStoreNothingAndAreTriedAgain)
{
    zoru::TextureCache cache(graphics, platform->GetFileSystem());
    testing::internal::CaptureStdout();
    EXPECT_EQ(cache.ReloadTexture("later.png"), nullptr);
    EXPECT_EQ(cache.FindImageTexture("later.png"), nullptr);
    // No write time is shifted here: the failure left no entry with a stamp to compare, so the
    // next call simply loads.
    WritePng("later.png", 2, 2, 4, Solid(2, 2, {1, 1, 1, 255}));
    zoru::TextureCacheEntry* entry = cache.ReloadTexture("later.png");
    ASSERT_NE(entry, nullptr);
    zoru::ITexture* held = entry->texture;

    // A broken file: null now, the held object stays valid, and a fixed file loads into it again.
    std::ofstream("later.png", std::ios::trunc) << "broken";
    ShiftWriteTime("later.png", 10);
    EXPECT_EQ(cache.ReloadTexture("later.png"), nullptr);
    EXPECT_EQ(cache.FindImageTexture("later.png"), nullptr);
    // The old texture was released before the broken file was tried, so the held object is alive
    // but has no OpenGL texture.
    EXPECT_EQ(AsGL(held)->gl_texture, 0u);
    WritePng("later.png", 2, 2, 4, Solid(2, 2, {0, 255, 0, 255}));
    // 20 rather than 10 seconds, so that the stamp differs from the broken file's even when both
    // are written within the same second.
    ShiftWriteTime("later.png", 20);
    EXPECT_EQ(cache.FindImageTexture("later.png"), held);
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(UploadedPixels(held)[1], 255);

    cache.ReleaseCachedTexture("later.png");
    // Releasing a name that was never cached is allowed.
    cache.ReleaseCachedTexture("never.png");
}

// The texture was made while the file decoded; when its pixels are asked for later and the file no
// longer decodes (its stamp unchanged), the entry keeps an empty image and does not try again.
TEST_F(TextureCache, CachedImageThatDoesNotDecodeIsKeptEmpty)
{
    zoru::TextureCache cache(graphics, platform->GetFileSystem());
    WritePng("spoilt.png", 2, 1, 4, Solid(2, 1, {255, 0, 0, 255}));
    ASSERT_NE(cache.FindImageTexture("spoilt.png"), nullptr);
    const auto stamp = std::filesystem::last_write_time("spoilt.png");
    std::ofstream("spoilt.png", std::ios::binary | std::ios::trunc) << "no longer a picture";
    // Puts the old stamp back. With a new one the cache would reload the texture, and this test
    // would not reach the decoding of an entry that looks unchanged.
    std::filesystem::last_write_time("spoilt.png", stamp);

    testing::internal::CaptureStdout();
    const auto image = cache.GetCachedImage("spoilt.png", true);
    const std::string first_log = testing::internal::GetCapturedStdout();
    // A picture that fails to decode gives a 0 x 0 image, not null, so callers have to check the
    // size as well as the pointer.
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->GetWidth(), 0);
    EXPECT_EQ(image->GetHeight(), 0);
    EXPECT_NE(first_log.find("LoadImage() - Failed to load image: spoilt.png"), std::string::npos);
    testing::internal::CaptureStdout();
    EXPECT_EQ(cache.GetCachedImage("spoilt.png", true), image);
    // The same pointer and an empty log show that the file was not tried a second time.
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    cache.ReleaseCachedTexture("spoilt.png");
}

TEST_F(TextureCache, ProcessCacheUsesThePlatformDeviceAndGoesWithIt)
{
    WritePng("shared.png", 2, 2, 4, Solid(2, 2, {1, 2, 3, 255}));
    zoru::ITexture* texture = zoru::FindImageTexture("shared.png");
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(zoru::FindImageTexture("shared.png"), texture);
    zoru::ReleaseCachedTexture("shared.png");
    // Found again after its release, so it was loaded anew. The pointer is not compared with the
    // first, as a new object may get the old address.
    EXPECT_NE(zoru::FindImageTexture("shared.png"), nullptr);
    // The device's destruction at the end of the test releases the process cache made on it.
}

TEST_F(TextureCache, CachedImageIsDecodedOnceOnRequestAndRenewedByAReload)
{
    zoru::TextureCache cache(graphics, platform->GetFileSystem());
    testing::internal::CaptureStdout();
    EXPECT_EQ(cache.GetCachedImage("absent.png", true), nullptr);

    WritePng("pixels.png", 2, 1, 4, Solid(2, 1, {255, 0, 0, 255}));
    // With false the call reports only pixels that were decoded earlier and does not start
    // decoding.
    EXPECT_EQ(cache.GetCachedImage("pixels.png", false), nullptr); // the texture holds no pixels yet
    std::shared_ptr<const kuvo::CArray2D<std::uint32_t>> first = cache.GetCachedImage("pixels.png", true);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->GetWidth(), 2);
    // Pixels are packed as alpha, red, green, blue from the highest byte down, so opaque red is
    // 0xFFFF0000 and opaque blue 0xFF0000FF.
    EXPECT_EQ(first->Get(1, 0), 0xFFFF0000u);
    EXPECT_EQ(cache.GetCachedImage("pixels.png", true), first);
    // Once decoded, the same image is shared whichever flag is passed.
    EXPECT_EQ(cache.GetCachedImage("pixels.png", false), first);

    WritePng("pixels.png", 1, 1, 4, Solid(1, 1, {0, 0, 255, 255}));
    ShiftWriteTime("pixels.png", 10);
    EXPECT_EQ(cache.GetCachedImage("pixels.png", false), nullptr); // the reload dropped the pixels
    std::shared_ptr<const kuvo::CArray2D<std::uint32_t>> second = cache.GetCachedImage("pixels.png", true);
    testing::internal::GetCapturedStdout();
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->Get(0, 0), 0xFF0000FFu);
    // The reload gives the entry a new image and does not write over the old one, which lives as
    // long as someone holds a share.
    EXPECT_EQ(first->Get(0, 0), 0xFFFF0000u); // an earlier holder keeps its pixels
}
