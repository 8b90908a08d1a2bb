// The physics, motion, player, audio, script, status and world-generation component types: registered
// by name, with their saved members in declaration order, their defaults and the saved forms of their
// nested records and special members.

#include "component_framework/entity_manager.h"
#include "components/audio/audio_component.h"
#include "components/audio/audio_loop_component.h"
#include "components/audio/music_energy_affector_component.h"
#include "components/physics/inherit_transform_component.h"
#include "components/physics/move_to_surface_on_create_component.h"
#include "components/physics/physics_body_component.h"
#include "components/physics/physics_image_shape_component.h"
#include "components/physics/physics_joint_component.h"
#include "components/physics/physics_pick_up_component.h"
#include "components/physics/physics_ragdoll_component.h"
#include "components/physics/physics_shape_component.h"
#include "components/physics/physics_throwable_component.h"
#include "components/physics/rotate_towards_component.h"
#include "components/physics/set_start_velocity_component.h"
#include "components/physics/simple_physics_component.h"
#include "components/physics/sine_wave_component.h"
#include "components/physics/velocity_component.h"
#include "components/physics/verlet_physics_component.h"
#include "components/physics/verlet_world_joint_component.h"
#include "components/player/camera_bound_component.h"
#include "components/player/character_collision_component.h"
#include "components/player/character_data_component.h"
#include "components/player/character_platforming_component.h"
#include "components/player/controls_component.h"
#include "components/player/levitation_component.h"
#include "components/player/ninja_rope_component.h"
#include "components/player/platform_shooter_player_component.h"
#include "components/player/player_collision_component.h"
#include "components/player/player_stats_component.h"
#include "components/projectiles/projectile_component.h"
#include "components/scripting/lua_component.h"
#include "components/status/character_stats_component.h"
#include "components/status/consumable_teleport_component.h"
#include "components/status/drug_effect_component.h"
#include "components/status/game_stats_component.h"
#include "components/status/hotspot_component.h"
#include "components/status/ingestion_component.h"
#include "components/status/status_effect_data_component.h"
#include "components/status/teleport_component.h"
#include "components/status/wallet_component.h"
#include "components/world_props/fossil_component.h"
#include "components/world_props/god_info_component.h"
#include "components/world_props/material_component.h"
#include "components/world_props/pixel_scene_component.h"
#include "components/world_props/vegetation_component.h"
#include "gameplay/component_xml_support.h"
#include "grid/cells/cell_factory.h"
#include "grid/cells/serialize_material.h"
#include "reflection/serializer.h"
#include "reflection/xml_archive.h"
#include "utils/xml/xml_node.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace {

// Saves one component to a byte buffer and loads a second from it through the same Serialize
// method, so one member order serves both directions. Callers pass a default-constructed target: a
// member that the stream leaves out then shows its default afterwards. A failed load is reported
// without ending the test, so the comparisons that follow still run.
template <typename C> void BinaryRoundTrip(C& written, C& read)
{
    network_utils::CSerialSaver saver;
    written.Serialize(&saver);
    network_utils::CSerialLoader loader(saver.mBuffer);
    read.Serialize(&loader);
    EXPECT_FALSE(loader.HasFailed());
}

} // namespace

