/*
 * Exercises sprites, texture sheets, child lists and event dispatch on small local objects, and
 * registers these checks together with the tween test. The registrations are namespace-scope
 * constants, so they are made during static initialisation, before a runner goes through the list.
 * Each check returns 0 on success and 1 at the first mismatch.
 */
#include "game_utils/actionscript/as_selftest.h"

#include "game_utils/actionscript/sprite.h"
#include "game_utils/actionscript/texture_sheet.h"
#include "game_utils/tween/tween_selftest.h"
#include "utils/test/kuvo_test.h"
#include "utils/xml/xml_parser.h"

#include <vector>

namespace as::test {

namespace {

const kuvo::test::TestRegistration gAnimationsTest(AnimationsTest, "AnimationsTest", __FILE__);
const kuvo::test::TestRegistration gSheetTest(SheetTest, "SheetTest", __FILE__);
const kuvo::test::TestRegistration gContainerTest(DisplayObjectContainerTest, "DisplayObjectContainerTest",
                                                  __FILE__);
const kuvo::test::TestRegistration gDispatcherTest(EventDispatcherTest, "EventDispatcherTest", __FILE__);
// This test comes from the tween header, so it is registered under that header's file constant
// instead of __FILE__.
const kuvo::test::TestRegistration gTweenTest(GTween_Test, "GTween_Test", kTweenSelfTestFile);

} // namespace

// A program that lists the self-tests (the game, the debug tests) names this function to the linker, so
// the registrations above are in its list whether or not it uses anything else of this file.
extern "C" void as_self_tests_linked() {}

TestEventDispacter::TestEventDispacter()
{
    AddEventListener("test", new EventListener(this, &TestEventDispacter::Update), false, 0);
}

void TestEventDispacter::Update(Event* /*event*/)
{
    ++counter;
}

int AnimationsTest()
{
    RectAnimation strip;
    strip.name = "walk";
    strip.frame_count = 4;
    strip.frame_width = 8;
    strip.frame_height = 8;
    strip.frames_per_row = 2;
    strip.frame_wait = 0.5f;
    const std::vector<RectAnimation> list{strip};
    Sprite sprite;
    sprite.SetRectAnimations(&list);
    sprite.PlayRectAnimation("walk");
    // 1.5 s at 0.5 s a frame reaches frame 3. With two frames a row that is column 1, row 1, hence
    // x = 8 and y = 8. These times are exact in binary, so rounding cannot shift the frame.
    sprite.Update(1.5f);
    if (sprite.current_frame != 3 || !sprite.source_rect || sprite.source_rect->x != 8.0f ||
        sprite.source_rect->y != 8.0f) {
        return 1;
    }
    // Another 0.5 s would be frame 4 of 4, so the strip must wrap to 0. The test never sets
    // looping and so relies on it being the default.
    sprite.Update(0.5f);
    return sprite.current_frame == 0 && !sprite.RectAnimationEnded() ? 0 : 1;
}

int SheetTest()
{
    kuvo::CXmlParser parser;
    parser.ParseText("<Sheets><TextureSheet name=\"s\"><Texture name=\"a\"/><Texture name=\"b\" x=\"2\"/>"
                     "</TextureSheet></Sheets>",
                     "SheetTest");
    TextureSheets sheets;
    ReadXmlNodeInto(parser.root, sheets);
    // Freed before the checks, so the sheets must hold their own copies of what was read.
    kuvo::CXmlNode::FreeNode(parser.root);
    if (sheets.sheets.size() != 1 || sheets.sheets[0].entries.size() != 2) {
        return 1;
    }
    const TextureSheetEntry& first = sheets.sheets[0].entries[0];
    const TextureSheetEntry& second = sheets.sheets[0].entries[1];
    return first.framerate == 30.0f && first.right == 1.0f && second.x == 2.0f ? 0 : 1;
}

int DisplayObjectContainerTest()
{
    DisplayObjectContainer first;
    DisplayObjectContainer second;
    DisplayObjectContainer a;
    DisplayObjectContainer b;
    first.AddChild(&a);
    first.AddChildAt(&b, 0);
    // The order is compared before BringToFront runs, as that call may change it.
    if (first.GetChildList() != std::vector<DisplayObjectContainer*>{&b, &a} || !first.BringToFront(&b)) {
        return 1;
    }
    second.AddChild(&a);
    // Adding a to second must also take it out of first. The result is stored now because the next
    // call empties first.
    const bool moved =
        first.GetChildList() == std::vector<DisplayObjectContainer*>{&b} && a.GetParent() == &second;
    first.RemoveAllChildren();
    return moved && first.GetChildList().empty() && b.GetParent() == nullptr ? 0 : 1;
}

int EventDispatcherTest()
{
    TestEventDispacter dispatcher;
    if (dispatcher.counter != 0) {
        return 1;
    }
    dispatcher.DispatchEvent(CSmartPtr<Event>(new Event("test")));
    // An event of another name must leave the counter at 1; a dispatcher that ignored names would
    // reach 2.
    dispatcher.DispatchEvent(CSmartPtr<Event>(new Event("other")));
    return dispatcher.counter == 1 ? 0 : 1;
}

} // namespace as::test
