// Pixel scene records and lists: the XML form, included list files, the pending and done lists and
// the rectangle test.

#include "procedural_utils/pixel_scenes/pixel_scene.h"
#include "procedural_utils/pixel_scenes/pixel_scene_queue.h"
#include "support/log_capture.h"
#include "support/scratch_working_folder.h"
#include "utils/xml/xml_file_io.h"
#include "zoru/fileio/xml_file_io_vfs.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

namespace {

using worldgen::PixelScene;
using worldgen::PixelSceneList;
using worldgen::PixelSceneQueue;
using worldgen::PlacementResult;

void WriteFile(const std::string& path, const std::string& text)
{
    // The paths are relative, so the folders are made under the current working folder.
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    // The temporary stream closes at the end of the statement, so the text is on disk before a
    // loader opens the file.
    std::ofstream(path) << text;
}

// Sets the one attribute and leaves the rest to their defaults. The name is pasted in unescaped,
// so it must not hold quotes or ampersands.
std::string Scene(const std::string& file)
{
    return "<PixelScene material_filename=\"" + file + "\"/>";
}

std::vector<std::string> Files(const std::vector<PixelScene>& scenes)
{
    std::vector<std::string> files;
    for (const PixelScene& scene : scenes) {
        files.push_back(scene.material_filename);
    }
    return files;
}

// Builds a scene for the queue tests. The 10 by 20 image gives it a size without a file being
// read, which the rectangle test depends on.
PixelScene Named(const std::string& file, bool skip = false)
{
    PixelScene scene;
    scene.material_filename = file;
    scene.skip_biome_checks = skip;
    scene.mImage = std::make_shared<worldgen::SceneImage>(10, 20);
    return scene;
}

// Gives each test its own folder, hooks and queue, with a placement callback that the test
// controls. Installing the folder's file reader changes a global, so the constructor keeps the
// previous reader for the destructor to put back.
class PixelSceneLists : public LogCapture
{
protected:
    // List files are read through the scratch folder's file system.
    PixelSceneLists() : mPreviousIO(&kuvo::GetXmlFileIO()) { zoru::InstallXmlFileIO(folder.Files()); }
    // The destructor body runs before the members are destroyed, so the global reader is switched
    // back while the scratch folder still exists.
    ~PixelSceneLists() override { kuvo::SetXmlFileIO(mPreviousIO); }

