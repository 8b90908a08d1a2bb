// The component registry, type ids, the component base and typed access.

#include "component_framework/component_registry.h"
#include "component_framework/entity_manager_templates.h"
#include "component_framework/tag_manager.h"
#include "component_framework/thread_message_mailbox.h"
#include "entity_fixture.h"
#include "entity_probe_components.h"
#include "reflection/serializer.h"
#include "reflection/xml_archive.h"
#include "utils/xml/xml_node.h"

#include <algorithm>
#include <deque>
#include <functional>

using ZEF::Entity;

class ComponentRegistryTest : public EntityFixture
{
};

TEST_F(ComponentRegistryTest, CreatesByExactNameAndGivesIdsInNameOrder)
{
    EXPECT_EQ(GetComponentName<ProbeAlphaComponent>(), "ProbeAlphaComponent");
    // The caller owns what the factory returns, hence the unique_ptr. Lookup is by exact spelling:
    // the lower-case name and the empty name below both give null.
    std::unique_ptr<ZEF::Component> made(CreateComponentByName("ProbeBetaComponent"));
    ASSERT_NE(made, nullptr);
    EXPECT_STREQ(made->GetTypeName(), "ProbeBetaComponent");
    EXPECT_EQ(CreateComponentByName("probebetacomponent"), nullptr);
    EXPECT_EQ(CreateComponentByName(""), nullptr);
    EXPECT_EQ(CreateComponentBufferByName("NoSuchComponent", nullptr, nullptr), nullptr);

    ComponentTypeIdTable& table = ComponentTypeIdTable::Get();
    const int32_t alpha = table.FindTypeId("ProbeAlphaComponent");
    EXPECT_GT(alpha, 0);
    // Ids follow the sorted names. Beta comes directly after alpha as long as no registered
    // component name sorts between the two, so a new type named in that gap would break this line.
    EXPECT_EQ(table.FindTypeId("ProbeBetaComponent"), alpha + 1);
    EXPECT_EQ(GetComponentTypeId<ProbeAlphaComponent>(), alpha);
    EXPECT_EQ(table.LookUpComponentTypeId<ProbeBetaComponent>(), alpha + 1);

    // Neither a second assignment run nor a lookup of an unknown name may use up an id. The failed
    // lookup returns 0, which is no valid type id, as real ones start above it.
    const int32_t next = table.mNextId;
    AssignComponentTypeIds();
    EXPECT_EQ(table.mNextId, next);
    EXPECT_EQ(table.FindTypeId("probealphacomponent"), 0);
    EXPECT_EQ(table.mNextId, next);

    // The names are appended to what the vector already holds. The sort check therefore starts one
    // past the seeded entry, which would itself sort after the upper-case type names.
    std::vector<std::string> names{"kept"};
    table.GetTypeNames(names);
    EXPECT_EQ(names.front(), "kept");
    EXPECT_TRUE(std::is_sorted(names.begin() + 1, names.end()));
}

// Both an id that no type has and one far past the end of the buffer vector must give null instead
// of reading out of range. Adding a component creates the buffer for its own id and leaves entry 0
// null.
TEST_F(ComponentRegistryTest, BufferLookupsOutsideTheVectorAreNull)
{
    EXPECT_EQ(mManager->GetComponentBuffer(0), nullptr);
    EXPECT_EQ(mManager->GetComponentBuffer(100000), nullptr);
    Entity* entity = mManager->CreateEntity();
    Add<ProbeAlphaComponent>(entity);
    EXPECT_NE(mManager->GetComponentBuffer(GetComponentTypeId<ProbeAlphaComponent>()), nullptr);
    EXPECT_EQ(mManager->GetComponentBuffer(0), nullptr);
}

// [SECTION] Component base

