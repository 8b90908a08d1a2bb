-- A found wand's first frame: the wand generator makes it a wand of the table for its level.
dofile("data/scripts/gun/procedural/wands.lua")

local wand = GetUpdatedEntityID()
local level = 1
local storage = EntityGetFirstComponent(wand, "VariableStorageComponent")
if storage ~= nil then
    level = ComponentGetValueInt(storage, "value_int")
end
generate_wand(wand, level)
