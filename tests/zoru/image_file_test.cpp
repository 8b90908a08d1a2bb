/*
 * Checks how pictures are read and written: by the graphics device, by the free functions over
 * 32-bit cells, by the cache, and as textures, icons and screenshots. Small files are made in the
 * fixture's temporary folder, sent through these paths and compared with known pixels. Where it
 * matters, a separate program judges the result: ImageMagick, Pillow or pngcheck, and the test is
 * skipped if that tool is not there. The size cap is a global, so tests change it only through a
 * guard that puts it back.
 */
#include "gfx_test_support.h"
#include "support/real_tools.h"
#include "utils/crypto/md5.h"
#include "zoru/fileio/file_stream.h"
#include "zoru/fileio/ifile_device.h"
#include "zoru/fileio/image_cache.h"
#include "zoru/fileio/memory_stream.h"
#include "zoru/image_file.h"

#include <SDL2/SDL.h>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <memory>
#include <stb/stb_image.h>
#include <unistd.h>
#include <vector>

using gfx_test::WritePng;

namespace {

// Adds a short way to call the device's ImageLoad and look at what it returned.
class ImageFile : public gfx_test::GfxTest
{
protected:
    // Returns the first pixel only, as ints so that a failed comparison prints numbers. An empty
    // result means the load failed. When channels is null, requested must not be 0, or a good load
    // would look empty too.
    std::vector<int> Load(const char* name, int* channels, int requested)
    {
        int w = 0;
        int h = 0;
        std::uint8_t* pixels = graphics->ImageLoad(name, &w, &h, channels, requested);
        if (!pixels) {
            return {};
        }
        const int n = channels ? *channels : requested;
        std::vector<int> first(pixels, pixels + n);
        // The pixel buffer belongs to the caller and is released with free.
        std::free(pixels);
        return first;
    }
};

// Serves one file from bytes in memory, as an archive does.
class MemoryDevice : public zoru::IFileDevice
{
public:
    MemoryDevice(std::string name, std::string bytes) : mName(std::move(name)), mBytes(std::move(bytes)) {}
    zoru::ReadStream OpenRead(const std::string& path) override
    {
        // Names are compared exactly, with no path clean-up; any other name gets an empty stream.
        if (path != mName) {
            return {};
        }
        return zoru::ReadStream(this, std::make_unique<zoru::platform_impl::MemoryStreamInternal>(
                                          mBytes.data(), static_cast<std::uint32_t>(mBytes.size())));
    }
    zoru::WriteStream OpenWrite(int, const std::string&, std::uint32_t) override { return {}; }
    std::string GetFullPath(const std::string&) override { return ""; }
    bool DoesExist(const std::string& path) override { return path == mName; }

private:
    std::string mName;
    std::string mBytes;
};

// Reads a whole file without changing any byte; a file that cannot be opened gives an empty
// string.
std::string FileBytes(const std::string& name)
{
    std::ifstream in(name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

struct Decoded
{
    int w = 0, h = 0, channels = 0;
    std::vector<std::uint8_t> pixels;
};

// Reads with stb_image straight from the disk, past the game's file system. The final 0 keeps the
// file's own channel count, so tests can check how many channels were written.
Decoded DecodePngOnDisk(const std::string& name)
{
    Decoded result;
    stbi_uc* pixels = stbi_load(name.c_str(), &result.w, &result.h, &result.channels, 0);
    if (pixels) {
        result.pixels.assign(pixels, pixels + result.w * result.h * result.channels);
        stbi_image_free(pixels);
    }
    return result;
}

// Appends four bytes, highest first or lowest first. The value 13 becomes 00 00 00 0D in
// big-endian order, as PNG needs, and 0D 00 00 00 in little-endian order, as BMP needs.
void Put32(std::string& bytes, std::uint32_t value, bool big_endian)
{
    for (int i = 0; i < 4; ++i) {
        const int shift = big_endian ? 24 - 8 * i : 8 * i;
        bytes.push_back(static_cast<char>((value >> shift) & 0xFF));
    }
}

// The header of a PNG of w x h RGBA pixels with no pixel data: what a reader sees before it decodes.
std::string PngHeaderOnly(std::uint32_t w, std::uint32_t h)
{
    std::string bytes = "\x89PNG\r\n\x1a\n";
    // The length of the header chunk's data: 4 bytes of width, 4 of height and the 5 single bytes
    // below.
    Put32(bytes, 13, true);
    bytes += "IHDR";
    Put32(bytes, w, true);
    Put32(bytes, h, true);
    // The explicit length is needed because the text holds zero bytes; without it the string would
    // end at the first one. The same goes for the BMP header.
    bytes += std::string("\x08\x06\x00\x00\x00", 5);
    Put32(bytes, 0, true); // the check value, which the codec does not read
    return bytes;
}

// The header of a 24-bit BMP of w x h pixels with no pixel data.
std::string BmpHeaderOnly(std::uint32_t w, std::uint32_t h)
{
    std::string bytes = "BM";
    // File size, a reserved field, the offset of the pixels, the size of the info header, then
    // width and height. 54 is 14 bytes of file header plus 40 of info header, so the file claims
    // to end where its pixels would begin.
    for (const std::uint32_t value : {54u, 0u, 54u, 40u, w, h}) {
        Put32(bytes, value, false);
    }
    bytes += std::string("\x01\x00\x18\x00", 4);
    for (int i = 0; i < 6; ++i) {
        Put32(bytes, 0, false);
    }
    return bytes;
}

void WriteBytes(const std::string& name, const std::string& bytes)
{
    // The temporary stream is closed at the end of the statement, so the bytes are on disk when
    // the caller goes on.
    std::ofstream(name, std::ios::binary) << bytes;
}

// Sets the pixel cap for the object's life.
class PixelCap
{
public:
    // Remembers the cap in force and sets the new one. The destructor puts the old one back even
    // when a failed assertion leaves the test early. Copying is forbidden so that it is put back
    // once.
    explicit PixelCap(int cap) : mOld(IMAGE_MAX_PIXELS) { IMAGE_MAX_PIXELS = cap; }
    ~PixelCap() { IMAGE_MAX_PIXELS = mOld; }
    PixelCap(const PixelCap&) = delete;
    PixelCap& operator=(const PixelCap&) = delete;

private:
    int mOld;
};

} // namespace

// Every reader checks the picture's size from its header first: a small file claiming a huge picture,
// or a chunk longer than the file (the codec grew its buffer to the 1.3 GB the chunk named), must not
// make it allocate that much.
TEST_F(ImageFile, PicturesOverThePixelCapAreRefusedByNameBeforeDecoding)
{
    WritePng("cap_2x2.png", 2, 2, 4, std::vector<std::uint8_t>(16, 200));
    WritePng("cap_3x2.png", 3, 2, 4, std::vector<std::uint8_t>(24, 200));
    // 16384 x 16384 is 268435456 pixels, four times the default cap of 67108864, claimed by a file
    // of 33 bytes.
    WriteBytes("huge.png", PngHeaderOnly(16384, 16384));
    WriteBytes("huge.bmp", BmpHeaderOnly(16384, 16384));
    // A 4 x 1 grey picture whose data chunk says it holds 0x5000000B bytes.
    const unsigned char long_chunk[] = {
        0x89, 'P',  'N',  'G',  '\r', '\n', 0x1A, '\n', 0,    0,    0,    13,   'I',  'H',  'D',  'R',  0,
        0,    0,    4,    0,    0,    0,    1,    8,    0,    0,    0,    0,    0xDC, 0x57, 0x00, 0x11, 0x50,
        0x00, 0x00, 0x0B, 'I',  'D',  'A',  'T',  0x78, 0xDA, 0x63, 0x68, 0x00, 0x02, 0x00, 0x05, 0x05, 0x02,
        0x01, 0x3F, 0xF7, 0x55, 0xDD, 0,    0,    0,    0,    'I',  'E',  'N',  'D',  0xAE, 0x42, 0x60, 0x82};
    WriteBytes("long_chunk.png", std::string(std::begin(long_chunk), std::end(long_chunk)));
    const struct
    {
        const char* name;
        // The cap while this picture is read. With 0 the default applies, as the messages expected
        // for the huge pictures show.
        int cap;
        bool loads;
        // Text that must appear in the output when the picture is refused; empty when it loads.
        const char* refusal;
    } cases[] = {
        {"cap_2x2.png", 4, true, ""},
        {"cap_3x2.png", 5, false,
         "Image cap_3x2.png - 3 x 2 pixels is more than 5 pixels (IMAGE_MAX_PIXELS)"},
        {"huge.png", 0, false, "Image huge.png - 16384 x 16384 pixels is more than 67108864 pixels"},
        {"huge.bmp", zoru::kDefaultImageMaxPixels, false,
         "Image huge.bmp - 16384 x 16384 pixels is more than 67108864 pixels"},
        {"long_chunk.png", 0, false,
         "Image long_chunk.png - the chunk at byte 33 runs past the file's 68 bytes; not loaded"},
    };
    // The limit itself is allowed: 2 x 2 pixels pass a cap of 4, while 3 x 2 = 6 pixels fail a cap
    // of 5. The bad chunk is found at byte 33 because the 8-byte signature and the 25-byte header
    // chunk come before it.
    for (const auto& c : cases) {
        const PixelCap cap(c.cap);
        // One capture covers five ways of reading the same file. SetIcon returns nothing to check,
        // so only its output is gathered.
        testing::internal::CaptureStdout();
        const std::vector<int> loaded = Load(c.name, nullptr, 4);
        kuvo::CArray2D<std::uint32_t> image;
        const bool as_cells = zoru::LoadImage(c.name, image, true);
        // Each case has its own file name, so the cache cannot answer with the result of an
        // earlier case.
        const std::shared_ptr<const CachedImage> cached = LoadImageCached(c.name);
        zoru::ITexture* texture = graphics->LoadTexture(c.name);
        graphics->SetIcon(c.name);
        const std::string out = testing::internal::GetCapturedStdout();

        EXPECT_EQ(!loaded.empty(), c.loads) << c.name;
        EXPECT_EQ(as_cells, c.loads) << c.name;
        // The cache gives an object even for a refused picture, so its width tells the outcome.
        EXPECT_EQ(cached->GetWidth() > 0, c.loads) << c.name;
        EXPECT_EQ(texture != nullptr, c.loads) << c.name;
        if (texture) {
            graphics->ReleaseTexture(texture);
        }
        if (!c.loads) {
            EXPECT_NE(out.find(c.refusal), std::string::npos) << out;
        }
    }
}

// The window's icon is read straight from the disk: a file the game's file system does not serve (here
// one outside every root) is read all the same, without a refused path.
TEST_F(ImageFile, TheIconIsReadFromTheDiskNotThroughTheFileSystem)
{
    // The process number keeps test runs going on at the same time from sharing the file. It lies
    // beside the fixture's folder, not in it.
    const std::filesystem::path outside =
        std::filesystem::temp_directory_path() / ("tolvek_icon_" + std::to_string(::getpid()) + ".bmp");
    SDL_Surface* square = SDL_CreateRGBSurfaceWithFormat(0, 2, 2, 32, SDL_PIXELFORMAT_ARGB8888);
    ASSERT_NE(square, nullptr);
    ASSERT_EQ(SDL_SaveBMP(square, outside.c_str()), 0);
    SDL_FreeSurface(square);
    testing::internal::CaptureStdout();
    graphics->SetIcon(outside.string());
    const std::string out = testing::internal::GetCapturedStdout();
    // Removed before the checks, so a failing one leaves nothing behind.
    std::filesystem::remove(outside);
    EXPECT_EQ(out.find("Path leaves its root"), std::string::npos) << out;
    EXPECT_EQ(out.find("Error"), std::string::npos) << out;
}

// The largest picture we ship stays within the compiled-in cap.
TEST(ImageSizeCap, EveryShippedPictureIsWithinTheCap)
{
    // The test means something only with the default in force, not with a cap some other test has
    // set.
    ASSERT_EQ(IMAGE_MAX_PIXELS, zoru::kDefaultImageMaxPixels);
    int pictures = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(TOLVEK_DATA_DIR)) {
        const std::string extension = entry.path().extension().string();
        if (!entry.is_regular_file() || (extension != ".png" && extension != ".bmp")) {
            continue;
        }
        const std::string bytes = FileBytes(entry.path().string());
        // Only the size named in the header is examined; no picture is decoded here.
        EXPECT_TRUE(zoru::IsImageWithinSizeCap(bytes.data(), bytes.size(), entry.path().string()))
            << entry.path();
        ++pictures;
    }
    // A data folder without pictures would otherwise pass without a single check.
    EXPECT_GT(pictures, 0);
}

TEST_F(ImageFile, LoadsWithTheChannelOrderTheCallerAsksFor)
{
    WritePng("rgb.png", 1, 1, 3, {10, 20, 30});
    WritePng("rgba.png", 1, 1, 4, {10, 20, 30, 40});
    WritePng("grey_alpha.png", 1, 1, 2, {90, 200});
    int channels = 0;
    // A file of three channels read as four comes back blue first with alpha 255, so 10, 20, 30
    // becomes 30, 20, 10, 255. Asked for three, or with its own alpha, a picture keeps red first.
    EXPECT_EQ(Load("rgb.png", &channels, 4), (std::vector<int>{30, 20, 10, 255}));
    EXPECT_EQ(channels, 4);
    EXPECT_EQ(Load("rgb.png", nullptr, 3), (std::vector<int>{10, 20, 30}));
    EXPECT_EQ(Load("rgba.png", nullptr, 4), (std::vector<int>{10, 20, 30, 40}));
    // Requesting 0 keeps the file's own count, which is then reported through channels.
    EXPECT_EQ(Load("grey_alpha.png", &channels, 0), (std::vector<int>{90, 200}));
    EXPECT_EQ(channels, 2);
    EXPECT_TRUE(Load("missing.png", &channels, 4).empty());
}

TEST_F(ImageFile, LoadsFromAFileServedFromMemory)
{
    WritePng("on_disk.png", 2, 1, 4, {1, 2, 3, 4, 5, 6, 7, 8});
    const std::string bytes = FileBytes("on_disk.png");
    // With the file gone from the disk, only the memory device can supply it.
    std::filesystem::remove("on_disk.png");
    MemoryDevice memory("packed.png", bytes);
    zoru::FileSystem* files = platform->GetFileSystem();
    std::vector<zoru::IFileDevice*> devices = files->GetDevices();
    devices.insert(devices.begin(), &memory);
    files->SetDevices(devices);

    EXPECT_EQ(Load("packed.png", nullptr, 4), (std::vector<int>{1, 2, 3, 4}));
    zoru::ITexture* texture = graphics->LoadTexture("packed.png");
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->GetDataWidth(), 2);
    graphics->ReleaseTexture(texture);
    // The file system holds plain pointers and belongs to the fixture, which outlives the local
    // device, so the device is taken out again before it goes.
    devices.erase(devices.begin());
    files->SetDevices(devices);
}

