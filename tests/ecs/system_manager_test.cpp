// The system manager: fixed creation order, update order by order and name, look-up, component sorting,
// binding of new buffers and the frame's update.

#include "component_framework/system_auto_creator.h"
#include "component_framework/system_manager.h"
#include "component_framework/system_order_dump.h"
#include "support/log_capture.h"
#include "support/scratch_working_folder.h"
#include "system_probe_types.h"
#include "zoru/fileio/file_system.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <random>
#include <sstream>
#include <unistd.h>

using ZEF::SystemManager;
using ZEF::SystemUpdatorBase;

namespace {

// The systems in the order they update every frame.
const std::vector<std::string> kUpdateOrder = {
    "MoveToSurfaceOnCreateSystem",
    "InheritTransformSystem",
    "ControlsSystem",
    "GameEffectSystem",
    "LevitationSystem",
    "BuildingUISystem",
    "ConsumableTeleportSystem",
    "InventoryGuiSystem",
    "CharacterPlatformingSystem",
    "CharacterCollisionSystem",
    "Inventory2System",
    "PlayerCollisionSystem",
    "PlatformShooterPlayerSystem",
    "ItemPickUpperSystem",
    "AIAttackSystem",
    "AISystem",
    "AbilitySystem",
    "AdvancedFishAISystem",
    "AltarSystem",
    "AnimalAISystem",
    "ArcSystem",
    "AreaDamageSystem",
    "AudioListenerSystem",
    "AudioLoopSystem",
    "AudioSystem",
    "BlackHoleSystem",
    "BookSystem",
    "BossDragonSystem",
    "CameraBoundSystem",
    "CellEaterSystem",
    "CharacterStatsSystem",
    "CollisionTriggerSystem",
    "ControllerGoombaAISystem",
    "CrawlerAnimalSystem",
    "DamageModelSystem",
    "DamageNearbyEntitiesSystem",
    "DebugFollowMouseSystem",
    "DebugLogMessagesSystem",
    "DebugSpatialVisualizerSystem",
    "DieIfSpeedBelowSystem",
    "DroneLauncherSystem",
    "DrugEffectSystem",
    "ElectricChargeSystem",
    "ElectricityReceiverSystem",
    "ElectricitySourceSystem",
    "ElectricitySystem",
    "EndingMcGuffinSystem",
    "ExplodeOnDamageSystem",
    "ExplosionSystem",
    "FishAISystem",
    "FlyingSystem",
    "FogOfWarRadiusSystem",
    "GameAreaEffectSystem",
    "GameLogSystem",
    "GasBubbleSystem",
    "GhostSystem",
    "GunSystem",
    "HealthBarSystem",
    "HitEffectSystem",
    "HitboxSystem",
    "HomingSystem",
    "IngestionSystem",
    "ItemAlchemySystem",
    "ItemChestSystem",
    "ItemCostSystem",
    "ItemRechargeNearGroundSystem",
    "ItemStashSystem",
    "ItemSystem",
    "LifetimeSystem",
    "LightSystem",
    "LightningSystem",
    "LimbBossSystem",
    "LiquidDisplacerSystem",
    "LoadEntitiesSystem",
    "LocationMarkerSystem",
    "LooseGroundSystem",
    "MagicConvertMaterialSystem",
    "MagicXRaySystem",
    "ManaReloaderSystem",
    "MaterialAreaCheckerSystem",
    "MaterialInventorySystem",
    "MaterialSeaSpawnerSystem",
    "MaterialSuckerSystem",
    "MusicEnergyAffectorSystem",
    "NinjaRopeSystem",
    "OrbSystem",
    "PathFindingGridMarkerSystem",
    "PathFindingSystem",
    "PhysicsBodyCollisionDamageSystem",
    "PhysicsPickUpSystem",
    "PhysicsRagdollSystem",
    "PhysicsThrowableSystem",
    "PixelSceneSystem",
    "PixelSpriteSystem",
    "PositionSeedSystem",
    "PotionSystem",
    "PressurePlateSystem",
    "RainEmitterSystem",
    "RotateTowardsSystem",
    "SetLightAlphaFromVelocitySystem",
    "SetStartVelocitySystem",
    "SimplePhysicsSystem",
    "SineWaveSystem",
    "SpriteAnimatorSystem",
    "SpriteOffsetAnimatorSystem",
    "SpriteStainsSystem",
    "StatusEffectDataSystem",
    "StreamingKeepAliveSystem",
    "TeleportProjectileSystem",
    "TeleportSystem",
    "TextLogSystem",
    "TorchSystem",
    "UIIconSystem",
    "UIInfoSystem",
    "VariableStorageSystem",
    "VelocitySystem",
    "VerletWorldJointSystem",
    "WalletSystem",
    "WalletValuableSystem",
    "WorldStateSystem",
    "WormAISystem",
    "WormPlayerSystem",
    "WormSystem",
    "PhysicsBodySystem",
    "PhysicsJointSystem",
    "PhysicsAISystem",
    "ProjectileSystem",
    "SpriteParticleEmitterSystem",
    "VerletWeaponSystem",
    "ParticleEmitterSystem",
    "LuaSystem",
    "EnergyShieldSystem",
    "VerletPhysicsSystem",
    "IKLimbAttackerSystem",
    "IKLimbWalkerSystem",
    "IKLimbSystem",
    "SpriteSystem",
    "GameStatsSystem",
};

// Update orders other than 100.
const std::map<std::string, int32_t> kOrders = {
    {"MoveToSurfaceOnCreateSystem", 0},
    {"InheritTransformSystem", 1},
    {"ControlsSystem", 50},
    {"GameEffectSystem", 51},
    {"LevitationSystem", 51},
    {"BuildingUISystem", 60},
    {"ConsumableTeleportSystem", 80},
    {"InventoryGuiSystem", 80},
    {"CharacterPlatformingSystem", 88},
    {"CharacterCollisionSystem", 89},
    {"Inventory2System", 89},
    {"PlayerCollisionSystem", 89},
    {"PlatformShooterPlayerSystem", 90},
    {"ItemPickUpperSystem", 95},
    {"PhysicsBodySystem", 101},
    {"PhysicsJointSystem", 102},
    {"PhysicsAISystem", 103},
    {"ProjectileSystem", 110},
    {"SpriteParticleEmitterSystem", 111},
    {"VerletWeaponSystem", 111},
    {"ParticleEmitterSystem", 112},
    {"LuaSystem", 120},
    {"EnergyShieldSystem", 200},
    {"VerletPhysicsSystem", 400},
    {"IKLimbAttackerSystem", 401},
    {"IKLimbWalkerSystem", 401},
    {"IKLimbSystem", 402},
    {"SpriteSystem", 500},
    {"GameStatsSystem", 100000},
};

// A bare system with a chosen order and type id; records when it is created and updated.
class StubSystem final : public SystemUpdatorBase
{
public:
    // The type id is written straight into the base member, since the manager uses it to match
    // systems with buffers and to rank components. The name is not set here; the system carries
    // its creator's name once CreateSystems has run.
    StubSystem(int32_t order, int32_t type_id, std::vector<std::string>* log) : mOrder(order), mLog(log)
    {
        mComponentTypeId = type_id;
    }
    void Update(float /*dt*/) override { mLog->push_back("update " + mName); }
    int32_t GetUpdateOrder() const override { return mOrder; }
    std::vector<ZEF::Entity*> GetEntitiesInBox(const kuvo::math::CVector2<float>&,
                                               const kuvo::math::CVector2<float>&) const override
    {
        return {};
    }
    // Keeps whatever it is given without checking the component type, so a test sees exactly what
    // the manager handed over.
    void SetComponentBuffer(ZEF::ComponentBufferBase* buffer) override { mBuffer = buffer; }
    ZEF::ComponentBufferBase* GetComponentBuffer() const override { return mBuffer; }

