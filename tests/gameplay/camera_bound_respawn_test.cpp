// Respawning camera-bound entities from the records of an area.

#include "component_updators/player/camera_bound_store.h"
#include "grid/core/grid_chunk_map.h"
#include "support/named_type_registry.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// The camera-bound system's side, with the spawns it is asked for and their live counts.
class RespawnRegistry : public NamedTypeRegistry
{
public:
    uint32_t CountAlive(int32_t type_index) const override
    {
        uint32_t alive = 0;
        for (const Spawn& spawn : mSpawned) {
            alive += spawn.type_index == type_index ? 1 : 0;
        }
        return alive;
    }
    void SpawnEntity(int32_t type_index, float x, float y) override
    {
        EXPECT_TRUE(IsSpawningFromAreaRecords());
        mSpawned.push_back({type_index, x, y});
    }

    struct Spawn
    {
        int32_t type_index;
        float x;
        float y;
    };
    std::vector<Spawn> mSpawned;
};

} // namespace

TEST(CameraBoundRespawn, SpawnAreaRecordsSpawnsRecordsWithinReachBeyondTheMinimumUpToTheMaxCount)
{
    RespawnRegistry registry;
    const int32_t bat = registry.GetTypeIndex("bat");
    const int32_t eel = registry.GetTypeIndex("eel");
    // Squared distances from (0, 0): 100, 400, 2500, 100, 100.
    registry.mAreas[1] = {
        {bat, 10, 0, 200, 5},  // spawned first
        {bat, 20, 0, 200, 5},  // out of reach (400 > 200)
        {bat, 50, 0, 9000, 5}, // spawned third
        {eel, 0, 10, 200, 1},  // kept: one eel is alive by then
        {eel, 0, -10, 200, 1}, // moves to the first place and is spawned second
    };
    SpawnAreaRecords(registry, ChunkBounds{}, 1, 0, 0, 0);
    EXPECT_FALSE(IsSpawningFromAreaRecords());
    ASSERT_EQ(registry.mSpawned.size(), 3u);
    EXPECT_EQ(registry.mSpawned[0].x, 10.0f);
    EXPECT_EQ(registry.mSpawned[1].y, -10.0f);
    EXPECT_EQ(registry.mSpawned[2].x, 50.0f);
    ASSERT_EQ(registry.mAreas[1].size(), 2u);
    EXPECT_EQ(registry.mAreas[1][0].y, 10.0f);

    // With a minimum, records nearer than it and records outside the loaded chunks stay.
    registry.mSpawned.clear();
    registry.mAreas[2] = {{bat, 5, 0, 1000, 9}, {bat, 20, 0, 1000, 9}, {bat, -20, 0, 1000, 9}};
    SpawnAreaRecords(registry, ChunkBounds{0, -512, 512, 512}, 2, 0, 0, 50);
    ASSERT_EQ(registry.mSpawned.size(), 1u);
    EXPECT_EQ(registry.mSpawned[0].x, 20.0f);
    EXPECT_EQ(registry.mAreas[2].size(), 2u);

    SpawnAreaRecords(registry, ChunkBounds{}, 99, 0, 0, 0);
    EXPECT_EQ(registry.mAreas.count(99), 0u);
}
