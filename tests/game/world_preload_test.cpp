// A world load's preloads fill the caches the first spawns read: entity files into the template cache,
// pictures into the texture cache and sprite files into the sprite-file cache.

#include "as/as_test_support.h"
#include "component_framework/entityserializer/entity_template.h"
#include "game/application/session/world_preload.h"
#include "support/data_set_root.h"
#include "support/global_entity_test.h"
#include "zoru/desktop/texture_opengl.h"
#include "zoru/fileio/file_system.h"
#include "zoru/gfx_test_support.h"
#include "zoru/texture_cache.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <thread>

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

// The pictures are read on the loading thread, which holds no OpenGL context: the device keeps them as
// pixels until the hand-over frame uploads them on the main thread.
class WorldPreloadUploadTest : public gfx_test::GfxTest
{
protected:
    void SetUp() override
    {
        GfxTest::SetUp();
        zoru::ReleaseTextureCache();
        std::filesystem::create_directory("pictures");
        gfx_test::WritePng("pictures/red.png", 2, 2, 4, std::vector<std::uint8_t>(16, 0xFF));
        gfx_test::WritePng("pictures/notes.txt", 1, 1, 4, {0, 0, 0, 0xFF});
    }
    void TearDown() override { zoru::ReleaseTextureCache(); }

    GLuint NameOf(const std::string& file)
    {
        auto* texture = dynamic_cast<zoru::TextureOpenGL*>(zoru::FindImageTexture(file));
        return texture ? texture->gl_texture : 0;
    }
};

TEST_F(WorldPreloadUploadTest, PicturesReadOnTheLoadingThreadAreUploadedInTheHandOver)
{
    LockGraphicsForLoad();
    std::thread loading([] { PreloadGraphicsFolder("pictures/"); });
    loading.join();
    EXPECT_TRUE(graphics->GetMultithreadLock());
    EXPECT_EQ(graphics->GetPendingTextureCount(), 1u) << "the picture, not the text file";
    ASSERT_NE(zoru::FindImageTexture("pictures/red.png"), nullptr);
    EXPECT_EQ(NameOf("pictures/red.png"), 0u) << "no OpenGL work off the main thread";

    UploadGraphicsOfLoad();
    EXPECT_FALSE(graphics->GetMultithreadLock());
    EXPECT_EQ(graphics->GetPendingTextureCount(), 0u);
    const GLuint name = NameOf("pictures/red.png");
    ASSERT_NE(name, 0u);
    std::vector<std::uint8_t> pixel(16);
    glBindTexture(GL_TEXTURE_2D, name);
    glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixel.data());
    glBindTexture(GL_TEXTURE_2D, 0);
    EXPECT_EQ(pixel, std::vector<std::uint8_t>(16, 0xFF));

    // After the hand-over the device makes textures at once again.
    zoru::ITexture* later = graphics->CreateTexture(2, 2, zoru::TEXTURE_FORMAT::RGBA);
    EXPECT_NE(dynamic_cast<zoru::TextureOpenGL*>(later)->gl_texture, 0u);
    graphics->ReleaseTexture(later);
}

} // namespace
