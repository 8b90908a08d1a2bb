#pragma once
// RunZoru<App>: runs one application of class App (a zoru::IApplication with a default
// constructor) on the platform with the given configuration, from set-up to the end of the frame
// loop; returns 0. Input is recorded or played back as the configuration says, the configuration's
// random-seed callback is told the run's seed, and the application is deleted as soon as the loop
// returns. The platform itself is not destroyed.

#include "utils/kuvo_assert.h"
#include "zoru/app_config.h"
#include "zoru/igraphics.h"
#include "zoru/iplatform.h"

template <typename App> int RunZoru(zoru::AppConfig& config)
{
    zoru::IPlatform::Instance()->SetWorkingDir(".");
    App* application = new App();
    zoru::IPlatform* zoru = zoru::IPlatform::Instance();
    KUVO_ASSERT(zoru);

    zoru->Init(application, config.graphics_settings, &config);
    if (!config.do_a_playback) {
        zoru->SetEventRecording(config.record_events, config.event_recorder_flush_every_frame);
    }
    if (config.do_a_playback) {
        zoru->DoEventPlayback(config.playback_file);
    }
    if (config.random_seed_callback) {
        config.random_seed_callback(zoru->GetRandomSeed());
    }
    zoru->SetPrintFramerate(config.report_fps);
    zoru->SetFrameRate(config.framerate, true);
    zoru->SetInternalSize(static_cast<float>(config.internal_size_w),
                          static_cast<float>(config.internal_size_h));
    if (zoru::IGraphics* graphics = zoru->GetGraphics()) {
        graphics->SetGraphicsSettings(config.graphics_settings);
        if (!config.graphics_settings.icon_bmp.empty()) {
            graphics->SetIcon(config.graphics_settings.icon_bmp);
        }
    }
    zoru->SetApplication(application);
    zoru->StartMainLoop();
    delete application;
    return 0;
}