    ScratchWorkingFolder folder{"pixel_scene_lists"};
    kuvo::IXmlFileIO* mPreviousIO = nullptr;
    // Must be declared before the queue, which is built with it and adds background requests to
    // it; members are destroyed in reverse order, so it also outlives the queue.
    worldgen::WorldgenGameHooks hooks;
    std::vector<std::string> offered;
    // The callback notes which scene was offered and returns the current answer. It ignores the
    // world, which lets the tests pass a null one.
    PixelSceneQueue queue{[this](const PixelScene& scene, grid::GridWorld*) {
                              offered.push_back(scene.material_filename);
                              return answer;
                          },
                          hooks};
    // Read only when the callback runs, so it may be declared after the queue, and a test can
    // change it between steps.
    PlacementResult answer = PlacementResult::kNotYet;
};

TEST_F(PixelSceneLists, ReadsAttributesTableAndDefaultsAndWritesTheSameForm)
{
    WriteFile(
        "data/biome/list.xml",
        "<PixelScenes><mBufferedPixelScenes><PixelScene/><Other/>"
        "<PixelScene pos_x=\"-5\" pos_y=\"7\" material_filename=\"data/a.png\" "
        "colors_filename=\"data/c.png\" "
        "skip_biome_checks=\"1\" clean_area_before=\"1\"><ColorsToMaterial><CM key=\"16711680\" value=\"3\"/>"
        "<XX key=\"1\" value=\"1\"/></ColorsToMaterial></PixelScene></mBufferedPixelScenes>"
        "<mOldPixelScenes>" +
            Scene("data/old.png") + "</mOldPixelScenes></PixelScenes>");
    PixelSceneList list;
    ASSERT_TRUE(worldgen::LoadPixelSceneList(list, "data/biome/list.xml"));
    // The Other element is skipped, while the empty PixelScene still counts as a scene with
    // default values.
    ASSERT_EQ(list.mBufferedPixelScenes.size(), 2u);
    const PixelScene& plain = list.mBufferedPixelScenes[0];
    EXPECT_EQ(plain, PixelScene{});
    EXPECT_FALSE(plain.clean_area_before || plain.DEBUG_RELOAD_ME || plain.skip_edge_textures);
    const PixelScene& full = list.mBufferedPixelScenes[1];
    EXPECT_EQ(full.pos_x, -5);
    EXPECT_EQ(full.pos_y, 7);
    EXPECT_EQ(full.colors_filename, "data/c.png");
    EXPECT_TRUE(full.skip_biome_checks && full.clean_area_before);
    // The decimal key 16711680 is 255 * 65536, or 0xFF0000. The XX entry is dropped because its
    // element name is not CM.
    EXPECT_EQ(full.ColorsToMaterial, (std::map<uint32_t, int32_t>{{0xFF0000u, 3}}));
    EXPECT_EQ(Files(list.mOldPixelScenes), (std::vector<std::string>{"data/old.png"}));

    ASSERT_TRUE(worldgen::SavePixelSceneList(list, "data/biome/copy.xml"));
    PixelSceneList copy;
    ASSERT_TRUE(worldgen::LoadPixelSceneList(copy, "data/biome/copy.xml"));
    ASSERT_EQ(copy.mBufferedPixelScenes.size(), 2u);
    EXPECT_EQ(copy.mBufferedPixelScenes[1], full);
    // The colour table and the flag are compared on their own, so the round trip is shown for them
    // whatever scene equality covers.
    EXPECT_EQ(copy.mBufferedPixelScenes[1].ColorsToMaterial, full.ColorsToMaterial);
    EXPECT_TRUE(copy.mBufferedPixelScenes[1].clean_area_before);
}

TEST_F(PixelSceneLists, IncludedFilesFollowDepthFirstAndBackgroundsAreReplaced)
{
    WriteFile("data/top.xml", "<PixelScenes><mBufferedPixelScenes>" + Scene("data/top.png") +
                                  "</mBufferedPixelScenes><PixelSceneFiles><File>data/one.xml</File>"
                                  "<File>data/two.xml</File></PixelSceneFiles></PixelScenes>");
    WriteFile("data/one.xml",
              "<PixelScenes><mBufferedPixelScenes>" + Scene("data/one.png") +
                  "</mBufferedPixelScenes><PixelSceneFiles><File>data/deep.xml</File>"
                  "</PixelSceneFiles><BackgroundImages><Image filename=\"data/b.png\" x=\"1\" "
                  "y=\"2.25\"/></BackgroundImages></PixelScenes>");
    WriteFile("data/deep.xml", "<PixelScenes><mBufferedPixelScenes>" + Scene("data/deep.png") +
                                   "</mBufferedPixelScenes></PixelScenes>");
    WriteFile("data/two.xml", "<PixelScenes><mBufferedPixelScenes>" + Scene("data/two.png") +
                                  "</mBufferedPixelScenes></PixelScenes>");
    PixelSceneList list;
    ASSERT_TRUE(worldgen::LoadPixelSceneList(list, "data/top.xml"));
    // A file's own scenes come before those it includes, and one include is followed to its end
    // before the next starts: deep.xml, reached through one.xml, comes ahead of two.xml.
    EXPECT_EQ(Files(list.mBufferedPixelScenes),
              (std::vector<std::string>{"data/top.png", "data/one.png", "data/deep.png", "data/two.png"}));
    // The image comes from one.xml. The files without a BackgroundImages element leave it in
    // place.
    ASSERT_EQ(list.mBackgroundImages.size(), 1u);
    EXPECT_FLOAT_EQ(list.mBackgroundImages[0].y, 2.25f);

    // An empty BackgroundImages element still replaces the images. It takes effect after the
    // include, so it clears the one that one.xml brought in, while the two scenes from one.xml and
    // deep.xml stay.
    WriteFile("data/empty_bg.xml", "<PixelScenes><PixelSceneFiles><File>data/one.xml</File></PixelSceneFiles>"
                                   "<BackgroundImages/></PixelScenes>");
    PixelSceneList cleared;
    ASSERT_TRUE(worldgen::LoadPixelSceneList(cleared, "data/empty_bg.xml"));
    EXPECT_EQ(cleared.mBufferedPixelScenes.size(), 2u);
    EXPECT_TRUE(cleared.mBackgroundImages.empty());
}

TEST_F(PixelSceneLists, ListsThatIncludeThemselvesAndPathsOutsideTheRootsAreRefused)
{
    WriteFile("data/a.xml", "<PixelScenes><mBufferedPixelScenes>" + Scene("data/a.png") +
                                "</mBufferedPixelScenes><PixelSceneFiles><File>data/b.xml</File>"
                                "<File>../outside.xml</File></PixelSceneFiles></PixelScenes>");
    WriteFile("data/b.xml", "<PixelScenes><mBufferedPixelScenes>" + Scene("data/b.png") +
                                "</mBufferedPixelScenes><PixelSceneFiles><File>data/a.xml</File>"
                                "</PixelSceneFiles></PixelScenes>");
    // Takes out anything logged so far, so that the text checked below comes from this load.
    TakeLog();
    PixelSceneList list;
    // A refused include is logged and skipped without failing the load. Here a.xml includes b.xml,
    // which names a.xml again; the chain stops there and each scene appears once.
    ASSERT_TRUE(worldgen::LoadPixelSceneList(list, "data/a.xml"));
    EXPECT_EQ(Files(list.mBufferedPixelScenes), (std::vector<std::string>{"data/a.png", "data/b.png"}));
    const std::string log = TakeLog();
    EXPECT_NE(log.find("Pixel scene list includes itself: data/a.xml"), std::string::npos) << log;
    EXPECT_NE(log.find("outside the data and save folders: ../outside.xml"), std::string::npos) << log;

    // The second path starts with data/ but climbs out of it, so checking the prefix alone would
    // not be enough. The others are an absolute path, a backslash, a drive letter and a folder
    // that is not a root.
    for (const char* path : {"/etc/passwd", "data/../../x.png", "data\\x.png", "C:/x.png", "other/x.png"}) {
        EXPECT_FALSE(worldgen::IsPixelScenePathAllowed(path)) << path;
    }
    EXPECT_TRUE(worldgen::IsPixelScenePathAllowed("??SAV/world/world_pixel_scenes.xml"));
    queue.AddPixelScene(Named("/tmp/evil.png"));
    PixelScene bad_colors = Named("data/x.png");
    // The material path is allowed here, so the refusal shows that the colours path is checked as
    // well.
    bad_colors.colors_filename = "data/../../secret.png";
    queue.AddPixelScene(bad_colors);
    EXPECT_TRUE(queue.mBufferedPixelScenes.empty());
}

TEST_F(PixelSceneLists, AddingQueuesOnceAndASkippingSceneGoesFirst)
{
    for (const char* name : {"data/A.png", "data/B.png", "data/C.png"}) {
        queue.AddPixelScene(Named(name));
    }
    queue.AddPixelScene(Named("data/D.png", true));
    // The skipping scene changes places with the first one instead of pushing the rest back: A, B,
    // C, D becomes D, B, C, A. Inserting at the front would have given D, A, B, C.
    EXPECT_EQ(Files(queue.mBufferedPixelScenes),
              (std::vector<std::string>{"data/D.png", "data/B.png", "data/C.png", "data/A.png"}));

    PixelScene again = Named("data/B.png");
    // The new scene differs from the queued B in this flag and its colour table, yet it counts as
    // the same scene and is not added.
    again.clean_area_before = true;
    again.ColorsToMaterial[1] = 2;
    queue.AddPixelScene(again);
    EXPECT_EQ(queue.mBufferedPixelScenes.size(), 4u);
    // A scene in the done list also blocks a new request, so a placed scene is not queued a second
    // time.
    queue.mOldPixelScenes.push_back(Named("data/E.png"));
    queue.AddPixelScene(Named("data/E.png"));
    EXPECT_EQ(queue.mBufferedPixelScenes.size(), 4u);
}

TEST_F(PixelSceneLists, TheStepFinishesTheFirstSceneThatIsPlacedOrGivenUp)
{
    for (const char* name : {"data/A.png", "data/B.png", "data/C.png"}) {
        queue.AddPixelScene(Named(name));
    }
    PixelScene with_background = Named("data/D.png");
    with_background.background_filename = "data/D_background.png";
    with_background.pos_x = 30;
    queue.AddPixelScene(with_background);
    // With the answer kNotYet, one step offers each of the four scenes once and keeps them all
    // pending.
    queue.StreamPixelScenes(nullptr);
    EXPECT_EQ(offered.size(), 4u);
    EXPECT_TRUE(queue.mOldPixelScenes.empty());

    answer = PlacementResult::kPlaced;
    offered.clear();
    queue.StreamPixelScenes(nullptr);
    // The step ends at the first scene that is placed, so B, C and D are not offered this time.
    EXPECT_EQ(offered, (std::vector<std::string>{"data/A.png"}));
    EXPECT_EQ(Files(queue.mOldPixelScenes), (std::vector<std::string>{"data/A.png"}));
    // The last scene fills the gap left by A, turning A, B, C, D into D, B, C. Pending order is
    // therefore not the order of adding, and D comes up next.
    EXPECT_EQ(Files(queue.mBufferedPixelScenes),
              (std::vector<std::string>{"data/D.png", "data/B.png", "data/C.png"}));
    queue.StreamPixelScenes(nullptr);
    ASSERT_EQ(hooks.backgrounds.size(), 1u);
    // D has now been placed, and its background is requested at the scene's own position: x = 30
    // and the default y = 0.
    EXPECT_EQ(hooks.backgrounds[0], (worldgen::BackgroundRequest{"data/D_background.png", 30, 0, true}));

    // The save holds both lists; loading it queues nothing that is done.
    PixelSceneQueue reloaded{[](const PixelScene&, grid::GridWorld*) { return PlacementResult::kNotYet; },
                             hooks};
    // A and D are done by now while B and C are pending, so neither list is empty and a mix-up
    // between them would show.
    reloaded.LoadList(queue.MakeSaveList());
    EXPECT_EQ(Files(reloaded.mOldPixelScenes), Files(queue.mOldPixelScenes));
    EXPECT_EQ(Files(reloaded.mBufferedPixelScenes), Files(queue.mBufferedPixelScenes));
}

TEST_F(PixelSceneLists, ASceneCountsForRectanglesThatTouchItsEdges)
{
    PixelScene scene = Named("data/A.png"); // 10 x 20 at (100, 200)
    scene.pos_x = 100;
    scene.pos_y = 200;
    queue.AddPixelScene(scene);
    // The scene covers x 100 to 110 and y 200 to 220 with both ends included, so this rectangle
    // meets it at the single point (110, 220). The next one meets it at (100, 200).
    EXPECT_TRUE(queue.IsInsidePixelScene(110, 220, 130, 230));
    EXPECT_TRUE(queue.IsInsidePixelScene(90, 190, 100, 200));
    // Starting at x = 111 is one past the right edge, so the overlap in y does not help.
    EXPECT_FALSE(queue.IsInsidePixelScene(111, 200, 130, 230));
    EXPECT_TRUE(queue.IsInsidePixelScene(105, 210));
    // One past the bottom edge at 220. The scene has only been queued, never placed, so these
    // answers cover pending scenes.
    EXPECT_FALSE(queue.IsInsidePixelScene(105, 221));
}

} // namespace
