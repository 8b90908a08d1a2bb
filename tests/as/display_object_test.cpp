/*
 * Tests the display tree and its event system: how nodes move between parents, how events travel
 * and how listeners and events are kept alive. The nodes are locals linked by plain pointers, and
 * small recorder structs with member-function handlers note what each delivery looked like. The
 * last tests run the self-tests that the libraries register and check their report and order.
 */
#include "game_utils/actionscript/display_object_container.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace {

using as::DisplayObjectContainer;

// Two handlers with the same signature but different functions, so tests can build listeners that
// compare as unequal on one object. The label tells entries of different counters apart in heard.
struct Counter
{
    std::vector<std::string> heard;
    std::string label;
    void OnEvent(as::Event* event) { heard.push_back(label + ":" + event->type); }
    void Other(as::Event* event) { heard.push_back("other:" + event->type); }
};

// Remembers the event's targets as each listener saw them.
struct TargetSpy
{
    std::vector<std::pair<as::EventDispatcher*, as::EventDispatcher*>> seen;
    void OnEvent(as::Event* event) { seen.emplace_back(event->target, event->current_target); }
};

// Adds one to the caller's integer when destroyed, so that integer must outlive the event.
struct CountedEvent : as::Event
{
    explicit CountedEvent(int* deaths_) : as::Event("counted"), deaths(deaths_) {}
    ~CountedEvent() override { ++*deaths; }
    int* deaths;
};

// RemoveChild clears the parent of the node it is given even when that node belongs to another
// container. The list of the container it was called on stays as it was, and null is accepted
// without effect.
TEST(DisplayObjectTree, RemoveChildOfAStrangerClearsItsParentAndLeavesTheList)
{
    DisplayObjectContainer parent;
    DisplayObjectContainer child;
    DisplayObjectContainer stranger;
    DisplayObjectContainer other_parent;
    parent.AddChild(&child);
    other_parent.AddChild(&stranger);
    parent.RemoveChild(&stranger);
    EXPECT_EQ(parent.GetChildList(), std::vector<DisplayObjectContainer*>{&child});
    EXPECT_EQ(stranger.GetParent(), nullptr);
    parent.RemoveChild(nullptr);
    EXPECT_EQ(parent.GetChildList().size(), 1u);
}

// AddChild, AddChildAt and AddChildReparent are each checked to take the child out of its old
// parent's list, so a node never stands in both lists.
TEST(DisplayObjectTree, AddingANodeThatHasAParentMovesIt)
{
    DisplayObjectContainer first;
    DisplayObjectContainer second;
    DisplayObjectContainer child;
    first.AddChild(&child);
    second.AddChild(&child);
    EXPECT_TRUE(first.GetChildList().empty());
    EXPECT_EQ(second.GetChildList(), std::vector<DisplayObjectContainer*>{&child});
    EXPECT_EQ(child.GetParent(), &second);

    first.AddChildAt(&child, 0);
    EXPECT_TRUE(second.GetChildList().empty());
    EXPECT_EQ(child.GetParent(), &first);

    second.AddChildReparent(&child);
    EXPECT_TRUE(first.GetChildList().empty());
    EXPECT_EQ(second.GetChildList().size(), 1u);

    // Adding to the same parent again keeps one entry, now at the end.
    DisplayObjectContainer other;
    second.AddChild(&other);
    second.AddChild(&child);
    EXPECT_EQ(second.GetChildList(), (std::vector<DisplayObjectContainer*>{&other, &child}));
}

TEST(DisplayObjectTree, AddChildAtOutsideTheListAppends)
{
    DisplayObjectContainer parent;
    DisplayObjectContainer a, b, c, d, e;
    parent.AddChild(&a);
    parent.AddChild(&b);
    // Index -1 appends c, giving a, b, c. Index 3 then equals the list's size, so d also lands at
    // the end. Index 1 is inside the list and puts e between a and b.
    parent.AddChildAt(&c, -1);
    parent.AddChildAt(&d, 3);
    parent.AddChildAt(&e, 1);
    EXPECT_EQ(parent.GetChildList(), (std::vector<DisplayObjectContainer*>{&a, &e, &b, &c, &d}));
}