    int32_t mOrder;
    std::vector<std::string>* mLog;
    ZEF::ComponentBufferBase* mBuffer = nullptr;
};

// Makes its system on the first request and returns the same one afterwards, so a "create" line
// marks the moment the manager first asked. The creator owns the system, and the pointer it
// returns is valid only while the creator lives.
class StubCreator final : public SystemManager::ISystemAutoCreator
{
public:
    StubCreator(const std::string& name, int32_t order, int32_t type_id, std::vector<std::string>* log)
        : mOrder(order), mTypeId(type_id), mLog(log)
    {
        mName = name;
    }
    SystemUpdatorBase* GetOrCreateSystem() override
    {
        if (!mSystem) {
            mLog->push_back("create " + mName);
            mSystem = std::make_unique<StubSystem>(mOrder, mTypeId, mLog);
        }
        return mSystem.get();
    }

    int32_t mOrder;
    int32_t mTypeId;
    std::vector<std::string>* mLog;
    std::unique_ptr<StubSystem> mSystem;
};

// A manager of its own with one stub per named system; the creators outlive it.
struct StubWorld
{
    void Add(const std::string& name, int32_t order, int32_t type_id = 0)
    {
        // The manager gets a raw pointer. Each creator sits in its own allocation, so that pointer
        // stays valid when the vector grows.
        creators.push_back(std::make_unique<StubCreator>(name, order, type_id, &log));
        manager.AddAutoCreator(creators.back().get());
    }
    std::vector<std::string> SystemNames() const
    {
        std::vector<std::string> names;
        for (const SystemUpdatorBase* system : manager.GetSystems()) {
            names.push_back(system->GetName());
        }
        return names;
    }

