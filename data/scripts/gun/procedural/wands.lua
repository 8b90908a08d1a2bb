-- The wand table: the kinds of wand that chests, shops, card spots and wand hunters hand out. Each kind
-- gives the ranges its numbers are drawn from (capacity in cards, mana, mana recharge a second, reload and
-- cast delay in frames, spread in degrees, cards cast at once), the levels it appears from and its odds
-- there, whether it shuffles its cards at every reload, and the mix of card types it is dealt.
dofile("data/scripts/gun/gun_actions.lua")

WAND_KINDS = {
    {
        look = "twig", name = "$item_wand_twig", min_level = 0, odds = 10,
        capacity = { 2, 3 }, mana = { 80, 120 }, recharge = { 25, 40 }, reload = { 20, 30 },
        cast_delay = { 8, 14 }, spread = { 0, 3 }, casts = { 1, 1 }, shuffle = false,
        deal = { ACTION_TYPE_PROJECTILE, ACTION_TYPE_PROJECTILE, ACTION_TYPE_MODIFIER },
    },
    {
        look = "needle", name = "$item_wand_needle", min_level = 0, odds = 6,
        capacity = { 3, 4 }, mana = { 100, 150 }, recharge = { 60, 80 }, reload = { 4, 10 },
        cast_delay = { 2, 5 }, spread = { 0, 0 }, casts = { 1, 1 }, shuffle = false,
        deal = { ACTION_TYPE_PROJECTILE, ACTION_TYPE_MODIFIER, ACTION_TYPE_PROJECTILE, ACTION_TYPE_PASSIVE },
    },
    {
        look = "staff", name = "$item_wand_staff", min_level = 1, odds = 6,
        capacity = { 6, 8 }, mana = { 250, 350 }, recharge = { 50, 70 }, reload = { 30, 50 },
        cast_delay = { 10, 16 }, spread = { 2, 5 }, casts = { 1, 1 }, shuffle = false,
        deal = { ACTION_TYPE_PROJECTILE, ACTION_TYPE_STATIC_PROJECTILE, ACTION_TYPE_MODIFIER,
            ACTION_TYPE_PROJECTILE, ACTION_TYPE_UTILITY, ACTION_TYPE_MATERIAL, ACTION_TYPE_PROJECTILE },
    },
    {
        look = "forked", name = "$item_wand_forked", min_level = 1, odds = 5,
        capacity = { 4, 6 }, mana = { 150, 200 }, recharge = { 40, 60 }, reload = { 40, 60 },
        cast_delay = { 12, 18 }, spread = { 8, 15 }, casts = { 2, 2 }, shuffle = true,
        deal = { ACTION_TYPE_DRAW_MANY, ACTION_TYPE_PROJECTILE, ACTION_TYPE_PROJECTILE, ACTION_TYPE_MODIFIER,
            ACTION_TYPE_PROJECTILE },
    },
    {
        look = "burst", name = "$item_wand_burst", min_level = 2, odds = 4,
        capacity = { 5, 7 }, mana = { 300, 400 }, recharge = { 80, 100 }, reload = { 60, 80 },
        cast_delay = { 20, 30 }, spread = { 4, 6 }, casts = { 3, 3 }, shuffle = false,
        deal = { ACTION_TYPE_PROJECTILE, ACTION_TYPE_MODIFIER, ACTION_TYPE_PROJECTILE, ACTION_TYPE_OTHER,
            ACTION_TYPE_PROJECTILE, ACTION_TYPE_DRAW_MANY },
    },
}

local function draw(range)
    return Random(range[1], range[2])
end

-- A kind for the level, weighted by the odds of the kinds that appear there.
local function pick_kind(level)
    local total = 0
    for _, kind in ipairs(WAND_KINDS) do
        total = total + (kind.min_level <= level and kind.odds or 0)
    end
    local roll = Random(1, total)
    for _, kind in ipairs(WAND_KINDS) do
        if kind.min_level <= level then
            roll = roll - kind.odds
            if roll <= 0 then
                return kind
            end
        end
    end
    return WAND_KINDS[1]
end

-- The kind's numbers into the wand's ability.
local function set_numbers(ability, kind, capacity)
    local mana = draw(kind.mana)
    ComponentSetValue(ability, "ui_name", kind.name)
    ComponentSetValue(ability, "sprite_file", "data/entities/items/wand_" .. kind.look .. ".png")
    ComponentSetValue(ability, "mana_max", tostring(mana))
    ComponentSetValue(ability, "mana", tostring(mana))
    ComponentSetValue(ability, "mana_charge_speed", tostring(draw(kind.recharge)))
    ComponentObjectSetValue(ability, "gun_config", "deck_capacity", tostring(capacity))
    ComponentObjectSetValue(ability, "gun_config", "actions_per_round", tostring(draw(kind.casts)))
    ComponentObjectSetValue(ability, "gun_config", "reload_time", tostring(draw(kind.reload)))
    ComponentObjectSetValue(ability, "gun_config", "shuffle_deck_when_empty", kind.shuffle and "1" or "0")
    ComponentObjectSetValue(ability, "gunaction_config", "fire_rate_wait", tostring(draw(kind.cast_delay)))
    ComponentObjectSetValue(ability, "gunaction_config", "spread_degrees", tostring(draw(kind.spread)))
end

-- Only the kind's own pictures stay (the others are found by their pictures, enabled or not).
local function keep_look(wand, kind)
    local own = "data/entities/items/wand_" .. kind.look .. ".png"
    for _, component in ipairs(EntityGetAllComponents(wand) or {}) do
        local members = ComponentGetMembers(component) or {}
        local image = members.image_file
        if image ~= nil and image ~= own and string.find(image, "data/entities/items/wand_", 1, true) == 1 then
            EntityRemoveComponent(wand, component)
        end
    end
end

-- Cards of the kind's mix, drawn for the level at the wand's place, one slot after the other behind the
-- spark bolt the wand holds first; a slot whose type has no card at the level is left empty.
local function deal_cards(wand, kind, capacity, level, x, y)
    local count = math.min(capacity, #kind.deal + 1)
    for i = 2, count do
        local action_id = GetRandomActionWithType(x, y, level, kind.deal[i - 1], i)
        local card = action_id ~= nil and action_id ~= "" and CreateItemActionEntity(action_id, x, y) or 0
        if card ~= 0 then
            EntitySetComponentsWithTagEnabled(card, "enabled_in_world", false)
            EntityAddChild(wand, card)
            local item = EntityGetFirstComponent(card, "ItemComponent")
            if item ~= nil then
                ComponentSetValueVector2(item, "inventory_slot", 0, i - 1)
            end
        end
    end
end

-- The wand's ability, enabled only in hand: a wand made lying in the world or in a chest's loot has it
-- disabled, where the lookup of enabled components does not find it, so it is found among all the
-- wand's components by the member only an ability has.
local function wand_ability(wand)
    for _, component in ipairs(EntityGetAllComponents(wand) or {}) do
        if (ComponentGetMembers(component) or {}).use_gun_script ~= nil then
            return component
        end
    end
    return nil
end

-- Makes the wand a wand of the table for the level; the same place and world give the same wand.
function generate_wand(wand, level)
    local x, y = EntityGetTransform(wand)
    SetRandomSeed(x + 91, y + 7)
    local kind = pick_kind(level)
    local capacity = draw(kind.capacity)
    local ability = wand_ability(wand)
    if ability == nil then
        return
    end
    set_numbers(ability, kind, capacity)
    keep_look(wand, kind)
    deal_cards(wand, kind, capacity, level, x, y)
end
