/*
 * Converts between status effect ids and bits, holds what each effect starts, and applies the
 * effects that materials carry. FillStatusEffectTable expands the constant rows into a shared
 * table and has to run before GetStatusEffectInfo returns anything but defaults. Doses and stain
 * removal do not need that table: they test a material's bits directly and then change the
 * component's amounts or the stain pixels. Amount vectors are indexed by id, like the table.
 */
#include "gameplay_utils/tables/status_effect_table.h"

#include "component_framework/entity.h"
#include "components/sprites/sprite_stains_component.h"
#include "components/status/status_effect_data_component.h"
#include "grid/cells/cell_data.h"
#include "grid/cells/cell_factory.h"
#include "grid/cells/serialize_material.h"

#include <algorithm>
#include <array>

namespace {

std::array<StatusEffectInfo, kStatusEffectSlots> gTable;
bool gTableFilled = false;

// A row's position decides its id and so its bit: "wet" at index 0 is id 1 and bit 1, "on_fire" at
// index 14 is id 15 and bit 16384. Inserting or reordering rows would detach them from the bits
// stored in materials. The name also builds the icon path and the text keys.
struct Row
{
    const char* name;
    bool is_stain;
    bool consume_on_apply;
    GAME_EFFECT::Enum effect;
    GAME_EFFECT::Enum effect_ingested;
};

// clang-format off
constexpr Row kRows[kStatusEffectCount] = {
    {"wet",              true,  false, GAME_EFFECT::WET,              GAME_EFFECT::NONE},
    {"oiled",            true,  false, GAME_EFFECT::OILED,            GAME_EFFECT::POISON},
    {"bloody",           true,  false, GAME_EFFECT::BLOODY,           GAME_EFFECT::NONE},
    {"slimy",            true,  false, GAME_EFFECT::MOVEMENT_SLOWER,  GAME_EFFECT::POISON},
    {"radioactive",      true,  false, GAME_EFFECT::RADIOACTIVE,      GAME_EFFECT::RADIOACTIVE},
    {"alcoholic",        false, false, GAME_EFFECT::DRUNK,            GAME_EFFECT::DRUNK},
    {"poisoned",         false, false, GAME_EFFECT::POISON,           GAME_EFFECT::POISON},
    {"teleportation",    false, false, GAME_EFFECT::TELEPORTATION,    GAME_EFFECT::TELEPORTATION},
    {"hp_regeneration",  false, false, GAME_EFFECT::REGENERATION,     GAME_EFFECT::REGENERATION},
    {"polymorph",        false, true,  GAME_EFFECT::POLYMORPH,        GAME_EFFECT::POLYMORPH},
    {"polymorph_random", false, true,  GAME_EFFECT::POLYMORPH_RANDOM, GAME_EFFECT::POLYMORPH_RANDOM},
    {"berserk",          false, false, GAME_EFFECT::BERSERK,          GAME_EFFECT::BERSERK},
    {"charm",            false, false, GAME_EFFECT::CHARM,            GAME_EFFECT::CHARM},
    {"invisibility",     false, false, GAME_EFFECT::INVISIBILITY,     GAME_EFFECT::INVISIBILITY},
    {"on_fire",          false, false, GAME_EFFECT::NONE,             GAME_EFFECT::ON_FIRE},
};
// clang-format on

float Slot(const std::vector<float>& amounts, int32_t id)
{
    // A vector that is still empty or too short reads as amount 0, so a component needs no sizing
    // before it is queried.
    return id >= 0 && static_cast<size_t>(id) < amounts.size() ? amounts[static_cast<size_t>(id)] : 0.0f;
}

} // namespace

uint32_t StatusEffectIdToBit(int32_t id)
{
    // Ids must not exceed 32, the number of bits in the shifted value; id 3 gives 1 << 2, which is
    // 4.
    return id <= 0 ? 0u : 1u << (id - 1);
}

int32_t StatusEffectBitToId(uint32_t bit)
{
    // Zero has to leave here, because the loop below ends only on a set bit. For 8 it shifts three
    // times and returns 4.
    if (bit == 0) {
        return 0;
    }
    int32_t id = 1;
    while ((bit & 1u) == 0) {
        bit >>= 1;
        ++id;
    }
    return id;
}

