// The weapon, projectile, item, inventory, damage, effect, creature, sprite and world-state component
// types: registered by name, with their saved members in declaration order, their defaults and the saved
// forms of their nested records and special members.

#include "component_framework/entity_manager.h"
#include "components/creatures/animal_ai_component.h"
#include "components/creatures/genome_data_component.h"
#include "components/damage/area_damage_component.h"
#include "components/damage/damage_model_component.h"
#include "components/damage/damage_nearby_entities_component.h"
#include "components/damage/die_if_speed_below_component.h"
#include "components/damage/energy_shield_component.h"
#include "components/damage/lifetime_component.h"
#include "components/damage/physics_body_collision_damage_component.h"
#include "components/explosions/explode_on_damage_component.h"
#include "components/explosions/explosion_component.h"
#include "components/explosions/game_area_effect_component.h"
#include "components/explosions/game_effect_component.h"
#include "components/explosions/hit_effect_component.h"
#include "components/items/book_component.h"
#include "components/items/inventory2_component.h"
#include "components/items/inventory_component.h"
#include "components/items/inventory_gui_component.h"
#include "components/items/item_action_component.h"
#include "components/items/item_alchemy_component.h"
#include "components/items/item_chest_component.h"
#include "components/items/item_component.h"
#include "components/items/item_cost_component.h"
#include "components/items/item_pick_upper_component.h"
#include "components/items/item_recharge_near_ground_component.h"
#include "components/items/item_stash_component.h"
#include "components/items/material_inventory_component.h"
#include "components/items/orb_component.h"
#include "components/items/potion_component.h"
#include "components/items/ui_icon_component.h"
#include "components/items/ui_info_component.h"
#include "components/material_interaction/material_sucker_component.h"
#include "components/path_finding/path_finding_component.h"
#include "components/projectiles/hitbox_component.h"
#include "components/projectiles/homing_component.h"
#include "components/projectiles/shot_effect_component.h"
#include "components/projectiles/teleport_projectile_component.h"
#include "components/sprites/sprite_component.h"
#include "components/sprites/sprite_stains_component.h"
#include "components/wands/ability_component.h"
#include "components/wands/drone_launcher_component.h"
#include "components/wands/gun_component.h"
#include "components/wands/verlet_weapon_component.h"
#include "components/world_props/world_state_component.h"
#include "gameplay/component_xml_support.h"
#include "grid/cells/cell_factory.h"
#include "reflection/serializer.h"
#include "reflection/xml_archive.h"
#include "utils/xml/xml_node.h"

#include <gtest/gtest.h>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace {

} // namespace