TEST(ComponentBase, StartsEmptyAndCopiesTagsFlagAndMembersOnly)
{
    // The tests of this suite that use tag names set up the entity system first; the ones that
    // work on raw bits or auto-deleters do without it.
    InitEntitySystem(false);
    ProbeAlphaComponent source;
    EXPECT_EQ(source.mSlotIndex, -1);
    EXPECT_EQ(source.mComponentId, 0);
    EXPECT_TRUE(source.mIsEnabled);
    EXPECT_EQ(source.mTags, 0u);
    EXPECT_EQ(source.GetTypeId(), ProbeAlphaComponent().GetTypeId());

    source.speed = 4.0f;
    source.label = "copied";
    source.mScratch = 99;
    source.SetEnabledRaw(false);
    source.AddTag("copy_source_tag");
    ProbeAlphaComponent target;
    // The target gets a tag of its own to show that copying replaces the tag mask and does not
    // merge the two.
    target.AddTag("copy_target_tag");
    // Slot index and component id tell where the target itself is stored. Taking over the source's
    // -1 and 0 would cut a stored component off from its buffer slot, so 5 and 8 must survive the
    // copy.
    target.mSlotIndex = 5;
    target.mComponentId = 8;
    target.CopyFrom(&source);
    EXPECT_EQ(target.speed, 4.0f);
    EXPECT_EQ(target.label, "copied");
    EXPECT_EQ(target.mScratch, 99);
    EXPECT_FALSE(target.mIsEnabled);
    EXPECT_EQ(target.mTags, source.mTags);
    EXPECT_EQ(target.mSlotIndex, 5);
    EXPECT_EQ(target.mComponentId, 8);
    // A null source leaves the target as it was.
    target.CopyFrom(nullptr);
    EXPECT_EQ(target.speed, 4.0f);
}

// The mask comes as two 32-bit halves, the low one first. Bit 8 of the high half is bit 32 + 8 =
// 40 of mTags.
TEST(ComponentBase, HasAllTagsNeedsEveryBitOfTheMaskAndAnEmptyMaskAlwaysHolds)
{
    ProbeAlphaComponent component;
    EXPECT_TRUE(component.HasAllTags(0, 0));
    EXPECT_FALSE(component.HasAllTags(0, 1u << 8));
    component.mTags = (uint64_t{1} << 40) | 0x5u;
    EXPECT_TRUE(component.HasAllTags(0, 1u << 8)); // bit 40
    EXPECT_TRUE(component.HasAllTags(0x5u, 1u << 8));
    EXPECT_TRUE(component.HasAllTags(0x1u, 0));
    // 0x7 also asks for bit 1, but 0x5 sets only bits 0 and 2. The next line asks for bits 40 and
    // 41, of which only 40 is set. One missing bit in either half is enough to fail.
    EXPECT_FALSE(component.HasAllTags(0x7u, 1u << 8));
    EXPECT_FALSE(component.HasAllTags(0x5u, 3u << 8));
}

// The deleter is tied to the pointer variable, not to the address it holds at hand-over. That is
// why a second call with the same member adds nothing, and why the member may be given a new
// object later.
TEST(ComponentBase, AutoDeleterIsAddedOncePerPointerAndDeletesTheCurrentValue)
{
    ProbeOwnerComponent owner;
    owner.mOwned = new float(1.0f);
    owner.AddAutoDeleter(owner.mOwned);
    owner.AddAutoDeleter(owner.mOwned);
    EXPECT_EQ(owner.mAutoDeleters.size(), 1u);
    // Whoever replaces the object has to delete the old one, as the deleter knows only the current
    // value. Had it kept the first address, DeleteAutoDeleters would free this float a second
    // time.
    delete owner.mOwned;
    owner.mOwned = new float(2.0f); // replaced after hand-over: the holder deletes what is there at removal
    owner.DeleteAutoDeleters();
    EXPECT_EQ(owner.mOwned, nullptr);
    EXPECT_TRUE(owner.mAutoDeleters.empty());
}

