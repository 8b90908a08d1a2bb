// The teleporting effects: where the jump may land, who is told, and when teleportitis jumps; and the
// tints of electrocution and freezing.

#include "component_framework/killed_entity_sweep.h"
#include "component_framework/message_handler.h"
#include "component_updators/damage/damage_step.h"
#include "component_updators/explosions/game_effect_system.h"
#include "component_updators/explosions/game_effect_teleport.h"
#include "components/player/controls_component.h"
#include "components/sprites/sprite_component.h"
#include "damage_fixture.h"
#include "game_utils/actionscript/sprite.h"
#include "gameplay_utils/contexts/explosion_context.h"
#include "gameplay_utils/contexts/sprite_world_context.h"
#include "gameplay_utils/contexts/status_context.h"
#include "grid/path_finding/path_finding_grid.h"

#include <cmath>
#include <gtest/gtest.h>
#include <set>

namespace {

using Vec2f = kuvo::math::CVector2<float>;

// Keeps one entry for each message received, repeats included, so the list's size also shows an
// entity that was told twice. The target of the last message overwrites the earlier ones.
struct TeleportedProbe : public IMessageHandler<Message_Teleported>
{
    void HandleMessage(ZEF::Entity* entity, Message_Teleported* message) override
    {
        told.push_back(entity);
        to = message->to;
    }
    std::vector<ZEF::Entity*> told;
    Vec2f to;
};

// One loaded cell chunk (0, 0) to (512, 512) with its path nodes, all fully open unless a test closes some.
class GameEffectTeleportTest : public DamageFixture
{
protected:
    // The contexts are globals shared by the tests of the program, so each is put back to its
    // defaults before this test adds its own hooks. The path chunk has to be inserted before
    // SetNodes, which passes over coordinates that have no node.
    void SetUp() override
    {
        DamageFixture::SetUp();
        GetDamageContext().entities = mEntities.get();
        GetExplosionContext() = ExplosionContext();
        GetStatusContext() = StatusContext();
        // Reads mFrame anew on each call, so the increment in Tick is seen at once. The lambda
        // holds this fixture's address, which is why TearDown has to clear the context.
        GetSpriteWorldContext().frame = [this] { return mFrame; };
        mWorld->GetPathFindingGrid().InsertChunk(std::make_unique<grid::PathFindingNodeChunk>(0, 0));
        SetNodes(0, 0, 512, 512, grid::kOpenClearance, false);
        mEffects = std::make_unique<GameEffectSystem>(GetGlobalEventManager(), mEntities.get());
        mEffects->InitSelf();
    }
    // The hooks go first, because they refer to the fixture and to locals of a finished test body.
    // The effect system goes last, so it still exists while the base fixture tears down.
    void TearDown() override
    {
        GetSpriteWorldContext() = SpriteWorldContext();
        GetStatusContext() = StatusContext();
        GetExplosionContext() = ExplosionContext();
        DamageFixture::TearDown();
        mEffects.reset();
    }
    // Takes a rectangle in pixels and visits it node by node. Each call overwrites both the
    // clearance and the terrain flags, so where rectangles overlap the last call wins, and solid =
    // false also clears an earlier wall.
    void SetNodes(int32_t x0, int32_t y0, int32_t w, int32_t h, uint8_t clearance, bool solid)
    {
        for (int32_t y = y0; y < y0 + h; y += grid::kPathNodeSize) {
            for (int32_t x = x0; x < x0 + w; x += grid::kPathNodeSize) {
                if (grid::PathFindingNode* node = mWorld->GetPathFindingGrid().GetNodeAt(x, y)) {
                    grid::ExtrasOf(node).clearance.store(clearance);
                    node->terrain_flags.store(solid ? grid::kPathSolid : 0);
                }
            }
        }
    }
    // The effect sits on an entity of its own among the owner's children, added after those
    // already there. The buffer is handed over after the component is attached, so that the next
    // Tick works on it. Equal radii fix the length of the jump.
    GameEffectComponent* Effect(ZEF::Entity* owner, GAME_EFFECT::Enum kind, float radius_min,
                                float radius_max)
    {
        GameEffectComponent* c = GiveEffect(owner, kind);
        c->teleportation_radius_min = radius_min;
        c->teleportation_radius_max = radius_max;
        c->report_block_msg = false;
        HandBuffer<GameEffectComponent>(*mEffects);
        return c;
    }
    // The frame number moves on after the update, so the first Tick of a test still runs at the
    // starting frame.
    void Tick()
    {
        mEffects->Update(1.0f / 60.0f);
        ++mFrame;
    }
    static float Distance(const Vec2f& a, const Vec2f& b) { return std::hypot(a.x - b.x, a.y - b.y); }

