#pragma once
// kuvo::CSafeArray: an owned, fixed-size heap array that reallocates only when its size changes.
// Every allocation starts as zero bytes and copies are byte for byte, so the elements must be
// trivially copyable (numbers, pointers, small records).

#include "utils/kuvo_assert.h"

#include <cstring>
#include <type_traits>
#include <utility>

namespace kuvo {

template <typename T, typename TSize = int> class CSafeArray
{
    static_assert(std::is_trivially_copyable_v<T>, "CSafeArray zeroes and copies its elements byte for byte");

public:
    CSafeArray() = default;

    CSafeArray(const CSafeArray& other)
    {
        Allocate(other.mSize);
        CopyBytes(mData, other.mData, other.mSize);
    }

    CSafeArray(CSafeArray&& other) noexcept
        : mData(std::exchange(other.mData, nullptr)), mSize(std::exchange(other.mSize, 0))
    {
    }

    CSafeArray& operator=(CSafeArray other) noexcept
    {
        std::swap(mData, other.mData);
        std::swap(mSize, other.mSize);
        return *this;
    }

    ~CSafeArray() { Release(); }

    // A new count drops the old contents and gives count zero-byte elements; the same count keeps them.
    void Resize(TSize count)
    {
        if (count == mSize) {
            return;
        }
        KUVO_ASSERT(count >= 0);
        Release();
        Allocate(count);
    }

    // Frees the storage: no data and size 0 afterwards.
    void Release()
    {
        delete[] mData;
        mData = nullptr;
        mSize = 0;
    }

    // Container-style names, so generic code and std::data / std::size see it as a container.
    T* data() { return mData; }
    const T* data() const { return mData; }
    TSize size() const { return mSize; }

    T& operator[](TSize index) { return mData[index]; }
    const T& operator[](TSize index) const { return mData[index]; }

private:
    // Elements with a constructor are constructed first and then overwritten with zero bytes anyway.
    void Allocate(TSize count)
    {
        if (count == 0) {
            return;
        }
        mData = new T[count];
        std::memset(static_cast<void*>(mData), 0, static_cast<std::size_t>(count) * sizeof(T));
        mSize = count;
    }

    static void CopyBytes(T* target, const T* source, TSize count)
    {
        if (count > 0) {
            std::memcpy(static_cast<void*>(target), source, static_cast<std::size_t>(count) * sizeof(T));
        }
    }

    T* mData = nullptr;
    TSize mSize = 0;
};

} // namespace kuvo
