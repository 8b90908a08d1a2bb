// The small developer routines: the level dialog's filter and the sprite-name conversion.

#include "debug/tools/developer_routines.h"
#include "support/log_capture.h"
#include "support/scratch_working_folder.h"

#include <fstream>
#include <gtest/gtest.h>
#include <sstream>

namespace {

void WriteSprite(const std::filesystem::path& path, const std::string& text)
{
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path) << text;
}

std::string ReadSprite(const std::filesystem::path& path)
{
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

using SpriteNameConversion = LogCapture;

} // namespace

TEST(DeveloperRoutines, SaveDialogOffersOneLevelFilterAndChoosesNothingHere)
{
    const SaveLevelDialogFilter filter = MakeSaveLevelDialogFilter("bin");
    EXPECT_EQ(filter.description, "Level (*.bin)");
    EXPECT_EQ(filter.pattern, "*.bin");
    EXPECT_EQ(ShowSaveLevelDialog("levels", "bin"), "");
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
    ConvertSpriteNamesToTranslationKeys("sprites", "sprite_", "Keep me", false, true);
    EXPECT_EQ(ReadSprite(folder.Root() / "sprites/crate.xml"), "<Sprite name=\"Crate\" />");
    EXPECT_EQ(TakeLog(), "sprite_crate,Crate,,,,,,\n");
}
