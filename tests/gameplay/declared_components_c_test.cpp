// The AI, electricity, magic, sprite, light and world-state component types: registered by name, with
// their saved members in declaration order, their defaults and the saved forms of their special members.

#include "component_framework/entity_manager.h"
#include "components/creatures/advanced_fish_ai_component.h"
#include "components/creatures/ai_attack_component.h"
#include "components/creatures/ai_component.h"
#include "components/creatures/boss_dragon_component.h"
#include "components/creatures/controller_goomba_ai_component.h"
#include "components/creatures/crawler_animal_component.h"
#include "components/creatures/fish_ai_component.h"
#include "components/creatures/flying_component.h"
#include "components/creatures/ik_limb_attacker_component.h"
#include "components/creatures/ik_limb_component.h"
#include "components/creatures/ik_limb_walker_component.h"
#include "components/creatures/item_ai_knowledge_component.h"
#include "components/creatures/limb_boss_component.h"
#include "components/creatures/physics_ai_component.h"
#include "components/creatures/worm_ai_component.h"
#include "components/creatures/worm_component.h"
#include "components/creatures/worm_player_component.h"
#include "components/electricity/arc_component.h"
#include "components/electricity/electric_charge_component.h"
#include "components/electricity/electricity_component.h"
#include "components/electricity/electricity_receiver_component.h"
#include "components/electricity/electricity_source_component.h"
#include "components/electricity/lightning_component.h"
#include "components/material_interaction/black_hole_component.h"
#include "components/material_interaction/cell_eater_component.h"
#include "components/material_interaction/gas_bubble_component.h"
#include "components/material_interaction/liquid_displacer_component.h"
#include "components/material_interaction/loose_ground_component.h"
#include "components/material_interaction/magic_convert_material_component.h"
#include "components/material_interaction/magic_xray_component.h"
#include "components/material_interaction/material_area_checker_component.h"
#include "components/material_interaction/material_sea_spawner_component.h"
#include "components/material_interaction/rain_emitter_component.h"
#include "components/path_finding/path_finding_grid_marker_component.h"
#include "components/sprites/fog_of_war_radius_component.h"
#include "components/sprites/ghost_component.h"
#include "components/sprites/light_component.h"
#include "components/sprites/particle_emitter_component.h"
#include "components/sprites/pixel_sprite_component.h"
#include "components/sprites/set_light_alpha_from_velocity_component.h"
#include "components/sprites/sprite_animator_component.h"
#include "components/sprites/sprite_offset_animator_component.h"
#include "components/sprites/sprite_particle_emitter_component.h"
#include "components/sprites/torch_component.h"
#include "components/world_props/altar_component.h"
#include "components/world_props/building_ui_component.h"
#include "components/world_props/collision_trigger_component.h"
#include "components/world_props/debug_log_messages_component.h"
#include "components/world_props/debug_spatial_visualizer_component.h"
#include "components/world_props/ending_mc_guffin_component.h"
#include "components/world_props/game_log_component.h"
#include "components/world_props/load_entities_component.h"
#include "components/world_props/position_seed_component.h"
#include "components/world_props/pressure_plate_component.h"
#include "components/world_props/streaming_keep_alive_component.h"
#include "components/world_props/text_log_component.h"
#include "components/world_props/variable_storage_component.h"
#include "gameplay/component_xml_support.h"
#include "grid/cells/cell_factory.h"
#include "reflection/serializer.h"
#include "reflection/xml_archive.h"
#include "support/log_capture.h"
#include "utils/xml/xml_node.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace {

} // namespace

