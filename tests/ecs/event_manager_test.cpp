/*
 * Checks how an event manager delivers: first to the all-events list, then to the list of the
 * event's type, in order of registration, until a listener answers true. Listeners append a letter
 * to a string shared by the test, so one comparison shows both who was called and in which order.
 */
#include "component_framework/event_manager.h"

#include <gtest/gtest.h>
#include <string>

namespace {

// Appends its name to a shared trace and answers with its claim.
class TraceListener : public ZEF::IEventListener
{
public:
    // Keeps only the address of the trace, so the string must outlive the listener; the tests
    // declare it first.
    TraceListener(std::string* trace, char name, bool claims = false)
        : mTrace(trace), mName(name), mClaims(claims)
    {
    }
    bool HandleEvent(const ZEF::EntityEvent& /*event*/) override
    {
        *mTrace += mName;
        return mClaims;
    }

private:
    std::string* mTrace;
    char mName;
    bool mClaims;
};

ZEF::EntityEvent EventOfType(int32_t type)
{
    ZEF::EntityEvent event;
    event.type = type;
    return event;
}

TEST(EventManager, DeliveryStopsAtTheFirstListenerThatClaims)
{
    std::string trace;
    TraceListener a(&trace, 'A');
    TraceListener b(&trace, 'B', true);
    TraceListener c(&trace, 'C');
    ZEF::EventManager events;
    for (TraceListener* listener : {&a, &b, &c}) {
        events.AddListener(listener, 3);
    }
    EXPECT_TRUE(events.SendEvent(EventOfType(3)));
    EXPECT_EQ(trace, "AB");
}

TEST(EventManager, AllEventsListIsOfferedFirstAndCanStopDelivery)
{
    std::string trace;
    TraceListener typed(&trace, 'T');
    TraceListener watcher(&trace, 'W');
    TraceListener claimer(&trace, 'X', true);
    ZEF::EventManager events;
    events.AddListener(&typed, 4);
    events.AddListener(&watcher);
    EXPECT_FALSE(events.SendEvent(EventOfType(4)));
    // The watcher registered later but without a type, so its W still precedes the T.
    EXPECT_EQ(trace, "WT");
    // A type nobody registered for still reaches the all-events list, and nothing claims it.
    trace.clear();
    EXPECT_FALSE(events.SendEvent(EventOfType(9)));
    EXPECT_EQ(trace, "W");
    trace.clear();
    events.AddListener(&claimer);
    EXPECT_TRUE(events.SendEvent(EventOfType(4)));
    // X claims from the all-events list, which keeps the typed listener from hearing the event at
    // all.
    EXPECT_EQ(trace, "WX");
}

TEST(EventManager, RegistrationsAreCountedAndRemovedOneAtATimeKeepingOrder)
{
    std::string trace;
    TraceListener a(&trace, 'A');
    TraceListener b(&trace, 'B');
    TraceListener c(&trace, 'C');
    ZEF::EventManager events;
    events.AddListener(&a, 5);
    events.AddListener(&b, 5);
    events.AddListener(&c, 5);
    // A second registration of the same listener adds a second entry instead of being ignored.
    events.AddListener(&a, 5);
    events.SendEvent(EventOfType(5));
    EXPECT_EQ(trace, "ABCA");

    trace.clear();
    events.RemoveListener(&a, 5);
    events.RemoveListener(&b, 5);
    events.SendEvent(EventOfType(5));
    // Removing A takes out its first entry: A B C A becomes B C A, and removing B leaves C A.
    EXPECT_EQ(trace, "CA");

    // Removing from a type without a list, or a listener not in it, changes nothing.
    trace.clear();
    events.RemoveListener(&b, 5);
    events.RemoveListener(&a, 77);
    events.SendEvent(EventOfType(5));
    EXPECT_EQ(trace, "CA");

    trace.clear();
    events.Clear();
    EXPECT_FALSE(events.SendEvent(EventOfType(5)));
    EXPECT_EQ(trace, "");
}

} // namespace