// Checks the registration and saved form of 49 component types through one table. A type's list
// stands for what a save keeps, so a member that is added, removed, renamed or moved in a
// component needs the same change here.
TEST(DeclaredComponentsB, RegisterWithTheirSavedMembersInOrder)
{
    // Each entry pairs a registered type name with the names of its saved members, in declaration
    // order. Run-time members are left out, and an m prefix does not tell the two apart:
    // AbilityComponent lists mChargeCount, while its mReloadFramesLeft is missing because it is
    // not saved. An empty list, as for GunComponent, still requires the type to be registered. The
    // strings must match the member names letter for letter, since these names also appear in the
    // XML form.
    const std::pair<const char*, std::vector<std::string>> cases[] = {
        {"AbilityComponent",
         {"cooldown_frames",
          "entity_file",
          "sprite_file",
          "entity_count",
          "never_reload",
          "reload_time_frames",
          "mana",
          "mana_max",
          "mana_charge_speed",
          "rotate_in_hand",
          "rotate_in_hand_amount",
          "rotate_hand_amount",
          "fast_projectile",
          "swim_propel_amount",
          "max_charged_actions",
          "charge_wait_frames",
          "item_recoil_recovery_speed",
          "item_recoil_max",
          "item_recoil_offset_coeff",
          "item_recoil_rotation_coeff",
          "base_item_file",
          "use_entity_file_as_projectile_info_proxy",
          "shooting_reduces_amount_in_inventory",
          "throw_as_item",
          "simulate_throw_as_item",
          "max_amount_in_inventory",
          "amount_in_inventory",
          "drop_as_item_on_death",
          "ui_name",
          "use_gun_script",
          "is_toviks_gun",
          "gun_config",
          "gunaction_config",
          "add_these_child_actions",
          "current_slot_durability",
          "slot_consumption_function",
          "mChargeCount",
          "mIsInitialized"}},
        {"AnimalAIComponent",
         {"ai_state",
          "ai_state_timer",
          "preferred_job",
          "escape_if_damaged_probability",
          "eye_offset_x",
          "eye_offset_y",
          "attack_only_if_attacked",
          "dont_counter_attack_own_herd",
          "creature_detection_range_x",
          "creature_detection_range_y",
          "creature_detection_angular_range_deg",
          "creature_detection_check_every_x_frames",
          "max_distance_to_cam_to_start_hunting",
          "pathfinding_max_depth_no_target",
          "pathfinding_max_depth_has_target",
          "aggressiveness_min",
          "aggressiveness_max",
          "attack_melee_enabled",
          "attack_dash_enabled",
          "attack_landing_ranged_enabled",
          "attack_ranged_enabled",
          "attack_knockback_multiplier",
          "is_static_turret",
          "attack_melee_max_distance",
          "attack_melee_action_frame",
          "attack_melee_frames_between",
          "attack_melee_damage_min",
          "attack_melee_damage_max",
          "attack_melee_impulse_vector_x",
          "attack_melee_impulse_vector_y",
          "attack_melee_impulse_multiplier",
          "attack_melee_offset_x",
          "attack_melee_offset_y",
          "attack_melee_finish_enabled",
          "attack_melee_finish_config_explosion",
          "attack_melee_finish_action_frame",
          "attack_dash_distance",
          "attack_dash_frames_between",
          "attack_dash_damage",
          "attack_dash_speed",
          "attack_dash_lob",
          "attack_ranged_min_distance",
          "attack_ranged_max_distance",
          "attack_ranged_action_frame",
          "attack_ranged_frames_between",
          "attack_ranged_offset_x",
          "attack_ranged_offset_y",
          "attack_ranged_use_message",
          "attack_ranged_predict",
          "attack_ranged_entity_file",
          "attack_ranged_entity_count_min",
          "attack_ranged_entity_count_max",
          "attack_ranged_use_laser_sight",
          "attack_ranged_aim_rotation_enabled",
          "attack_ranged_aim_rotation_speed",
          "attack_ranged_aim_rotation_shooting_ok_angle_deg",
          "attack_ranged_state_duration_frames",
          "hide_from_prey",
          "hide_from_prey_target_distance",
          "hide_from_prey_time",
          "food_material",
          "food_particle_effect_material",
          "food_eating_create_particles",
          "eating_area_radius_x",
          "eating_area_radius_y",
          "mouth_offset_x",
          "mouth_offset_y",
          "defecates_and_pees",
          "butt_offset_x",
          "butt_offset_y",
          "pee_velocity_x",
          "pee_velocity_y",
          "needs_food",
          "sense_creatures",
          "can_fly",
          "can_walk",
          "path_distance_to_target_node_to_turn_around",
          "path_cleanup_explosion_radius",
          "max_distance_to_move_from_home",
          "mAggression"}},
        {"AreaDamageComponent",
         {"aabb_min", "aabb_max", "damage_per_frame", "update_every_n_frame", "death_cause"}},
        {"BookComponent", {"TEMP_TEMPY", "TEMP_TEMP_TEMP"}},
        {"DamageModelComponent",
         {"hp",
          "max_hp",
          "max_hp_cap",
          "damage_multipliers",
          "critical_damage_resistance",
          "invincibility_frames",
          "falling_damages",
          "falling_damage_height_min",
          "falling_damage_height_max",
          "falling_damage_damage_min",
          "falling_damage_damage_max",
          "air_needed",
          "air_in_lungs",
          "air_in_lungs_max",
          "air_lack_of_damage",
          "minimum_knockback_force",
          "materials_damage",
          "material_damage_min_cell_count",
          "materials_that_damage",
          "materials_how_much_damage",
          "physics_objects_damage",
          "materials_create_messages",
          "materials_that_create_messages",
          "ragdoll_filenames_file",
          "ragdoll_material",
          "ragdoll_offset_x",
          "ragdoll_offset_y",
          "ragdoll_fx_forced",
          "blood_material",
          "blood_spray_material",
          "blood_spray_create_some_cosmetic",
          "blood_multiplier",
          "ragdoll_blood_amount_absolute",
          "blood_sprite_directional",
          "blood_sprite_large",
          "create_ragdoll",
          "ragdollify_child_entity_sprites",
          "wait_for_kill_flag_on_death",
          "kill_now",
          "drop_items_on_death",
          "in_liquid_shooting_electrify_prob",
          "wet_status_effect_damage",
          "is_on_fire",
          "fire_probability_of_ignition",
          "fire_how_much_fire_generates",
          "fire_damage_ignited_amount",
          "fire_damage_amount",
          "mLastElectricityResistanceFrame"}},
        {"DamageNearbyEntitiesComponent",
         {"radius", "damage_min", "damage_max", "target_vec_max_len", "knockback_multiplier",
          "time_between_damaging", "damage_description", "target_tag", "ragdoll_fx"}},
        {"DieIfSpeedBelowComponent", {"min_speed", "mMinSpeedSquared"}},
        {"DroneLauncherComponent", {"drone_entity_file"}},
        {"EnergyShieldComponent",
         {"radius", "damage_multiplier", "max_energy", "energy_required_to_shield", "recharge_speed",
          "sector_degrees", "energy"}},
        {"ExplodeOnDamageComponent",
         {"explode_on_death_percent", "explode_on_damage_percent", "physics_body_modified_death_probability",
          "physics_body_destruction_required", "config_explosion"}},
        {"ExplosionComponent",
         {"trigger", "config_explosion", "timeout_frames", "timeout_frames_random", "kill_entity",
          "mTimerTriggerFrame"}},
        {"GameAreaEffectComponent", {"radius", "collide_with_tag", "frame_length", "game_effect_entitities"}},
        {"GameEffectComponent",
         {"effect",
          "custom_effect_id",
          "frames",
          "exclusivity_group",
          "report_block_msg",
          "disable_movement",
          "ragdoll_effect",
          "ragdoll_material",
          "ragdoll_effect_custom_entity_file",
          "ragdoll_fx_custom_entity_apply_only_to_largest_body",
          "polymorph_target",
          "mSerializedData",
          "mCaster",
          "mCasterHerdId",
          "teleportation_probability",
          "teleportation_delay_min_frames",
          "teleportation_radius_min",
          "teleportation_radius_max",
          "teleportations_num",
          "caused_by_stains",
          "mInvisible",
          "mCounter",
          "mCooldown"}},
        {"GenomeDataComponent", {"herd_id", "is_predator", "food_chain_rank"}},
        {"GunComponent", {}},
        {"HitEffectComponent",
         {"condition_effect", "condition_status", "effect_hit", "value", "value_string"}},
        {"HitboxComponent",
         {"is_player", "is_enemy", "is_item", "aabb_min_x", "aabb_max_x", "aabb_min_y", "aabb_max_y",
          "offset", "damage_multiplier"}},
        {"HomingComponent",
         {"target_tag", "target_who_shot", "detect_distance", "homing_velocity_multiplier",
          "homing_targeting_coeff"}},
        {"Inventory2Component",
         {"quick_inventory_slots", "full_inventory_slots_x", "full_inventory_slots_y"}},
        {"InventoryComponent",
         {"ui_container_type", "ui_container_size", "ui_element_size", "ui_position_on_screen",
          "ui_element_sprite", "actions"}},
        {"InventoryGuiComponent", {"has_opened_inventory_edit", "wallet_money_target"}},
        {"ItemActionComponent", {"action_id"}},
        {"ItemAlchemyComponent",
         {"material_make_always_cast", "material_remove_shuffle", "material_animate_wand",
          "material_animate_wand_alt", "material_increase_uses_remaining", "material_sacrifice"}},
        {"ItemChestComponent",
         {"item_count_min", "item_count_max", "level", "enemy_drop", "actions", "action_uses_remaining",
          "other_entities_to_spawn", "mSeed"}},
        {"ItemComponent",
         {"item_name",
          "is_stackable",
          "is_consumable",
          "auto_pickup",
          "permanently_attached",
          "uses_remaining",
          "is_identified",
          "is_frozen",
          "collect_nondefault_actions",
          "remove_on_death",
          "remove_on_death_if_empty",
          "remove_default_child_actions_on_death",
          "play_hover_animation",
          "play_spinning_animation",
          "is_equipable_forced",
          "play_pick_sound",
          "spawn_pos",
          "max_child_items",
          "ui_sprite",
          "ui_description",
          "preferred_inventory",
          "enable_orb_hacks",
          "inventory_slot",
          "next_frame_pickable",
          "is_pickable",
          "is_hittable_always",
          "item_pickup_radius",
          "camera_max_distance",
          "has_been_picked_by_player",
          "mFramePickedUp"}},
        {"ItemCostComponent", {"cost", "stealable"}},
        {"ItemPickUpperComponent", {"is_in_npc", "mLatestItemOverlapInfoBoxPosition"}},
        {"ItemRechargeNearGroundComponent", {"TEMP_TEMPY", "TEMP_TEMP_TEMP"}},
        {"ItemStashComponent", {"throw_openable_cooldown_frames", "init_children"}},
        {"LifetimeComponent", {"lifetime", "randomize_lifetime"}},
        {"MaterialInventoryComponent",
         {"drop_as_item", "on_death_spill", "leak_on_damage_percent", "leak_pressure_min",
          "leak_pressure_max", "min_damage_to_leak", "b2_force_on_leak",
          "death_throw_particle_velocity_coeff", "kill_when_empty", "halftime_materials", "max_capacity",
          "count_per_material_type", "audio_collision_size_modifier_amount"}},
        {"MaterialSuckerComponent",
         {"material_type", "barrel_size", "num_cells_sucked_per_frame", "set_projectile_to_liquid",
          "last_material_id", "suck_gold", "suck_health", "mAmountUsed"}},
        {"OrbComponent", {"orb_id"}},
        {"PathFindingComponent",
         {"search_depth_max_no_goal",
          "iterations_max_no_goal",
          "search_depth_max_with_goal",
          "iterations_max_with_goal",
          "cost_of_flying",
          "distance_to_reach_node_x",
          "distance_to_reach_node_y",
          "frames_to_get_stuck",
          "frames_between_searches",
          "y_walking_compensation",
          "can_fly",
          "can_walk",
          "can_jump",
          "can_dive",
          "can_swim_on_surface",
          "never_consider_line_of_sight",
          "space_required",
          "max_jump_distance_from_camera",
          "jump_speed",
          "initial_jump_lob",
          "initial_jump_max_distance_x",
          "initial_jump_max_distance_y",
          "jump_trajectories"}},
        {"PhysicsBodyCollisionDamageComponent", {"speed_threshold", "damage_multiplier"}},
        {"PotionComponent",
         {"spray_velocity_coeff", "spray_velocity_normalized_min", "body_colored", "throw_bunch",
          "throw_how_many", "never_color"}},
        {"ShotEffectComponent", {"condition_effect", "condition_status", "extra_modifier"}},
        {"SpriteComponent",
         {"image_file",
          "ui_is_parent",
          "is_text_sprite",
          "offset_x",
          "offset_y",
          "transform_offset",
          "alpha",
          "visible",
          "emissive",
          "additive",
          "fog_of_war_hole",
          "smooth_filtering",
          "rect_animation",
          "next_rect_animation",
          "text",
          "z_index",
          "update_transform",
          "update_transform_rotation",
          "kill_entity_after_finished",
          "has_special_scale",
          "special_scale_x",
          "special_scale_y",
          "never_ragdollify_on_death"}},
        {"SpriteStainsComponent",
         {"sprite_id", "fade_stains_towards_srite_top", "stain_shaken_drop_chance_multiplier", "mData"}},
        {"TeleportProjectileComponent", {"min_distance_from_wall", "actionable_lifetime"}},
        {"UIIconComponent", {"icon_sprite_file", "name", "description"}},
        {"UIInfoComponent", {"name"}},
        {"VerletWeaponComponent",
         {"damage_radius", "physics_force_radius", "damage_min_step", "damage_max", "damage_coeff",
          "impulse_coeff", "fade_duration_frames", "physics_impulse_coeff"}},
        {"WorldStateComponent",
         {"is_initialized",
          "time",
          "time_total",
          "day_count",
          "rain",
          "rain_target",
          "rain_material",
          "fog",
          "fog_target",
          "intro_weather",
          "wind",
          "wind_speed",
          "wind_speed_sin_t",
          "wind_speed_sin",
          "clouds_01_target",
          "clouds_02_target",
          "gradient_sky_alpha_target",
          "sky_sunset_alpha_target",
          "lightning_count",
          "player_spawn_location",
          "active_symbols",
          "active_symbols_last_frame",
          "created_symbols",
          "symbol_spells",
          "symbol_spells_oneoff",
          "symbol_spells_oneoff_curse",
          "endgame_location",
          "endgame_time",
          "endgame_symbols",
          "normal_symbols",
          "tutorial_symbol",
          "next_normal_symbol_index",
          "next_endgame_symbol_index",
          "endgame_stage",
          "lua_globals",
          "pending_portals",
          "next_portal_id",
          "apparitions_per_level",
          "npc_parties",
          "session_stat_file",
          "orbs_found_thisrun",
          "flags",
          "player_polymorph_count",
          "player_polymorph_random_count",
          "global_genome_relations_modifier",
          "gore_multiplier",
          "trick_kill_gold_multiplier",
          "damage_flash_multiplier",
          "EVERYTHING_TO_GOLD",
          "INFINITE_GOLD_HAPPENING",
          "DEBUG_LOADED_FROM_AUTOSAVE",
          "DEBUG_LOADED_FROM_OLD_VERSION"}},
    };
    // The helper holds all the expectations of this test; the body only supplies the table.
    ExpectRegisteredWithSavedMembers(cases);
}