// Each table row pairs a component's registered name with the names of its saved members, and the
// whole table goes to one helper at the end. Runtime members are left out on purpose: mArcTarget,
// m_particle_attractor_id and mDirection exist on their types but appear in no row. Adding,
// removing, renaming or moving a saved member therefore means editing the matching row at the same
// position.
TEST(DeclaredComponentsC, RegisterWithTheirSavedMembersInOrder)
{
    const std::pair<const char*, std::vector<std::string>> cases[] = {
        {"AIAttackComponent",
         {"use_probability",
          "min_distance",
          "max_distance",
          "angular_range_deg",
          "state_duration_frames",
          "frames_between",
          "frames_between_global",
          "animation_name",
          "attack_landing_ranged_enabled",
          "attack_ranged_action_frame",
          "attack_ranged_offset_x",
          "attack_ranged_offset_y",
          "attack_ranged_root_offset_x",
          "attack_ranged_root_offset_y",
          "attack_ranged_use_message",
          "attack_ranged_predict",
          "attack_ranged_entity_file",
          "attack_ranged_entity_count_min",
          "attack_ranged_entity_count_max",
          "attack_ranged_use_laser_sight",
          "attack_ranged_aim_rotation_enabled",
          "attack_ranged_aim_rotation_speed",
          "attack_ranged_aim_rotation_shooting_ok_angle_deg"}},
        {"AIComponent", {"TEMP_TEMP_TEMP"}},
        {"AdvancedFishAIComponent", {"move_check_range_min", "move_check_range_max"}},
        {"AltarComponent",
         {"recognized_entity_tags", "good_fx_material", "neutral_fx_material", "evil_fx_material",
          "uses_remaining"}},
        {"ArcComponent", {"type", "material", "lifetime"}},
        {"BlackHoleComponent", {"radius", "particle_attractor_force", "damage_probability", "damage_amount"}},
        {"BossDragonComponent",
         {"speed",
          "speed_hunt",
          "acceleration",
          "direction_adjust_speed",
          "direction_adjust_speed_hunt",
          "gravity",
          "tail_gravity",
          "part_distance",
          "ground_check_offset",
          "eat_ground_radius",
          "eat_ground",
          "hitbox_radius",
          "bite_damage",
          "target_kill_radius",
          "target_kill_ragdoll_force",
          "hunt_box_radius",
          "random_target_box_radius",
          "new_hunt_target_check_every",
          "new_random_target_check_every",
          "jump_cam_shake",
          "jump_cam_shake_distance",
          "eat_anim_wait_mult",
          "ragdoll_filename"}},
        {"BuildingUIComponent",
         {"building_type", "pixel_stamp_material", "entity_filenames", "cursor_filename", "can_be_rotated"}},
        {"CellEaterComponent",
         {"radius", "eat_probability", "ignored_material", "only_stain", "eat_dynamic_physics_bodies",
          "limited_materials", "materials"}},
        {"CollisionTriggerComponent",
         {"width", "height", "radius", "required_tag", "remove_component_when_triggered",
          "destroy_this_entity_when_triggered", "timer_for_destruction", "self_trigger", "skip_self_frames"}},
        {"ControllerGoombaAIComponent",
         {"auto_turn_around_enabled", "wait_to_turn_around", "wall_hit_wait", "check_wall_detection",
          "wall_detection_aabb_min_x", "wall_detection_aabb_max_x", "wall_detection_aabb_min_y",
          "wall_detection_aabb_max_y", "check_floor_detection", "floor_detection_aabb_min_x",
          "floor_detection_aabb_max_x", "floor_detection_aabb_min_y", "floor_detection_aabb_max_y"}},
        {"CrawlerAnimalComponent",
         {"ray_length", "ray_count", "gravity", "terminal_velocity", "speed", "give_up_area_radius",
          "give_up_time", "attack_from_ceiling_check_ray_length", "attack_from_ceiling_check_every_n_frames",
          "collision_damage", "collision_damage_radius", "collision_damage_frames_between", "animate"}},
        {"DebugLogMessagesComponent", {"TEMP_TEMPY", "TEMP_TEMP_TEMP"}},
        {"DebugSpatialVisualizerComponent", {"min_x", "min_y", "max_x", "max_y", "color"}},
        {"ElectricChargeComponent",
         {"charge_time_frames", "fx_velocity_max", "electricity_emission_interval_frames",
          "fx_emission_interval_min", "fx_emission_interval_max", "charge"}},
        {"ElectricityComponent",
         {"energy", "probability_to_heat", "speed", "splittings_min", "splittings_max",
          "splitting_energy_min", "splitting_energy_max", "hack_is_material_crack", "hack_is_set_fire"}},
        {"ElectricityReceiverComponent",
         {"offset_x", "offset_y", "radius", "active_time_frames", "switch_on_msg_interval_frames"}},
        {"ElectricitySourceComponent", {"radius", "emission_interval_frames"}},
        {"EndingMcGuffinComponent", {"TEMP_TEMPY", "TEMP_TEMP_TEMP"}},
        {"FishAIComponent", {"direction", "speed", "aabb_min", "aabb_max"}},
        {"FlyingComponent", {"type", "perlin_freq", "perlin_time_freq", "perlin_wind_x", "perlin_wind_y"}},
        {"FogOfWarRadiusComponent", {"radius"}},
        {"GameLogComponent", {"report_death", "report_damage", "report_new_biomes", "mVisitiedBiomes"}},
        {"GasBubbleComponent", {"acceleration", "max_speed"}},
        {"GhostComponent",
         {"speed", "velocity", "new_hunt_target_check_every", "hunt_box_radius", "aggressiveness",
          "max_distance_from_home", "die_if_no_home", "target_tag"}},
        {"IKLimbAttackerComponent", {"radius", "leg_velocity_coeff", "mTarget"}},
        {"IKLimbComponent", {"length", "thigh_extra_lenght", "end_position", "mJointSideInterpolation"}},
        {"IKLimbWalkerComponent",
         {"ground_attachment_min_spread", "ground_attachment_max_tries", "ground_attachment_max_angle",
          "ground_attachment_ray_length_coeff", "leg_velocity_coeff", "mTarget", "mPrevTarget",
          "mPrevCenterPosition", "mState"}},
        {"ItemAIKnowledgeComponent",
         {"is_ranged_weapon", "is_throwable_weapon", "is_melee_weapon", "is_self_healing", "is_other_healing",
          "is_self_buffing", "is_other_buffing", "is_weapon", "is_known", "is_safe", "is_consumed",
          "ranged_min_distance"}},
        {"LightComponent",
         {"update_properties", "radius", "r", "g", "b", "offset_x", "offset_y", "fade_out_time",
          "blinking_freq"}},
        {"LightningComponent",
         {"config_explosion", "sprite_lightning_file", "is_projectile", "explosion_type", "arc_lifetime"}},
        {"LimbBossComponent", {"state"}},
        {"LiquidDisplacerComponent", {"radius", "velocity_x", "velocity_y"}},
        {"LoadEntitiesComponent",
         {"entity_file", "count", "kill_entity", "timeout_frames", "mTimerTriggerFrame"}},
        {"LooseGroundComponent",
         {"probability", "max_durability", "max_distance", "max_angle", "min_radius", "max_radius",
          "chunk_probability", "chunk_max_angle", "chunk_count", "collapse_images"}},
        {"MagicConvertMaterialComponent",
         {"radius", "is_circle", "steps_per_frame", "from_material", "from_any_material", "to_material",
          "clean_stains", "extinguish_fire", "loop", "kill_when_finished", "convert_entities", "stain_frozen",
          "mRadius"}},
        {"MagicXRayComponent", {"radius", "steps_per_frame", "mStep", "mRadius"}},
        {"MaterialAreaCheckerComponent",
         {"look_for_failure", "area_aabb", "material", "material2", "kill_after_message", "mPosition"}},
        {"MaterialSeaSpawnerComponent",
         {"material", "size", "offset", "speed", "sine_wavelength", "sine_amplitude", "noise_scale",
          "noise_threshold", "m_position", "frames_run"}},
        {"ParticleEmitterComponent",
         {"emitted_material_name",
          "create_real_particles",
          "emit_real_particles",
          "emit_cosmetic_particles",
          "cosmetic_force_create",
          "render_back",
          "collide_with_grid",
          "collide_with_gas_and_fire",
          "particle_single_width",
          "emitter_lifetime_frames",
          "fire_cells_dont_ignite_damagemodel",
          "color",
          "offset",
          "x_pos_offset_min",
          "y_pos_offset_min",
          "x_pos_offset_max",
          "y_pos_offset_max",
          "area_circle_radius",
          "area_circle_sector_degrees",
          "x_vel_min",
          "x_vel_max",
          "y_vel_min",
          "y_vel_max",
          "direction_random_deg",
          "gravity",
          "velocity_always_away_from_center",
          "lifetime_min",
          "lifetime_max",
          "airflow_force",
          "airflow_time",
          "airflow_scale",
          "friction",
          "attractor_force",
          "count_min",
          "count_max",
          "emission_interval_min_frames",
          "emission_interval_max_frames",
          "emission_chance",
          "custom_style",
          "delay_frames",
          "is_emitting",
          "use_material_inventory",
          "is_trail",
          "trail_gap",
          "render_on_grid",
          "fade_based_on_lifetime",
          "draw_as_long",
          "b2_force",
          "set_magic_creation",
          "image_animation_file",
          "image_animation_colors_file",
          "image_animation_speed",
          "image_animation_loop",
          "image_animation_phase",
          "image_animation_emission_probability",
          "image_animation_raytrace_from_center"}},
        {"PathFindingGridMarkerComponent",
         {"marker_work_flag", "marker_offset_x", "marker_offset_y", "player_marker_radius"}},
        {"PhysicsAIComponent",
         {"target_vec_max_len", "force_coeff", "force_balancing_coeff", "force_max", "torque_coeff",
          "torque_balancing_coeff", "torque_max", "damage_deactivation_probability",
          "damage_deactivation_time_min", "damage_deactivation_time_max", "die_on_remaining_mass_percentage",
          "levitate", "keep_inside_world", "free_if_static"}},
        {"PixelSpriteComponent",
         {"image_file", "anchor_x", "anchor_y", "material", "diggable", "clean_overlapping_pixels",
          "kill_when_sprite_dies", "create_box2d_bodies", "mPixelSprite"}},
        {"PositionSeedComponent", {"pos_x", "pos_y"}},
        {"PressurePlateComponent",
         {"check_every_x_frames", "state", "aabb_min", "aabb_max", "material_percent"}},
        {"RainEmitterComponent",
         {"lifetime", "gravity_y", "droplets_bounce", "density", "material", "extra_wind", "mDensity"}},
        {"SetLightAlphaFromVelocityComponent", {"max_velocity"}},
        {"SpriteAnimatorComponent", {"target_sprite_comp_name", "rotate_to_surface_normal"}},
        {"SpriteOffsetAnimatorComponent",
         {"x_amount", "x_speed", "y_amount", "y_speed", "sprite_id", "x_phase", "offset_original",
          "x_phase_offset"}},
        {"SpriteParticleEmitterComponent",
         {"sprite_file",
          "sprite_centered",
          "sprite_random_rotation",
          "render_back",
          "delay",
          "lifetime",
          "color",
          "color_change",
          "additive",
          "emissive",
          "velocity",
          "gravity",
          "velocity_slowdown",
          "rotation",
          "angular_velocity",
          "use_velocity_as_rotation",
          "use_rotation_from_velocity_component",
          "use_rotation_from_entity",
          "entity_velocity_multiplier",
          "scale",
          "scale_velocity",
          "randomize_lifetime",
          "randomize_position",
          "randomize_position_inside_hitbox",
          "randomize_velocity",
          "randomize_scale",
          "randomize_rotation",
          "randomize_angular_velocity",
          "randomize_alpha",
          "randomize_animation_speed_coeff",
          "velocity_always_away_from_center",
          "expand_randomize_position",
          "camera_bound",
          "camera_distance",
          "is_emitting",
          "count_min",
          "count_max",
          "emission_interval_min_frames",
          "emission_interval_max_frames",
          "entity_file"}},
        {"StreamingKeepAliveComponent", {"TEMP_TEMPY", "TEMP_TEMP_TEMP"}},
        {"TextLogComponent", {"key", "image_filename"}},
        {"TorchComponent",
         {"probability_of_ignition_attempt", "suffocation_check_offset_y", "frames_suffocated_to_extinguish",
          "extinguishable", "fire_audio_weight"}},
        {"VariableStorageComponent", {"name", "value_string", "value_int", "value_bool"}},
        {"WormAIComponent",
         {"speed", "speed_hunt", "direction_adjust_speed", "direction_adjust_speed_hunt",
          "random_target_box_radius", "new_hunt_target_check_every", "new_random_target_check_every",
          "hunt_box_radius", "cocoon_food_required", "cocoon_entity", "give_up_area_radius",
          "give_up_time_frames", "debug_follow_mouse"}},
        {"WormComponent",
         {"speed", "acceleration", "ground_decceleration", "gravity", "tail_gravity", "part_distance",
          "ground_check_offset", "hitbox_radius", "bite_damage", "target_kill_radius",
          "target_kill_ragdoll_force", "jump_cam_shake", "jump_cam_shake_distance", "eat_anim_wait_mult",
          "ragdoll_filename", "is_water_worm"}},
        {"WormPlayerComponent", {}},
    };
    // The array is passed whole, so its length comes from the rows above and there is no separate
    // count to keep in step. The strings have to match the declared names letter for letter,
    // because the same names turn up as XML attributes; thigh_extra_lenght, for example, is
    // expected in exactly that spelling by the limb test below.
    ExpectRegisteredWithSavedMembers(cases);
}

