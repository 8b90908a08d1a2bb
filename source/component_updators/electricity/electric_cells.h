#pragma once
// The cell tests and small routines the electricity systems share: which cells conduct, which are
// liquid, which count as electrified in a frame (stamped within the last ten frames and not kept active
// by magic), whitening a cracked cell, and the box of touched cells a bolt reports for simulation.
// Main thread only.

#include "utils/math/vector2.h"

#include <cstdint>
#include <limits>

namespace grid {
class ICell;
class GridWorld;
} // namespace grid

// A stamped cell counts as electrified for this many frames, the stamp's own included.
constexpr int32_t kElectrifiedFrames = 10;
// The entity file of a bolt that charges and sources start.
constexpr const char* kElectricityFile = "data/entities/misc/electricity.xml";

bool IsCellConductive(grid::ICell* cell);
bool IsCellLiquidNotSand(grid::ICell* cell);
bool IsCellElectrified(grid::ICell* cell, int32_t frame);
// Current runs through the cell in this frame. A cell kept active (made by magic or by a sea) never
// reads as electrified, whatever its stamp: its stamp is its creation frame.
void StampCell(grid::ICell* cell, int32_t frame);
// One hit point less and 60% of the way to opaque white, every channel alpha included.
void CrackCell(grid::ICell* cell);

// The cell under a world position, each coordinate truncated towards zero; null where there is none.
grid::ICell* CellAtEntity(const kuvo::math::CVector2<float>& position);
kuvo::math::CVector2<int> CellCoordinates(const kuvo::math::CVector2<float>& position);

// The vector divided by its length; (0, 0) for a zero vector.
kuvo::math::CVector2<float> Normalized(const kuvo::math::CVector2<float>& v);
kuvo::math::CVector2<float> Rotated(const kuvo::math::CVector2<float>& v, float angle);

// The cells a frame touched; reported only when it spans more than one column and one row.
struct TouchedBox
{
    float min_x = std::numeric_limits<float>::max();
    float min_y = std::numeric_limits<float>::max();
    float max_x = std::numeric_limits<float>::lowest();
    float max_y = std::numeric_limits<float>::lowest();

    void Add(int32_t x, int32_t y);
    void Report(grid::GridWorld* world) const;
};