    // Members are destroyed in reverse order: the manager first, then the creators with their
    // systems, then the log they write to. Moving the manager up would leave it holding pointers
    // to destroyed creators.
    std::vector<std::string> log;
    std::vector<std::unique_ptr<StubCreator>> creators;
    SystemManager manager;
};

// The tables above hold bare names, while systems are registered with "class " in front.
std::string Prefixed(const std::string& name)
{
    return "class " + name;
}

} // namespace

ZEF_REGISTER_SYSTEM(PeriodicProbeSystem);

TEST(SystemManagerRegistration, OneLineRegistersOnceHoweverOftenItRuns)
{
    // Counts afresh on each call, so the same check can run before and after the registrar is
    // asked for again.
    const auto count = [] {
        const auto& creators = SystemManager::Get().GetAutoCreators();
        return std::count_if(creators.begin(), creators.end(),
                             [](const SystemManager::ISystemAutoCreator* creator) {
                                 return creator->GetName() == "class PeriodicProbeSystem";
                             });
    };
    EXPECT_EQ(count(), 1);
    // Asking again returns the same registrar, and the count below shows that no second creator
    // was added.
    EXPECT_EQ(ZEF::GetSystemRegistrar<PeriodicProbeSystem>(), ZEF::GetSystemRegistrar<PeriodicProbeSystem>());
    EXPECT_EQ(count(), 1);
}

TEST(SystemManagerOrder, CreatesInTheFixedOrderAndUpdatesByOrderThenName)
{
    const std::vector<std::string>& creation = SystemManager::CreationOrder();
    // Stops the test if the length is wrong, because the ranges below step five entries from the
    // start and three from the end and would leave a list that is too short.
    ASSERT_EQ(creation.size(), 138u);
    EXPECT_EQ(std::vector<std::string>(creation.begin(), creation.begin() + 5),
              (std::vector<std::string>{"class AbilitySystem", "class ProjectileSystem", "class LightSystem",
                                        "class SpriteSystem", "class GunSystem"}));
    EXPECT_EQ(std::vector<std::string>(creation.end() - 3, creation.end()),
              (std::vector<std::string>{"class WormSystem", "class WormAISystem", "class WormPlayerSystem"}));

    // Registered in a shuffled order, as static initialisation across files may do.
    std::vector<std::string> shuffled = creation;
    // A fixed seed gives the same shuffle on every run, so a failure can be repeated.
    std::mt19937 random(11);
    std::shuffle(shuffled.begin(), shuffled.end(), random);
    StubWorld world;
    // Added first, missing from the fixed creation order and given a negative update order. It
    // must therefore be created last and yet update first, which separates the two orders from
    // each other and from the order of registration.
    world.Add("class ZzTestOnlySystem", -5);
    for (const std::string& name : shuffled) {
        // Skips the six characters of "class " to match the bare names in kOrders; a name not
        // listed there gets 100.
        const auto order = kOrders.find(name.substr(6));
        world.Add(name, order == kOrders.end() ? 100 : order->second);
    }
    // The stubs use neither an event manager nor an entity manager, so null will do for both.
    world.manager.CreateSystems(nullptr, nullptr);

    std::vector<std::string> created;
    for (const std::string& line : world.log) {
        // Skips the seven characters of "create ". No update has run yet, so the log holds nothing
        // but creation lines.
        created.push_back(line.substr(7));
    }
    // Systems outside the fixed order come after all those in it.
    std::vector<std::string> expected_creation = creation;
    expected_creation.push_back("class ZzTestOnlySystem");
    EXPECT_EQ(created, expected_creation);

    std::vector<std::string> expected_update = {"class ZzTestOnlySystem"};
    for (const std::string& name : kUpdateOrder) {
        expected_update.push_back(Prefixed(name));
    }
    // Compares the whole list. A name added to the fixed creation order also needs a place in
    // kUpdateOrder, a new total in place of 138 and, if its update order is not 100, an entry in
    // kOrders.
    EXPECT_EQ(world.SystemNames(), expected_update);
}

