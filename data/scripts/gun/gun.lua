-- Our deck rules. A wand's cards are drawn in wand order, actions_per_round at a time, and every card
-- drawn pays its mana and adds its values to the shot:
-- - a projectile (or static projectile, material spray, utility with a file) adds its entity to the shot;
--   a trigger card's entity carries a payload: the next cards of the deck, cast where the trigger fires
--   (when it hits the world, when its timer runs out, when it dies), with values of their own;
-- - a modifier or a material coating changes every projectile of the shot and draws the next card;
-- - a multicast draws action_draw_many_count cards in its place;
-- - an echo plays the card before it in the wand again, a recall the wand's first card;
-- - a passive is never drawn: it works on every shot while it sits in the wand.
-- When a draw runs past the last card it wraps to the first one (once a shot) and the wand reloads after
-- the shot; it reloads too when the shot took the last card. A card the mana cannot pay for is not played
-- and ends the draw; a card whose uses are spent is passed over. A wand that shuffles deals its cards anew
-- at every reload, from a generator of its own (the same shots give the same order).
dofile("data/scripts/gun/gun_actions.lua")
dofile("data/scripts/gun/gun_extra_modifiers.lua")

local deck = {}
local passives = {}
local next_card = 1
local gun = { actions_per_round = 1, shuffle_deck_when_empty = false, reload_time = 40, deck_capacity = 2 }
local wand_values = {}
local mana = 0
local start_mana = 0
local shot = nil
local shuffle_state = 1

-- Members whose values multiply; strings a later card replaces; lists a later card extends.
local MULTIPLIED = { speed_multiplier = true, child_speed_multiplier = true, dampening = true,
    blood_count_multiplier = true }
local REPLACED = { material = true, trail_material = true, sprite = true, sound_loop_tag = true }
local LISTED = { extra_entities = true, game_effect_entities = true }
-- Members that name the card rather than change the shot.
local IDENTITY = { action_id = true, action_name = true, action_description = true,
    action_sprite_filename = true, action_unidentified_sprite_filename = true, action_type = true,
    action_spawn_level = true, action_spawn_probability = true, action_spawn_requires_flag = true,
    action_max_uses = true, custom_xml_file = true, action_mana_drain = true, action_draw_many_count = true,
    projectile_file = true }

function ConfigGun_ReadToLua(actions_per_round, shuffle_deck_when_empty, reload_time, deck_capacity)
    gun = {
        actions_per_round = actions_per_round,
        shuffle_deck_when_empty = shuffle_deck_when_empty,
        reload_time = reload_time,
        deck_capacity = deck_capacity,
    }
end

-- The wand's own values start every shot.
function ConfigGunActionInfo_ReadToLua(...)
    local values = { ... }
    wand_values = {}
    for i, name in ipairs(ACTION_MEMBERS) do
        if not IDENTITY[name] then
            wand_values[name] = values[i]
        end
    end
end

function _clear_deck(holder_is_player)
    deck = {}
    passives = {}
    next_card = 1
end

function _set_gun() end

function _set_gun2() end

function _add_card_to_deck(action_id, item_uid, uses_remaining, identified)
    local card = { id = action_id, uid = item_uid, uses = uses_remaining }
    table.insert(deck, card)
    local action = find_action(action_id)
    if action ~= nil and action.action_type == ACTION_TYPE_PASSIVE then
        table.insert(passives, action)
    end
end

-- A card that recharged tells its new use count.
function _change_action_uses_remaining(item_uid, uses_remaining)
    for _, card in ipairs(deck) do
        if card.uid == item_uid then
            card.uses = uses_remaining
        end
    end
end

-- [SECTION] The values of a shot

-- The value a member has when neither the wand nor a card gives one.
local TEXT_MEMBERS = { material = true, trail_material = true, sprite = true, extra_entities = true,
    game_effect_entities = true, sound_loop_tag = true }