// Defaults are read straight from freshly constructed objects, with no entity system set up and no
// XML or binary data involved. A failure here therefore points at the member initialisers or
// constructor of the type and not at loading. These values matter to saved data too, since a
// member that is missing from the input keeps what the constructor gave it.
TEST(DeclaredComponentsC, DefaultsThatAreNotZero)
{
    // A const object declared without an initialiser compiles only if the class has a
    // user-provided default constructor or gives its members default initialisers. Dropping the
    // defaults from the type can thus break the build here before any expectation runs.
    const ParticleEmitterComponent emitter;
    EXPECT_EQ(emitter.emitted_material_name, "blood");
    EXPECT_EQ(emitter.gravity.y, 200.0f);
    // Minus one is the value of an emitter that holds no attractor. CopyFrom puts the same value
    // into a copy, as the ownership test below checks, so the two places have to agree if this
    // marker is ever changed.
    EXPECT_EQ(emitter.m_particle_attractor_id, -1);
    EXPECT_EQ(emitter.custom_style, PARTICLE_EMITTER_CUSTOM_STYLE::NONE);
    EXPECT_TRUE(emitter.collide_with_gas_and_fire);
    const SpriteParticleEmitterComponent sprites;
    EXPECT_EQ(sprites.color.a, 1.0f);
    EXPECT_EQ(sprites.scale.x, 1.0f);
    EXPECT_EQ(WormPlayerComponent().mDirection.x, 1.0f);
    // This is the largest value a signed 32-bit integer can hold, so code that adds to the default
    // would overflow, while comparing against it is fine.
    EXPECT_EQ(LooseGroundComponent().max_durability, 2147483647);
    // All four bytes are equal, so this check says nothing about channel order; the colour test
    // further down uses distinct bytes for that. The u suffix keeps the comparison unsigned on
    // both sides.
    EXPECT_EQ(DebugSpatialVisualizerComponent().color, 0xffffffffu);
    EXPECT_TRUE(ItemAIKnowledgeComponent().is_safe);
    EXPECT_EQ(ElectricityReceiverComponent().mLastFrameElectrified, -1000);
    EXPECT_EQ(MaterialAreaCheckerComponent().material2, -1);
    EXPECT_EQ(PathFindingGridMarkerComponent().mNode.node_index, -1);
    // The default reaches through the nested explosion settings. The next test writes 33 instead
    // of 20, so a radius that was silently not loaded would show up as this default.
    EXPECT_EQ(LightningComponent().config_explosion.explosion_radius, 20.0f);
}