TEST(SystemManagerOrder, TiesFollowNameBytesAndOrdersAreSigned)
{
    StubWorld world;
    world.Add("class AbilitySystem", 100);
    world.Add("class AISystem", 100);
    world.Add("class AIAttackSystem", 100);
    // By name this would come after the systems starting with A, and -1 read as unsigned would put
    // it last. Only a signed comparison of the orders brings it to the front.
    world.Add("class Zeta", -1);
    world.Add("class alpha", 100);
    world.manager.CreateSystems(nullptr, nullptr);
    EXPECT_EQ(world.SystemNames(),
              (std::vector<std::string>{"class Zeta", "class AIAttackSystem", "class AISystem",
                                        "class AbilitySystem", "class alpha"}));
}

TEST(SystemManagerCreate, SecondRunReusesTheSystemsAndInitialisesAgain)
{
    InitEntitySystem(false);
    SystemManager manager;
    manager.RegisterSystem<OtherProbeSystem>();
    manager.RegisterSystem<ProbeSystem>();
    ASSERT_EQ(manager.GetAutoCreators().size(), 2u);
    EXPECT_EQ(manager.GetAutoCreators()[0]->GetName(), "class OtherProbeSystem");
    // A creator has no event manager until CreateSystems is called, so it must not rely on one at
    // registration.
    EXPECT_EQ(manager.GetAutoCreators()[0]->mEventManager, nullptr);

    manager.CreateSystems(GetGlobalEventManager(), GetGlobalEntityManager());
    ProbeSystem* probe = manager.GetSystem<ProbeSystem>();
    ASSERT_NE(probe, nullptr);
    // Changed between the two runs, so the second has to read the order again to put this system
    // at index 0 below.
    probe->mOrder = 7;
    // The system object is shared between managers, so its counters may already have moved in
    // another test. The checks below compare with these starting values and not with fixed
    // numbers.
    const int init_self_calls = probe->mInitSelfCalls;
    const int init_calls = probe->mInitCalls;
    EXPECT_EQ(probe->mSystem, probe);
    EXPECT_EQ(probe->GetName(), "class ProbeSystem");
    EXPECT_EQ(probe->mEntityManager, GetGlobalEntityManager());

    manager.CreateSystems(GetGlobalEventManager(), GetGlobalEntityManager());
    // Two systems and not four: a second run builds the list anew instead of appending to it.
    ASSERT_EQ(manager.GetSystems().size(), 2u);
    EXPECT_EQ(manager.GetSystems()[0], static_cast<SystemUpdatorBase*>(probe));
    // InitSelf once at creation and once more through the default Init.
    EXPECT_EQ(probe->mInitSelfCalls, init_self_calls + 2);
    EXPECT_EQ(probe->mInitCalls, init_calls + 1);
    // The same object, so also the same after a request through another manager.
    SystemManager::TSystemAutoCreator<ProbeSystem> creator;
    EXPECT_EQ(creator.GetOrCreateSystem(), static_cast<SystemUpdatorBase*>(probe));
    // The object outlives this manager, so the order is set to 100 again; otherwise later tests
    // would meet it with 7.
    probe->mOrder = 100;
}