// Adding, dropping, renaming or moving a saved member means changing the row of its type here too.
// Run-time members do not appear in the rows; for some of the types the next test counts them.
TEST(DeclaredComponentsA, RegisterWithTheirSavedMembersInOrder)
{
    // An empty list is a real expectation: CharacterStatsComponent must be registered but has
    // nothing to save. An m prefix does not mark a member as run-time, since mLastExecutionFrame,
    // mVelocity and mMoneyPrevFrame stand among the saved ones.
    const std::pair<const char*, std::vector<std::string>> cases[] = {
        {"AudioComponent",
         {"file", "event_root", "audio_physics_material", "set_latest_event_position",
          "play_only_if_visible"}},
        {"AudioLoopComponent",
         {"file", "event_name", "auto_play", "auto_play_if_enabled", "play_on_component_enable",
          "calculate_material_lowpass", "set_speed_parameter", "set_speed_parameter_only_based_on_x_movement",
          "set_speed_parameter_only_based_on_y_movement", "volume_autofade_speed"}},
        {"CameraBoundComponent",
         {"enabled", "distance", "distance_border", "max_count", "freeze_on_distance_kill",
          "freeze_on_max_count_kill"}},
        {"CharacterCollisionComponent",
         {"getting_crushed_threshold", "moving_up_before_getting_crushed_threshold"}},
        {"CharacterDataComponent",
         {"platforming_type",
          "collision_aabb_min_x",
          "collision_aabb_max_x",
          "collision_aabb_min_y",
          "collision_aabb_max_y",
          "mass",
          "buoyancy_check_offset_y",
          "gravity",
          "fly_time_max",
          "fly_recharge_spd",
          "fly_recharge_spd_ground",
          "flying_needs_recharge",
          "flying_in_air_wait_frames",
          "flying_recharge_removal_frames",
          "climb_over_y",
          "check_collision_max_size_x",
          "check_collision_max_size_y",
          "is_on_ground",
          "is_on_slippery_ground",
          "ground_stickyness",
          "effect_hit_ground",
          "eff_hg_damage_min",
          "eff_hg_damage_max",
          "eff_hg_position_x",
          "eff_hg_position_y",
          "eff_hg_size_x",
          "eff_hg_size_y",
          "eff_hg_velocity_min_x",
          "eff_hg_velocity_max_x",
          "eff_hg_velocity_min_y",
          "eff_hg_velocity_max_y",
          "eff_hg_offset_y",
          "eff_hg_update_box2d",
          "eff_hg_b2force_multiplier",
          "destroy_ground"}},
        {"CharacterPlatformingComponent",
         {"velocity_min_x",
          "velocity_max_x",
          "velocity_min_y",
          "velocity_max_y",
          "run_velocity",
          "fly_velocity_x",
          "jump_velocity_x",
          "jump_velocity_y",
          "jump_keydown_buffer",
          "fly_speed_max_up",
          "fly_speed_max_down",
          "fly_speed_mult",
          "fly_speed_change_spd",
          "fly_model_player",
          "fly_smooth_y",
          "accel_x",
          "accel_x_air",
          "pixel_gravity",
          "swim_idle_buoyancy_coeff",
          "swim_down_buoyancy_coeff",
          "swim_up_buoyancy_coeff",
          "mouse_look",
          "mouse_look_buffer",
          "keyboard_look",
          "turning_buffer",
          "animation_to_play",
          "animation_to_play_next",
          "run_animation_velocity_switching_threshold",
          "run_animation_velocity_switching_enabled",
          "turn_animation_frames_between"}},
        {"CharacterStatsComponent", {}},
        {"ConsumableTeleportComponent",
         {"create_other_end", "is_at_home", "collision_radius", "target_location", "target_id", "id",
          "mNextUsableFrame", "mHasOtherEnd"}},
        {"ControlsComponent",
         {"polymorph_hax", "polymorph_next_attack_frame", "enabled", "gamepad_indirect_aiming_enabled",
          "gamepad_fire_on_thumbstick_extend", "gamepad_fire_on_thumbstick_extend_threshold"}},
        {"DrugEffectComponent",
         {"change_speed", "alcohol_amount", "hallucinogen_amount", "nightvision_amount", "stoned_amount",
          "alcohol_wear_off_speed", "hallucinogen_wear_off_speed", "nightvision_wear_off_speed",
          "stoned_wear_off_speed", "drug_fx_target"}},
        {"FossilComponent", {"count_min", "count_max", "seed", "material", "image_file"}},
        {"GameStatsComponent", {"name", "stats_filename", "is_player", "extra_death_msg"}},
        {"GodInfoComponent", {"mana_current", "mana_max", "gold"}},
        {"HotspotComponent", {"offset", "transform_with_scale", "sprite_hotspot_name"}},
        {"IngestionComponent",
         {"ingested_materials", "inhaled_materials", "ingestible_materials", "inhalable_materials",
          "DEBUG_allmaterials"}},
        {"InheritTransformComponent",
         {"use_root_parent", "only_position", "parent_hotspot_tag", "parent_sprite_id",
          "always_use_immediate_parent_rotation", "rotate_based_on_x_scale", "Transform"}},
        {"LevitationComponent", {"radius", "entity_force", "box2d_force", "effect_lifetime_frames"}},
        {"LuaComponent",
         {"script_source_file",
          "vm_type",
          "execute_on_added",
          "execute_on_removed",
          "execute_every_n_frame",
          "execute_times",
          "remove_after_executed",
          "enable_coroutines",
          "script_damage_received",
          "script_item_picked_up",
          "script_shot",
          "script_collision_trigger_hit",
          "script_collision_trigger_timer_finished",
          "script_physics_body_modified",
          "script_pressure_plate_change",
          "script_inhaled_material",
          "script_ingested_material",
          "script_death",
          "script_throw_item",
          "script_material_area_checker_failed",
          "script_material_area_checker_success",
          "script_electricity_receiver_switched",
          "mLastExecutionFrame"}},
        {"MaterialComponent",
         {"material_name",
          "material_index",
          "material_min",
          "material_max",
          "add_perlin",
          "add_perlin_scale_x",
          "add_perlin_scale_y",
          "is_rare",
          "limit_y",
          "limit_min_y",
          "limit_max_y",
          "rare_use_perlin",
          "rare_use_fbm_perlin",
          "rare_use_polka",
          "rare_scale_x",
          "rare_scale_y",
          "rare_polka_radius_low",
          "rare_polka_radius_high",
          "rare_polka_is_boxed",
          "rare_polka_probability",
          "rare_required_min",
          "rare_required_max",
          "is_polygon",
          "polygon"}},
        {"MoveToSurfaceOnCreateComponent",
         {"type", "lookup_radius", "offset_from_surface", "ray_count", "verlet_min_joint_distance"}},
        {"MusicEnergyAffectorComponent",
         {"energy_target", "fade_range", "trigger_danger_music", "fog_of_war_threshold", "is_enemy",
          "energy_lerp_up_speed_multiplier"}},
        {"NinjaRopeComponent", {"max_length", "mLength"}},
        {"PhysicsBodyComponent",
         {"is_external",
          "hax_fix_going_through_ground",
          "hax_fix_going_through_sand",
          "hax_wait_till_pixel_scenes_loaded",
          "uid",
          "is_enabled",
          "linear_damping",
          "angular_damping",
          "allow_sleep",
          "fixed_rotation",
          "buoyancy",
          "is_bullet",
          "is_static",
          "is_kinematic",
          "is_character",
          "go_through_sand",
          "gridworld_box2d",
          "auto_clean",
          "on_death_leave_physics_body",
          "on_death_really_leave_body",
          "update_entity_transform",
          "force_add_update_areas",
          "kills_entity",
          "initial_velocity",
          "randomize_init_velocity",
          "mActiveState"}},
        {"PhysicsImageShapeComponent",
         {"body_id", "use_sprite", "is_circle", "centered", "offset_x", "offset_y", "z", "image_file",
          "material"}},
        {"PhysicsJointComponent",
         {"nail_to_wall", "grid_joint", "breakable", "type", "body1_id", "body2_id", "pos_x", "pos_y",
          "delta_x", "delta_y", "mMotorEnabled", "mMotorSpeed", "mMaxMotorTorque"}},
        {"PhysicsPickUpComponent",
         {"transform", "original_left_joint_pos", "original_right_joint_pos", "pick_up_strength"}},
        {"PhysicsRagdollComponent", {"filename", "filenames", "offset_x", "offset_y"}},
        {"PhysicsShapeComponent",
         {"recreate", "is_circle", "is_box", "is_capsule", "is_based_on_sprite", "friction", "restitution",
          "density", "local_position_x", "local_position_y", "radius_x", "radius_y", "capsule_x_percent",
          "capsule_y_percent"}},
        {"PhysicsThrowableComponent",
         {"throw_force_coeff", "max_throw_speed", "min_torque", "max_torque", "tip_check_offset_min",
          "tip_check_offset_max", "tip_check_random_rotation_deg", "attach_min_speed",
          "attach_to_surfaces_knife_style", "hp"}},
        {"PixelSceneComponent",
         {"pixel_scene", "pixel_scene_visual", "pixel_scene_background", "offset_x", "offset_y",
          "skip_biome_checks", "skip_edge_textures"}},
        {"PlatformShooterPlayerComponent",
         {"aiming_reticle_distance_from_character", "camera_max_distance_from_character",
          "blood_healing_speed", "blood_drunken_speed", "alcohol_drunken_speed", "blood_fungi_drunken_speed",
          "blood_worm_drunken_speed", "eating_area_min", "eating_area_max", "eating_cells_per_frame",
          "eating_probability", "eating_delay_frames", "stoned_speed", "center_camera_on_this_entity",
          "move_camera_with_aim"}},
        {"PlayerCollisionComponent",
         {"getting_crushed_threshold", "moving_up_before_getting_crushed_threshold"}},
        {"PlayerStatsComponent", {"lives", "max_hp", "speed"}},
        {"ProjectileComponent",
         {"projectile_type",
          "lifetime",
          "lifetime_randomness",
          "on_lifetime_out_explode",
          "collide_with_world",
          "config",
          "speed_min",
          "speed_max",
          "friction",
          "direction_random_rad",
          "direction_nonrandom_rad",
          "lob_min",
          "lob_max",
          "camera_shake_when_shot",
          "shoot_light_flash_radius",
          "shoot_light_flash_r",
          "shoot_light_flash_g",
          "shoot_light_flash_b",
          "create_shell_casing",
          "shell_casing_material",
          "shell_casing_offset",
          "muzzle_flash_file",
          "bounces_left",
          "bounce_energy",
          "bounce_always",
          "bounce_at_any_angle",
          "attach_to_parent_trigger",
          "bounce_fx_file",
          "angular_velocity",
          "velocity_sets_rotation",
          "velocity_sets_scale",
          "velocity_sets_scale_coeff",
          "velocity_sets_y_flip",
          "velocity_updates_animation",
          "ground_penetration_coeff",
          "go_through_this_material",
          "on_death_duplicate_remaining",
          "on_death_gfx_leave_sprite",
          "on_death_explode",
          "on_death_emit_particle",
          "on_death_emit_particle_count",
          "die_on_liquid_collision",
          "die_on_low_velocity",
          "die_on_low_velocity_limit",
          "on_death_emit_particle_type",
          "on_death_particle_check_concrete",
          "ground_collision_fx",
          "explosion_dont_damage_shooter",
          "config_explosion",
          "on_death_item_pickable_radius",
          "penetrate_world",
          "penetrate_world_velocity_coeff",
          "penetrate_entities",
          "on_collision_die",
          "on_collision_remove_projectile",
          "on_collision_spawn_entity",
          "spawn_entity",
          "spawn_entity_is_projectile",
          "physics_impulse_coeff",
          "damage_scaled_by_speed",
          "ragdoll_fx_on_collision",
          "collide_with_entities",
          "collide_with_tag",
          "collide_with_shooter_frames",
          "friendly_fire",
          "damage",
          "damage_by_type",
          "damage_critical",
          "knockback_force",
          "ragdoll_force_multiplier",
          "hit_particle_force_multiplier",
          "blood_count_multiplier",
          "damage_game_effect_entities",
          "collect_materials_to_shooter",
          "play_damage_sounds"}},
        {"RotateTowardsComponent", {"entity_with_tag"}},
        {"SetStartVelocityComponent", {"velocity", "randomize_angle", "randomize_speed"}},
        {"SimplePhysicsComponent", {"can_go_up"}},
        {"SineWaveComponent", {"sinewave_freq", "sinewave_m", "lifetime"}},
        {"StatusEffectDataComponent", {"stain_effects", "ingestion_effects", "effects_previous"}},
        {"TeleportComponent",
         {"target", "target_x_is_absolute_position", "target_y_is_absolute_position",
          "source_particle_fx_file", "target_particle_fx_file"}},
        {"VegetationComponent",
         {"is_visual",
          "is_real_pixels",
          "is_grass",
          "is_ceiling_plant",
          "check_safety",
          "rand_seed",
          "tree_width",
          "tree_radius_low",
          "tree_radius_high",
          "tree_probability",
          "is_rare",
          "tree_extra_y",
          "tree_image_file",
          "tree_image_visual",
          "tree_material",
          "visual_offset_x",
          "visual_offset_y",
          "visual_color",
          "grass_requires_neighbors",
          "material_on_top_of",
          "height_check",
          "max_y"}},
        {"VelocityComponent",
         {"gravity_x", "gravity_y", "mass", "air_friction", "apply_terminal_velocity", "terminal_velocity",
          "updates_velocity", "displace_liquid", "mVelocity"}},
        {"VerletPhysicsComponent",
         {"num_points",
          "num_links",
          "width",
          "type",
          "resting_distance",
          "mass_min",
          "mass_max",
          "stiffness",
          "velocity_dampening",
          "gets_entity_velocity_coeff",
          "collide_with_cells",
          "simulate_gravity",
          "simulate_wind",
          "wind_change_speed",
          "constrain_stretching",
          "pixelate_sprite_transforms",
          "scale_sprite_x",
          "follow_entity_transform",
          "animation_target_offset",
          "animation_amount",
          "animation_speed",
          "animation_energy",
          "cloth_sprite_z_index",
          "stain_cells_probability",
          "cloth_color_edge",
          "cloth_color",
          "m_position_previous",
          "m_is_culled_previous",
          "colors",
          "materials"}},
        {"VerletWorldJointComponent", {"world_position", "verlet_point_index"}},
        {"WalletComponent", {"money", "money_spent", "mMoneyPrevFrame", "mHasReachedInf"}},
    };
    ExpectRegisteredWithSavedMembers(cases);
}