TEST(ComponentBase, XmlBaseAttributesRoundTrip)
{
    InitEntitySystem(false);
    ProbeAlphaComponent written;
    written.SetEnabledRaw(false);
    written.AddTag("xml_tag_one");
    written.AddTag("xml_tag_two");
    kuvo::CXmlNode* node = kuvo::CXmlNode::CreateNewNode();
    kuvo::CXmlArchive writer(node, kuvo::CXmlArchive::kWrite);
    // The qualified call bypasses virtual dispatch, so only the base part is written and not the
    // members of the derived component.
    written.ZEF::Component::XmlSerialize(&writer);
    EXPECT_EQ(node->GetAttribute("_enabled").ToString(), "0");
    EXPECT_EQ(node->GetAttribute("_tags").ToString(), "xml_tag_one,xml_tag_two");

    // An archive of another mode neither reads nor writes the base part.
    ProbeAlphaComponent untouched;
    // The node still holds a disabled flag and two tags, so an archive that did read would visibly
    // change the fresh component.
    kuvo::CXmlArchive other_mode(node, 2);
    untouched.ZEF::Component::XmlSerialize(&other_mode);
    EXPECT_TRUE(untouched.mIsEnabled);
    EXPECT_EQ(untouched.mTags, 0u);

    ProbeAlphaComponent read;
    kuvo::CXmlArchive reader(node, kuvo::CXmlArchive::kRead);
    read.ZEF::Component::XmlSerialize(&reader);
    EXPECT_FALSE(read.mIsEnabled);
    EXPECT_EQ(read.mTags, written.mTags);
    kuvo::CXmlNode::FreeNode(node);

    kuvo::CXmlNode* untagged = kuvo::CXmlNode::CreateNewNode();
    // Splitting at the commas leaves blank and empty pieces and one name with spaces around it.
    // The name must be trimmed to match its tag, and the missing _enabled attribute leaves the
    // flag at its default of true.
    untagged->AddAttribute("_tags", kuvo::CAnyValue(std::string(" , xml_tag_two ,,")));
    kuvo::CXmlArchive untagged_reader(untagged, kuvo::CXmlArchive::kRead);
    ProbeAlphaComponent trimmed;
    trimmed.ZEF::Component::XmlSerialize(&untagged_reader);
    EXPECT_TRUE(trimmed.HasTag("xml_tag_two"));
    EXPECT_TRUE(trimmed.mIsEnabled);
    kuvo::CXmlNode::FreeNode(untagged);
}

TEST(ComponentBase, BinaryBasePartIsMarkerFlagAndTagNames)
{
    InitEntitySystem(false);
    ProbeBetaComponent written;
    written.SetEnabledRaw(false);
    // The untagged base part is 1 + 1 + 4 = 6 bytes. The expected string is built with an explicit
    // length because it contains zero bytes, at which a plain literal would end.
    network_utils::CSerialSaver saver;
    written.ZEF::Component::Serialize(&saver);
    // marker 1, enabled 0, empty tag string (a four-byte zero count)
    EXPECT_EQ(saver.mBuffer, std::string("\x01\x00\x00\x00\x00\x00", 6));

    written.AddTag("binary_tag");
    // A second saver is needed because the first one already holds the six bytes of the untagged
    // component.
    network_utils::CSerialSaver tagged;
    written.ZEF::Component::Serialize(&tagged);
    network_utils::CSerialLoader loader(tagged.mBuffer);
    ProbeBetaComponent read;
    read.ZEF::Component::Serialize(&loader);
    EXPECT_FALSE(loader.HasFailed());
    EXPECT_FALSE(read.mIsEnabled);
    EXPECT_TRUE(read.HasTag("binary_tag"));
}

// [SECTION] Typed access

class TypedAccessTest : public EntityFixture
{
};

TEST_F(TypedAccessTest, FirstComponentSkipsDisabledAndIncludingDisabledDoesNot)
{
    Entity* entity = mManager->CreateEntity();
    EXPECT_EQ(mManager->GetFirstComponent<ProbeBetaComponent>(entity), nullptr);
    auto* disabled = Add<ProbeAlphaComponent>(entity);
    disabled->SetEnabledRaw(false);
    EXPECT_EQ(mManager->GetFirstComponent<ProbeAlphaComponent>(entity), nullptr);
    EXPECT_EQ(mManager->GetComponentIterator<ProbeAlphaComponent>(entity).NextEnabled(), nullptr);

    auto* enabled = Add<ProbeAlphaComponent>(entity);
    enabled->AddTag("typed_access_tag");
    EXPECT_EQ(mManager->GetFirstComponent<ProbeAlphaComponent>(entity), enabled);
    // The disabled component was added first, so it heads the entity's chain. The plain lookup
    // steps over it to the next enabled one, while this variant returns it.
    EXPECT_EQ(mManager->GetFirstComponentIncludingDisabled<ProbeAlphaComponent>(entity), disabled);
    EXPECT_EQ(mManager->GetFirstComponentWithTag<ProbeAlphaComponent>(entity, "typed_access_tag"), enabled);
    // An unknown name must not end up as an empty mask: an empty mask holds for every component,
    // and the lookup would then return the enabled one.
    EXPECT_EQ(mManager->GetFirstComponentWithTag<ProbeAlphaComponent>(entity, "typed_unknown_tag"), nullptr);
    EXPECT_EQ(mManager->GetFirstComponent<ProbeAlphaComponent>(nullptr), nullptr);

    auto third = Add<ProbeAlphaComponent>(entity);
    auto iterator = mManager->GetComponentIterator<ProbeAlphaComponent>(entity);
    EXPECT_EQ(iterator.NextEnabled(), enabled);
    EXPECT_EQ(iterator.NextEnabled(), third);
    EXPECT_EQ(iterator.NextEnabled(), nullptr);
    // An exhausted iterator may be called again and keeps returning null.
    EXPECT_EQ(iterator.NextEnabled(), nullptr);
    // Next walks the disabled ones as well, in the same order.
    auto every = mManager->GetComponentIterator<ProbeAlphaComponent>(entity);
    EXPECT_EQ(every.Next(), disabled);
    EXPECT_EQ(every.Next(), enabled);
    EXPECT_EQ(every.Next(), third);
    EXPECT_EQ(every.Next(), nullptr);
    const uint64_t mask = GetComponentTagManager()->FindTag("typed_access_tag");
    auto tagged = mManager->GetComponentIterator<ProbeAlphaComponent>(entity);
    // The third component is enabled but lacks the tag, so the tagged walk ends after one hit.
    EXPECT_EQ(tagged.NextEnabledWithTags(mask), enabled);
    EXPECT_EQ(tagged.NextEnabledWithTags(mask), nullptr);
}

