/*
 * Creates, names, orders and runs the game's systems. AddAutoCreator places each registered
 * creator by kSystemCreationOrder; CreateSystems then asks the creators for their systems in that
 * order, runs InitSelf as it goes, sorts mSystems with UpdatesBefore and runs Init in the sorted
 * order. UpdateSystems walks the same sorted list, with mSystemStreams held index for index beside
 * it. Creation order and update order are thus two separate orders: the first comes from the name
 * list, the second from each system's own number. SortComponentsByUpdateOrder lends the second one
 * to components through a table of ranks by type id.
 */
#include "component_framework/system_manager.h"

#include "component_framework/component.h"
#include "component_framework/component_buffer.h"
#include "component_framework/killed_entity_sweep.h"
#include "component_framework/system_order_dump.h"
#include "zoru/fileio/file_system.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <cxxabi.h>
#include <iterator>
#include <memory>

// Read near the end of CreateSystems, after the sort and the Init calls, so it has to be set
// before a world load to have an effect.
bool DEBUG_PRINT_COMPONENT_UPDATOR_ORDER = false;

namespace ZEF {

namespace {

// The order in which the game's systems are created, which is also the order in which they join the
// event lists and the message handler lists. Registration order across translation units is not fixed,
// so the manager places each auto-creator by this list.
const char* const kSystemCreationOrder[] = {
    "AbilitySystem",
    "ProjectileSystem",
    "LightSystem",
    "SpriteSystem",
    "GunSystem",
    "HitboxSystem",
    "ItemChestSystem",
    "ItemSystem",
    "AdvancedFishAISystem",
    "AISystem",
    "AIAttackSystem",
    "AltarSystem",
    "AnimalAISystem",
    "ControlsSystem",
    "DamageModelSystem",
    "SpriteAnimatorSystem",
    "CharacterPlatformingSystem",
    "GameEffectSystem",
    "Inventory2System",
    "PhysicsThrowableSystem",
    "AudioSystem",
    "AudioLoopSystem",
    "ArcSystem",
    "LightningSystem",
    "AreaDamageSystem",
    "AudioListenerSystem",
    "BlackHoleSystem",
    "VerletPhysicsSystem",
    "BookSystem",
    "BossDragonSystem",
    "BuildingUISystem",
    "CameraBoundSystem",
    "CellEaterSystem",
    "CharacterCollisionSystem",
    "PhysicsBodySystem",
    "ParticleEmitterSystem",
    "CharacterStatsSystem",
    "CollisionTriggerSystem",
    "ConsumableTeleportSystem",
    "ControllerGoombaAISystem",
    "CrawlerAnimalSystem",
    "PhysicsRagdollSystem",
    "StatusEffectDataSystem",
    "DamageNearbyEntitiesSystem",
    "DebugFollowMouseSystem",
    "DebugLogMessagesSystem",
    "DebugSpatialVisualizerSystem",
    "DieIfSpeedBelowSystem",
    "DroneLauncherSystem",
    "DrugEffectSystem",
    "ElectricChargeSystem",
    "ElectricitySystem",
    "ElectricityReceiverSystem",
    "ElectricitySourceSystem",
    "EndingMcGuffinSystem",
    "InventoryGuiSystem",
    "LuaSystem",
    "EnergyShieldSystem",
    "ExplodeOnDamageSystem",
    "ExplosionSystem",
    "FishAISystem",
    "FlyingSystem",
    "FogOfWarRadiusSystem",
    "GameAreaEffectSystem",
    "GameLogSystem",
    "GameStatsSystem",
    "WorldStateSystem",
    "GasBubbleSystem",
    "GhostSystem",
    "HealthBarSystem",
    "HitEffectSystem",
    "HomingSystem",
    "IKLimbSystem",
    "IKLimbAttackerSystem",
    "IKLimbWalkerSystem",
    "IngestionSystem",
    "MaterialInventorySystem",
    "InheritTransformSystem",
    "TextLogSystem",
    "ItemPickUpperSystem",
    "OrbSystem",
    "ItemAlchemySystem",
    "ItemCostSystem",
    "ItemRechargeNearGroundSystem",
    "ItemStashSystem",
    "LevitationSystem",
    "LifetimeSystem",
    "LimbBossSystem",
    "LiquidDisplacerSystem",
    "LoadEntitiesSystem",
    "LocationMarkerSystem",
    "LooseGroundSystem",
    "MagicConvertMaterialSystem",
    "MagicXRaySystem",
    "ManaReloaderSystem",
    "MaterialAreaCheckerSystem",
    "SpriteStainsSystem",
    "MaterialSeaSpawnerSystem",
    "MaterialSuckerSystem",
    "MoveToSurfaceOnCreateSystem",
    "MusicEnergyAffectorSystem",
    "NinjaRopeSystem",
    "PathFindingSystem",
    "PathFindingGridMarkerSystem",
    "PhysicsAISystem",
    "PhysicsBodyCollisionDamageSystem",
    "PhysicsJointSystem",
    "PhysicsPickUpSystem",
    "PixelSceneSystem",
    "PixelSpriteSystem",
    "PlatformShooterPlayerSystem",
    "PlayerCollisionSystem",
    "PositionSeedSystem",
    "PotionSystem",
    "PressurePlateSystem",
    "RainEmitterSystem",
    "RotateTowardsSystem",
    "SetLightAlphaFromVelocitySystem",
    "SetStartVelocitySystem",
    "SimplePhysicsSystem",
    "SineWaveSystem",
    "SpriteOffsetAnimatorSystem",
    "SpriteParticleEmitterSystem",
    "StreamingKeepAliveSystem",
    "TeleportSystem",
    "TeleportProjectileSystem",
    "TorchSystem",
    "UIIconSystem",
    "UIInfoSystem",
    "WalletSystem",
    "WalletValuableSystem",
    "VariableStorageSystem",
    "VelocitySystem",
    "VerletWeaponSystem",
    "VerletWorldJointSystem",
    "WormSystem",
    "WormAISystem",
    "WormPlayerSystem",
};

} // namespace

SystemManager& SystemManager::Get()
{
    // Constructed on the first call, so registrations that run during static initialisation find a
    // finished manager whatever the order of their translation units.
    static SystemManager manager;
    return manager;
}

const std::vector<std::string>& SystemManager::CreationOrder()
{
    static const std::vector<std::string> order = [] {
        std::vector<std::string> names;
        for (const char* name : kSystemCreationOrder) {
            // The prefix makes the entries comparable with the creators' names, which
            // ClassNameWithPrefix builds.
            names.push_back(std::string("class ") + name);
        }
        return names;
    }();
    return order;
}

int32_t SystemManager::CreationRank(const std::string& name)
{
    const std::vector<std::string>& order = CreationOrder();
    const auto found = std::find(order.begin(), order.end(), name);
    // The rank is the position in the list: "class AbilitySystem" gives 0, "class
    // ProjectileSystem" gives 1.
    return found == order.end() ? -1 : static_cast<int32_t>(std::distance(order.begin(), found));
}

// Keeps mAutoCreators in two parts: listed names by rising rank, then unlisted names in order of
// arrival. The search below relies on that split.
void SystemManager::AddAutoCreator(ISystemAutoCreator* creator)
{
    const int32_t rank = CreationRank(creator->GetName());
    if (rank < 0) {
        mAutoCreators.push_back(creator);
        return;
    }
    // Before the first creator that ranks later or is outside the list.
    auto place = std::find_if(mAutoCreators.begin(), mAutoCreators.end(), [rank](ISystemAutoCreator* other) {
        // With LightSystem (2) and GunSystem (4) already held, a new SpriteSystem (3) stops at
        // GunSystem and goes in before it. An equal rank does not stop the search, so a repeated
        // name lands behind the earlier one.
        const int32_t other_rank = CreationRank(other->GetName());
        return other_rank < 0 || other_rank > rank;
    });
    mAutoCreators.insert(place, creator);
}

// A strict ordering, as the standard sorts require: a system does not come before itself, and two
// systems tie only when both number and name are equal.
bool SystemManager::UpdatesBefore(const SystemUpdatorBase* a, const SystemUpdatorBase* b)
{
    const int32_t order_a = a->GetUpdateOrder();
    const int32_t order_b = b->GetUpdateOrder();
    if (order_a != order_b) {
        return order_a < order_b;
    }
    // std::string compares as unsigned bytes: capitals before small letters, a proper prefix first.
    return a->GetName() < b->GetName();
}

// Writes the order file and the same lines to the log.
void DumpSystemOrder(const std::vector<SystemUpdatorBase*>& systems);

// Runs again at each world load. A TSystemAutoCreator hands back the same system object every
// time, but the list, its order and the streams are built anew, and InitSelf and Init are called
// again on each system.
void SystemManager::CreateSystems(EventManager* event_manager, EntityManager* entity_manager,
                                  JobQueue* update_pool)
{
    mSystems.clear();
    mEntityManager = entity_manager;
    mEventManager = event_manager;
    for (ISystemAutoCreator* creator : mAutoCreators) {
        // Written before the request, because the first GetOrCreateSystem passes both pointers to
        // the system's constructor.
        creator->mEntityManager = entity_manager;
        creator->mEventManager = event_manager;
        SystemUpdatorBase* system = creator->GetOrCreateSystem();
        system->SetName(creator->GetName());
        system->mUpdateJobPool = update_pool;
        // A buffer made before its system (components added before a world load made the systems)
        // is the system's too, or the system never walks it nor hears through it.
        if (entity_manager) {
            system->SetComponentBuffer(entity_manager->GetComponentBuffer(system->GetComponentTypeId()));
        }
        mSystems.push_back(system);
        // Runs in creation order, with name, job pool and buffer already set. Init waits for a
        // loop of its own, when all the systems exist and are sorted.
        system->InitSelf();
    }
    // From here on a position in mSystems means update order. The streams are collected after the
    // sort, since index i must stand for the same system in both lists.
    std::sort(mSystems.begin(), mSystems.end(), &SystemManager::UpdatesBefore);
    mSystemStreams.clear();
    for (SystemUpdatorBase* system : mSystems) {
        mSystemStreams.push_back(RandomStreamOfObject(*system));
    }
    for (size_t i = 0; i < mSystems.size(); ++i) {
        kuvo::ScopedRandomStream stream(mSystemStreams[i]);
        mSystems[i]->Init();
    }
    if (DEBUG_PRINT_COMPONENT_UPDATOR_ORDER) {
        DumpSystemOrder(mSystems);
    }
}

// Each system gives a line such as "10: class SpriteSystem". The log gets the lines even when the
// file could not be opened.
void DumpSystemOrder(const std::vector<SystemUpdatorBase*>& systems)
{
    zoru::FileSystem* files = zoru::GetPlatformFileSystem();
    if (files == nullptr) {
        files = zoru::GetFileSystemSingleton();
    }
    zoru::WriteStream stream = files->Write("temptemp/component_system_order.txt", zoru::write_flags::WRITE,
                                            zoru::LOCATION_WORKING_DIR);
    for (const SystemUpdatorBase* system : systems) {
        // Room enough for the longest 32-bit number, "-2147483648", which takes 12 characters with
        // its terminator.
        char order[16];
        std::snprintf(order, sizeof(order), "%d", system->GetUpdateOrder());
        const std::string line = std::string(order) + ": " + system->GetName();
        if (stream.IsOpen()) {
            stream.WriteLine(line);
        }
        logger << line;
        logger << "\n";
    }
    if (stream.IsOpen() && !stream.Close()) {
        logger_error << "SystemManager - could not write temptemp/component_system_order.txt\n";
    }
}

// Sorts by looking up each component's type id in mComponentTypeRanks. The table is made from
// mSystems on the first call and then kept, so that call must come after CreateSystems has filled
// the list.
void SystemManager::SortComponentsByUpdateOrder(std::vector<Component*>& components)
{
    if (mComponentTypeRanks.empty()) {
        std::vector<SystemUpdatorBase*> ordered = mSystems;
        std::stable_sort(ordered.begin(), ordered.end(), &SystemManager::UpdatesBefore);
        // Starting from 0 keeps the table at one entry or more, even if the type ids are negative.
        int32_t largest_id = 0;
        for (const SystemUpdatorBase* system : ordered) {
            largest_id = std::max(largest_id, system->GetComponentTypeId());
        }
        // Ids without a system keep this 0 and so rank level with the first system. Two systems
        // with type ids 2 and 5, in that update order, give the table 0, 0, 0, 0, 0, 1.
        mComponentTypeRanks.assign(static_cast<size_t>(largest_id) + 1, 0);
        for (size_t position = 0; position < ordered.size(); ++position) {
            const int32_t type_id = ordered[position]->GetComponentTypeId();
            // A negative id would become a huge index once cast to size_t.
            if (type_id >= 0) {
                mComponentTypeRanks[static_cast<size_t>(type_id)] = static_cast<int32_t>(position);
            }
        }
    }
    const auto rank_of = [this](const Component* component) {
        const int32_t type_id = component->GetTypeId();
        if (type_id >= 0 && type_id < static_cast<int32_t>(mComponentTypeRanks.size())) {
            return mComponentTypeRanks[static_cast<size_t>(type_id)];
        }
        // Ids outside the table sort behind the types that have a system.
        return INT32_MAX;
    };
    std::stable_sort(components.begin(), components.end(),
                     [&rank_of](const Component* a, const Component* b) {
                         // Equal types skip the lookup, as their ranks would be equal anyway; the
                         // stable sort then leaves such components in the order they came.
                         return a->GetTypeId() != b->GetTypeId() && rank_of(a) < rank_of(b);
                     });
}

void SystemManager::UpdateSystems(float dt)
{
    for (size_t i = 0; i < mSystems.size(); ++i) {
        // Lasts for this one Update, so what a system draws does not shift the random numbers of
        // the systems after it.
        kuvo::ScopedRandomStream stream(mSystemStreams[i]);
        mSystems[i]->Update(dt);
    }
    // Null until CreateSystems was given an entity manager; the sweep is then left out, but the
    // deletes below still run.
    if (mEntityManager) {
        DestroyLeftoverKilledEntities(mEntityManager);
    }
    // Comes after the last pass, so a component removed during the frame stays in memory for
    // systems that still hold a pointer to it.
    FlushDeferredComponentDeletes();
}

// Serves buffers made after CreateSystems, which picks up the earlier ones itself. The loop goes
// on after a match because several systems may share a type id.
void SystemManager::SetComponentBufferOfType(int32_t type_id, ComponentBufferBase* buffer)
{
    for (SystemUpdatorBase* system : mSystems) {
        if (system->GetComponentTypeId() == type_id) {
            system->SetComponentBuffer(buffer);
        }
    }
}

// Turns a mangled type name into a readable one, for example "12SpriteSystem" into "SpriteSystem".
std::string DemangledClassName(const char* type_name)
{
    int status = 0;
    // __cxa_demangle allocates its result with malloc, so it must be released with std::free and
    // not with delete.
    std::unique_ptr<char, void (*)(void*)> demangled(
        abi::__cxa_demangle(type_name, nullptr, nullptr, &status), std::free);
    // A name that cannot be demangled comes back unchanged.
    return status == 0 && demangled ? demangled.get() : type_name;
}

} // namespace ZEF