// Counts saved and run-time members together, so it notices a run-time member added or lost, which
// the table above cannot show. LuaComponent has 23 saved names there and 27 here, which leaves 4
// run-time ones; ControlsComponent saves 6 of its 68.
TEST(DeclaredComponentsA, AllMembersAreListedWithTheRunTimeOnes)
{
    const std::pair<const char*, std::size_t> cases[] = {
        {"ControlsComponent", 68},
        {"ProjectileComponent", 82},
        {"LuaComponent", 27},
        {"PhysicsBodyComponent", 31},
        {"VerletPhysicsComponent", 38},
        {"CharacterDataComponent", 40},
        {"CharacterPlatformingComponent", 46},
        {"VegetationComponent", 26},
        {"MaterialComponent", 25},
    };
    for (const auto& [name, count] : cases) {
        // The new component comes back as a bare pointer that the test has to delete, so a
        // unique_ptr takes it at once. The ASSERT ends the whole test on null, because the next
        // lines use the pointer.
        std::unique_ptr<ZEF::Component> component(CreateComponentByName(name));
        ASSERT_NE(component, nullptr) << name;
        // Names are registered on the instance first, then counted; the two calls cannot change
        // places.
        component->RegisterMemberNames();
        EXPECT_EQ(component->GetMemberNames().size(), count) << name;
    }
}

