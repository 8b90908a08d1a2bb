// Images into the cell world: one material from a colour image or mask, and images of material
// indices with loose and solid materials mixed.

#include "grid/cells/cell.h"
#include "grid/cells/cell_data.h"
#include "grid/cells/cell_factory.h"
#include "grid/files/chunk_file.h"
#include "grid/world/grid_world.h"

#include <set>

namespace grid {

namespace {

constexpr int32_t kAir = 0;

// A null material counts as not solid, so callers can pass a failed lookup straight in.
bool IsSolidMaterial(const CellData* material)
{
    return material && material->cell_type == kCellTypeSolid;
}

// 1 where the colour image has an opaque pixel.
IntMap MaskOf(const kuvo::CArray2D<uint32_t>& colors)
{
    IntMap mask(colors.GetWidth(), colors.GetHeight());
    const int32_t count = colors.GetWidth() * colors.GetHeight();
    for (int32_t i = 0; i < count; ++i) {
        // Any alpha above zero counts: 0x01000000 gives 1, 0x00FFFFFF gives 0.
        mask.GetData()[i] = (colors.GetData()[i] >> 24) != 0 ? 1 : 0;
    }
    return mask;
}

} // namespace

// Solid materials become one physics body request, others are placed cell by cell. The loose path
// returns null even when it has filled cells, so null alone doesn't mean failure.
b2Body* GridWorld::CreateFromImage(int32_t x, int32_t y, const kuvo::CArray2D<uint32_t>* colors,
                                   int32_t material, const IntMap* mask, bool replace)
{
    CellFactory* factory = GetCellFactory();
    CellData* data = factory && material >= 0 && material < factory->GetTypeCount()
                         ? factory->GetCellData(material)
                         : nullptr;
    if (!data || (!colors && !mask)) {
        return nullptr;
    }
    if (IsSolidMaterial(data)) {
        if (mask) {
            return mBodyHooks->CreatePhysicsBody(x, y, *mask, material, replace, colors);
        }
        return mBodyHooks->CreatePhysicsBody(x, y, MaskOf(*colors), material, replace, colors);
    }
    // The colour image sets the size when both are given. A smaller mask reads as 0 beyond its
    // edges, so nothing is filled there.
    const int32_t w = colors ? colors->GetWidth() : mask->GetWidth();
    const int32_t h = colors ? colors->GetHeight() : mask->GetHeight();
    for (int32_t py = 0; py < h; ++py) {
        for (int32_t px = 0; px < w; ++px) {
            const int32_t mask_value = mask && px < mask->GetWidth() && py < mask->GetHeight()
                                           ? mask->GetData()[px + py * mask->GetWidth()]
                                           : 0;
            const uint32_t color = colors ? colors->GetData()[px + py * w] : 0u;
            // Alone, the mask is read as a colour image: its opaque pixels are the ones filled.
            const bool selected = colors && mask
                                      ? mask_value != 0
                                      : (colors ? color >> 24 : static_cast<uint32_t>(mask_value) >> 24) != 0;
            // A mask of plain 1s selects its pixels only next to a colour image; alone, 1 >> 24 is
            // 0 and nothing is filled.
            if (!selected) {
                continue;
            }
            ICell* cell = CreateCell(x + px, y + py, material, replace);
            if (cell && colors) {
                cell->SetColors(NudgeColor(color));
                cell->SetColor(color);
            }
        }
    }
    return nullptr;
}

// Works in two passes and uses the image as its notes: the first places loose cells and sets their
// pixels to -1, the second builds bodies from the indices that remain. The caller's image is
// therefore changed. Negative pixels on entry are skipped.
b2Body* GridWorld::PlaceMaterialImage(int32_t x, int32_t y, IntMap& image, bool destroy_first)
{
    if (destroy_first) {
        // Has to come before the loops, while the image still holds its loose pixels.
        mBodyHooks->DestroyPhysicsBlocks(x, y, image);
    }
    CellFactory* factory = GetCellFactory();
    const int32_t w = image.GetWidth();
    const int32_t h = image.GetHeight();
    std::set<int32_t> solids;
    for (int32_t j = 0; j < h; ++j) {
        for (int32_t i = 0; i < w; ++i) {
            int32_t& v = image.GetData()[i + j * w];
            if (v < 0) {
                continue;
            }
            const CellData* data = factory && v < factory->GetTypeCount() ? factory->GetCellData(v) : nullptr;
            if (IsSolidMaterial(data)) {
                solids.insert(v);
                // The spot is emptied now, since the body is later created with replace set to
                // false. The pixel keeps its index for the second pass.
                CreateCell(x + i, y + j, kAir, true);
                continue;
            }
            CreateCell(x + i, y + j, v, destroy_first);
            v = -1;
        }
    }
    b2Body* last = nullptr;
    // The set goes in ascending order, so with materials 7 and 3 the body of 3 is made first and
    // that of 7 is returned. If a creation gives null, the earlier body stays the result.
    for (const int32_t material : solids) {
        IntMap mask(w, h);
        for (int32_t k = 0; k < w * h; ++k) {
            mask.GetData()[k] = image.GetData()[k] == material ? 1 : 0;
        }
        if (b2Body* body = mBodyHooks->CreatePhysicsBody(x, y, mask, material, false, nullptr)) {
            last = body;
        }
    }
    return last;
}

} // namespace grid
