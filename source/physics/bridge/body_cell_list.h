#pragma once
// grid::BodyCellList: the cells of a body, read as a vector. Every change goes through the edits below,
// which count, so that whoever keeps a copy of the list (the body's cell aim) tells by the count that it
// still holds, without comparing it cell by cell.

#include <cstdint>
#include <vector>

namespace grid {

class CSolidCell;

class BodyCellList
{
public:
    using Cells = std::vector<CSolidCell*>;

    operator const Cells&() const { return mCells; }
    Cells::const_iterator begin() const { return mCells.begin(); }
    Cells::const_iterator end() const { return mCells.end(); }
    size_t size() const { return mCells.size(); }
    bool empty() const { return mCells.empty(); }
    CSolidCell* operator[](size_t i) const { return mCells[i]; }
    CSolidCell* front() const { return mCells.front(); }
    CSolidCell* back() const { return mCells.back(); }
    CSolidCell* const* data() const { return mCells.data(); }

    void push_back(CSolidCell* cell)
    {
        ++mEdits;
        mCells.push_back(cell);
    }
    void clear()
    {
        ++mEdits;
        mCells.clear();
    }
    // Any other change (a removal, a new order): each call counts as one, so the list it gives is for
    // that change only.
    Cells& Edit()
    {
        ++mEdits;
        return mCells;
    }
    // The changes so far, counted from 1 (0 is no list's count): a copy made at the same count is the list.
    uint64_t Edits() const { return mEdits; }

private:
    Cells mCells;
    uint64_t mEdits = 1;
};

} // namespace grid