// Run-time members such as mInitialSpeed are not saved, so after a load they start from the
// defaults pinned here. Changing one of these values changes what a freshly loaded component
// begins with.
TEST(DeclaredComponentsA, DefaultsThatAreNotZero)
{
    const PhysicsBodyComponent body;
    EXPECT_EQ(body.buoyancy, 0.7f);
    EXPECT_TRUE(body.gridworld_box2d && body.auto_clean && body.kills_entity && body.update_entity_transform);
    // A new component has no physics body yet, so code that reads mBody has to expect null until
    // one is set.
    EXPECT_EQ(body.mBody, nullptr);
    const ControlsComponent controls;
    // The exact number matters: other frame members in these components start at -1 or -99999, so
    // the defaults are not interchangeable.
    EXPECT_EQ(controls.mButtonLastFrameFire, -2);
    EXPECT_EQ(controls.mAimingVector.x, 100.0f);
    EXPECT_TRUE(controls.enabled);
    const ProjectileComponent projectile;
    EXPECT_EQ(projectile.collide_with_tag, "hittable");
    EXPECT_EQ(projectile.ragdoll_fx_on_collision, RAGDOLL_FX::NORMAL);
    // The damage types begin at zero while the critical multiplier begins at one, so a record
    // filled with zeros is not the same as a default one.
    EXPECT_EQ(projectile.damage_by_type.melee, 0.0f);
    EXPECT_EQ(projectile.damage_by_type.poison, 0.0f);
    EXPECT_EQ(projectile.damage_critical.damage_multiplier, 1.0f);
    EXPECT_EQ(projectile.mInitialSpeed, -1.0f);
    const VerletPhysicsComponent verlet;
    EXPECT_EQ(verlet.cloth_color_edge, 0xFF9B6F9Au);
    EXPECT_EQ(verlet.mass_min, 0.8f);
    const PhysicsPickUpComponent pick_up;
    EXPECT_EQ(pick_up.original_left_joint_pos.x, -4.0f);
    // A scale of zero would flatten the transform to a point, so a default transform has to start
    // at one and cannot simply be zeroed.
    EXPECT_EQ(pick_up.transform.scale.y, 1.0f);
    EXPECT_EQ(CharacterPlatformingComponent().jump_velocity_y, -175.0f);
    EXPECT_EQ(CharacterDataComponent().mFlyingTimeLeft, 1000.0f);
    EXPECT_EQ(TeleportComponent().state, TeleportComponentState::READY);
    // This colour default is text, 0x prefix included, whereas cloth_color of the verlet component
    // is a number that is written without a prefix.
    EXPECT_EQ(VegetationComponent().visual_color, "0xFFFFFF");
    // Subtracted from frame 10 this gives 100009, so the default reads as long ago even when
    // counting has just begun. A default of zero would read as ten frames ago.
    EXPECT_EQ(StatusEffectDataComponent().mLastAttackingPlayerFrame, -99999);
    EXPECT_EQ(LuaComponent().mLastExecutionFrame, -1);
}

