// The end of a run: the last player's death ends it once and keeps one of the player's wands as a bones
// file, a dead player's consumed or death-removed items are no bones, and the game-over screen's rows.

#include "component_framework/component_registry.h"
#include "component_framework/entity.h"
#include "component_framework/entity_manager.h"
#include "component_framework/entity_manager_templates.h"
#include "components/creatures/item_ai_knowledge_component.h"
#include "components/items/item_component.h"
#include "components/world_props/world_state_component.h"
#include "game/application/menus/game_over_screen.h"
#include "game/application/player/player_death.h"
#include "game/application/saves/entity_saves.h"
#include "game/application/session/death_match.h"
#include "support/log_capture.h"
#include "support/scratch_working_folder.h"
#include "ui/imgui_types.h"
#include "utils/random/random.h"
#include "zoru/fileio/xml_file_io_vfs.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <memory>

namespace {

using ZEF::Entity;

// Fixture for the tests that write and count real files. Each test runs against the global entity
// manager in a scratch folder of its own, so the files one test leaves cannot change the count in
// the next.
class PlayerDeath : public LogCapture
{
protected:
    void SetUp() override
    {
        LogCapture::SetUp();
        mFolder = std::make_unique<ScratchWorkingFolder>("player_death");
        mFolder->Files().SetPathProxy("??SAV", zoru::LOCATION_WORKING_DIR, "");
        zoru::InstallXmlFileIO(mFolder->Files());
        InitEntitySystem(false);
        mManager = GetGlobalEntityManager();
        // A fixed seed keeps the random draws the same from run to run.
        SetFastRandSeed(5);
    }
    void TearDown() override
    {
        // Entities go first, while the file layer and the folder they were made with still exist;
        // the folder goes after the file layer that was installed on its Files().
        mManager->DestroyAllEntities();
        zoru::UninstallXmlFileIO();
        mFolder.reset();
        LogCapture::TearDown();
    }
    // A player whose quick inventory holds the given items (each a wand unless told otherwise); without
    // `known` the items carry no creature knowledge yet.
    Entity* Player(int wands, int consumed, int removed_on_death, bool known = true)
    {
        Entity* player = mManager->CreateEntity();
        mManager->AddTag(player, "player_unit");
        Entity* quick = mManager->CreateEntity();
        quick->mName = "inventory_quick";
        player->AddChild(quick);
        // The index decides an item's kind: wands first, then consumed items, then those removed
        // on death. Player(0, 1, 1) makes two items: item 0 is consumed, as 0 >= 0 and 0 < 1, and
        // item 1 has remove_on_death, as 1 >= 0 + 1.
        for (int i = 0; i < wands + consumed + removed_on_death; ++i) {
            Entity* item = mManager->CreateEntity();
            auto* component = new ItemComponent();
            component->remove_on_death = i >= wands + consumed;
            mManager->AddComponent(item, component, true);
            mManager->AddComponent(item, CreateComponentByName("AbilityComponent"), true);
            if (known) {
                auto* knowledge = new ItemAIKnowledgeComponent();
                knowledge->is_consumed = i >= wands && i < wands + consumed;
                mManager->AddComponent(item, knowledge, true);
            }
            quick->AddChild(item);
        }
        return player;
    }
    int BonesFiles() const
    {
        const std::filesystem::path folder = mFolder->Root() / "persistent" / "bones";
        // No bones folder counts as zero files; iterating a folder that does not exist would
        // throw.
        if (!std::filesystem::exists(folder)) {
            return 0;
        }
        // The empty braces become a default directory_iterator, which is the end of the range, so
        // the distance is the number of entries.
        return static_cast<int>(std::distance(std::filesystem::directory_iterator(folder), {}));
    }

