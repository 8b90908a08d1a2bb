/*
 * Measures elapsed milliseconds as the distance between the steady clock and a stored start. While
 * running, the reading is derived from mStart; while paused it is mPausedValue, so operations that
 * shift time change both. GetTime picks between the two, and the seconds, lap and pause readings
 * build on it.
 */
#include "utils/timer/timer.h"

#include <chrono>

namespace kuvo {

namespace {
std::chrono::steady_clock::time_point ProgramStart()
{
    // A function-local static is set on the first call, so a timer constructed during another
    // file's static initialisation still gets a valid start.
    static const std::chrono::steady_clock::time_point start = std::chrono::steady_clock::now();
    return start;
}

// Fixes the program start during static initialisation, not at the first reading.
const std::chrono::steady_clock::time_point gProgramStart = ProgramStart();
} // namespace

std::uint32_t GetTicks()
{
    const auto elapsed = std::chrono::steady_clock::now() - ProgramStart();
    return static_cast<std::uint32_t>(std::chrono::duration_cast<std::chrono::milliseconds>(elapsed).count());
}

CTimer::CTimer() : mStart(GetTicks()) {}

CTimer& CTimer::operator=(const CTimer& other)
{
    mStart = other.mStart;
    mPausedValue = other.mPausedValue;
    mPaused = other.mPaused;
    mLapMark = other.mLapMark;
    return *this;
}

CTimer CTimer::operator+(unsigned int ms) const
{
    CTimer result(*this);
    result += ms;
    return result;
}

CTimer CTimer::operator+(const CTimer& other) const
{
    CTimer result(*this);
    result += other;
    return result;
}

CTimer& CTimer::operator+=(unsigned int ms)
{
    // A later start shrinks the running reading and a lower frozen value shrinks the paused one:
    // at 500 ms elapsed, += 200 makes GetTime return 300.
    mStart += ms;
    mPausedValue -= ms;
    return *this;
}

CTimer& CTimer::operator+=(const CTimer& other)
{
    return *this += other.GetTime();
}

unsigned int CTimer::GetTime() const
{
    const std::int64_t elapsed = mPaused ? mPausedValue : std::int64_t{GetTicks()} - mStart;
    if (elapsed < 0) {
        return 0;
    }
    return static_cast<unsigned int>(elapsed);
}

float CTimer::GetSeconds() const
{
    return static_cast<float>(GetTime()) / 1000.0f;
}

unsigned int CTimer::GetLapTime() const
{
    return GetTime() - mLapMark;
}

float CTimer::GetLapSeconds() const
{
    return static_cast<float>(GetLapTime()) / 1000.0f;
}

unsigned int CTimer::Lap()
{
    mLapMark = GetTime();
    return mLapMark;
}

unsigned int CTimer::Pause()
{
    if (mPaused) {
        return 0;
    }
    mPausedValue = GetTime();
    mPaused = true;
    return static_cast<unsigned int>(mPausedValue);
}

unsigned int CTimer::Resume()
{
    if (!mPaused) {
        return 0;
    }
    mPaused = false;
    // Moves the start so that the paused span is not counted: frozen at 300 and resumed at clock
    // 1000, mStart becomes 700.
    SetTime(mPausedValue);
    return 0;
}

void CTimer::Reset()
{
    mPausedValue = 0;
    mStart = GetTicks();
    mLapMark = 0;
}

void CTimer::SetTime(std::int64_t ms)
{
    mPausedValue = ms;
    mStart = std::int64_t{GetTicks()} - ms;
}

bool CTimer::IsPaused() const
{
    return mPaused;
}

} // namespace kuvo