// Complements the saved-member table by counting the full member list, which also holds the
// members that are not saved. A new run-time member leaves the saved table alone but changes the
// count here.
TEST(DeclaredComponentsB, AllMembersAreListedWithTheRunTimeOnes)
{
    // The counts exceed the lengths of the saved lists. ItemComponent has 30 saved names and 32 in
    // all, and mItemUid and mIsIdentified, used in later tests, are not among the saved ones.
    // AbilityComponent has 38 saved names against 43 here, and SpriteComponent 23 against 26.
    const std::pair<const char*, std::size_t> cases[] = {
        {"AbilityComponent", 43}, {"AnimalAIComponent", 116},   {"DamageModelComponent", 76},
        {"ItemComponent", 32},    {"PathFindingComponent", 45}, {"SpriteComponent", 26},
    };
    for (const auto& [name, count] : cases) {
        // The component is created from its registered name, so the test needs no concrete type.
        // The unique_ptr takes over the returned pointer and deletes the component at the end of
        // each round.
        std::unique_ptr<ZEF::Component> component(CreateComponentByName(name));
        // A null result would be dereferenced on the next line, so this is an ASSERT. It ends the
        // whole test, which means the entries after a missing type are not looked at in that run.
        ASSERT_NE(component, nullptr) << name;
        // This test does not call InitEntitySystem; it registers the member names on the instance
        // itself before reading the list.
        component->RegisterMemberNames();
        EXPECT_EQ(component->GetMemberNames().size(), count) << name;
    }
}

