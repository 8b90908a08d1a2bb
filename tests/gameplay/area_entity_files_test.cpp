// Saving and loading the entities of a streamed area with its chunk: records for camera-bound
// entities, whole entities for the rest, and nothing lost when a file cannot be written.

#include "component_framework/entity_manager_templates.h"
#include "component_framework/entityserializer/entity_template.h"
#include "components/player/camera_bound_component.h"
#include "ecs/entity_file_fixture.h"
#include "ecs/entity_probe_components.h"
#include "gameplay_utils/entity_files/area_entity_files.h"
#include "gameplay_utils/entity_files/whole_entity_files.h"
#include "grid/files/area_files.h"
#include "grid/files/chunk_file.h"
#include "zoru/fileio/file_system.h"
#include "zoru/fileio/xml_file_io_vfs.h"

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace {

using ZEF::Entity;

// Knows one type, index 0 "bat", and spawns nothing. A save sees as live whatever a test has put
// in mLive, and the records it stores or takes away show up in mAreas, so both sides of a save can
// be read directly.
class FakeCameraBoundSystem : public ICameraBoundSystem
{
public:
    std::string GetTypeName(int32_t type_index) const override { return type_index == 0 ? "bat" : ""; }
    int32_t GetTypeIndex(const std::string& name) override { return name == "bat" ? 0 : -1; }
    grid::AreaRecordMap& GetAreaRecords() override { return mAreas; }
    uint32_t CountAlive(int32_t /*type_index*/) const override { return 0; }
    void SpawnEntity(int32_t /*type_index*/, float /*x*/, float /*y*/) override {}
    std::vector<Entity*> GetCameraBoundEntities() const override { return mLive; }
    void StoreAreaRecord(int64_t area_number, Entity* entity) override
    {
        // Indexing creates the area's list on the first store. The position comes from the entity
        // and the last two numbers are fixed; the final 5 is the max_count that the round trip
        // looks for after loading.
        mAreas[area_number].push_back({0, entity->GetPosition().x, entity->GetPosition().y, 100, 5});
    }

    // Plain pointers to entities the manager created. Nothing here takes one out, so an entity
    // killed by a save stays listed.
    std::vector<Entity*> mLive;
    grid::AreaRecordMap mAreas;
};

// The chunk with top-left (512, 0): area number 1.
class AreaEntityFilesTest : public EntityFileFixture
{
protected:
    void SetUp() override
    {
        EntityFileFixture::SetUp();
        // The area files are written into this folder;
        // FailedWritesKeepTheEntitiesAndRecordsInMemory takes it away to make the writes fail.
        std::filesystem::create_directories(mRoot / "work" / "world");
        // Made once the fixture has moved into its working folder, which the file system takes as its base.
        // Devices resolve roots through the platform's file system: this one stands in for it.
        mSaveFiles = std::make_unique<zoru::FileSystem>();
        mSaveFiles->SetPathProxy("??SAV", zoru::LOCATION_WORKING_DIR, "");
        // Has to be read before the next call replaces it, or TearDown would have nothing to put
        // back.
        mFixtureFiles = zoru::GetPlatformFileSystem();
        zoru::SetPlatformFileSystem(mSaveFiles.get());
        // Holds raw pointers, so it is filled only once the file system above and the fixture's
        // manager exist.
        mArea = {mSaveFiles.get(), mManager.get(), &mCameraBound};
    }
    void TearDown() override
    {
        // Goes back before mSaveFiles is destroyed, so the platform pointer never refers to a dead
        // file system.
        zoru::SetPlatformFileSystem(mFixtureFiles);
        mSaveFiles.reset();
        EntityFileFixture::TearDown();
    }

    // The value marks the entity: a loaded entity is a new object, and the tests recognise it by
    // its position and this number.
    Entity* Placed(float x, float y, int value)
    {
        Entity* entity = mManager->CreateEntity();
        entity->mEntityTypeId = GetOrAssignEntityTypeId("data/entities/area_file_probe.xml");
        entity->SetPosition({x, y});
        Add<ProbeBetaComponent>(entity)->value = value;
        return entity;
    }
    // Gives the entity the component and also lists it in the fake, which would not find it by
    // itself.
    Entity* CameraBound(float x, float y)
    {
        Entity* entity = Placed(x, y, 0);
        Add<CameraBoundComponent>(entity);
        mCameraBound.mLive.push_back(entity);
        return entity;
    }

    std::unique_ptr<zoru::FileSystem> mSaveFiles;
    zoru::FileSystem* mFixtureFiles = nullptr;
    FakeCameraBoundSystem mCameraBound;
    AreaEntityFiles mArea;
};

} // namespace

