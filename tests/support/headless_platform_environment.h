#pragma once
// A headless desktop platform installed for a whole test program, with the global generators on fixed
// seeds. The cell world and the rigid bodies seed their random states from the platform, and their
// tests must repeat exactly (area update counters, shuffles).
#include "utils/random/random.h"
#include "utils/xml/xml_file_io.h"
#include "zoru/desktop/platform_desktop.h"
#include "zoru/iplatform.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <memory>

class HeadlessPlatformEnvironment : public ::testing::Environment
{
public:
    void SetUp() override
    {
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        mPlatform = std::make_unique<zoru::PlatformLinux>();
        mPrevious = zoru::IPlatform::SetInstance(mPlatform.get());
        // The platform's file system keeps paths inside its root; the tests read the repository's
        // data by absolute path through the plain disk reader.
        kuvo::SetXmlFileIO(nullptr);
        // The global generators are seeded from the clock before main.
        SetFastRandSeed(1);
        std::srand(1);
    }
    void TearDown() override
    {
        zoru::IPlatform::SetInstance(mPrevious);
        mPlatform.reset();
    }

private:
    std::unique_ptr<zoru::PlatformLinux> mPlatform;
    zoru::IPlatform* mPrevious = nullptr;
};
