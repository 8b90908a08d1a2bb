#pragma once
// The fifteen built-in status effects (wet, oiled, ... on fire): one-based ids 1 to 15, their bits
// (1 << (id - 1), the STATUSEFFECT_TYPE values that materials carry) and the table of what each one
// starts, with the doses and stains that materials carrying them give. The table is filled once, before
// any status component is updated, and read-only afterwards.
// Amounts are unitless: 1.0 is one dose or a fully stained body; 0.15 makes an effect active.

#include "reflection/enum_tables.h"

#include <cstdint>
#include <string>

class SpriteStainsComponent;
class StatusEffectDataComponent;
namespace grid {
struct CellData;
}
namespace ZEF {
class Entity;
}

// The highest status effect id; the amount vectors hold kStatusEffectSlots elements (index 0 unused).
inline constexpr int32_t kStatusEffectCount = 15;
inline constexpr int32_t kStatusEffectSlots = 16;
// The amount at and above which a status effect is active.
inline constexpr float kStatusEffectThreshold = 0.15f;

struct StatusEffectInfo
{
    bool is_stain = false;
    bool consume_on_apply = false;
    std::string ui_icon;
    GAME_EFFECT::Enum effect = GAME_EFFECT::NONE;
    GAME_EFFECT::Enum effect_ingested = GAME_EFFECT::NONE;
    std::string ui_name;
    std::string ui_description;
};

// 0 for 0, else 1 << (id - 1).
uint32_t StatusEffectIdToBit(int32_t id);
// 0 for 0, else the lowest set bit's index + 1.
int32_t StatusEffectBitToId(uint32_t bit);

// Fills entries 1 to 15; later calls change nothing.
void FillStatusEffectTable();
// The entry of an id from 0 to 15 (entry 0 is empty).
const StatusEffectInfo& GetStatusEffectInfo(int32_t id);

// Whether the stain amount of the bit's effect is at the threshold or above.
bool IsStainEffectActive(const StatusEffectDataComponent& component, uint32_t bit);
// (stain - 0.15) / 0.85, not clamped: 0 at the threshold, 1 at a full stain.
float GetStainEffectStrength(const StatusEffectDataComponent& component, uint32_t bit);
// False only for invisibility on an entity without the tag "player_unit".
bool IsStatusEffectShownOn(int32_t id, const ZEF::Entity* entity);
// Whether the material carries every bit of the effect.
bool MaterialCarriesStatusEffect(const grid::CellData& material, uint32_t bit);
// One dose (+1.0 ingestion) of every status effect the material carries.
void AddMaterialDoses(StatusEffectDataComponent& component, const grid::CellData& material);
// Clears every stain pixel whose material carries all status-effect bits of `bit`.
void RemoveStatusEffectStains(SpriteStainsComponent& stains, uint32_t bit);
