// Teleports: collection from the hit box, the wait for six ready frames, the move, the log lines, the
// protection of a collected player and the white flash.

#include "component_updators/explosions/game_effect_system.h"
#include "component_updators/status/teleport_system.h"
#include "components/explosions/game_effect_component.h"
#include "components/projectiles/hitbox_component.h"
#include "gameplay_utils/contexts/status_context.h"
#include "gameplay_utils/queries/game_effect_queries.h"
#include "physics_systems_fixture.h"

#include <gtest/gtest.h>

namespace {

using Vec2 = kuvo::math::CVector2<float>;

// Steps a TeleportSystem frame by frame and watches it through the status context, whose hooks
// answer whether a target is ready and record log keys and flash alphas in the fixture. Pad builds
// an entity with a teleport and a hit box and hands the component buffer to the system made in
// SetUp, while Traveller builds a tagged entity for the pad to collect. The tests then compare
// positions, the pad's state and the recorded calls after a chosen number of frames.
class TeleportTest : public PhysicsSystemsFixture
{
protected:
    void SetUp() override
    {
        PhysicsSystemsFixture::SetUp();
        GetStatusContext() = StatusContext();
        GetStatusContext().is_target_ready = [this](const Vec2&) { return mReady; };
        GetStatusContext().log_line = [this](const std::string& key) { mLines.push_back(key); };
        GetStatusContext().set_flash = [this](float alpha) { mFlash.push_back(alpha); };
        mSystem = std::make_unique<TeleportSystem>(GetGlobalEventManager(), mEntities.get());
        mSystem->InitSelf();
    }
    void TearDown() override
    {
        // The hooks capture this fixture, so they are removed before it is torn down.
        GetStatusContext() = StatusContext();
        PhysicsSystemsFixture::TearDown();
        mSystem.reset();
    }
    ZEF::Entity* Pad(const Vec2& at, const Vec2& target)
    {
        ZEF::Entity* pad = mEntities->CreateEntity();
        pad->SetPosition(at);
        auto* teleport = new TeleportComponent();
        teleport->target = target;
        mEntities->AddComponent(pad, teleport, true);
        auto* box = new HitboxComponent();
        mEntities->AddComponent(pad, box, true);
        HandBuffer<TeleportComponent>(*mSystem);
        return pad;
    }
    ZEF::Entity* Traveller(const Vec2& at, const std::string& tags)
    {
        ZEF::Entity* entity = mEntities->CreateEntity();
        entity->SetPosition(at);
        // The second tag is optional: when it is empty the entity is just "teleportable".
        for (const std::string& tag : {std::string("teleportable"), tags}) {
            if (!tag.empty()) {
                mEntities->AddTag(entity, tag);
            }
        }
        return entity;
    }
    TeleportComponent* Of(ZEF::Entity* pad) { return mEntities->GetFirstComponent<TeleportComponent>(pad); }
    void Frames(int32_t n)
    {
        for (int32_t i = 0; i < n; ++i) {
            mSystem->Update(1.0f / 60.0f);
        }
    }