TEST_F(TypedAccessTest, BufferIteratorAndBoxWalkSlots)
{
    // No component of this type has been added to this manager yet, so the iterator has nothing to
    // walk and must end at once.
    EXPECT_EQ(mManager->GetBufferIterator<ProbeBetaComponent>().NextEnabled(), nullptr);
    Entity* a = mManager->CreateEntity();
    Entity* b = mManager->CreateEntity();
    Entity* c = mManager->CreateEntity();
    auto* first = Add<ProbeBetaComponent>(a);
    // This component is skipped by NextEnabled, yet its entity is still reported by the box query
    // below, which does not look at the enabled flag.
    Add<ProbeBetaComponent>(b)->SetEnabledRaw(false);
    auto* last = Add<ProbeBetaComponent>(c);
    Add<ProbeBetaComponent>(c);
    c->SetPosition({1, 1});
    b->SetPosition({1, 1});
    a->SetPosition({5, 5});

    auto iterator = mManager->GetBufferIterator<ProbeBetaComponent>();
    EXPECT_EQ(iterator.NextEnabled(), first);
    EXPECT_EQ(iterator.mCurrentEntity, a);
    EXPECT_EQ(iterator.NextEnabled(), last);
    EXPECT_EQ(iterator.mCurrentEntity, c);

    // The vector is seeded with a to show that results are appended. The box leaves out its
    // maximum edge, so a at (5, 5) is not added again, while c is listed twice, once for each of
    // its components.
    std::vector<Entity*> found{a};
    mManager->GetEntitiesWithComponentInBox<ProbeBetaComponent>({0, 0}, {5, 5}, found);
    EXPECT_EQ(found, (std::vector<Entity*>{a, b, c, c}));
}

// [SECTION] Messages

struct Message_EntityTestProbe : public IMessage
{
    // The message itself carries the record, so visits by several handlers end up in one common
    // order.
    std::vector<Entity*> mVisited;
};

class ProbeMessageHandler : public IMessageHandler<Message_EntityTestProbe>
{
public:
    void HandleMessage(Entity* entity, Message_EntityTestProbe* message) override
    {
        message->mVisited.push_back(entity);
        // The flag is only ever raised: a later visit to another entity must not withdraw an
        // earlier claim.
        message->mHandled = message->mHandled || entity == mClaimOn;
    }
    Entity* mClaimOn = nullptr;
};

// Constructing the handlers is enough for them to be called. Without a claim both hear each entity
// before the walk goes on to its children, which is why every entity appears twice in the first
// result.
TEST_F(TypedAccessTest, SubtreeSendVisitsPreOrderEvenAfterAClaim)
{
    ProbeMessageHandler first;
    ProbeMessageHandler second;
    Entity* root = mManager->CreateEntity();
    Entity* a = root->AddChild(mManager->CreateEntity());
    Entity* a1 = a->AddChild(mManager->CreateEntity());
    Entity* b = root->AddChild(mManager->CreateEntity());

    Message_EntityTestProbe message;
    mManager->SendMessageToEntityAndChildren(root, &message);
    EXPECT_EQ(message.mVisited, (std::vector<Entity*>{root, root, a, a, a1, a1, b, b}));

    // The claim on root stays in the message. From then on the second handler hears nothing, yet
    // the first is still called for a, a1 and b: a claim ends the round of handlers, not the walk.
    first.mClaimOn = root;
    Message_EntityTestProbe claimed;
    mManager->SendMessageToEntityAndChildren(root, &claimed);
    EXPECT_EQ(claimed.mVisited, (std::vector<Entity*>{root, a, a1, b}));
}

