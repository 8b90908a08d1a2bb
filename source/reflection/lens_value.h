#pragma once
// LensValue<T>: a setting that other systems may change for a moment. The owner keeps its setting in
// `value`; a modification holds in the frame it is made and the next one, then readers see `value`
// again. Modifications within one frame combine (sums add up, factors multiply, maxima take the
// largest, the last set wins); one made in a new frame starts again from `value`.
//
// Every operation takes the current game frame number: this library sits below the game that counts
// frames, so the caller passes the game's frame number.

#include "utils/any/value_type_info.h"

#include <algorithm>
#include <cstdint>
#include <type_traits>

template <typename T> struct LensValue
{
    // The modified value while the last modification is at most one frame old, else value. A value
    // never modified (frame -1) reads value, also in the game's frame 0.
    T Get(int now) const
    {
        return mModificationFrame != kNeverModified &&
                       static_cast<std::int64_t>(now) - mModificationFrame <= 1
                   ? mModifiedValue
                   : value;
    }

    void Add(T x, int now)
    {
        if (mModificationFrame == now) {
            mModifiedValue += x;
            return;
        }
        mModificationFrame = now;
        mModifiedValue = value + x;
    }

    void Multiply(T x, int now)
    {
        const T base = mModificationFrame == now ? mModifiedValue : value;
        mModificationFrame = now;
        mModifiedValue = base * x;
    }

    void Max(T x, int now)
    {
        const T base = mModificationFrame == now ? mModifiedValue : value;
        mModificationFrame = now;
        mModifiedValue = std::max(x, base);
    }

    void Set(T x, int now)
    {
        mModificationFrame = now;
        mModifiedValue = x;
    }

    static constexpr int kNeverModified = -1;

    T value{};
    T mModifiedValue{};
    int mModificationFrame = kNeverModified;
};

// Named and listed: the lens values of int and of float.
template <typename T>
requires(std::is_same_v<T, int> || std::is_same_v<T, float>) struct kuvo::ValueTypeInfo<LensValue<T>>
{
    static std::string Name()
    {
        return impl::ComposeTemplateName("struct LensValue", {ReadableTypeName<T>()});
    }
};

KUVO_LISTED_AS(LensValue<int>, ::kuvo::kListedValue);
KUVO_LISTED_AS(LensValue<float>, ::kuvo::kListedValue);
