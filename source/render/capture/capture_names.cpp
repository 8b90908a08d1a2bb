/*
 * Builds capture names and rectangles from plain values. Only GetLocalCaptureTime reads the clock;
 * the formatters depend on their arguments alone, so equal input gives an equal name.
 */
#include "render/capture/capture_names.h"

#include <algorithm>
#include <cstdio>

namespace render {

// The corners may come in either order: (10, 4) and (3, 9) give x 3, y 4, w 7, h 5.
CaptureRect MakeRectFromCorners(const kuvo::math::CVector2<int>& a, const kuvo::math::CVector2<int>& b)
{
    CaptureRect rect;
    rect.x = std::min(a.x, b.x);
    rect.y = std::min(a.y, b.y);
    rect.w = std::max(a.x, b.x) - rect.x;
    rect.h = std::max(a.y, b.y) - rect.y;
    return rect;
}

std::string FrameNumber8(long long number)
{
    char text[32];
    // 42 becomes "00000042"; a longer number is not cut.
    std::snprintf(text, sizeof(text), "%08lld", number);
    return text;
}

std::string FormatCaptureClock(const std::tm& local)
{
    char text[32];
    // tm_year counts from 1900 and tm_mon from 0.
    std::snprintf(text, sizeof(text), "%04d%02d%02d-%02d%02d%02d", local.tm_year + 1900, local.tm_mon + 1,
                  local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec);
    return text;
}

std::string FormatScreenshotTimeStamp(const std::tm& local, std::uint32_t seed,
                                      const kuvo::math::CVector2<float>& mouse_world, std::int32_t frame)
{
    return FormatCaptureClock(local) + "-" + std::to_string(seed) + "-" +
           std::to_string(static_cast<int>(mouse_world.x)) + "-" +
           std::to_string(static_cast<int>(mouse_world.y)) + "-" + FrameNumber8(frame);
}

std::tm GetLocalCaptureTime()
{
    const std::time_t now = std::time(nullptr);
    std::tm local = {};
    // localtime_r fills our own struct, not a buffer shared between threads.
    localtime_r(&now, &local);
    return local;
}

} // namespace render