// Takes one filled component through XML, binary and CopyFrom. Both saved forms carry the nested
// records and leave out the run-time members, while CopyFrom takes those along as well.
TEST(DeclaredComponentsA, ProjectileNestedRecordsRoundTripAndRunTimeStateStaysOut)
{
    InitEntitySystem(false);
    ProjectileComponent written;
    written.projectile_type = PROJECTILE_TYPE::MATERIAL_PARTICLE;
    written.shell_casing_offset = kuvo::math::CVector2<float>(3.0f, -2.0f);
    written.config.action_id = "BOMB";
    written.config_explosion.explosion_radius = 42.0f;
    written.damage_by_type.fire = 2.5f;
    written.damage_critical.chance = 30;
    written.play_damage_sounds = false;
    // These two run-time members get values unlike their defaults so that dropping them can be
    // seen: a load has to give back 0 and an empty list, and a copy has to give back 77 and {5,
    // 6}.
    written.mWhoShot = 77;
    written.mDamagedEntities = {5, 6};
    NodePtr node = WriteXml(written);
    // Enums are saved by name, so renaming an enumerator would break files already written, while
    // its number does not appear in the XML at all.
    EXPECT_EQ(Attribute(node, "projectile_type"), "MATERIAL_PARTICLE");
    // A vector is split into one attribute per axis, named with a dot and the axis, and -2.0f is
    // printed without decimals.
    EXPECT_EQ(Attribute(node, "shell_casing_offset.y"), "-2");
    // Attribute returns this marker text when the node has no such attribute, which keeps a
    // missing member apart from one saved as empty text.
    EXPECT_EQ(Attribute(node, "mWhoShot"), "<absent>");
    // Plain members are attributes and the four nested records are child elements: config,
    // config_explosion, damage_by_type and damage_critical, in the order of the saved list. The
    // count is asserted, not just expected, because GetChild(3) below needs a fourth child.
    ASSERT_EQ(node->GetChildCount(), 4);
    EXPECT_EQ(node->GetChild(0)->GetName(), "config");
    EXPECT_EQ(node->GetChild(3)->GetName(), "damage_critical");

    ProjectileComponent from_xml;
    ReadXml(from_xml, node.get());
    EXPECT_EQ(from_xml.projectile_type, PROJECTILE_TYPE::MATERIAL_PARTICLE);
    EXPECT_EQ(from_xml.shell_casing_offset.x, 3.0f);
    EXPECT_EQ(from_xml.config.action_id, "BOMB");
    EXPECT_EQ(from_xml.config_explosion.explosion_radius, 42.0f);
    EXPECT_EQ(from_xml.damage_by_type.fire, 2.5f);
    // Of the damage types just fire was set, so a zero here shows that its value did not land in a
    // neighbouring member.
    EXPECT_EQ(from_xml.damage_by_type.melee, 0.0f);
    EXPECT_EQ(from_xml.damage_critical.chance, 30);
    EXPECT_FALSE(from_xml.play_damage_sounds);
    EXPECT_EQ(from_xml.mWhoShot, 0u);

    ProjectileComponent from_binary;
    BinaryRoundTrip(written, from_binary);
    EXPECT_EQ(from_binary.config.action_id, "BOMB");
    EXPECT_EQ(from_binary.damage_by_type.fire, 2.5f);
    // This is the last member in the saved list, after the nested records. If one of those read
    // more or fewer bytes than it wrote, what follows would shift, so a correct value here also
    // shows that the stream stayed aligned.
    EXPECT_FALSE(from_binary.play_damage_sounds);
    EXPECT_TRUE(from_binary.mDamagedEntities.empty());

    ProjectileComponent copy;
    copy.CopyFrom(&written);
    EXPECT_EQ(copy.mWhoShot, 77u);
    EXPECT_EQ(copy.mDamagedEntities, written.mDamagedEntities);
}