local FLAG_MEMBERS = { action_is_dangerous_blast = true, state_shuffled = true, state_discarded_action = true,
    state_destroyed_action = true, friendly_fire = true }
local DEFAULTS = action_arguments({})

local function default_value(i, name)
    if DEFAULTS[i] ~= nil then
        return DEFAULTS[i]
    elseif TEXT_MEMBERS[name] then
        return ""
    elseif FLAG_MEMBERS[name] then
        return false
    end
    return 0
end

-- A fresh set of values: the wand's own for the shot itself, the plain defaults for a payload.
local function new_values(from_wand)
    local values = {}
    for i, name in ipairs(ACTION_MEMBERS) do
        if not IDENTITY[name] then
            local value = from_wand and wand_values[name] or nil
            if value == nil then
                value = default_value(i, name)
            end
            values[name] = value
        end
    end
    return values
end

-- Adds what a card carries to a set of values.
local function add_card_values(values, action)
    for name, value in pairs(action) do
        if values[name] ~= nil and not IDENTITY[name] then
            if MULTIPLIED[name] then
                values[name] = values[name] * value
            elseif REPLACED[name] then
                values[name] = value
            elseif LISTED[name] then
                values[name] = values[name] == "" and value or (values[name] .. "," .. value)
            elseif type(value) == "boolean" then
                values[name] = values[name] or value
            elseif type(value) == "number" then
                values[name] = values[name] + value
            end
        end
    end
end

-- One level of a shot: its values and the last projectile card played in it.
local function new_level(from_wand)
    return { values = new_values(from_wand), last_action = nil, projectiles = 0 }
end

