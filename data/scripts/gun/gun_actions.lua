-- The actions of our wands, shared by the gun script and the action-collection script. Each action names
-- its card icon, its projectile file and the mana it drains; the action record's members are listed in
-- the order the engine reads them, so that one call hands a whole record over.

ACTION_TYPE_PROJECTILE = 0

ACTION_MEMBERS = {
    "action_id", "action_name", "action_description", "action_sprite_filename",
    "action_unidentified_sprite_filename", "action_type", "action_spawn_level", "action_spawn_probability",
    "action_spawn_requires_flag", "action_max_uses", "custom_xml_file", "action_mana_drain",
    "action_is_dangerous_blast", "action_draw_many_count", "state_shuffled", "state_cards_drawn",
    "state_discarded_action", "state_destroyed_action", "fire_rate_wait", "speed_multiplier",
    "child_speed_multiplier", "dampening", "explosion_radius", "spread_degrees", "pattern_degrees",
    "screenshake", "recoil", "damage_melee_add", "damage_projectile_add", "damage_electricity_add",
    "damage_fire_add", "damage_explosion_add", "damage_critical_chance", "damage_critical_multiplier",
    "explosion_damage_to_materials", "knockback_force", "reload_time", "lightning_count", "material",
    "material_amount", "trail_material", "trail_material_amount", "bounces", "gravity", "light",
    "blood_count_multiplier", "gore_particles", "ragdoll_fx", "friendly_fire", "physics_impulse_coeff",
    "sprite", "extra_entities", "game_effect_entities", "sound_loop_tag", "projectile_file",
}

actions = {
    {
        id = "LIGHT_BULLET",
        action_name = "$action_light_bullet",
        action_description = "$actiondesc_light_bullet",
        action_sprite_filename = "data/ui_gfx/gun_actions/light_bullet.png",
        action_type = ACTION_TYPE_PROJECTILE,
        spawn_level = "0,1,2",
        spawn_probability = "1,1,1",
        action_mana_drain = 12, fire_rate_wait = 8, screenshake = 0.5,
        projectile_file = "data/entities/projectiles/deck/light_bullet.xml",
    },
    {
        id = "DIGGER",
        action_name = "$action_digger", action_description = "$actiondesc_digger",
        action_sprite_filename = "data/ui_gfx/gun_actions/digger.png",
        action_type = ACTION_TYPE_PROJECTILE,
        spawn_level = "0,1",
        spawn_probability = "1,0.5",
        action_mana_drain = 20, fire_rate_wait = 10,
        projectile_file = "data/entities/projectiles/deck/digger.xml",
    },
    {
        id = "EMBER_BOMB",
        action_name = "$action_ember_bomb", action_description = "$actiondesc_ember_bomb",
        action_sprite_filename = "data/ui_gfx/gun_actions/ember_bomb.png",
        action_type = ACTION_TYPE_PROJECTILE,
        spawn_level = "1,2",
        spawn_probability = "0.5,1",
        action_max_uses = 15, action_mana_drain = 30, fire_rate_wait = 30, screenshake = 2,
        projectile_file = "data/entities/projectiles/deck/ember_bomb.xml",
    },
    {
        id = "HOMING_SHOOTER",
        action_name = "$action_homing_shooter",
        action_description = "$actiondesc_homing_shooter",
        action_sprite_filename = "data/ui_gfx/gun_actions/homing_shooter.png",
        action_type = ACTION_TYPE_PROJECTILE,
        spawn_level = "2",
        spawn_probability = "0.5",
        action_mana_drain = 20, fire_rate_wait = 12,
        projectile_file = "data/entities/projectiles/deck/homing.xml",
    },
    {
        id = "TELEPORT_BOLT",
        action_name = "$action_teleport_bolt",
        action_description = "$actiondesc_teleport_bolt",
        action_sprite_filename = "data/ui_gfx/gun_actions/teleport_bolt.png",
        action_type = ACTION_TYPE_PROJECTILE,
        spawn_level = "1,2",
        spawn_probability = "0.5,0.5",
        action_mana_drain = 40, fire_rate_wait = 20,
        projectile_file = "data/entities/projectiles/deck/teleport_bolt.xml",
    },
    {
        id = "ARC_BOLT",
        action_name = "$action_arc_bolt", action_description = "$actiondesc_arc_bolt",
        action_sprite_filename = "data/ui_gfx/gun_actions/arc_bolt.png",
        action_type = ACTION_TYPE_PROJECTILE,
        spawn_level = "1,2",
        spawn_probability = "0.7,1",
        action_mana_drain = 25, fire_rate_wait = 14, screenshake = 1,
        projectile_file = "data/entities/projectiles/deck/arc_bolt.xml",
    },
    {
        id = "SAND_SPRAY",
        action_name = "$action_sand_spray", action_description = "$actiondesc_sand_spray",
        action_sprite_filename = "data/ui_gfx/gun_actions/sand_spray.png",
        action_type = ACTION_TYPE_PROJECTILE,
        spawn_level = "1,2",
        spawn_probability = "0.6,0.4",
        action_mana_drain = 15, fire_rate_wait = 6,
        projectile_file = "data/entities/projectiles/deck/sand_spray.xml",
    },
}

-- The members whose table field has a shorter name: the gun-actions tool rewrites the "spawn_level =" and
-- "spawn_probability =" lines of the action named by the "id =" line before them.
local ACTION_FIELDS = {
    action_id = "id", action_spawn_level = "spawn_level", action_spawn_probability = "spawn_probability",
}

-- The defaults the engine gives members a record leaves out.
local ACTION_DEFAULTS = {
    action_unidentified_sprite_filename = "data/ui_gfx/gun_actions/unidentified.png",
    action_max_uses = -1, action_mana_drain = 10, speed_multiplier = 1, child_speed_multiplier = 1,
    dampening = 1, blood_count_multiplier = 1,
}

-- The 55 arguments of an action record, holes filled with the defaults.
function action_arguments(action)
    local arguments = {}
    for i, name in ipairs(ACTION_MEMBERS) do
        local value = action[ACTION_FIELDS[name] or name]
        if value == nil then
            value = ACTION_DEFAULTS[name]
        end
        arguments[i] = value
    end
    return arguments
end

function find_action(id)
    for _, action in ipairs(actions) do
        if action.id == id then
            return action
        end
    end
    return nil
end
