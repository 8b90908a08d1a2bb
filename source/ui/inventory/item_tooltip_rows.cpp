/*
 * Turns a wand or a card into a list of rows for an item box, reading components and tables
 * without changing them. WandRows fetches both wands' abilities and sends nearly each setting
 * through Compared, which colours it against the other wand. CardRows looks up the card's action
 * by its id, then lets AddProjectileRows read the projectile's entity template and AddModifierRows
 * the changes to the cast, both appending to the same vector. The order of the pushes is the order
 * in the box, and RowsHeight adds up the steps the rows carry. Widget ids are fixed numbers, so a
 * row keeps its id when others are left out.
 */
#include "ui/inventory/item_tooltip_rows.h"

#include "component_framework/component.h"
#include "component_framework/entity.h"
#include "component_framework/entity_manager_templates.h"
#include "component_framework/entityserializer/entity_template.h"
#include "components/electricity/lightning_component.h"
#include "components/items/item_action_component.h"
#include "components/items/item_component.h"
#include "components/projectiles/projectile_component.h"
#include "components/wands/ability_component.h"
#include "gameplay_utils/tables/gun_action_table.h"
#include "ui/gui_environment.h"
#include "ui/inventory/hud_numbers.h"
#include "ui/inventory/inventory_gui_settings.h"
#include "ui/inventory/inventory_moves.h"

#include <algorithm>
#include <cctype>