// The same object is sent through XML and through the binary stream, and each result is read into
// a fresh component. The nested explosion has to survive both routes, while mArcTarget, a runtime
// value, has to survive neither.
TEST(DeclaredComponentsC, LightningExplosionIsAChildElementAndPartOfTheBinaryForm)
{
    // Tests that write or read components through XML make this call before they build any
    // component; the defaults test above, which only constructs objects, does without it.
    InitEntitySystem(false);
    LightningComponent written;
    written.config_explosion.explosion_radius = 33.0f;
    // A value two levels down, inside a struct that is itself inside config_explosion, shows that
    // nested structs are followed all the way and not just one level.
    written.config_explosion.damage_critical.chance = 40;
    // A non-zero value is needed here. If the target stayed at 0, the later checks for 0 would
    // pass even if the member had been saved by mistake.
    written.mArcTarget = 12;
    written.arc_lifetime = 7;
    NodePtr node = WriteXml(written);
    // One child means that the remaining saved members, arc_lifetime among them, became attributes
    // of the node itself. ASSERT is used instead of EXPECT because the next line fetches child 0,
    // and the test has to stop here if there is none.
    ASSERT_EQ(node->GetChildCount(), 1);
    EXPECT_EQ(node->GetChild(0)->GetName(), "config_explosion");
    EXPECT_EQ(Attribute(node, "mArcTarget"), "<absent>");

    LightningComponent from_xml;
    ReadXml(from_xml, node.get());
    EXPECT_EQ(from_xml.config_explosion.explosion_radius, 33.0f);
    EXPECT_EQ(from_xml.config_explosion.damage_critical.chance, 40);
    EXPECT_EQ(from_xml.arc_lifetime, 7);
    // The node carries no mArcTarget, so reading leaves the constructor's 0 in place and the 12
    // from the written object is lost, as intended.
    EXPECT_EQ(from_xml.mArcTarget, 0);

    // Serialize serves both directions: given a saver it appends the members to a buffer, given a
    // loader it fills them from one. Saving and loading therefore go through the same member list
    // and cannot drift apart in order. The write has to come first, since the loader is built from
    // the bytes it produced.
    network_utils::CSerialSaver saver;
    written.Serialize(&saver);
    network_utils::CSerialLoader loader(saver.mBuffer);
    LightningComponent from_binary;
    from_binary.Serialize(&loader);
    // The loader records failure in a flag instead of stopping the test, so it is asked
    // explicitly. The value checks below still run after a failure here and help to show how far
    // the read got.
    EXPECT_FALSE(loader.HasFailed());
    EXPECT_EQ(from_binary.config_explosion.explosion_radius, 33.0f);
    EXPECT_EQ(from_binary.config_explosion.damage_critical.chance, 40);
    EXPECT_EQ(from_binary.mArcTarget, 0);
}

