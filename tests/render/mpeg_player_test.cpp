// The movie player on the headless device: a picture drawn over the whole screen in the colours of
// its planes, only the first of several pictures of one update shown, and the end reached.
#include "movie_files.h"
#include "render/video/mpeg_player.h"
#include "render_gl_support.h"
#include "zoru/gfx_test_support.h"

#include <filesystem>

namespace {

class MpegPlayerTest : public gfx_test::GfxTest
{
};

// The studio-range conversion the shader does, for one pixel.
std::array<int, 3> Rec601(int y, int cb, int cr)
{
    const float fy = y / 255.0f;
    const float fb = cb / 255.0f;
    const float fr = cr / 255.0f;
    auto channel = [](float v) { return static_cast<int>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
    return {channel(1.16438f * fy + 1.59603f * fr - 0.87079f),
            channel(1.16438f * fy - 0.39176f * fb - 0.81297f * fr + 0.52959f),
            channel(1.16438f * fy + 2.01723f * fb - 1.08139f)};
}

TEST_F(MpegPlayerTest, DrawsTheFirstPictureOfAnUpdateOverTheScreenUntilTheEnd)
{
    EXPECT_EQ(render::MpegPlayer_Create(graphics, "no such movie.mpg"), nullptr);

    render::MpegPlayer* player = render::MpegPlayer_Create(graphics, kSmall);
    ASSERT_NE(player, nullptr);
    // The same picture decoded apart, to know the colours the screen must show.
    render::mpeg::MpegDecoder* reference = render::mpeg::MpegDecoder_CreateWithFilename(kSmall);
    const render::mpeg::MpegFrame* first = render::mpeg::MpegDecoder_DecodeVideo(reference);
    ASSERT_NE(first, nullptr);
    const int cx = 50;
    const int cy = 25;
    const std::array<int, 3> expected =
        Rec601(first->y.data[cy * first->y.width + cx], first->cb.data[(cy / 2) * first->cb.width + cx / 2],
               first->cr.data[(cy / 2) * first->cr.width + cx / 2]);

    graphics->BeginRendering();
    render::MpegPlayer_Update(player, 0.1f); // three pictures fall due; the first is shown
    EXPECT_TRUE(player->frame_uploaded);
    std::vector<std::uint8_t> screen(64 * 48 * 3);
    graphics->ReadScreenPixels(screen.data(), static_cast<int>(screen.size()));
    const std::size_t middle = (static_cast<std::size_t>(24) * 64 + 32) * 3; // rows from the bottom
    for (int k = 0; k < 3; ++k) {
        EXPECT_NEAR(screen[middle + k], expected[k], 24) << "channel " << k;
    }

    render::MpegPlayer* second = render::MpegPlayer_Create(graphics, kSmall);
    ASSERT_NE(second, nullptr);
    render::MpegPlayer_Destroy(second);

    render::MpegPlayer_Update(player, 5.0f);
    EXPECT_TRUE(render::MpegPlayer_IsDone(player));
    render::MpegPlayer_Destroy(player);
    render::mpeg::MpegDecoder_Destroy(reference);
}

} // namespace

namespace {

// The timing plays the working folder's "intro.mpg" to its end and logs the seconds; without the file
// it does nothing.
TEST_F(MpegPlayerTest, TheBenchmarkPlaysTheWorkingFoldersMovieThroughAndLogsItsTime)
{
    render_test::ScopedLog log;
    std::filesystem::remove("intro.mpg");
    render::MpegPlayer_Benchmark(graphics);
    EXPECT_EQ(log.TakeLog().find("done  "), std::string::npos);
    std::filesystem::copy_file(kSmall, "intro.mpg");
    render::MpegPlayer_Benchmark(graphics);
    EXPECT_NE(log.TakeLog().find("done  "), std::string::npos);
    std::filesystem::remove("intro.mpg");
}

} // namespace
