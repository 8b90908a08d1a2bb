// The texts the systems queue for the debug overlay (the characters' stuck counters) reach the debug
// interface while debug mode is on, and are not queued at all while it is off.

#include "debug/debug_settings.h"
#include "debug/layer/debug_ui.h"
#include "game/application/game_state/frame_steps.h"
#include "game/application/room_wiring/debug_ui_install.h"
#include "gameplay_utils/hooks/debug_text_queue.h"
#include "zoru/iplatform.h"

#include <gtest/gtest.h>

TEST(DebugTextWiring, QueuedTextsReachTheDebugInterfaceOnlyInDebugMode)
{
    DebugSettingsToviksDontTouchAndDontMoveToHeader& debug = *GetDebugSettingsToviks();
    const bool kept = debug.mDebugEnabled;
    InstallDebugUI();

    debug.mDebugEnabled = false;
    RunFrameStepHook(FrameStep::DebugUI, 1.0f / 60.0f);
    ASSERT_NE(GetDebugUI(), nullptr);
    EXPECT_FALSE(HasDebugTextSink());

    debug.mDebugEnabled = true;
    RunFrameStepHook(FrameStep::PausedDebugUI, 1.0f / 60.0f);
    ASSERT_TRUE(HasDebugTextSink());
    DebugTextQueue queue;
    DebugText text;
    text.position = {30.0f, 40.0f};
    text.text = "3 - 0";
    text.r = 1.0f;
    text.g = 0.0f;
    text.b = 0.0f;
    text.frames = 0;
    queue.Add(text);
    const std::size_t before = GetDebugUI()->GetDebugTexts().size();
    queue.Flush();
    const std::vector<DebugTextEntry>& texts = GetDebugUI()->GetDebugTexts();
    ASSERT_EQ(texts.size(), before + 1);
    const DebugTextEntry& shown = texts.back();
    EXPECT_EQ(shown.text, "3 - 0");
    EXPECT_FLOAT_EQ(shown.position.x, 30.0f);
    EXPECT_FLOAT_EQ(shown.position.y, 40.0f);
    EXPECT_EQ(shown.color.r, 1.0f);
    EXPECT_EQ(shown.color.g, 0.0f);
    // Shown in the current frame only, by the platform's frame count that debug texts expire by.
    EXPECT_EQ(shown.expiry_frame, zoru::IPlatform::Instance()->GetFrameNum());

    debug.mDebugEnabled = false;
    RunFrameStepHook(FrameStep::DebugUI, 1.0f / 60.0f);
    EXPECT_FALSE(HasDebugTextSink());

    debug.mDebugEnabled = kept;
    SetFrameStepHook(FrameStep::DebugUI, {});
    SetFrameStepHook(FrameStep::PausedDebugUI, {});
    DestroyDebugUI();
}
