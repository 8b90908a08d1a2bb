/*
 * Checks the world frame's drawing order and the small formulas that feed its final pass. The
 * frame tests draw into a recording device, which collects quads, colour batches and blend calls
 * to compare afterwards, so no real graphics are needed. The fixture wires its sprites into the
 * layer set once, and the container's position serves as the camera for the whole frame. The
 * parameter tests call the formulas directly with values worked out by hand.
 */
#include "gameplay_utils/sprites/sprite_render_list.h"
#include "render/post_fx.h"
#include "render/world_frame.h"
#include "render_test_support.h"

#include <cmath>
#include <gtest/gtest.h>
#include <memory>

namespace {

using render::WorldFrameInput;

class WorldFrame : public ::testing::Test
{
protected:
    // The layer set only points at the fixture's members, so a test can change a sprite or the
    // list and the next DrawWorldFrame sees it.
    WorldFrame()
    {
        layers.sprite_container = &container;
        layers.background_container = &background_container;
        layers.special_background_container = &special;
        layers.render_list = &list;
        layers.top_layer = &top;
        // Differs from the zero position of the other layers, so a layer that took the camera can
        // be told from one that did not.
        container.xform.position = kuvo::math::CVector2<float>(40.0f, 25.0f);
        input.background.internal_height = 480.0f;
    }
    // A textured child of the layer, so that each layer draws one quad.
    void Fill(as::Sprite& layer)
    {
        auto* child = new as::Sprite();
        // The fixture keeps the fake texture, because the child sprite still uses it when the
        // layers are drawn after this call.
        textures.push_back(as_test::GiveTexture(*child, 4, 4));
        layer.AddChild(child);
    }

