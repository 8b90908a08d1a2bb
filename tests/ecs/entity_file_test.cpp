// Entity files: templates, "Base" merging, instantiation, cloning and the written form.

#include "component_framework/entity_manager_templates.h"
#include "component_framework/entityserializer/entity_loading.h"
#include "component_framework/entityserializer/entity_template.h"
#include "entity_file_fixture.h"
#include "entity_probe_components.h"
#include "reflection/xml_archive.h"
#include "utils/xml/xml_node.h"
#include "utils/xml/xml_parser.h"
#include "utils/xml/xml_writer.h"

#include <algorithm>
#include <cmath>

using ZEF::Entity;

// gtest names a suite after its fixture class, so this empty subclass gives the tests below a
// suite of their own while they share the folder, log and manager set-up.
class EntityFileTest : public EntityFileFixture
{
};

// One file packs in several cases at once: a transform given twice, an unregistered component
// between two known ones, and untidy commas in the tag list. The checks then go through the loaded
// template field by field.
TEST_F(EntityFileTest, TemplateReadsNameTagsTransformAndComponentsOnce)
{
    WriteFile("data/entities/read_once.xml",
              R"(<Entity name="crate" tags="alpha_tag,, beta_tag ,  ," serialize="0">
  <_Transform rotation="3.14159265" />
  <ProbeAlphaComponent speed="2.5" _enabled="0" />
  <NoSuchComponent />
  <_Transform position.x="99" />
  <ProbeBetaComponent value="7" />
</Entity>)");
    EntityTemplate* loaded = LoadEntityTemplate("data/entities/read_once.xml");
    ASSERT_NE(loaded, nullptr);
    // The second load returns the same pointer, so the file is parsed once and callers share one
    // template; a change made through one pointer shows up for every other user of that path.
    EXPECT_EQ(LoadEntityTemplate("data/entities/read_once.xml"), loaded);
    EXPECT_EQ(loaded->mName, "crate");
    // The commas cut the attribute into five pieces, three of them blank. Spaces around beta_tag
    // are trimmed, and just one blank piece survives, as an empty tag name at the end.
    EXPECT_EQ(loaded->mTags, (std::vector<std::string>{"alpha_tag", "beta_tag", ""}));
    EXPECT_FALSE(loaded->mSerialize);
    // The later _Transform asks for x = 99, so a zero here shows that the first _Transform wins
    // and the second is ignored.
    EXPECT_EQ(loaded->mTransform.position.x, 0.0f);
    EXPECT_EQ(loaded->mTransform.scale.x, 1.0f);
    // The rotation is in radians: the cosine of 3.14159265 is -1, which lands on both diagonal
    // entries of the matrix. The tolerance absorbs rounding in the conversion.
    EXPECT_NEAR(loaded->mTransform.rotation.ex.x, -1.0f, 1e-6f);
    EXPECT_NEAR(loaded->mTransform.rotation.ey.y, -1.0f, 1e-6f);
    // The unknown component is logged and skipped without ending the load, so the two known ones
    // stay in file order at indexes 0 and 1. The count has to be right before those indexes are
    // used.
    ASSERT_EQ(loaded->mComponents.size(), 2u);
    auto* alpha = static_cast<ProbeAlphaComponent*>(loaded->mComponents[0]);
    EXPECT_EQ(alpha->speed, 2.5f);
    // The XML gives no count, so an attribute that is left out does not reset the member to zero.
    EXPECT_EQ(alpha->count, 3);
    EXPECT_FALSE(alpha->mIsEnabled);
    EXPECT_EQ(static_cast<ProbeBetaComponent*>(loaded->mComponents[1])->value, 7);
    EXPECT_NE(
        TakeLog().find("XML parsing error in data/entities/read_once.xml - Couldn't create component by the "
                       "name of: NoSuchComponent"),
        std::string::npos);

    // Ids of loaded templates start above zero; the next test relies on 0 matching no template.
    EXPECT_GT(loaded->mEntityTypeId, 0u);
    EXPECT_EQ(GetEntityTemplateByTypeId(loaded->mEntityTypeId), loaded);
    EXPECT_EQ(GetEntityFileNameOfTypeId(loaded->mEntityTypeId), "data/entities/read_once.xml");
    // The path is not normalised before the cache lookup: the same file spelled with a leading
    // "./" does not give back the cached template.
    EXPECT_NE(LoadEntityTemplate("./data/entities/read_once.xml"), loaded);
}

