// A world load's preloads fill the caches the first spawns read: entity files into the template cache,
// pictures into the texture cache and sprite files into the sprite-file cache.

#include "as/as_test_support.h"
#include "component_framework/entityserializer/entity_template.h"
#include "game/application/session/world_preload.h"
#include "support/data_set_root.h"
#include "support/global_entity_test.h"
#include "zoru/fileio/file_system.h"

#include <gtest/gtest.h>
#include <string>

namespace {

class WorldPreloadTest : public GlobalEntityTest
{
protected:
    void SetUp() override
    {
        GlobalEntityTest::SetUp();
        // The folders are listed from the working folder, here the data set's.
        zoru::FileSystem::CaptureWorkingDirectory();
    }

    // A recording graphics device over the data set's files.
    as_test::TestPlatform mPlatform;
    DataSetRoot mRoot;
};

TEST_F(WorldPreloadTest, AnEntityFolderGoesIntoTheTemplateCacheXmlOnly)
{
    const std::string file = "data/entities/buildings/teleport_near_end.xml";
    const ZEF::EntityTypeID id = GetOrAssignEntityTypeId(file);
    ASSERT_EQ(GetEntityTemplateByTypeId(id), nullptr) << "not read before";
    PreloadEntityFolder("data/entities/buildings/");
    ASSERT_NE(GetEntityTemplateByTypeId(id), nullptr);
    EXPECT_EQ(GetEntityTemplateByTypeId(id)->mFileName, file);
    const ZEF::EntityTypeID picture =
        GetOrAssignEntityTypeId("data/entities/buildings/controls_wasd_trigger.png");
    EXPECT_EQ(GetEntityTemplateByTypeId(picture), nullptr) << "a picture is no entity file";
    PreloadEntityFolder("data/entities/no_such_folder/");
}

// A kind's sprite file lies beside its entity file; only the entity file is preloaded.
TEST_F(WorldPreloadTest, TheSpriteFilesBesideTheEntityFilesAreLeftAlone)
{
    const ZEF::EntityTypeID entity = GetOrAssignEntityTypeId("data/entities/animals/grazer.xml");
    const ZEF::EntityTypeID sprite = GetOrAssignEntityTypeId("data/entities/animals/grazer_sprite.xml");
    PreloadEntityFolder("data/entities/animals/");
    EXPECT_NE(GetEntityTemplateByTypeId(entity), nullptr);
    EXPECT_EQ(GetEntityTemplateByTypeId(sprite), nullptr);
    EXPECT_TRUE(IsEntityFile("data/entities/animals/grazer.xml"));
    EXPECT_FALSE(IsEntityFile("data/entities/animals/grazer_sprite.xml"));
    EXPECT_FALSE(IsEntityFile("data/entities/animals/no_such_file.xml"));
}

TEST_F(WorldPreloadTest, PicturesGoIntoTheTextureCacheOnceAndSpriteFilesIntoTheirs)
{
    for (const char* name : {"game_completed.png", "game_over.png", "record.png"}) {
        mPlatform.graphics.texture_sizes[std::string("data/ui_gfx/game_over_menu/") + name] = {16, 8};
    }
    PreloadGraphicsFolder("data/ui_gfx/game_over_menu/");
    EXPECT_EQ(mPlatform.graphics.loads, 3);
    PreloadGraphicsFolder("data/ui_gfx/game_over_menu/");
    EXPECT_EQ(mPlatform.graphics.loads, 3) << "a cached picture is not read again";

    EXPECT_TRUE(PreloadGraphicsFile("data/vegetation/vine.xml"));
    EXPECT_EQ(mPlatform.graphics.loads, 3) << "a sprite file is read into the sprite-file cache";
    EXPECT_FALSE(PreloadGraphicsFile("data/vegetation/no_such_picture.png"));
}

} // namespace
