/*
 * Checks how a save's comma-separated file name yields a spawn point and a biome, then drives the
 * browser menu frame by frame over a scratch folder. The menu answers 1 while it stays open and 0
 * in the frame a choice closes it, and the choice is left in the game globals. Those globals and
 * the browser's own list outlive a test, so the fixture resets them on both sides. Widgets are
 * looked up by fixed ids after a frame has drawn them.
 */
#include "game/application/game_state/game_globals.h"
#include "game/application/menus/menu_flow.h"
#include "game/application/menus/test_save_browser.h"
#include "game/application/menus/test_save_names.h"
#include "persistence/magic_numbers.h"
#include "support/scratch_working_folder.h"
#include "ui/gui_test_support.h"
#include "ui/menus/menu_gui.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

namespace {

using Spawn = std::optional<kuvo::math::CVector2<float>>;

TEST(TestSaveNames, GiveTheStartByTheirPartsOrKeepTheOneBefore)
{
    const Spawn before = kuvo::math::CVector2<float>(7.0f, 8.0f);
    struct Case
    {
        const char* name;
        Spawn current;
        Spawn expected;
    };
    // A name needs exactly five parts with whole numbers last: 12.7 is cut to 12 and +3 is taken,
    // but 1e3, an empty part or an overflowing number keeps the current spawn. 8388607 passes as a
    // plain y, yet is refused as a boss x, where 150 is added.
    const Case cases[] = {
        {"a,b,crypt,100,-40", before, kuvo::math::CVector2<float>(190.0f, -40.0f)},
        {"a,b,crypt_boss,100,-40", before, kuvo::math::CVector2<float>(250.0f, -240.0f)},
        {"a,b,boss,12.7,+3", std::nullopt, kuvo::math::CVector2<float>(162.0f, -197.0f)},
        {"a,b,crypt,100", before, before},
        {"a,b,crypt,100", std::nullopt, std::nullopt},
        {"a,b,crypt,1e3,5", before, before},
        {"a,b,crypt,,5", before, before},
        {"a,b,c,crypt,100,5", before, before},
        {"plain", before, before},
        {"a,b,crypt,100,-99999999999", before, before},
        {"a,b,crypt_boss,8388607,0", std::nullopt, std::nullopt},
        {"a,b,crypt,0,8388607", std::nullopt, kuvo::math::CVector2<float>(190.0f, 8388607.0f)},
        {"a,b,crypt,0,16777215", before, before},
    };
    for (const Case& c : cases) {
        // The 190 is the base x. A plain biome starts there and ignores the name's x, while a boss
        // biome shifts both: crypt_boss,100,-40 gives 190 + 100 - 40 = 250 and -40 - 200 = -240.
        const Spawn got = TestSaveSpawn(c.name, c.current, 190.0f);
        // Must be an ASSERT: once both sides agree, a value in got guarantees one in expected,
        // which is dereferenced below.
        ASSERT_EQ(got.has_value(), c.expected.has_value()) << c.name;
        if (got) {
            EXPECT_FLOAT_EQ(got->x, c.expected->x) << c.name;
            EXPECT_FLOAT_EQ(got->y, c.expected->y) << c.name;
        }
    }
}

TEST(TestSaveNames, OnlyPlainNamesDirectlyInTheFolderAreEntries)
{
    EXPECT_TRUE(IsEntryOfFolder("_test_saves/", "_test_saves/a,b,c,1,2.xml"));
    // Only the exact names "." and ".." are refused, so a file name that merely begins with dots
    // counts.
    EXPECT_TRUE(IsEntryOfFolder("_test_saves/", "_test_saves/..hidden"));
    // What follows the folder must be one non-empty name; a backslash separates as a slash does.
    for (const char* outside :
         {"_test_saves/../config.xml", "_test_saves/..", "_test_saves/.", "_test_saves/sub/a.xml",
          "_test_saves/", "_test_saves/a\\..\\b", "other/a.xml", "_test_savesX/a.xml"}) {
        EXPECT_FALSE(IsEntryOfFolder("_test_saves/", outside)) << outside;
    }
    EXPECT_EQ(TestSaveName("_test_saves/01,a,vault,5,6.xml"), "01,a,vault,5,6");
    EXPECT_EQ(TestSaveName("_test_saves/noextension"), "noextension");
    // The biome is the third part, and a name with fewer parts has none.
    EXPECT_EQ(TestSaveBiome("01,a,vault,5,6"), "vault");
    EXPECT_EQ(TestSaveBiome("01,a"), "");
}

// Filter ids count up from 292 and entry ids from 1000. An entry's id follows its place in the
// whole list, so filtering hides entries without renumbering the rest.
constexpr uint64_t kLabel = 1;
constexpr uint64_t kNoFilter = 291;
// The filters are the biomes of the fixture's saves, in the listing's order.
constexpr uint64_t kBossFilter = 292;
constexpr uint64_t kCavernsFilter = 293;
constexpr uint64_t kNormalGame = 299;
constexpr uint64_t kFirstEntry = 1000;

// The browser over a scratch "_test_saves/" with a boss save, a plain one and a sub-folder.
class TestSaveBrowser : public gui_test::GuiFixture
{
protected:
    void SetUp() override
    {
        GuiFixture::SetUp();
        const std::filesystem::path saves = mFolder.Root() / "_test_saves";
        std::filesystem::create_directories(saves / "sub");
        for (const char* name : {"01,hall,ruins_boss,1000,900.xml", "02,plain,caverns,5,300.xml"}) {
            std::ofstream(saves / name) << "<Entity />\n";
        }
        // The list is read at the first frame after this reset and then kept; without it a test
        // would see the previous test's files.
        ResetTestSaveBrowser();
        GetGameGlobals().load_test_save = true;
        GetGameGlobals().player_file_override = PlayerFileOverride{};
    }
    void TearDown() override
    {
        // The listing tests end with the browser still open.
        CloseMenus(false);
        ResetTestSaveBrowser();
        GetGameGlobals().load_test_save = false;
        GetGameGlobals().player_file_override = PlayerFileOverride{};
        GuiFixture::TearDown();
    }
    int Frame()
    {
        const int answer = ShowTestSaveBrowser();
        ClearFrame();
        return answer;
    }
    // The just-pressed and just-released flags last one frame; left set, a release would count
    // again in the next.
    void ClearFrame()
    {
        GameMouse::Get().ClearFrameState();
        input.frame += 1;
        input.time += 1.0 / 60.0;
        input.left_just_down = input.left_just_up = input.right_just_down = false;
    }
    // Whether the widget was drawn in the last frame.
    ImGuiWidget* Shown(uint64_t id)
    {
        // A widget can be found after it stopped being drawn, so its last used frame must match
        // too. Once the menu is closed there is no GUI, and the answer is null.
        ImGuiWidget* widget = FindMenuGui() ? FindMenuGui()->Impl().FindWidget(id) : nullptr;
        return widget && widget->last_used_frame == FindMenuGui()->Impl().frame ? widget : nullptr;
    }
    // A press and a release over the widget; the answer of the frame of the release.
    int Click(uint64_t id)
    {
        ImGuiWidget* widget = Shown(id);
        EXPECT_NE(widget, nullptr) << "no widget " << id;
        // EXPECT does not stop the test, so a missing widget falls back to the origin instead of a
        // null dereference.
        const GuiVec2 at = widget ? widget->Centre() : GuiVec2{0.0f, 0.0f};
        // Press and release need a frame each, since the choice is made on the release; the first
        // frame's answer is dropped.
        Press(at.x, at.y);
        Frame();
        Release(at.x, at.y);
        return Frame();
    }