// Reads members straight after construction, without InitEntitySystem and without loading
// anything, so the expected values come from the constructors and member initialisers alone. Only
// a selection of members is checked. A changed default also matters for XML that leaves the
// attribute out, if the reader keeps the constructed value.
TEST(DeclaredComponentsB, DefaultsThatAreNotZero)
{
    const AbilityComponent ability;
    EXPECT_EQ(ability.entity_count, 1);
    // The f suffix matters in these exact comparisons. Neither 0.7 nor 14.1 has an exact binary
    // form, so a float member compared with the double 0.7 would differ even when the default is
    // right.
    EXPECT_EQ(ability.rotate_hand_amount, 0.7f);
    EXPECT_EQ(ability.ui_name, "[NOT_SET]");
    EXPECT_EQ(ability.current_slot_durability, -1);
    // The nested records bring defaults of their own, which are read here through the component
    // that holds them: 40 for the reload time in gun_config and -1 for the maximum uses in
    // gunaction_config.
    EXPECT_EQ(ability.gun_config.reload_time, 40);
    EXPECT_EQ(ability.gunaction_config.action_max_uses, -1);

    const ItemComponent item;
    EXPECT_EQ(item.uses_remaining, -1);
    EXPECT_EQ(item.item_pickup_radius, 14.1f);
    EXPECT_EQ(item.preferred_inventory, INVENTORY_KIND::QUICK);
    // This is the run-time member, not the saved is_identified. The two are separate members, and
    // only this one is checked here.
    EXPECT_TRUE(item.mIsIdentified);

    const DamageModelComponent damage;
    EXPECT_EQ(damage.damage_multipliers.fire, 1.0f);
    // This is the largest finite float, so the starting value cannot be mistaken for a height of
    // zero, which is an ordinary coordinate.
    EXPECT_EQ(damage.mFallHighestY, std::numeric_limits<float>::max());
    // For an integer type, min() is the most negative value. Code that works out a number of
    // elapsed frames from this default must mind the range: even 0 minus this value does not fit
    // in an int. This member is in the saved list, so the default can reach a saved file, unlike
    // mLastDamageFrame below, which is not saved.
    EXPECT_EQ(damage.mLastElectricityResistanceFrame, std::numeric_limits<int>::min());
    // The start lies before frame 0: at frame 0 the distance to this value is already 120 frames,
    // and not zero as it would be with a default of 0.
    EXPECT_EQ(damage.mLastDamageFrame, -120);

    EXPECT_EQ(GameEffectComponent().effect, GAME_EFFECT::ELECTROCUTION);
    // mAggression is a small record around its number, so the test reads the number through value.
    // The record also keeps a modification frame, which starts at -1 and not at a real frame
    // number such as 0.
    EXPECT_EQ(AnimalAIComponent().mAggression.value, 100.0f);
    EXPECT_EQ(AnimalAIComponent().mAggression.mModificationFrame, -1);
    EXPECT_EQ(WorldStateComponent().trick_kill_gold_multiplier.value, 2);
    // Portal ids are unsigned, hence the u suffix. The counter starts at 1, so an id of 0 is not
    // the first one it holds.
    EXPECT_EQ(WorldStateComponent().next_portal_id, 1u);
    EXPECT_EQ(SpriteStainsComponent().stain_shaken_drop_chance_multiplier.value, 1);
    EXPECT_EQ(SpriteStainsComponent().mTextureHandle.bits, 0xFFFFFFFFu);
    EXPECT_EQ(LifetimeComponent().lifetime, -1);
    EXPECT_EQ(ExplosionComponent().mTimerTriggerFrame, -1);
    // input is a run-time member that is missing from the saved list of PathFindingComponent, so
    // this default inside it is set at construction and not by a load.
    EXPECT_TRUE(PathFindingComponent().input.snap_goal_to_ground);
}