// mTriggers is not among the saved members, so CopyFrom is what carries it from one component to
// another. Triggers hold projectiles of their own, and the copy must duplicate the whole tree:
// with a shared level, editing one component would change the other.
TEST(DeclaredComponentsA, ProjectileTriggerTreesCopyDeeply)
{
    ShotProjectile inner;
    inner.entity_file = "data/entities/projectiles/spark.xml";
    ProjectileTrigger trigger;
    trigger.frames = 12;
    trigger.projectiles = {inner};
    ProjectileComponent source;
    source.mTriggers.timer_triggers = {trigger};
    ProjectileComponent copy;
    copy.CopyFrom(&source);
    // The write goes to a projectile inside a trigger, two levels down, where a shallow copy would
    // show. The source is then compared with inner, a separate object that this write cannot
    // reach.
    copy.mTriggers.timer_triggers[0].projectiles[0].entity_file = "changed";
    EXPECT_EQ(source.mTriggers.timer_triggers[0].projectiles[0].entity_file, inner.entity_file);
    EXPECT_EQ(copy.mTriggers.timer_triggers[0].frames, 12);
}

// The two arrays are saved as one text attribute apiece, in different forms. Colours take a fixed
// eight letters per entry; materials are names parted by commas, so writing and reading them
// depends on the material registry.
TEST(DeclaredComponentsA, VerletPointArraysUseTheirTextForms)
{
    InitEntitySystem(false);
    CellFactory factory;
    for (const char* name : {"water", "blood"}) {
        factory.AddType(name);
    }
    // Material numbers are turned into names and back through this global registry, so it has to
    // be set before the first write and stay set until the last read. It points at a local object,
    // which is why the test clears it at the end.
    grid::SetMaterialRegistry(&factory);
    VerletPhysicsComponent written;
    written.colors[0] = 1;
    written.colors[1] = 255;
    // Index 159 is the last entry, so the round trip covers the end of the array as well as its
    // start.
    written.colors[159] = 0xFF7F5476u;
    written.materials[0] = static_cast<unsigned int>(factory.GetType("blood"));
    written.materials[2] = static_cast<unsigned int>(factory.GetType("water"));
    written.type = VERLET_TYPE::CLOTH;
    NodePtr node = WriteXml(written);
    const std::string colors = Attribute(node, "colors");
    // 160 entries at eight letters each make 1280. The length does not depend on the values, which
    // lets a reader tell a complete text from a short one.
    ASSERT_EQ(colors.size(), 1280u);
    // Two letters stand for a byte, from A for 0 up to P for 15, with the lowest byte first. So 1
    // gives AB and then AAAAAA, and 255 gives PP and then AAAAAA.
    EXPECT_EQ(colors.substr(0, 16), "ABAAAAAAPPAAAAAA");
    const std::string materials = Attribute(node, "materials");
    // Entry 1 was not set, so it holds 0 and is written as air. The cut at 17 characters ends on
    // the first letter of entry 3, which is air again.
    EXPECT_EQ(materials.substr(0, 17), "blood,air,water,a");
    // A comma follows the last name too, so the text ends in an empty piece that must not be
    // counted as one more material.
    EXPECT_EQ(materials.back(), ',');
    EXPECT_EQ(Attribute(node, "type"), "CLOTH");
    // The test does not set cloth_color, so this is its default, written as eight lower-case hex
    // digits.
    EXPECT_EQ(Attribute(node, "cloth_color"), "ff7f5476");
    EXPECT_EQ(Attribute(node, "positions"), "<absent>");

    VerletPhysicsComponent from_xml;
    ReadXml(from_xml, node.get());
    EXPECT_EQ(from_xml.colors, written.colors);
    // The names are looked up again on reading, and the numbers match because the same factory is
    // still registered. Had its types been added in another order, the file would load with other
    // numbers for the same materials.
    EXPECT_EQ(from_xml.materials, written.materials);
    EXPECT_EQ(from_xml.type, VERLET_TYPE::CLOTH);
    VerletPhysicsComponent from_binary;
    BinaryRoundTrip(written, from_binary);
    EXPECT_EQ(from_binary.colors, written.colors);
    EXPECT_EQ(from_binary.materials, written.materials);

    NodePtr short_lists(kuvo::CXmlNode::CreateNewNode());
    // Eight letters describe one colour where the array needs 160. The reader does not take even
    // that one: colors[0] stays at 9 although the text says 1.
    short_lists->AddAttribute("colors", kuvo::CAnyValue(std::string("ABAAAAAA")));
    // Unlike the colours, a short material list is applied as far as it goes. Entry 0 becomes
    // water, the empty piece turns entry 1 from 5 into 0, and entry 3, past the end of the text,
    // keeps its 5.
    short_lists->AddAttribute("materials", kuvo::CAnyValue(std::string("water,,blood")));
    VerletPhysicsComponent partial;
    partial.colors[0] = 9;
    partial.materials[3] = 5;
    partial.materials[1] = 5;
    ReadXml(partial, short_lists.get());
    EXPECT_EQ(partial.colors[0], 9u);
    EXPECT_EQ(partial.materials[0], static_cast<unsigned int>(factory.GetType("water")));
    EXPECT_EQ(partial.materials[1], 0u);
    EXPECT_EQ(partial.materials[3], 5u);
    // The factory is destroyed when this test returns, while the registry is global, so a pointer
    // left in it would dangle for whatever test runs next.
    grid::SetMaterialRegistry(nullptr);
}

