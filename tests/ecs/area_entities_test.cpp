// The entities file of a streamed area: which entities it takes, their round trip, old schemas and
// damaged streams.

#include "component_framework/area_entities.h"
#include "component_framework/component_registration.h"
#include "component_framework/entity_manager_templates.h"
#include "component_framework/entityserializer/component_schema.h"
#include "component_framework/entityserializer/entity_template.h"
#include "entity_file_fixture.h"
#include "entity_probe_components.h"
#include "reflection/serializer.h"

#include <filesystem>
#include <string>
#include <vector>

// Stands in for gameplay's camera-bound component, which the entity side knows only by name.
#define CAMERA_BOUND_COMPONENT_MEMBERS(X) X(int, probe, 0, kuvo::meta::Plain(), "")

class CameraBoundComponent : public ZEF::Component
{
    ZEF_INLINE_COMPONENT(CameraBoundComponent, CAMERA_BOUND_COMPONENT_MEMBERS)
};
// The class name must stay as it is: the save check has no type to compare with, so under another
// name the component would no longer keep its entity out of the file.
ZEF_REGISTER_COMPONENT(CameraBoundComponent);

namespace {

using ZEF::Entity;

class AreaEntitiesTest : public EntityFileFixture
{
protected:
    // A root entity that the area file takes: typed, placed, with a component.
    Entity* Saveable(float x, float y)
    {
        // The result passes every condition of ShouldSaveEntityWithArea as long as x and y are not
        // both 0; the tests then spoil one condition at a time. The component's value repeats x,
        // which lets a test tell after loading which entity it has in hand.
        Entity* entity = mManager->CreateEntity();
        entity->mEntityTypeId = GetOrAssignEntityTypeId("data/entities/area_probe.xml");
        entity->SetPosition({x, y});
        Add<ProbeBetaComponent>(entity)->value = static_cast<int>(x);
        return entity;
    }

    // Hands over the list unfiltered: WriteAreaEntities itself leaves out the entities that don't
    // qualify, so the count in the stream can be lower than the size of the list.
    std::string Write(const std::vector<Entity*>& entities)
    {
        network_utils::CSerialSaver saver;
        WriteAreaEntities(entities, mManager.get(), saver);
        return saver.mBuffer;
    }

    size_t LiveEntities() const
    {
        size_t live = 0;
        // The manager's table can hold null slots and entities already killed, so its size alone
        // would not give the number alive.
        for (const Entity* entity : mManager->GetEntities()) {
            live += entity && !entity->IsKilled() ? 1 : 0;
        }
        return live;
    }
};

// Builds the opening of an area stream by hand, in the order the reader expects: version, schema
// hash, entity count. With a hash of 32 characters it takes 4 + 4 + 32 + 4 = 44 bytes, as the
// string is preceded by its length.
std::string Header(int version, const std::string& hash, int count)
{
    network_utils::CSerialSaver saver;
    std::string text = hash;
    saver.IO(version);
    saver.IO(text);
    saver.IO(count);
    return saver.mBuffer;
}

} // namespace

TEST_F(AreaEntitiesTest, OnlyPlacedLiveTypedSerialisedRootsWithContentAndNoEnabledCameraBoundAreSaved)
{
    // One coordinate other than 0 is enough to count as placed; here y is 0, and the next entity
    // has x at 0.
    EXPECT_TRUE(ShouldSaveEntityWithArea(Saveable(5, 0), mManager.get()));
    // Has no component of its own, so the child added below is all the content it has.
    Entity* with_child_only = mManager->CreateEntity();
    with_child_only->mEntityTypeId = 1;
    with_child_only->SetPosition({0, 3});
    Entity* child = with_child_only->AddChild(Saveable(1, 1));
    EXPECT_TRUE(ShouldSaveEntityWithArea(with_child_only, mManager.get()));
    Entity* camera_bound_off = Saveable(2, 2);
    // Switched off, the component does not keep its entity out; the last check of this test has
    // the same component left enabled and expects a refusal.
    Add<CameraBoundComponent>(camera_bound_off)->SetEnabledRaw(false);
    EXPECT_TRUE(ShouldSaveEntityWithArea(camera_bound_off, mManager.get()));

    EXPECT_FALSE(ShouldSaveEntityWithArea(nullptr, mManager.get()));
    // Acceptable by itself until AddChild gave it a parent; a child is saved as part of its root
    // instead.
    EXPECT_FALSE(ShouldSaveEntityWithArea(child, mManager.get()));
    // A position of exactly (0, 0) counts as never placed.
    EXPECT_FALSE(ShouldSaveEntityWithArea(Saveable(0, 0), mManager.get()));
    Entity* empty = Saveable(3, 3);
    mManager->RemoveAllComponents(empty);
    EXPECT_FALSE(ShouldSaveEntityWithArea(empty, mManager.get()));
    Entity* killed = Saveable(4, 4);
    killed->Kill();
    EXPECT_FALSE(ShouldSaveEntityWithArea(killed, mManager.get()));
    Entity* untyped = Saveable(5, 5);
    untyped->mEntityTypeId = 0;
    EXPECT_FALSE(ShouldSaveEntityWithArea(untyped, mManager.get()));
    Entity* unsaved = Saveable(6, 6);
    unsaved->mSerialize = false;
    EXPECT_FALSE(ShouldSaveEntityWithArea(unsaved, mManager.get()));
    Entity* camera_bound = Saveable(7, 7);
    Add<CameraBoundComponent>(camera_bound);
    EXPECT_FALSE(ShouldSaveEntityWithArea(camera_bound, mManager.get()));
}