// Sends one component through three routes: the XML tree, the whole binary stream and a single
// field by name. In each route the saved members and nested records must come through, and the
// run-time member mReloadFramesLeft must stay behind.
TEST(DeclaredComponentsB, AbilityNestedRecordsAreChildElementsAndPartOfTheBinaryForm)
{
    // The tests that write, read or describe component members start with this call, before the
    // first component is constructed. The tests above that look only at defaults or register names
    // themselves do without it.
    InitEntitySystem(false);
    AbilityComponent written;
    // The values differ from the defaults, so that finding them after a load shows they were
    // carried over. That holds for mReloadFramesLeft too: with 30 written, a 0 on the other side
    // shows that it was dropped.
    written.mana_max = 250.0f;
    written.gun_config.deck_capacity = 7;
    written.gunaction_config.action_id = "LIGHT_BULLET";
    written.gunaction_config.spread_degrees = 12.5f;
    written.mChargeCount = 3;
    written.mReloadFramesLeft = 30;
    NodePtr node = WriteXml(written);
    // Plain members become attributes and nested records become child elements, so only the two
    // records count as children. They keep their declaration order, gun_config first. The ASSERT
    // guards the two GetChild calls that follow.
    ASSERT_EQ(node->GetChildCount(), 2);
    EXPECT_EQ(node->GetChild(0)->GetName(), "gun_config");
    EXPECT_EQ(node->GetChild(1)->GetName(), "gunaction_config");
    EXPECT_EQ(Attribute(node, "mChargeCount"), "3");
    // The Attribute helper gives this text when the node has no such attribute, which keeps a
    // missing member apart from one written with a value such as 0.
    EXPECT_EQ(Attribute(node, "mReloadFramesLeft"), "<absent>");

    // Reading goes into a fresh component and not back into the written one, whose members would
    // hold the expected values even if nothing were read.
    AbilityComponent from_xml;
    ReadXml(from_xml, node.get());
    EXPECT_EQ(from_xml.mana_max, 250.0f);
    EXPECT_EQ(from_xml.gun_config.deck_capacity, 7);
    EXPECT_EQ(from_xml.gunaction_config.action_id, "LIGHT_BULLET");
    EXPECT_EQ(from_xml.mReloadFramesLeft, 0);

    network_utils::CSerialSaver saver;
    // Serialize works in both directions, and the stream that is passed in decides which: a
    // CSerialSaver collects bytes in mBuffer, and a CSerialLoader fills the members from such a
    // buffer. The order of members is therefore shared by writing and reading.
    written.Serialize(&saver);
    network_utils::CSerialLoader loader(saver.mBuffer);
    AbilityComponent from_binary;
    from_binary.Serialize(&loader);
    // The stream's own state is checked as well as the values, because members that happen to look
    // right do not show that the whole component was read without a failure.
    EXPECT_FALSE(loader.HasFailed());
    EXPECT_EQ(from_binary.gun_config.deck_capacity, 7);
    EXPECT_EQ(from_binary.gunaction_config.spread_degrees, 12.5f);
    EXPECT_EQ(from_binary.mChargeCount, 3);
    // The binary form leaves out run-time members just as XML does, so the 30 set above comes back
    // as the default 0.
    EXPECT_EQ(from_binary.mReloadFramesLeft, 0);

    network_utils::CSerialSaver field;
    EXPECT_TRUE(written.SerializeField(&field, "mChargeCount"));
    // A single field is written as its bare value, with no name or length around it: the int
    // mChargeCount takes exactly 4 bytes. The size is checked before the next call, which is given
    // the same saver.
    EXPECT_EQ(field.mBuffer.size(), 4u);
    // The return value tells whether the name is a saved member. A run-time member is answered
    // with false, even though the component does have it.
    EXPECT_FALSE(written.SerializeField(&field, "mReloadFramesLeft"));
}

