#pragma once
// Capture file names and rectangles. A name carries the local time to the second, the world seed, the
// mouse's world position and a frame number, so captures taken at different moments never overwrite
// each other.

#include "utils/math/vector2.h"

#include <cstdint>
#include <ctime>
#include <string>

namespace render {

// x, y, width, height in internal-resolution pixels.
struct CaptureRect
{
    int x = 0;
    int y = 0;
    int w = 0;
    int h = 0;
};

// The smaller corner and the extent between the two corners.
CaptureRect MakeRectFromCorners(const kuvo::math::CVector2<int>& a, const kuvo::math::CVector2<int>& b);
// The number zero-filled to 8 digits.
std::string FrameNumber8(long long number);
// "YYYYMMDD-hhmmss" of a local time.
std::string FormatCaptureClock(const std::tm& local);
// The clock, then "-" seed, "-" mouse x, "-" mouse y (truncated toward zero; a negative one doubles
// the "-") and "-" the frame in 8 digits.
std::string FormatScreenshotTimeStamp(const std::tm& local, std::uint32_t seed,
                                      const kuvo::math::CVector2<float>& mouse_world, std::int32_t frame);
// The local time now.
std::tm GetLocalCaptureTime();

} // namespace render