TEST_F(ImageFile, SaveWritesPngWhateverTheNameAndReportsAFailedWrite)
{
    const std::vector<std::uint8_t> pixels = {1, 2, 3, 4, 5, 6};
    EXPECT_EQ(graphics->ImageSave("picture.bmp", 2, 1, 3, pixels.data(), 6), 1);
    const Decoded saved = DecodePngOnDisk("picture.bmp");
    // Bytes 1 to 3 of a PNG signature spell its name; the .bmp ending did not change the format.
    EXPECT_EQ(FileBytes("picture.bmp").substr(1, 3), "PNG");
    EXPECT_EQ(saved.pixels, pixels);

    // A folder that already has the wanted name is a sure way to make opening the file fail.
    std::filesystem::create_directory("a_folder");
    testing::internal::CaptureStdout();
    const int into_folder = graphics->ImageSave("a_folder", 2, 1, 3, pixels.data(), 6);
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(into_folder, 0);
    EXPECT_NE(out.find("Error ImageSave() - couldn't write to file: a_folder\n"), std::string::npos);
}

TEST_F(ImageFile, SaveImageWritesCellsOfLoadImagesLayout)
{
    kuvo::CArray2D<std::uint32_t> image(2, 1);
    image.GetData()[0] = 0xff0a141eu; // alpha, red, green, blue from the top byte down
    image.GetData()[1] = 0x04010203u;
    ASSERT_TRUE(zoru::SaveImage("cells.png", image));
    const Decoded saved = DecodePngOnDisk("cells.png");
    EXPECT_EQ(saved.channels, 4);
    // The cells are taken apart into red, green, blue, alpha: 0x04010203 is written as 1, 2, 3, 4.
    EXPECT_EQ(saved.pixels, (std::vector<std::uint8_t>{10, 20, 30, 255, 1, 2, 3, 4}));
    // With the last argument false, alpha is left out of the file and three channels remain.
    ASSERT_TRUE(zoru::SaveImage("opaque.png", image, false));
    const Decoded opaque = DecodePngOnDisk("opaque.png");
    EXPECT_EQ(opaque.channels, 3);
    EXPECT_EQ(opaque.pixels, (std::vector<std::uint8_t>{10, 20, 30, 1, 2, 3}));

    kuvo::CArray2D<std::uint32_t> loaded;
    ASSERT_TRUE(zoru::LoadImage("cells.png", loaded, true));
    EXPECT_EQ(loaded.GetWidth(), 2);
    EXPECT_EQ(loaded.GetData()[0], 0xff0a141eu);
    // Loading without alpha leaves the top byte 0, not 255: 0x04010203 comes back as 0x00010203.
    ASSERT_TRUE(zoru::LoadImage("cells.png", loaded, false));
    EXPECT_EQ(loaded.GetData()[1], 0x00010203u);

    testing::internal::CaptureStdout();
    EXPECT_FALSE(zoru::LoadImage("missing.png", loaded, true));
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find("LoadImage() - Failed to load image: missing.png\n"), std::string::npos);
    EXPECT_EQ(loaded.GetWidth(), 2); // left as it was
}