// Front is the end of the child list and back is its beginning. The result tells whether the node
// is a child here, not whether it moved: c is already last and a already first, and both calls
// still return true.
TEST(DisplayObjectTree, BringToFrontAndSendToBack)
{
    DisplayObjectContainer parent;
    DisplayObjectContainer a, b, c, stranger;
    EXPECT_FALSE(parent.BringToFront(&a));
    EXPECT_FALSE(parent.SendToBack(&a));
    parent.AddChild(&a);
    parent.AddChild(&b);
    parent.AddChild(&c);
    EXPECT_TRUE(parent.BringToFront(&c));
    EXPECT_TRUE(parent.SendToBack(&a));
    EXPECT_EQ(parent.GetChildList(), (std::vector<DisplayObjectContainer*>{&a, &b, &c}));
    EXPECT_FALSE(parent.BringToFront(&stranger));
    EXPECT_FALSE(parent.SendToBack(&stranger));
    // From a, b, c, bringing a to the front gives b, c, a; sending c to the back then gives c, b,
    // a.
    EXPECT_TRUE(parent.BringToFront(&a));
    EXPECT_TRUE(parent.SendToBack(&c));
    EXPECT_EQ(parent.GetChildList(), (std::vector<DisplayObjectContainer*>{&c, &b, &a}));
}

// When middle leaves the inner scope, its destructor must unlink both ways: root would otherwise
// list a dead child and grandchild would point to a dead parent. The grandchild itself is not
// destroyed with it.
TEST(DisplayObjectTree, DestroyingAContainerDetachesItFromParentAndChildren)
{
    DisplayObjectContainer root;
    DisplayObjectContainer grandchild;
    {
        DisplayObjectContainer middle;
        root.AddChild(&middle);
        middle.AddChild(&grandchild);
    }
    EXPECT_TRUE(root.GetChildList().empty());
    EXPECT_EQ(grandchild.GetParent(), nullptr);
}

// The event starts at leaf and climbs to root. The target stays leaf throughout, while
// current_target names the node whose listeners are running. The middle node listens for another
// type, so it adds no entry to the spy but does not stop the climb.
TEST(DisplayObjectEvents, EventBubblesToTheRootWithItsFirstTarget)
{
    DisplayObjectContainer root, middle, leaf;
    root.AddChild(&middle);
    middle.AddChild(&leaf);
    TargetSpy spy;
    Counter counter{{}, "leaf"};
    leaf.AddEventListener("hit", new as::EventListener(&spy, &TargetSpy::OnEvent), false, 0);
    leaf.AddEventListener("hit", new as::EventListener(&counter, &Counter::OnEvent), false, 0);
    leaf.AddEventListener("hit", new as::EventListener(&counter, &Counter::OnEvent), false, 0);
    middle.AddEventListener("miss", new as::EventListener(&spy, &TargetSpy::OnEvent), false, 0);
    root.AddEventListener("hit", new as::EventListener(&spy, &TargetSpy::OnEvent), false, 0);

    // This pointer keeps the event alive after the dispatch, so its last current_target can still
    // be read below.
    CSmartPtr<as::Event> event(new as::Event("hit"));
    EXPECT_FALSE(leaf.DispatchEvent(event));

    ASSERT_EQ(spy.seen.size(), 2u);
    EXPECT_EQ(spy.seen[0].first, &leaf);
    EXPECT_EQ(spy.seen[0].second, &leaf);
    EXPECT_EQ(spy.seen[1].first, &leaf);
    EXPECT_EQ(spy.seen[1].second, &root);
    EXPECT_EQ(event->current_target, &root);
    EXPECT_EQ(counter.heard.size(), 2u); // added twice, called twice
}