// Covers the container members of the world state in both saved forms: lists of strings and
// numbers, a map from string to string, and a list of records. An enum and a wrapped number are
// checked in XML on the way.
TEST(DeclaredComponentsB, WorldStateListsMapAndPortalsRoundTrip)
{
    InitEntitySystem(false);
    WorldStateComponent written;
    written.flags = {"first_flag", "second_flag"};
    written.orbs_found_thisrun = {3, 7};
    // The keys are given out of alphabetical order. The checks compare the whole container after
    // each load, so keys and values must both survive, whatever order they are written in.
    written.lua_globals = {{"b_key", "2"}, {"a_key", "1"}};
    written.endgame_time = ENDGAME_TIME::MIDDAY;
    written.gore_multiplier.value = 5;
    ConfigPendingPortal portal;
    portal.id = 4;
    portal.target_biome_name = "coalmine";
    portal.position = kuvo::math::CVector2<float>(10.0f, -20.0f);
    // push_back stores a copy, so later changes to portal would not reach the component.
    written.pending_portals.push_back(portal);
    NodePtr node = WriteXml(written);
    // Enums are written by name and not by number. Renaming an enumerator therefore changes the
    // saved text, while the name still stands if its numeric value changes.
    EXPECT_EQ(Attribute(node, "endgame_time"), "MIDDAY");
    // A wrapped number is written as a plain attribute under the member's own name, with no extra
    // element and no suffix for the inner value.
    EXPECT_EQ(Attribute(node, "gore_multiplier"), "5");

    WorldStateComponent from_xml;
    ReadXml(from_xml, node.get());
    EXPECT_EQ(from_xml.flags, written.flags);
    EXPECT_EQ(from_xml.orbs_found_thisrun, written.orbs_found_thisrun);
    EXPECT_EQ(from_xml.lua_globals, written.lua_globals);
    EXPECT_EQ(from_xml.endgame_time, ENDGAME_TIME::MIDDAY);
    // The size is asserted before the first element is used, since indexing an empty vector is
    // undefined behaviour. The same guard stands before the binary check below.
    ASSERT_EQ(from_xml.pending_portals.size(), 1u);
    EXPECT_EQ(from_xml.pending_portals[0].id, 4u);
    EXPECT_EQ(from_xml.pending_portals[0].target_biome_name, "coalmine");
    // The y component is checked because it is negative and differs from x, so a lost sign or
    // swapped components would show.
    EXPECT_EQ(from_xml.pending_portals[0].position.y, -20.0f);

    network_utils::CSerialSaver saver;
    written.Serialize(&saver);
    network_utils::CSerialLoader loader(saver.mBuffer);
    // The binary round repeats only the map and the portals, the two members with the most
    // structure, and relies on the same Serialize call for both directions.
    WorldStateComponent from_binary;
    from_binary.Serialize(&loader);
    EXPECT_FALSE(loader.HasFailed());
    EXPECT_EQ(from_binary.lua_globals, written.lua_globals);
    ASSERT_EQ(from_binary.pending_portals.size(), 1u);
    EXPECT_EQ(from_binary.pending_portals[0].target_biome_name, "coalmine");
}

// Checks three XML shapes: a vector split over suffixed attributes, an enum written as its name,
// and a list of records written as nested elements.
TEST(DeclaredComponentsB, SuffixedVectorsEnumsAndJumpTrajectoriesInXml)
{
    InitEntitySystem(false);
    ItemComponent item;
    // A two-component vector has no element of its own. It becomes one attribute per component,
    // here inventory_slot.x with 2 and inventory_slot.y with 5. The test looks at y in the XML and
    // at x after reading, so both suffixes are used.
    item.inventory_slot = kuvo::math::CVector2<int>(2, 5);
    item.preferred_inventory = INVENTORY_KIND::FULL;
    item.mItemUid = 9;
    NodePtr item_node = WriteXml(item);
    EXPECT_EQ(Attribute(item_node, "inventory_slot.y"), "5");
    EXPECT_EQ(Attribute(item_node, "preferred_inventory"), "FULL");
    EXPECT_EQ(Attribute(item_node, "mItemUid"), "<absent>");
    ItemComponent item_read;
    ReadXml(item_read, item_node.get());
    EXPECT_EQ(item_read.inventory_slot.x, 2);
    EXPECT_EQ(item_read.preferred_inventory, INVENTORY_KIND::FULL);

    PathFindingComponent path;
    PathFindingJumpParams jump;
    jump.x = 40.0f;
    jump.lob = 2.0f;
    path.jump_trajectories = {jump, jump};
    NodePtr path_node = WriteXml(path);
    // The list has one wrapping element named after the member, with one child per entry inside
    // it. The remaining saved members of the path finder are attributes here, which leaves exactly
    // one child on the component node.
    ASSERT_EQ(path_node->GetChildCount(), 1);
    kuvo::CXmlNode* list = path_node->GetChild(0);
    EXPECT_EQ(list->GetName(), "jump_trajectories");
    ASSERT_EQ(list->GetChildCount(), 2);
    // The entries carry the element name JumpTrajectory, which is neither the member's name nor
    // the name of the type PathFindingJumpParams. Saved files depend on this text.
    EXPECT_EQ(list->GetChild(0)->GetName(), "JumpTrajectory");
    PathFindingComponent path_read;
    // The five entries are there beforehand to show that reading replaces the list. Appending
    // would give 7 entries and overwriting in place would leave 5; only a real replacement gives
    // the 2 that are expected.
    path_read.jump_trajectories.resize(5);
    ReadXml(path_read, path_node.get());
    ASSERT_EQ(path_read.jump_trajectories.size(), 2u);
    // The last entry is checked, so a reader that filled only the first one and left the second at
    // its defaults would fail here.
    EXPECT_EQ(path_read.jump_trajectories[1].x, 40.0f);
    EXPECT_EQ(path_read.jump_trajectories[1].lob, 2.0f);
}