// A noisy picture with every level of alpha, made by ImageMagick, loads and saves back to the same
// pixels by ImageMagick's reading: with alpha, and without it as an opaque picture of the same colours.
TEST_F(ImageFile, APictureImageMagickMadeLoadsAndSavesBackUnchanged)
{
    const std::string magick = real_tools::ImageMagick();
    REAL_TOOL_OR_SKIP(magick);
    // The expression i/w sets alpha from the column, so it rises from left to right and the first
    // column is fully transparent.
    ASSERT_EQ(real_tools::Run(magick + " -size 37x23 plasma:red-blue -seed 5 +noise Random -channel A "
                                       "-fx 'i/w' +channel -depth 8 -define png:color-type=6 made.png"),
              0);
    const std::string made = real_tools::Output(magick + " made.png -depth 8 rgba:-");
    // Checks that ImageMagick delivered whole raw pixels, 37 x 23 x 4 = 3404 bytes; two empty
    // outputs would otherwise compare as equal.
    ASSERT_EQ(made.size(), 37u * 23 * 4);
    kuvo::CArray2D<std::uint32_t> image;
    ASSERT_TRUE(zoru::LoadImage("made.png", image, true));
    ASSERT_TRUE(zoru::SaveImage("saved.png", image));
    // Compares every byte, so the colours under transparent pixels must survive as well. Unlike
    // the cache, this path does not clear them.
    EXPECT_EQ(real_tools::Output(magick + " saved.png -depth 8 rgba:-"), made);

    ASSERT_TRUE(zoru::LoadImage("made.png", image, false));
    ASSERT_TRUE(zoru::SaveImage("saved_opaque.png", image, false));
    EXPECT_EQ(real_tools::Output(magick + " saved_opaque.png -depth 8 rgb:-"),
              real_tools::Output(magick + " made.png -depth 8 rgb:-"));
    EXPECT_EQ(real_tools::Output(magick + " saved_opaque.png -format '%[opaque]' info:"), "true");
}

