// The relic that ends the game: where a carried relic finds its pedestal, who sees the hint, and that
// the press runs the relic's script once and spends the relic.

#include "component_framework/component_buffer.h"
#include "component_framework/component_registry.h"
#include "component_framework/entity_manager_templates.h"
#include "component_framework/event_manager.h"
#include "component_updators/world_props/ending_mc_guffin_system.h"
#include "components/scripting/lua_component.h"
#include "gameplay_utils/contexts/item_context.h"
#include "support/log_capture.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace {

// Drives the system through the global item context. SetUp replaces the hint and script hooks with
// lambdas that record into mHints and mRuns, CarriedRelic and Spot lay out the relic and a
// pedestal, and Step runs one update. The hint hook's return value is the key press, so a test
// presses the key by setting mPressed.
class EndingRelicTest : public LogCapture
{
protected:
    void SetUp() override
    {
        LogCapture::SetUp();
        InitEntitySystem(false);
        mEntities = std::make_unique<ZEF::EntityManager>(GetGlobalEventManager());
        // The system is given a plain pointer to the entity manager, which is why TearDown resets
        // the system first.
        mSystem = std::make_unique<EndingMcGuffinSystem>(GetGlobalEventManager(), mEntities.get());
        mSystem->InitSelf();
        ItemContext& context = GetItemContext();
        // Start from an empty context, so that no hook set earlier stays in place beside the ones
        // installed here.
        context = ItemContext();
        context.interact_key_text = []() { return "[E]"; };
        // Joins key and parameter with a space, so the expected hint text shows both which key was
        // looked up and that the interact key text was passed in.
        context.translate_with_param = [](const std::string& key, const std::string& parameter) {
            return key + " " + parameter;
        };
        // The holder must be the relic's grandparent, the player, and not the inventory entity
        // between them.
        context.show_interaction_hint = [this](ZEF::Entity* holder, const std::string& text, bool while_open,
                                               const ItemHintColour&) {
            mHints.push_back(text);
            EXPECT_FALSE(while_open);
            EXPECT_EQ(holder, mHolder);
            return mPressed;
        };
        context.run_script_once = [this](ZEF::Entity* entity, LuaComponent* script) {
            mRuns.push_back(script);
            EXPECT_EQ(entity, mRelic);
            // The script runs while the relic still has its component.
            EXPECT_NE(mEntities->GetFirstComponent<EndingMcGuffinComponent>(entity), nullptr);
        };
    }
    void TearDown() override
    {
        // The hooks capture this fixture, and the context is global, so they must be gone before
        // the fixture is.
        GetItemContext() = ItemContext();
        // Entities go first and the deferred component deletes are flushed while the system and
        // the manager still exist.
        mEntities->DestroyAllEntities();
        ZEF::FlushDeferredComponentDeletes();
        mSystem.reset();
        mEntities.reset();
        LogCapture::TearDown();
    }
    // A player holding the relic in a quick inventory, the relic at (100, 100), with its two scripts.
    void CarriedRelic(bool carried = true)
    {
        mRelic = mEntities->CreateEntity();
        mRelic->SetPosition({100.0f, 100.0f});
        mEntities->AddComponent(mRelic, new EndingMcGuffinComponent(), true);
        // The order of adding matters: mFirstScript is the one expected to run as long as it is
        // enabled.
        mFirstScript = new LuaComponent();
        mEntities->AddComponent(mRelic, mFirstScript, true);
        mSecondScript = new LuaComponent();
        mEntities->AddComponent(mRelic, mSecondScript, true);
        // The test hands the buffer over itself, after the relic's component was added, so the
        // relic is already in it.
        mSystem->SetComponentBuffer(
            mEntities->GetComponentBuffer(GetComponentTypeId<EndingMcGuffinComponent>()));
        mHolder = mEntities->CreateEntity();
        // Here the holder exists but has no tie to the relic, which is left without a parent.
        if (!carried) {
            return;
        }
        // The chain is holder, quick inventory, relic, which makes mHolder the relic's
        // grandparent.
        ZEF::Entity* quick = mEntities->CreateEntity();
        mHolder->AddChild(quick);
        quick->AddChild(mRelic);
    }
    ZEF::Entity* Spot(float x, float y, const char* tag = kEndingSpotUnderground)
    {
        ZEF::Entity* spot = mEntities->CreateEntity();
        spot->SetPosition({x, y});
        mEntities->AddTag(spot, tag);
        return spot;
    }
    void Step()
    {
        // One frame at 60 per second. The flush after it completes component removals, so checks
        // and the next step see the settled state.
        mSystem->Update(1.0f / 60.0f);
        ZEF::FlushDeferredComponentDeletes();
    }

