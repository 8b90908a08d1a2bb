#pragma once
// The display list's entries in the self-tests (utils/test/kuvo_test.h), and the event-dispatcher
// fixture they use.

#include "game_utils/actionscript/event_dispatcher.h"

namespace as::test {

// A dispatcher that counts the "test" events reaching it.
class TestEventDispacter : public EventDispatcher
{
public:
    TestEventDispacter();
    ~TestEventDispacter() override = default;

    void Update(Event* event);

    int counter = 0;
};

// 0 when a sprite plays a rect animation strip through its frames, loops and ends as it should.
int AnimationsTest();
// 0 when a texture sheet read from XML gives its entries with their defaults.
int SheetTest();
// 0 when the child list keeps its order and every node in at most one list.
int DisplayObjectContainerTest();
// 0 when one dispatched "test" event raises the fixture's counter from 0 to 1.
int EventDispatcherTest();

} // namespace as::test
