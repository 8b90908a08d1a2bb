#pragma once
// kuvo::CTimer: elapsed wall-clock milliseconds with pause, resume, a lap mark and arithmetic that
// shifts the elapsed time. A timer reads the clock only through kuvo::GetTicks.

#include <cstdint>

namespace kuvo {

// Milliseconds since the program started, as an unsigned 32-bit value (wraps after about 49 days).
std::uint32_t GetTicks();

class CTimer
{
public:
    CTimer();
    CTimer(const CTimer& other) = default;
    virtual ~CTimer() = default;

    virtual CTimer& operator=(const CTimer& other);
    virtual CTimer operator+(unsigned int ms) const;
    virtual CTimer operator+(const CTimer& other) const;
    // Shrinks the elapsed time by ms, running or paused; a running timer then reads 0 until the
    // clock has caught up.
    virtual CTimer& operator+=(unsigned int ms);
    virtual CTimer& operator+=(const CTimer& other);

    // Elapsed milliseconds: the frozen value while paused, never below 0.
    virtual unsigned int GetTime() const;
    virtual float GetSeconds() const;
    // Milliseconds since the last Lap.
    virtual unsigned int GetLapTime() const;
    virtual float GetLapSeconds() const;
    // Sets the lap mark to the elapsed time and returns it.
    virtual unsigned int Lap();
    // Freezes the elapsed time and returns it; 0 and no change when already paused.
    virtual unsigned int Pause();
    // Continues from the frozen elapsed time; 0 and no change when not paused.
    virtual unsigned int Resume();
    // Elapsed time and lap mark back to 0; a paused timer stays paused.
    virtual void Reset();
    // Makes the elapsed time ms; a paused timer stays paused and reports ms.
    virtual void SetTime(std::int64_t ms);
    virtual bool IsPaused() const;

private:
    // The clock value at which the elapsed time was 0. Signed, so a start set before the clock's
    // zero (SetTime beyond the time the program has run) still reads correctly.
    std::int64_t mStart = 0;
    std::int64_t mPausedValue = 0;
    bool mPaused = false;
    std::uint32_t mLapMark = 0;
};

} // namespace kuvo