TEST_F(EntityFileTest, MissingFilesAndPathsLeavingTheRootAreNotLoaded)
{
    // This file really exists, one level above the working folder, so the null results for it
    // below come from its location and not from a missing file.
    std::ofstream(mRoot / "outside.xml") << "<Entity name=\"outside\" />";
    EXPECT_EQ(LoadEntityTemplate("data/entities/missing.xml"), nullptr);
    EXPECT_NE(TakeLog().find(
                  "Error! Couldn't load entity: data/entities/missing.xml - because the file doesn't exist"),
              std::string::npos);
    EXPECT_EQ(LoadEntityTemplate("../outside.xml"), nullptr);
    // The absolute spelling is turned down just like the relative one that climbs out with "..".
    EXPECT_EQ(LoadEntityTemplate((mRoot / "outside.xml").string()), nullptr);

    // A failed load uses up an id but leaves no empty entity behind in the table.
    const int32_t before = mManager->CreateEntity()->mId;
    EXPECT_EQ(LoadEntity("data/entities/missing.xml", mManager.get(), {1, 2}), nullptr);
    EXPECT_EQ(mManager->GetEntity(before + 1), nullptr);
    // If before is 1, the failed load used id 2 and this entity gets 3. The failed load by type id
    // further down then uses 4, which is why before + 3 is looked up there.
    EXPECT_EQ(mManager->CreateEntity()->mId, before + 2);
    EXPECT_EQ(LoadEntityByTypeId(0, mManager.get(), {0, 0}), nullptr);
    EXPECT_EQ(mManager->GetEntity(before + 3), nullptr);
    EXPECT_NE(TakeLog().find("Error! Couldn't load entity with type_id: 0 and filename - "),
              std::string::npos);
    const auto& table = mManager->GetEntities();
    // Counting the slots that are not null also catches a leftover that an id lookup would miss.
    // The two are the entities this test created itself.
    EXPECT_EQ(std::count_if(table.begin(), table.end(), [](const Entity* e) { return e != nullptr; }), 2);
}

// The base supplies one Beta, two Alphas and a child entity. Elements inside <Base> override the
// base's components, matched by type name and by position among elements of that type.
TEST_F(EntityFileTest, BaseMergesInPlaceAndOverridesByTypeAndIndex)
{
    WriteFile("data/entities/merge_base.xml", R"(<Entity name="base" tags="base_only_tag,shared_tag">
  <ProbeBetaComponent value="1" />
  <ProbeAlphaComponent label="first" />
  <ProbeAlphaComponent label="second" />
  <Entity name="ignored_child" />
</Entity>)");
    WriteFile("data/entities/merge_derived.xml", R"(<Entity name="derived" tags="shared_tag">
  <ProbeOwnerComponent />
  <Base file="data/entities/merge_base.xml">
    <ProbeAlphaComponent speed="4" />
    <ProbeAlphaComponent speed="5" />
    <ProbeAlphaComponent speed="6" />
    <UnknownThingComponent />
  </Base>
  <ProbeBetaComponent value="9" />
  <Entity name="nested">
    <Base file="data/entities/merge_base.xml"><ProbeBetaComponent value="2" /><ProbeBetaComponent /></Base>
  </Entity>
</Entity>)");
    EntityTemplate* derived = LoadEntityTemplate("data/entities/merge_derived.xml");
    ASSERT_NE(derived, nullptr);
    EXPECT_EQ(derived->mName, "derived");
    // The template's own tags come first, then those of the base that it does not have yet, so
    // shared_tag appears once.
    EXPECT_EQ(derived->mTags, (std::vector<std::string>{"shared_tag", "base_only_tag"}));
    EXPECT_EQ(derived->mSourceFiles,
              (std::vector<std::string>{"data/entities/merge_derived.xml", "data/entities/merge_base.xml"}));
    // The order is Owner, the base's Beta and two Alphas at the place where <Base> stands, then
    // the derived file's own Beta: 1 + 3 + 1 = 5. The last Beta is a new component and does not
    // override the base's value of 1.
    ASSERT_EQ(derived->mComponents.size(), 5u);
    EXPECT_STREQ(derived->mComponents[0]->GetTypeName(), "ProbeOwnerComponent");
    EXPECT_EQ(static_cast<ProbeBetaComponent*>(derived->mComponents[1])->value, 1);
    auto* first = static_cast<ProbeAlphaComponent*>(derived->mComponents[2]);
    auto* second = static_cast<ProbeAlphaComponent*>(derived->mComponents[3]);
    // The first Alpha override sets speed to 4 on the base's first Alpha and the second sets 5 on
    // the next. Attributes an override leaves out, such as label, keep the base's value.
    EXPECT_EQ(first->speed, 4.0f);
    EXPECT_EQ(first->label, "first");
    EXPECT_EQ(second->speed, 5.0f);
    EXPECT_EQ(second->label, "second");
    EXPECT_EQ(static_cast<ProbeBetaComponent*>(derived->mComponents[4])->value, 9);
    // Only the nested entity of the derived file counts; the child entity inside the base is not
    // merged in.
    ASSERT_EQ(derived->mChildTemplates.size(), 1u);

    // TakeLog hands out each stretch of log once, so the text is kept for all three searches.
    const std::string log = TakeLog();
    EXPECT_NE(
        log.find("Warning! Component (data/entities/merge_derived.xml) of typename 'ProbeAlphaComponent' at "
                 "index 2 could not be found when deserializing base from 'data/entities/merge_base.xml'."),
        std::string::npos);
    // The index counts per type name: this is the fourth override element, yet the first of its
    // type, hence 0.
    EXPECT_NE(log.find("typename 'UnknownThingComponent' at index 0"), std::string::npos);

    // A nested entity carries the name of the file it is written in, but its source list holds
    // just the base it pulls in.
    const EntityTemplate* nested = derived->mChildTemplates[0];
    EXPECT_EQ(nested->mFileName, "data/entities/merge_derived.xml");
    EXPECT_EQ(nested->mSourceFiles, (std::vector<std::string>{"data/entities/merge_base.xml"}));
    // The base has one Beta, so the second override, index 1, finds nothing. The parentheses name
    // the base file here, while the outer template's warning names the derived file.
    EXPECT_NE(
        log.find("Warning! Component (data/entities/merge_base.xml) of typename 'ProbeBetaComponent' at "
                 "index 1"),
        std::string::npos);
}

