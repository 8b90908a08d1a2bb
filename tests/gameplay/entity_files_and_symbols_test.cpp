// Whole entities in the compressed file container, the end-game symbol names, and the cell world's
// entity spawns through the entity layer.

#include "component_framework/entity_manager_templates.h"
#include "component_framework/entityserializer/component_schema.h"
#include "component_framework/entityserializer/entity_binary.h"
#include "component_framework/entityserializer/entity_template.h"
#include "component_updators/world_props/end_game_symbols.h"
#include "ecs/entity_file_fixture.h"
#include "ecs/entity_probe_components.h"
#include "gameplay_utils/entity_files/entity_binary_files.h"
#include "gameplay_utils/hooks/grid_world_entity_hooks.h"
#include "grid/cells/cell_factory.h"
#include "grid/world/grid_world.h"

#include <filesystem>
#include <fstream>
#include <string>

namespace {

using ZEF::Entity;

// Builds the sample entity for the save and load tests in the global entity manager, where the
// loaded copy is looked up too.
class EntityBinaryFilesTest : public EntityFileFixture
{
protected:
    // The name, the position and the component's label are three separate things to compare after
    // the round trip.
    Entity* MakeEntity()
    {
        ZEF::EntityManager* manager = GetGlobalEntityManager();
        Entity* entity = manager->CreateEntity();
        entity->mName = "kept_whole";
        entity->SetPosition({12.0f, -40.0f});
        auto* alpha = new ProbeAlphaComponent();
        alpha->label = "compressed and back";
        manager->AddComponent(entity, alpha, false);
        return entity;
    }
};

TEST_F(EntityBinaryFilesTest, BufferStartsWithVersionAndHashAndTheFileReadsBack)
{
    // The header contains the schema hash, so the hash is computed before the entity is turned
    // into bytes.
    ComputeComponentSchemaHash(false);
    Entity* entity = MakeEntity();
    const std::string bytes = EntityToBinary(entity);
    const std::string& hash = ComponentSchemaHash();
    // The header is a four-byte version, a four-byte hash length and the hash itself. Stopping
    // here on a short buffer keeps the reads below in range.
    ASSERT_GE(bytes.size(), 8 + hash.size());
    // The high byte comes first, so version 1 ends in the 1. The explicit length 4 is needed
    // because the literal begins with a zero byte and would otherwise give an empty string.
    EXPECT_EQ(bytes.substr(0, 4), std::string("\0\0\0\1", 4));
    // Byte 7 is the lowest byte of the length. The cast keeps a value above 127 from turning
    // negative where char is signed.
    EXPECT_EQ(static_cast<unsigned char>(bytes[7]), hash.size());
    EXPECT_EQ(bytes.substr(8, hash.size()), hash);

    ASSERT_TRUE(SaveEntityToBinary(entity, "saved/whole.bin"));
    // The saved entity is still alive, so this is a second entity beside it.
    Entity* read = LoadEntityFromBinary("saved/whole.bin");
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->mName, "kept_whole");
    EXPECT_EQ(read->GetPosition().y, -40.0f);
    auto* alpha = GetGlobalEntityManager()->GetFirstComponent<ProbeAlphaComponent>(read);
    ASSERT_NE(alpha, nullptr);
    EXPECT_EQ(alpha->label, "compressed and back");
}

TEST_F(EntityBinaryFilesTest, DamagedOrMissingFileGivesNoEntity)
{
    ComputeComponentSchemaHash(false);
    ASSERT_TRUE(SaveEntityToBinary(MakeEntity(), "saved/damaged.bin"));
    const std::filesystem::path path = mRoot / "work" / "saved" / "damaged.bin";
    // Opening for both reading and writing keeps the existing contents, so a single byte is
    // replaced and the file keeps its length.
    std::fstream file(path, std::ios::in | std::ios::out | std::ios::binary);
    file.seekp(14);
    file.put('\x5a');
    file.close();
    // Counted after the sample entity was made, so a failed load that left a half-built entity
    // behind would show up as a difference.
    const std::size_t before = GetGlobalEntityManager()->GetEntities().size();
    EXPECT_EQ(LoadEntityFromBinary("saved/damaged.bin"), nullptr);
    EXPECT_EQ(LoadEntityFromBinary("saved/never_written.bin"), nullptr);
    EXPECT_EQ(GetGlobalEntityManager()->GetEntities().size(), before);
}

TEST(EndGameSymbols, NameAtPositionComesFromTheIdAndThePathTable)
{
    // An id is an index into the paths, and the name is the file name without folder and
    // extension: position 1 holds id 1, giving "second". The id -2 stands for the tutorial. Id 5
    // is past the two paths and id -1 names nothing, so both give an empty name, as do positions 5
    // and -1 outside the list.
    const EndGameSymbols symbols{{-2, 1, 0, 5, -1}, {"data/a/first_one.lua", "data/b/second.lua"}};
    const struct
    {
        int position;
        const char* name;
    } cases[] = {{0, "tutorial"}, {1, "second"}, {2, "first_one"}, {3, ""}, {4, ""}, {5, ""}, {-1, ""}};
    for (const auto& c : cases) {
        EXPECT_EQ(GetSymbolNameAt(symbols, c.position), c.name) << c.position;
    }
}

// Uses the file fixture unchanged, under a suite name of its own.
class GridWorldSpawnTest : public EntityFileFixture
{
};

TEST_F(GridWorldSpawnTest, WorldSpawnLoadsTheEntityFileAtTheCell)
{
    WriteFile("data/entities/spawned_by_reaction.xml", "<Entity name=\"from_reaction\" ></Entity>");
    InstallReactionEntityConverters();
    CellFactory factory;
    grid::GridWorld world(nullptr, false, 512, 512, nullptr, &factory);
    // The world passes a spawn on as a number, so the file's path is first exchanged for its type
    // id.
    const int32_t type =
        static_cast<int32_t>(GetOrAssignEntityTypeId("data/entities/spawned_by_reaction.xml"));

    ZEF::EntityManager* manager = GetGlobalEntityManager();
    // Finds the spawned entity by the name in its file, skipping null entries in the manager's
    // list.
    const auto named = [manager]() -> Entity* {
        for (Entity* entity : manager->GetEntities()) {
            if (entity && entity->mName == "from_reaction") {
                return entity;
            }
        }
        return nullptr;
    };
    // Before a spawner is installed, the same call creates no such entity, which shows that the
    // hook below does the work.
    world.SpawnEntity(30, 40, type);
    EXPECT_EQ(named(), nullptr);

    InstallGridWorldEntitySpawner(world, manager);
    world.SpawnEntity(30, 40, type);
    Entity* spawned = named();
    ASSERT_NE(spawned, nullptr);
    // The cell's coordinates become the entity's position unchanged.
    EXPECT_EQ(spawned->GetPosition().x, 30.0f);
    EXPECT_EQ(spawned->GetPosition().y, 40.0f);
}

} // namespace
