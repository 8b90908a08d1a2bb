// The small developer routines: the level dialog's filter and the sprite-name conversion.

#include "debug/tools/developer_routines.h"
#include "debug/tools/save_level_dialog.h"
#include "support/data_set_root.h"
#include "support/log_capture.h"
#include "support/scratch_working_folder.h"
#include "zoru/gfx_test_support.h"

#include <fstream>
#include <gtest/gtest.h>
#include <sstream>

namespace {

// Makes the parent folders first, since an ofstream creates a file but no directory. The stream is
// a temporary that closes at the end of its statement, so the text is written out before a
// conversion reads it.
void WriteSprite(const std::filesystem::path& path, const std::string& text)
{
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path) << text;
}

// A file that cannot be opened reads as empty text, so a missing sprite shows up as a failed
// comparison.
std::string ReadSprite(const std::filesystem::path& path)
{
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

using SpriteNameConversion = LogCapture;

} // namespace

TEST(DeveloperRoutines, SaveDialogOffersOneLevelFilter)
{
    const SaveLevelDialogFilter filter = MakeSaveLevelDialogFilter("bin");
    EXPECT_EQ(filter.description, "Level (*.bin)");
    EXPECT_EQ(filter.pattern, "*.bin");
}

// A typed name stays inside the dialog's folder and gets the extension; one that would leave it is
// no path at all.
TEST(DeveloperRoutines, SaveDialogPathsStayInsideTheFolder)
{
    // An empty path marks a refusal. In the second row the blanks around the name are trimmed, the
    // backslash becomes a slash and ".bin" is not added twice; "cave.bin.bak" does not end in
    // ".bin", so it gets it. "maps/./deep/../cave" may use ".." because it ends below the folder,
    // while "maps/../../cave" climbs one step past it.
    const struct
    {
        const char* folder;
        const char* typed;
        const char* path;
    } cases[] = {
        {"levels", "cave", "levels/cave.bin"},
        {"levels/", " maps\\cave.bin ", "levels/maps/cave.bin"},
        {"levels", "maps/./deep/../cave", "levels/maps/cave.bin"},
        {"levels", "cave.bin.bak", "levels/cave.bin.bak.bin"},
        {"levels", "../cave", ""},
        {"levels", "maps/../../cave", ""},
        {"levels", "/etc/cave", ""},
        {"levels", "maps/", ""},
        {"levels", "  ", ""},
        {"levels", "..", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(MakeSaveLevelPath(c.folder, c.typed, "bin"), c.path) << c.typed;
    }
}

class SaveLevelDialogTest : public gfx_test::GfxTest
{
protected:
    // The new dialog is built before the assignment destroys the previous one, so a reference from
    // an earlier call dangles afterwards. answers is not cleared and collects the replies of
    // successive dialogs.
    SaveLevelDialog& Open()
    {
        DataSetRoot root;
        dialog = std::make_unique<SaveLevelDialog>(
            "levels", "bin", [this](const std::string& path) { answers.push_back(path); });
        return *dialog;
    }
    void Press(int key, int character)
    {
        platform->GetKeyboard()->FireKeyDownEvent(key, character);
        platform->GetKeyboard()->FireKeyUpEvent(key, character);
    }
    // The same key code goes with every character, so the typed text has to come from the
    // character argument.
    void Type(const std::string& text)
    {
        for (const char c : text) {
            Press(4, c);
        }
    }

    std::unique_ptr<SaveLevelDialog> dialog;
    std::vector<std::string> answers;
};

// The box takes keys at once; Enter chooses the path in the folder, a name leaving it is refused and
// the dialog waits on, as it does on a click elsewhere; Escape cancels whatever was typed.
TEST_F(SaveLevelDialogTest, EnterChoosesAPathInsideTheFolderAndEscapeCancels)
{
    SaveLevelDialog& open = Open();
    Type("../x");
    Press(40, 13);
    EXPECT_TRUE(answers.empty());
    EXPECT_FALSE(open.IsAnswered());
    // The refused text is still in the box: four presses, one for each character of "../x", empty
    // it so that "cave" stands alone.
    for (int i = 0; i < 4; ++i) {
        Press(42, 8);
    }
    Type("cave");
    EXPECT_FALSE(open.GetTextbox()->OnMouseDown({-500.0f, -500.0f}, 1));
    EXPECT_TRUE(answers.empty());
    EXPECT_TRUE(open.GetTextbox()->IsFocused());
    Press(40, 13);
    EXPECT_EQ(answers, std::vector<std::string>{"levels/cave.bin"});
    EXPECT_TRUE(open.IsAnswered());
    EXPECT_TRUE(open.dead);
    // The fixture still holds the answered dialog, yet a late Escape must not add a second answer.
    Press(41, 27);
    EXPECT_EQ(answers.size(), 1u);

    SaveLevelDialog& again = Open();
    Type("typed");
    Press(41, 27);
    EXPECT_EQ(answers, (std::vector<std::string>{"levels/cave.bin", ""}));
}

TEST_F(SpriteNameConversion, OneFolderSharesAKeyPerNameAndEachFolderHasItsOwn)
{
    ScratchWorkingFolder folder("sprite_names");
    const std::filesystem::path root = folder.Root() / "sprites";
    WriteSprite(root / "a/Barrel_Red.xml", "<Sprite name=\"Barrel\" filename=\"x.png\" />");
    WriteSprite(root / "a/barrel_small.xml", "<Sprite name=\"Barrel\" />");
    WriteSprite(root / "a/animated.xml", "<Sprite name=\"Moving\" ><RectAnimation /></Sprite>");
    WriteSprite(root / "a/keyed.xml", "<Sprite name=\"$already\" />");
    WriteSprite(root / "b/barrel_blue.xml", "<Sprite name=\"Barrel\" />");
    WriteSprite(root / "top.xml", "<Sprite name=\"Top\" />");
    // With these flags the subfolders are converted and top.xml keeps its name. In "a",
    // Barrel_Red.xml provides the key for "Barrel", the prefix plus its lower-cased file name, and
    // barrel_small.xml reuses it without a log line of its own. Folder "b" starts afresh and names
    // its key after barrel_blue.xml.
    ConvertSpriteNamesToTranslationKeys("sprites", "sprite_", "", true, false);
    EXPECT_EQ(ReadSprite(root / "a/Barrel_Red.xml"),
              "<Sprite name=\"$sprite_barrel_red\" filename=\"x.png\" />");
    EXPECT_EQ(ReadSprite(root / "a/barrel_small.xml"), "<Sprite name=\"$sprite_barrel_red\" />");
    EXPECT_EQ(ReadSprite(root / "a/animated.xml"), "<Sprite name=\"Moving\" ><RectAnimation /></Sprite>");
    EXPECT_EQ(ReadSprite(root / "a/keyed.xml"), "<Sprite name=\"$already\" />");
    EXPECT_EQ(ReadSprite(root / "b/barrel_blue.xml"), "<Sprite name=\"$sprite_barrel_blue\" />");
    EXPECT_EQ(ReadSprite(root / "top.xml"), "<Sprite name=\"Top\" />");
    EXPECT_EQ(TakeLog(), "sprite_barrel_red,Barrel,,,,,,\nsprite_barrel_blue,Barrel,,,,,,\n");
}

TEST_F(SpriteNameConversion, DryRunLogsButWritesNothing)
{
    ScratchWorkingFolder folder("sprite_names_dry");
    WriteSprite(folder.Root() / "sprites/crate.xml", "<Sprite name=\"Crate\" />");
    WriteSprite(folder.Root() / "sprites/kept.xml", "<Sprite name=\"Keep me\" />");
    // Here the flags take sprites directly in the folder and leave the files unchanged. "Keep me"
    // matches the third argument, so kept.xml yields no log line.
    ConvertSpriteNamesToTranslationKeys("sprites", "sprite_", "Keep me", false, true);
    EXPECT_EQ(ReadSprite(folder.Root() / "sprites/crate.xml"), "<Sprite name=\"Crate\" />");
    EXPECT_EQ(TakeLog(), "sprite_crate,Crate,,,,,,\n");
}
