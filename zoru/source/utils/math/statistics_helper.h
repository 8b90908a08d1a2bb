#pragma once
// kuvo::math::CStatisticsHelper: a running average that also keeps the smallest and largest sample.
// Before the first sample the minimum is the largest value of T and the maximum the lowest, so the
// first sample sets both whatever its sign.

#include "utils/math/averager.h"

#include <limits>

namespace kuvo::math {

template <typename T> class CStatisticsHelper : public CAverager<T>
{
public:
    CStatisticsHelper() = default;

    void Reset() override
    {
        mMinimum = std::numeric_limits<T>::max();
        mMaximum = std::numeric_limits<T>::lowest();
        CAverager<T>::Reset();
    }

    T Add(const T& value) override
    {
        if (value < mMinimum) {
            mMinimum = value;
        }
        if (value > mMaximum) {
            mMaximum = value;
        }
        return CAverager<T>::Add(value);
    }

    T GetMinimum() const { return mMinimum; }
    T GetMaximum() const { return mMaximum; }

protected:
    T mMinimum = std::numeric_limits<T>::max();
    T mMaximum = std::numeric_limits<T>::lowest();
};

} // namespace kuvo::math
