/*
 * Checks how messages travel from a sender to plain handlers and to the routes of systems, and
 * then how the message records behave by name, in metadata and in XML. Handlers join a list shared
 * per message type when they are built and leave it when destroyed, so the lifetimes of locals
 * decide who hears a message. A route narrows this further to the components held in its system's
 * buffer. The mHandled flag on the message carries a claim back and ends the delivery. The last
 * test covers the random streams that handlers draw from.
 */
#include "buffer_probe_components.h"
#include "component_framework/component_buffer.h"
#include "component_framework/component_updator_base.h"
#include "component_framework/message_handler.h"
#include "component_framework/message_listener.h"
#include "component_framework/message_types.h"
#include "reflection/xml_archive.h"
#include "utils/random/random.h"
#include "utils/random/random_stream.h"
#include "utils/xml/xml_node.h"

#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace {

using Vec = kuvo::math::CVector2<float>;

// A message type of its own has a handler list of its own, which is what lets the fixture below
// demand that the list be empty.
class ProbeMessage : public GenericMessage
{
public:
    std::string GetName() const override { return "ProbeMessage"; }
};

// Writes its name into the trace of the message; may claim, build or destroy handlers when called.
class TraceHandler : public IMessageHandler<ProbeMessage>
{
public:
    TraceHandler(std::string* trace, char name) : mTrace(trace), mName(name) {}
    // Both overloads end in React, so a trace reads the same for a message sent to an entity and
    // for a broadcast.
    void HandleMessage(ZEF::Entity* /*entity*/, ProbeMessage* message) override { React(message); }
    void HandleMessage(ProbeMessage* message) override { React(message); }

    bool mClaims = false;
    std::function<void()> mOnCall;

private:
    void React(ProbeMessage* message)
    {
        *mTrace += mName;
        // Or-ing keeps a flag that was already set. With a plain assignment, A would clear the
        // flag in Send(true) and the delivery would go on to B.
        message->mHandled = message->mHandled || mClaims;
        // Runs after the letter is written, so the trace shows this handler before whatever the
        // callback changes. A callback may destroy other handlers, but destroying this one would
        // destroy the function object while it is still running.
        if (mOnCall) {
            mOnCall();
        }
    }

    std::string* mTrace;
    char mName;
};

class MessageHandlerListTest : public ::testing::Test
{
protected:
    // The list outlives each test, so a handler left behind would add letters to later traces or
    // end their deliveries early. TearDown runs after the locals of the test body are gone; a
    // handler still listed then has failed to leave.
    void SetUp() override { ASSERT_TRUE(MessageHandlerList<ProbeMessage>().empty()); }
    void TearDown() override { EXPECT_TRUE(MessageHandlerList<ProbeMessage>().empty()); }

    // Clears the trace and builds a new message on each call, so the result covers one delivery
    // and no claim carries over into the next.
    std::string Send(bool handled_before = false)
    {
        mTrace.clear();
        ProbeMessage message;
        message.mHandled = handled_before;
        mSender.SendMessage(&mEntity, &message);
        return mTrace;
    }

    std::string mTrace;
    MessageSender mSender;
    ZEF::Entity mEntity{1};
};

TEST_F(MessageHandlerListTest, SendReachesHandlersInListOrderUntilOneClaims)
{
    TraceHandler a(&mTrace, 'A');
    TraceHandler b(&mTrace, 'B');
    TraceHandler c(&mTrace, 'C');
    EXPECT_EQ(Send(), "ABC");
    // Already handled: the first handler still hears it, no other.
    EXPECT_EQ(Send(true), "A");
    b.mClaims = true;
    EXPECT_EQ(Send(), "AB");

    mTrace.clear();
    ProbeMessage broadcast;
    mSender.BroadcastMessage(&broadcast);
    EXPECT_EQ(mTrace, "AB");

    mTrace.clear();
    ProbeMessage message;
    // A null entity or a null message reaches no handler. Where the message is nullptr its type
    // cannot be deduced, so the template argument has to be written out.
    mSender.SendMessage<ProbeMessage>(nullptr, &message);
    mSender.SendMessage<ProbeMessage>(&mEntity, nullptr);
    mSender.BroadcastMessage<ProbeMessage>(nullptr);
    EXPECT_EQ(mTrace, "");
}

