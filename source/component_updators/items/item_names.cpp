/*
 * Composes the text shown for an item in stages. BaseName picks a translated name from the
 * components the entity has, handing flasks on to FlaskName, which joins main material and
 * fullness. GetItemDisplayName then overrides or fills in that name from the ItemComponent,
 * capitalises it and appends the uses.
 */
#include "component_updators/items/item_names.h"

#include "component_framework/entity_manager_templates.h"
#include "component_updators/items/item_placement.h"
#include "components/items/item_action_component.h"
#include "components/items/item_component.h"
#include "components/items/material_inventory_component.h"
#include "components/material_interaction/material_sucker_component.h"
#include "components/wands/ability_component.h"
#include "gameplay_utils/contexts/item_context.h"
#include "gameplay_utils/tables/gun_action_table.h"
#include "grid/cells/cell_data.h"
#include "grid/cells/cell_factory.h"
#include "grid/cells/serialize_material.h"

#include <algorithm>
#include <cctype>
#include <cmath>

namespace {

// A negative id (FlaskName passes -1 for an empty flask), an absent registry, an id without cell
// data and a material without a display name all end in the empty-flask text.
std::string MaterialText(int32_t material)
{
    CellFactory* materials = grid::GetMaterialRegistry();
    const grid::CellData* data = material >= 0 && materials ? materials->GetCellData(material) : nullptr;
    if (data && !data->ui_name.empty()) {
        return ItemTranslate(data->ui_name);
    }
    return ItemTranslate("$item_potion_empty");
}

// A flask: the material it holds most of (the lowest id of equals) and how full it is.
std::string FlaskName(ZEF::EntityManager& manager, ZEF::Entity* entity, const AbilityComponent& ability,
                      const MaterialInventoryComponent& inventory)
{
    double sum = 0.0;
    double largest = 0.0;
    int32_t material = -1;
    const std::vector<double>& counts = inventory.count_per_material_type;
    for (size_t i = 0; i < counts.size(); ++i) {
        sum += counts[i];
        // The strict comparison keeps the first of equals: counts of 0, 30, 70 and 70 give sum
        // 170, largest 70 and material 2. With no positive count, material stays -1.
        if (counts[i] > largest) {
            largest = counts[i];
            material = static_cast<int32_t>(i);
        }
    }
    // A flask's name is always a key: a plain "Jar" is looked up as "ar", and an unknown key leaves the
    // name empty for the item's own name to stand in.
    const std::string material_text = MaterialText(material);
    std::string name = HasParameterOutsideQuotes(ability.ui_name)
                           ? ItemTranslateWithParam(ability.ui_name, material_text)
                           : ItemTranslateKey(ability.ui_name);
    if (sum > 0.0) {
        const auto* sucker = manager.GetFirstComponentIncludingDisabled<MaterialSuckerComponent>(entity);
        // Without a sucker the largest amount stands in for the capacity; it is above zero here
        // because sum is. Rounding up keeps a trace from reading 0: 1 of a barrel of 1000 shows as
        // 1, and 501 shows as 51.
        const double capacity = sucker ? static_cast<double>(sucker->barrel_size) : largest;
        const int percent = static_cast<int>(std::ceil(sum / capacity * 100.0));
        name += ItemTranslateWithParam("$item_potion_fullness", std::to_string(percent));
    }
    return name;
}

std::string BaseName(ZEF::EntityManager& manager, ZEF::Entity* entity)
{
    // The order matters for an entity with several of these components: an ability outranks an
    // action, and a material inventory outranks the wand tag.
    if (const auto* ability = manager.GetFirstComponentIncludingDisabled<AbilityComponent>(entity)) {
        if (const auto* flask =
                manager.GetFirstComponentIncludingDisabled<MaterialInventoryComponent>(entity)) {
            return FlaskName(manager, entity, *ability, *flask);
        }
        if (entity->HasTag("wand")) {
            return ItemTranslate("$item_wand");
        }
        return ItemTranslate(ability->ui_name);
    }
    if (const auto* action = manager.GetFirstComponentIncludingDisabled<ItemActionComponent>(entity)) {
        return ItemTranslate(GetGunActionInfo(UpperCaseText(action->action_id)).action_name);
    }
    return "";
}

} // namespace

std::string UpperCaseText(std::string text)
{
    // The lambda takes an unsigned char because toupper is undefined for the negative values a
    // plain char may hold.
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::toupper(c); });
    return text;
}

bool HasParameterOutsideQuotes(const std::string& text)
{
    // Each quote flips the state, so an unclosed one hides the rest of the text. A text of flask
    // 10 gives true through its 0, while "$a" b gives false.
    bool quoted = false;
    for (const char c : text) {
        if (c == '"') {
            quoted = !quoted;
        } else if (!quoted && (c == '$' || c == '0')) {
            return true;
        }
    }
    return false;
}

std::string CapitaliseWords(std::string text)
{
    for (size_t i = 0; i < text.size(); ++i) {
        if (i == 0 || text[i - 1] == ' ') {
            text[i] = static_cast<char>(std::toupper(static_cast<unsigned char>(text[i])));
        }
    }
    return text;
}

std::string GetItemDisplayName(ZEF::EntityManager& manager, ZEF::Entity* entity)
{
    if (!entity) {
        return "";
    }
    std::string name = BaseName(manager, entity);
    const auto* item = manager.GetFirstComponentIncludingDisabled<ItemComponent>(entity);
    if (item) {
        const bool unlocked =
            GetItemContext().tunables.design_card_symbol_unlocks && IsActionItemInGlobalSet(manager, entity);
        if (!IsItemIdentified(*item) && !unlocked) {
            name = "$item_unidentified";
        } else if (name.empty()) {
            name = item->item_name;
        }
        // Both replacements above are raw keys that still need translating; a name from BaseName
        // passes through a second time.
        name = ItemTranslate(name);
    }
    name = CapitaliseWords(name);
    // A negative count shows nothing, while 0 shows " (0)". A card with an ItemComponent goes by
    // this count alone; the action's maximum below serves entities without one.
    if (item && item->uses_remaining >= 0) {
        name += " (" + std::to_string(item->uses_remaining) + ")";
    } else if (!item) {
        if (const auto* action = manager.GetFirstComponentIncludingDisabled<ItemActionComponent>(entity)) {
            const int32_t uses = GetGunActionInfo(UpperCaseText(action->action_id)).action_max_uses;
            if (uses >= 0) {
                name += " (" + std::to_string(uses) + ")";
            }
        }
    }
    return name;
}
