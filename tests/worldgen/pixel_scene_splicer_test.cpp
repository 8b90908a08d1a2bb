// The pixel-scene splicer: images cut at 512 along columns and rows, the order of the pieces, and the
// piece files with their list.

#include "procedural_utils/pixel_scenes/pixel_scene_splicer.h"
#include "support/real_tools.h"
#include "zoru/image_file.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <unistd.h>

namespace {

using worldgen::PixelSceneSplicePiece;
using worldgen::SpliceImage;
using worldgen::SpliceImagePtr;

// Each pixel holds its own coordinates, so a cut shows where it came from.
SpliceImagePtr Image(int w, int h)
{
    auto image = std::make_shared<SpliceImage>(w, h);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            image->GetData()[x + y * w] = 0xFF000000u | static_cast<uint32_t>(x << 12 | y);
        }
    }
    return image;
}

struct Expected
{
    int x, y, w, h;
};

TEST(PixelSceneSplicer, PiecesRunColumnByColumnThenDown)
{
    const struct
    {
        int w, h;
        std::vector<Expected> pieces;
    } cases[] = {
        {512, 512, {{100, 200, 512, 512}}},
        {1025, 300, {{100, 200, 512, 300}, {612, 200, 512, 300}, {1124, 200, 1, 300}}},
        {600,
         1100,
         {{100, 200, 512, 512},
          {100, 712, 512, 512},
          {100, 1224, 512, 76},
          {612, 200, 88, 512},
          {612, 712, 88, 512},
          {612, 1224, 88, 76}}},
    };
    for (const auto& c : cases) {
        PixelSceneSplicePiece first;
        first.x = 100;
        first.y = 200;
        first.material = Image(c.w, c.h);
        const std::vector<PixelSceneSplicePiece> pieces = worldgen::SplicePieces(first);
        ASSERT_EQ(pieces.size(), c.pieces.size()) << c.w << " x " << c.h;
        for (size_t i = 0; i < pieces.size(); ++i) {
            const Expected& e = c.pieces[i];
            EXPECT_EQ(pieces[i].x, e.x) << c.w << " x " << c.h << " piece " << i;
            EXPECT_EQ(pieces[i].y, e.y) << c.w << " x " << c.h << " piece " << i;
            EXPECT_EQ(pieces[i].material->GetWidth(), e.w) << c.w << " x " << c.h << " piece " << i;
            EXPECT_EQ(pieces[i].material->GetHeight(), e.h) << c.w << " x " << c.h << " piece " << i;
            // The piece's top-left pixel is the source pixel at its offset.
            const uint32_t corner = static_cast<uint32_t>((e.x - 100) << 12 | (e.y - 200));
            EXPECT_EQ(pieces[i].material->Get(0, 0) & 0xFFFFFFu, corner);
        }
    }
    EXPECT_TRUE(worldgen::SplicePieces(PixelSceneSplicePiece()).empty());
}

TEST(PixelSceneSplicer, SideImagesFollowTheMaterialCuts)
{
    PixelSceneSplicePiece first;
    first.material = Image(1000, 10);
    first.visual = Image(400, 10);      // not wider than the first cut: lost everywhere
    first.background = Image(1100, 10); // wider than the material: the rest stays with the last piece
    const std::vector<PixelSceneSplicePiece> pieces = worldgen::SplicePieces(first);
    ASSERT_EQ(pieces.size(), 2u);
    EXPECT_EQ(pieces[0].visual, nullptr);
    EXPECT_EQ(pieces[1].visual, nullptr);
    EXPECT_EQ(pieces[0].background->GetWidth(), 512);
    EXPECT_EQ(pieces[1].background->GetWidth(), 588);
    EXPECT_EQ(pieces[1].background->Get(587, 9) & 0xFFFFFFu, static_cast<uint32_t>(1099 << 12 | 9));
}

TEST(PixelSceneSplicer, SplitsNeedACutInsideTheImage)
{
    const SpliceImagePtr image = Image(4, 3);
    for (const int cut : {0, 4, -1}) {
        EXPECT_EQ(worldgen::SplitImageX(image.get(), cut).first, nullptr) << cut;
    }
    EXPECT_EQ(worldgen::SplitImageY(image.get(), 3).second, nullptr);
    EXPECT_EQ(worldgen::SplitImageX(nullptr, 2).first, nullptr);
    const auto [top, bottom] = worldgen::SplitImageY(image.get(), 1);
    ASSERT_NE(top, nullptr);
    EXPECT_EQ(top->GetHeight(), 1);
    EXPECT_EQ(bottom->GetHeight(), 2);
    EXPECT_EQ(bottom->Get(3, 1) & 0xFFFFFFu, static_cast<uint32_t>(3 << 12 | 2));
    EXPECT_EQ(image->GetHeight(), 3); // the source stays as it was
}

