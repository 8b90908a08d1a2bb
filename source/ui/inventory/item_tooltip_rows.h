#pragma once
// The statistics rows of an item box: for a wand its settings compared with a second wand, for a card
// what it is and does. Each row is an icon, a label and a value, with the cursor step after it. Main
// thread only.

#include "utils/math/color.h"

#include <cstdint>
#include <string>
#include <vector>

namespace ZEF {
class Entity;
class EntityManager;
} // namespace ZEF

struct TooltipRow
{
    std::string icon;  // name after "data/ui_gfx/inventory/icon_"
    uint64_t first_id; // icon; label + 2; value + 4
    std::string label;
    std::string value;
    kuvo::CColorFloat colour{1.0f, 1.0f, 1.0f, 1.0f};
    std::string explanation; // empty: none
    float advance = 8.0f;    // the cursor's step after the row
    float before = 0.0f;     // a step before the row
};

// 0 when a < b, 1 when equal, 2 when a > b.
int32_t CompareValues(float a, float b);
// Green, white or red for 0, 1, 2.
kuvo::CColorFloat ComparisonColour(int32_t comparison);
// The translation of the key with "$0" replaced.
std::string TranslateWithParam(const std::string& key, const std::string& parameter);

std::vector<TooltipRow> WandRows(ZEF::EntityManager& manager, ZEF::Entity* wand, ZEF::Entity* other);
std::vector<TooltipRow> CardRows(ZEF::EntityManager& manager, ZEF::Entity* card);
// The rows' total height: every step before and after the rows.
float RowsHeight(const std::vector<TooltipRow>& rows);
