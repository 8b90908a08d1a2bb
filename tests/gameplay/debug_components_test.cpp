// The developers' components: the message logger's lines, the fading box and its end, the mouse
// follower.
#include "component_framework/entity_manager_templates.h"
#include "component_updators/debug/debug_component_systems.h"
#include "physics/ray_casts/cell_raytracer.h"
#include "support/global_entity_test.h"
#include "support/log_capture.h"

#include <gtest/gtest.h>

namespace {

// Alpha sits in the top byte of the colour and a step takes one from it, so 0x80FF0000 becomes
// 0x7FFF0000 with the other three bytes untouched.
TEST(DebugSpatialVisualizer, EachUpdateLowersTheAlphaByteByOne)
{
    EXPECT_EQ(FadeDebugBoxColor(0xFFFFFFFFu, 1.0f / 60.0f), 0xFEFFFFFFu);
    EXPECT_EQ(FadeDebugBoxColor(0x80FF0000u, 1.0f / 60.0f), 0x7FFF0000u);
    bool faded_out = false;
    // The flag tells whether alpha was already zero on entry, not whether it has just reached
    // zero: 0x00 reports true, while 0x01, which drops to 0x00, still reports false. Both calls
    // share one variable, so the second also shows that the function writes false over an earlier
    // true.
    FadeDebugBoxColor(0x00FFFFFFu, 1.0f / 60.0f, &faded_out);
    EXPECT_TRUE(faded_out);
    FadeDebugBoxColor(0x01FFFFFFu, 1.0f / 60.0f, &faded_out);
    EXPECT_FALSE(faded_out);
}

class DebugComponentsTest : public GlobalEntityTest
{
protected:
    // The context is global, and a test may leave a lambda in it that refers to its own local
    // raytracer. That local is gone once the test body ends, so the context goes back to its
    // defaults here before a later test can call it.
    void TearDown() override
    {
        GetDebugComponentsContext() = DebugComponentsContext{};
        GlobalEntityTest::TearDown();
    }
};

TEST_F(DebugComponentsTest, AnOpaqueBoxDiesOnItsTwoHundredFiftySixthUpdate)
{
    DebugSpatialVisualizerSystem system(GetGlobalEventManager(), mManager);
    ZEF::Entity* entity = NewEntity();
    auto* box = AddNewComponent<DebugSpatialVisualizerComponent>(entity);
    system.UpdateComponent(entity, box);
    EXPECT_EQ(box->color >> 24, 254u);
    // The first update has taken alpha from 255 to 254. This loop runs updates 2 to 255, the last
    // of which leaves alpha at 0 with the entity still alive; the 256th finds it at 0 and kills
    // the entity.
    for (int update = 2; update < 256; ++update) {
        system.UpdateComponent(entity, box);
        ASSERT_FALSE(entity->IsKilled()) << update;
    }
    system.UpdateComponent(entity, box);
    EXPECT_TRUE(entity->IsKilled());
}

// The box is drawn among the debug lines in its colour with the lowered alpha.
TEST_F(DebugComponentsTest, TheBoxIsDrawnWithItsFadingAlpha)
{
    CellRaytracer raytracer(nullptr);
    raytracer.SetDebugDrawing(true);
    GetDebugComponentsContext().raytracer = [&raytracer] { return &raytracer; };
    DebugSpatialVisualizerSystem system(GetGlobalEventManager(), mManager);
    ZEF::Entity* entity = NewEntity();
    auto* box = AddNewComponent<DebugSpatialVisualizerComponent>(entity);
    // The low byte is red and the third byte up is blue, so this value draws as pure blue. The
    // update lowers alpha from 128 to 127 before it draws, hence 127/255 below.
    box->color = 0x80FF0000u;
    system.UpdateComponent(entity, box);
    const std::vector<DebugLine> lines = raytracer.TakeDebugLines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_FLOAT_EQ(lines[0].b, 1.0f);
    EXPECT_FLOAT_EQ(lines[0].r, 0.0f);
    EXPECT_FLOAT_EQ(lines[0].a, 127.0f / 255.0f);
}

TEST_F(DebugComponentsTest, AFollowerStandsAtTheMouse)
{
    GetDebugComponentsContext().mouse_world = [] { return kuvo::math::CVector2<float>(320.0f, -48.0f); };
    DebugFollowMouseSystem system(GetGlobalEventManager(), mManager);
    ZEF::Entity* entity = NewEntity();
    auto* follow = AddNewComponent<DebugFollowMouseComponent>(entity);
    system.UpdateComponent(entity, follow);
    EXPECT_FLOAT_EQ(entity->GetPosition().x, 320.0f);
    EXPECT_FLOAT_EQ(entity->GetPosition().y, -48.0f);
}

class DebugLogMessagesTest : public LogCapture
{
};

TEST_F(DebugLogMessagesTest, ListedMessagesPrintTheirNameAndOthersNothing)
{
    InitEntitySystem(false);
    ZEF::EntityManager* manager = GetGlobalEntityManager();
    DebugLogMessagesSystem system(GetGlobalEventManager(), manager);
    system.InitSelf();
    ZEF::Entity* entity = manager->CreateEntity();
    auto* component = new DebugLogMessagesComponent();
    component->SetEnabledRaw(false);
    manager->AddComponent(entity, component, false);
    // A system made by hand gets its buffer from the test, not from the system manager.
    system.SetComponentBuffer(manager->GetComponentBuffer(GetComponentTypeId<DebugLogMessagesComponent>()));
    // Throws away what the setup logged, so the searches below see just the lines caused by the
    // messages.
    TakeLog();
    Message_Shot shot;
    manager->SendMessageToEntityAndChildren(entity, &shot);
    manager->SendMessageToEntityAndChildren(entity, &shot);
    Message_Kick kick;
    manager->SendMessageToEntityAndChildren(entity, &kick);
    // Logging watches a message without consuming it.
    EXPECT_FALSE(shot.mHandled);
    const std::string log = TakeLog();
    EXPECT_NE(log.find("Message: Message_Shot\n"), std::string::npos) << log;
    // The line is one piece on the error logger, so the second shot's, equal to the first, is dropped;
    // the kick has no route.
    EXPECT_EQ(log.find("Message: "), log.rfind("Message: ")) << log;
    EXPECT_EQ(log.find("Message_Kick"), std::string::npos) << log;
    manager->DestroyEntity(entity);
}

} // namespace
