/*
 * Plays animations that move named child sprites frame by frame, and checks how their XML and
 * binary forms are read. A sprite is given a sheet of animations, PlayAnimation picks one by name
 * and applies its first frame, and Update then advances an updater that poses the children and
 * reports markers through a global callback. The format tests check what a reader keeps, drops or
 * refuses before playback can meet it.
 */
#include "as_test_support.h"
#include "game_utils/actionscript/animation.h"
#include "game_utils/actionscript/sprite.h"

#include <gtest/gtest.h>
#include <memory>

namespace {

using as::Animation;
using as::AnimationList;

// The list is filled from the tree and the tree is freed before the return, so the list must own
// copies of what it needs.
std::unique_ptr<AnimationList> ReadAnimations(const std::string& text)
{
    kuvo::CXmlParser parser;
    parser.ParseText(text, "test");
    auto list = std::make_unique<AnimationList>();
    as::ReadXmlNodeInto(parser.root, *list);
    kuvo::CXmlNode::FreeNode(parser.root);
    return list;
}

class PartAnimationPlayback : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // "wave" runs once and records the arm at frames 0 and 2 only, with a gap at frame 1 and
        // nothing after 2. One of its markers has no frame. "loop" has no parts and goes back to
        // frame 4.
        list = ReadAnimations("<Animations><Animation name=\"wave\" frameCount=\"10\" loopAt=\"-1\">"
                              "<Marker name=\"start\" frame=\"0\"/><Marker name=\"never\"/>"
                              "<Part name=\"arm\"><Frame index=\"0\" x=\"1\"/><Frame index=\"2\" x=\"3\""
                              " alpha=\"2\" scaleX=\"2\"/></Part>"
                              "</Animation>"
                              "<Animation name=\"loop\" frameCount=\"10\" loopAt=\"4\"/></Animations>");
        arm = new as::Sprite();
        arm->name = "arm";
        body.AddChild(arm);
        body.animation_sheet = &list->animations;
        as::SetAnimationMarkerCallback([this](const std::string& name) { markers.push_back(name); });
    }
    // The callback holds the address of this fixture and is set globally, so it has to be removed
    // before the fixture goes, or a later animation would call into a dead object.
    void TearDown() override { as::SetAnimationMarkerCallback(nullptr); }

    // Declared before the body, which points into it through animation_sheet, so it is destroyed
    // after the body.
    std::unique_ptr<AnimationList> list;
    as::Sprite body;
    as::Sprite* arm = nullptr;
    std::vector<std::string> markers;
};

TEST_F(PartAnimationPlayback, FramesWithoutARecordHideThePart)
{
    // Frame 0 is applied by PlayAnimation itself, before any Update: the arm is already placed and
    // the marker on frame 0 has fired. The marker without a frame stays silent.
    body.PlayAnimation("wave");
    EXPECT_EQ(arm->GetX(), 1.0f);
    EXPECT_TRUE(arm->visible);
    EXPECT_EQ(markers, std::vector<std::string>{"start"});
    body.Update(1.0f / 60.0f);
    EXPECT_FALSE(arm->visible);
    body.Update(1.0f / 60.0f);
    EXPECT_TRUE(arm->visible);
    EXPECT_EQ(arm->GetX(), 3.0f);
    // The record asks for an alpha of 2, which is limited to 1, while the scale of 2 goes through
    // unchanged.
    EXPECT_EQ(arm->GetAlpha(), 1.0f);
    EXPECT_EQ(arm->GetScaleX(), 2.0f);
    body.Update(1.0f / 60.0f);
    EXPECT_FALSE(arm->visible);
    EXPECT_TRUE(body.IsAnimationPlaying());
    // A whole second is 60 frames, far beyond the end. The animation must stop on frame 9, the
    // last of 10, and stay there on later updates.
    body.Update(1.0f);
    EXPECT_EQ(body.animation_updater->current_frame, 9);
    EXPECT_FALSE(body.IsAnimationPlaying());
    body.Update(1.0f);
    EXPECT_EQ(body.animation_updater->current_frame, 9);
}

TEST_F(PartAnimationPlayback, LoopAtRunsTheTailAgain)
{
    body.PlayAnimation("loop");
    body.animation_updater->frame_time = 0.25f; // exact in binary: no rounding at the frame edges
    std::vector<int> frames;
    for (int i = 0; i < 16; ++i) {
        body.Update(0.25f);
        frames.push_back(body.animation_updater->current_frame);
    }
    // The first pass runs through to 9 and the next step goes to 4 instead of 0. From then on the
    // cycle is the six frames 4 to 9.
    EXPECT_EQ(frames, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 4, 5, 6, 7, 8, 9, 4}));
    EXPECT_TRUE(body.IsAnimationPlaying());
}