TEST(DeclaredComponentsA, TransformsAreChildElementsAndVectorsSuffixedAttributes)
{
    InitEntitySystem(false);
    InheritTransformComponent written;
    written.Transform.position = kuvo::math::CVector2<float>(4.0f, 5.0f);
    // A negative x scale mirrors the transform, so its sign has to survive the text form.
    written.Transform.scale = kuvo::math::CVector2<float>(-1.0f, 2.0f);
    written.mUpdateFrame = 12;
    NodePtr node = WriteXml(written);
    // The transform is the one child; the other saved members are attributes. The count is
    // asserted because GetChild(0) below needs that child to exist.
    ASSERT_EQ(node->GetChildCount(), 1);
    EXPECT_EQ(node->GetChild(0)->GetName(), "Transform");
    EXPECT_EQ(Attribute(node, "mUpdateFrame"), "<absent>");
    InheritTransformComponent from_xml;
    ReadXml(from_xml, node.get());
    EXPECT_EQ(from_xml.Transform.position.y, 5.0f);
    EXPECT_EQ(from_xml.Transform.scale.x, -1.0f);
    // The 12 set above never reached the file, so the loaded component shows its own starting
    // value.
    EXPECT_EQ(from_xml.mUpdateFrame, -1);

    VelocityComponent velocity;
    velocity.mVelocity = kuvo::math::CVector2<float>(7.0f, -8.0f);
    // This run-time vector sits beside the saved mVelocity, and both saved forms drop it: the XML
    // has no attribute for it, and after the binary trip it reads 0 and not 1.
    velocity.mPrevPosition = kuvo::math::CVector2<int>(1, 1);
    NodePtr velocity_node = WriteXml(velocity);
    EXPECT_EQ(Attribute(velocity_node, "mVelocity.x"), "7");
    EXPECT_EQ(Attribute(velocity_node, "mPrevPosition.x"), "<absent>");
    VelocityComponent velocity_read;
    BinaryRoundTrip(velocity, velocity_read);
    EXPECT_EQ(velocity_read.mVelocity.y, -8.0f);
    EXPECT_EQ(velocity_read.mPrevPosition.x, 0);
}