// A 16-bit picture (as a modder's paint program may save one) loads with each sample brought to the
// nearest 8-bit value (v / 257, rounded), against the 16-bit samples ImageMagick reads from it. Dropping
// the low byte left more than a third of them one step dark.
TEST_F(ImageFile, ASixteenBitPictureLoadsEachSampleRoundedToTheNearest)
{
    const std::string magick = real_tools::ImageMagick();
    REAL_TOOL_OR_SKIP(magick);
    ASSERT_EQ(real_tools::Run(magick + " -size 61x17 plasma:green-orange -seed 9 +noise Random -channel A "
                                       "-fx 'j/h' +channel -depth 16 -define png:color-type=6 deep.png"),
              0);
    // Makes sure the file really has 16 bits per sample; with an 8-bit one the rounding would not
    // be tested.
    ASSERT_EQ(real_tools::Output(magick + " deep.png -format '%[depth]' info:"), "16");
    const std::string wide = real_tools::Output(magick + " deep.png -depth 16 -endian LSB rgba:-");
    ASSERT_EQ(wide.size(), 61u * 17 * 4 * 2);
    std::string nearest;
    for (std::size_t i = 0; i < wide.size(); i += 2) {
        // The low byte comes first, as asked for with LSB. The casts keep bytes above 127 from
        // turning negative before they are joined.
        const unsigned sample =
            static_cast<unsigned char>(wide[i]) | (static_cast<unsigned char>(wide[i + 1]) << 8);
        // 65535 is 255 x 257, so dividing by 257 maps the full range, and adding 128 rounds to the
        // nearest. Sample 128 gives 256 / 257 = 0 and 129 gives 257 / 257 = 1, where taking the
        // high byte alone would give 0 for both.
        nearest.push_back(static_cast<char>((sample + 128) / 257));
    }
    kuvo::CArray2D<std::uint32_t> image;
    ASSERT_TRUE(zoru::LoadImage("deep.png", image, true));
    ASSERT_TRUE(zoru::SaveImage("saved.png", image));
    EXPECT_EQ(real_tools::Output(magick + " saved.png -depth 8 rgba:-"), nearest);
}

