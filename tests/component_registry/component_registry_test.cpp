// The complete component registry of the game: every type registered once by its class name, the
// type ids following the byte order of the names. A program of its own, so that no test type joins
// the registry.

#include "component_framework/component_registry.h"
#include "component_updators/component_registrations.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// Compares the filled component registry with a fixed list of names, first as a walk over the
// registry and then through the type ids. The list is the reference for both tests: position i in
// it must be position i in the registry and must carry the id i + 1. Both tests fill the registry
// themselves, and ids are assigned only after that. Order is by byte value, so capitals and digits
// come before small letters: "AIComponent" stands before "AbilityComponent" because 'I' is less
// than 'b', and "Inventory2Component" before "InventoryComponent" because '2' is less than 'C'. A
// new component type has to be entered here at its byte position, which moves the ids of the types
// after it up by one.
const std::vector<std::string> kRegistryOrder = {
    "AIAttackComponent",
    "AIComponent",
    "AbilityComponent",
    "AdvancedFishAIComponent",
    "AltarComponent",
    "AnimalAIComponent",
    "ArcComponent",
    "AreaDamageComponent",
    "AudioComponent",
    "AudioListenerComponent",
    "AudioLoopComponent",
    "BlackHoleComponent",
    "BookComponent",
    "BossDragonComponent",
    "BuildingUIComponent",
    "CameraBoundComponent",
    "CellEaterComponent",
    "CharacterCollisionComponent",
    "CharacterDataComponent",
    "CharacterPlatformingComponent",
    "CharacterStatsComponent",
    "CollisionTriggerComponent",
    "ConsumableTeleportComponent",
    "ControllerGoombaAIComponent",
    "ControlsComponent",
    "CrawlerAnimalComponent",
    "DamageModelComponent",
    "DamageNearbyEntitiesComponent",
    "DebugFollowMouseComponent",
    "DebugLogMessagesComponent",
    "DebugSpatialVisualizerComponent",
    "DieIfSpeedBelowComponent",
    "DroneLauncherComponent",
    "DrugEffectComponent",
    "ElectricChargeComponent",
    "ElectricityComponent",
    "ElectricityReceiverComponent",
    "ElectricitySourceComponent",
    "EndingMcGuffinComponent",
    "EnergyShieldComponent",
    "ExplodeOnDamageComponent",
    "ExplosionComponent",
    "FishAIComponent",
    "FlyingComponent",
    "FogOfWarRadiusComponent",
    "FogOfWarRemoverComponent",
    "FossilComponent",
    "GameAreaEffectComponent",
    "GameEffectComponent",
    "GameLogComponent",
    "GameStatsComponent",
    "GasBubbleComponent",
    "GenomeDataComponent",
    "GhostComponent",
    "GodInfoComponent",
    "GunComponent",
    "HealthBarComponent",
    "HitEffectComponent",
    "HitboxComponent",
    "HomingComponent",
    "HotspotComponent",
    "IKLimbAttackerComponent",
    "IKLimbComponent",
    "IKLimbWalkerComponent",
    "IngestionComponent",
    "InheritTransformComponent",
    "Inventory2Component",
    "InventoryComponent",
    "InventoryGuiComponent",
    "ItemAIKnowledgeComponent",
    "ItemActionComponent",
    "ItemAlchemyComponent",
    "ItemChestComponent",
    "ItemComponent",
    "ItemCostComponent",
    "ItemPickUpperComponent",
    "ItemRechargeNearGroundComponent",
    "ItemStashComponent",
    "LevitationComponent",
    "LifetimeComponent",
    "LightComponent",
    "LightningComponent",
    "LimbBossComponent",
    "LiquidDisplacerComponent",
    "LoadEntitiesComponent",
    "LocationMarkerComponent",
    "LooseGroundComponent",
    "LuaComponent",
    "MagicConvertMaterialComponent",
    "MagicXRayComponent",
    "ManaReloaderComponent",
    "MaterialAreaCheckerComponent",
    "MaterialComponent",
    "MaterialInventoryComponent",
    "MaterialSeaSpawnerComponent",
    "MaterialSuckerComponent",
    "MoveToSurfaceOnCreateComponent",
    "MusicEnergyAffectorComponent",
    "NinjaRopeComponent",
    "OrbComponent",
    "ParticleEmitterComponent",
    "PathFindingComponent",
    "PathFindingGridMarkerComponent",
    "PhysicsAIComponent",
    "PhysicsBodyCollisionDamageComponent",
    "PhysicsBodyComponent",
    "PhysicsImageShapeComponent",
    "PhysicsJointComponent",
    "PhysicsPickUpComponent",
    "PhysicsRagdollComponent",
    "PhysicsShapeComponent",
    "PhysicsThrowableComponent",
    "PixelSceneComponent",
    "PixelSpriteComponent",
    "PlatformShooterPlayerComponent",
    "PlayerCollisionComponent",
    "PlayerStatsComponent",
    "PositionSeedComponent",
    "PotionComponent",
    "PressurePlateComponent",
    "ProjectileComponent",
    "RainEmitterComponent",
    "RotateTowardsComponent",
    "SetLightAlphaFromVelocityComponent",
    "SetStartVelocityComponent",
    "ShotEffectComponent",
    "SimplePhysicsComponent",
    "SineWaveComponent",
    "SpriteAnimatorComponent",
    "SpriteComponent",
    "SpriteOffsetAnimatorComponent",
    "SpriteParticleEmitterComponent",
    "SpriteStainsComponent",
    "StatusEffectDataComponent",
    "StreamingKeepAliveComponent",
    "TeleportComponent",
    "TeleportProjectileComponent",
    "TextLogComponent",
    "TorchComponent",
    "UIIconComponent",
    "UIInfoComponent",
    "VariableStorageComponent",
    "VegetationComponent",
    "VelocityComponent",
    "VerletPhysicsComponent",
    "VerletWeaponComponent",
    "VerletWorldJointComponent",
    "WalletComponent",
    "WalletValuableComponent",
    "WorldStateComponent",
    "WormAIComponent",
    "WormComponent",
    "WormPlayerComponent",
};