TEST_F(AreaEntityFilesTest, SavedAreaLeavesMemoryAndComesBackAsRecordsAndEntities)
{
    Entity* saved = Placed(600, 100, 5);
    Entity* outside = Placed(100, 100, 6);
    Entity* bound = CameraBound(700, 50);
    Entity* bound_outside = CameraBound(1100, 50);
    // The rectangle is a corner and a size: x from 512 to 1024, y from 0 to 512. So 600 and 700
    // lie inside, 100 and 1100 outside.
    SaveAreaEntities(mArea, 512, 0, 512, 512);
    EXPECT_TRUE(saved->IsKilled());
    EXPECT_TRUE(bound->IsKilled());
    EXPECT_FALSE(outside->IsKilled());
    EXPECT_FALSE(bound_outside->IsKilled());
    // at() throws for an area without an entry, so this asks for a list that exists and has been
    // emptied: the record now lives in the file alone.
    EXPECT_TRUE(mCameraBound.mAreas.at(1).empty());
    EXPECT_TRUE(mSaveFiles->DoesExist("??SAV/world/area_1.bin"));
    EXPECT_TRUE(mSaveFiles->DoesExist("??SAV/world/entities_1.bin"));

    const std::vector<Entity*> loaded = LoadAreaEntities(mArea, 512, 0);
    // The camera-bound entity is not among the loaded ones; it returns only as a record, checked
    // below.
    ASSERT_EQ(loaded.size(), 1u);
    EXPECT_EQ(loaded[0]->GetPosition().x, 600.0f);
    EXPECT_EQ(mManager->GetFirstComponent<ProbeBetaComponent>(loaded[0])->value, 5);
    ASSERT_EQ(mCameraBound.mAreas.at(1).size(), 1u);
    EXPECT_EQ(mCameraBound.mAreas.at(1)[0].x, 700.0f);
    EXPECT_EQ(mCameraBound.mAreas.at(1)[0].max_count, 5u);

    // An area never saved has no files: nothing is read and nothing is reported.
    TakeLog();
    EXPECT_TRUE(LoadAreaEntities(mArea, -512, 0).empty());
    EXPECT_EQ(TakeLog(), "");
}

// The autosave writes an area while it stays loaded: the files are those an unload writes, but every
// entity stays in the world, the records in memory stay as they were, and the players are left out (they
// have files of their own).
TEST_F(AreaEntityFilesTest, AnAreaWrittenWhileLoadedKeepsItsEntitiesAndRecords)
{
    Entity* saved = Placed(600, 100, 5);
    Entity* player = Placed(620, 100, 9);
    // The player stands inside the rectangle at x 620, so only this tag can keep it out of the
    // file.
    mManager->AddTag(player, "player_unit");
    Entity* bound = CameraBound(700, 50);
    // A record already waiting in memory. The file must hold it together with one made from the
    // live entity at 700, while the list in memory stays at this single record.
    mCameraBound.mAreas[1].push_back({0, 800.0f, 60.0f, 100, 5});
    ASSERT_TRUE(WriteAreaEntitiesKeepingThem(mArea, 512, 0, 512, 512));
    EXPECT_FALSE(saved->IsKilled());
    EXPECT_FALSE(player->IsKilled());
    EXPECT_FALSE(bound->IsKilled());
    ASSERT_EQ(mCameraBound.mAreas.at(1).size(), 1u);

    // Emptied so that the two records found below can only have come from the file.
    mCameraBound.mAreas.clear();
    const std::vector<Entity*> loaded = LoadAreaEntities(mArea, 512, 0);
    ASSERT_EQ(loaded.size(), 1u);
    EXPECT_EQ(mManager->GetFirstComponent<ProbeBetaComponent>(loaded[0])->value, 5);
    ASSERT_EQ(mCameraBound.mAreas.at(1).size(), 2u);
    EXPECT_EQ(mCameraBound.mAreas.at(1)[0].x, 800.0f);
    EXPECT_EQ(mCameraBound.mAreas.at(1)[1].x, 700.0f);
}