    ScratchWorkingFolder mFolder{"test_save_browser"};
};

TEST_F(TestSaveBrowser, ListsTheFolderOnceAndFiltersByTheBiomesItsSavesAreIn)
{
    EXPECT_EQ(Frame(), 1);
    EXPECT_EQ(Shown(kFirstEntry)->label, "01,hall,ruins_boss,1000,900");
    EXPECT_EQ(Shown(kFirstEntry + 1)->label, "02,plain,caverns,5,300");
    EXPECT_EQ(Shown(kFirstEntry + 2), nullptr) << "the sub-folder is no entry";
    EXPECT_EQ(Shown(kBossFilter)->label, "ruins_boss");
    EXPECT_EQ(Shown(kCavernsFilter)->label, "caverns");
    EXPECT_EQ(Shown(kCavernsFilter + 1), nullptr) << "a filter for a biome no save is in";

    // Files that come later are not seen: the list is read once.
    std::ofstream(mFolder.Root() / "_test_saves" / "03,late,crypt,1,2.xml") << "<Entity />\n";
    EXPECT_EQ(Click(kCavernsFilter), 1);
    EXPECT_NE(Shown(kNormalGame), nullptr);
    EXPECT_EQ(Shown(kFirstEntry), nullptr);
    // The second save keeps id 1001 although it is now the only one listed.
    EXPECT_NE(Shown(kFirstEntry + 1), nullptr);
    EXPECT_EQ(Shown(kFirstEntry + 2), nullptr);
    EXPECT_EQ(Shown(kLabel)->label, "Filter by biome:");

    EXPECT_EQ(Click(kNoFilter), 1);
    EXPECT_NE(Shown(kFirstEntry), nullptr);
    EXPECT_NE(Shown(kFirstEntry + 1), nullptr);
    EXPECT_TRUE(GetGameGlobals().load_test_save);
}

TEST_F(TestSaveBrowser, AnEmptyFolderOffersNoBiomeAndShowsTheNotice)
{
    // The folder is removed outright, so a missing folder must behave as an empty one.
    std::filesystem::remove_all(mFolder.Root() / "_test_saves");
    EXPECT_EQ(Frame(), 1);
    EXPECT_NE(Shown(kNoFilter), nullptr);
    EXPECT_EQ(Shown(kBossFilter), nullptr);
    EXPECT_NE(Shown(kNormalGame), nullptr);
    // The notice takes the id of the filter heading, so one label shows either text.
    EXPECT_EQ(Shown(kLabel)->label, "No saves with selected filter");
}

TEST_F(TestSaveBrowser, ChoosingAFileFillsTheOverrideAndClosesTheBrowser)
{
    DEBUG_TEST_SAVE_SPAWN_X = 190.0f;
    Frame();
    EXPECT_EQ(Click(kBossFilter), 1);
    EXPECT_EQ(Shown(kFirstEntry + 1), nullptr);
    EXPECT_EQ(Click(kFirstEntry), 0);
    const PlayerFileOverride& chosen = GetGameGlobals().player_file_override;
    EXPECT_EQ(chosen.file, "_test_saves/01,hall,ruins_boss,1000,900.xml");
    ASSERT_TRUE(chosen.position.has_value());
    // 190 + 1000 - 40 = 1150, and below 900 - 200 = 700: the boss shift again, now with the
    // tunable as base.
    EXPECT_FLOAT_EQ(chosen.position->x, 1150.0f);
    EXPECT_FLOAT_EQ(chosen.position->y, 700.0f);
    EXPECT_FALSE(GetGameGlobals().load_test_save);
    EXPECT_EQ(FindMenuGui(), nullptr);
}

TEST_F(TestSaveBrowser, TheNormalStartClosesItWithoutAnOverride)
{
    Frame();
    EXPECT_EQ(Click(kNormalGame), 0);
    EXPECT_TRUE(GetGameGlobals().player_file_override.IsEmpty());
    // The position is checked on its own as well as IsEmpty, since a start point left behind would
    // move a normal game's spawn.
    EXPECT_FALSE(GetGameGlobals().player_file_override.position.has_value());
    EXPECT_FALSE(GetGameGlobals().load_test_save);
}

} // namespace