// The path finder's texts in the editor: the flags, the jump list and the request carry the placeholder,
// ranges and run-time members none, and the two members with their own text keep it.
TEST(DeclaredComponentsB, PathFindingMembersWithoutTheirOwnTextCarryThePlaceholder)
{
    // Descriptions are looked up by member name on a live component. The lookup covers run-time
    // members too: input, path and mLogic are not in the saved list and still have metadata.
    InitEntitySystem(false);
    PathFindingComponent path;
    const struct
    {
        const char* member;
        const char* description;
    } cases[] = {
        {"can_fly", "TODO: Comment"},
        {"can_walk", "TODO: Comment"},
        {"can_jump", "TODO: Comment"},
        {"can_dive", "TODO: Comment"},
        {"can_swim_on_surface", "TODO: Comment"},
        {"jump_trajectories", "TODO: Comment"},
        {"input", "TODO: Comment"},
        {"cost_of_flying", ""},
        {"path", ""},
        {"mLogic", "this defines what is an acceptable path"},
        {"space_required",
         "how far (in cells) must a point on our route be from the nearest wall to consider it passable?"},
    };
    for (const auto& c : cases) {
        // The member name goes into the failure message, since all rows share this one line.
        // EXPECT and not ASSERT is used, so one wrong text does not hide the others.
        EXPECT_EQ(path.GetMetaData(c.member).mDescription, c.description) << c.member;
    }
}

// In memory the counts form a vector indexed by material number, while in XML each one is tied to
// a material name. The translation goes through the material registry, so a saved inventory does
// not depend on the numbers a material had when it was written.
TEST(DeclaredComponentsB, MaterialCountsAreNamedInXmlAndIndexedInMemory)
{
    InitEntitySystem(false);
    CellFactory factory;
    // The order of these names fixes the material numbers. The first added type gets index 1, as
    // the checks below show: sand is second and sits at index 2, blood is fourth and sits at index
    // 4. Adding or moving a name here shifts the counts below.
    for (const char* name : {"water", "sand", "oil", "blood"}) {
        factory.AddType(name);
    }
    // The registry is handed over as a pointer to the local factory and not as an argument of
    // WriteXml or ReadXml, so it has to be set before either of them runs.
    grid::SetMaterialRegistry(&factory);
    MaterialInventoryComponent written;
    // By index these are 12.5 of sand and 3 of blood, with zeros for water, oil and index 0.
    written.count_per_material_type = {0.0, 0.0, 12.5, 0.0, 3.0};
    written.is_death_handled = true;
    NodePtr node = WriteXml(written);
    EXPECT_EQ(Attribute(node, "is_death_handled"), "<absent>");
    ASSERT_EQ(node->GetChildCount(), 1);
    kuvo::CXmlNode* list = node->GetChild(0);
    EXPECT_EQ(list->GetName(), "count_per_material_type");
    // Only counts other than zero are written: five entries in memory give two Material elements,
    // in index order.
    ASSERT_EQ(list->GetChildCount(), 2);
    EXPECT_EQ(list->GetChild(0)->GetAttribute("material").ToString(), "sand");
    EXPECT_EQ(list->GetChild(1)->GetAttribute("material").ToString(), "blood");

    MaterialInventoryComponent from_xml;
    // The old count at index 0 must be gone after the read. The XML says nothing about index 0, so
    // a reader that only filled in the named materials would leave the 9 there and the comparison
    // would fail. The comparison covers the length as well, which has to become 5.
    from_xml.count_per_material_type = {9.0};
    ReadXml(from_xml, node.get());
    EXPECT_EQ(from_xml.count_per_material_type, written.count_per_material_type);
    EXPECT_FALSE(from_xml.is_death_handled);

    // Builds one more entry by hand, for a name the factory does not know. It is added to the list
    // already written, so the same node now holds two known materials and one unknown one.
    kuvo::CXmlNode* unknown = kuvo::CXmlNode::CreateNewNode();
    unknown->SetName("Material");
    unknown->AddAttribute("count", kuvo::CAnyValue(std::string("4")));
    unknown->AddAttribute("material", kuvo::CAnyValue(std::string("no_such_material")));
    list->AddChild(unknown);
    MaterialInventoryComponent skipping;
    ReadXml(skipping, node.get());
    // The unknown entry is skipped without spoiling the others: its count of 4 is not credited to
    // another material, and the vector does not grow.
    EXPECT_EQ(skipping.count_per_material_type, written.count_per_material_type);
    // The registry holds only a pointer, and factory ends with this test, so the pointer is
    // cleared while the object still exists.
    grid::SetMaterialRegistry(nullptr);
}