// Every picture of the shipped data decodes to the pixels Debian's python3-pil decodes from it (as
// red, green, blue, alpha), compared by digest, all files in one run of the tool.
TEST_F(ImageFile, EveryShippedPictureDecodesAsPilDecodesIt)
{
    REAL_TOOL_OR_SKIP("/usr/bin/python3");
    std::vector<std::string> files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(TOLVEK_DATA_DIR)) {
        if (entry.path().extension() == ".png") {
            files.push_back(entry.path().string());
        }
    }
    std::sort(files.begin(), files.end());
    {
        // The inner block closes the list before Python opens it; otherwise its last lines might
        // still be in the buffer.
        std::ofstream list("pictures.txt");
        for (const std::string& file : files) {
            list << file << "\n";
        }
    }
    // Prints one line per picture: width, height and the MD5 of its RGBA bytes. The slice drops
    // the empty piece after the list's last newline.
    const std::string theirs =
        real_tools::Output("/usr/bin/python3 -c \"import hashlib\n"
                           "for name in open('pictures.txt').read().split('\\n')[:-1]:\n"
                           "  from PIL import Image\n"
                           "  i = Image.open(name).convert('RGBA')\n"
                           "  print(i.size[0], i.size[1], hashlib.md5(i.tobytes()).hexdigest())\"");
    std::string ours;
    for (const std::string& file : files) {
        int w = 0;
        int h = 0;
        std::ifstream in(file, std::ios::binary);
        const std::string bytes{std::istreambuf_iterator<char>(in), {}};
        std::uint8_t* pixels = zoru::DecodeImageBytes(bytes.data(), bytes.size(), file, &w, &h, nullptr, 4);
        ASSERT_NE(pixels, nullptr) << file;
        // Must match the layout of Python's print exactly, one space between the parts and a
        // newline after. The size is included because the digest alone does not tell a 2 x 8
        // picture from a 4 x 4 one.
        ours += std::to_string(w) + " " + std::to_string(h) + " " +
                md5(pixels, static_cast<std::uint32_t>(w * h * 4)) + "\n";
        std::free(pixels);
    }
    EXPECT_GT(files.size(), 100u);
    EXPECT_EQ(ours, theirs);
}

