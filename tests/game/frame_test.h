#pragma once
// A test of the application's frame: the test's platform names the frame, the pause state is the
// test's own, no start-up screen is pending, and every frame step's hook is cleared afterwards.

#include "game/application/game_state/frame_steps.h"
#include "game/application/game_state/game_globals.h"
#include "game/application/session/death_match.h"
#include "game/application/session/startup_screens.h"
#include "game/frame_platform.h"
#include "zoru/iplatform.h"

#include <cstdint>
#include <gtest/gtest.h>

template <typename Platform = FramePlatform> class FrameTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        mPlatform.frame = 1;
        mPrevious = zoru::IPlatform::SetInstance(&mPlatform);
        GetGameGlobals().pause_state = &mPause;
        SetStartupScreensPending(false, false);
        SetGameScreenHooks({});
    }
    void TearDown() override
    {
        for (int i = 0; i < static_cast<int>(FrameStep::Count); ++i) {
            SetFrameStepHook(static_cast<FrameStep>(i), {});
        }
        GetGameGlobals().pause_state = nullptr;
        zoru::IPlatform::SetInstance(mPrevious);
    }

    Platform mPlatform;
    zoru::IPlatform* mPrevious = nullptr;
    int32_t mPause = 0;
};