// Three concerns share this test: the text forms of colour, enum and range in XML, access to a
// single field by name, and what CopyFrom does with handles that the emitter owns.
TEST(DeclaredComponentsC, ParticleEmitterColourStyleAndOwnedHandles)
{
    InitEntitySystem(false);
    ParticleEmitterComponent written;
    // The four bytes differ so that a change of channel order is visible. In XML the top byte
    // stays in front and the lower three are reversed: 0xff112233 becomes ff332211. Reading
    // applies the same swap again, which gives back 0xff112233.
    written.color = 0xff112233u;
    // The enum is saved by its name, not its number. Renaming an enumerator would therefore change
    // the saved form, while the text itself does not depend on the numeric value.
    written.custom_style = PARTICLE_EMITTER_CUSTOM_STYLE::FIRE;
    written.area_circle_radius = ValueRange{2.0f, 5.0f};
    NodePtr node = WriteXml(written);
    EXPECT_EQ(Attribute(node, "color"), "ff332211");
    EXPECT_EQ(Attribute(node, "custom_style"), "FIRE");
    EXPECT_EQ(Attribute(node, "area_circle_radius.max"), "5");
    // Gravity was never assigned in this test, so 200 is the constructor's default. Members left
    // at their defaults are still written out, and whole floats appear without a decimal point.
    EXPECT_EQ(Attribute(node, "gravity.y"), "200");
    EXPECT_EQ(Attribute(node, "m_particle_attractor_id"), "<absent>");

    ParticleEmitterComponent read;
    ReadXml(read, node.get());
    EXPECT_EQ(read.color, 0xff112233u);
    EXPECT_EQ(read.custom_style, PARTICLE_EMITTER_CUSTOM_STYLE::FIRE);
    EXPECT_EQ(read.area_circle_radius.min, 2.0f);

    // SerializeField looks up one saved member by name and sends only that member through the
    // stream. The range takes 8 bytes, four for min and four for max, which leaves no room for a
    // name or a tag. Reader and writer must therefore already agree on which field the bytes
    // belong to.
    network_utils::CSerialSaver field;
    EXPECT_TRUE(read.SerializeField(&field, "area_circle_radius"));
    EXPECT_EQ(field.mBuffer.size(), 8u);
    // These two members exist on the emitter but are not in its saved list, so the lookup refuses
    // them and returns false.
    EXPECT_FALSE(read.SerializeField(&field, "m_collision_angles"));
    EXPECT_FALSE(read.SerializeField(&field, "mExPosition"));
    // The size is still 8 after both refusals, so a refused name adds nothing to the stream and
    // cannot shift the bytes of whatever follows.
    EXPECT_EQ(field.mBuffer.size(), 8u);

    // A copy must not take over the table and the attractor that the source releases.
    float angles[360] = {};
    ParticleEmitterComponent source;
    source.m_collision_angles = angles;
    source.m_particle_attractor_id = 4;
    // This is the control value. It is an ordinary number that nobody has to release, and it is
    // absent from the saved list as well, so finding it in the copy shows that CopyFrom covers
    // more than the saved members.
    source.m_material_id = 9;
    ParticleEmitterComponent copy;
    copy.CopyFrom(&source);
    // The copy ends up with the two handles as a new emitter has them, null and minus one, while
    // the plain material id 9 comes across. If another owning handle is added to the emitter,
    // CopyFrom has to reset it in the same way, or two objects would release one resource.
    EXPECT_EQ(copy.m_collision_angles, nullptr);
    EXPECT_EQ(copy.m_particle_attractor_id, -1);
    EXPECT_EQ(copy.m_material_id, 9);
}

