-- A found wand half a second after it was made: its kind, its numbers, its cards and the pictures it kept.
local wand = GetUpdatedEntityID()
-- Only the wands the run lays out by the start: a find of the caverns under it (the hall's spawn point)
-- is made in the same seconds, and is no wand of the run's.
local _, wand_y = EntityGetTransform(wand)
if wand_y > -60 then
    return
end
-- The ability is enabled only in hand: found among all the wand's components by its members.
local ability = nil
for _, component in ipairs(EntityGetAllComponents(wand) or {}) do
    if (ComponentGetMembers(component) or {}).use_gun_script ~= nil then
        ability = component
    end
end
local function value(member)
    return tostring(ComponentGetValue(ability, member))
end
local function gun(member)
    return tostring(ComponentObjectGetValue(ability, "gun_config", member))
end
local function action(member)
    return tostring(ComponentObjectGetValue(ability, "gunaction_config", member))
end
local looks = {}
for _, component in ipairs(EntityGetAllComponents(wand) or {}) do
    local image = (ComponentGetMembers(component) or {}).image_file
    if image ~= nil and string.find(image, "data/entities/items/wand_", 1, true) == 1 then
        looks[image] = true
    end
end
local level = 1
local storage = EntityGetFirstComponent(wand, "VariableStorageComponent")
if storage ~= nil then
    level = ComponentGetValueInt(storage, "value_int")
end
local kept = {}
for image in pairs(looks) do
    kept[#kept + 1] = image
end
table.sort(kept)
print("scenario found wand of level " .. level .. " " .. value("ui_name") .. " mana " .. value("mana_max")
    .. " recharge " .. value("mana_charge_speed") .. " capacity " .. gun("deck_capacity")
    .. " casts " .. gun("actions_per_round") .. " reload " .. gun("reload_time") .. " delay " .. action("fire_rate_wait")
    .. " spread " .. action("spread_degrees") .. " cards " .. #(EntityGetAllChildren(wand) or {})
    .. " looks " .. table.concat(kept, ","))
