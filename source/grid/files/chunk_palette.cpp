/*
 * Builds the byte form of a chunk, one `SetCell` call per cell, with a palette that grows as new
 * materials turn up. Names and ids are parallel lists: an index means the same entry in both, and
 * entry 0 is air.
 */
#include "grid/files/chunk_palette.h"

#include "grid/cells/cell.h"
#include "grid/cells/cell_factory.h"
#include "utils/kuvo_assert.h"
#include "utils/logger/logger.h"

namespace grid {

MaterialPaletteGrid::MaterialPaletteGrid(int32_t width, int32_t height, const CellFactory* factory)
    : mCells(width, height), mMaterialNames{"air"}, mMaterialIds{0}, mFactory(factory)
{
}

uint8_t MaterialPaletteGrid::GetPaletteIndex(int32_t material)
{
    for (size_t i = 0; i < mMaterialIds.size(); ++i) {
        if (mMaterialIds[i] == material) {
            return static_cast<uint8_t>(i);
        }
    }
    // Tested only after the search, so known materials still resolve when the palette is full. The
    // last index is 127, which leaves the top bit of the byte free.
    if (mMaterialIds.size() >= kMaxPaletteEntries) {
        if (!mOverflowed) {
            logger_error << "Error! MaterialPaletteGrid - more than " << kMaxPaletteEntries - 1
                         << " materials in one chunk, material " << material << " does not fit\n";
        }
        mOverflowed = true;
        return 0;
    }
    mMaterialNames.push_back(mFactory->GetName(material));
    mMaterialIds.push_back(material);
    return static_cast<uint8_t>(mMaterialIds.size() - 1);
}

uint8_t MaterialPaletteGrid::GetPaletteIndexOfCell(ICell* cell)
{
    return cell ? GetPaletteIndex(cell->GetMaterial()) : 0;
}

void MaterialPaletteGrid::SetCell(int32_t x, int32_t y, ICell* cell)
{
    KUVO_ASSERT(mCells.IsValid(x, y));
    uint8_t byte = GetPaletteIndexOfCell(cell);
    if (cell && cell->GetColor() != cell->GetOriginalColor()) {
        mColors.push_back(cell->GetColor());
        // Colours carry no position, so cells must be set in the order in which the loader reads
        // them.
        byte |= kCustomColorBit;
    }
    mCells.GetData()[x + y * mCells.GetWidth()] = byte;
}

} // namespace grid
