#pragma once
// kuvo::math::CAverager: a running average of samples that keeps no sample history.

#include <cstdint>

namespace kuvo::math {

template <typename T> class CAverager
{
public:
    CAverager() = default;
    CAverager(const CAverager&) = default;
    CAverager& operator=(const CAverager&) = default;
    virtual ~CAverager() = default;

    // Clears the count and the total; the last sample stays.
    virtual void Reset()
    {
        mCount = 0;
        mTotal = T{};
    }

    // Adds a sample and returns the average so far (0 if the count has wrapped round to 0).
    virtual T Add(const T& value)
    {
        mLast = value;
        ++mCount;
        mTotal += value;
        if (mCount == 0) {
            return T{};
        }
        return mTotal / static_cast<T>(mCount);
    }

    T GetTotal() const { return mTotal; }
    T GetLast() const { return mLast; }
    std::uint32_t GetCount() const { return mCount; }

protected:
    T mTotal{};
    T mLast{};
    std::uint32_t mCount = 0;
};

} // namespace kuvo::math
