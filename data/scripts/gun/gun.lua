-- Our deck rules. A wand's cards are drawn in order, actions_per_round at a time; each card played spends
-- its mana and adds its projectile to the shot. When the last card has been drawn the wand reloads and
-- the next shot starts from the top again. A card the mana cannot pay for is not played and ends the draw;
-- a card whose uses are spent is passed over.
dofile("data/scripts/gun/gun_actions.lua")
dofile("data/scripts/gun/gun_extra_modifiers.lua")

local deck = {}
local next_card = 1
local gun = { actions_per_round = 1, shuffle_deck_when_empty = false, reload_time = 40, deck_capacity = 2 }
local wand_fire_rate_wait = 0
local mana = 0
local shot = nil

function ConfigGun_ReadToLua(actions_per_round, shuffle_deck_when_empty, reload_time, deck_capacity)
    gun = {
        actions_per_round = actions_per_round,
        shuffle_deck_when_empty = shuffle_deck_when_empty,
        reload_time = reload_time,
        deck_capacity = deck_capacity,
    }
end

function ConfigGunActionInfo_ReadToLua(...)
    local values = { ... }
    for i, name in ipairs(ACTION_MEMBERS) do
        if name == "fire_rate_wait" then
            wand_fire_rate_wait = values[i] or 0
        end
    end
end

function _clear_deck(holder_is_player)
    deck = {}
    next_card = 1
end

function _set_gun() end

function _set_gun2() end

function _add_card_to_deck(action_id, item_uid, uses_remaining, identified)
    table.insert(deck, { id = action_id, uid = item_uid, uses = uses_remaining })
end

-- A card that recharged tells its new use count.
function _change_action_uses_remaining(item_uid, uses_remaining)
    for _, card in ipairs(deck) do
        if card.uid == item_uid then
            card.uses = uses_remaining
        end
    end
end

function _play_permanent_card(action_id)
    local action = find_action(action_id)
    if action ~= nil then
        play_action(action)
    end
end

-- The values of the whole shot: the wand's own, then what modifiers and cards add.
local function new_shot()
    return {
        fire_rate_wait = wand_fire_rate_wait, spread_degrees = 0, speed_multiplier = 1, screenshake = 0,
        projectiles = 0,
    }
end

function _start_shot(current_mana)
    mana = current_mana
    shot = new_shot()
end

function _add_extra_modifier_to_shot(name)
    if shot == nil then
        shot = new_shot()
    end
    local modifier = extra_modifiers[name]
    if modifier ~= nil then
        modifier(shot)
    end
end

function play_action(action)
    OnActionPlayed(action.id)
    LogAction(action.action_name)
    shot.fire_rate_wait = shot.fire_rate_wait + (action.fire_rate_wait or 0)
    shot.screenshake = shot.screenshake + (action.screenshake or 0)
    shot.last_action = action
    if action.projectile_file ~= nil then
        BeginProjectile(action.projectile_file)
        EndProjectile()
        shot.projectiles = shot.projectiles + 1
    end
end

-- A card of limited uses (above 0; -1 is unlimited) spends one and tells the engine, which shows the
-- card used up when it reaches 0.
function spend_use(card)
    if card.uses ~= nil and card.uses > 0 then
        card.uses = card.uses - 1
        ActionUsesRemainingChanged(card.uid, card.uses)
    end
end

-- Hands the shot's values to every projectile of the shot.
local function configure_shot()
    local values = action_arguments(shot.last_action)
    local record = {}
    for i, name in ipairs(ACTION_MEMBERS) do
        record[name] = values[i]
    end
    record.fire_rate_wait = shot.fire_rate_wait
    record.spread_degrees = shot.spread_degrees
    record.speed_multiplier = shot.speed_multiplier
    record.screenshake = shot.screenshake
    RegisterGunAction(unpack(action_arguments(record), 1, #ACTION_MEMBERS))
    SetProjectileConfigs()
end

function _draw_actions_for_shot(fire_at_once)
    if shot == nil then
        shot = new_shot()
    end
    for _ = 1, gun.actions_per_round do
        if next_card > #deck then
            break
        end
        local card = deck[next_card]
        local action = find_action(card.id)
        if action == nil or card.uses == 0 then
            next_card = next_card + 1
        elseif mana < action.action_mana_drain then
            OnNotEnoughManaForAction()
            break
        else
            mana = mana - action.action_mana_drain
            next_card = next_card + 1
            spend_use(card)
            play_action(action)
        end
    end
    if shot.last_action ~= nil then
        configure_shot()
    end
    if next_card > #deck and #deck > 0 then
        next_card = 1
        StartReload(gun.reload_time)
    end
end

function _handle_reload()
    shot = nil
    return mana
end

function _get_gun_slot_durability_default(deck_capacity)
    return -1
end
