// The registration site of the game's systems: one line per system class, and the rooms' entry points
// that the other rooms call through gameplay_utils, installed here so that none is missing once a
// system runs.

#include "component_updators/system_registrations.h"

#include "component_framework/system_auto_creator.h"
#include "component_updators/creatures/advanced_fish_ai_system.h"
#include "component_updators/creatures/ai_system.h"
#include "component_updators/creatures/animal_ai_system.h"
#include "component_updators/creatures/controller_goomba_ai_system.h"
#include "component_updators/creatures/crawler_animal_system.h"
#include "component_updators/creatures/fish_ai_system.h"
#include "component_updators/creatures/flying_system.h"
#include "component_updators/creatures/physics_ai_system.h"
#include "component_updators/damage/damage_model_system.h"
#include "component_updators/damage/damage_room_entries.h"
#include "component_updators/damage/energy_shield_system.h"
#include "component_updators/damage/small_damage_systems.h"
#include "component_updators/debug/debug_component_systems.h"
#include "component_updators/electricity/arc_system.h"
#include "component_updators/electricity/electric_charge_system.h"
#include "component_updators/electricity/electricity_receiver_system.h"
#include "component_updators/electricity/electricity_source_system.h"
#include "component_updators/electricity/electricity_system.h"
#include "component_updators/electricity/lightning_system.h"
#include "component_updators/explosions/explosion_room_entries.h"
#include "component_updators/explosions/explosion_systems.h"
#include "component_updators/explosions/game_effect_system.h"
#include "component_updators/explosions/hit_effect_system.h"
#include "component_updators/items/inventory2_system.h"
#include "component_updators/items/item_alchemy_system.h"
#include "component_updators/items/item_chest_system.h"
#include "component_updators/items/item_cost_system.h"
#include "component_updators/items/item_info_systems.h"
#include "component_updators/items/item_pick_upper_system.h"
#include "component_updators/items/item_recharge_near_ground_system.h"
#include "component_updators/items/item_room_entries.h"
#include "component_updators/items/item_stash_system.h"
#include "component_updators/items/item_system.h"
#include "component_updators/items/material_inventory_system.h"
#include "component_updators/items/orb_system.h"
#include "component_updators/items/potion_system.h"
#include "component_updators/limbs/ik_limb_attacker_system.h"
#include "component_updators/limbs/ik_limb_system.h"
#include "component_updators/limbs/ik_limb_walker_system.h"
#include "component_updators/limbs/limb_boss_system.h"
#include "component_updators/material_interaction/black_hole_system.h"
#include "component_updators/material_interaction/cell_eater_system.h"
#include "component_updators/material_interaction/gas_bubble_system.h"
#include "component_updators/material_interaction/liquid_displacer_system.h"
#include "component_updators/material_interaction/loose_ground_system.h"
#include "component_updators/material_interaction/magic_convert_material_system.h"
#include "component_updators/material_interaction/magic_xray_system.h"
#include "component_updators/material_interaction/material_area_checker_system.h"
#include "component_updators/material_interaction/material_sea_spawner_system.h"
#include "component_updators/material_interaction/material_sucker_system.h"
#include "component_updators/material_interaction/rain_emitter_system.h"
#include "component_updators/path_finding/path_finding_grid_marker_system.h"
#include "component_updators/path_finding/path_finding_system.h"
#include "component_updators/path_finding/route_logic_factory.h"
#include "component_updators/physics/motion_systems.h"
#include "component_updators/physics/physics_body_system.h"
#include "component_updators/physics/physics_joint_system.h"
#include "component_updators/physics/physics_pick_up_system.h"
#include "component_updators/physics/physics_ragdoll_system.h"
#include "component_updators/physics/physics_room_entries.h"
#include "component_updators/physics/physics_throwable_system.h"
#include "component_updators/physics/placement_systems.h"
#include "component_updators/physics/verlet_physics_system.h"
#include "component_updators/physics/verlet_world_joint_system.h"
#include "component_updators/player/camera_bound_system.h"
#include "component_updators/player/character_collision_system.h"
#include "component_updators/player/character_platforming_system.h"
#include "component_updators/player/controls_system.h"
#include "component_updators/player/levitation_system.h"
#include "component_updators/player/ninja_rope_system.h"
#include "component_updators/player/platform_shooter_player_system.h"
#include "component_updators/player/player_collision_system.h"
#include "component_updators/projectiles/game_area_effect_system.h"
#include "component_updators/projectiles/hitbox_system.h"
#include "component_updators/projectiles/homing_system.h"
#include "component_updators/projectiles/projectile_room_entries.h"
#include "component_updators/projectiles/projectile_system.h"
#include "component_updators/projectiles/teleport_projectile_system.h"
#include "component_updators/sprites/fog_of_war_system.h"
#include "component_updators/sprites/ghost_system.h"
#include "component_updators/sprites/light_system.h"
#include "component_updators/sprites/particle_emitter_system.h"
#include "component_updators/sprites/pixel_sprite_system.h"
#include "component_updators/sprites/sprite_animator_system.h"
#include "component_updators/sprites/sprite_offset_animator_system.h"
#include "component_updators/sprites/sprite_particle_emitter_system.h"
#include "component_updators/sprites/sprite_room_entries.h"
#include "component_updators/sprites/sprite_stains_system.h"
#include "component_updators/sprites/sprite_system.h"
#include "component_updators/sprites/torch_system.h"
#include "component_updators/status/character_stats_system.h"
#include "component_updators/status/consumable_teleport_system.h"
#include "component_updators/status/drug_effect_system.h"
#include "component_updators/status/game_stats_system.h"
#include "component_updators/status/ingestion_system.h"
#include "component_updators/status/status_effect_data_system.h"
#include "component_updators/status/teleport_system.h"
#include "component_updators/status/wallet_systems.h"
#include "component_updators/wands/ability_system.h"
#include "component_updators/wands/drone_launcher_system.h"
#include "component_updators/wands/mana_reloader_system.h"
#include "component_updators/wands/verlet_weapon_system.h"
#include "component_updators/world_props/altar_system.h"
#include "component_updators/world_props/building_ui_system.h"
#include "component_updators/world_props/collision_trigger_system.h"
#include "component_updators/world_props/ending_mc_guffin_system.h"
#include "component_updators/world_props/entity_loader_systems.h"
#include "component_updators/world_props/game_log_system.h"
#include "component_updators/world_props/pixel_scene_system.h"
#include "component_updators/world_props/pressure_plate_system.h"
#include "component_updators/world_props/record_systems.h"
#include "component_updators/world_props/world_state_system.h"
#include "component_updators/worms/boss_dragon_system.h"
#include "component_updators/worms/worm_ai_system.h"
#include "component_updators/worms/worm_player_system.h"
#include "component_updators/worms/worm_system.h"