TEST_F(MessageHandlerListTest, DestroyedHandlerIsReplacedByTheLastOne)
{
    auto a = std::make_unique<TraceHandler>(&mTrace, 'A');
    TraceHandler b(&mTrace, 'B');
    TraceHandler c(&mTrace, 'C');
    // The gap is filled with the last entry: A B C becomes C B. Code must therefore not count on
    // handlers keeping the order in which they were built.
    a.reset();
    EXPECT_EQ(Send(), "CB");
}

TEST_F(MessageHandlerListTest, HandlersMadeOrDestroyedDuringDeliveryAreSafe)
{
    auto a = std::make_unique<TraceHandler>(&mTrace, 'A');
    TraceHandler b(&mTrace, 'B');
    TraceHandler c(&mTrace, 'C');
    // Declared outside the callback so that L lives on after the delivery and is still listed for
    // the second send.
    std::unique_ptr<TraceHandler> late;
    // B destroys A (before it in the list): C moves to A's place and misses this delivery.
    b.mOnCall = [&] {
        a.reset();
        if (!late) {
            late = std::make_unique<TraceHandler>(&mTrace, 'L');
        }
    };
    // The list starts as A B C. B's callback removes A, which gives C B, and then appends L, which
    // gives C B L. The walk goes on from B's place, so L hears the message that was under way when
    // it was built, while C now stands before that place.
    EXPECT_EQ(Send(), "ABL");
    b.mOnCall = nullptr;
    EXPECT_EQ(Send(), "CBL");
}

TEST(MessageHandlerList, TypeWithoutHandlersDeliversToNobody)
{
    MessageSender sender;
    Message_PlayerSpawned spawned;
    sender.BroadcastMessage(&spawned);
    EXPECT_TRUE(MessageHandlerList<Message_PlayerSpawned>().empty());
    // Without handlers the flag stays as it was, so a sender can tell that nobody claimed the
    // message.
    EXPECT_FALSE(spawned.mHandled);
}

// [SECTION] Records

TEST(MessageRecord, NamesTypeIdsAndDefaultsFollowTheCatalogue)
{
    IMessage plain;
    GenericMessage generic;
    Message_Death death;
    EXPECT_EQ(plain.GetName(), "");
    EXPECT_EQ(generic.GetName(), "GenericMessage");
    EXPECT_EQ(death.GetName(), "Message_Death");
    EXPECT_EQ(Message_UseAbility().GetName(), "Message_UseAbility");
    EXPECT_EQ(Message_CanWePickUp().GetName(), "Message_CanWePickUp");
    for (const IMessage* message : std::initializer_list<const IMessage*>{&plain, &generic, &death}) {
        // These types share the id -1, so the id cannot tell them apart; their names can.
        EXPECT_EQ(message->GetTypeId(), -1);
    }
    EXPECT_FALSE(death.mHandled);
    EXPECT_TRUE(death.mNames.empty());
    EXPECT_FALSE(death.HasName("damage"));
    EXPECT_TRUE(death.drop_items);
    EXPECT_EQ(Message_PlayerDied().id, -1);
    EXPECT_EQ(Message_PlayerSpawned().id, -1);
    // The answer starts as a yes: a question that no handler changes says the item can be picked
    // up.
    const Message_ItemAllowedToPickUp question;
    EXPECT_TRUE(question.result_can_pick_up);
    EXPECT_FALSE(question.result_reason_not_enough_money);
    EXPECT_FALSE(question.result_item_has_cost);
    EXPECT_TRUE(Message_PhysicsBodyCollision().is_in_grid);
    // Here damage is a pointer, unlike the float in Message_DamageReceived, and it starts null, so
    // it must be set before anything reads through it.
    EXPECT_EQ(Message_DamageAboutToBeApplied().damage, nullptr);
}

