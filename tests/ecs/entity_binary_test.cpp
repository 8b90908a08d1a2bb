// The binary entity form and reading under an older component schema.

#include "component_framework/entity_manager_templates.h"
#include "component_framework/entityserializer/component_schema.h"
#include "component_framework/entityserializer/entity_binary.h"
#include "entity_file_fixture.h"
#include "entity_probe_components.h"
#include "reflection/serializer.h"
#include "utils/any/value_type_info.h"

using ZEF::Entity;

class EntityBinaryTest : public EntityFileFixture
{
protected:
    // Gives the bare entity record, without the version and schema hash that stand at the front of
    // an entity file. Tests feed these bytes straight to a loader.
    std::string Save(Entity* entity)
    {
        network_utils::CSerialSaver saver;
        SerializeEntity(entity, mManager.get(), saver);
        return saver.mBuffer;
    }
    // The stream with the alpha probe stored under the name of a type the program no longer has.
    static std::string RenameType(std::string bytes)
    {
        // Writes the name through the saver so that its length prefix is part of the result. The
        // two names differ in length (19 and 21 characters), so swapping the characters alone
        // would leave a wrong length and shift everything behind it.
        const auto stored = [](const std::string& name) {
            network_utils::CSerialSaver saver;
            std::string copy = name;
            saver.IO(copy);
            return saver.mBuffer;
        };
        const std::string from = stored("ProbeAlphaComponent");
        // The stream must contain an alpha probe: if find comes back empty-handed, replace throws
        // std::out_of_range. Just the first stored occurrence is renamed.
        bytes.replace(bytes.find(from), from.size(), stored("RemovedProbeComponent"));
        return bytes;
    }
};

TEST_F(EntityBinaryTest, BareEntityIsHeaderTransformAndTwoZeroCounts)
{
    Entity* entity = mManager->CreateEntity();
    entity->mName = "bare";
    // name (4 + 4), file name (4), tags (4), five floats (20), component and child counts (8)
    EXPECT_EQ(Save(entity).size(), 44u);
}

TEST_F(EntityBinaryTest, RecordRoundTripsComponentsTagsAndChildren)
{
    Entity* source = mManager->CreateEntity();
    source->mName = "saved";
    source->SetPosition({3, 4});
    // The flag is not part of the record: the entity read back is expected to have it set although
    // the source had it cleared.
    source->mSerialize = false;
    mManager->AddTag(source, "binary_entity_tag");
    auto* alpha = Add<ProbeAlphaComponent>(source);
    alpha->speed = 8.0f;
    alpha->label = "binary";
    alpha->mScratch = 42;
    // The disabled state is stored with the component, which is why the lookup after reading has
    // to include disabled components.
    alpha->SetEnabledRaw(false);
    Add<ProbeBetaComponent>(source)->value = -5;
    Entity* child = source->AddChild(mManager->CreateEntity());
    child->mName = "saved_child";
    child->SetPosition({7, 7});
    Add<ProbeBetaComponent>(child)->value = 11;
    const std::string bytes = Save(source);
    // Building the source raised events of its own; dropping them leaves just those caused by
    // reading.
    mListener.mEvents.clear();

    network_utils::CSerialLoader loader(bytes);
    Entity* read = mManager->CreateEntity();
    // The position passed in replaces the stored {3, 4} of the top entity. The child keeps its
    // stored {7, 7}, so the argument does not reach down the tree.
    DeserializeEntity(read, mManager.get(), loader, kuvo::math::CVector2<float>(100, 200));
    EXPECT_FALSE(loader.HasFailed());
    EXPECT_EQ(read->mName, "saved");
    EXPECT_TRUE(read->mSerialize);
    EXPECT_EQ(read->GetPosition().x, 100.0f);
    EXPECT_TRUE(read->HasTag("binary_entity_tag"));
    auto* read_alpha = mManager->GetFirstComponentIncludingDisabled<ProbeAlphaComponent>(read);
    ASSERT_NE(read_alpha, nullptr);
    EXPECT_EQ(read_alpha->speed, 8.0f);
    EXPECT_EQ(read_alpha->label, "binary");
    EXPECT_EQ(read_alpha->mScratch, 7); // not saved
    EXPECT_FALSE(read_alpha->mIsEnabled);
    EXPECT_EQ(mManager->GetFirstComponent<ProbeBetaComponent>(read)->value, -5);
    ASSERT_EQ(read->GetChildCount(), 1);
    Entity* read_child = (*read->mChildren)[0];
    EXPECT_EQ(read_child->GetPosition().x, 7.0f);
    EXPECT_EQ(mManager->GetFirstComponent<ProbeBetaComponent>(read_child)->value, 11);
    // The parent's components are announced in stream order, then the child's.
    ASSERT_EQ(mListener.Types(), (std::vector<int32_t>{3, 3, 3}));
    // Three components give three events: the parent's alpha at index 0, announced although it is
    // disabled, its beta at 1 and the child's beta at 2.
    EXPECT_EQ(mListener.mEvents[0].component, read_alpha);
    EXPECT_EQ(mListener.mEvents[2].entity, read_child);
}