// A bones item cut short is set aside and never tried again.
TEST_F(AreaEntityFilesTest, AnEntityFileThatDoesNotReadWholeIsSetAside)
{
    // The text stops inside a component's tag, with the root element still open.
    std::ofstream(mRoot / "work" / "item0.xml") << "<Entity name=\"wand\" >\n<ItemComponent ";
    std::ofstream(mRoot / "work" / "item1.xml") << "<Entity name=\"wand\" >\n</Entity>\n";
    // Lets the XML reader go through mSaveFiles, which resolves the bare file names in the working
    // folder. It is uninstalled before TearDown destroys that file system.
    zoru::InstallXmlFileIO(*mSaveFiles);
    TakeLog();
    EXPECT_FALSE(IsWholeEntityFileElseSetAside("item0.xml", "The bones file"));
    EXPECT_NE(
        TakeLog().find("The bones file item0.xml does not read whole: moved aside as item0.xml.damaged"),
        std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(mRoot / "work" / "item0.xml"));
    EXPECT_TRUE(std::filesystem::exists(mRoot / "work" / "item0.xml.damaged"));
    EXPECT_TRUE(IsWholeEntityFileElseSetAside("item1.xml", "The bones file"));
    EXPECT_TRUE(std::filesystem::exists(mRoot / "work" / "item1.xml"));
    zoru::UninstallXmlFileIO();
}