// The PNG writer's files (grey, grey with alpha, colour, colour with alpha, rows with padding) pass
// pngcheck and read back in python3-pil as the pixels written.
TEST_F(ImageFile, EncodedPicturesPassPngcheckAndReadBackInPil)
{
    REAL_TOOL_OR_SKIP("pngcheck");
    REAL_TOOL_OR_SKIP("/usr/bin/python3");
    constexpr int kWidth = 13;
    constexpr int kHeight = 7;
    // Pillow's name for each channel count, indexed by the count itself; entry 0 is only there to
    // fill the place.
    const char* modes[] = {"", "L", "LA", "RGB", "RGBA"};
    for (int channels = 1; channels <= 4; ++channels) {
        SCOPED_TRACE(channels);
        // Three spare bytes end every row, for example 13 x 3 + 3 = 42 for RGB. An encoder that
        // ignored the stride would shift each following row.
        const int stride = kWidth * channels + 3;
        std::vector<std::uint8_t> pixels(static_cast<std::size_t>(stride) * kHeight);
        // The same rows without the spare bytes, which is how Pillow hands them back.
        std::string packed;
        for (int y = 0; y < kHeight; ++y) {
            for (int x = 0; x < kWidth * channels; ++x) {
                // Wraps at 256, so neighbouring samples, rows and channel counts differ: x 10, y 1
                // with 3 channels gives 474, stored as 218.
                pixels[y * stride + x] = static_cast<std::uint8_t>(x * 37 + y * 101 + channels);
                packed += static_cast<char>(pixels[y * stride + x]);
            }
        }
        const std::vector<std::uint8_t> png =
            zoru::EncodePng(kWidth, kHeight, channels, pixels.data(), stride);
        ASSERT_FALSE(png.empty());
        std::ofstream("encoded.png", std::ios::binary)
            .write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
        EXPECT_EQ(real_tools::Run("pngcheck -q encoded.png"), 0);
        const std::string mode_and_digest = real_tools::Output(
            "/usr/bin/python3 -c \"import hashlib\nfrom PIL import Image\ni = Image.open('encoded.png')\n"
            "print(i.mode, hashlib.md5(i.tobytes()).hexdigest())\"");
        // The mode is compared with the digest, so a picture stored with another channel count
        // fails too.
        EXPECT_EQ(mode_and_digest, std::string(modes[channels]) + " " +
                                       md5(packed.data(), static_cast<std::uint32_t>(packed.size())) + "\n");
    }
}