TEST(MessageRecord, ByNameOperationsMatchWholeCaseSensitiveNamesOnly)
{
    Message_Teleported teleported;
    teleported.to = Vec(3, 4);
    const kuvo::CAnyValue to = teleported.GetValue("to");
    // Asserted rather than expected, because the next line reads through the pointer.
    ASSERT_NE(to.TryGet<Vec>(), nullptr);
    EXPECT_EQ(to.TryGet<Vec>()->x, 3.0f);
    // Each name is a near miss of its own kind, such as a capital letter, a prefix or a trailing
    // space. A look-up that ignored case, matched prefixes or trimmed its input would find a value
    // for one of them.
    for (const char* name : {"target", "To", "t", "to ", ""}) {
        EXPECT_TRUE(teleported.GetValue(name).IsEmpty()) << name;
    }

    Message_ThrowItem thrown;
    thrown.mWhoThrew = 12;
    EXPECT_NE(thrown.GetValue("mWhoThrew").TryGet<unsigned int>(), nullptr);

    Message_DamageReceived received;
    // Neither the wrong case nor an unknown name is an error; both calls leave damage at 0.
    received.SetValue("Damage", kuvo::CAnyValue(2.0f));
    received.SetValue("nothing", kuvo::CAnyValue(2.0f));
    EXPECT_EQ(received.damage, 0.0f);
    // A string is converted to the type of the field, so the text 1.5 arrives as the float 1.5.
    received.SetValue("damage", kuvo::CAnyValue(std::string("1.5")));
    EXPECT_EQ(received.damage, 1.5f);

    ZEF::Entity entity(5);
    Message_Kick kick;
    kick.SetValue("who_kicked", kuvo::CAnyValue(&entity));
    EXPECT_EQ(kick.who_kicked, &entity);
}

TEST(MessageRecord, MetadataFollowsEachFieldsKind)
{
    // An unknown field gets default metadata instead of a failure: no range, plain, bounds 0 and
    // 1, no description. A plain field such as drop_items looks the same in range kind, type and
    // description, so those cannot tell whether a field exists.
    const IMetaData unknown = Message_Death().GetMetaData("no_such_field");
    EXPECT_EQ(unknown.mRangeKind, IMetaData::kNoRange);
    EXPECT_EQ(unknown.mMetaType, IMetaData::kPlain);
    EXPECT_EQ(unknown.mRangeMin, 0.0);
    EXPECT_EQ(unknown.mRangeMax, 1.0);
    EXPECT_TRUE(unknown.mDescription.empty());

    const IMetaData plain = Message_Death().GetMetaData("drop_items");
    EXPECT_EQ(plain.mRangeKind, unknown.mRangeKind);
    EXPECT_EQ(plain.mMetaType, unknown.mMetaType);
    EXPECT_EQ(plain.mDescription, unknown.mDescription);
    EXPECT_EQ(Message_MoveItem().GetMetaData("moved_item").mMetaType, IMetaData::kPlain);

    const IMetaData range = Message_DamageReceived().GetMetaData("damage");
    EXPECT_EQ(range.mRangeKind, IMetaData::kNumericRange);
    EXPECT_EQ(range.mRangeMin, 0.0);
    EXPECT_FLOAT_EQ(static_cast<float>(range.mRangeMax), 3.5f);
    // Metadata belongs to the field of one message type, not to the name: damage has a range in
    // Message_DamageReceived and is not serialised here.
    EXPECT_EQ(Message_DamageAboutToBeApplied().GetMetaData("damage").mMetaType, IMetaData::kNotSerialized);

    const IMetaData described = Message_DamageReceived().GetMetaData("is_fatal");
    EXPECT_EQ(described.mMetaType, IMetaData::kPlain);
    EXPECT_EQ(described.mDescription, "true, if this kills them");
    EXPECT_EQ(Message_ItemAllowedToPickUp().GetMetaData("entity_item").mDescription,
              "entity id to the item being picked up");

    // Being left out of serialisation does not cost a field its description; both are kept side by
    // side.
    const IMetaData hidden = Message_DamageReceived().GetMetaData("entity_type_id");
    EXPECT_EQ(hidden.mMetaType, IMetaData::kNotSerialized);
    EXPECT_EQ(hidden.mDescription, "please provide entity->GetTypeID() for stats.");
}