TEST(SystemManagerCreate, UnknownSystemIsNullAndInterfaceNameIsUnknown)
{
    SystemManager manager;
    // Look-up goes through the manager's own systems. This one has none, so it finds nothing even
    // if another manager has already created a ProbeSystem.
    EXPECT_EQ(manager.GetSystem<ProbeSystem>(), nullptr);
    // The null log is harmless as long as nobody asks this creator for its system, since
    // GetOrCreateSystem is what writes to it.
    StubCreator creator("class X", 0, 0, nullptr);
    EXPECT_EQ(static_cast<const SystemManager::ISystemAutoCreator&>(StubCreator("", 0, 0, nullptr)).GetName(),
              "");
    // Sets no name, so GetName falls back on what the interface itself provides.
    struct Bare : SystemManager::ISystemAutoCreator
    {
        SystemUpdatorBase* GetOrCreateSystem() override { return nullptr; }
    };
    EXPECT_EQ(Bare().GetName(), "UNKNOWN");
}

TEST(SystemManagerSort, ComponentsFollowTheirSystemsUpdateOrder)
{
    StubWorld world;
    // The type ids do not rise with the update orders. Sorting by id would give 2, 3, 5, while
    // sorting by system gives 2, 5, 3.
    world.Add("class Late", 300, 3);
    world.Add("class Early", 10, 2);
    world.Add("class Middle", 100, 5);
    world.manager.CreateSystems(nullptr, nullptr);

    // Ownership stays in this vector while the sort rearranges the raw pointers in the other.
    std::vector<std::unique_ptr<ZEF::Component>> owned;
    std::vector<ZEF::Component*> components;
    // Type 4 has no system (ranks 0, with the first system); type 9 lies beyond the table (ranks last).
    for (int32_t type_id : {9, 3, 5, 4, 2, 3}) {
        owned.push_back(std::make_unique<SystemProbeComponent>());
        // One component class stands in for several types: the sort goes by the type id, which is
        // overwritten here.
        owned.back()->mTypeId = type_id;
        components.push_back(owned.back().get());
    }
    world.manager.SortComponentsByUpdateOrder(components);
    std::vector<int32_t> ids;
    for (const ZEF::Component* component : components) {
        ids.push_back(component->GetTypeId());
    }
    ASSERT_EQ(ids.size(), 6u);
    // Types 4 and 2 share rank 0, so either may come first. After them follow rank 1 for type 5,
    // rank 2 for both components of type 3, and type 9 at the end.
    EXPECT_TRUE((ids[0] == 4 && ids[1] == 2) || (ids[0] == 2 && ids[1] == 4));
    EXPECT_EQ(std::vector<int32_t>(ids.begin() + 2, ids.end()), (std::vector<int32_t>{5, 3, 3, 9}));
}

TEST(SystemManagerUpdate, UpdatesInOrderBindsNewBuffersAndCleansUpTheFrame)
{
    InitEntitySystem(false);
    // Declared before the stub world, so it is destroyed after the manager that was given its
    // address.
    ZEF::EntityManager entities(GetGlobalEventManager());
    StubWorld world;
    // B is added first but updates second. The creators keep the order of the Add calls, so below
    // creators[0] is B with type 11 and creators[1] is A with type 12.
    world.Add("class B", 2, 11);
    world.Add("class A", 1, 12);
    world.manager.CreateSystems(GetGlobalEventManager(), &entities);
    // Drops the creation lines, so the log checked at the end holds updates only.
    world.log.clear();

    ZEF::Entity* holder = entities.CreateEntity();
    auto* component = new SystemProbeComponent();
    entities.AddComponent(holder, component, false);
    ZEF::ComponentBufferBase* buffer = entities.GetComponentBuffer(component->GetTypeId());
    // The id passed in decides who gets the buffer, not the type of the components inside it. This
    // buffer holds probe components, and still the stub with id 11 takes it while the one with id
    // 12 is left with none.
    world.manager.SetComponentBufferOfType(11, buffer);
    EXPECT_EQ(world.creators[0]->mSystem->mBuffer, buffer);
    EXPECT_EQ(world.creators[1]->mSystem->mBuffer, nullptr);

    // Removals left unflushed by earlier tests are not this frame's.
    ZEF::FlushDeferredComponentDeletes();
    // The counter is static and runs on across tests, so only its change counts. It is read before
    // the removal, which means that the check covers a deletion at any point from here to the end
    // of the update.
    const int destroyed_before = SystemProbeComponent::sDestroyed;
    entities.RemoveComponent(holder, component);
    ZEF::Entity* bare = entities.CreateEntity();
    // Copied now because the update removes the killed entity; reading the id through the pointer
    // afterwards could touch freed memory.
    const int bare_id = bare->mId;
    bare->Kill();

    world.manager.UpdateSystems(0.1f);
    EXPECT_EQ(world.log, (std::vector<std::string>{"update class A", "update class B"}));
    EXPECT_EQ(SystemProbeComponent::sDestroyed, destroyed_before + 1);
    EXPECT_EQ(entities.GetEntity(bare_id), nullptr);
}