TEST_F(AreaEntitiesTest, SavedEntitiesComeBackWithComponentsTagsAndChildren)
{
    // The hash goes into the header and is compared on reading, so it is computed before anything
    // is written.
    ComputeComponentSchemaHash(false);
    Entity* first = Saveable(10, 20);
    mManager->AddTag(first, "area_entity_tag");
    auto* alpha = Add<ProbeAlphaComponent>(first);
    alpha->label = "kept";
    alpha->count = 12;
    Entity* child = first->AddChild(Saveable(11, 21));
    Entity* second = Saveable(-30, 40);
    Entity* skipped = Saveable(0, 0);
    // Four entities go in and two count: the child travels inside first, and skipped sits at the
    // origin.
    const std::string bytes = Write({first, child, skipped, second});
    // Version, hash and the count of the two accepted entities open the stream.
    EXPECT_EQ(bytes.substr(0, 4 + 4 + 32 + 4), Header(1, ComponentSchemaHash(), 2));
    // Empties the log, so that the check at the end sees messages from reading alone.
    TakeLog();

    network_utils::CSerialLoader loader(bytes);
    std::vector<Entity*> read;
    ASSERT_TRUE(ReadAreaEntities(loader, mManager.get(), read));
    // Every byte must be used up; a remainder would mean that writer and reader disagree on the
    // layout.
    EXPECT_EQ(loader.mPosition, loader.mSize);
    ASSERT_EQ(read.size(), 2u);
    // The originals are still alive, so reading has to create new entities beside them.
    EXPECT_NE(read[0], first);
    EXPECT_EQ(read[0]->GetPosition().y, 20.0f);
    EXPECT_EQ(GetEntityFileNameOfTypeId(read[0]->mEntityTypeId), "data/entities/area_probe.xml");
    EXPECT_TRUE(read[0]->HasTag("area_entity_tag"));
    auto* read_alpha = mManager->GetFirstComponent<ProbeAlphaComponent>(read[0]);
    ASSERT_NE(read_alpha, nullptr);
    EXPECT_EQ(read_alpha->label, "kept");
    EXPECT_EQ(read_alpha->count, 12);
    EXPECT_EQ(mManager->GetFirstComponent<ProbeBetaComponent>(read[0])->value, 10);
    ASSERT_EQ(read[0]->GetChildCount(), 1);
    EXPECT_EQ(mManager->GetFirstComponent<ProbeBetaComponent>((*read[0]->mChildren)[0])->value, 11);
    // The value -30 belongs to second, which shows that the order of the list is kept.
    EXPECT_EQ(mManager->GetFirstComponent<ProbeBetaComponent>(read[1])->value, -30);
    EXPECT_EQ(TakeLog(), "");
}