-- Hands a level's values to the projectiles begun in it.
local function configure_level(level)
    if level.last_action == nil then
        return
    end
    local record = {}
    for name, value in pairs(level.values) do
        record[name] = value
    end
    for _, name in ipairs({ "action_id", "action_name", "action_description", "action_sprite_filename",
        "action_type", "action_mana_drain", "projectile_file" }) do
        record[name] = level.last_action[name]
    end
    record.id = level.last_action.id
    record.spawn_level = level.last_action.spawn_level
    record.spawn_probability = level.last_action.spawn_probability
    record.spread_degrees = math.max(0, record.spread_degrees)
    record.fire_rate_wait = math.max(0, record.fire_rate_wait)
    RegisterGunAction(unpack(action_arguments(record), 1, #ACTION_MEMBERS))
    SetProjectileConfigs()
end

local function new_shot()
    local top = new_level(true)
    for _, action in ipairs(passives) do
        add_card_values(top.values, action)
    end
    return { top = top, level = top, wrapped = false, card_index = nil, mana_refund = 0 }
end

function _start_shot(current_mana)
    mana = current_mana
    start_mana = current_mana
    shot = new_shot()
    for _, action in ipairs(passives) do
        shot.mana_refund = shot.mana_refund + (action.mana_refund or 0)
    end
end

function _add_extra_modifier_to_shot(name)
    if shot == nil then
        shot = new_shot()
    end
    local modifier = extra_modifiers[name]
    if modifier ~= nil then
        modifier(shot.top.values)
    end
end

-- [SECTION] Drawing and playing

local draw_one

-- A card of limited uses (above 0; -1 is unlimited) spends one and tells the engine, which shows the
-- card used up when it reaches 0.
function spend_use(card)
    if card.uses ~= nil and card.uses > 0 then
        card.uses = card.uses - 1
        ActionUsesRemainingChanged(card.uid, card.uses)
    end
end

local function cast_payload(action)
    local outer = shot.level
    local payload = new_level(false)
    shot.level = payload
    for _ = 1, action.payload or 1 do
        if not draw_one() then
            break
        end
    end
    configure_level(payload)
    shot.level = outer
end

local function play_projectile(action)
    BeginProjectile(action.projectile_file)
    if action.trigger == "hit_world" then
        BeginTriggerHitWorld()
    elseif action.trigger == "timer" then
        BeginTriggerTimer(action.trigger_frames or 20)
    elseif action.trigger == "death" then
        BeginTriggerDeath()
    end
    if action.trigger ~= nil then
        cast_payload(action)
        EndTrigger()
    end
    EndProjectile()
    shot.level.last_action = action
    shot.level.projectiles = shot.level.projectiles + 1
end

function play_action(action)
    OnActionPlayed(action.id)
    LogAction(action.action_name)
    add_card_values(shot.level.values, action)
    if action.mana_refund ~= nil then
        mana = math.min(start_mana, mana + action.mana_refund)
    end
    -- A word card speaks its words for the engine to run when the wand fires, and casts the next card.
    if action.words ~= nil then
        for _, word in ipairs(action.words) do
            BaabInstruction(word)
        end
        draw_one()
    elseif action.projectile_file ~= nil then
        play_projectile(action)
    elseif action.action_type == ACTION_TYPE_DRAW_MANY then
        for _ = 1, action.action_draw_many_count do
            if not draw_one() then
                break
            end
        end
    elseif action.echo then
        local before = shot.card_index and deck[shot.card_index - 1]
        local previous = before and find_action(before.id)
        if previous ~= nil and not previous.echo and not previous.recall and
            previous.action_type ~= ACTION_TYPE_PASSIVE then
            play_action(previous)
        end
    elseif action.recall then
        local first = deck[1] and find_action(deck[1].id)
        if first ~= nil and not first.recall and first.action_type ~= ACTION_TYPE_PASSIVE then
            play_action(first)
        end
    elseif action.action_type == ACTION_TYPE_MODIFIER or action.action_type == ACTION_TYPE_MATERIAL then
        draw_one()
    end
end

function _play_permanent_card(action_id)
    local action = find_action(action_id)
    if action ~= nil then
        play_action(action)
    end
end

-- Wraps the draw to the first card, once a shot; false when it wrapped already.
local function wrap()
    if shot.wrapped or #deck == 0 then
        return false
    end
    shot.wrapped = true
    next_card = 1
    return true
end

-- Draws and plays the next playable card; false when the draw must end.
draw_one = function()
    for _ = 1, 2 * #deck do
        if next_card > #deck and not wrap() then
            return false
        end
        local card = deck[next_card]
        local action = find_action(card.id)
        next_card = next_card + 1
        local playable = action ~= nil and card.uses ~= 0 and action.action_type ~= ACTION_TYPE_PASSIVE
        if playable then
            if mana < action.action_mana_drain then
                OnNotEnoughManaForAction()
                next_card = next_card - 1
                return false
            end
            mana = mana - action.action_mana_drain
            spend_use(card)
            shot.card_index = next_card - 1
            play_action(action)
            return true
        end
    end
    return false
end

-- The wand deals its cards anew: a small generator of the wand's own, so no world draw is taken.
local function shuffle_deck()
    for i = #deck, 2, -1 do
        shuffle_state = (shuffle_state * 1103515245 + 12345) % 2147483648
        local j = 1 + shuffle_state % i
        deck[i], deck[j] = deck[j], deck[i]
    end
end

function _draw_actions_for_shot(fire_at_once)
    if shot == nil then
        shot = new_shot()
    end
    for _ = 1, gun.actions_per_round do
        if not draw_one() then
            break
        end
    end
    configure_level(shot.top)
    RegisterGunShotEffects(math.max(0, shot.top.values.recoil))
    if (shot.wrapped or next_card > #deck) and #deck > 0 then
        next_card = 1
        if gun.shuffle_deck_when_empty then
            shuffle_deck()
        end
        local reload = gun.reload_time + shot.top.values.reload_time
        if reload > 0 then
            StartReload(reload)
        end
    end
end

function _handle_reload()
    if shot ~= nil then
        mana = math.min(start_mana, mana + shot.mana_refund)
    end
    shot = nil
    return mana
end

function _get_gun_slot_durability_default(deck_capacity)
    return -1
end
