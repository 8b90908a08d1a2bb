// Camera-bound entities: the 512-pixel cells and their keys, the respawn only just outside the view,
// the count limit, the distance kill, and the script's placing (at once the first time, stored after).

#include "component_framework/entity_manager_templates.h"
#include "component_framework/entityserializer/entity_loading.h"
#include "component_framework/entityserializer/entity_template.h"
#include "component_updators/player/camera_bound_system.h"
#include "ecs/entity_file_fixture.h"
#include "gameplay_utils/contexts/physics_context.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace {

using Vec2f = kuvo::math::CVector2<float>;

TEST(CameraBoundCells, PositionsFallIntoFloorCellsWithRowsOf2000)
{
    struct Case
    {
        float x, y;
        int64_t key;
    };
    const Case cases[] = {{-0.5f, 0.0f, -1}, {511.9f, 1024.0f, 4000}, {511.0f, 0.0f, 0},
                          {512.0f, 0.0f, 1}, {-1.0f, -1.0f, -2001},   {512000.0f, 0.0f, 1000}};
    for (const Case& c : cases) {
        const auto cell = WorldToCameraBoundCell(c.x, c.y);
        EXPECT_EQ(CameraBoundCellKey(cell.x, cell.y), c.key) << c.x << ", " << c.y;
    }
}

class CameraBoundTest : public EntityFileFixture
{
protected:
    // Type ids are the process's for good, and one test uses up the table's: the other tests' files
    // get theirs first, whatever the order.
    static void SetUpTestSuite()
    {
        for (const char* name :
             {"cb_reach", "cb_count", "cb_far", "cb_kept", "cb_gone", "cb_script", "cb_gilded"}) {
            GetOrAssignEntityTypeId(std::string("data/entities/") + name + ".xml");
        }
    }
    void SetUp() override
    {
        EntityFileFixture::SetUp();
        GetCameraBoundStore().Clear();
        GetPhysicsContext() = PhysicsContext();
        // A camera 300 x 200 around the origin: the view reaches 180 pixels.
        PhysicsContext& context = GetPhysicsContext();
        context.has_camera = true;
        context.camera_x = -150.0f;
        context.camera_y = -100.0f;
        context.camera_w = 300.0f;
        context.camera_h = 200.0f;
        mSystem = std::make_unique<CameraBoundSystem>(mEvents.get(), mManager.get());
        mSystem->InitSelf();
    }
    void TearDown() override
    {
        mManager->DestroyAllEntities();
        mSystem.reset();
        GetCameraBoundStore().Clear();
        GetCameraBoundStore().entities = nullptr;
        GetPhysicsContext() = PhysicsContext();
        EntityFileFixture::TearDown();
    }

    // An entity file of one camera-bound component with the attributes given.
    std::string File(const std::string& name, const std::string& attributes = "")
    {
        const std::string path = "data/entities/" + name + ".xml";
        WriteFile(path, "<Entity name=\"" + name + "\"><CameraBoundComponent " + attributes + " /></Entity>");
        return path;
    }
    ZEF::Entity* Load(const std::string& file, float x, float y)
    {
        ZEF::Entity* entity = LoadEntity(file, mManager.get(), {x, y});
        mSystem->SetComponentBuffer(mManager->GetComponentBuffer(GetComponentTypeId<CameraBoundComponent>()));
        return entity;
    }
    std::vector<ZEF::Entity*> Alive(const std::string& file)
    {
        std::vector<ZEF::Entity*> alive;
        const uint32_t type = GetOrAssignEntityTypeId(file);
        for (ZEF::Entity* entity : GetCameraBoundStore().GetCameraBoundEntities()) {
            if (entity->mEntityTypeId == type && !entity->IsKilled()) {
                alive.push_back(entity);
            }
        }
        return alive;
    }
    size_t Stored()
    {
        size_t count = 0;
        for (const auto& [key, records] : GetCameraBoundStore().GetAreaRecords()) {
            count += records.size();
        }
        return count;
    }

    std::unique_ptr<CameraBoundSystem> mSystem;
};

TEST_F(CameraBoundTest, ARecordComesBackJustOutsideTheViewAndWithinItsReach)
{
    const std::string file = File("cb_reach");
    const uint32_t type = GetOrAssignEntityTypeId(file);
    CameraBoundStore& store = GetCameraBoundStore();
    // The default settings: killed beyond 250, back within 230.
    const CameraBoundSettings settings = SettingsOf(CameraBoundComponent());
    for (const Vec2f at : {Vec2f(170.0f, 0.0f), Vec2f(0.0f, 200.0f), Vec2f(240.0f, 0.0f)}) {
        store.StoreRecord(type, at, settings);
    }
    mSystem->Update(1.0f / 60.0f);
    const std::vector<ZEF::Entity*> alive = Alive(file);
    ASSERT_EQ(alive.size(), 1u);
    EXPECT_EQ(alive[0]->GetPosition().y, 200.0f);
    EXPECT_EQ(Stored(), 2u);
}

