#pragma once
// grid::BodyCellLattice: the cells of a body whose local positions lie on a lattice, one local x to each
// image column and one local y to each image row (as a body made from an image places them). A cell's
// world position at a pose is then the sum of a term of its column and one of its row, worked out once a
// frame for every column and row in fixed point about a world cell near the body: an integer addition a
// cell tells, within a bound far below a pixel, whether the cell is still in the world cell it was in.
// Only the cells near a border are worked out exactly.

#include "physics/rigid_bodies/box2d_converts.h"

#include <box2d/b2_math.h>
#include <cstdint>
#include <vector>

namespace grid {

class CSolidCell;

class BodyCellLattice
{
public:
    struct Local
    {
        double x = 0.0;
        double y = 0.0;
    };
    struct Cell
    {
        int32_t x = 0;
        int32_t y = 0;
    };
    // A position in 1/65536 pixels.
    struct Fixed
    {
        int32_t x = 0;
        int32_t y = 0;
    };

    // From the cells (all of one body) and their local positions, by list place. False when they do not
    // lie on a lattice or their list is too broken up into runs of neighbours for a pass to pay.
    bool Build(const std::vector<CSolidCell*>& cells, const Local* locals);
    // Moves every cell's world cell in `now` (by list place) to the one at the pose: the cells within the
    // bound of a border are worked out exactly, as CellPositionAt does, and the others keep theirs.
    // `slack` gets the least distance of a cell from a border (pixels). False (nothing changed) where
    // the world's coordinates are too large for the bound. `moved` gets the list places, in order, of
    // the cells whose world cell changed; their entries in `listed`, the list, are asked for, as the
    // write-back reads them next.
    bool Aim(const b2Transform& pose, const Box2DConverts& converts, Cell* now, double& slack,
             std::vector<uint32_t>& moved, CSolidCell* const* listed);
    // The memory a pass reads but `now`, asked for ahead. Changes nothing.
    void Prefetch() const;
    // Whether a pass may check four cells at once where the processor can (it does by default); the
    // cells it keeps and the slack are the same either way.
    static void AllowWideVectors(bool allowed);

private:
    // The list places first..first + n - 1 are the cells of one image row at columns col.. col + n - 1.
    struct Run
    {
        uint32_t row = 0;
        uint32_t col = 0;
        uint32_t n = 0;
        uint32_t first = 0;
    };
    bool Fill(const std::vector<CSolidCell*>& cells, const Local* locals);
    // The column and row terms at the pose; false when the bound does not hold.
    bool Terms(const b2Transform& pose, const Box2DConverts& converts);

    // The local x of each column and local y of each row, from the first column and row.
    std::vector<double> mColX;
    std::vector<double> mRowY;
    std::vector<Run> mRuns;
    // The pose's terms in 1/kOne pixels: world x and y of a column, less those of its row, and of the row
    // less the origin's world cell, by which the cells are kept relative while they are checked.
    std::vector<Fixed> mColTerm;
    std::vector<Fixed> mRowTerm;
    Cell mOrigin;
    // Far from the body's origin, the world positions' own rounding grows past the bound.
    double mReach = 0.0;
};

} // namespace grid