// Small structs such as colours and boxes are flattened into attributes named member.part on the
// component's own node. This differs from config_explosion above, which gets a child element of
// its own.
TEST(DeclaredComponentsC, StructuredMembersUseSuffixedAttributes)
{
    InitEntitySystem(false);
    SpriteParticleEmitterComponent sprites;
    // Halves and quarters are exact in binary floating point, so the text is short and the values
    // can be compared for equality after the round trip. Red and alpha differ, so mixing up the
    // channels would be noticed.
    sprites.color_change = kuvo::CColorFloat(0.5f, 0.0f, 0.0f, 0.25f);
    // The braces fill the box in the order min_x, min_y, max_x, max_y. With four different
    // numbers, min_y has to come out as -2 and max_x as 3, and any swapped corner or axis among
    // those would fail.
    sprites.randomize_position = types::aabb{-1.0f, -2.0f, 3.0f, 4.0f};
    NodePtr node = WriteXml(sprites);
    EXPECT_EQ(Attribute(node, "color_change.r"), "0.5");
    EXPECT_EQ(Attribute(node, "color_change.a"), "0.25");
    EXPECT_EQ(Attribute(node, "randomize_position.min_y"), "-2");
    SpriteParticleEmitterComponent read;
    ReadXml(read, node.get());
    EXPECT_EQ(read.color_change.a, 0.25f);
    EXPECT_EQ(read.randomize_position.max_x, 3.0f);

    // The pixel sprite is saved in the binary stream only.
    PixelSpriteComponent pixels;
    // mPixelSprite is listed among the saved members in the first test and yet has no attribute
    // here. Being in the saved list therefore does not promise an XML attribute, and a type can
    // treat the two forms differently for a given member.
    NodePtr pixel_node = WriteXml(pixels);
    EXPECT_EQ(Attribute(pixel_node, "mPixelSprite"), "<absent>");
    EXPECT_EQ(Attribute(pixel_node, "material"), "wood_loose");
}