TEST_F(AreaEntitiesTest, AnotherSchemaHashWarnsBeforeReadingThroughItsSchemaOrReadsNothing)
{
    // Cuts off the 44 bytes of header and keeps the one entity, so that headers with other hashes
    // can be put in front of the same bytes.
    const std::string entity_bytes = Write({Saveable(8, 9)}).substr(4 + 4 + 32 + 4);
    const std::string known = "a5ea0000000000000000000000000001";
    // ProbeBetaComponent is the one component type in those bytes, so a schema of it alone can
    // describe them. Its hash is replaced by the made-up one, under which the reader then looks
    // for the file.
    Schema schema = BuildComponentSchema({"ProbeBetaComponent"});
    schema.mHash = known;
    std::filesystem::create_directories(mRoot / "work" / "data" / "schemas");
    ASSERT_TRUE(WriteSchemaFile(schema, SchemaFilePath(known)));
    TakeLog();

    std::vector<Entity*> read;
    network_utils::CSerialLoader old(Header(1, known, 1) + entity_bytes);
    EXPECT_TRUE(ReadAreaEntities(old, mManager.get(), read));
    ASSERT_EQ(read.size(), 1u);
    EXPECT_EQ(mManager->GetFirstComponent<ProbeBetaComponent>(read[0])->value, 8);
    EXPECT_EQ(TakeLog(), "Warning - loading entities from an old entity file - might cause weird issues\n");

    // No schema file is written for this hash, so the reader cannot interpret the entity and has
    // to give up.
    const std::string unknown = "a5ea0000000000000000000000000002";
    network_utils::CSerialLoader lost(Header(1, unknown, 1) + entity_bytes);
    EXPECT_FALSE(ReadAreaEntities(lost, mManager.get(), read));
    // The same vector is passed again: the failed read adds nothing and leaves the entity of the
    // first read in it.
    EXPECT_EQ(read.size(), 1u);
    EXPECT_EQ(TakeLog(), "Warning - loading entities from an old entity file - might cause weird issues\n"
                         "Error - LoadEntities() - trying to load an old version, but can't find schema for "
                         "hash: a5ea0000000000000000000000000002\n");
}

TEST_F(AreaEntitiesTest, DamagedStreamsAreReportedAndKeepOnlyWholeEntities)
{
    ComputeComponentSchemaHash(false);
    const std::string bytes = Write({Saveable(1, 1), Saveable(2, 2)});
    TakeLog();

    // Every cut: no more entities than the whole ones, and the one cut short leaves nothing alive.
    const size_t live_before = LiveEntities();
    const size_t header = 4 + 4 + 32 + 4;
    // Both entities are built alike and take the same number of bytes, which is what makes this
    // division valid.
    const size_t each = (bytes.size() - header) / 2;
    // Stops one byte short of the full stream, so each of these reads has to fail.
    for (size_t size = 0; size < bytes.size(); ++size) {
        network_utils::CSerialLoader loader(bytes.substr(0, size));
        std::vector<Entity*> read;
        EXPECT_FALSE(ReadAreaEntities(loader, mManager.get(), read)) << size;
        // A cut inside the header gives 0; one at header + each gives 1, since the first entity is
        // complete and the second is missing altogether.
        const size_t whole = size < header ? 0 : (size - header) / each;
        EXPECT_EQ(read.size(), whole) << size;
        EXPECT_EQ(LiveEntities(), live_before + whole) << size;
        for (Entity* entity : read) {
            // Brings the number alive back to live_before, on which the next round's comparison
            // rests.
            entity->Kill();
        }
    }

    // Counts no stream of this size can hold are refused before any entity is made.
    const size_t table_before = mManager->GetEntities().size();
    // The first is the largest int, the second has a message of its own, and 1000 is a modest
    // number that the two entities' bytes still cannot hold.
    for (int count : {0x7fffffff, -1, 1000}) {
        network_utils::CSerialLoader loader(Header(1, ComponentSchemaHash(), count) + bytes.substr(header));
        std::vector<Entity*> read;
        EXPECT_FALSE(ReadAreaEntities(loader, mManager.get(), read)) << count;
        EXPECT_TRUE(read.empty()) << count;
        EXPECT_EQ(mManager->GetEntities().size(), table_before) << count;
    }
    // Holds the messages of all the cuts above as well, hence the searches instead of an exact
    // comparison; taking it also clears the log for the exact check at the end.
    const std::string log = TakeLog();
    EXPECT_NE(log.find("count of 2147483647 elements"), std::string::npos) << log;
    EXPECT_NE(log.find("entity count -1 is negative"), std::string::npos) << log;
    EXPECT_NE(log.find("count of 1000 elements"), std::string::npos) << log;

    // A version of 0 is reported and the rest is still read.
    network_utils::CSerialLoader zero(Header(0, ComponentSchemaHash(), 2) + bytes.substr(header));
    std::vector<Entity*> read;
    // Unlike a bad count, the version does not make the read fail: the message is logged, yet the
    // result is true and both entities arrive.
    EXPECT_TRUE(ReadAreaEntities(zero, mManager.get(), read));
    EXPECT_EQ(read.size(), 2u);
    EXPECT_EQ(TakeLog(), "Camerebound - Failed to load entities \n");
}
