// The game's start puts the image cache's change checks on the game's frame clock: a loader that asks
// for checks sees a changed picture once more than 60 game frames have passed.

#include "game/application/game_state/game_globals.h"
#include "support/log_capture.h"
#include "support/scratch_working_folder.h"
#include "zoru/fileio/image_cache.h"
#include "zoru/image_file.h"

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// Returns void because ASSERT_FALSE needs it; a failed assertion leaves this helper alone, not the
// test that called it.
void WriteOnePixelPng(const std::string& name, std::uint8_t red)
{
    const std::uint8_t pixel[4] = {red, 0, 0, 255};
    const std::vector<std::uint8_t> png = zoru::EncodePng(1, 1, 4, pixel, 4);
    ASSERT_FALSE(png.empty());
    // The stream is a temporary, so the file is flushed and closed when the statement ends, before
    // the next load reads it.
    std::ofstream(name, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
}

class ImageCacheClock : public LogCapture
{
protected:
    void TearDown() override
    {
        // The frame source and the frame number outlive the test, so both are put back.
        SetImageCacheFrameSource(nullptr);
        GetGameGlobals().frame_number = mFrameBefore;
        LogCapture::TearDown();
    }

    ScratchWorkingFolder mFolder{"image_cache_clock"};
    // Read while the fixture is being built, before InitGame or the test can change the number.
    int32_t mFrameBefore = GetGameGlobals().frame_number;
};

TEST_F(ImageCacheClock, ChangeChecksCountTheGamesFrames)
{
    GameGlobals& globals = GetGameGlobals();
    globals.InitGame();
    WriteOnePixelPng("clock.png", 10);
    const auto first = LoadImageCached("clock.png", true);
    ASSERT_EQ(first->GetWidth(), 1);
    WriteOnePixelPng("clock.png", 20);
    // Moves the file's time clearly ahead, as two quick writes could otherwise carry the same
    // time.
    std::filesystem::last_write_time("clock.png", std::filesystem::last_write_time("clock.png") +
                                                      std::chrono::seconds(10));

    // Exactly 60 frames is still too soon and gives the same picture; the 61st brings the new one.
    globals.frame_number += 60;
    EXPECT_EQ(LoadImageCached("clock.png", true), first);
    globals.frame_number += 1;
    const auto second = LoadImageCached("clock.png", true);
    ASSERT_NE(second, first);
    // Red 20 is 0x14, below a full alpha; the old picture would give 0xFF0A0000.
    EXPECT_EQ(second->Get(0, 0), 0xFF140000u);
}

} // namespace