// A bones item past a cap is refused before it is loaded and set aside, with one line naming the cap: a
// file of 200,000 nested entities stalled the game for 80 s. One within every cap is taken.
TEST_F(AreaEntityFilesTest, AnEntityFilePastItsCapsIsSetAsideBeforeItLoads)
{
    // Each level costs 17 bytes, 8 to open and 9 to close, so 200,000 levels make 3,400,000 bytes.
    const auto nested = [](int depth) {
        std::string text;
        for (int i = 0; i < depth; ++i) {
            text += "<Entity>";
        }
        for (int i = 0; i < depth; ++i) {
            text += "</Entity>";
        }
        return text;
    };
    // The root counts as an element, so the loop starts at 1: a count of 4097 is the root and 4096
    // children, only two levels deep.
    const auto siblings = [](int count) {
        std::string text = "<Entity>";
        for (int i = 1; i < count; ++i) {
            text += "<ItemComponent />";
        }
        return text + "</Entity>";
    };
    struct Case
    {
        std::string text;
        std::string refusal; // empty: taken
    };
    // Depth and element count are each tried at the cap and one past it. The first text breaks all
    // three caps and must be refused for its size; the second is shallow, with 1048576 spaces plus
    // 17 bytes of tags giving 1048593.
    const Case cases[] = {
        {nested(200000), "is 3400000 bytes, more than 1048576 (ENTITY_FILE_BYTES_MAX)"},
        {"<Entity>" + std::string(1024 * 1024, ' ') + "</Entity>",
         "is 1048593 bytes, more than 1048576 (ENTITY_FILE_BYTES_MAX)"},
        {nested(33), "nests 33 elements deep, more than 32 (ENTITY_FILE_DEPTH_MAX)"},
        {nested(32), ""},
        {siblings(4097), "holds at least 4097 elements, more than 4096 (ENTITY_FILE_ELEMENTS_MAX)"},
        {siblings(4096), ""},
    };
    zoru::InstallXmlFileIO(*mSaveFiles);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.refusal.empty() ? "taken" : c.refusal);
        // Clears what an earlier refused case left behind; in the first round there is nothing to
        // remove, which is no error.
        std::filesystem::remove(mRoot / "work" / "item.xml.damaged");
        // The temporary stream closes at the end of this statement, so the whole text is on disk
        // before the check reads it.
        std::ofstream(mRoot / "work" / "item.xml") << c.text;
        TakeLog();
        EXPECT_EQ(IsWholeEntityFileElseSetAside("item.xml", "The bones file"), c.refusal.empty());
        const std::string log = TakeLog();
        if (c.refusal.empty()) {
            EXPECT_TRUE(std::filesystem::exists(mRoot / "work" / "item.xml"));
            EXPECT_EQ(log.find("Error!"), std::string::npos) << log;
            continue;
        }
        EXPECT_NE(log.find("The bones file item.xml " + c.refusal +
                           ": moved aside as item.xml.damaged; the "
                           "game goes on without it\n"),
                  std::string::npos)
            << log;
        EXPECT_FALSE(std::filesystem::exists(mRoot / "work" / "item.xml"));
    }
    zoru::UninstallXmlFileIO();
}

// An entity may leave memory only once its file is written, otherwise a failed save would lose it.
TEST_F(AreaEntityFilesTest, FailedWritesKeepTheEntitiesAndRecordsInMemory)
{
    std::filesystem::remove_all(mRoot / "work" / "world");
    // A plain file now has the folder's name, so no path below it can be opened for writing.
    std::ofstream(mRoot / "work" / "world") << "not a folder";
    Entity* saved = Placed(600, 100, 5);
    CameraBound(700, 50);
    SaveAreaEntities(mArea, 512, 0, 512, 512);
    EXPECT_FALSE(saved->IsKilled());
    // The camera-bound entity was turned into a record during the save, and that record stays in
    // memory when its file fails.
    ASSERT_EQ(mCameraBound.mAreas.at(1).size(), 1u);
    const std::string log = TakeLog();
    EXPECT_NE(log.find("could not write ??SAV/world/area_1.bin"), std::string::npos) << log;
    // Both failures are reported: the first one does not keep the second file from being tried.
    EXPECT_NE(log.find("could not write ??SAV/world/entities_1.bin"), std::string::npos) << log;
}

TEST_F(AreaEntityFilesTest, DamagedEntitiesFileIsReportedByItsPath)
{
    Placed(600, 100, 5);
    Placed(601, 100, 6);
    SaveAreaEntities(mArea, 512, 0, 512, 512);
    std::string payload;
    ASSERT_TRUE(grid::ReadCompressedFile(*mSaveFiles, "??SAV/world/entities_1.bin", payload));
    std::string file;
    // The cut is made in the unpacked payload, which is then packed again. The file therefore
    // still decompresses, and the missing three bytes are met only when the entities are read.
    ASSERT_TRUE(grid::EncodeCompressedFile(payload.substr(0, payload.size() - 3), file));
    std::ofstream(mRoot / "work" / "world" / "entities_1.bin", std::ios::binary) << file;
    TakeLog();

    // Two entities were saved and the end of the payload is gone: the one that still reads is
    // kept, and the error is logged beside it.
    EXPECT_EQ(LoadAreaEntities(mArea, 512, 0).size(), 1u);
    EXPECT_NE(TakeLog().find("Error! Entities file ??SAV/world/entities_1.bin could not be read whole"),
              std::string::npos);
}