TEST_F(CameraBoundTest, OneTooManyPutsTheFarthestAsideUnlessItComesBack)
{
    const std::string file = File("cb_count", "max_count=\"2\"");
    Load(file, 10.0f, 0.0f);
    Load(file, 50.0f, 0.0f);
    Load(file, 30.0f, 0.0f);
    std::vector<ZEF::Entity*> alive = Alive(file);
    ASSERT_EQ(alive.size(), 2u);
    for (ZEF::Entity* entity : alive) {
        EXPECT_LT(entity->GetPosition().x, 40.0f);
    }
    ASSERT_EQ(Stored(), 1u);
    EXPECT_EQ(GetCameraBoundStore().GetAreaRecords().begin()->second[0].x, 50.0f);
}

TEST_F(CameraBoundTest, FarEntitiesAreKilledAndStoredUnlessDisabled)
{
    const std::string far = File("cb_far");
    const std::string kept = File("cb_kept", "enabled=\"0\"");
    const std::string gone = File("cb_gone", "freeze_on_distance_kill=\"0\"");
    Load(far, 250.0f, 0.0f);
    Load(far, 251.0f, 0.0f);
    Load(kept, 400.0f, 0.0f);
    Load(gone, 300.0f, 0.0f);
    mSystem->Update(1.0f / 60.0f);
    ASSERT_EQ(Alive(far).size(), 1u);
    EXPECT_EQ(Alive(far)[0]->GetPosition().x, 250.0f);
    EXPECT_EQ(Alive(kept).size(), 1u);
    EXPECT_EQ(Alive(gone).size(), 0u);
    EXPECT_EQ(Stored(), 1u);
}

TEST_F(CameraBoundTest, AScriptLoadsTheFirstOfAFileAndStoresTheNext)
{
    const std::string file = File("cb_script", "distance=\"30\" distance_border=\"10\"");
    LoadEntityToCameraBound(file, {100.0f, 0.0f});
    LoadEntityToCameraBound(file, {600.0f, 0.0f});
    EXPECT_EQ(Alive(file).size(), 1u);
    const grid::AreaRecordMap& records = GetCameraBoundStore().GetAreaRecords();
    ASSERT_EQ(records.count(1), 1u);
    ASSERT_EQ(records.at(1).size(), 1u);
    EXPECT_EQ(records.at(1)[0].reach, 400.0f);
}

// After the gold ending a kind placed for the first time turns to gold at once: it dies, and the log
// names the file and the place.
TEST_F(CameraBoundTest, AScriptsFirstOfAFileTurnsToGoldWhileEverythingDoes)
{
    const bool gold = true;
    GetCameraBoundStore().everything_to_gold = &gold;
    const std::string file = File("cb_gilded");
    TakeLog();
    LoadEntityToCameraBound(file, {100.0f, 20.0f});
    GetCameraBoundStore().everything_to_gold = nullptr;
    EXPECT_EQ(Alive(file).size(), 0u);
    const std::string log = TakeLog();
    EXPECT_NE(log.find("LoadEntityToCameraBound() - couldn't load file: " + file + " at 100, 20\n"),
              std::string::npos)
        << log;
}

// The type table has 2048 entries: files of later type ids are loaded every time, never stored.
TEST_F(CameraBoundTest, TypeIdsBeyondTheTableLoadEveryTime)
{
    for (int i = 0; GetOrAssignEntityTypeId("data/entities/cb_filler_" + std::to_string(i) + ".xml") <
                    kCameraBoundKindCount;
         ++i) {
    }
    const std::string file = File("cb_beyond");
    ASSERT_GE(GetOrAssignEntityTypeId(file), kCameraBoundKindCount);
    LoadEntityToCameraBound(file, {100.0f, 0.0f});
    LoadEntityToCameraBound(file, {110.0f, 0.0f});
    EXPECT_EQ(Stored(), 0u);
    const std::vector<ZEF::Entity*>& all = mManager->GetEntities();
    EXPECT_EQ(
        std::count_if(all.begin(), all.end(), [](ZEF::Entity* e) { return e && e->mName == "cb_beyond"; }),
        2);
}

} // namespace