TEST_F(EntityBinaryTest, CountsBeyondTheDataStopAtTheEnd)
{
    network_utils::CSerialSaver saver;
    std::string text;
    float zero = 0.0f;
    // A child count of 2147483647 with no child data behind it. A reader that trusted the number
    // would go on creating entities long after the bytes had run out.
    int32_t huge = 0x7fffffff;
    int32_t none = 0;
    // The header is written by hand in the order of the bare record: name, file name and tags as
    // texts, five floats, then the component count and the child count.
    saver.IO(text);
    saver.IO(text);
    saver.IO(text);
    for (int i = 0; i < 5; ++i) {
        saver.IO(zero);
    }
    saver.IO(none);
    saver.IO(huge);
    network_utils::CSerialLoader loader(saver.mBuffer);
    const std::size_t before = mManager->GetEntities().size();
    DeserializeEntity(mManager->CreateEntity(), mManager.get(), loader);
    EXPECT_TRUE(loader.HasFailed());
    // Allows for the entity created for the call and at most one child begun before the loader
    // reports the end of the data.
    EXPECT_LE(mManager->GetEntities().size(), before + 2);
}

TEST_F(EntityBinaryTest, OldSchemaSkipsChangedMembersAndGoneTypesByTheirSize)
{
    Entity* source = mManager->CreateEntity();
    auto* alpha = Add<ProbeAlphaComponent>(source);
    alpha->speed = 6.0f;
    alpha->count = 9;
    Add<ProbeBetaComponent>(source)->value = 77;
    const std::string bytes = Save(source);

    Schema schema = BuildComponentSchema({"ProbeAlphaComponent", "ProbeBetaComponent"});
    schema.mComponents[0].mVars[0].mName = "old_speed"; // a renamed float: its 4 bytes are skipped
    network_utils::CSerialLoader loader(bytes);
    Entity* read = mManager->CreateEntity();
    DeserializeEntityOldSchema(read, mManager.get(), loader, 1, schema);
    EXPECT_FALSE(loader.HasFailed());
    auto* read_alpha = mManager->GetFirstComponent<ProbeAlphaComponent>(read);
    ASSERT_NE(read_alpha, nullptr);
    // The stored 6.0 has no member to go to, so speed keeps the value of a new component. That
    // count still reads 9 shows that exactly the four bytes of the float were stepped over.
    EXPECT_EQ(read_alpha->speed, 1.5f);
    EXPECT_EQ(read_alpha->count, 9);
    EXPECT_EQ(mManager->GetFirstComponent<ProbeBetaComponent>(read)->value, 77);
    EXPECT_NE(TakeLog().find("Error - loading an old entity - couldn't find variable: old_speed"),
              std::string::npos);

    // Alpha comes first in the stream, so it is complete before the reader meets beta, for which
    // this schema has no entry.
    Schema without_beta = BuildComponentSchema({"ProbeAlphaComponent"});
    network_utils::CSerialLoader second(bytes);
    Entity* partial = mManager->CreateEntity();
    DeserializeEntityOldSchema(partial, mManager.get(), second, 1, without_beta);
    EXPECT_NE(mManager->GetFirstComponent<ProbeAlphaComponent>(partial), nullptr);
    EXPECT_EQ(mManager->GetFirstComponent<ProbeBetaComponent>(partial), nullptr);
    EXPECT_NE(TakeLog().find("Error - couldn't find schema for component: ProbeBetaComponent"),
              std::string::npos);
}

TEST_F(EntityBinaryTest, SingleFileUsesTheCurrentHashOrNeedsItsSchema)
{
    ComputeComponentSchemaHash(false);
    // LoadEntityFromBinary takes no manager argument, so this test works with the global manager
    // instead of the fixture's mManager.
    Entity* source = GetGlobalEntityManager()->CreateEntity();
    source->mName = "from_file";
    network_utils::CSerialSaver saver;
    SerializeEntityFile(source, GetGlobalEntityManager(), saver);
    WriteFile("saved/entity.bin", saver.mBuffer);
    Entity* read = LoadEntityFromBinary("saved/entity.bin");
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->mName, "from_file");

    // This file ends after the version and the hash. Loading has to give up at the schema lookup,
    // before any entity data is needed.
    network_utils::CSerialSaver old;
    int32_t version = 1;
    std::string hash = "00000000000000000000000000000000";
    old.IO(version);
    old.IO(hash);
    WriteFile("saved/old.bin", old.mBuffer);
    EXPECT_EQ(LoadEntityFromBinary("saved/old.bin"), nullptr);
    EXPECT_NE(TakeLog().find("can't find schema for hash: 00000000000000000000000000000000"),
              std::string::npos);
}