TEST_F(EntityFileTest, LoadingPlacesEntitiesAndAnnouncesChildrenFirst)
{
    WriteFile("data/entities/placed.xml", R"(<Entity name="parent" tags="placed_tag">
  <_Transform position.x="10" position.y="20" scale.x="2" />
  <ProbeAlphaComponent />
  <Entity name="kid"><_Transform position.x="3" /><ProbeBetaComponent /></Entity>
</Entity>)");
    Entity* loaded = LoadEntity("data/entities/placed.xml", mManager.get(), {100, 200});
    ASSERT_NE(loaded, nullptr);
    // The position passed to LoadEntity replaces the root's own (10, 20), while the scale from the
    // file stays. The child keeps its 3 and is not moved by the passed position.
    EXPECT_EQ(loaded->GetPosition().x, 100.0f);
    EXPECT_EQ(loaded->GetTransform().scale.x, 2.0f);
    EXPECT_TRUE(loaded->HasTag("placed_tag"));
    ASSERT_EQ(loaded->GetChildCount(), 1);
    Entity* kid = (*loaded->mChildren)[0];
    EXPECT_EQ(kid->mName, "kid");
    EXPECT_EQ(kid->GetPosition().x, 3.0f);
    EXPECT_EQ(kid->mEntityTypeId, loaded->mEntityTypeId);
    EXPECT_EQ(GetEntityFilename(kid), "placed.xml");

    // Each entity has one component and each component gives one type 3 event. The child's comes
    // first, so a listener handling the parent's event can count on its children having been
    // announced.
    ASSERT_EQ(mListener.Types(), (std::vector<int32_t>{3, 3}));
    EXPECT_EQ(mListener.mEvents[0].entity, kid);
    EXPECT_EQ(mListener.mEvents[1].entity, loaded);

    // With no position passed, the one from the file is kept.
    Entity* created = CreateNewEntity("data/entities/placed.xml", mManager.get());
    EXPECT_EQ(created->GetPosition().x, 10.0f);
    EXPECT_EQ(created->GetPosition().y, 20.0f);
    Entity* by_id = LoadEntityByTypeId(loaded->mEntityTypeId, mManager.get(), {5, 6});
    ASSERT_NE(by_id, nullptr);
    EXPECT_EQ(by_id->mName, "parent");
    EXPECT_EQ(by_id->GetPosition().y, 6.0f);
}

