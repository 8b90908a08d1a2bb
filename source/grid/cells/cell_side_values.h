#pragma once
// Values few cells ever have, kept beside the cells by cell address instead of in every cell object:
// the frame electricity last ran through a cell (or magic made it), a powder cell's vegetation sprite,
// and hp other than the material's. A cell marks that it has some
// (ICell::mHasFrameStamp, CLiquidCell::mHasAttachedSprite, ICell::mHpKeptBeside)
// so that the others never look here, and its destructor forgets them. Any thread may call these.

#include <cstddef>
#include <cstdint>

namespace as {
class Sprite;
}

namespace grid {

class ICell;

// kNoFrameStamp for a cell without one.
int32_t GetSideFrameStamp(const ICell* cell);
void SetSideFrameStamp(const ICell* cell, int32_t frame);
// Null for a cell without one; setting null forgets it.
as::Sprite* GetSideAttachedSprite(const ICell* cell);
void SetSideAttachedSprite(const ICell* cell, as::Sprite* sprite);
// Whether the cell at this address holds the sprite now. The cell is never read: a sprite may ask about
// a cell that is gone (a cell forgets its sprite before it goes, and a new cell at the address holds
// none of the old one's).
bool IsSideAttachedSprite(const ICell* cell, const as::Sprite* sprite);
// 0 for a cell without one.
int32_t GetSideHp(const ICell* cell);
void SetSideHp(const ICell* cell, int32_t hp);
void ForgetSideHp(const ICell* cell);
// Forgets every value of the cell.
void ForgetSideValues(const ICell* cell);
// Cells that have any value here.
std::size_t CountSideValues();

} // namespace grid
