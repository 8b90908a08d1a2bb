// The world load on a thread of its own, as the loading screen runs it: what it has made ready for the
// session by the time its status reads 0, before the main thread's hand-over.

#include "component_framework/entity_manager.h"
#include "component_framework/message_handler.h"
#include "component_framework/system_manager.h"
#include "component_updators/creatures/controller_goomba_ai_system.h"
#include "component_updators/player/character_collision_system.h"
#include "component_updators/player/player_collision_system.h"
#include "component_updators/projectiles/hitbox_system.h"
#include "game/application/game_state/game_globals.h"
#include "game/application/player/death_message_listener.h"
#include "game/application/room_wiring/character_context.h"
#include "game/application/room_wiring/debug_ui_install.h"
#include "game/application/session/death_match.h"
#include "game/application/session/demo_idle.h"
#include "game/application/session/world_loading.h"
#include "game/application/session/world_preload.h"
#include "game/application/start/start_overlay.h"
#include "game/application/world/game_world.h"
#include "game_utils/actionscript/sprite.h"
#include "persistence/magic_numbers.h"
#include "support/log_capture.h"
#include "support/shipped_data_files.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <memory>
#include <thread>

namespace {

class WorldLoad : public LogCapture
{
protected:
    void SetUp() override
    {
        LogCapture::SetUp();
        mData = std::make_unique<ShippedDataFiles>("world_load");
    }
    void TearDown() override
    {
        ReleaseLoadedWorld();
        ForgetStartOverlay();
        mData.reset();
        LogCapture::TearDown();
    }

    std::unique_ptr<ShippedDataFiles> mData;
};

bool HasDeathListener()
{
    const auto& handlers = MessageHandlerList<Message_Death>();
    return std::any_of(handlers.begin(), handlers.end(), [](IMessageHandler<Message_Death>* handler) {
        return dynamic_cast<Death_MessageListener*>(handler) != nullptr;
    });
}

TEST_F(WorldLoad, TheLoadingThreadArmsTheSessionBeforeItsStatusReadsZero)
{
    DeathMatch application;
    CreateDebugUI(); // with the globals, as the application's start makes it
    ASSERT_NE(GetGameGlobals().debug_ui, nullptr);
    ASSERT_EQ(application.GetDebugUI(), nullptr);
    ASSERT_FALSE(HasDeathListener());
    ASSERT_EQ(GetStartOverlay(), nullptr);
    LockGraphicsForLoad();
    SetLoadStatus(2);
    std::thread loading([&application] { LoadWorld(application); });
    loading.join();
    UploadGraphicsOfLoad();
    ASSERT_EQ(GetLoadStatus(), 0);
    ASSERT_FALSE(application.IsWorldLoaded()) << "the hand-over has not run";

    // The slots, each with its colour, and the spawn ten frames after the hand-over.
    PlayerSlots& slots = application.GetPlayerSlots();
    EXPECT_EQ(slots.GetPlayers().size(), 4u);
    const uint32_t colours[] = {0xFFFFFFFFu, 0xFFFF8080u, 0xFF80FF80u, 0xFF8080FFu};
    for (size_t slot = 0; slot < 4; ++slot) {
        EXPECT_EQ(slots.GetPlayerColor(slot), colours[slot]) << "slot " << slot;
    }
    EXPECT_EQ(slots.GetSpawnCountdown(), 10);
    EXPECT_EQ(application.GetPlayerMarkers().size(), 4u) << "a place for each slot's off-screen arrow";
    EXPECT_NE(GetGameGlobals().director, nullptr);
    // No tree was saved: the load builds the coarse one from the biome map after the director's start.
    ASSERT_NE(GetWorldOfTheLoad(), nullptr);
    EXPECT_GT(GetWorldOfTheLoad()->GetWorldTree().GetPoolBytesUsed(), 0);
    EXPECT_EQ(application.GetDebugUI(), GetGameGlobals().debug_ui);
    EXPECT_TRUE(HasDeathListener());
    ASSERT_NE(GetStartOverlay(), nullptr);
    EXPECT_EQ(GetStartOverlay()->GetScaleX(), 1000000.0f) << "the black screen covers any screen";
    EXPECT_EQ(GetStartOverlay()->GetScaleY(), 1000000.0f);
    EXPECT_EQ(GetStartOverlay()->GetParent(), nullptr) << "the UI root takes it at the hand-over";
    EXPECT_EQ(GetDemoIdleCountdown(), DEBUG_DEMO_MODE_RESET_TIMEOUT_FRAMES);

    // The collision and hit-box systems hold the world's raytracer; the main thread's accessor waits for
    // the hand-over.
    ZEF::SystemManager& systems = ZEF::SystemManager::Get();
    auto* collision = systems.GetSystem<CharacterCollisionSystem>();
    auto* player_collision = systems.GetSystem<PlayerCollisionSystem>();
    auto* walker = systems.GetSystem<ControllerGoombaAISystem>();
    auto* hitboxes = systems.GetSystem<HitboxSystem>();
    ASSERT_TRUE(collision && player_collision && walker && hitboxes);
    EXPECT_NE(collision->mRaytracer, nullptr);
    EXPECT_EQ(player_collision->mRaytracer, collision->mRaytracer);
    EXPECT_EQ(walker->mCollisionChecker, collision->mRaytracer);
    EXPECT_EQ(hitboxes->mRaytracer, collision->mRaytracer);
    EXPECT_EQ(GetCellRaytracer(), nullptr);
    const std::string log = TakeLog();
    EXPECT_LT(log.find("Loading 5: "), log.find("Loading 6: "));
    EXPECT_LT(log.find("Loading 6: "), log.find("Loading took: "));

    // The application hears of its players' end from the load on.
    ZEF::EntityManager* entities = GetGlobalEntityManager();
    ZEF::Entity* player = entities->CreateEntity();
    slots.GetPlayers()[0] = player;
    entities->DestroyEntity(player);
    EXPECT_EQ(slots.GetPlayers()[0], nullptr);
    application.ListenToEntityEvents(nullptr);
}

} // namespace