// Attribute order is part of the expected output, so the names are collected in the order the node
// stores them and compared as one list. Looking attributes up by name could not reveal a change of
// order.
TEST(DeclaredComponentsC, LimbWritesItsAttributesInDeclarationOrder)
{
    InitEntitySystem(false);
    IKLimbComponent limb;
    limb.end_position = kuvo::math::CVector2<float>(3.0f, -4.0f);
    NodePtr node = WriteXml(limb);
    std::vector<std::string> names;
    for (int i = 0; i < node->GetAttributeCount(); ++i) {
        names.push_back(node->GetAttributeName(i));
    }
    // The first name, _enabled, is not in the limb's own member list and precedes all of it.
    // end_position fills its single slot with two names, x then y. Comparing whole vectors catches
    // a missing or an extra attribute as well as a moved one.
    const std::vector<std::string> expected{"_enabled",       "length",         "thigh_extra_lenght",
                                            "end_position.x", "end_position.y", "mJointSideInterpolation"};
    EXPECT_EQ(names, expected);
    EXPECT_EQ(Attribute(node, "end_position.y"), "-4");
}

// Materials are saved by name but held as integers, so tests of such members need a material
// registry to translate between the two. This fixture supplies a small one with two known
// materials, and it inherits from LogCapture so that a test can also inspect messages logged while
// reading.
class DeclaredComponentsCMaterials : public LogCapture
{
protected:
    void SetUp() override
    {
        // The base set-up runs first here and its tear-down runs last below, so the log capture
        // surrounds everything this fixture does.
        LogCapture::SetUp();
        // Water is added before sand, and the expected results below list them in that order.
        // Swapping these two lines would be likely to upset those expectations.
        mFactory.AddType("water");
        mFactory.AddType("sand");
        // The registry is given a pointer to a member of this fixture, not a factory of its own.
        // It must not be used once the fixture object is gone.
        grid::SetMaterialRegistry(&mFactory);
        InitEntitySystem(false);
    }
    void TearDown() override
    {
        // The pointer is cleared while mFactory still exists, because members are destroyed only
        // after TearDown has returned. Without this, tests that run later in the same process
        // would find a registry pointing at a destroyed factory.
        grid::SetMaterialRegistry(nullptr);
        LogCapture::TearDown();
    }
    CellFactory mFactory;
};