void FillStatusEffectTable()
{
    if (gTableFilled) {
        return;
    }
    for (int32_t id = 1; id <= kStatusEffectCount; ++id) {
        const Row& row = kRows[id - 1];
        StatusEffectInfo& info = gTable[static_cast<size_t>(id)];
        info.is_stain = row.is_stain;
        info.consume_on_apply = row.consume_on_apply;
        info.ui_icon = std::string("data/ui_gfx/material_indicators/") + row.name + ".png";
        info.effect = row.effect;
        info.effect_ingested = row.effect_ingested;
        info.ui_name = std::string("$status_") + row.name;
        info.ui_description = std::string("$statusdesc_") + row.name;
    }
    gTableFilled = true;
}

const StatusEffectInfo& GetStatusEffectInfo(int32_t id)
{
    // Does no range check and does not fill the table, so the caller must pass 0 to 15 after the
    // fill.
    return gTable[static_cast<size_t>(id)];
}

bool IsStainEffectActive(const StatusEffectDataComponent& component, uint32_t bit)
{
    return Slot(component.stain_effects, StatusEffectBitToId(bit)) >= kStatusEffectThreshold;
}

float GetStainEffectStrength(const StatusEffectDataComponent& component, uint32_t bit)
{
    // A stain of 0.575 gives 0.425 / 0.85 = 0.5. Below the threshold the result is negative, about
    // -0.18 for a missing slot, so callers wanting 0 to 1 must test for activity or clamp.
    return (Slot(component.stain_effects, StatusEffectBitToId(bit)) - kStatusEffectThreshold) /
           (1.0f - kStatusEffectThreshold);
}

bool IsStatusEffectShownOn(int32_t id, const ZEF::Entity* entity)
{
    // A null entity counts as not being the player, so invisibility is not shown for it.
    return id != StatusEffectBitToId(STATUSEFFECT_TYPE::INVISIBILITY) ||
           (entity && entity->HasTag("player_unit"));
}

bool MaterialCarriesStatusEffect(const grid::CellData& material, uint32_t bit)
{
    // Without the zero test a bit of 0 would match every material. Comparing with the full mask
    // means that 5 needs both bit 1 and bit 4, not just one of them.
    return bit != 0 && (static_cast<uint32_t>(material.status_effects) & bit) == bit;
}

void AddMaterialDoses(StatusEffectDataComponent& component, const grid::CellData& material)
{
    // Growing to 16 slots makes the indexed additions below valid; taking the maximum keeps a
    // longer vector from being cut.
    component.ingestion_effects.resize(
        std::max<size_t>(component.ingestion_effects.size(), kStatusEffectSlots));
    for (int32_t id = 1; id <= kStatusEffectCount; ++id) {
        if (!MaterialCarriesStatusEffect(material, StatusEffectIdToBit(id))) {
            continue;
        }
        // Doses add up over calls: a material with bits 1 and 2 raises slots 1 and 2 by 1.0 each
        // time.
        component.ingestion_effects[static_cast<size_t>(id)] += 1.0f;
    }
}

void RemoveStatusEffectStains(SpriteStainsComponent& stains, uint32_t bit)
{
    const CellFactory* materials = grid::GetMaterialRegistry();
    if (!stains.mData || !materials) {
        return;
    }
    SpriteStains& data = *stains.mData;
    for (int y = 0; y < data.stain_materials.GetHeight(); ++y) {
        for (int x = 0; x < data.stain_materials.GetWidth(); ++x) {
            const uint16_t material = data.stain_materials.Get(x, y);
            // Material 0 marks a pixel without a stain and is not looked up.
            const grid::CellData* cell = material ? materials->GetCellData(material) : nullptr;
            if (cell && MaterialCarriesStatusEffect(*cell, bit)) {
                data.stain_materials[x][y] = 0;
                // The colour image is checked separately, so a pixel outside it loses only its
                // material.
                if (data.stain_colors.IsValid(x, y)) {
                    data.stain_colors[x][y] = 0u;
                }
                // Set only when a pixel was really cleared, so a call that finds nothing leaves
                // the state as it was.
                stains.mState = kStainsChanged;
            }
        }
    }
}
