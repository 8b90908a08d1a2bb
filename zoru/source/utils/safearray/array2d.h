#pragma once
// kuvo::CArray2D: a width x height grid laid row-major over one flat storage; element (x, y) is
// element x + y * width. The storage holds width * height + 1 elements, all zero (or empty) after
// every allocation; nothing here addresses the spare element past the grid. The storage is a
// kuvo::CSafeArray for plain cells or a std::vector for cells such as strings.
//
// Reallocation happens only when the cell count changes, and access is plain indexing: only Get,
// GetWrapped and the bounds tests check coordinates. Blit, ClearRect and Crop assert that they stay
// inside the grid.

#include "utils/kuvo_assert.h"
#include "utils/safearray/safe_array.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <vector>

namespace kuvo {

namespace impl {
template <typename T, typename TSize> void ReallocateZeroed(CSafeArray<T, TSize>& storage, int count)
{
    storage.Resize(count);
}

template <typename T, typename TAllocator>
void ReallocateZeroed(std::vector<T, TAllocator>& storage, int count)
{
    storage.assign(static_cast<std::size_t>(count), T{});
}

template <typename T, typename TSize> void ReleaseStorage(CSafeArray<T, TSize>& storage)
{
    storage.Release();
}

template <typename T, typename TAllocator> void ReleaseStorage(std::vector<T, TAllocator>& storage)
{
    std::vector<T, TAllocator>().swap(storage);
}
} // namespace impl

template <typename T, typename TStorage = CSafeArray<T, int>> class CArray2D
{
public:
    // grid[x] remembers column x and returns this accessor; accessor[y] is then element (x, y),
    // unchecked. The accessor lives inside the grid, so one grid serves one column access at a time.
    class CColumnAccessor
    {
    public:
        T& operator[](int y) { return mGrid->mBuffer[mColumn + y * mGrid->mWidth]; }

    private:
        friend class CArray2D;
        explicit CColumnAccessor(CArray2D* grid) : mGrid(grid) {}

        int mColumn = 0;
        CArray2D* mGrid;
    };

    CArray2D() = default;

    // A grid of w x h zero cells; a grid of area 0 keeps an empty storage.
    CArray2D(int w, int h) { Init(w, h); }

    CArray2D(const CArray2D& other)
        : mWidth(other.mWidth), mHeight(other.mHeight), mSize(other.mSize), mBuffer(other.mBuffer)
    {
    }

    CArray2D(CArray2D&& other) noexcept
        : mWidth(other.mWidth), mHeight(other.mHeight), mSize(other.mSize), mBuffer(std::move(other.mBuffer))
    {
        other.FreeBuffer();
    }

    // The accessor keeps pointing at this grid; only the cells and their layout are taken over.
    CArray2D& operator=(const CArray2D& other)
    {
        if (this != &other) {
            mWidth = other.mWidth;
            mHeight = other.mHeight;
            mSize = other.mSize;
            mBuffer = other.mBuffer;
        }
        return *this;
    }

    CArray2D& operator=(CArray2D&& other) noexcept
    {
        if (this != &other) {
            mWidth = other.mWidth;
            mHeight = other.mHeight;
            mSize = other.mSize;
            mBuffer = std::move(other.mBuffer);
            other.FreeBuffer();
        }
        return *this;
    }

    ~CArray2D() { FreeBuffer(); }

    int GetWidth() const { return mWidth; }
    int GetHeight() const { return mHeight; }
    // width * height as of the last allocation.
    int GetSize() const { return mSize; }
    // The row-major cells, null when the grid has no storage.
    T* GetData() { return mBuffer.data(); }
    const T* GetData() const { return mBuffer.data(); }

    // Stores the size; a new area reallocates all cells to zero, the same area keeps the contents
    // (in the new layout).
    void SetSize(int w, int h)
    {
        mWidth = w;
        mHeight = h;
        Resize();
    }

    // Reallocates from the stored width and height when their area differs from the cell count.
    void Resize()
    {
        const int area = Area(mWidth, mHeight);
        if (area == mSize) {
            return;
        }
        mSize = area;
        impl::ReallocateZeroed(mBuffer, area + 1);
    }

    bool IsValid(int x, int y) const { return x >= 0 && y >= 0 && x < mWidth && y < mHeight; }
    bool IsInside(int x, int y) const { return IsValid(x, y); }

    // Element (x, y), or the default cell (zero) outside the grid.
    const T& Get(int x, int y) const
    {
        if (!IsValid(x, y)) {
            return mDefaultCell;
        }
        return mBuffer[x + y * mWidth];
    }

    // Element (x, y) with both coordinates wrapped into the grid; the default cell (zero) for a
    // grid without storage or without area.
    const T& GetWrapped(int x, int y) const
    {
        if (mBuffer.size() == 0 || mWidth <= 0 || mHeight <= 0) {
            return mDefaultCell;
        }
        return mBuffer[Wrap(x, mWidth) + Wrap(y, mHeight) * mWidth];
    }

    // Sets every grid cell (not the spare one).
    void Fill(const T& value) { std::fill_n(mBuffer.data(), mSize, value); }

    // Copies the whole source into this grid with its top left corner at (x, y); the source must fit.
    void Blit(const CArray2D& source, int x, int y)
    {
        KUVO_ASSERT(x >= 0 && y >= 0);
        KUVO_ASSERT(source.mWidth <= mWidth - x && source.mHeight <= mHeight - y);
        for (int row = 0; row < source.mHeight; ++row) {
            std::copy_n(source.mBuffer.data() + row * source.mWidth, source.mWidth,
                        mBuffer.data() + x + (y + row) * mWidth);
        }
    }

    // Zeroes every cell with x0 <= x < x1 and y0 <= y < y1; a non-empty rectangle must lie inside.
    void ClearRect(int x0, int x1, int y0, int y1)
    {
        if (x0 >= x1 || y0 >= y1) {
            return;
        }
        KUVO_ASSERT(x0 >= 0 && y0 >= 0 && x1 <= mWidth && y1 <= mHeight);
        for (int y = y0; y < y1; ++y) {
            std::fill(mBuffer.data() + x0 + y * mWidth, mBuffer.data() + x1 + y * mWidth, T{});
        }
    }

    // A new w x h grid holding the cells of this one from (x, y) on; the part of the rectangle that
    // lies beyond the right or bottom edge stays zero. x and y must not be negative.
    CArray2D Crop(int x, int y, int w, int h) const
    {
        KUVO_ASSERT(x >= 0 && y >= 0);
        CArray2D result(w, h);
        const int right = static_cast<int>(std::min<std::int64_t>(std::int64_t{x} + w, mWidth));
        const int bottom = static_cast<int>(std::min<std::int64_t>(std::int64_t{y} + h, mHeight));
        for (int row = y; row < bottom; ++row) {
            for (int column = x; column < right; ++column) {
                result.mBuffer[(column - x) + (row - y) * w] = mBuffer[column + row * mWidth];
            }
        }
        return result;
    }

    // Frees the storage and leaves an empty 0 x 0 grid, so no later access can reach freed cells.
    void FreeBuffer()
    {
        impl::ReleaseStorage(mBuffer);
        mWidth = 0;
        mHeight = 0;
        mSize = 0;
    }

    CColumnAccessor& operator[](int x)
    {
        mColumnAccessor.mColumn = x;
        return mColumnAccessor;
    }

private:
    void Init(int w, int h)
    {
        mWidth = w;
        mHeight = h;
        const int area = Area(w, h);
        if (area != 0) {
            mSize = area;
            impl::ReallocateZeroed(mBuffer, area + 1);
        }
    }

    static int Area(int w, int h)
    {
        KUVO_ASSERT(w >= 0 && h >= 0);
        const std::int64_t area = std::int64_t{w} * h;
        KUVO_ASSERT(area < INT_MAX);
        return static_cast<int>(area);
    }

    // Integer division truncates toward zero, so a negative value is first raised by whole extents.
    static int Wrap(int value, int extent)
    {
        if (value < 0) {
            value += (1 - value / extent) * extent;
        }
        if (value >= extent) {
            value %= extent;
        }
        return value;
    }

    int mWidth = 0;
    int mHeight = 0;
    int mSize = 0;
    CColumnAccessor mColumnAccessor{this};
    T mDefaultCell{};
    TStorage mBuffer;
};

} // namespace kuvo