namespace {

constexpr float kRadiansToDegrees = 57.295776f;

std::string Seconds(float frames)
{
    return TranslateWithParam("$inventory_seconds", FramesToSecondsText(frames));
}

std::string Degrees(const std::string& value)
{
    return TranslateWithParam("$inventory_degrees", value);
}

// Read from the settings on each call instead of being kept, so rows built after a change of the
// setting use the new factor.
float Multiplier()
{
    return GetInventoryGuiSettings().hp_multiplier;
}

// Ids of neighbouring rows lie 6 apart because a row uses three of them: id 13 takes 13 for the
// icon, 15 for the label and 17 for the value, and the next row starts at 19. A new row needs its
// own free block of that size. Label and value may be translation keys or plain text.
TooltipRow Row(const char* icon, uint64_t id, const char* label, std::string value, float advance = 8.0f)
{
    TooltipRow row;
    row.icon = icon;
    row.first_id = id;
    row.label = label;
    row.value = std::move(value);
    row.advance = advance;
    return row;
}

// Compared so that green means better than the other wand: less is better when less_better.
TooltipRow Compared(TooltipRow row, float mine, float theirs, bool less_better, const char* explanation)
{
    // Swapping the arguments turns the scale round, since result 0 is the green one. A reload of
    // 20 against 30 with less_better gives CompareValues(20, 30) = 0, green; a capacity of 20
    // against 30 gives CompareValues(30, 20) = 2, red.
    row.colour = ComparisonColour(less_better ? CompareValues(mine, theirs) : CompareValues(theirs, mine));
    row.explanation = explanation;
    return row;
}

// The first component of the type in the entity file's template; nothing is created.
template <typename C> const C* FirstInTemplate(const std::string& file)
{
    // An empty file name skips the load, so a card without a projectile gets null here and no
    // projectile rows. The pointer returned below belongs to the template and is for reading only.
    const EntityTemplate* entity = file.empty() ? nullptr : LoadEntityTemplate(file);
    if (!entity) {
        return nullptr;
    }
    for (ZEF::Component* component : entity->mComponents) {
        // The cast also accepts classes derived from the wanted type, and the first match in the
        // template's order wins.
        if (auto* found = dynamic_cast<const C*>(component)) {
            return found;
        }
    }
    return nullptr;
}

// Uses two id blocks, first_id and first_id + 6. The callers pass 95 and 107, so a projectile and
// a lightning that both explode fill 95, 101, 107 and 113 without a clash. The casts cut off the
// fraction: damage 0.255 shows as 25.
void AddExplosionRows(std::vector<TooltipRow>& rows, const ConfigExplosion& explosion, uint64_t first_id)
{
    rows.push_back(Row("damage_explosion", first_id, "$inventory_dmg_explosion",
                       std::to_string(static_cast<int>(explosion.damage * 100.0f))));
    rows.push_back(Row("explosion_radius", first_id + 6, "$inventory_explosion_radius",
                       std::to_string(static_cast<int>(explosion.explosion_radius))));
}

void AddTypedProjectileRows(std::vector<TooltipRow>& rows, const ProjectileComponent& p)
{
    const float m = Multiplier();
    const struct
    {
        float value;
        const char* icon;
        uint64_t id;
        const char* label;
    } typed[] = {{p.damage_by_type.slice, "damage_melee", 119, "$inventory_dmg_slice"},
                 {p.damage_by_type.drill, "damage_melee", 125, "$inventory_dmg_drill"},
                 {p.damage_by_type.fire, "damage_fire", 131, "$inventory_dmg_fire"},
                 {p.damage_by_type.ice, "damage_melee", 137, "$inventory_dmg_ice"}};
    // Zero means the projectile lacks that kind of damage, so its row is left out; a negative
    // value would still be listed.
    for (const auto& kind : typed) {
        if (kind.value != 0.0f) {
            rows.push_back(Row(kind.icon, kind.id, kind.label, FormatHpValue(kind.value, m)));
        }
    }
    if (p.direction_random_rad != 0.0f) {
        rows.push_back(Row("spread_degrees", 143, "$inventory_spread",
                           Degrees(FormatFixed(p.direction_random_rad * kRadiansToDegrees, 1))));
    }
    // Tests the upper speed alone and shows the middle of the range, cut to a whole number: 200 to
    // 325 gives 262.5 and shows 262.
    if (p.speed_max != 0.0f) {
        rows.push_back(Row("speed_multiplier", 149, "$inventory_speed",
                           std::to_string(static_cast<int>((p.speed_min + p.speed_max) * 0.5f))));
    }
}

// The rows of the card's projectile file: its projectile's damage and explosion, its lightning's
// explosion, then the projectile's typed damage, spread and speed.
void AddProjectileRows(std::vector<TooltipRow>& rows, const std::string& file)
{
    // Remembers where this function's own rows begin, for the spacing step at the end.
    const size_t first = rows.size();
    const ProjectileComponent* projectile = FirstInTemplate<ProjectileComponent>(file);
    const LightningComponent* lightning = FirstInTemplate<LightningComponent>(file);
    if (projectile && projectile->damage != 0.0f) {
        rows.push_back(Row("damage_projectile", 89, "$inventory_damage",
                           FormatHpValue(projectile->damage, Multiplier())));
    }
    // An explosion counts only when the projectile can set it off, by running out of lifetime or
    // by dying. The lightning's explosion below has no such flags to pass, just a damage other
    // than zero.
    if (projectile && projectile->config_explosion.damage != 0.0f &&
        (projectile->on_lifetime_out_explode || projectile->on_death_explode)) {
        AddExplosionRows(rows, projectile->config_explosion, 95);
    }
    if (lightning && lightning->config_explosion.damage != 0.0f) {
        AddExplosionRows(rows, lightning->config_explosion, 107);
    }
    if (projectile) {
        AddTypedProjectileRows(rows, *projectile);
    }
    // Widens the gap between the projectile rows and the modifiers by raising the last step from 8
    // to 16. Without the size test, a card with no projectile rows would stretch the mana row that
    // CardRows pushed before.
    if (rows.size() > first) {
        rows.back().advance += 8.0f;
    }
}

// Lists only what the card changes: a field at its neutral value gives no row. Neutral is 0 for
// the added amounts and 1 for the speed multiplier, so a card that changes nothing adds no rows
// and no height.
void AddModifierRows(std::vector<TooltipRow>& rows, const ConfigGunActionInfo& a)
{
    const float m = Multiplier();
    // The cast drops the fraction before the sign is put on, so 2.7 is shown as 2 with its sign.
    auto with_sign = [](float v) { return FormatIntWithSign(static_cast<int32_t>(v)); };
    if (a.fire_rate_wait != 0) {
        rows.push_back(
            Row("fire_rate_wait", 155, "$inventory_mod_castdelay",
                TranslateWithParam("$inventory_seconds",
                                   AddPlusSign(FramesToSecondsText(static_cast<float>(a.fire_rate_wait))))));
    }
    if (a.reload_time != 0) {
        rows.push_back(
            Row("reload_time", 161, "$inventory_mod_rechargetime",
                TranslateWithParam("$inventory_seconds",
                                   AddPlusSign(FramesToSecondsText(static_cast<float>(a.reload_time))))));
    }
    if (a.bounces != 0) {
        rows.push_back(Row("bounces", 167, "$inventory_mod_bounces", FormatIntWithSign(a.bounces)));
    }
    // Shown as a factor with two decimals and not as a signed amount: 1.25 reads "x 1.25".
    if (a.speed_multiplier != 1.0f) {
        rows.push_back(
            Row("speed_multiplier", 173, "$inventory_mod_speed", "x " + FormatFixed(a.speed_multiplier, 2)));
    }
    if (a.explosion_radius != 0.0f) {
        rows.push_back(
            Row("explosion_radius", 179, "$inventory_mod_explosion_radius", with_sign(a.explosion_radius)));
    }
    if (a.spread_degrees != 0.0f) {
        rows.push_back(
            Row("spread_degrees", 185, "$inventory_mod_spread", Degrees(with_sign(a.spread_degrees))));
    }
    if (a.knockback_force != 0.0f) {
        rows.push_back(Row("knockback", 191, "$inventory_mod_knockback", with_sign(a.knockback_force)));
    }
    const struct
    {
        float value;
        const char* icon;
        uint64_t id;
        const char* label;
    } adds[] = {{a.damage_projectile_add, "damage_projectile", 197, "$inventory_mod_damage"},
                {a.damage_melee_add, "damage_melee", 203, "$inventory_mod_damage_melee"},
                {a.damage_electricity_add, "damage_electricity", 209, "$inventory_mod_damage_electric"},
                {a.damage_fire_add, "damage_fire", 215, "$inventory_mod_damage_fire"},
                {a.damage_explosion_add, "damage_explosion", 221, "$inventory_mod_damage_explosion"}};
    for (const auto& add : adds) {
        if (add.value != 0.0f) {
            rows.push_back(Row(add.icon, add.id, add.label, FormatHpValueWithSign(add.value, m)));
        }
    }
    if (a.damage_critical_chance != 0) {
        rows.push_back(Row("damage_critical_chance", 227, "$inventory_mod_critchance",
                           FormatIntWithSign(a.damage_critical_chance) + "%"));
    }
}

// The type is an index into the table, so the order of the keys must match the numbering of
// action_type; type 2 gives the modifier key. A number outside 0 to 7 gives an empty text instead
// of reading past the table.
const char* ActionTypeKey(int type)
{
    static const char* const keys[] = {
        "$inventory_actiontype_projectile", "$inventory_actiontype_staticprojectile",
        "$inventory_actiontype_modifier",   "$inventory_actiontype_drawmany",
        "$inventory_actiontype_material",   "$inventory_actiontype_other",
        "$inventory_actiontype_utility",    "$inventory_actiontype_passive"};
    return type >= 0 && type < 8 ? keys[type] : "";
}

} // namespace