// Components added before the systems were made: the new system takes their buffer, and a manager
// without a buffer of its type leaves it with none.
TEST(SystemManagerCreate, ASystemMadeAfterItsBufferTakesThatBuffer)
{
    InitEntitySystem(false);
    ZEF::EntityManager entities(GetGlobalEventManager());
    ZEF::Entity* holder = entities.CreateEntity();
    auto* component = new SystemProbeComponent();
    // Adding the first component makes the entity manager set up a buffer for the type, before any
    // system exists to receive it.
    entities.AddComponent(holder, component, false);
    const int32_t type_id = component->GetTypeId();
    StubWorld world;
    world.Add("class WithBuffer", 1, type_id);
    // An id far from the probe's own, for which this entity manager has no buffer.
    world.Add("class WithoutBuffer", 2, type_id + 1000);
    world.manager.CreateSystems(GetGlobalEventManager(), &entities);
    EXPECT_EQ(world.creators[0]->mSystem->mBuffer, entities.GetComponentBuffer(type_id));
    // Needed beside the line above, which would also hold if both pointers were null.
    EXPECT_NE(world.creators[0]->mSystem->mBuffer, nullptr);
    EXPECT_EQ(world.creators[1]->mSystem->mBuffer, nullptr);
    // Carries out the put-off deletion within this test, so it cannot be counted by a later one
    // that watches how many components are destroyed.
    entities.DestroyEntity(holder);
    ZEF::FlushDeferredComponentDeletes();
}

namespace {

// A fresh working folder with its own file system standing in as the platform's, and the log captured.
class SystemOrderDump : public LogCapture
{
protected:
    // The base fixture is set up first and torn down last, so the capture spans the whole life of
    // the scratch folder.
    void SetUp() override
    {
        LogCapture::SetUp();
        mFolder = std::make_unique<ScratchWorkingFolder>("system_order_dump");
        mRoot = mFolder->Root();
    }
    void TearDown() override
    {
        // The tunable is global. TearDown runs even after a failed assertion, so the dump cannot
        // stay switched on for later tests.
        DEBUG_PRINT_COMPONENT_UPDATOR_ORDER = false;
        mFolder.reset();
        LogCapture::TearDown();
    }
    std::filesystem::path DumpPath() const { return mRoot / "temptemp" / "component_system_order.txt"; }

    std::unique_ptr<ScratchWorkingFolder> mFolder;
    std::filesystem::path mRoot;
};

} // namespace

TEST_F(SystemOrderDump, WritesOneLinePerSystemInUpdateOrderWhileTheTunableIsOn)
{
    StubWorld world;
    world.Add("class ProjectileSystem", 110);
    // Added second, but its order of -3 puts its line first, so the dump follows the update order
    // and not the order of registration.
    world.Add("class GunSystem", -3);
    // Has to be on before CreateSystems runs, because that call writes the dump.
    DEBUG_PRINT_COMPONENT_UPDATOR_ORDER = true;
    world.manager.CreateSystems(nullptr, nullptr);

    // Opened as binary so that the \r\n at the end of each line reaches the comparison unchanged;
    // the log below uses a bare \n.
    std::ifstream in(DumpPath(), std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_EQ(text.str(), "-3: class GunSystem\r\n110: class ProjectileSystem\r\n");
    const std::string log = TakeLog();
    EXPECT_NE(log.find("-3: class GunSystem\n110: class ProjectileSystem\n"), std::string::npos) << log;
}

TEST_F(SystemOrderDump, WritesNothingWhileTheTunableIsOff)
{
    StubWorld world;
    world.Add("class ProjectileSystem", 110);
    // The tunable is not touched here; the test relies on it being off at the start, which
    // TearDown above ensures after the test that turns it on.
    world.manager.CreateSystems(nullptr, nullptr);
    EXPECT_FALSE(std::filesystem::exists(DumpPath()));
    EXPECT_EQ(TakeLog().find("110: class ProjectileSystem"), std::string::npos);
}