TEST(MessageRecord, GenericMessageAndFieldlessTypesReflectNothing)
{
    GenericMessage generic;
    // With no field to match, the value is dropped without an error and reading it back gives an
    // empty one.
    generic.SetValue("x", kuvo::CAnyValue(1));
    EXPECT_TRUE(generic.GetValue("x").IsEmpty());
    EXPECT_EQ(generic.GetMetaData("x").mRangeKind, IMetaData::kNoRange);
    Message_CollisionTriggerTimerFinished finished;
    finished.SetValue("x", kuvo::CAnyValue(1));
    EXPECT_TRUE(finished.GetValue("x").IsEmpty());
}

TEST(MessageRecord, CopyAssignmentCopiesHandledFlagNamesAndFields)
{
    Message_Death source;
    // The flag, the names and drop_items are moved away from their defaults, so a member that the
    // assignment skipped would show up below.
    source.mHandled = true;
    source.mNames = {"a"};
    source.damage_message = "$damage_fire";
    source.drop_items = false;
    Message_Death copy;
    // Stands apart from the declaration on purpose: writing it as an initialiser would call the
    // copy constructor and not the assignment.
    copy = source;
    EXPECT_TRUE(copy.mHandled);
    EXPECT_TRUE(copy.HasName("a"));
    EXPECT_EQ(copy.damage_message, "$damage_fire");
    EXPECT_FALSE(copy.drop_items);
}

// [SECTION] Routes

struct Heard
{
    ZEF::Entity* entity;
    ZEF::Component* component;
};

// Joins the two halves of a route: the routing base holds the component buffer, and the listener
// base enters the message list and finds the components through that buffer.
class BufferProbeSystem : public ZEF::ComponentEventRouting<BufferProbeComponent>,
                    public MessageListener<BufferProbeComponent, ProbeMessage>
{
public:
    BufferProbeSystem() : ZEF::ComponentEventRouting<BufferProbeComponent>(nullptr) {}
    void OnMessage(ZEF::Entity* entity, BufferProbeComponent* component, ProbeMessage* message) override
    {
        mHeard.push_back({entity, component});
        // Assigns, where TraceHandler uses an or. A call with mClaims false would clear an earlier
        // claim, so the tests set mClaims on the system that hears the message first.
        message->mHandled = mClaims;
    }

    std::vector<Heard> mHeard;
    bool mClaims = false;
};

// A listener without a system behind it has no buffer to take components from, so its delivery
// ends in a warning and mCalls stays 0.
class StrayListener : public MessageListener<BufferProbeComponent, ProbeMessage>
{
public:
    void OnMessage(ZEF::Entity*, BufferProbeComponent*, ProbeMessage*) override { ++mCalls; }
    int mCalls = 0;
};

class MessageListenerTest : public ::testing::Test
{
protected:
    MessageListenerTest()
    {
        // These entities are not made by an entity manager, so their table indices are given by
        // hand, a different one for each.
        mFirst.mTableIndex = 0;
        mSecond.mTableIndex = 1;
    }
    ~MessageListenerTest() override
    {
        // Whatever is still in the buffer belongs to the test and is deleted here; the flush then
        // carries out deletions that were put off. Systems are locals of the test bodies and are
        // gone by now, so none is left holding this buffer.
        for (BufferProbeComponent* component : mBuffer.mComponents) {
            delete component;
        }
        ZEF::FlushDeferredComponentDeletes();
    }
    BufferProbeComponent* Add(ZEF::Entity* entity)
    {
        auto* component = new BufferProbeComponent();
        mBuffer.Insert(entity, component);
        return component;
    }

    ZEF::ComponentBuffer<BufferProbeComponent> mBuffer{nullptr, nullptr};
    ZEF::Entity mFirst{1};
    ZEF::Entity mSecond{2};
    MessageSender mSender;
};