    std::unique_ptr<ZEF::EntityManager> mEntities;
    std::unique_ptr<EndingMcGuffinSystem> mSystem;
    ZEF::Entity* mRelic = nullptr;
    ZEF::Entity* mHolder = nullptr;
    LuaComponent* mFirstScript = nullptr;
    LuaComponent* mSecondScript = nullptr;
    bool mPressed = false;
    std::vector<std::string> mHints;
    std::vector<LuaComponent*> mRuns;
};

TEST_F(EndingRelicTest, APedestalIsInReachInsideAHalfOpenBoxOfSixteenPixels)
{
    struct Case
    {
        float dx, dy;
        const char* tag;
        bool in_reach;
    };
    // Offsets are pedestal minus relic. On each axis -16 is inside and 16 is outside. The case
    // (15.9, 15.9) lies about 22.5 pixels away, so a circle of radius 16 would reject it where the
    // box accepts it. The last case stands exactly on the relic and fails by its tag alone.
    const Case cases[] = {
        {16.0f, 0.0f, kEndingSpotUnderground, false},       {0.0f, 16.0f, kEndingSpotUnderground, false},
        {-16.0f, 0.0f, kEndingSpotUnderground, true},       {0.0f, -16.0f, kEndingSpotMountain, true},
        {15.9f, 15.9f, kEndingSpotMountain, true},          {-16.1f, 0.0f, kEndingSpotUnderground, false},
        {0.0f, 0.0f, "ending_relic_spot_elsewhere", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.dx) + ", " + std::to_string(c.dy) + " " + c.tag);
        CarriedRelic();
        ZEF::Entity* spot = Spot(100.0f + c.dx, 100.0f + c.dy, c.tag);
        // The count below must cover this case's step alone.
        mHints.clear();
        Step();
        EXPECT_EQ(mHints.size(), c.in_reach ? 1u : 0u);
        if (c.in_reach) {
            EXPECT_EQ(mHints[0], "$hint_endingmcguffin_use [E]");
        }
        // All cases put their relic at (100, 100), so a pedestal left over from a case in reach
        // would raise a hint in a later case that expects none.
        mEntities->DestroyEntity(spot);
        mEntities->DestroyEntity(mHolder);
        mEntities->DestroyEntity(mRelic);
    }
}

TEST_F(EndingRelicTest, ARelicLyingLooseOrHeldWithoutAGrandparentShowsNoHint)
{
    CarriedRelic(false);
    // The pedestal is at the relic's own position, so distance can't be what holds the hint back.
    Spot(100.0f, 100.0f);
    Step();
    // Now the relic has a parent but still no grandparent, which is not enough either.
    mHolder->AddChild(mRelic);
    Step();
    EXPECT_TRUE(mHints.empty());
    EXPECT_TRUE(mRuns.empty());
}

TEST_F(EndingRelicTest, ThePressRunsTheFirstScriptOnceAndSpendsTheRelic)
{
    CarriedRelic();
    // Ten pixels to the right, well inside the box.
    Spot(110.0f, 100.0f);
    Step();
    // Without a press the hint shows and nothing runs.
    EXPECT_EQ(mHints.size(), 1u);
    EXPECT_TRUE(mRuns.empty());
    mPressed = true;
    // The press is the answer to the hint, so this step records a second hint as well as the run.
    Step();
    ASSERT_EQ(mRuns.size(), 1u);
    EXPECT_EQ(mRuns[0], mFirstScript);
    EXPECT_EQ(mEntities->GetFirstComponent<EndingMcGuffinComponent>(mRelic), nullptr);
    // The key is still held, yet the spent relic adds neither a run nor a hint: the two hints come
    // from the first two steps.
    Step();
    EXPECT_EQ(mRuns.size(), 1u);
    EXPECT_EQ(mHints.size(), 2u);
}

TEST_F(EndingRelicTest, TheFirstEnabledScriptRunsAndARelicWithoutOneIsSpentAllTheSame)
{
    CarriedRelic();
    mFirstScript->SetEnabled(mRelic, false);
    Spot(100.0f, 90.0f);
    mPressed = true;
    Step();
    ASSERT_EQ(mRuns.size(), 1u);
    EXPECT_EQ(mRuns[0], mSecondScript);

    // A second relic at the same place, with the same pedestal and the key still held. The first
    // relic lost its component in the step above and takes no further part.
    CarriedRelic();
    mFirstScript->SetEnabled(mRelic, false);
    mSecondScript->SetEnabled(mRelic, false);
    Step();
    // The one run is still that of the first relic. This relic had no enabled script, and its
    // component is removed all the same.
    EXPECT_EQ(mRuns.size(), 1u);
    EXPECT_EQ(mEntities->GetFirstComponent<EndingMcGuffinComponent>(mRelic), nullptr);
}

} // namespace
