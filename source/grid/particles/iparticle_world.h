#pragma once
// grid::IParticleWorld: the world as the grid particles see it. The world room owns the particles and
// sits above them; the particles reach their world only through this interface: the cell world's own
// operations (chunk map, dirty marks, cell factory, the world of new cells) and the world image's place.

#include "grid/core/igrid_world.h"

#include <cstdint>

namespace grid {

class IParticleWorld : public IGridWorld
{
public:
    // The rectangle of the world image: its corner is image cell (0, 0).
    virtual const IntRect& GetWorldRect() const = 0;
    // The size of the simulated window, in cells.
    virtual int32_t GetWidth() const = 0;
    virtual int32_t GetHeight() const = 0;
};

} // namespace grid