TEST(DeclaredComponentsA, IngestionListsAndDrugRecordRoundTrip)
{
    InitEntitySystem(false);
    IngestionComponent ingestion;
    // Amounts are doubles and the comparison after loading is exact, so the text form has to give
    // back 0, 2.5 and 1e9 without rounding.
    ingestion.ingested_materials = {0.0, 2.5, 1e9};
    ingestion.ingestible_materials = {1, 0, 1};
    NodePtr node = WriteXml(ingestion);
    IngestionComponent from_xml;
    // Filled beforehand to show that loading replaces a list and does not add to it: the written
    // list is empty, so the 4.0 has to be gone afterwards.
    from_xml.inhaled_materials = {4.0};
    ReadXml(from_xml, node.get());
    EXPECT_EQ(from_xml.ingested_materials, ingestion.ingested_materials);
    EXPECT_EQ(from_xml.ingestible_materials, ingestion.ingestible_materials);
    EXPECT_TRUE(from_xml.inhaled_materials.empty());
    IngestionComponent from_binary;
    BinaryRoundTrip(ingestion, from_binary);
    EXPECT_EQ(from_binary.ingestible_materials, ingestion.ingestible_materials);

    DrugEffectComponent drug;
    drug.drug_fx_target.strobe_amount = 0.25f;
    // Both members have a strobe_amount, but drug_fx_target is the saved one. The different
    // numbers, 0.25 and 0.5, would reveal a mix-up; the current effect is back at 0 after a load.
    drug.mDrugFxCurrent.strobe_amount = 0.5f;
    DrugEffectComponent drug_read;
    // The node pointer is a temporary that lives until the whole statement ends, so the raw
    // pointer from get() stays valid while ReadXml runs and not beyond.
    ReadXml(drug_read, WriteXml(drug).get());
    EXPECT_EQ(drug_read.drug_fx_target.strobe_amount, 0.25f);
    EXPECT_EQ(drug_read.mDrugFxCurrent.strobe_amount, 0.0f);
}

// If the machine pointer were copied, two components would refer to one machine. The copy
// therefore starts with null there, while the script's name and the persistent values do come
// across.
TEST(DeclaredComponentsA, ScriptCopyLeavesTheVirtualMachineToItsOwner)
{
    InitEntitySystem(false);
    LuaComponent source;
    source.script_source_file = "data/scripts/test.lua";
    source.vm_type = LUA_VM_TYPE::ONE_PER_COMPONENT_INSTANCE;
    // Just a non-null marker: there is no LuaManager at this address, so nothing in the test may
    // follow the pointer. It has to differ from null, or the check on the copy would pass even if
    // the pointer had been copied.
    source.mLuaManager = reinterpret_cast<LuaManager*>(&source);
    source.mPersistentValues["count"].integer = 3;
    LuaComponent copy;
    copy.CopyFrom(&source);
    EXPECT_EQ(copy.mLuaManager, nullptr);
    EXPECT_EQ(copy.script_source_file, source.script_source_file);
    // Indexing creates an entry that is missing, as the assignment to the source did, so a failed
    // copy would show here as a wrong number and not as a missing key.
    EXPECT_EQ(copy.mPersistentValues["count"].integer, 3);
    NodePtr node = WriteXml(source);
    EXPECT_EQ(Attribute(node, "vm_type"), "ONE_PER_COMPONENT_INSTANCE");
    // An address means nothing to a later run, so the pointer stays out of the file.
    EXPECT_EQ(Attribute(node, "mLuaManager"), "<absent>");
    // This member is saved despite its m prefix, and its default of -1 goes into the file like a
    // value that had been set.
    EXPECT_EQ(Attribute(node, "mLastExecutionFrame"), "-1");
}

// A lens value is a base with a temporary override tied to a frame. XML keeps the base, so a
// multiplier in force at the moment of saving does not become permanent; binary keeps the override
// and its frame too.
TEST(DeclaredComponentsA, LensValuesWriteTheirBaseToXmlAndAllThreeFieldsToBinary)
{
    InitEntitySystem(false);
    CharacterPlatformingComponent written;
    // The default run velocity is 40, so this makes it 20 for frame 10 and leaves the base at 40.
    written.run_velocity.Multiply(0.5f, 10);
    written.mFramesInAirCounter = 4;
    NodePtr node = WriteXml(written);
    EXPECT_EQ(Attribute(node, "run_velocity"), "40");
    EXPECT_EQ(Attribute(node, "mFramesInAirCounter"), "<absent>");
    CharacterPlatformingComponent from_xml;
    ReadXml(from_xml, node.get());
    // No override came through the XML, so frame 10 reads the base of 40, where the written
    // component would give 20.
    EXPECT_EQ(from_xml.run_velocity.Get(10), 40.0f);
    CharacterPlatformingComponent from_binary;
    BinaryRoundTrip(written, from_binary);
    EXPECT_EQ(from_binary.run_velocity.Get(10), 20.0f);
    // By frame 12 the override has run out and the base shows through. Reading both frames shows
    // that the base, the override and its frame came through the stream together.
    EXPECT_EQ(from_binary.run_velocity.Get(12), 40.0f);
    // Binary carries more of a lens value than XML does, but still leaves out run-time members:
    // the 4 set above is dropped and the default stands.
    EXPECT_EQ(from_binary.mFramesInAirCounter, -1);
}
