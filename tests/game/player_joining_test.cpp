// A gamepad plugged in while somebody plays: its slot gets a player beside the first one, and the game
// turns coop.

#include "component_framework/entity.h"
#include "component_framework/entity_manager.h"
#include "component_framework/entityserializer/entity_loading.h"
#include "component_framework/event_manager.h"
#include "game/application/game_state/game_globals.h"
#include "game/application/session/death_match.h"
#include "support/data_set_root.h"
#include "support/log_capture.h"
#include "ui/game_log.h"
#include "zoru/iplatform.h"
#include "zoru/joystick.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>

namespace {

class JoiningApplication : public DeathMatch
{
public:
    using DeathMatch::RunFrameStep;
    void Spawning() { RunFrameStep(FrameStep::Spawning, 1.0f / 60.0f); }
};

class PlayerJoining : public LogCapture
{
protected:
    void SetUp() override
    {
        LogCapture::SetUp();
        InitEntitySystem(false);
        mRoot = std::make_unique<DataSetRoot>();
        GetGameGlobals().game_log = &log;
        GetGameGlobals().game_mode = 0;
        // The first player, without a gamepad, after the load's spawn pass.
        application.ListenToEntityEvents(GetGlobalEventManager());
        application.GetPlayers().resize(4, nullptr);
        application.SetWorldLoaded(true);
        application.RequestSpawnAfterLoad();
        for (int frame = 0; frame < 10; ++frame) {
            application.Spawning();
        }
    }
    void TearDown() override
    {
        application.ListenToEntityEvents(nullptr);
        GetGameGlobals().game_log = nullptr;
        GetGameGlobals().game_mode = 0;
        GetGlobalEntityManager()->DestroyAllEntities();
        for (int i = 0; i < Platform()->GetJoystickCount(); ++i) {
            Platform()->GetJoystick(i)->SetConnected(false);
        }
        mRoot.reset();
        LogCapture::TearDown();
    }
    // The program's platform, with its gamepad slots, none plugged in.
    static zoru::IPlatform* Platform() { return zoru::IPlatform::Instance(); }
    // A pad plugged in: the platform tells the application, as its event pump does.
    void PlugIn(int slot)
    {
        Platform()->GetJoystick(slot)->SetConnected(true);
        application.OnJoystickConnected(Platform()->GetJoystick(slot));
    }
    int CoopLines() const
    {
        int count = 0;
        for (const GameLogLine& line : log.GetImportantMessages()) {
            count += line.text == "$log_coop_started" ? 1 : 0;
        }
        return count;
    }