// A handler that changes the tree mid-walk: the walk must neither read the moved child vector nor visit
// a child that has left.
TEST_F(TypedAccessTest, SubtreeSendSurvivesHandlersThatChangeTheChildren)
{
    class ReshapingHandler : public IMessageHandler<Message_EntityTestProbe>
    {
    public:
        void HandleMessage(Entity* entity, Message_EntityTestProbe* message) override
        {
            message->mVisited.push_back(entity);
            if (entity == mOn && mAct) {
                mAct();
            }
        }
        Entity* mOn = nullptr;
        std::function<void()> mAct;
    };
    ReshapingHandler handler;
    Entity* root = mManager->CreateEntity();
    Entity* a = root->AddChild(mManager->CreateEntity());
    Entity* b = root->AddChild(mManager->CreateEntity());
    Entity* c = root->AddChild(mManager->CreateEntity());

    handler.mOn = a;
    // The change happens while root's children are being walked. Removing b tests that a child
    // which has left is skipped, and 64 additions make the child vector reallocate under the walk.
    // The new children are not visited in this send.
    handler.mAct = [&] {
        root->RemoveChild(b);
        for (int i = 0; i < 64; ++i) {
            root->AddChild(mManager->CreateEntity());
        }
    };
    Message_EntityTestProbe message;
    mManager->SendMessageToEntityAndChildren(root, &message);
    EXPECT_EQ(message.mVisited, (std::vector<Entity*>{root, a, c}));

    // Now the change comes while root itself is handled, before its children are taken up. The 65
    // others are a and the 64 children added earlier, as b and c have both left.
    handler.mOn = root;
    handler.mAct = [&] { root->RemoveChild(c); };
    Message_EntityTestProbe again;
    mManager->SendMessageToEntityAndChildren(root, &again);
    EXPECT_EQ(std::count(again.mVisited.begin(), again.mVisited.end(), c), 0);
    EXPECT_EQ(again.mVisited.size(), 1u + 65u);
}

// [SECTION] Mailbox

struct MailboxProbeMessage
{
    int mValue = 0;
};

TEST(ThreadMessageMailbox, QueuesPerReceiverAndNeverReusesIds)
{
    using Mailbox = ThreadMessageMailbox<MailboxProbeMessage>;
    ThreadMessageReceiver<MailboxProbeMessage> first;
    ThreadMessageReceiver<MailboxProbeMessage> second;
    first.Register();
    second.Register();
    // Ids are given out consecutively, so this relies on the two registrations following each
    // other directly.
    EXPECT_EQ(second.mReceiverId, first.mReceiverId + 1);
    EXPECT_TRUE(first.Post({1}));
    EXPECT_TRUE(first.Post({2}));
    std::deque<MailboxProbeMessage> out;
    // A registered receiver with nothing waiting reports kQueueEmpty, which is distinct from the
    // kNoQueue of an unregistered one. It also shows that the posts went to the first receiver
    // alone.
    EXPECT_EQ(second.Receive(out), Mailbox::kQueueEmpty);
    EXPECT_EQ(first.Receive(out), Mailbox::kReceived);
    ASSERT_EQ(out.size(), 2u);
    EXPECT_EQ(out[1].mValue, 2);

    // This message is still waiting when the receiver unregisters and is lost with its queue: the
    // next Receive reports kNoQueue.
    first.Post({3});
    first.Unregister();
    // Unregistering twice must be harmless, also for the ids checked at the end.
    first.Unregister();
    EXPECT_FALSE(first.IsRegistered());
    EXPECT_EQ(first.Receive(out), Mailbox::kNoQueue);
    EXPECT_FALSE(first.Post({4}));
    ThreadMessageReceiver<MailboxProbeMessage> third;
    third.Register();
    // The id given up by the first receiver is not handed out again, so a holder of the old id
    // cannot reach the new receiver.
    EXPECT_EQ(third.mReceiverId, second.mReceiverId + 1);
}