TEST_F(MessageListenerTest, EntityDeliveryReachesItsComponentsOldestFirstUntilClaimed)
{
    BufferProbeSystem early;
    BufferProbeSystem later;
    early.SetComponentBuffer(&mBuffer);
    later.SetComponentBuffer(&mBuffer);
    // The filler takes slot 0 and then leaves it, so the newest component lands in front of the
    // oldest. Slot order and age now disagree, which shows that delivery to an entity goes by age.
    BufferProbeComponent* filler = Add(&mSecond);
    BufferProbeComponent* oldest = Add(&mFirst);
    mBuffer.Remove(&mSecond, filler);
    BufferProbeComponent* newest = Add(&mFirst); // reuses slot 0, before the oldest
    // A disabled component still hears messages: it is the second entry checked below.
    newest->SetEnabledRaw(false);

    ProbeMessage message;
    mSender.SendMessage(&mFirst, &message);
    ASSERT_EQ(early.mHeard.size(), 2u);
    EXPECT_EQ(early.mHeard[0].component, oldest);
    EXPECT_EQ(early.mHeard[1].component, newest);
    EXPECT_EQ(later.mHeard.size(), 2u);

    early.mHeard.clear();
    later.mHeard.clear();
    early.mClaims = true;
    ProbeMessage claimed;
    mSender.SendMessage(&mFirst, &claimed);
    // The claim made for the oldest component stops the entity's other component as well as the
    // later system.
    EXPECT_EQ(early.mHeard.size(), 1u);
    EXPECT_TRUE(later.mHeard.empty());
}

TEST_F(MessageListenerTest, BroadcastWalksOccupiedSlotsInOrderWithTheirEntities)
{
    BufferProbeSystem system;
    system.SetComponentBuffer(&mBuffer);
    BufferProbeComponent* a = Add(&mFirst);
    BufferProbeComponent* gone = Add(&mSecond);
    BufferProbeComponent* c = Add(&mSecond);
    // Removed only after c was added, so c stays in slot 2 and the broadcast has an empty slot 1
    // to step over.
    mBuffer.Remove(&mSecond, gone);

    ProbeMessage message;
    mSender.BroadcastMessage(&message);
    ASSERT_EQ(system.mHeard.size(), 2u);
    EXPECT_EQ(system.mHeard[0].component, a);
    // The sender named no entity; each call gets the one that owns the component.
    EXPECT_EQ(system.mHeard[0].entity, &mFirst);
    EXPECT_EQ(system.mHeard[1].component, c);
    EXPECT_EQ(system.mHeard[1].entity, &mSecond);

    system.mHeard.clear();
    system.mClaims = true;
    ProbeMessage claimed;
    mSender.BroadcastMessage(&claimed);
    EXPECT_EQ(system.mHeard.size(), 1u);
}

TEST_F(MessageListenerTest, NoBufferOrNoSystemDeliversNothing)
{
    Add(&mFirst);
    BufferProbeSystem without_buffer;
    ZEF::ComponentBuffer<BufferOtherProbeComponent> other_type(nullptr, nullptr);
    // A buffer for another component type is not taken, which leaves the system in the same state
    // as one that was never given a buffer.
    without_buffer.SetComponentBuffer(&other_type);
    EXPECT_EQ(without_buffer.GetComponentBuffer(), nullptr);

    StrayListener stray;
    // The warning goes to standard output, so the capture has to start before the stray listener
    // gets its first message.
    testing::internal::CaptureStdout();
    ProbeMessage message;
    mSender.SendMessage(&mFirst, &message);
    mSender.BroadcastMessage(&message);
    const std::string log = testing::internal::GetCapturedStdout();
    EXPECT_TRUE(without_buffer.mHeard.empty());
    EXPECT_EQ(stray.mCalls, 0);
    EXPECT_NE(
        log.find("CRASH WARNING! HandleMessage() - error happened, we're not of type ZEF::EntitySystem\n"),
        std::string::npos);
}