// An unknown name ends the playback and leaves the updater null, so code reading it must check
// first. Rectangle animations differ: there an unknown name leaves the current one playing.
TEST_F(PartAnimationPlayback, UnknownNameDropsTheUpdater)
{
    body.PlayAnimation("wave");
    body.PlayAnimation("absent");
    EXPECT_EQ(body.animation_updater, nullptr);
}

TEST(PartAnimationFormat, IndexingKeepsTheLaterFrameAndRefusesNegativeIndices)
{
    const auto list = ReadAnimations("<Animations><Animation name=\"a\" frameCount=\"5\"><Part name=\"p\">"
                                     "<Frame index=\"4\" x=\"1\"/><Frame index=\"4\" x=\"2\"/>"
                                     "<Frame index=\"-1\" x=\"9\"/></Part></Animation></Animations>");
    ASSERT_EQ(list->animations.size(), 1u);
    const auto& frames = list->animations[0]->parts[0]->frames;
    // Frames are stored by index, so an index of 4 needs five slots, and the unrecorded ones are
    // null. Of two frames with the same index the later one stays, and the index -1 has no slot to
    // go to.
    ASSERT_EQ(frames.size(), 5u);
    EXPECT_EQ(frames[0], nullptr);
    EXPECT_EQ(frames[4]->x, 2.0f);
}

// loopAt must be below frameCount: 4 of 5 passes, 5 of 5 does not. A bad animation is dropped
// whole, not repaired, so playing it later is like playing an unknown name.
TEST(PartAnimationFormat, LoopAtOutsideTheFramesIsRefused)
{
    const auto list = ReadAnimations("<Animations><Animation name=\"ok\" frameCount=\"5\" loopAt=\"4\"/>"
                                     "<Animation name=\"past\" frameCount=\"5\" loopAt=\"5\"/>"
                                     "<Animation name=\"empty\" loopAt=\"0\"/>"
                                     "<Animation name=\"negative\" frameCount=\"-2\"/></Animations>");
    ASSERT_EQ(list->animations.size(), 1u);
    EXPECT_EQ(list->animations[0]->name, "ok");
}

TEST(PartAnimationFormat, BinaryFormSkipsEmptySlotsAndRoundTrips)
{
    auto list =
        ReadAnimations("<Animations><Animation name=\"a\" frameCount=\"3\" mask=\"m\">"
                       "<Marker name=\"hit\" frame=\"1\"/><Part name=\"p\"><Frame index=\"1\" visible=\"0\""
                       " rotation=\"0.5\"/></Part></Animation></Animations>");
    list->animations.push_back(nullptr);
    as::BinaryStream saver;
    list->SerializeBinary(saver);
    // The first field is the number of animations. It says 1 although the vector holds two
    // entries, because a null entry is not counted; counting it would make the reader expect an
    // animation that was not written.
    EXPECT_EQ(saver.GetBytes().substr(0, 4), std::string("\0\0\0\1", 4));

    AnimationList copy;
    as::BinaryStream loader(saver.GetBytes());
    copy.SerializeBinary(loader);
    EXPECT_FALSE(loader.HasFailed());
    ASSERT_EQ(copy.animations.size(), 1u);
    const Animation& a = *copy.animations[0];
    EXPECT_EQ(a.name, "a");
    EXPECT_EQ(a.mask, "m");
    EXPECT_EQ(a.markers[0]->frame, 1);
    // Two slots, from the highest index 1, and not the three of frameCount. Playback has to allow
    // for a frame number beyond this vector.
    ASSERT_EQ(a.parts[0]->frames.size(), 2u);
    EXPECT_FALSE(a.parts[0]->frames[1]->visible);
    EXPECT_EQ(a.parts[0]->frames[1]->rotation, 0.5f);
}

TEST(PartAnimationFormat, AbsurdBinaryCountsAreRefusedBeforeAllocating)
{
    // A count of 2147483647 with no data behind it. The list has to stay empty and the stream has
    // to report the failure.
    std::string bytes("\x7F\xFF\xFF\xFF", 4);
    AnimationList list;
    as::BinaryStream loader(bytes);
    list.SerializeBinary(loader);
    EXPECT_TRUE(loader.HasFailed());
    EXPECT_TRUE(list.animations.empty());

    // Read as signed this is -1, which would turn into a huge size if it were used as an unsigned
    // count.
    std::string negative("\xFF\xFF\xFF\xFF", 4);
    as::BinaryStream negative_loader(negative);
    list.SerializeBinary(negative_loader);
    EXPECT_TRUE(negative_loader.HasFailed());
}

} // namespace