    GameLog log;
    JoiningApplication application;
    std::unique_ptr<DataSetRoot> mRoot;
};

TEST_F(PlayerJoining, APadPluggedInGivesItsSlotANewPlayerBesideTheFirstAndTheGameTurnsCoop)
{
    ZEF::Entity* first = application.GetPlayers()[0];
    ASSERT_NE(first, nullptr);
    first->SetPosition({300.0f, -90.0f});
    // The first pad is the first player's slot's: nobody joins.
    PlugIn(0);
    application.Spawning();
    EXPECT_EQ(application.CountLivingPlayers(), 1);
    EXPECT_EQ(GetGameGlobals().game_mode, 0);

    // The second pad's slot joins in the next spawning step, and only then.
    TakeLog();
    Platform()->GetJoystick(1)->SetConnected(true);
    application.Spawning();
    EXPECT_EQ(application.GetPlayers()[1], nullptr)
        << "a connected pad joins when it arrives, not on every frame";
    application.OnJoystickConnected(Platform()->GetJoystick(1));
    application.Spawning();
    ZEF::Entity* second = application.GetPlayers()[1];
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(application.GetPlayers()[0], first);
    EXPECT_TRUE(second->HasTag("player_unit"));
    EXPECT_FLOAT_EQ(second->GetPosition().x, 300.0f);
    EXPECT_FLOAT_EQ(second->GetPosition().y, -90.0f);
    EXPECT_EQ(GetGameGlobals().game_mode, 1);
    EXPECT_NE(TakeLog().find("SpawnPlayer, because joystick 1 joined\n"), std::string::npos);
    EXPECT_EQ(CoopLines(), 1);

    // A third pad joins as well; coop was already on.
    PlugIn(2);
    application.Spawning();
    EXPECT_EQ(application.CountLivingPlayers(), 3);
    EXPECT_EQ(CoopLines(), 1);
}

// Nobody in the world: the spawn passes bring the first player, the toggle's players stay out, and a run
// whose players all died gets none back.
TEST_F(PlayerJoining, NobodyJoinsWhileThePlayersAreTakenOutOrDead)
{
    for (const bool toggle : {true, false}) {
        if (toggle) {
            application.GetPlayerSlots().ToggleDebugPlayerRemoval({0.0f, 0.0f});
        }
        GetGlobalEntityManager()->DestroyAllEntities();
        ASSERT_EQ(application.CountLivingPlayers(), 0);
        PlugIn(toggle ? 1 : 2);
        application.Spawning();
        EXPECT_EQ(application.CountLivingPlayers(), 0) << toggle;
        EXPECT_EQ(GetGameGlobals().game_mode, 0) << toggle;
        if (toggle) {
            // Back as the toggle brings it; only then does the next pad join.
            application.GetPlayerSlots().ToggleDebugPlayerRemoval({0.0f, 0.0f});
            ASSERT_EQ(application.CountLivingPlayers(), 1);
        }
    }
}

// The pads found at start arrive before anybody plays: the first player comes alone, as the spawn pass
// brings it, and the others do not join behind it.
TEST_F(PlayerJoining, PadsThatArriveWhileNobodyPlaysDoNotJoinOnceSomebodyDoes)
{
    application.GetPlayerSlots().ToggleDebugPlayerRemoval({0.0f, 0.0f});
    GetGlobalEntityManager()->DestroyAllEntities();
    ASSERT_EQ(application.CountLivingPlayers(), 0);
    PlugIn(1);
    PlugIn(2);
    // Back by the toggle's spawn pass: the first connected pad's slot.
    application.GetPlayerSlots().ToggleDebugPlayerRemoval({0.0f, 0.0f});
    ASSERT_NE(application.GetPlayers()[1], nullptr);
    application.Spawning();
    EXPECT_EQ(application.CountLivingPlayers(), 1);
    EXPECT_EQ(application.GetPlayers()[2], nullptr);
}

// Gamepads off in the options, or a coop partner dead and its countdown running: a pad announced then
// brings nobody (a plugged-in device announces every pad again).
TEST_F(PlayerJoining, NobodyJoinsWithGamepadsOffOrWhileADeadPartnersCountdownRuns)
{
    Platform()->SetJoysticksEnabled(false);
    PlugIn(1);
    application.Spawning();
    EXPECT_EQ(application.GetPlayers()[1], nullptr) << "gamepads off";
    Platform()->SetJoysticksEnabled(true);

    PlugIn(2);
    application.Spawning();
    ASSERT_EQ(application.CountLivingPlayers(), 3);
    ASSERT_EQ(GetGameGlobals().game_mode, 1);
    application.GetPlayers()[2]->Kill();
    GetGameGlobals().coop_respawn_countdown = 100;
    application.GetPlayers()[2] = nullptr;
    PlugIn(3);
    application.Spawning();
    EXPECT_EQ(application.GetPlayers()[2], nullptr) << "the dead partner waits for its countdown";
    EXPECT_EQ(application.GetPlayers()[3], nullptr);
    GetGameGlobals().coop_respawn_countdown = -1;
    PlugIn(3);
    application.Spawning();
    EXPECT_NE(application.GetPlayers()[3], nullptr);
}

} // namespace