// A new system needs two edits in this file: the include of its header above and a line here. The
// lines stand at namespace scope, so the registration is done by static initialisers and no
// function has to walk a list. The list is only loosely alphabetical, so search it by class name
// before adding to it.
ZEF_REGISTER_SYSTEM(AbilitySystem);
ZEF_REGISTER_SYSTEM(AdvancedFishAISystem);
ZEF_REGISTER_SYSTEM(AISystem);
ZEF_REGISTER_SYSTEM(ControllerGoombaAISystem);
ZEF_REGISTER_SYSTEM(CrawlerAnimalSystem);
ZEF_REGISTER_SYSTEM(FishAISystem);
ZEF_REGISTER_SYSTEM(FlyingSystem);
ZEF_REGISTER_SYSTEM(PhysicsAISystem);
// No include above carries this class's name. Several headers declare more than one system, so
// look for such a class by its name and not by a file name.
ZEF_REGISTER_SYSTEM(AIAttackSystem);
ZEF_REGISTER_SYSTEM(AnimalAISystem);
ZEF_REGISTER_SYSTEM(ArcSystem);
ZEF_REGISTER_SYSTEM(AreaDamageSystem);
ZEF_REGISTER_SYSTEM(BlackHoleSystem);
ZEF_REGISTER_SYSTEM(CameraBoundSystem);
ZEF_REGISTER_SYSTEM(CellEaterSystem);
ZEF_REGISTER_SYSTEM(CharacterCollisionSystem);
ZEF_REGISTER_SYSTEM(CharacterPlatformingSystem);
ZEF_REGISTER_SYSTEM(DamageModelSystem);
ZEF_REGISTER_SYSTEM(DamageNearbyEntitiesSystem);
// The debug directory gives a single include above, debug_component_systems.h, while three debug
// systems are registered here.
ZEF_REGISTER_SYSTEM(DebugFollowMouseSystem);
ZEF_REGISTER_SYSTEM(DebugLogMessagesSystem);
ZEF_REGISTER_SYSTEM(DebugSpatialVisualizerSystem);
ZEF_REGISTER_SYSTEM(DieIfSpeedBelowSystem);
ZEF_REGISTER_SYSTEM(DroneLauncherSystem);
ZEF_REGISTER_SYSTEM(ElectricChargeSystem);
ZEF_REGISTER_SYSTEM(ElectricityReceiverSystem);
ZEF_REGISTER_SYSTEM(ElectricitySourceSystem);
ZEF_REGISTER_SYSTEM(ElectricitySystem);
ZEF_REGISTER_SYSTEM(EnergyShieldSystem);
ZEF_REGISTER_SYSTEM(ExplodeOnDamageSystem);
ZEF_REGISTER_SYSTEM(ExplosionSystem);
ZEF_REGISTER_SYSTEM(GameAreaEffectSystem);
ZEF_REGISTER_SYSTEM(GasBubbleSystem);
// Status effects and teleports both lean on game effects: StatusEffectDataSystem turns its amounts
// into them, and TeleportSystem gives a collected player a protection effect. TeleportSystem only
// writes that effect's frame count and does not count it down itself.
ZEF_REGISTER_SYSTEM(GameEffectSystem);
ZEF_REGISTER_SYSTEM(FogOfWarRadiusSystem);
ZEF_REGISTER_SYSTEM(GhostSystem);
ZEF_REGISTER_SYSTEM(HealthBarSystem);
// TeleportSystem uses the hit box component for its own search area, and does so even when the
// component is disabled, so disabling a teleport's hit box does not stop it from collecting.
ZEF_REGISTER_SYSTEM(HitboxSystem);
ZEF_REGISTER_SYSTEM(HitEffectSystem);
ZEF_REGISTER_SYSTEM(HomingSystem);
ZEF_REGISTER_SYSTEM(Inventory2System);
ZEF_REGISTER_SYSTEM(ItemAlchemySystem);
ZEF_REGISTER_SYSTEM(ItemChestSystem);
ZEF_REGISTER_SYSTEM(ItemCostSystem);
ZEF_REGISTER_SYSTEM(ItemPickUpperSystem);
ZEF_REGISTER_SYSTEM(ItemRechargeNearGroundSystem);
ZEF_REGISTER_SYSTEM(ItemStashSystem);
ZEF_REGISTER_SYSTEM(ItemSystem);
ZEF_REGISTER_SYSTEM(MaterialInventorySystem);
ZEF_REGISTER_SYSTEM(OrbSystem);
ZEF_REGISTER_SYSTEM(PotionSystem);
ZEF_REGISTER_SYSTEM(UIIconSystem);
ZEF_REGISTER_SYSTEM(UIInfoSystem);
ZEF_REGISTER_SYSTEM(BookSystem);
ZEF_REGISTER_SYSTEM(ControlsSystem);
ZEF_REGISTER_SYSTEM(InheritTransformSystem);
ZEF_REGISTER_SYSTEM(LevitationSystem);
ZEF_REGISTER_SYSTEM(LifetimeSystem);
ZEF_REGISTER_SYSTEM(LightSystem);
ZEF_REGISTER_SYSTEM(LightningSystem);
ZEF_REGISTER_SYSTEM(LiquidDisplacerSystem);
ZEF_REGISTER_SYSTEM(LooseGroundSystem);
ZEF_REGISTER_SYSTEM(ManaReloaderSystem);
ZEF_REGISTER_SYSTEM(MagicConvertMaterialSystem);
ZEF_REGISTER_SYSTEM(MagicXRaySystem);
ZEF_REGISTER_SYSTEM(MaterialAreaCheckerSystem);
ZEF_REGISTER_SYSTEM(MaterialSeaSpawnerSystem);
ZEF_REGISTER_SYSTEM(MaterialSuckerSystem);
ZEF_REGISTER_SYSTEM(MoveToSurfaceOnCreateSystem);
ZEF_REGISTER_SYSTEM(NinjaRopeSystem);
ZEF_REGISTER_SYSTEM(PathFindingGridMarkerSystem);
ZEF_REGISTER_SYSTEM(PathFindingSystem);
ZEF_REGISTER_SYSTEM(ParticleEmitterSystem);
ZEF_REGISTER_SYSTEM(PhysicsBodyCollisionDamageSystem);
ZEF_REGISTER_SYSTEM(PhysicsBodySystem);
ZEF_REGISTER_SYSTEM(PhysicsJointSystem);
ZEF_REGISTER_SYSTEM(PhysicsPickUpSystem);
ZEF_REGISTER_SYSTEM(PhysicsRagdollSystem);
ZEF_REGISTER_SYSTEM(PhysicsThrowableSystem);
ZEF_REGISTER_SYSTEM(PixelSpriteSystem);
ZEF_REGISTER_SYSTEM(PlatformShooterPlayerSystem);
ZEF_REGISTER_SYSTEM(PlayerCollisionSystem);
ZEF_REGISTER_SYSTEM(RainEmitterSystem);
ZEF_REGISTER_SYSTEM(ProjectileSystem);
ZEF_REGISTER_SYSTEM(RotateTowardsSystem);
ZEF_REGISTER_SYSTEM(SetLightAlphaFromVelocitySystem);
ZEF_REGISTER_SYSTEM(SetStartVelocitySystem);
ZEF_REGISTER_SYSTEM(SimplePhysicsSystem);
ZEF_REGISTER_SYSTEM(SineWaveSystem);
ZEF_REGISTER_SYSTEM(SpriteAnimatorSystem);
ZEF_REGISTER_SYSTEM(SpriteOffsetAnimatorSystem);
ZEF_REGISTER_SYSTEM(SpriteParticleEmitterSystem);
ZEF_REGISTER_SYSTEM(SpriteStainsSystem);
ZEF_REGISTER_SYSTEM(SpriteSystem);
ZEF_REGISTER_SYSTEM(TeleportProjectileSystem);
ZEF_REGISTER_SYSTEM(TorchSystem);
ZEF_REGISTER_SYSTEM(VelocitySystem);
ZEF_REGISTER_SYSTEM(GameLogSystem);
ZEF_REGISTER_SYSTEM(VerletPhysicsSystem);
ZEF_REGISTER_SYSTEM(VerletWeaponSystem);
ZEF_REGISTER_SYSTEM(VerletWorldJointSystem);
// WalletSystem reads the infinite-gold flag straight from the world state component and makes no
// call to this system. If there is no world state entity, or it has no such component, the flag
// counts as not set.
ZEF_REGISTER_SYSTEM(WorldStateSystem);
ZEF_REGISTER_SYSTEM(CharacterStatsSystem);
ZEF_REGISTER_SYSTEM(ConsumableTeleportSystem);
ZEF_REGISTER_SYSTEM(DrugEffectSystem);
ZEF_REGISTER_SYSTEM(GameStatsSystem);
ZEF_REGISTER_SYSTEM(IngestionSystem);
// Ingestion falls by 0.1 a second and the threshold is 0.15, so an amount of 1.0 with no stain and
// no further intake keeps its status active for about 8.5 seconds. An effect that ingestion
// started is not cut short at that point, unlike one started by stains.
ZEF_REGISTER_SYSTEM(StatusEffectDataSystem);
// The flash amount lives in the system and not in a component, which is why it can go on fading
// after the last teleport is gone; UpdateWhenEmpty asks for updates until it reaches zero. A
// collected player's protection is fetched through ExplosionEntries(), so this system relies on
// the entries installed at the end of the file.
ZEF_REGISTER_SYSTEM(TeleportSystem);
// The wallet keeps last update's money in its component, so a gain is noticed at the next update
// whoever made it, and the code that pays out gold need not tell this system.
ZEF_REGISTER_SYSTEM(WalletSystem);
// Shares wallet_systems.h with WalletSystem and declares no update of its own. The two do not work
// together in code: a valuable's worth reaches a wallet through the valuable's own script.
ZEF_REGISTER_SYSTEM(WalletValuableSystem);
ZEF_REGISTER_SYSTEM(IKLimbAttackerSystem);
ZEF_REGISTER_SYSTEM(IKLimbSystem);
ZEF_REGISTER_SYSTEM(IKLimbWalkerSystem);
ZEF_REGISTER_SYSTEM(LimbBossSystem);
ZEF_REGISTER_SYSTEM(BossDragonSystem);
ZEF_REGISTER_SYSTEM(WormAISystem);
ZEF_REGISTER_SYSTEM(WormPlayerSystem);
ZEF_REGISTER_SYSTEM(WormSystem);
ZEF_REGISTER_SYSTEM(BuildingUISystem);
ZEF_REGISTER_SYSTEM(AltarSystem);
ZEF_REGISTER_SYSTEM(EndingMcGuffinSystem);
ZEF_REGISTER_SYSTEM(LocationMarkerSystem);
ZEF_REGISTER_SYSTEM(VariableStorageSystem);
ZEF_REGISTER_SYSTEM(TextLogSystem);
ZEF_REGISTER_SYSTEM(PositionSeedSystem);
ZEF_REGISTER_SYSTEM(StreamingKeepAliveSystem);
ZEF_REGISTER_SYSTEM(LoadEntitiesSystem);
ZEF_REGISTER_SYSTEM(PixelSceneSystem);
ZEF_REGISTER_SYSTEM(CollisionTriggerSystem);
ZEF_REGISTER_SYSTEM(PressurePlateSystem);

