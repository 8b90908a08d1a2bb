#pragma once
// A chunk's cells as one byte each with a palette of the materials that occur: the form in which a
// chunk is saved to and loaded from its chunk file.

#include "grid/files/chunk_body_record.h"
#include "utils/safearray/array2d.h"

#include <cstdint>
#include <string>
#include <vector>

class CellFactory;

namespace grid {

class ICell;

constexpr uint8_t kPaletteIndexMask = 0x7f;
constexpr uint8_t kCustomColorBit = 0x80;
// "air" included: the index must fit in 7 bits.
constexpr size_t kMaxPaletteEntries = 128;

class MaterialPaletteGrid
{
public:
    // `factory` gives the names of new palette materials; not owned.
    MaterialPaletteGrid(int32_t width, int32_t height, const CellFactory* factory);

    // The palette index of the material, adding it when new. A material that no longer fits the
    // 7-bit index gives 0 and marks the grid as overflowed.
    uint8_t GetPaletteIndex(int32_t material);
    // 0 for null.
    uint8_t GetPaletteIndexOfCell(ICell* cell);
    // Stores the cell's byte at (x, y); a cell whose colour differs from its original colour also
    // appends that colour and sets the custom-colour bit.
    void SetCell(int32_t x, int32_t y, ICell* cell);
    // True once a material did not fit the palette: the grid can then not be saved faithfully.
    bool HasOverflowed() const { return mOverflowed; }

    kuvo::CArray2D<uint8_t> mCells;
    std::vector<std::string> mMaterialNames;
    std::vector<uint32_t> mColors;
    std::vector<ChunkBodyRecord> mExtra;
    std::vector<int32_t> mMaterialIds;

protected:
    const CellFactory* mFactory = nullptr;
    bool mOverflowed = false;
};

} // namespace grid