TEST_F(EntityFileTest, CloneCopiesComponentsInOrderButNotChildren)
{
    Entity* source = mManager->CreateEntity();
    source->mName = "original";
    source->SetPosition({4, 5});
    source->mSerialize = false;
    mManager->AddTag(source, "clone_source_tag");
    source->AddChild(mManager->CreateEntity());
    Add<ProbeAlphaComponent>(source)->label = "one";
    Add<ProbeAlphaComponent>(source)->label = "two";

    // Name, position, tags and components carry over. The serialize flag does not: the source has
    // it off and the clone has it on.
    Entity* clone = mManager->CloneEntity(source);
    EXPECT_EQ(clone->mName, "original");
    EXPECT_EQ(clone->GetPosition().y, 5.0f);
    EXPECT_TRUE(clone->mSerialize);
    EXPECT_EQ(clone->GetChildCount(), 0);
    EXPECT_EQ(clone->mParent, nullptr);
    EXPECT_TRUE(clone->HasTag("clone_source_tag"));
    EXPECT_EQ(clone->mTags, source->mTags);
    // Copying the tag bits alone would not make the clone findable, so it must also be entered in
    // the manager's list for the tag, after the source.
    EXPECT_EQ(*mManager->GetEntitiesWithTag("clone_source_tag"), (std::vector<Entity*>{source, clone}));
    auto iterator = mManager->GetComponentIterator<ProbeAlphaComponent>(clone);
    EXPECT_EQ(iterator.NextEnabled()->label, "one");
    EXPECT_EQ(iterator.NextEnabled()->label, "two");
}

TEST_F(EntityFileTest, WrittenEntityReadsBackThroughTheSameForm)
{
    Entity* source = mManager->CreateEntity();
    source->mName = "written";
    source->mSerialize = false;
    // The x value has more digits than the written form keeps, so that the rounding shows up when
    // it is read back.
    source->SetPosition({1234.5678f, -2});
    mManager->AddTag(source, "written_tag");
    auto* alpha = Add<ProbeAlphaComponent>(source);
    alpha->label = "saved label";
    alpha->AddTag("written_component_tag");
    Entity* child = source->AddChild(mManager->CreateEntity());
    child->mName = "written_child";

    kuvo::CXmlNode* root = kuvo::CXmlNode::CreateNewNode();
    root->SetName("Entity");
    EntitySerializer writer{"memory", source, mManager.get()};
    kuvo::CXmlArchive write_archive(root, kuvo::CXmlArchive::kWrite);
    // The same visit function writes and reads; the archive's mode decides the direction.
    EntityXmlVisit(writer, &write_archive);
    std::string text;
    kuvo::CXmlWriter().WriteNode(root, text);
    // The node tree is released by hand once the text exists, so the reading half depends on the
    // text alone.
    kuvo::CXmlNode::FreeNode(root);

    kuvo::CXmlParser parser;
    parser.ParseText(text, "memory");
    ASSERT_NE(parser.root, nullptr);
    Entity* read = mManager->CreateEntity();
    EntitySerializer reader{"memory", read, mManager.get()};
    kuvo::CXmlArchive read_archive(parser.root, kuvo::CXmlArchive::kRead);
    EntityXmlVisit(reader, &read_archive);
    kuvo::CXmlNode::FreeNode(parser.root);

    EXPECT_EQ(read->mName, "written");
    EXPECT_FALSE(read->mSerialize);
    EXPECT_TRUE(read->HasTag("written_tag"));
    // Six significant digits are kept, so 1234.5678 comes back as 1234.57. The comparison allows 4
    // float steps, about 0.0005 at this size, so the unrounded value, 0.0022 away, would fail.
    EXPECT_FLOAT_EQ(read->GetPosition().x, 1234.57f);
    ASSERT_EQ(read->GetChildCount(), 1);
    EXPECT_EQ((*read->mChildren)[0]->mName, "written_child");
    auto* read_alpha = mManager->GetFirstComponent<ProbeAlphaComponent>(read);
    ASSERT_NE(read_alpha, nullptr);
    EXPECT_EQ(read_alpha->label, "saved label");
    EXPECT_TRUE(read_alpha->HasTag("written_component_tag"));
}