// A hand-written material list is cleaned up while it is read: spaces are trimmed, names become
// type numbers, unknown names are dropped with a log message, and repeats collapse into one entry.
// Writing the component afterwards gives the tidy form, not the original text.
TEST_F(DeclaredComponentsCMaterials, CellEaterListIsSortedNamesWithoutRepeatsOrUnknowns)
{
    const int water = mFactory.GetType("water");
    const int sand = mFactory.GetType("sand");
    NodePtr node(kuvo::CXmlNode::CreateNewNode());
    // The input exercises each rule at once. " sand" has a leading space, no_such_material is not
    // registered, and the last entry repeats sand. Four entries go in and two numbers come out.
    node->AddAttribute("materials", kuvo::CAnyValue(std::string(" sand, no_such_material ,water,sand")));
    node->AddAttribute("ignored_material", kuvo::CAnyValue(std::string("sand")));
    CellEaterComponent eater;
    ReadXml(eater, node.get());
    // Water comes first although the text names sand first and sand also precedes water
    // alphabetically. The result thus follows the type numbers, neither the input order nor the
    // spelling.
    const std::vector<int> expected{water, sand};
    EXPECT_EQ(eater.materials, expected);
    EXPECT_EQ(eater.ignored_material, sand);
    // Only the offending name is searched for, so the wording of the message may change, but an
    // unknown material must not be dropped silently.
    EXPECT_NE(TakeLog().find("no_such_material"), std::string::npos);

    NodePtr written = WriteXml(eater);
    // The numbers are turned back into names, joined by commas without spaces. Reading this text
    // again would give the same list, so the form is stable after the first save.
    EXPECT_EQ(Attribute(written, "materials"), std::string("water,sand"));
}
