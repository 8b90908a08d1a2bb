// Image animations of particle emitters: the points and frames read from a pair of images, the cache
// that shares them, and the in-place rebuild when a watched image changes.

#include "component_updators/sprites/particle_emitter_animation.h"
#include "support/log_capture.h"
#include "support/scratch_working_folder.h"
#include "zoru/image_file.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace {

// A cell that SaveImage writes and the image cache reads back as opaque (r, g, b).
uint32_t Pixel(uint32_t r, uint32_t g, uint32_t b)
{
    // Alpha takes the top byte, then red, green and blue: (0, 7, 200) gives 0xff0007c8. Each
    // argument must stay within 0 to 255, or it spills into the next channel.
    return 0xff000000u | r << 16 | g << 8 | b;
}

// One pixel that differs from the fill. The tests read its green value back as the frame number
// and its blue value as the point's weight.
struct Dot
{
    int x;
    int y;
    uint32_t green;
    uint32_t blue;
};

// Pixels without a dot keep blue at 0 and so make no point. Dots must lie inside the image, since
// the row-by-row index is not checked. A failed assertion here leaves only this helper, and the
// calling test goes on.
void WriteImage(const std::string& name, int w, int h, std::initializer_list<Dot> dots, uint32_t red = 0)
{
    kuvo::CArray2D<uint32_t> image(w, h);
    image.Fill(Pixel(red, 0, 0));
    for (const Dot& dot : dots) {
        image.GetData()[dot.x + dot.y * w] = Pixel(red, dot.green, dot.blue);
    }
    ASSERT_TRUE(zoru::SaveImage(name, image));
}

class ParticleEmitterAnimationTest : public LogCapture
{
protected:
    // The tests use bare file names, which resolve against the working folder this member sets up.
    ScratchWorkingFolder mFolder{"particle_emitter_animation"};
};

TEST_F(ParticleEmitterAnimationTest, PointsComeFromBluePixelsSortedIntoFrames)
{
    WriteImage("one.png", 3, 2, {{2, 1, 7, 200}});
    const ParticleEmitter_Animation one("one.png", "");
    ASSERT_TRUE(one.loaded);
    ASSERT_EQ(one.points.size(), 1u);
    // Positions are measured from the image's centre: pixel (2, 1) of a 3 x 2 image gives 2 - 1.5
    // = 0.5 and 1 - 1 = 0.
    EXPECT_EQ(one.points[0].x, 0.5f);
    EXPECT_EQ(one.points[0].y, 0.0f);
    EXPECT_EQ(one.points[0].weight, 200);
    EXPECT_EQ(one.points[0].frame, 7);
    EXPECT_EQ(one.points[0].color, 0u);
    ASSERT_EQ(one.frames.size(), 1u);
    EXPECT_EQ(one.frames[0].frame, 7);
    EXPECT_EQ(one.frames[0].first, 0);
    EXPECT_EQ(one.frames[0].end, 1);
    EXPECT_EQ(one.last_frame, 7);

    // Frames 3, 1, 3: frame 2 gets no entry.
    WriteImage("gaps.png", 3, 1, {{0, 0, 3, 9}, {1, 0, 1, 9}, {2, 0, 3, 9}});
    const ParticleEmitter_Animation gaps("gaps.png", "");
    // After sorting, the single point of frame 1 comes first and the two of frame 3 follow. Since
    // end is exclusive, the ranges are 0 to 1 and 1 to 3.
    ASSERT_EQ(gaps.frames.size(), 2u);
    EXPECT_EQ(gaps.frames[0].frame, 1);
    EXPECT_EQ(gaps.frames[0].end, 1);
    EXPECT_EQ(gaps.frames[1].frame, 3);
    EXPECT_EQ(gaps.frames[1].first, 1);
    EXPECT_EQ(gaps.frames[1].end, 3);
    EXPECT_EQ(gaps.last_frame, 3);

    WriteImage("empty.png", 2, 2, {});
    const ParticleEmitter_Animation empty("empty.png", "");
    EXPECT_TRUE(empty.loaded);
    EXPECT_TRUE(empty.points.empty());
    // An image without points still counts as loaded, and -1 keeps it apart from an animation
    // whose only frame is 0.
    EXPECT_EQ(empty.last_frame, -1);
}