    std::unique_ptr<ScratchWorkingFolder> mFolder;
    ZEF::EntityManager* mManager = nullptr;
};

TEST_F(PlayerDeath, TheLastPlayersDeathEndsTheRunOnceAndKeepsOneWand)
{
    // The run can only end with a world state entity present; the next test shows the same call
    // without one.
    CreateWorldStateEntity(mManager);
    DeathMatch application;
    Entity* player = Player(2, 0, 0);
    player->SetPosition({40.0f, 850.0f});
    application.OnPlayerDeath(player, 0);
    EXPECT_TRUE(application.HasRunEnded());
    EXPECT_FLOAT_EQ(application.GetDeathPosition().y, 850.0f);
    // Two wands were carried, yet one file is written.
    EXPECT_EQ(BonesFiles(), 1);
    // A second slot emptying later moves the death point; the run stays ended.
    application.OnPlayerDeath(nullptr, 1);
    EXPECT_TRUE(application.HasRunEnded());
    EXPECT_EQ(BonesFiles(), 1);
}

TEST_F(PlayerDeath, ConsumedAndDeathRemovedItemsAreNoBonesAndNoWorldStateMeansNoEnd)
{
    // This player holds a usable wand, so the zero count comes from the absent world state and not
    // from an unfit item.
    DeathMatch without_world;
    without_world.OnPlayerDeath(Player(1, 0, 0), 0);
    EXPECT_FALSE(without_world.HasRunEnded());
    EXPECT_EQ(BonesFiles(), 0);

    CreateWorldStateEntity(mManager);
    DeathMatch application;
    // One consumed item and one removed on death: the run ends as usual, but neither qualifies for
    // a bones file.
    application.OnPlayerDeath(Player(0, 1, 1), 0);
    EXPECT_TRUE(application.HasRunEnded());
    EXPECT_EQ(BonesFiles(), 0);
}

TEST_F(PlayerDeath, AnItemWithoutKnowledgeGetsAnUnconsumedOneAndGoesToTheBones)
{
    CreateWorldStateEntity(mManager);
    DeathMatch application;
    Entity* player = Player(1, 0, 0, false);
    // Fetched before the death is handled, so that the checks below look at the very entity that
    // started without knowledge.
    Entity* wand = (*FindChildEntityByName(player, "inventory_quick")->mChildren)[0];
    application.OnPlayerDeath(player, 0);
    const auto* knowledge = mManager->GetFirstComponentIncludingDisabled<ItemAIKnowledgeComponent>(wand);
    ASSERT_NE(knowledge, nullptr);
    EXPECT_FALSE(knowledge->is_consumed);
    EXPECT_EQ(BonesFiles(), 1);
}

TEST_F(PlayerDeath, AFileNameIsDrawnAgainWhileTheFileExists)
{
    SetFastRandSeed(9);
    const std::string first = MakeUniqueRandomFileName("??SAV/taken", "xml");
    ASSERT_FALSE(first.empty());
    std::filesystem::create_directories(mFolder->Root());
    std::ofstream(mFolder->Root() / first.substr(6)) << "x";
    // The same seed again makes the first draw repeat the taken name, so a different result can
    // only come from drawing once more.
    SetFastRandSeed(9);
    const std::string second = MakeUniqueRandomFileName("??SAV/taken", "xml");
    EXPECT_NE(second, first);
    // rfind with position 0 matches only at the very start, which makes this a prefix check.
    EXPECT_EQ(second.rfind("??SAV/taken", 0), 0u);
}

TEST(GameOverRows, DepthIsATenthOfTheHeightAndRecordsNeedABestOfOne)
{
    // 1234 / 10 is 123.4 and shows as 123, while 9.9 gives 0.99 and shows as 0: the fraction is
    // cut, not rounded. Negative heights stop at 0.
    EXPECT_EQ(FormatDepthText(1234.0f), "123m");
    EXPECT_EQ(FormatDepthText(-50.0f), "0m");
    EXPECT_EQ(FormatDepthText(9.9f), "0m");
    // Equalling the best counts as a record, except when the best is 0.
    EXPECT_TRUE(IsCountRecord(5, 5));
    EXPECT_FALSE(IsCountRecord(4, 5));
    EXPECT_FALSE(IsCountRecord(0, 0)) << "a best of 0 is never beaten";
}

TEST(GameOverNextButton, TheGamepadsAPressesNextOnlyFromTheEleventhFrame)
{
    // Frames 10 and 11 sit on both sides of the threshold, and 400 shows there is no upper limit.
    // The last two rows drop the connection and the button in turn, since both are required.
    const struct
    {
        bool connected, a_down;
        int frame;
        bool clicked;
    } cases[] = {{true, true, 10, false},
                 {true, true, 11, true},
                 {true, true, 400, true},
                 {false, true, 50, false},
                 {true, false, 50, false}};
    for (const auto& c : cases) {
        const uint32_t flags = GameOverNextButtonFlags(c.connected, c.a_down, c.frame);
        EXPECT_EQ((flags & ImGuiFlags::kAlwaysClicked) != 0, c.clicked)
            << "connected " << c.connected << " a " << c.a_down << " frame " << c.frame;
        // Centring is expected in each case, whether or not the click is forced.
        EXPECT_NE(flags & ImGuiFlags::kCentreX, 0u);
    }
}

} // namespace