int32_t CompareValues(float a, float b)
{
    // Equality is exact, without a tolerance. If either value is not a number, both tests fail and
    // the result is 2.
    return a < b ? 0 : (a == b ? 1 : 2);
}

kuvo::CColorFloat ComparisonColour(int32_t comparison)
{
    if (comparison == 0) {
        return {0.5f, 1.0f, 0.5f, 1.0f};
    }
    return comparison == 1 ? kuvo::CColorFloat{1.0f, 1.0f, 1.0f, 1.0f}
                           : kuvo::CColorFloat{1.0f, 0.5f, 0.5f, 1.0f};
}

std::string TranslateWithParam(const std::string& key, const std::string& parameter)
{
    std::string text = GuiTranslate(key);
    // Only the first "$0" is replaced, and a text without one comes back unchanged, with the
    // parameter dropped.
    const size_t at = text.find("$0");
    if (at != std::string::npos) {
        text.replace(at, 2, parameter);
    }
    return text;
}

// Gives an empty list when the wand has no ability component. Otherwise there are eight rows, plus
// one for charges when the wand has them. Colours come from the raw values and not from the
// printed ones: mana 100.4 against 100.2 prints 100 for both and is still green.
std::vector<TooltipRow> WandRows(ZEF::EntityManager& manager, ZEF::Entity* wand, ZEF::Entity* other)
{
    std::vector<TooltipRow> rows;
    const auto* a = manager.GetFirstComponentIncludingDisabled<AbilityComponent>(wand);
    const auto* b_found =
        other ? manager.GetFirstComponentIncludingDisabled<AbilityComponent>(other) : nullptr;
    if (!a) {
        return rows;
    }
    // Without an ability to compare with, every value compares with itself.
    const AbilityComponent& b = b_found ? *b_found : *a;
    // Must follow the same fallback as b, because the capacity is asked of the entity and not of
    // the component. Comparing the wand with itself makes each row white.
    ZEF::Entity* b_entity = b_found ? other : wand;
    const ConfigGun& ga = a->gun_config;
    const ConfigGun& gb = b.gun_config;
    // The flags compare as 0 and 1 with less being better, so a wand that does not shuffle is
    // green against one that does.
    rows.push_back(Compared(
        Row("gun_shuffle", 13, "$inventory_shuffle", ga.shuffle_deck_when_empty ? "$menu_yes" : "$menu_no"),
        ga.shuffle_deck_when_empty, gb.shuffle_deck_when_empty, true, "$inventory_shuffle_tooltip"));
    rows.front().before = 8.0f;
    rows.push_back(Compared(
        Row("gun_actions_per_round", 19, "$inventory_actionspercast", std::to_string(ga.actions_per_round)),
        static_cast<float>(ga.actions_per_round), static_cast<float>(gb.actions_per_round), false,
        "$inventory_actionspercast_tooltip"));
    rows.push_back(Compared(Row("fire_rate_wait", 25, "$inventory_castdelay",
                                Seconds(static_cast<float>(a->gunaction_config.fire_rate_wait))),
                            static_cast<float>(a->gunaction_config.fire_rate_wait),
                            static_cast<float>(b.gunaction_config.fire_rate_wait), true,
                            "$inventory_castdelay_tooltip"));
    rows.push_back(Compared(
        Row("gun_reload_time", 31, "$inventory_rechargetime", Seconds(static_cast<float>(ga.reload_time))),
        static_cast<float>(ga.reload_time), static_cast<float>(gb.reload_time), true,
        "$inventory_rechargetime_tooltip"));
    rows.push_back(
        Compared(Row("mana_max", 37, "$inventory_manamax", std::to_string(static_cast<int>(a->mana_max))),
                 a->mana_max, b.mana_max, false, "$inventory_manamax_tooltip"));
    rows.push_back(Compared(Row("mana_charge_speed", 43, "$inventory_manachargespeed",
                                std::to_string(static_cast<int>(a->mana_charge_speed))),
                            a->mana_charge_speed, b.mana_charge_speed, false,
                            "$inventory_manachargespeed_tooltip"));
    const int capacity = GetInventoryCapacity(manager, wand);
    rows.push_back(Compared(Row("gun_capacity", 49, "$inventory_capacity", std::to_string(capacity)),
                            static_cast<float>(capacity),
                            static_cast<float>(GetInventoryCapacity(manager, b_entity)), false,
                            "$inventory_capacity_tooltip"));
    rows.push_back(Compared(Row("spread_degrees", 55, "$inventory_spread",
                                Degrees(FormatFixed(a->gunaction_config.spread_degrees, 1))),
                            a->gunaction_config.spread_degrees, b.gunaction_config.spread_degrees, true,
                            "$inventory_spread_tooltip"));
    // This row does not go through Compared: it keeps the default white, and its explanation is
    // set by hand.
    if (a->max_charged_actions != 0) {
        TooltipRow charge =
            Row("gun_charge", 61, "$inventory_chargecapacity", std::to_string(a->max_charged_actions));
        charge.explanation = "$inventory_chargecapacity_tooltip";
        rows.push_back(charge);
    }
    return rows;
}

