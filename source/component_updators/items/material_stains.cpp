// Staining a creature with the material of a container that burst on it.

#include "component_framework/entity_manager_templates.h"
#include "component_updators/items/material_inventory_system.h"
#include "components/sprites/sprite_stains_component.h"
#include "grid/cells/cell_data.h"
#include "grid/cells/cell_factory.h"
#include "grid/cells/serialize_material.h"
#include "utils/random/random.h"

namespace {

// Limits the work on a sprite that is mostly transparent or already stained, where a suitable
// pixel may hardly exist.
constexpr int kStainTries = 10; // pixels tried per stain before giving up
constexpr int kDarkStains = 1;  // dark, faint stains
constexpr int kColourStains = 2;
constexpr int kDarkerStains = 4;

uint32_t StainColour(const grid::CellData& data, int style)
{
    // A custom colour of 0 means none is set, so the material's own colour is used.
    if (style == kColourStains) {
        return data.liquid_stains_custom_color != 0 ? data.liquid_stains_custom_color : data.graphics.color;
    }
    // Grey lies between 0 and 12 and is written to all three colour bytes. Alpha is 25 to 76 for
    // dark stains and 51 to 102 for the darker style. Grey 10 with alpha 0.2 packs to 0x330a0a0a.
    const auto grey = static_cast<uint32_t>(static_cast<int>(RandomFloat(0.0f, 0.05f) * 255.0f)) & 0xffu;
    const float alpha = style == kDarkerStains ? RandomFloat(0.2f, 0.4f) : RandomFloat(0.1f, 0.3f);
    const auto a = static_cast<uint32_t>(static_cast<int>(alpha * 255.0f)) & 0xffu;
    return a << 24 | grey << 16 | grey << 8 | grey;
}

// A pixel of the sprite (its mask's alpha) not yet stained by the material.
bool Qualifies(const SpriteStains& stains, int x, int y, int32_t material)
{
    const uint32_t mask = stains.uv_map_image->Get(x, y);
    // A pixel stained by a different material still qualifies, so a new stain replaces an old one.
    // Ids are compared as 16 bits because they are stored that way.
    return (mask >> 24) != 0 && stains.stain_materials.Get(x, y) != static_cast<uint16_t>(material);
}

} // namespace

void StainWithMaterial(ZEF::EntityManager& manager, ZEF::Entity* entity, int32_t material, double amount)
{
    auto* component = manager.GetFirstComponent<SpriteStainsComponent>(entity);
    const CellFactory* materials = grid::GetMaterialRegistry();
    const grid::CellData* data = materials ? materials->GetCellData(material) : nullptr;
    // Fractions are dropped, so an amount below 1 leaves no stain.
    const auto count = static_cast<int64_t>(amount);
    if (!component || !component->mData || !component->mData->uv_map_image || !data ||
        data->liquid_stains == 0 || count < 1) {
        return;
    }
    SpriteStains& stains = *component->mData;
    const int w = stains.stain_colors.GetWidth();
    const int h = stains.stain_colors.GetHeight();
    // Coordinates are drawn from the size of stain_colors but also index the mask and the material
    // map. Either being smaller would mean access outside it.
    if (w <= 0 || h <= 0 || stains.uv_map_image->GetWidth() < w || stains.uv_map_image->GetHeight() < h ||
        stains.stain_materials.GetWidth() < w || stains.stain_materials.GetHeight() < h) {
        return;
    }
    // Each unit stains at most one pixel and is lost after ten misses, so an amount of 5 costs at
    // most 50 tries.
    for (int64_t n = 0; n < count; ++n) {
        for (int attempt = 0; attempt < kStainTries; ++attempt) {
            const int x = RandomInRange(0, w - 1);
            const int y = RandomInRange(0, h - 1);
            if (!Qualifies(stains, x, y, material)) {
                continue;
            }
            const int style = data->liquid_stains;
            // Any other nonzero style records the material below but leaves the pixel's colour
            // unchanged.
            if (style == kDarkStains || style == kDarkerStains || style == kColourStains) {
                stains.stain_colors[x][y] = StainColour(*data, style);
            }
            stains.stain_materials[x][y] = static_cast<uint16_t>(material);
            // The stains system refills the sprite's page with the new stain.
            component->mState = kStainsChanged;
            break;
        }
    }
}
