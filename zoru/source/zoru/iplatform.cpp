/*
 * Holds the pointer to the current platform and the base behaviour that platforms inherit. The
 * pointer lives in one function-local slot, which Instance reads and SetInstance replaces. Apart
 * from Init and SetInternalSize, the virtual functions here are placeholders that assert until a
 * derived platform overrides them.
 */
#include "zoru/iplatform.h"

#include "zoru/graphics_settings.h"
#include "zoru/igraphics.h"

#include <cstddef>

namespace zoru {

namespace impl {
// The program's platform object (desktop/platform_desktop.cpp), built during static initialisation.
IPlatform* GetProgramPlatform();
} // namespace impl

namespace {
// Built on first use, so that static initialisers elsewhere may already reach the platform.
IPlatform*& InstanceSlot()
{
    // The program's platform is asked for just once; after SetInstance the slot keeps what it was
    // given, null included.
    static IPlatform* instance = impl::GetProgramPlatform();
    return instance;
}

// The program's platform exists from static initialisation on.
[[maybe_unused]] const bool sPlatformBuilt = InstanceSlot() != nullptr;
} // namespace

IPlatform* IPlatform::Instance()
{
    // Read on each call, so a replacement is seen at once, while a pointer kept from an earlier
    // call goes on naming the old platform.
    IPlatform* gInstance = InstanceSlot();
    KUVO_ASSERT(gInstance != NULL);
    return gInstance;
}

IPlatform* IPlatform::SetInstance(IPlatform* platform)
{
    // Copied before the slot is overwritten, so that the caller can put the previous platform back
    // later.
    IPlatform* previous = InstanceSlot();
    InstanceSlot() = platform;
    return previous;
}

void IPlatform::Init(IApplication* application, const GraphicsSettings& settings, AppConfig* config)
{
    mApplication = application;
    // Zero means unset, and each dimension is tested separately; a size given before Init is kept.
    if (mInternalWidth == 0) {
        mInternalWidth = static_cast<float>(settings.window_width);
    }
    if (mInternalHeight == 0) {
        mInternalHeight = static_cast<float>(settings.window_height);
    }
    mAppConfig = config;
}

Touch* IPlatform::GetTouch()
{
    KUVO_ASSERT(false);
    return nullptr;
}

int IPlatform::GetJoystickCount()
{
    KUVO_ASSERT(false);
    return 0;
}

Joystick* IPlatform::GetJoystick(int n)
{
    KUVO_ASSERT(false);
    return nullptr;
}

void IPlatform::SetJoysticksEnabled(bool enabled)
{
    KUVO_ASSERT(false);
}

void IPlatform::SetInternalSize(float width, float height)
{
    mInternalWidth = width;
    mInternalHeight = height;
    // The size is stored before the device is fetched, and a device must already exist by this
    // call.
    IGraphics* graphics = GetGraphics();
    KUVO_ASSERT(graphics);
    graphics->SetInternalSize(width, height);
}

void IPlatform::SetFrameRate(int fps, bool fixed_time_step)
{
    KUVO_ASSERT(false);
}

int IPlatform::GetFrameRate()
{
    KUVO_ASSERT(false);
    return 0;
}

int IPlatform::GetFrameNum()
{
    KUVO_ASSERT(false);
    return 0;
}

void IPlatform::Sleep(double seconds)
{
    KUVO_ASSERT(false);
}

void IPlatform::SetSleepingMode(int mode)
{
    KUVO_ASSERT(false);
}

double IPlatform::GetTime()
{
    KUVO_ASSERT(false);
    return 0.0;
}

void IPlatform::SetWorkingDir(const std::string& dir)
{
    KUVO_ASSERT(false);
}

std::string IPlatform::GetWorkingDir()
{
    KUVO_ASSERT(false);
    return std::string();
}

std::string IPlatform::GetPlatformText()
{
    KUVO_ASSERT(false);
    return std::string();
}

std::uint32_t IPlatform::GetRandomSeed()
{
    KUVO_ASSERT(false);
    return 0;
}

std::uint32_t IPlatform::GetStartSeed()
{
    KUVO_ASSERT(false);
    return 0;
}

} // namespace zoru