TEST_F(EntityBinaryTest, OldSchemaSkipsDroppedTextByItsLengthAndGoneTypesWithTheirCommonBlock)
{
    Entity* source = mManager->CreateEntity();
    auto* alpha = Add<ProbeAlphaComponent>(source);
    alpha->count = 9;
    // The text has 66 characters, more than sizeof(std::string), which is the size the schema
    // lists for it. Skipping by that size would stop inside the text; the length stored in the
    // stream has to be used.
    alpha->label = "a label far longer than any size a schema could give a text member";
    Add<ProbeBetaComponent>(source)->value = 77;
    Entity* child = source->AddChild(mManager->CreateEntity());
    child->mName = "after";
    const std::string bytes = Save(source);

    Schema renamed = BuildComponentSchema({"ProbeAlphaComponent", "ProbeBetaComponent"});
    renamed.mComponents[0].mVars[2].mName = "old_label";
    // Two ways to lose the label: in the first schema the program still has the component but not
    // the member, in the second the whole type is gone and just the schema describes its data.
    Schema gone = renamed;
    gone.mComponents[0].mComponentName = "RemovedProbeComponent";
    for (const Schema* schema : {&renamed, &gone}) {
        // The stream has to carry the type name that the schema uses, so the renamed bytes go with
        // the schema for the gone type.
        network_utils::CSerialLoader loader(schema == &gone ? RenameType(bytes) : bytes);
        Entity* read = mManager->CreateEntity();
        DeserializeEntityOldSchema(read, mManager.get(), loader, 1, *schema);
        EXPECT_FALSE(loader.HasFailed());
        // Beta and the child's name lie behind the skipped data. They read correctly only if the
        // skip ended on the exact byte, including what a component stores besides its listed
        // members, such as its enabled state.
        EXPECT_EQ(mManager->GetFirstComponent<ProbeBetaComponent>(read)->value, 77);
        ASSERT_EQ(read->GetChildCount(), 1);
        EXPECT_EQ((*read->mChildren)[0]->mName, "after");
    }
}

TEST_F(EntityBinaryTest, OldSchemaEndsTheStreamAtAMemberItCannotSkip)
{
    Entity* source = mManager->CreateEntity();
    Add<ProbeAlphaComponent>(source);
    Add<ProbeBetaComponent>(source)->value = 77;
    const std::string bytes = Save(source);

    Schema schema = BuildComponentSchema({"ProbeAlphaComponent", "ProbeBetaComponent"});
    schema.mComponents[0].mVars[2].mName = "old_list";
    // The schema gives the size of a member in memory, which for a vector says nothing about how
    // many bytes its elements take in the stream. The reader can't find the end of such a member.
    schema.mComponents[0].mVars[2].mType = kuvo::ReadableTypeName<std::vector<int>>();
    network_utils::CSerialLoader loader(bytes);
    Entity* read = mManager->CreateEntity();
    DeserializeEntityOldSchema(read, mManager.get(), loader, 1, schema);
    EXPECT_TRUE(loader.HasFailed());
    // Beta is known to both program and schema, yet must not appear: its start in the stream can't
    // be found once the member before it can't be skipped.
    EXPECT_EQ(mManager->GetFirstComponent<ProbeBetaComponent>(read), nullptr);
    const std::string log = TakeLog();
    EXPECT_NE(log.find("can't skip variable: old_list"), std::string::npos);
    EXPECT_NE(log.find("the rest of the stream is dropped"), std::string::npos);
}

// A stored component has no length: a type that neither the program nor the schema can read ends the
// stream, instead of the next component and the children being read from inside its data.
TEST_F(EntityBinaryTest, ComponentNoReaderCanStepOverEndsTheStream)
{
    Entity* source = mManager->CreateEntity();
    Add<ProbeAlphaComponent>(source)->label = "data of the first component";
    Add<ProbeBetaComponent>(source)->value = 77;
    source->AddChild(mManager->CreateEntity())->mName = "after";
    const std::string bytes = Save(source);
    // Describes the second component but not the first, so the reader is already stuck before it
    // reaches data it could understand.
    const Schema only_beta = BuildComponentSchema({"ProbeBetaComponent"});
    struct Case
    {
        // The flags choose the input: old_schema picks the reading function and renamed picks the
        // stream with the gone type. The last field is the component name expected in the log.
        const char* what;
        bool old_schema;
        bool renamed;
        const char* type;
    };
    const Case cases[] = {
        {"unknown type, current schema", false, true, "RemovedProbeComponent"},
        {"gone type without schema entry", true, true, "RemovedProbeComponent"},
        {"known type without schema entry", true, false, "ProbeAlphaComponent"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        network_utils::CSerialLoader loader(c.renamed ? RenameType(bytes) : bytes);
        Entity* read = mManager->CreateEntity();
        if (c.old_schema) {
            DeserializeEntityOldSchema(read, mManager.get(), loader, 1, only_beta);
        } else {
            DeserializeEntity(read, mManager.get(), loader);
        }
        EXPECT_TRUE(loader.HasFailed());
        EXPECT_EQ(mManager->GetFirstComponentIncludingDisabled<ProbeBetaComponent>(read), nullptr);
        EXPECT_EQ(read->GetChildCount(), 0);
        EXPECT_NE(TakeLog().find(std::string("no way to read component: ") + c.type +
                                 ", the rest of the stream is dropped: this entity's later parts and every "
                                 "entity after it\n"),
                  std::string::npos);
    }
}