// Follows the stain record through XML and through CopyFrom. XML carries its two pixel grids as
// text, while a copied component starts without a record.
TEST(DeclaredComponentsB, SpriteStainsAreLetterTextInXmlOnlyAndNotCopied)
{
    InitEntitySystem(false);
    SpriteStainsComponent written;
    // A component without a record has no mData attribute. The temporary node returned by WriteXml
    // lives until the end of this statement, long enough for the helper to read it.
    EXPECT_EQ(Attribute(WriteXml(written), "mData"), "<absent>");
    // The record is allocated with new because the component takes it over when mData is set
    // below. From then on it must not be deleted here or given to a second component, as each
    // component frees its own.
    auto* stains = new SpriteStains();
    stains->stain_colors.SetSize(2, 1);
    // Both grids get the same size, 2 wide and 1 high. The first index is the column, so the
    // colour lands in the left pixel and material 5 in the right one.
    stains->stain_materials.SetSize(2, 1);
    stains->stain_colors[0][0] = 0xff0000ffu;
    stains->stain_materials[1][0] = 5;
    written.mData = stains;
    written.mState = kStainsRequested;
    NodePtr node = WriteXml(written);
    ASSERT_EQ(node->GetChildCount(), 1);
    const kuvo::CXmlNode* element = node->GetChild(0);
    EXPECT_EQ(element->GetName(), "mData");
    // The text length follows from the grid: two colours take 16 letters and two materials take 8,
    // so a colour uses 8 letters and a material 4. Pixels that were not set are written too, which
    // is why the length depends only on the frame size.
    EXPECT_EQ(element->GetAttribute("reference_frame_stains").ToString(), "PPAAAAPPAAAAAAAA");
    EXPECT_EQ(element->GetAttribute("reference_frame_materials").ToString(), "AAAAAFAA");

    SpriteStainsComponent from_xml;
    ReadXml(from_xml, node.get());
    ASSERT_NE(from_xml.mData, nullptr);
    EXPECT_EQ(from_xml.mData->stain_colors.Get(0, 0), 0xff0000ffu);
    EXPECT_EQ(from_xml.mData->stain_materials.Get(1, 0), 5);
    // Without page colours the stains system sets the loaded record up for its sprite.
    EXPECT_EQ(from_xml.mData->page_colors.GetWidth(), 0);

    SpriteStainsComponent copy;
    // CopyFrom leaves the record behind, because copying the bare pointer would make two
    // components free the same object. The requested state is not taken over either, so the copy
    // stays at 0.
    copy.CopyFrom(&written);
    EXPECT_EQ(copy.mData, nullptr);
    EXPECT_EQ(copy.mState, 0);

    // Letters that do not cover the frame are refused, leaving the component without a record.
    NodePtr short_text(kuvo::CXmlNode::CreateNewNode());
    kuvo::CXmlNode* wide = kuvo::CXmlNode::CreateNewNode();
    wide->SetName("mData");
    // The frame is declared as 3 by 1 but reuses the letters of the 2 by 1 frame. It would need 24
    // letters for the colours and 12 for the materials, and there are only 16 and 8.
    wide->AddAttribute("reference_frame_w", kuvo::CAnyValue(3));
    wide->AddAttribute("reference_frame_h", kuvo::CAnyValue(1));
    // The attributes come from element, which points into the tree held by node, so node has to
    // stay alive up to here.
    wide->AddAttribute("reference_frame_stains", element->GetAttribute("reference_frame_stains"));
    wide->AddAttribute("reference_frame_materials", element->GetAttribute("reference_frame_materials"));
    short_text->AddChild(wide);
    SpriteStainsComponent refused;
    ReadXml(refused, short_text.get());
    EXPECT_EQ(refused.mData, nullptr);
    // Each component frees its own record.
}

// The binary form holds no stains: loading gives a new, empty record, also over one the component held.
TEST(DeclaredComponentsB, SpriteStainsLoadFromBinaryAsANewEmptyRecord)
{
    // The stains are in the saved-member list under mData, yet this test shows that the list alone
    // does not mean their contents reach the binary stream.
    InitEntitySystem(false);
    SpriteStainsComponent written;
    written.mData = new SpriteStains();
    written.mData->stain_colors.SetSize(2, 1);
    written.mData->stain_colors[0][0] = 0xff0000ffu;
    network_utils::CSerialSaver bare;
    // A component without a record gives the reference size. If the 2 by 1 record below added even
    // a presence flag, the two buffers would differ in length.
    SpriteStainsComponent().Serialize(&bare);
    network_utils::CSerialSaver saver;
    written.Serialize(&saver);
    EXPECT_EQ(saver.mBuffer.size(), bare.mBuffer.size()) << "the stains add nothing to the stream";
    // Runs the same load twice, first into a component with no record and then into one that holds
    // a 3 by 3 record. Both must end with an empty record, so neither a null pointer nor the old
    // grid may remain.
    for (const bool held_one : {false, true}) {
        // Each round makes its own loader, so that reading begins at the start of the shared
        // buffer.
        network_utils::CSerialLoader loader(saver.mBuffer);
        SpriteStainsComponent from_binary;
        if (held_one) {
            from_binary.mData = new SpriteStains();
            from_binary.mData->stain_colors.SetSize(3, 3);
        }
        from_binary.Serialize(&loader);
        EXPECT_FALSE(loader.HasFailed());
        // The pointer is set even though the stream holds nothing about it. Code that runs after a
        // binary load can therefore not take a non-null mData as a sign that there are stains; the
        // width of 0 shows that the grid is empty.
        ASSERT_NE(from_binary.mData, nullptr) << held_one;
        EXPECT_EQ(from_binary.mData->stain_colors.GetWidth(), 0) << held_one;
    }
    // The buffer holds a whole component and the loader stands at its start, not at the place of
    // mData. That does no harm, because this member takes no bytes from the stream.
    network_utils::CSerialLoader field_loader(saver.mBuffer);
    SpriteStainsComponent by_field;
    // Loading the member by name also creates the record. The call returns true because mData is a
    // saved member, in contrast to the run-time member of AbilityComponent, which is refused with
    // false.
    EXPECT_TRUE(by_field.SerializeField(&field_loader, "mData"));
    EXPECT_NE(by_field.mData, nullptr);
}