// A route hears an entity only through a component of its type; a plain handler, or a route that is no
// system's (its delivery logs a warning), hears everyone. The epoch moves with each handler made or
// destroyed and each buffer handed over that differs from the one held.
TEST_F(MessageListenerTest, WhoMayHearFollowsTheRoutesBuffersAndTheEpochMovesWithThem)
{
    BufferProbeSystem system;
    EXPECT_FALSE(MessageMayBeHeard<ProbeMessage>(&mFirst)) << "no buffer yet";
    // The number itself means nothing here. It is read again after each change and compared only
    // for having moved.
    uint64_t epoch = ZEF::MessageHearingEpoch();
    system.SetComponentBuffer(&mBuffer);
    EXPECT_NE(ZEF::MessageHearingEpoch(), epoch);
    epoch = ZEF::MessageHearingEpoch();
    system.SetComponentBuffer(&mBuffer);
    EXPECT_EQ(ZEF::MessageHearingEpoch(), epoch) << "the same buffer again";

    BufferProbeComponent* component = Add(&mFirst);
    EXPECT_TRUE(MessageMayBeHeard<ProbeMessage>(&mFirst));
    EXPECT_FALSE(MessageMayBeHeard<ProbeMessage>(&mSecond));
    mBuffer.Remove(&mFirst, component);
    EXPECT_FALSE(MessageMayBeHeard<ProbeMessage>(&mFirst));

    {
        std::string trace;
        TraceHandler plain(&trace, 'p');
        EXPECT_NE(ZEF::MessageHearingEpoch(), epoch);
        EXPECT_TRUE(MessageMayBeHeard<ProbeMessage>(&mSecond));
        // Read while the handler still exists, so that the check after the block sees its
        // destruction and not its construction.
        epoch = ZEF::MessageHearingEpoch();
    }
    EXPECT_NE(ZEF::MessageHearingEpoch(), epoch);
    EXPECT_FALSE(MessageMayBeHeard<ProbeMessage>(&mSecond));
    StrayListener stray;
    EXPECT_TRUE(MessageMayBeHeard<ProbeMessage>(&mSecond));
}

TEST_F(MessageListenerTest, SystemAnswersBoxQueriesThroughItsBuffer)
{
    BufferProbeSystem system;
    EXPECT_TRUE(system.GetEntitiesInBox(Vec(-10, -10), Vec(10, 10)).empty());
    system.SetComponentBuffer(&mBuffer);
    Add(&mFirst);
    Add(&mFirst);
    // Both components belong to the same entity, which must still be listed once. Before the
    // buffer was set, the same query gave an empty list.
    EXPECT_EQ(system.GetEntitiesInBox(Vec(-10, -10), Vec(10, 10)), std::vector<ZEF::Entity*>{&mFirst});
}

} // namespace