// Shows that WillTrigger answers for the node's own listeners and that removal matches by member
// function and leaves the parent's listener alone.
TEST(DisplayObjectEvents, RemovingListenersAndWillTrigger)
{
    DisplayObjectContainer parent, node;
    parent.AddChild(&node);
    Counter a{{}, "a"};
    parent.AddEventListener("tick", new as::EventListener(&a, &Counter::OnEvent), false, 0);
    node.AddEventListener("tick", new as::EventListener(&a, &Counter::OnEvent), false, 0);
    node.AddEventListener("tick", new as::EventListener(&a, &Counter::Other), false, 0);
    EXPECT_TRUE(node.HasEventListener("tick"));
    EXPECT_FALSE(node.WillTrigger("tock"));
    EXPECT_EQ(node.WillTrigger("tick"), node.HasEventListener("tick"));

    // An equal listener (same member function, any object) removes the stored one.
    Counter b;
    // The listener built on b removes the one registered on a, since both wrap OnEvent. Other is
    // still stored, so the node keeps listening until the next removal.
    node.RemoveEventListener(
        "tick", CSmartPtr<as::EventListener>(new as::EventListener(&b, &Counter::OnEvent)), false);
    EXPECT_TRUE(node.HasEventListener("tick"));
    node.RemoveEventListener("tick", CSmartPtr<as::EventListener>(new as::EventListener(&b, &Counter::Other)),
                             false);
    EXPECT_FALSE(node.HasEventListener("tick"));
    EXPECT_TRUE(parent.HasEventListener("tick")); // ancestors are not touched
    // An unknown type together with a null listener must be harmless.
    node.RemoveEventListener("absent", CSmartPtr<as::EventListener>(nullptr), false);
}

// Removes its own listener (and the one after it) while the event is being delivered.
struct SelfRemover
{
    as::EventDispatcher* dispatcher = nullptr;
    int calls = 0;
    void OnEvent(as::Event* /*event*/)
    {
        ++calls;
        dispatcher->RemoveAllEventListeners();
    }
};

// The first listener clears the whole dispatcher while it is itself being called. The second was
// registered when the dispatch began, yet it must not run, and the delivery has to survive the
// loss of the list it was working through.
TEST(DisplayObjectEvents, ListenerRemovedDuringDispatchIsNotCalledAndFreedSafely)
{
    as::EventDispatcher dispatcher;
    SelfRemover remover{&dispatcher};
    Counter later{{}, "later"};
    dispatcher.AddEventListener("go", new as::EventListener(&remover, &SelfRemover::OnEvent), false, 0);
    dispatcher.AddEventListener("go", new as::EventListener(&later, &Counter::OnEvent), false, 0);
    dispatcher.DispatchEvent(CSmartPtr<as::Event>(new as::Event("go")));
    EXPECT_EQ(remover.calls, 1);
    EXPECT_TRUE(later.heard.empty());
    EXPECT_FALSE(dispatcher.HasEventListener("go"));
}

// Pointers built separately from one raw address share a single count through the registry, where
// independent counts would delete the event twice. The two inner pointers go first and deaths
// stays 0; the end of the outer scope raises it to 1 and removes the registry entry.
TEST(DisplayObjectEvents, SharedEventLivesUntilItsLastPointer)
{
    int deaths = 0;
    auto* raw = new CountedEvent(&deaths);
    {
        CSmartPtr<as::Event> first(raw);
        {
            CSmartPtr<as::Event> second(raw);
            CSmartPtr<as::Event> copy = second;
        }
        EXPECT_EQ(deaths, 0);
        EXPECT_TRUE(CSmartPtrRegistry<as::Event>::Instance().Contains(raw));
    }
    EXPECT_EQ(deaths, 1);
    EXPECT_FALSE(CSmartPtrRegistry<as::Event>::Instance().Contains(raw));
}