TEST(ComponentRegistry, HoldsEveryGameComponentTypeInByteOrder)
{
    RegisterGameComponents();
    std::vector<std::string> names;
    // The names are collected in the order of the walk and not sorted afterwards, so the
    // comparison below checks the order as well as the content.
    for (const auto& [name, entry] : ComponentTypeRegistry::Get()) {
        names.push_back(name);
        // Both creation functions must be set, since an entry with a null one could not make its
        // component or its buffer.
        EXPECT_NE(entry.createComponent, nullptr) << name;
        EXPECT_NE(entry.createBuffer, nullptr) << name;
    }
    EXPECT_EQ(names, kRegistryOrder);
    // Names the first place where the lists part, which is easier to read than two printed lists
    // of 153 names. Running to the longer length also catches a list that merely stops early:
    // without the last type, the message is at 152, "(none)" against "WormPlayerComponent".
    for (size_t i = 0; i < std::max(names.size(), kRegistryOrder.size()); ++i) {
        // The two length checks must come first, because they keep the indexing after them inside
        // both vectors.
        if (i >= names.size() || i >= kRegistryOrder.size() || names[i] != kRegistryOrder[i]) {
            ADD_FAILURE() << "first difference at " << i << ": " << (i < names.size() ? names[i] : "(none)")
                          << " vs " << (i < kRegistryOrder.size() ? kRegistryOrder[i] : "(none)");
            // One missing name shifts the names after it, so further differences would only repeat
            // the first.
            break;
        }
    }
}

// Run alone (ctest starts one process per test), so no id was handed out before the walk.
TEST(ComponentRegistry, TypeIdsRunFromOneToTheLastInRegistryOrder)
{
    RegisterGameComponents();
    // Ids follow the registered names, so this has to come after the registration.
    AssignComponentTypeIds();
    const ComponentTypeIdTable& ids = ComponentTypeIdTable::Get();
    // These literal ids do not depend on the list above. If a type were added to both the registry
    // and the list, the loop below would still pass, but SpriteComponent would no longer be 130 if
    // the new name sorted before it.
    EXPECT_EQ(ids.FindTypeId("AIAttackComponent"), 1);
    EXPECT_EQ(ids.FindTypeId("AIComponent"), 2);
    EXPECT_EQ(ids.FindTypeId("AbilityComponent"), 3);
    EXPECT_EQ(ids.FindTypeId("AdvancedFishAIComponent"), 4);
    EXPECT_EQ(ids.FindTypeId("SpriteComponent"), 130);
    EXPECT_EQ(ids.FindTypeId("WormPlayerComponent"), 153);
    for (size_t i = 0; i < kRegistryOrder.size(); ++i) {
        // The list counts from 0 and the ids from 1: index 0 is id 1, index 152 is id 153.
        EXPECT_EQ(ids.FindTypeId(kRegistryOrder[i]), static_cast<int32_t>(i + 1)) << kRegistryOrder[i];
    }
}

} // namespace