    std::unique_ptr<GameEffectSystem> mEffects;
};

// With both radii at 200 only the direction is random. From (256, 256) each coordinate stays
// between 56 and 456, inside the one chunk, so no direction leads to unloaded cells.
TEST_F(GameEffectTeleportTest, ATeleportationJumpLandsOnTheRadiusAndTellsTheOwnerAndItsChildren)
{
    TeleportedProbe probe;
    const Vec2f origin(256.0f, 256.0f);
    ZEF::Entity* owner = Mortal(1.0f, "", origin);
    ZEF::Entity* arm = mEntities->CreateEntity();
    owner->AddChild(arm);
    GameEffectComponent* c = Effect(owner, GAME_EFFECT::TELEPORTATION, 200.0f, 200.0f);
    c->teleportation_probability = 0; // the draw is always below the count: a jump each chance
    Tick();
    EXPECT_NEAR(Distance(owner->GetPosition(), origin), 200.0f, 0.01f);
    EXPECT_EQ(c->teleportations_num, 1);
    EXPECT_EQ(c->mCounter, 0);
    // The owner, the arm and the effect entity itself, each once.
    EXPECT_EQ(probe.told.size(), 3u);
    EXPECT_EQ(std::set<ZEF::Entity*>(probe.told.begin(), probe.told.end()).count(arm), 1u);
    EXPECT_NEAR(probe.to.x, owner->GetPosition().x, 1e-3f);

    // After the first jump the minimum delay holds the next one back.
    c->teleportation_delay_min_frames = 5;
    // The counter was 0 after the first jump. Five ticks with a delay of 5 must leave the owner in
    // place, and the sixth must jump.
    const Vec2f first = owner->GetPosition();
    for (int32_t i = 0; i < 5; ++i) {
        Tick();
    }
    EXPECT_EQ(owner->GetPosition().x, first.x);
    Tick();
    EXPECT_EQ(c->teleportations_num, 2);
}

TEST_F(GameEffectTeleportTest, OnlyOpenNodesInLoadedCellsAwayFromPlayersAreTaken)
{
    // Open only in a band right of x 400 and below y 256; solid nodes inside it are refused too.
    SetNodes(0, 0, 512, 512, 3, false);
    // The three calls build on each other: clearance 3 everywhere, an open band from x 400, then
    // solid nodes from x 400 to 455 that keep the open clearance. What remains is x 456 to 511 and
    // y 256 to 511, the range asserted below.
    SetNodes(400, 256, 112, 256, grid::kOpenClearance, false);
    SetNodes(400, 256, 56, 256, grid::kOpenClearance, true);
    ZEF::Entity* owner = Mortal(1.0f, "", Vec2f(300.0f, 300.0f));
    GameEffectComponent* c = Effect(owner, GAME_EFFECT::TELEPORTATION, 150.0f, 400.0f);
    c->teleportation_probability = 0;
    c->teleportation_delay_min_frames = 0;
    // The start (300, 300) lies outside the allowed range, so the very first tick has to land a
    // jump. A later tick that finds no place leaves the owner in the range and passes as well.
    for (int32_t i = 0; i < 200; ++i) {
        Tick();
        const Vec2f p = owner->GetPosition();
        ASSERT_TRUE(p.x >= 456.0f && p.x < 512.0f && p.y >= 256.0f && p.y < 512.0f) << p.x << ", " << p.y;
    }
    EXPECT_GT(c->teleportations_num, 0);

    // A player standing in the band keeps a creature from landing there: it stays where it is.
    Mortal(1.0f, "player_unit", Vec2f(484.0f, 384.0f));
    SetNodes(400, 256, 112, 256, 3, false);
    // The open patch surrounds the player at (484, 384): its farthest corner, (440, 330), is about
    // 70 away. The radii of 150 to 400 do reach it from (300, 300), so it is the player that rules
    // it out.
    SetNodes(440, 330, 72, 100, grid::kOpenClearance, false);
    owner->SetPosition(Vec2f(300.0f, 300.0f));
    for (int32_t i = 0; i < 100; ++i) {
        Tick();
    }
    EXPECT_EQ(owner->GetPosition().x, 300.0f);
}

TEST_F(GameEffectTeleportTest, APlayerJumpsAlongItsAimAndIsFollowedByTheCameraAndTheFlash)
{
    std::vector<std::string> lines;
    std::vector<Vec2f> cameras;
    float flash = -1.0f;
    // These three hooks write to locals of this test by reference, so they must not be called once
    // the body has returned.
    GetStatusContext().log_line = [&](const std::string& key) { lines.push_back(key); };
    GetStatusContext().set_camera = [&](const Vec2f& at) { cameras.push_back(at); };
    GetStatusContext().set_flash = [&](float alpha) { flash = alpha; };
    const Vec2f origin(100.0f, 256.0f);
    ZEF::Entity* player = Mortal(1.0f, "player_unit", origin);
    auto* controls = new ControlsComponent();
    controls->mAimingVector = Vec2f(1.0f, 0.0f);
    mEntities->AddComponent(player, controls, true);
    GameEffectComponent* c = Effect(player, GAME_EFFECT::TELEPORTATION, 100.0f, 300.0f);
    // Calls the jump directly, past the system's probability and delay, and starts from the same
    // origin each time. The bound of 0.3927 radians is 22.5 degrees to either side of the aim
    // along +x.
    for (int32_t i = 0; i < 20; ++i) {
        player->SetPosition(origin);
        ASSERT_TRUE(TeleportEffectOwner(*mEntities, player, *c));
        const Vec2f d = player->GetPosition() - origin;
        EXPECT_LE(std::fabs(std::atan2(d.y, d.x)), 0.3927f) << i;
    }
    EXPECT_EQ(lines.size(), 20u);
    EXPECT_EQ(lines[0], "$log_teleported");
    ASSERT_EQ(cameras.size(), 20u);
    EXPECT_EQ(cameras.back().x, player->GetPosition().x);

    // The system's own jump flashes white and fades out within a fifth of a second.
    c->teleportation_probability = 0;
    c->teleportation_delay_min_frames = 0;
    player->SetPosition(origin);
    Tick();
    EXPECT_FLOAT_EQ(mEffects->GetTeleportFlash(), 1.0f);
    Tick();
    // One tick takes 5/60 off the full level, leaving about 0.917. The hook is expected to get the
    // square of that, about 0.840.
    EXPECT_NEAR(flash, (1.0f - 5.0f / 60.0f) * (1.0f - 5.0f / 60.0f), 1e-4f);
}

TEST_F(GameEffectTeleportTest, TeleportitisSoftensEachHitAndJumpsAtMostOncePerCooldown)
{
    GetExplosionContext().game_effects.teleportitis_cooldown_frames = 60;
    const Vec2f origin(256.0f, 256.0f);
    ZEF::Entity* owner = Mortal(100.0f, "", origin);
    GameEffectComponent* c = Effect(owner, GAME_EFFECT::TELEPORTITIS, 64.0f, 128.0f);
    // Returns the hit points lost in one hit of 10 projectile damage. TakeDamage has its effect
    // before it returns, so the jump too is checked without a Tick in between.
    auto hurt = [&] {
        const float before = Model(owner)->hp;
        Damage hit = Hit(owner);
        hit.damage_by_type.projectile = 10.0f;
        TakeDamage(hit);
        return before - Model(owner)->hp;
    };
    // The damage model's own multiplier is included, so the factor 0.8 measures the effect alone:
    // with a multiplier of 1, a hit of 10 costs 8.
    const float whole = 10.0f * Model(owner)->damage_multipliers.projectile;
    EXPECT_NEAR(hurt(), whole * 0.8f, 1e-4f);
    const Vec2f landed = owner->GetPosition();
    EXPECT_GE(Distance(landed, origin), 64.0f);
    EXPECT_EQ(c->mCooldown, 60);
    Tick();
    // The second hit falls within the cooldown of 60 frames: it is softened just the same, but the
    // owner stays where it landed.
    EXPECT_NEAR(hurt(), whole * 0.8f, 1e-4f);
    EXPECT_EQ(owner->GetPosition().x, landed.x);
    EXPECT_EQ(c->teleportations_num, 1);
}

TEST_F(GameEffectTeleportTest, ShocksFlashTheHierarchyBlackAndFrostTurnsItBlueUntilTheEffectGoes)
{
    ZEF::Entity* owner = Mortal(1.0f);
    ZEF::Entity* arm = mEntities->CreateEntity();
    owner->AddChild(arm);
    as::Sprite body;
    as::Sprite hand;
    auto* body_sprite = new SpriteComponent();
    body_sprite->mSprite = &body;
    mEntities->AddComponent(owner, body_sprite, true);
    auto* hand_sprite = new SpriteComponent();
    hand_sprite->mSprite = &hand;
    mEntities->AddComponent(arm, hand_sprite, true);

    GameEffectComponent* shock = Effect(owner, GAME_EFFECT::ELECTROCUTION, 0.0f, 0.0f);
    // Outlasts the 20 ticks below, so the set gathers colours of a running effect only.
    shock->frames = 40;
    std::set<float> seen;
    for (int32_t i = 0; i < 20; ++i) {
        Tick();
        EXPECT_EQ(body.color[0], hand.color[0]) << i; // the whole hierarchy flashes together
        seen.insert(body.color[1]);
    }
    EXPECT_EQ(seen, (std::set<float>{0.0f, 1.0f}));
    // Child 0 is the arm and child 1 the effect's entity. Destroying it before its frames run out
    // must give the colour back at once, without another Tick.
    mEntities->DestroyEntity((*owner->mChildren)[1]);
    EXPECT_EQ(body.color[0], 1.0f);

    GameEffectComponent* frost = Effect(owner, GAME_EFFECT::FROZEN, 0.0f, 0.0f);
    frost->frames = 2;
    // Holds the registry's id instead of a pointer, since the entity is gone after the third Tick
    // and only the id can still be asked about.
    const uint32_t frost_entity = EntityRegistry::AddEntity(owner->mChildren->back());
    Tick();
    EXPECT_NEAR(body.color[0], 0.85f, 1e-5f);
    EXPECT_NEAR(body.color[1], 0.925f, 1e-5f);
    EXPECT_EQ(body.color[2], 1.0f);
    EXPECT_EQ(body_sprite->rect_animation, "default");
    Tick(); // the last frame starts from white again before this frame's step
    EXPECT_NEAR(hand.color[0], 0.85f, 1e-5f);
    Tick(); // the end: the effect's entity goes with its component, which must not be read again
    EXPECT_EQ(EntityRegistry::GetEntity(frost_entity), nullptr);
    ZEF::DestroyLeftoverKilledEntities(mEntities.get());
    EXPECT_EQ(hand.color[0], 1.0f);
    // The sprites are locals of this test while the components live on until teardown, so the
    // pointers are cleared before the sprites go out of scope.
    body_sprite->mSprite = nullptr;
    hand_sprite->mSprite = nullptr;
}

} // namespace
