# The includes of another room's systems that the layer check lets pass, each group with its reason.
# A room's systems include only their own room's files; what several rooms need lives in
# gameplay_utils. The entries below are entry points of a room that run its own machinery: moving them
# down would carry most of the room into gameplay_utils with them. Each goes to a room below the
# including one, so no two rooms' systems call each other. Paths are relative to
# source/component_updators; an entry that no file includes any more fails the check.

# A hit reaches hit points only through the damage step, which runs the damage room's multipliers,
# reactions, death and ragdolls.
allow_systems_include(damage/damage_step.h
    creatures/animal_ai_melee.cpp creatures/fish_ai_system.cpp explosions/explosion_hits.cpp
    explosions/game_effect_reactions.cpp explosions/game_effect_ticks.cpp
    material_interaction/magic_convert_material_system.cpp player/player_kick.cpp
    projectiles/projectile_impact.cpp wands/verlet_weapon_system.cpp)
# The area hit (ApplyToEntitiesInBox) runs the damage step on each entity in range, with its herd rules.
allow_systems_include(damage/small_damage_systems.h
    creatures/crawler_animal_system.cpp limbs/ik_limb_attacker_system.cpp
    material_interaction/black_hole_system.cpp worms/boss_dragon_system.cpp worms/worm_body.cpp)
# Loading a game effect onto an entity rolls resistances, applies polymorph and exclusivity groups:
# the effect room's own rules.
allow_systems_include(explosions/game_effect_loading.h
    player/player_kick.cpp projectiles/projectile_impact.cpp status/ingestion_system.cpp
    status/status_effect_data_system.cpp status/teleport_system.cpp)
# Setting off an explosion runs the explosion room's whole pass (hole, rays, hits, sprites).
allow_systems_include(explosions/explosion_factory.h
    creatures/crawler_animal_system.cpp electricity/lightning.cpp electricity/lightning_from_sky.cpp
    electricity/lightning_system.cpp)
# The active and held item, an inventory's items, dropping them all and the action cards move
# entities among the item room's containers by its rules.
allow_systems_include(items/inventory2_system.h
    creatures/animal_ai_items.cpp player/platform_shooter_player_system.cpp player/player_frame_parts.cpp
    player/player_functions.cpp)
allow_systems_include(items/item_placement.h creatures/animal_ai_items.cpp)
allow_systems_include(items/item_pick_upper_system.h
    explosions/game_effect_loading.cpp explosions/game_effect_polymorph.cpp)
allow_systems_include(items/action_cards.h wands/ability_system.cpp wands/drone_launcher_system.cpp)
# Shooting a projectile runs the projectile room's launch (its file, spread, recoil, shot effects).
allow_systems_include(projectiles/projectile_launch.h
    creatures/animal_ai_ranged.cpp wands/ability_system.cpp worms/boss_dragon_system.cpp)
# The sprite room's drawing: the world's sprite kinds (shaded, smoke, vegetation), the render list's
# entries and shader slots, the animator's animations, sprite creation and depth, the light flash, the
# particle emission are the sprite room's classes, which the others draw with.
allow_systems_include(sprites/world_sprites.h
    explosions/explosion_now.cpp explosions/explosion_smoke.cpp items/action_cards.cpp
    world_props/vegetation_sprites.cpp)
allow_systems_include(sprites/sprite_render_list.h
    explosions/game_effect_invisibility.cpp physics/verlet_sprite.cpp wands/shot_feedback.h)
allow_systems_include(sprites/sprite_animator_system.h
    creatures/animal_ai_bodily_states.cpp creatures/animal_ai_system.cpp)
allow_systems_include(sprites/sprite_system.h items/item_placement.cpp items/item_system.cpp)
allow_systems_include(sprites/light_system.h explosions/explosion_now.cpp)
allow_systems_include(sprites/particle_emitter_system.h damage/energy_shield_system.cpp)
# The physics room's bodies: the verlet system's frame list of pushes and a ragdoll's bodies from its
# files.
allow_systems_include(physics/verlet_physics_system.h
    explosions/explosion_now.cpp material_interaction/black_hole_system.cpp player/player_kick.cpp)
allow_systems_include(physics/physics_ragdoll_system.h damage/ragdoll_loader.cpp)
# The creatures' and the limb boss's route logics derive from the path-finding room's logic classes.
allow_systems_include(path_finding/path_finding_logic.h creatures/animal_ai_system.h limbs/limb_boss_system.h)
