// The shipped hills script places the creatures of a new game: a few grazers east of the start in the
// start's chunk, no cave brute in it nor in the chunks beside it, and a brute two chunks east, each on
// the ground below its spot, and the same world seed places the same creatures in the same places. Each
// surface chunk's crate lies on the ground too.

#include "component_framework/entity_manager.h"
#include "component_updators/player/camera_bound_store.h"
#include "gameplay_utils/contexts/physics_context.h"
#include "grid/cells/cell_factory.h"
#include "grid/cells/serialize_material.h"
#include "grid/core/grid_chunk_map.h"
#include "grid/world/grid_world.h"
#include "lua/spawn_script_host.h"
#include "lua_test_fixture.h"
#include "support/data_set_root.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int32_t kGroundY = -100;

struct Placed
{
    std::string name;
    float x = 0.0f;
    float y = 0.0f;
    bool operator==(const Placed&) const = default;
};

class HillsCreaturesTest : public LogCapture
{
protected:
    void SetUp() override
    {
        LogCapture::SetUp();
        mRoot = std::make_unique<DataSetRoot>();
        InitEntitySystem(false);
        mMaterials.LoadMaterials("data/materials.xml");
        grid::SetMaterialRegistry(&mMaterials);
        mWorld = std::make_unique<grid::GridWorld>(nullptr, false, 512, 512, nullptr, &mMaterials);
        for (int32_t cx = -3; cx <= 2; ++cx) {
            mWorld->GetChunkMap()->SetChunk(ChunkCoord(cx, -1), new GridChunk(512, 512));
        }
        const int32_t soil = mMaterials.GetType("soil");
        for (int32_t x = -3 * 512; x < 3 * 512; ++x) {
            for (int32_t y = kGroundY; y < kGroundY + 6; ++y) {
                mWorld->CreateCell(x, y, soil, true);
            }
        }
        GetPhysicsContext() = PhysicsContext();
        GetPhysicsContext().grid_world = mWorld.get();
        ScriptServices services;
        services.world_seed = [this]() { return mSeed; };
        SetScriptServices(std::move(services));
    }
    void TearDown() override
    {
        GetCameraBoundStore().Clear();
        GetCameraBoundStore().entities = nullptr;
        GetGlobalEntityManager()->DestroyAllEntities();
        GetPhysicsContext() = PhysicsContext();
        mWorld.reset();
        grid::SetMaterialRegistry(nullptr);
        mRoot.reset();
        SetScriptServices({});
        LogCapture::TearDown();
    }
    // The creatures the script's init places in the start's chunk, the one west of it and the two east
    // of it.
    std::vector<Placed> PlaceCreatures()
    {
        GetGlobalEntityManager()->DestroyAllEntities();
        SpawnScriptLuaManager manager;
        EXPECT_TRUE(manager.DoFile("data/scripts/biomes/hills.lua"));
        EXPECT_TRUE(RunLuaText(manager, "init(-512, -512, 512, 512)\ninit(0, -512, 512, 512)\n"
                                        "init(512, -512, 512, 512)\ninit(1024, -512, 512, 512)\n"));
        std::vector<Placed> placed;
        for (ZEF::Entity* entity : GetGlobalEntityManager()->GetEntities()) {
            if (entity && (entity->mName == "grazer" || entity->mName == "cave_brute")) {
                placed.push_back({entity->mName, entity->GetPosition().x, entity->GetPosition().y});
            }
        }
        std::sort(placed.begin(), placed.end(), [](const Placed& a, const Placed& b) {
            return a.name != b.name ? a.name < b.name : a.x < b.x;
        });
        return placed;
    }

    uint32_t mSeed = 777;
    std::unique_ptr<DataSetRoot> mRoot;
    CellFactory mMaterials;
    std::unique_ptr<grid::GridWorld> mWorld;
};