namespace {

// The attribute names a write-mode visit of the message puts on a fresh node, in order.
template <typename M> std::vector<std::string> WrittenAttributes(M& message)
{
    // A fresh node has no attributes, so those found after the visit come from the message. The
    // names are copied into strings before the node is freed.
    kuvo::CXmlNode* node = kuvo::CXmlNode::CreateNewNode();
    kuvo::CXmlArchive archive(node, kuvo::CXmlArchive::kWrite);
    message.XmlSerialize(archive);
    std::vector<std::string> names;
    for (int i = 0; i < node->GetAttributeCount(); ++i) {
        names.push_back(node->GetAttributeName(i));
    }
    kuvo::CXmlNode::FreeNode(node);
    return names;
}

TEST(MessageXml, WriteVisitsSerialisedFieldsInDeclarationOrder)
{
    Message_DamageReceived received;
    Message_Death death;
    Message_ItemAllowedToPickUp question;
    Message_Kick kick;
    Message_PlayerDied died;
    Message_ThrowItem thrown;
    GenericMessage generic;
    using Names = std::vector<std::string>;
    // The field entity_type_id is missing from this list because it is marked as not serialised.
    EXPECT_EQ(WrittenAttributes(received),
              (Names{"damage", "damage_type_bit_field", "damage_message", "is_fatal"}));
    EXPECT_EQ(WrittenAttributes(death), (Names{"damage_type_bit_field", "damage_message", "drop_items"}));
    EXPECT_EQ(WrittenAttributes(question),
              (Names{"item_name", "entity_item", "entity_pickupper", "result_can_pick_up",
                     "result_reason_not_enough_money", "result_item_has_cost"}));
    // The kick and the thrown item do have fields that can be reached by name, but none of them is
    // serialised, so nothing is written.
    EXPECT_TRUE(WrittenAttributes(kick).empty());
    EXPECT_TRUE(WrittenAttributes(died).empty());
    EXPECT_TRUE(WrittenAttributes(thrown).empty());
    EXPECT_TRUE(WrittenAttributes(generic).empty());
}

TEST(MessageXml, ReadTakesPresentAttributesAndLeavesTheRest)
{
    kuvo::CXmlNode* node = kuvo::CXmlNode::CreateNewNode();
    kuvo::CXmlArchive empty_archive(node, kuvo::CXmlArchive::kRead);
    Message_Death death;
    death.damage_message = "kept";
    // The node is still empty, so reading changes nothing: the text set above and the default of
    // drop_items both survive.
    death.XmlSerialize(empty_archive);
    EXPECT_EQ(death.damage_message, "kept");
    EXPECT_TRUE(death.drop_items);

    // Attributes may arrive as text; "0" turns the bool from its default true to false. The second
    // attribute names a field that is not serialised, so its 7 is never read.
    node->AddAttribute("drop_items", kuvo::CAnyValue(std::string("0")));
    node->AddAttribute("entity_thats_responsible", kuvo::CAnyValue(std::string("7")));
    kuvo::CXmlArchive archive(node, kuvo::CXmlArchive::kRead);
    death.XmlSerialize(archive);
    EXPECT_FALSE(death.drop_items);
    EXPECT_EQ(death.entity_thats_responsible, 0u); // not serialised
    EXPECT_EQ(death.damage_message, "kept");
    kuvo::CXmlNode::FreeNode(node);
}

} // namespace

namespace {

// Draws once from the engine generator on every delivery, keeping what it drew.
class DrawingHandler : public IMessageHandler<ProbeMessage>
{
public:
    // Only the broadcast overload is overridden here, so the test has to use BroadcastMessage for
    // its draws to be recorded.
    void HandleMessage(ProbeMessage* /*message*/) override { mDraws.push_back(RandomInRange(0, 1000000)); }
    std::vector<int> mDraws;
};

std::vector<int> HandlerDrawsAfterSenderDraws(int sender_draws)
{
    // Every run starts from the same seed, so two runs can differ only in how often the sender
    // draws.
    kuvo::SeedRandomStreams(5);
    DrawingHandler handler;
    MessageSender sender;
    kuvo::RandomStream sender_stream = kuvo::MakeRandomStream(5, "sender");
    // Makes sender_stream the current one until the function returns. The loose draws in the loop
    // use it, and the broadcast happens while it is still in place, so a handler without a stream
    // of its own would draw from it too.
    kuvo::ScopedRandomStream scope(&sender_stream);
    for (int round = 0; round < 3; ++round) {
        for (int i = 0; i < sender_draws; ++i) {
            RandomInRange(0, 10);
        }
        ProbeMessage message;
        sender.BroadcastMessage(&message);
    }
    return handler.mDraws;
}

} // namespace

// A handler draws from its own stream: more draws by the sender move nothing the handler draws.
TEST(MessageRandomStreams, AHandlersDrawsDoNotDependOnItsSendersDraws)
{
    const std::vector<int> quiet = HandlerDrawsAfterSenderDraws(0);
    // One draw for each of the three rounds. Without this check, two empty lists would pass as
    // equal.
    ASSERT_EQ(quiet.size(), 3u);
    // The sender now draws 21 numbers in three rounds instead of none, seven of them before the
    // first delivery. With a shared stream the handler's first number would already come from a
    // later position.
    EXPECT_EQ(HandlerDrawsAfterSenderDraws(7), quiet);
}