    // The hook reads this at each call, so a test can flip it between frames.
    bool mReady = true;
    std::vector<std::string> mLines;
    std::vector<float> mFlash;
    std::unique_ptr<TeleportSystem> mSystem;
};

TEST_F(TeleportTest, APlayerTravelsOnTheSixthReadyFrameProtectedFromCollection)
{
    ZEF::Entity* pad = Pad({100.0f, 200.0f}, {0.0f, -100.0f});
    ZEF::Entity* player = Traveller({101.0f, 201.0f}, "player_unit");
    ZEF::Entity* rider = Traveller({100.0f, 200.0f}, "");
    player->AddChild(rider); // only root entities travel
    Frames(1);
    EXPECT_EQ(Of(pad)->state, TeleportComponentState::TELEPORTING);
    EXPECT_EQ(Of(pad)->teleported_entities,
              (std::vector<unsigned int>{static_cast<unsigned int>(player->mId)}));
    GameEffectComponent* shield =
        GetGameEffectComponent(mEntities.get(), player, GAME_EFFECT::PROTECTION_ALL);
    ASSERT_NE(shield, nullptr);
    EXPECT_EQ(shield->frames, 120);
    EXPECT_FALSE(shield->report_block_msg);
    // That makes five ready frames, one short of the move, so the player still has its own y.
    Frames(4);
    EXPECT_EQ(player->GetPosition().y, 201.0f);
    pad->SetPosition({100.0f, 210.0f}); // the target follows the pad until the move
    Frames(1);
    // The landing point is the pad's present position plus the offset, (100, 210) + (0, -100) =
    // (100, 110). The player's distance of 1 px from the pad is not carried over.
    EXPECT_EQ(player->GetPosition().x, 100.0f);
    EXPECT_EQ(player->GetPosition().y, 110.0f);
    EXPECT_EQ(mLines, std::vector<std::string>{"$log_teleported"});
    EXPECT_EQ(Of(pad)->state, TeleportComponentState::READY); // the camera of the test sees everything
}

TEST_F(TeleportTest, WaitingCountsOnlyReadyFramesAndAnAbsoluteAxisIsTheWorlds)
{
    ZEF::Entity* pad = Pad({100.0f, 200.0f}, {500.0f, -100.0f});
    // Only x becomes a world coordinate: the crate ends at 500 and not at 100 + 500 = 600, while y
    // stays relative, 200 - 100 = 100.
    Of(pad)->target_x_is_absolute_position = true;
    ZEF::Entity* crate = Traveller({100.0f, 200.0f}, "");
    GetPhysicsContext().has_camera = true;
    GetPhysicsContext().camera_x = 0.0f;
    GetPhysicsContext().camera_w = 10.0f; // the crate is out of view at collection
    GetPhysicsContext().camera_h = 10.0f;
    Frames(3);
    mReady = false;
    // Unready frames pause the count without resetting it. With 3 ready frames before and 2 after,
    // five are counted and the next one moves the crate; after a reset it would still be waiting.
    Frames(10);
    mReady = true;
    Frames(2);
    EXPECT_EQ(crate->GetPosition().x, 100.0f);
    Frames(1);
    EXPECT_EQ(crate->GetPosition().x, 500.0f);
    EXPECT_EQ(crate->GetPosition().y, 100.0f);
    EXPECT_EQ(mLines, std::vector<std::string>{"$log_teleported_something"});
}

// A developer following teleports gets a green marker, for good, where each move set down; a game
// without the switch marks nothing.
TEST_F(TeleportTest, WithTheDebugSwitchEachMoveLeavesAGreenMarkerAtTheTarget)
{
    struct Mark
    {
        Vec2 at;
        std::string text;
        float r, g, b;
    };
    std::vector<Mark> marks;
    // The hook refers to a local vector and stays in the context until TearDown, so the system
    // must not be updated after the test body ends.
    GetStatusContext().debug_mark = [&marks](const Vec2& at, const std::string& text, float r, float g,
                                             float b) {
        marks.push_back({at, text, r, g, b});
    };
    for (const bool debug : {false, true}) {
        marks.clear();
        GetStatusContext().tunables.debug_teleport = debug;
        ZEF::Entity* pad = Pad({100.0f, 200.0f}, {0.0f, -100.0f});
        Traveller({100.0f, 200.0f}, "player_unit");
        Frames(6);
        if (!debug) {
            EXPECT_TRUE(marks.empty());
        } else {
            ASSERT_EQ(marks.size(), 1u);
            EXPECT_EQ(marks[0].at.x, 100.0f);
            EXPECT_EQ(marks[0].at.y, 100.0f);
            EXPECT_EQ(marks[0].text, "");
            EXPECT_EQ(marks[0].r, 0.0f);
            EXPECT_EQ(marks[0].g, 1.0f);
            EXPECT_EQ(marks[0].b, 0.0f);
        }
        pad->Kill();
        // The second pass reuses the same system, so the first pass's pad and traveller must be
        // gone or they could add marks of their own.
        mEntities->DestroyAllEntities();
    }
}

TEST_F(TeleportTest, NothingMovedWritesNoLineAndTheFlashFadesWhenThePadDies)
{
    ZEF::Entity* pad = Pad({100.0f, 200.0f}, {0.0f, -100.0f});
    ZEF::Entity* crate = Traveller({100.0f, 200.0f}, "");
    Frames(2);
    crate->Kill();
    // These complete the six frames with the only collected entity dead: the pad still returns to
    // READY, but no line is logged.
    Frames(4);
    EXPECT_TRUE(mLines.empty());
    EXPECT_EQ(Of(pad)->state, TeleportComponentState::READY);

    Traveller({100.0f, 200.0f}, "");
    Frames(1);
    ASSERT_EQ(mFlash.back(), 1.0f);
    // The pad goes while the flash is at full strength, so the fade to zero has to come from the
    // system and not from the pad's component.
    mEntities->DestroyEntity(pad);
    ZEF::FlushDeferredComponentDeletes();
    Frames(30);
    EXPECT_EQ(mFlash.back(), 0.0f);
    EXPECT_EQ(mSystem->GetFlashAmount(), 0.0f);
}

} // namespace