namespace {

// The lambda is called on the spot, so its body runs while the program's static objects are being
// initialised; the bool exists only to give that call a place, and its value carries no
// information. Ordinary namespace-scope objects in one source file are initialised from top to
// bottom, so this comes after such objects above it. A system's registration must therefore not
// count on the room entries; code that runs in a world update can.
[[maybe_unused]] const bool kRoomEntriesInstalled = [] {
    // Each setter is handed an address, so an accessor has to return a reference to an object that
    // outlives this lambda, not to a local one. A new room with entry points needs its own line
    // here, besides the registration of its systems.
    SetDamageEntries(&DamageRoomEntries());
    // TeleportSystem is one user of these entries: it calls GetGameEffectLoadTo through them to
    // protect a player, without including a header from the explosions directory of the systems.
    SetExplosionEntries(&ExplosionRoomEntries());
    SetItemEntries(&ItemRoomEntries());
    SetPhysicsEntries(&PhysicsRoomEntries());
    SetProjectileEntries(&ProjectileRoomEntries());
    // Path finding hands over its route logics here, through a setter named differently from the
    // others, but it follows the same rule: installed before any system runs.
    SetRouteLogics(&PathFindingRoomRouteLogics());
    SetSpriteEntries(&SpriteRoomEntries());
    // The value is there only because the initialiser of a bool must return one; no failure is
    // reported through it.
    return true;
}();

} // namespace

// The body stays empty, but the function must be defined here and not inline in the header. A
// linker takes an object file from a static library only when something refers to a symbol in it,
// and the call from the program is that reference. The language also lets static initialisation be
// put off until a function of the same file is first used, so the call has to come before the
// first world load.
void RegisterGameSystems() {}