// A brute stood in the chunk east of the start's, where a newcomer walking east met it and was clubbed,
// and one world in four had one in the chunk west of the start's.
TEST_F(HillsCreaturesTest,
       GrazersGrazeEastOfTheStartTheOnlyBruteNearWaitsTwoChunksEastAndTheSameSeedPlacesTheSame)
{
    for (const uint32_t seed : {777u, 566369538u, 1986763377u, 12345u, 1u, 2u, 3u, 4u, 5u, 6u, 7u, 8u}) {
        mSeed = seed;
        const std::vector<Placed> first = PlaceCreatures();
        int32_t grazers = 0;
        int32_t brutes = 0;
        for (const Placed& p : first) {
            EXPECT_NEAR(p.y, static_cast<float>(kGroundY), 1.5f) << p.name << " stands on the ground";
            if (p.name == "cave_brute") {
                ++brutes;
                EXPECT_GE(p.x, 1024.0f + 160.0f) << "world " << seed;
                EXPECT_LE(p.x, 1024.0f + 341.0f) << "world " << seed;
            } else if (p.x >= 0.0f) {
                ++grazers;
                EXPECT_GE(p.x, 380.0f) << "world " << seed;
                EXPECT_LE(p.x, 481.0f) << "world " << seed;
            }
        }
        EXPECT_GE(grazers, 2) << "world " << seed;
        EXPECT_LE(grazers, 3) << "world " << seed;
        EXPECT_EQ(brutes, 1) << "world " << seed;
        EXPECT_EQ(PlaceCreatures(), first) << "world " << seed;
    }
}

// The first crate is made at once, the next ones wait in the camera-bound store: all where the script
// puts them, their picture's centre 10 pixels over the ground (a crate made up in the sky fell out of
// it in front of the player), and none on the places laid out by hand (data/biome/_pixel_scenes.xml,
// the yard's entities and the outpost): the healing basin and the spring west of the start, which are
// stamped in after the script ran, the start's ground from the shaft to the practice yard with the
// shop's floor, where a crate lay among the goods, and the outpost's props.
TEST_F(HillsCreaturesTest, SurfaceChunksCratesLieOnTheGroundOffThePlacesLaidOutByHand)
{
    GetCameraBoundStore().Clear();
    GetCameraBoundStore().entities = GetGlobalEntityManager();
    SpawnScriptLuaManager manager;
    ASSERT_TRUE(manager.DoFile("data/scripts/biomes/hills.lua"));
    std::string inits;
    for (int32_t cx = -3; cx <= 1; ++cx) {
        inits += "init(" + std::to_string(cx * 512) + ", -512, 512, 512)\n";
    }
    ASSERT_TRUE(RunLuaText(manager, inits));
    std::vector<Placed> crates;
    for (ZEF::Entity* entity : GetGlobalEntityManager()->GetEntities()) {
        if (entity && entity->mName == "crate") {
            crates.push_back({"made", entity->GetPosition().x, entity->GetPosition().y});
        }
    }
    for (const auto& [cell, records] : GetCameraBoundStore().GetAreaRecords()) {
        for (const grid::AreaRecord& record : records) {
            crates.push_back({"stored", record.x, record.y});
        }
    }
    // Four chunks with a crate each: every one of the five but the start's.
    ASSERT_EQ(crates.size(), 4u);
    struct Span
    {
        const char* what;
        float x0, x1;
    };
    const Span kept_off[] = {{"the start's chunk", 0.0f, 512.0f},
                             {"the practice yard", 440.0f, 562.0f},
                             {"the healing basin", -142.0f, -106.0f},
                             {"the spring", -100.0f, -64.0f},
                             {"the outpost", -1536.0f + 120.0f, -1536.0f + 480.0f}};
    constexpr float kHalfCrate = 10.0f;
    for (const Placed& crate : crates) {
        EXPECT_NEAR(crate.y, static_cast<float>(kGroundY - 10), 1.5f)
            << crate.name << " crate at " << crate.x;
        for (const Span& span : kept_off) {
            EXPECT_FALSE(crate.x > span.x0 - kHalfCrate && crate.x < span.x1 + kHalfCrate)
                << crate.name << " crate at " << crate.x << " on " << span.what;
        }
    }
}

} // namespace
