/*
 * Plays animations that are grids of equal frames on one texture by moving a sprite's source
 * rectangle. The sprite holds a pointer to a list of animations, Play picks one by name, and
 * Update turns elapsed time into frames, wraps, stops or hands over to a next animation, and then
 * sets the rectangle. The current frame can also place sibling sprites and supply hotspots, and
 * those tests follow the same path.
 */
#include "game_utils/actionscript/sprite.h"

#include <gtest/gtest.h>
#include <vector>

namespace {

using as::RectAnimation;
using as::Sprite;

// Frames are 10 by 10 with four to a row, so the expected rectangles are easy to work out: frame 3
// starts at x 30, and frame 6 at x 20, y 10.
RectAnimation Strip(const std::string& name, int frames, bool loop, float wait = 0.1f)
{
    RectAnimation animation;
    animation.name = name;
    animation.frame_count = frames;
    animation.frame_width = 10;
    animation.frame_height = 10;
    animation.frames_per_row = 4;
    animation.frame_wait = wait;
    animation.loop = loop;
    return animation;
}

TEST(RectAnimationFrames, FrameRectWalksTheGrid)
{
    RectAnimation animation;
    animation.frames_per_row = 3;
    animation.frame_width = 16;
    animation.frame_height = 24;
    animation.pos_x = 2;
    animation.pos_y = 4;
    animation.shrink_by_one_pixel = true;
    // Frame 7 with three to a row is column 1, row 2: x = 2 + 16 and y = 4 + 2 * 24. The shrink
    // takes one pixel off the size but leaves the step between frames at 16 and 24.
    const RectF rect = animation.GetFrameRect(7);
    EXPECT_EQ(rect.x, 18.0f);
    EXPECT_EQ(rect.y, 52.0f);
    EXPECT_EQ(rect.w, 15.0f);
    EXPECT_EQ(rect.h, 23.0f);
    // This helper is given no row length; frame 5 landing in column 1, row 1 fits four to a row.
    const RectF cell = as::GetGridFrameRect(5, 8.0f, 6.0f);
    EXPECT_EQ(cell.x, 8.0f);
    EXPECT_EQ(cell.y, 6.0f);
}

TEST(RectAnimationPlayback, SeveralFramesInOneUpdate)
{
    const std::vector<RectAnimation> list{Strip("run", 10, true)};
    Sprite sprite;
    sprite.SetRectAnimations(&list);
    sprite.PlayRectAnimation("run");
    // Three waits of 0.1 fit into 0.35 and the remaining 0.05 is kept for the next update.
    // Dropping it would make the animation run slow.
    sprite.Update(0.35f);
    EXPECT_EQ(sprite.current_frame, 3);
    EXPECT_NEAR(sprite.frame_time, 0.05f, 1e-6f);
    EXPECT_TRUE(sprite.frame_changed);
    ASSERT_TRUE(sprite.source_rect);
    EXPECT_EQ(sprite.source_rect->x, 30.0f);
}

TEST(RectAnimationPlayback, PlayOnceStopsOnItsLastFrame)
{
    const std::vector<RectAnimation> list{Strip("die", 4, false)};
    Sprite sprite;
    sprite.SetRectAnimations(&list);
    sprite.PlayRectAnimation("die");
    sprite.Update(0.3f);
    EXPECT_EQ(sprite.current_frame, 3);
    // Reaching the last frame is not the end: that frame is first shown for its full wait.
    EXPECT_FALSE(sprite.RectAnimationEnded());
    sprite.Update(0.1f);
    EXPECT_EQ(sprite.current_frame, 3);
    EXPECT_TRUE(sprite.RectAnimationEnded());
    EXPECT_FALSE(sprite.IsRectAnimationPlaying());
    sprite.Update(0.05f);
    // The end is reported for one update only, so code that waits for it has to ask after every
    // Update.
    EXPECT_FALSE(sprite.RectAnimationEnded());
}

TEST(RectAnimationPlayback, NextAnimationTakesOverAtItsFirstFrame)
{
    std::vector<RectAnimation> list{Strip("jump", 4, false), Strip("fall", 6, true)};
    list[0].next_animation = "fall";
    list[1].pos_y = 100;
    Sprite sprite;
    sprite.SetRectAnimations(&list);
    sprite.PlayRectAnimation("jump");
    sprite.Update(0.3f);
    sprite.Update(0.1f);
    EXPECT_EQ(sprite.GetRectAnimationName(), "fall");
    EXPECT_EQ(sprite.current_frame, 0);
    // The end of "jump" is still reported although "fall" is already playing, so a caller cannot
    // tell from this flag alone which animation is current.
    EXPECT_TRUE(sprite.RectAnimationEnded());
    EXPECT_EQ(sprite.source_rect->y, 100.0f);
}

TEST(RectAnimationPlayback, LoopWrapsAndPauseResumesWhereItStood)
{
    const std::vector<RectAnimation> list{Strip("spin", 4, true)};
    Sprite sprite;
    sprite.SetRectAnimations(&list);
    sprite.PlayRectAnimation("spin");
    sprite.Update(0.3f);
    sprite.Update(0.2f);
    // Half a second is five frames, and 5 wraps to 1 in a strip of 4.
    EXPECT_EQ(sprite.current_frame, 1);
    sprite.PauseRectAnimation();
    sprite.Update(1.0f);
    EXPECT_EQ(sprite.current_frame, 1);
    // Playing the paused animation again by name resumes it at frame 1; it does not start over.
    sprite.PlayRectAnimation("spin");
    EXPECT_EQ(sprite.current_frame, 1);
    sprite.PlayRectAnimation("absent"); // not in the list: keeps playing
    EXPECT_EQ(sprite.GetRectAnimationName(), "spin");
    EXPECT_TRUE(sprite.HasRectAnimation("spin"));
    EXPECT_FALSE(sprite.HasRectAnimation("absent"));
}

TEST(RectAnimationPlayback, SetAnimationFrameBeyondTheStrip)
{
    std::vector<RectAnimation> list{Strip("loop", 4, true), Strip("once", 4, false)};
    Sprite sprite;
    sprite.SetRectAnimations(&list);
    sprite.PlayRectAnimation("loop");
    // A frame beyond the strip is not wrapped when the animation loops: 6 stays 6 and its
    // rectangle lies in the second row, outside the four frames. An animation that plays once goes
    // to frame 0 instead.
    sprite.SetAnimationFrame(6);
    EXPECT_EQ(sprite.current_frame, 6);
    EXPECT_EQ(sprite.source_rect->x, 20.0f);
    EXPECT_EQ(sprite.source_rect->y, 10.0f);

    sprite.PlayRectAnimation("once");
    sprite.SetAnimationFrame(6);
    EXPECT_EQ(sprite.current_frame, 0);
}

// A wait of zero means a still picture. A loop that keeps taking the wait off the elapsed time
// would not end without this case.
TEST(RectAnimationPlayback, ZeroFrameWaitNeverAdvances)
{
    const std::vector<RectAnimation> list{Strip("still", 4, true, 0.0f)};
    Sprite sprite;
    sprite.SetRectAnimations(&list);
    sprite.PlayRectAnimation("still");
    sprite.Update(5.0f);
    EXPECT_EQ(sprite.current_frame, 0);
}

TEST(RectAnimationPlayback, FramesPlaceNamedSiblings)
{
    std::vector<RectAnimation> list{Strip("wave", 4, true)};
    as::ChildAnimation placement;
    placement.frame = 2;
    placement.sprite_name = "hand";
    placement.position_x = 5.0f;
    placement.alpha = 3.0f;
    placement.scale_x = 2.0f;
    // The list gets a copy, so the placement has to be filled in before this line.
    list[0].child_animations.push_back(placement);
    list[0].has_offset = true;
    list[0].offset_x = 4.0f;
    Sprite parent;
    auto* body = new Sprite();
    auto* hand = new Sprite();
    hand->name = "hand";
    parent.AddChild(body);
    parent.AddChild(hand);
    body->SetRectAnimations(&list);
    body->PlayRectAnimation("wave");
    // Only the body is updated, yet at frame 2 it finds its sibling by name through their parent
    // and moves it. Alpha 3 is limited to 1, while the scale of 2 is kept.
    body->Update(0.2f);
    EXPECT_EQ(hand->GetX(), 5.0f);
    EXPECT_EQ(hand->GetAlpha(), 1.0f);
    EXPECT_EQ(hand->GetScaleX(), 2.0f);
    EXPECT_EQ(body->centre_offset.x, 4.0f);
}

TEST(RectAnimationPlayback, HotspotOfTheCurrentFrame)
{
    std::vector<RectAnimation> list{Strip("aim", 4, true)};
    list[0].hotspot_tracks.push_back(as::HotspotTrack{"muzzle", {{1, 2}, {3, 4}}});
    Sprite sprite;
    sprite.centre_offset = as::Vec2(1.0f, 1.0f);
    // With no animation set, -1 is the answer for a hotspot that cannot be found, as it also is
    // for an unknown name or a frame the track does not cover.
    EXPECT_EQ(sprite.GetHotspot("muzzle").x, -1.0f);
    sprite.SetRectAnimations(&list);
    sprite.PlayRectAnimation("aim");
    sprite.Update(0.1f);
    // Frame 1 has the point (3, 4), and the centre offset of (1, 1) is taken off, which gives (2,
    // 3).
    EXPECT_EQ(sprite.GetHotspot("muzzle").x, 2.0f);
    EXPECT_EQ(sprite.GetHotspot("muzzle").y, 3.0f);
    sprite.Update(0.2f); // frame 3: beyond the track
    EXPECT_EQ(sprite.GetHotspot("muzzle").x, -1.0f);
    EXPECT_EQ(sprite.GetHotspot("absent").y, -1.0f);
}

} // namespace
