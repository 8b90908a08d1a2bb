// The spawn pass after a world load: without a gamepad slot 0 gets the player of the player file.

#include "component_framework/component_registry.h"
#include "component_framework/entity.h"
#include "component_framework/entity_manager.h"
#include "component_framework/entity_manager_templates.h"
#include "components/character_collision_component.h"
#include "components/character_data_component.h"
#include "components/character_platforming_component.h"
#include "components/controls_component.h"
#include "components/hotspot_component.h"
#include "game/application/death_match.h"
#include "support/data_set_root.h"
#include "support/log_capture.h"

#include <gtest/gtest.h>
#include <memory>

namespace {

class SpawningApplication : public DeathMatch
{
public:
    using DeathMatch::RunFrameStep;
};

class PlayerSpawning : public LogCapture
{
protected:
    void SetUp() override
    {
        LogCapture::SetUp();
        InitEntitySystem(false);
        mRoot = std::make_unique<DataSetRoot>();
    }
    void TearDown() override
    {
        GetGlobalEntityManager()->DestroyAllEntities();
        mRoot.reset();
        LogCapture::TearDown();
    }
    static int Count(const std::string& text, const std::string& line)
    {
        int count = 0;
        for (size_t at = text.find(line); at != std::string::npos; at = text.find(line, at + 1)) {
            ++count;
        }
        return count;
    }

    std::unique_ptr<DataSetRoot> mRoot;
};

TEST_F(PlayerSpawning, WithoutAGamepadSlotZeroGetsTheTaggedPlayerTenFramesAfterTheLoad)
{
    SpawningApplication application;
    application.GetPlayers().resize(4, nullptr);
    application.SetWorldLoaded(true);
    application.RequestSpawnAfterLoad();
    TakeLog();
    for (int frame = 1; frame < 10; ++frame) {
        application.RunFrameStep(FrameStep::Spawning, 1.0f / 60.0f);
    }
    EXPECT_EQ(application.GetPlayers()[0], nullptr);
    application.RunFrameStep(FrameStep::Spawning, 1.0f / 60.0f);
    for (int frame = 0; frame < 30; ++frame) {
        application.RunFrameStep(FrameStep::Spawning, 1.0f / 60.0f);
    }
    const std::string log = TakeLog();
    EXPECT_EQ(Count(log, "SpawnPlayer, because no joystick is connected\n"), 1);
    EXPECT_EQ(Count(log, "SpawnPlayer, because joystick is connected\n"), 0);
    ZEF::Entity* player = application.GetPlayers()[0];
    ASSERT_NE(player, nullptr);
    EXPECT_TRUE(player->HasTag("player_unit"));
    ZEF::EntityManager* entities = GetGlobalEntityManager();
    EXPECT_NE(entities->GetFirstComponent<ControlsComponent>(player), nullptr);
    EXPECT_NE(entities->GetFirstComponent<CharacterPlatformingComponent>(player), nullptr);
    EXPECT_NE(entities->GetFirstComponent<CharacterCollisionComponent>(player), nullptr);
    auto* data = entities->GetFirstComponent<CharacterDataComponent>(player);
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->platforming_type, 2);
    EXPECT_TRUE(data->effect_hit_ground);
    for (const char* hotspot : {"crouch_sensor", "hand", "kick_pos", "shoot_pos"}) {
        EXPECT_NE(entities->GetFirstComponentWithTag<HotspotComponent>(player, hotspot), nullptr) << hotspot;
    }
    for (size_t slot = 1; slot < 4; ++slot) {
        EXPECT_EQ(application.GetPlayers()[slot], nullptr);
    }
}

TEST_F(PlayerSpawning, NoSpawnPassRunsWithoutAWorld)
{
    SpawningApplication application;
    TakeLog();
    for (int frame = 0; frame < 20; ++frame) {
        application.RunFrameStep(FrameStep::Spawning, 1.0f / 60.0f);
    }
    EXPECT_EQ(Count(TakeLog(), "SpawnPlayer"), 0);
}

} // namespace
