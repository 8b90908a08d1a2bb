#pragma once
// Which materials' solid cells may hold a platform type other than their material's. A solid cell takes
// its material's with the material (made, or given another); a system that gives cells another one (a
// ragdoll's parts, a body being carried) marks the material, for good. While a material is unmarked, a
// reader that knows a solid cell's material knows its platform type without reading the cell (the route
// grid's refresh). Any thread.

#include <cstdint>

namespace grid {

// Marks the material (type id) as one whose solid cells may hold a platform type of their own.
void MarkOwnPlatformTypes(int32_t material);
// Whether a solid cell of the material (type id) was ever given a platform type other than the
// material's; true for an id past the marks' table.
bool MayHoldOwnPlatformTypes(int32_t material);

} // namespace grid
