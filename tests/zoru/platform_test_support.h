#pragma once
// Helpers for tests that run a platform of their own: headless video, a small configuration, and a
// platform installed as the instance for the length of a test.

#include "zoru/app_config.h"
#include "zoru/desktop/platform_desktop.h"
#include "zoru/fileio/file_system.h"
#include "zoru/iplatform.h"

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>

namespace zoru_test {

// Headless unless the environment already chose a driver. The software renderer draws on the calling
// thread: with threads of its own it breaks the heap under load (CONVENTIONS.md, Tests).
inline void UseHeadlessVideo()
{
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    setenv("LP_NUM_THREADS", "0", 0);
}

// Assertions and start-up failures print on standard output; death tests read standard error.
inline void StdoutToStderr()
{
    dup2(STDERR_FILENO, STDOUT_FILENO);
}

// A small window, internal size equal to it, no recording, no icon.
inline zoru::AppConfig SmallConfig()
{
    zoru::AppConfig config;
    config.internal_size_w = 64;
    config.internal_size_h = 48;
    config.record_events = false;
    config.graphics_settings.window_width = 64;
    config.graphics_settings.window_height = 48;
    config.graphics_settings.icon_bmp.clear();
    return config;
}

// Makes `platform` the instance until destroyed; then destroys its devices and restores the
// previous instance.
template <typename Platform = zoru::PlatformLinux> class ScopedPlatform
{
public:
    ScopedPlatform() : mPlatform(std::make_unique<Platform>())
    {
        UseHeadlessVideo();
        mPrevious = zoru::IPlatform::SetInstance(mPlatform.get());
    }
    ~ScopedPlatform()
    {
        mPlatform->Destroy();
        zoru::IPlatform::SetInstance(mPrevious);
    }
    ScopedPlatform(const ScopedPlatform&) = delete;
    ScopedPlatform& operator=(const ScopedPlatform&) = delete;

    Platform* operator->() { return mPlatform.get(); }
    Platform* get() { return mPlatform.get(); }

    // Maps "??REC" to a fresh folder below the working directory.
    std::string UseFreshRecordingFolder(const std::string& name)
    {
        return MapFreshRecordingFolder(mPlatform->GetFileSystem(), name);
    }

    static std::string MapFreshRecordingFolder(zoru::FileSystem* files, const std::string& name)
    {
        const std::string folder = "test_rec_" + name;
        std::filesystem::remove_all(folder);
        files->SetPathProxy("??REC", zoru::LOCATION_WORKING_DIR, folder);
        return folder;
    }

private:
    std::unique_ptr<Platform> mPlatform;
    zoru::IPlatform* mPrevious = nullptr;
};

} // namespace zoru_test
