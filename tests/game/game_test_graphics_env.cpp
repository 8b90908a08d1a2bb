// The game has its window open before any entity, sprite or text is made; so does this program. Test
// order then cannot decide whether the game's systems, made once for the process by an earlier test,
// find a graphics device when a later test loads a sprite: there always is one (Mesa, offscreen).
#include "zoru/app_config.h"
#include "zoru/iapplication.h"
#include "zoru/iplatform.h"

#include <cstdlib>
#include <gtest/gtest.h>

namespace {

class IdleGameTestApp : public zoru::IApplication
{
public:
    void Update(float) override {}
};

class GameTestGraphicsEnvironment : public ::testing::Environment
{
public:
    void SetUp() override
    {
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        setenv("LP_NUM_THREADS", "0", 0);
        mConfig.internal_size_w = 64;
        mConfig.internal_size_h = 48;
        mConfig.record_events = false;
        mConfig.graphics_settings.window_width = 64;
        mConfig.graphics_settings.window_height = 48;
        mConfig.graphics_settings.icon_bmp.clear();
        mPlatform = zoru::IPlatform::Instance();
        ASSERT_NE(mPlatform, nullptr);
        mPlatform->Init(&mApp, mConfig.graphics_settings, &mConfig);
        ASSERT_NE(mPlatform->GetGraphics(), nullptr);
    }
    void TearDown() override
    {
        if (mPlatform != nullptr) {
            mPlatform->Destroy();
        }
    }

private:
    IdleGameTestApp mApp;
    zoru::AppConfig mConfig;
    zoru::IPlatform* mPlatform = nullptr;
};

const ::testing::Environment* const gGraphicsEnvironment =
    ::testing::AddGlobalTestEnvironment(new GameTestGraphicsEnvironment());

} // namespace
