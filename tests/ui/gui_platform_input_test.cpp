// The platform's frame as the interface reads it: the clock for a player, the frames for a playback,
// whose recorded clicks are as far apart as their frames on a fast and on a loaded machine.

#include "ui/gui_environment.h"
#include "zoru/iplatform.h"

#include <gtest/gtest.h>

namespace {

class ClockedPlatform : public zoru::IPlatform
{
public:
    void StartMainLoop() override {}
    zoru::IGraphics* GetGraphics() override { return nullptr; }
    void* GetAuxiliaryDevice() override { return nullptr; }
    zoru::FileSystem* GetFileSystem() override { return nullptr; }
    zoru::Mouse* GetMouse() override { return nullptr; }
    std::string GetKeyName(int /*keycode*/) override { return {}; }
    int GetJoystickCount() override { return 0; }
    int GetFrameNum() override { return frame; }
    double GetTime() override { return clock; }
    double GetLastFrameExecutionTime() override { return frame_took; }
    bool IsPlayingBack() override { return playing_back; }

    int frame = 0;
    double clock = 0.0;
    double frame_took = 0.0;
    bool playing_back = false;
};

} // namespace

TEST(GuiPlatformInput, APlaybacksTimeIsItsFramesAndAPlayersTheClock)
{
    struct Case
    {
        bool playing_back;
        double time;
        double last_frame_time;
    };
    // Frame 120 read 9.5 s into the run, the last frame having taken 0.25 s (a loaded machine).
    const Case cases[] = {{false, 9.5, 0.25}, {true, 2.0, 1.0 / 60.0}};
    ClockedPlatform platform;
    platform.frame = 120;
    platform.clock = 9.5;
    platform.frame_took = 0.25;
    zoru::IPlatform* previous = zoru::IPlatform::SetInstance(&platform);
    const auto read_input = GetGuiEnvironment().read_input;
    GetGuiEnvironment().read_input = nullptr;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.playing_back ? "playback" : "player");
        platform.playing_back = c.playing_back;
        const GuiPlatformInput input = ReadGuiInput();
        EXPECT_EQ(input.frame, 120);
        EXPECT_DOUBLE_EQ(input.time, c.time);
        EXPECT_DOUBLE_EQ(input.last_frame_time, c.last_frame_time);
    }
    GetGuiEnvironment().read_input = read_input;
    zoru::IPlatform::SetInstance(previous);
}