// The object plays no part in equality, which is what lets a listener be removed through an equal
// one made for another object. An empty listener equals itself but not a filled one.
TEST(DisplayObjectEvents, ListenersCompareByFunctionNotObject)
{
    Counter a, b;
    as::EventListener on_a(&a, &Counter::OnEvent);
    as::EventListener on_b(&b, &Counter::OnEvent);
    as::EventListener other(&a, &Counter::Other);
    as::EventListener empty;
    EXPECT_TRUE(on_a.Equals(&on_b));
    EXPECT_FALSE(on_a.Equals(&other));
    EXPECT_FALSE(empty.Equals(&on_a));
    EXPECT_TRUE(empty.Equals(&empty));
    // Clone returns a new object that the caller owns, hence the unique_ptr. The copy keeps the
    // bound object as well as the function.
    std::unique_ptr<as::impl::CGenericEventBase> clone(on_a.GetFunction()->Clone());
    EXPECT_TRUE(clone->Equals(on_a.GetFunction()));
    EXPECT_EQ(clone->GetObject(), &a);
}

} // namespace

#include "game_utils/actionscript/as_selftest.h"
#include "utils/test/kuvo_test.h"

// Runs the four display self-tests directly, where 0 means a pass, and then through the registry,
// whose printed report is captured and searched for each name.
TEST(DisplayObjectSelfTest, DisplayListSelfTestsAreRegisteredAndPass)
{
    EXPECT_EQ(as::test::AnimationsTest(), 0);
    EXPECT_EQ(as::test::SheetTest(), 0);
    EXPECT_EQ(as::test::DisplayObjectContainerTest(), 0);
    EXPECT_EQ(as::test::EventDispatcherTest(), 0);
    as::test::TestEventDispacter fixture;
    fixture.DispatchEvent(CSmartPtr<as::Event>(new as::Event("test")));
    EXPECT_EQ(fixture.counter, 1);
    testing::internal::CaptureStdout();
    kuvo::test::RunAllTests();
    // Ends the capture before the checks below.
    const std::string report = testing::internal::GetCapturedStdout();
    for (const char* line : {"AnimationsTest [OK]\n", "SheetTest [OK]\n", "DisplayObjectContainerTest [OK]\n",
                             "EventDispatcherTest [OK]\n"}) {
        EXPECT_NE(report.find(line), std::string::npos) << line;
    }
}

// The twelve self-tests keep one order whichever of them this program links and registers first: here
// the sprite tree's and the tweens' come with the base library's.
TEST(DisplayObjectSelfTest, TheSelfTestsOfBothLibrariesStandInTheirFixedOrder)
{
    const std::vector<std::string> order = {
        "AnimationsTest",      "SheetTest",         "DisplayObjectContainerTest",
        "EventDispatcherTest", "VectorTest",        "CInterpolator_Test",
        "GTween_Test",         "CFunctionPtr_Test", "IGenericFunctionPtr_Test",
        "AnyCast_Test",        "Easing_Test",       "CSafeArray_Test"};
    std::vector<size_t> places;
    for (const kuvo::test::TestEntry& test : kuvo::test::GetRegisteredTests()) {
        // Each registered test becomes its index in the fixed list: SheetTest gives 1, VectorTest
        // 4. A name that is not listed gives 12, the list's size, and so passes only behind the
        // listed ones.
        places.push_back(
            static_cast<size_t>(std::find(order.begin(), order.end(), test.name) - order.begin()));
    }
    // Gaps are allowed, so a program that links only some of the tests still passes: 0, 1, 4 is
    // sorted, 1, 0, 4 is not.
    EXPECT_TRUE(std::is_sorted(places.begin(), places.end()));
    // Five is one more than the four display self-tests, so at least one entry beyond those has to
    // be registered.
    EXPECT_GE(places.size(), 5u);
}