TEST_F(ImageFile, ScreenshotOfTheInternalResolutionIsAPngWithTheScreensPixels)
{
    graphics->SetClearColor(GraphicsColor(0.0f, 0.0f, 1.0f, 1.0f));
    graphics->BeginRendering();
    // With no texture bound, the block shows its vertex colours alone.
    graphics->BindTexture(nullptr);
    // A red block in the internal area's top-left corner: x 0..16, y 0..8.
    const zoru::Vertex_PosColor quad[4] = {
        {0, 0, 255, 0, 0, 255}, {16, 0, 255, 0, 0, 255}, {16, 8, 255, 0, 0, 255}, {0, 8, 255, 0, 0, 255}};
    zoru::DrawParams params;
    params.primitive_type = zoru::PRIMITIVE_TYPE::TRIANGLE_FAN;
    graphics->DrawVertices(quad, 4, params);

    // A null buffer only asks how many bytes are needed, here 9216. The frame is not ended before
    // the screenshots, so they read what was just drawn.
    EXPECT_EQ(graphics->ReadScreenPixels(nullptr, 64 * 48 * 3), 64 * 48 * 3);
    graphics->SaveScreenshot("shot.png");
    const Decoded shot = DecodePngOnDisk("shot.png");
    ASSERT_EQ(shot.w, 64);
    ASSERT_EQ(shot.h, 48);
    ASSERT_EQ(shot.channels, 3);
    // Finds a pixel in tightly packed RGB rows: (2, 40) in a picture 64 wide starts at (40 x 64 +
    // 2) x 3 = 7686.
    const auto pixel = [&](const Decoded& d, int x, int y) {
        const std::size_t i = (static_cast<std::size_t>(y) * d.w + x) * 3;
        return std::vector<int>{d.pixels[i], d.pixels[i + 1], d.pixels[i + 2]};
    };
    EXPECT_EQ(pixel(shot, 2, 2), (std::vector<int>{255, 0, 0})); // top row first
    // Row 40 also guards against an upside-down picture: counted from the bottom it would be row
    // 47 - 40 = 7, which is inside the red block.
    EXPECT_EQ(pixel(shot, 2, 40), (std::vector<int>{0, 0, 255}));
    EXPECT_EQ(pixel(shot, 30, 2), (std::vector<int>{0, 0, 255}));

    // Left, top, width and height in internal pixels, counted from the top-left corner. The area
    // straddles the block's right and lower edges, so a wrong offset shows in the pixels below.
    graphics->SaveScreenshot("crop.png", 10, 4, 20, 10);
    const Decoded crop = DecodePngOnDisk("crop.png");
    ASSERT_EQ(crop.w, 20);
    ASSERT_EQ(crop.h, 10);
    EXPECT_EQ(pixel(crop, 0, 0), (std::vector<int>{255, 0, 0})); // screen (10, 4)
    EXPECT_EQ(pixel(crop, 6, 0), (std::vector<int>{0, 0, 255})); // screen (16, 4)
    EXPECT_EQ(pixel(crop, 0, 4), (std::vector<int>{0, 0, 255})); // screen (10, 8)
}