    as_test::TestPlatform platform;
    render_test::RecordingDevice device;
    as::Sprite container;
    as::Sprite background_container;
    as::Sprite special;
    as::Sprite top;
    SpriteRenderList list;
    render::WorldFrameLayers layers;
    WorldFrameInput input;
    render::PostFxFrame post_frame;
    std::vector<std::unique_ptr<as_test::FakeTexture>> textures;
};

TEST_F(WorldFrame, BackgroundOnlyStrictlyAboveTheDepthAndWhenSwitchedOn)
{
    struct Case
    {
        float camera_y;
        bool enabled;
        bool drawn;
    };
    // Smaller y is higher up. 512 is the first depth without a background and 511 still has one;
    // the last case is far above but switched off.
    const Case cases[] = {{512.0f, true, false}, {511.0f, true, true}, {-3000.0f, false, false}};
    for (const Case& c : cases) {
        input.camera_y = c.camera_y;
        input.draw_parallax_background = c.enabled;
        EXPECT_EQ(render::ShouldDrawBackground(input), c.drawn) << c.camera_y;
    }
}

TEST_F(WorldFrame, LayersDrawInOrderWithTheCameraAndBlendModeThree)
{
    render::BackgroundRenderer background(&device, 854, 427);
    for (as::Sprite* layer : {&background_container, &container, &special, &top}) {
        Fill(*layer);
    }
    as::Sprite listed;
    textures.push_back(as_test::GiveTexture(listed, 4, 4));
    list.Add(&listed, 0.5f);
    // An opaque colour makes the star layer visible; the test relies on it being the only one that
    // draws.
    background.GetState().layers[render::kBackgroundStarLayer].color = {1.0f, 1.0f, 1.0f, 1.0f};
    input.death_count = 7;
    input.camera_y = 511.0f;
    render::DrawWorldFrame(&device, nullptr, &background, layers, input, post_frame);
    // The stars are the only background layer with something to draw here.
    ASSERT_EQ(device.colour_batches.size(), 1u);
    // Seven deaths give seven stars of four vertices each, 28 in all.
    EXPECT_EQ(device.colour_batches[0].size(), 4u * 7u);
    EXPECT_FLOAT_EQ(background.GetState().camera_x, 40.0f);
    EXPECT_FLOAT_EQ(background.GetState().camera_y, 25.0f);
    // Background containers take the camera; the list draws inside it too.
    EXPECT_FLOAT_EQ(background_container.xform.position.x, 40.0f);
    EXPECT_FLOAT_EQ(special.xform.position.y, 25.0f);
    // One quad from each of the four filled layers and one from the listed sprite. The top layer's
    // is the last.
    ASSERT_EQ(device.one_set_quads.size(), 5u);
    EXPECT_FLOAT_EQ(device.one_set_quads[3][0].x, 40.0f);
    EXPECT_FLOAT_EQ(device.one_set_quads[4][0].x, 0.0f); // the top layer has no camera
    const std::vector<std::string> blend = {"PushBlendMode 3", "PopBlendMode"};
    // The comparison is exact, so the whole frame pushes and pops the blend mode just once.
    EXPECT_EQ(device.calls, blend);

    // The recorder adds up over frames; without this the first frame's stars would still be
    // counted below.
    device.colour_batches.clear();
    input.camera_y = 512.0f;
    input.intro_running = true;
    input.death_count = 9;
    render::DrawWorldFrame(&device, nullptr, &background, layers, input, post_frame);
    EXPECT_TRUE(device.colour_batches.empty());
    // With the camera at 512 and the intro running, the new death count of 9 does not reach the
    // background, which keeps its 7 stars.
    EXPECT_EQ(background.GetState().star_count, 7);
}

TEST(WorldFrameParams, LowHealthLevelAndStrength)
{
    EXPECT_FLOAT_EQ(render::LowHealthLevel({}, 0.25f), 0.0f);
    EXPECT_FLOAT_EQ(render::LowHealthLevel({0.25f, 4.0f}, 0.25f), 0.0f); // at the threshold: nothing
    EXPECT_FLOAT_EQ(render::LowHealthLevel({0.125f, 1.0f}, 0.25f), 0.5f);
    // The results fit one minus the lowest given value divided by the threshold: 1 - 0.125 / 0.25
    // = 0.5 above, and here 1 + 0.25 / 0.25 = 2, as a negative value pushes the level past 1.
    EXPECT_FLOAT_EQ(render::LowHealthLevel({0.2f, -0.25f}, 0.25f), 2.0f); // not clamped
    // The fourth root makes the effect strong early: a level of 0.5 already gives about 0.84. The
    // flag turns it off entirely.
    EXPECT_FLOAT_EQ(render::LowHealthStrength(0.5f, false), std::pow(0.5f, 0.25f));
    EXPECT_FLOAT_EQ(render::LowHealthStrength(0.5f, true), 0.0f);
    // sin(t) = 1 at t = pi / 2: the full strength.
    EXPECT_NEAR(render::LowHealthIndicator(1.0f, false, 3.14159265f / 8.0f, 4.0f), 1.0f, 1e-6f);
    EXPECT_FLOAT_EQ(render::LowHealthIndicator(1.0f, true, 3.14159265f / 8.0f, 4.0f), 0.0f);
}

TEST(WorldFrameParams, ColourCorrectionStepsToItsTargetWithoutPassingIt)
{
    // A step is 0.0025, so 0.999 would go to 1.0015 and is set to the target instead.
    EXPECT_FLOAT_EQ(render::StepTowards(0.999f, 1.0f), 1.0f);
    EXPECT_FLOAT_EQ(render::StepTowards(0.5f, 0.5f), 0.5f);
    EXPECT_FLOAT_EQ(render::StepTowards(0.5f, 0.0f), 0.4975f);
    // A value that ends short of its target stays short, however near: only passing it makes the target.
    EXPECT_EQ(render::StepTowards(0.5f, 0.502504f), 0.5f + 0.0025f);
    kuvo::CColorFloat current(0.0f, 1.0f, 1.0f, 1.0f);
    const kuvo::CColorFloat target(1.0f, 1.0f, 1.0f, 1.0f);
    int frames = 0;
    // The bound ends the loop if the colour never reaches its target; the frame count below then
    // fails.
    while (current.r != target.r && frames < 1000) {
        render::StepColorCorrection(current, target);
        ++frames;
    }
    // Summed in floats, the 400th step ends a little short of 1; the 401st passes it.
    EXPECT_EQ(frames, 401);
    // Green began at its target, and 401 steps have not moved it.
    EXPECT_FLOAT_EQ(current.g, 1.0f);
}

TEST(WorldFrameParams, DamageFlashPulsesWithThePlatformFrame)
{
    // At frame 0 the sine is 0, leaving 0.9 of the product of the other two arguments: 0.5 * 1 *
    // 0.9 = 0.45.
    EXPECT_FLOAT_EQ(render::DamageFlash(0, 0.5f, 1.0f), 0.45f);
    EXPECT_FLOAT_EQ(render::DamageFlash(0, 0.5f, 2.0f), 0.9f);
    // 94 / 60 is about 1.567, close to pi / 2, so this frame is near the top of the pulse, where
    // the factor is almost 1.
    EXPECT_NEAR(render::DamageFlash(94, 1.0f, 1.0f), 0.9f + 0.1f * std::sin(94.0f / 60.0f), 1e-6f);
}

} // namespace