std::vector<TooltipRow> CardRows(ZEF::EntityManager& manager, ZEF::Entity* card)
{
    std::vector<TooltipRow> rows;
    const auto* action = manager.GetFirstComponentIncludingDisabled<ItemActionComponent>(card);
    const auto* item = manager.GetFirstComponentIncludingDisabled<ItemComponent>(card);
    std::string id = action ? action->action_id : "";
    // The action is looked up by its id in capitals. The unsigned char parameter matters, since
    // toupper is undefined for negative values other than EOF.
    std::transform(id.begin(), id.end(), id.begin(), [](unsigned char c) { return std::toupper(c); });
    // A card without an action component falls back to a default-built info, so the rows below can
    // be made without testing for null.
    const ConfigGunActionInfo info = action ? GetGunActionInfo(id) : ConfigGunActionInfo();
    rows.push_back(Row("action_type", 71, "$inventory_actiontype", ActionTypeKey(info.action_type)));
    rows.front().before = 8.0f;
    // A negative count gives no row, while 0 still shows that no uses are left.
    if (item && item->uses_remaining >= 0) {
        rows.push_back(Row("action_max_uses", 77, "$inventory_usesremaining",
                           std::to_string(item->uses_remaining), 16.0f));
    }
    rows.push_back(Row("reload_time", 83, "$inventory_manadrain",
                       std::to_string(static_cast<int>(info.action_mana_drain)), 16.0f));
    AddProjectileRows(rows, info.projectile_file);
    AddModifierRows(rows, info);
    return rows;
}

// Eight wand rows of step 8 with 8 before the first give 72, or 80 with the charge row. A card
// with just type, uses and mana gives 8 + 8 + 16 + 16 = 48.
float RowsHeight(const std::vector<TooltipRow>& rows)
{
    float height = 0.0f;
    for (const TooltipRow& row : rows) {
        height += row.before + row.advance;
    }
    return height;
}