// Scenes under the working folder the images' file system reads; each test uses its own scene name
// and removes only the files it made. The shared output folders stay: tests run side by side, and
// removing one while another splices into it loses that test's pieces.
class SpliceFiles : public ::testing::Test
{
protected:
    void TearDown() override
    {
        std::filesystem::remove_all(mInput);
        for (const std::string& name : {kCastle, kNothing}) {
            std::filesystem::remove_all(kOutput + name);
            std::filesystem::remove(kOutput + name + ".xml");
        }
    }
    static std::string Read(const std::string& path)
    {
        std::ifstream in(path);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    const std::string kOutput = "data/biome_impl/spliced/";
    const std::string kCastle = "splicer_test_castle_" + std::to_string(::getpid());
    const std::string kNothing = "splicer_test_nothing_" + std::to_string(::getpid());
    const std::string mInput = "splicer_test_input_" + std::to_string(::getpid());
};

TEST_F(SpliceFiles, WritesPiecesAndTheirList)
{
    std::filesystem::create_directories(mInput);
    const std::string input = mInput + "/" + kCastle;
    ASSERT_TRUE(zoru::SaveImage(input + ".png", *Image(600, 20)));
    ASSERT_TRUE(zoru::SaveImage(input + "_background.png", *Image(600, 20)));
    EXPECT_TRUE(worldgen::SplicePixelScene(mInput + "\\" + kCastle + ".png", -30, 40, true));

    const std::string folder = kOutput + kCastle + "/";
    for (const char* file : {"0.png", "0_background.png", "1.png", "1_background.png"}) {
        EXPECT_TRUE(std::filesystem::exists(folder + file)) << file;
    }
    EXPECT_FALSE(std::filesystem::exists(folder + "0_visual.png"));
    SpliceImage piece;
    ASSERT_TRUE(zoru::LoadImage(folder + "1.png", piece, true));
    EXPECT_EQ(piece.GetWidth(), 88);
    EXPECT_EQ(piece.Get(0, 5), 0xFF000000u | (512u << 12 | 5u));

    const std::string list = Read(kOutput + kCastle + ".xml");
    EXPECT_NE(
        list.find("<PixelScene pos_x=\"482\" pos_y=\"40\" material_filename=\"" + folder +
                  "1.png\" colors_filename=\"\" background_filename=\"" + folder +
                  "1_background.png\" skip_biome_checks=\"1\" clean_area_before=\"1\" DEBUG_RELOAD_ME=\"1\""),
        std::string::npos)
        << list;

    worldgen::SplicePixelScene(input + ".png", 0, 0, false);
    const std::string plain = Read(kOutput + kCastle + ".xml");
    EXPECT_NE(plain.find("pos_x=\"512\""), std::string::npos);
    EXPECT_EQ(plain.find("clean_area_before"), std::string::npos); // absent, not false
    EXPECT_EQ(plain.find("DEBUG_RELOAD_ME"), std::string::npos);
}

// A scene ImageMagick drew (its colours as a scene's materials would be, and see-through pixels in the
// background) splits into pieces whose pixels are ImageMagick's crops of it.
TEST_F(SpliceFiles, PiecesHoldTheScenesOwnColours)
{
    const std::string magick = real_tools::ImageMagick();
    REAL_TOOL_OR_SKIP(magick);
    std::filesystem::create_directories(mInput);
    const std::string input = mInput + "/" + kCastle;
    ASSERT_EQ(
        real_tools::Run(magick + " -size 600x20 plasma:orange-navy -seed 3 -depth 8 '" + input + ".png'"), 0);
    ASSERT_EQ(real_tools::Run(magick +
                              " -size 600x20 gradient:red-blue -alpha set -channel A -fx 'i%3/2' "
                              "+channel -depth 8 '" +
                              input + "_background.png'"),
              0);
    ASSERT_TRUE(worldgen::SplicePixelScene(input + ".png", 0, 0, false));
    const std::string folder = kOutput + kCastle + "/";
    const struct
    {
        const char* piece;
        const char* source;
        const char* crop;
    } cases[] = {{"0.png", ".png", "512x20+0+0"},
                 {"1.png", ".png", "88x20+512+0"},
                 {"0_background.png", "_background.png", "512x20+0+0"},
                 {"1_background.png", "_background.png", "88x20+512+0"}};
    for (const auto& c : cases) {
        const std::string cut = real_tools::Output(magick + " '" + input + c.source + "' -crop " + c.crop +
                                                   " +repage -depth 8 rgba:-");
        ASSERT_FALSE(cut.empty()) << c.piece;
        EXPECT_TRUE(real_tools::Output(magick + " '" + folder + c.piece + "' -depth 8 rgba:-") == cut)
            << c.piece;
    }
}

TEST_F(SpliceFiles, AMissingSceneGivesAnEmptyList)
{
    EXPECT_TRUE(worldgen::SplicePixelScene(mInput + "/" + kNothing + ".png", 0, 0, false));
    EXPECT_FALSE(std::filesystem::exists(kOutput + kNothing));
    const std::string list = Read(kOutput + kNothing + ".xml");
    EXPECT_NE(list.find("<mBufferedPixelScenes>"), std::string::npos);
    EXPECT_EQ(list.find("<PixelScene "), std::string::npos);
}

// A piece that cannot be written (here a file stands where its folder goes) fails the splice, though the
// list is written: the tool reporting success would leave a list naming pictures that are not there.
TEST_F(SpliceFiles, APieceThatCannotBeWrittenFailsTheSplice)
{
    std::filesystem::create_directories(mInput);
    const std::string input = mInput + "/" + kNothing + ".png";
    ASSERT_TRUE(zoru::SaveImage(input, *Image(600, 20)));
    std::filesystem::create_directories(kOutput);
    std::ofstream(kOutput + kNothing) << "a file where the pieces' folder goes";
    testing::internal::CaptureStdout();
    EXPECT_FALSE(worldgen::SplicePixelScene(input, 0, 0, false));
    const std::string log = testing::internal::GetCapturedStdout();
    for (const char* piece : {"/0.png", "/1.png"}) {
        EXPECT_NE(log.find("Splicer - unable to write the piece " + kOutput + kNothing + piece), std::string::npos)
            << log;
    }
}

TEST_F(SpliceFiles, ScenesWithoutANameOrPastTheLargestCoordinateWriteNothing)
{
    std::filesystem::create_directories(mInput);
    const std::string input = mInput + "/" + kCastle + ".png";
    ASSERT_TRUE(zoru::SaveImage(input, *Image(600, 20)));
    const struct
    {
        std::string path;
        int32_t x, y;
    } cases[] = {
        {mInput + "/..png", 0, 0},
        {mInput + "/.png", 0, 0},
        {mInput + "/...png", 0, 0},
        {mInput + "\\..png", 0, 0},
        {input, 2147483647, 0},       // the second piece would start past the largest
                                      // x
        {input, 2147483647 - 598, 0}, // the last column one past it
        {input, 0, 2147483647 - 18},  // the last row one past it
    };
    for (const auto& c : cases) {
        EXPECT_FALSE(worldgen::SplicePixelScene(c.path, c.x, c.y, false)) << c.path << " " << c.x;
    }
    EXPECT_FALSE(std::filesystem::exists(kOutput + kCastle + ".xml"));
    EXPECT_FALSE(std::filesystem::exists(kOutput + ".xml"));
    // The last pixel on the largest coordinate still fits.
    EXPECT_TRUE(worldgen::SplicePixelScene(input, 2147483647 - 599, -2147483647 - 1, false));
    EXPECT_NE(Read(kOutput + kCastle + ".xml").find("pos_x=\"2147483560\""), std::string::npos);
}

TEST(PixelSceneSplicer, CoordinatesAreWholeInt32NumbersOrRefused)
{
    const struct
    {
        const char* text;
        bool read;
        int32_t value;
    } cases[] = {
        {"0", true, 0},
        {"-30", true, -30},
        {"2147483647", true, 2147483647},
        {"-2147483648", true, -2147483647 - 1},
        {"2147483648", false, 0},
        {"99999999999", false, 0},
        {"-2147483649", false, 0},
        {"abc", false, 0},
        {"12abc", false, 0},
        {"", false, 0},
        {" 5", false, 0},
        {"5 ", false, 0},
        {"1e3", false, 0},
        {"0x10", false, 0},
        {"--1", false, 0},
    };
    for (const auto& c : cases) {
        int32_t value = 77;
        EXPECT_EQ(worldgen::ParseSpliceCoordinate(c.text, value), c.read) << "'" << c.text << "'";
        EXPECT_EQ(value, c.read ? c.value : 77) << "'" << c.text << "'";
    }
}

} // namespace