TEST_F(ParticleEmitterAnimationTest, ColoursComeFromTheColoursImageWithinItsBounds)
{
    WriteImage("frames.png", 4, 1, {{0, 0, 0, 50}, {3, 0, 0, 50}});
    // Smaller than the frames: the second point lies outside it and gets no colour.
    WriteImage("colors.png", 2, 1, {{0, 0, 0, 0}}, 255);
    const ParticleEmitter_Animation animation("frames.png", "colors.png");
    ASSERT_EQ(animation.points.size(), 2u);
    // The colours image is filled with red 255, which reads back as opaque red. A point without a
    // colour has 0 throughout, alpha included.
    EXPECT_EQ(animation.points[0].color, 0xffff0000u);
    EXPECT_EQ(animation.points[1].color, 0u);
}

TEST_F(ParticleEmitterAnimationTest, CacheSharesOneAnimationPerPairAndKeepsNoMissingImage)
{
    WriteImage("a.png", 2, 2, {{0, 0, 0, 10}});
    WriteImage("c.png", 2, 2, {});
    ParticleEmitter_AnimationCache cache;
    ParticleEmitter_Animation* plain = cache.GetAnimation("a.png", "");
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(cache.GetAnimation("a.png", ""), plain);
    EXPECT_NE(cache.GetAnimation("a.png", "c.png"), plain);
    EXPECT_EQ(cache.GetAnimation("missing.png", ""), nullptr);
    // Asking twice shows that the first failure left no entry behind that a later call would
    // return.
    EXPECT_EQ(cache.GetAnimation("missing.png", ""), nullptr);
    // Only loaded pairs are watched.
    EXPECT_EQ(cache.GetWatchedFiles(), (std::vector<std::string>{"a.png", "c.png"}));
}

TEST_F(ParticleEmitterAnimationTest, ChangedImageRebuildsEveryCachedAnimationInPlace)
{
    WriteImage("walk.png", 2, 1, {{0, 0, 0, 10}});
    WriteImage("other.png", 2, 1, {{1, 0, 4, 10}});
    ParticleEmitter_AnimationCache cache;
    ParticleEmitter_Animation* walk = cache.GetAnimation("walk.png", "");
    ParticleEmitter_Animation* other = cache.GetAnimation("other.png", "");
    ASSERT_NE(walk, nullptr);
    ASSERT_EQ(walk->last_frame, 0);

    WriteImage("walk.png", 2, 1, {{0, 0, 0, 10}, {1, 0, 5, 10}});
    // The time is moved on by five seconds so that the change shows even if both writes fall
    // within one tick of the file system's clock.
    const auto later = std::filesystem::last_write_time("walk.png") + std::chrono::seconds(5);
    std::filesystem::last_write_time("walk.png", later);
    // The watcher looks only once its 0.1 s have passed.
    cache.Poll(0.05f);
    EXPECT_EQ(walk->last_frame, 0);
    // 0.05 and 0.06 add up to 0.11 s, which passes the watcher's interval.
    cache.Poll(0.06f);
    // The address must survive the rebuild, because holders of the pointer, such as walk here, are
    // not told about the reload.
    EXPECT_EQ(cache.GetAnimation("walk.png", ""), walk);
    EXPECT_EQ(walk->last_frame, 5);
    EXPECT_EQ(walk->points.size(), 2u);
    EXPECT_EQ(other->last_frame, 4);
    EXPECT_NE(TakeLog().find("Reloading image based animations 'walk.png'"), std::string::npos);
}

} // namespace
