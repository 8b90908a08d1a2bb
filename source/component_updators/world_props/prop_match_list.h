#pragma once
// PropMatchList: the entities (places in a list, ascending, a place may come more than once) whose box
// meets one prop's, as the area index keeps them. Most props hold a few entities: up to kInline of them
// lie in the record itself, one cache line with its count, so that a look again that adds or takes one,
// and a search that walks them, reads one line where a list on the heap took its header and its data.
// More than that, all of them lie on the heap.

#include <algorithm>
#include <cstdint>
#include <vector>

class alignas(64) PropMatchList
{
public:
    static constexpr uint32_t kInline = 9;

    uint32_t size() const { return mCount; }
    bool empty() const { return mCount == 0; }
    const int32_t* begin() const { return mCount <= kInline ? mInline : mMore.data(); }
    const int32_t* end() const { return begin() + mCount; }

    void clear()
    {
        mCount = 0;
        mMore.clear();
    }
    void push_back(int32_t entity)
    {
        if (mCount == kInline) {
            mMore.assign(mInline, mInline + kInline);
        }
        if (mCount >= kInline) {
            mMore.push_back(entity);
        } else {
            mInline[mCount] = entity;
        }
        ++mCount;
    }
    // After the entries equal to it, from the back: a call to insert costs more than the short shift.
    void InsertAfterEqual(int32_t entity)
    {
        push_back(entity);
        int32_t* data = Data();
        uint32_t at = mCount - 1;
        for (; at > 0 && data[at - 1] > entity; --at) {
            data[at] = data[at - 1];
        }
        data[at] = entity;
    }
    // Every entry equal to it.
    void EraseAll(int32_t entity)
    {
        int32_t* data = Data();
        const uint32_t kept = static_cast<uint32_t>(std::remove(data, data + mCount, entity) - data);
        if (mCount > kInline) {
            mMore.resize(kept);
            if (kept <= kInline) {
                std::copy(mMore.begin(), mMore.end(), mInline);
                mMore.clear();
            }
        }
        mCount = kept;
    }

private:
    int32_t* Data() { return mCount <= kInline ? mInline : mMore.data(); }

    uint32_t mCount = 0;
    int32_t mInline[kInline] = {};
    std::vector<int32_t> mMore; // every entry while there are more than kInline
};
static_assert(sizeof(PropMatchList) == 64, "one cache line per prop's list");
