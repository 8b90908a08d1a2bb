// The damage model: the damage step (amounts by type, healing, invincibility, the two life-saving game
// effects), the contact gather (falls, damaging materials, water, body hits), the material lists, the
// per-frame update and the death (once, its sound, its ragdoll choice, the player's death).

#include "component_framework/message_handler.h"
#include "component_framework/message_types_combat.h"
#include "component_updators/damage/damage_model_system.h"
#include "component_updators/damage/damage_step.h"
#include "component_updators/damage/ragdoll_loader.h"
#include "component_updators/player/player_kick.h"
#include "components/damage/damage_model_component.h"
#include "components/explosions/game_effect_component.h"
#include "components/physics/inherit_transform_component.h"
#include "components/player/character_data_component.h"
#include "components/projectiles/hitbox_component.h"
#include "components/scripting/lua_component.h"
#include "components/sprites/sprite_component.h"
#include "components/status/status_effect_data_component.h"
#include "components/world_props/world_state_component.h"
#include "damage_fixture.h"
#include "gameplay_utils/contexts/damage_context.h"
#include "gameplay_utils/services/inherit_transform.h"
#include "gameplay_utils/tables/status_effect_table.h"
#include "physics/bridge/physics_bridge.h"
#include "physics/cell_bodies/cell_body_world.h"
#include "physics/rigid_bodies/box2d_converts.h"
#include "physics/rigid_bodies/physics_world.h"
#include "reflection/enum_tables.h"

#include <box2d/box2d.h>
#include <cmath>
#include <gtest/gtest.h>

namespace {

using Vec2 = kuvo::math::CVector2<float>;

class DamageModelTest : public DamageFixture
{
};

// Fire is set first, yet the projectile part is dealt first: the order is that of the damage step.
// Each type sends a message of its own, and 4 - 1 - 0.5 leaves 2.5.
TEST_F(DamageModelTest, TakeDamageAppliesEachTypeInTurnAndHealsUpToTheMaximum)
{
    ReceivedProbe received;
    ZEF::Entity* entity = Mortal(4.0f);
    Damage damage = Hit(entity);
    damage.damage_by_type.fire = 0.5f;
    damage.damage_by_type.projectile = 1.0f;
    TakeDamage(damage);
    EXPECT_EQ(received.descriptions, (std::vector<std::string>{"$damage_projectile", "$damage_fire"}));
    EXPECT_EQ(received.bits, (std::vector<int>{2, 16}));
    EXPECT_FLOAT_EQ(Model(entity)->hp, 2.5f);

    Damage heal = Hit(entity);
    // Healing is a negative amount: 2.5 becomes 2.9. From 3.9 the same 0.4 would reach 4.3 and
    // stops at the maximum of 4.
    heal.damage_by_type.healing = -0.4f;
    TakeDamage(heal);
    EXPECT_FLOAT_EQ(Model(entity)->hp, 2.9f);
    Model(entity)->hp = 3.9f;
    TakeDamage(heal);
    EXPECT_FLOAT_EQ(Model(entity)->hp, 4.0f);

    received.descriptions.clear();
    Damage nothing = Hit(entity);
    // Both signs are the wrong way round, healing above zero and melee below it. Such parts are
    // left out altogether, without a message or a change of hit points.
    nothing.damage_by_type.healing = 0.4f;
    nothing.damage_by_type.melee = -1.0f;
    TakeDamage(nothing);
    EXPECT_TRUE(received.descriptions.empty());
    EXPECT_FLOAT_EQ(Model(entity)->hp, 4.0f);
}

// The game effects a damage record carries land with its damage: once for a hit of two types, never for
// a hit a protection blocked or for an entity already dying. (A shot attaches its own before its damage
// arrives, whatever the damage does.)
TEST_F(DamageModelTest, AHitsGameEffectsLandOnlyWhenItsDamageDoes)
{
    struct Blocker : IMessageHandler<Message_DamageAboutToBeReceived>
    {
        void HandleMessage(ZEF::Entity* entity, Message_DamageAboutToBeReceived* message) override
        {
            if (entity == blocked) {
                // Setting the amount to 0 in the message that goes out before the damage is how a
                // protection blocks a hit.
                message->damage = 0.0f;
            }
        }
        void HandleMessage(Message_DamageAboutToBeReceived* /*message*/) override {}
        ZEF::Entity* blocked = nullptr;
    } blocker;
    const auto effects = [this](ZEF::Entity* entity) {
        int count = 0;
        // An entity that never had a child has no child list at all, so the pointer is tested
        // before the size.
        for (size_t i = 0; entity->mChildren && i < entity->mChildren->size(); ++i) {
            const auto* effect = mEntities->GetFirstComponent<GameEffectComponent>((*entity->mChildren)[i]);
            count += effect && effect->effect == GAME_EFFECT::WET ? 1 : 0;
        }
        return count;
    };
    ZEF::Entity* hit = Mortal(4.0f);
    ZEF::Entity* shielded = Mortal(4.0f);
    ZEF::Entity* dying = Mortal(4.0f);
    dying->Kill();
    blocker.blocked = shielded;
    for (ZEF::Entity* target : {hit, shielded, dying}) {
        Damage damage = Hit(target);
        // Two types make two damage steps from one record, so an effect attached at each step
        // would be counted twice.
        damage.damage_by_type.projectile = 1.0f;
        damage.damage_by_type.fire = 0.5f;
        // The leading comma gives the list an empty first entry, which must be passed over without
        // spoiling the path after it.
        damage.damage_game_effect_entities = ",data/entities/misc/effect_wet.xml";
        TakeDamage(damage);
    }
    EXPECT_EQ(effects(hit), 1);
    EXPECT_EQ(effects(shielded), 0) << "a blocked hit";
    EXPECT_EQ(effects(dying), 0);
    // A second hit with the same effect takes the one the entity has again instead of adding another.
    Damage again = Hit(hit);
    again.damage_by_type.projectile = 1.0f;
    again.damage_game_effect_entities = "data/entities/misc/effect_wet.xml";
    TakeDamage(again);
    EXPECT_EQ(effects(hit), 1) << "a second hit";
}

// The projectile multiplier turns 0.5 into 1, so 4 becomes 3. The melee multiplier of 0 has no say
// over a fall, which takes its full 0.5.
TEST_F(DamageModelTest, MultipliersScaleTypedDamageOnly)
{
    ZEF::Entity* entity = Mortal(4.0f);
    DamageModelComponent* model = Model(entity);
    model->damage_multipliers.projectile = 2.0f;
    TakeDamage_Impl(entity, model, 0.5f, "$damage_projectile", damage_bits::kProjectile, Hit(entity));
    EXPECT_FLOAT_EQ(model->hp, 3.0f);
    model->damage_multipliers.melee = 0.0f;
    TakeDamage_Impl(entity, model, 0.5f, "$damage_fall", damage_bits::kFall, Hit(entity));
    EXPECT_FLOAT_EQ(model->hp, 2.5f);
    // A multiplier belongs to a single type: for a mask of two bits there is none to return.
    EXPECT_EQ(DamageMultiplierFor(model->damage_multipliers, damage_bits::kMelee | damage_bits::kNearby),
              nullptr);
}

// A hit on an invincible entity is still reported, with an amount of 0, and still stamps the frame
// of the last damage. Only the hit points are spared.
TEST_F(DamageModelTest, InvincibilityFramesKeepHitPointsAndCountDown)
{
    ReceivedProbe received;
    ZEF::Entity* entity = Mortal(4.0f);
    DamageModelComponent* model = Model(entity);
    model->invincibility_frames = 3;
    Damage damage = Hit(entity);
    damage.damage_by_type.projectile = 1.0f;
    TakeDamage(damage);
    ASSERT_EQ(received.amounts.size(), 1u);
    EXPECT_EQ(received.amounts[0], 0.0f);
    EXPECT_FLOAT_EQ(model->hp, 4.0f);
    EXPECT_EQ(model->mLastDamageFrame, mFrame);
    // Four updates for three frames: the count must stop at 0 and not run below it.
    for (int i = 0; i < 4; ++i) {
        mSystem->Update(1.0f / 60.0f);
        ++mFrame;
    }
    EXPECT_EQ(model->invincibility_frames, 0);
}

// By the multiplier alone this hit would do 0.2 * 0.1 = 0.02. On a frozen body it does the full 2
// hit points instead, and the ice bit is added to the melee bit.
TEST_F(DamageModelTest, AMeleeHitShattersAFrozenCreatureWhateverItsMultiplier)
{
    ReceivedProbe received;
    std::vector<std::string> events;
    GetDamageContext().play_event_at = [&events](const std::string& name, float, float) {
        events.push_back(name);
    };
    ZEF::Entity* frozen = Mortal(2.0f);
    GiveEffect(frozen, GAME_EFFECT::FROZEN);
    Model(frozen)->damage_multipliers.melee = 0.1f;
    Damage hit = Hit(frozen);
    hit.damage_by_type.melee = 0.2f;
    TakeDamage(hit);
    ASSERT_EQ(received.amounts.size(), 1u);
    EXPECT_FLOAT_EQ(received.amounts[0], 2.0f);
    EXPECT_EQ(received.bits[0], static_cast<int>(damage_bits::kMelee | damage_bits::kIce));
    EXPECT_TRUE(frozen->IsKilled());
    EXPECT_EQ(events, std::vector<std::string>{"game_effect/frozen/damage"});
    // The sound of breaking ice takes the place of the usual melee sound; the two are not played
    // together.
    EXPECT_TRUE(std::find(mSounds.begin(), mSounds.end(), "damage/melee") == mSounds.end());
}

TEST_F(DamageModelTest, BloodSpritesPointAgainstTheImpulse)
{
    Damage damage;
    damage.ragdoll_impulse = Vec2(10.0f, 0.0f);
    const size_t before = mEntities->GetEntities().size();
    // An empty file name makes no entity, so creatures without a blood sprite add nothing to the
    // world.
    SpawnBloodSprite("", damage);
    EXPECT_EQ(mEntities->GetEntities().size(), before);
    SpawnBloodSprite("data/entities/props/target_dummy_bar.png", damage);
    ASSERT_EQ(mEntities->GetEntities().size(), before + 1);
    const kuvo::math::CMat22& rotation = mEntities->GetEntities().back()->GetTransform().rotation;
    // The impulse goes along +x, so the sprite should face about half a turn away, give or take a
    // random 0.2. The absolute value is needed because the angle jumps from +3.14 to -3.14 at just
    // that direction.
    EXPECT_NEAR(std::fabs(std::atan2(rotation.ex.y, rotation.ex.x)), 3.14159f, 0.21f);
}

// A hit's blood sprite lands where the hit struck and then moves with the creature's body sprite (the
// sprite tagged "character", here its second), mirrored creature or not.
TEST_F(DamageModelTest, ABloodSpriteMovesWithTheCreaturesBodySprite)
{
    ZEF::Entity* target = Mortal(100.0f);
    target->SetScale(Vec2(-1.0f, 1.0f));
    // An untagged sprite comes first, so taking the first one found would give index 0. The tagged
    // body sprite must be found as index 1.
    mEntities->AddComponent(target, new SpriteComponent(), true);
    auto* body = new SpriteComponent();
    body->AddTag("character");
    mEntities->AddComponent(target, body, true);
    Model(target)->blood_sprite_directional = "data/entities/props/target_dummy_bar.png";
    Damage hit = Hit(target);
    hit.damage_by_type.melee = 0.1f;
    hit.position = Vec2(103.0f, 95.0f);
    hit.ragdoll_impulse = Vec2(10.0f, 0.0f);
    TakeDamage(hit);
    ASSERT_NE(target->mChildren, nullptr);
    ZEF::Entity* blood = nullptr;
    for (ZEF::Entity* child : *target->mChildren) {
        // Of the children only the blood sprite follows a parent's transform, so that component
        // tells it apart.
        if (mEntities->GetFirstComponent<InheritTransformComponent>(child)) {
            blood = child;
        }
    }
    ASSERT_NE(blood, nullptr);
    auto* follow = mEntities->GetFirstComponent<InheritTransformComponent>(blood);
    EXPECT_EQ(follow->parent_sprite_id, 1);
    EXPECT_NEAR(blood->GetPosition().x, 103.0f, 1e-4f);
    EXPECT_NEAR(blood->GetPosition().y, 95.0f, 1e-4f);
    // The target moves 100 to the right, so the sprite must go from 103 to 203 and keep its
    // height. A mistake in handling the mirrored scale would show up as an offset on the wrong
    // side.
    target->SetPosition(Vec2(200.5f, 100.5f));
    ApplyInheritTransform(mEntities.get(), blood, follow);
    EXPECT_NEAR(blood->GetPosition().x, 203.0f, 1e-4f);
    EXPECT_NEAR(blood->GetPosition().y, 95.0f, 1e-4f);
}

TEST_F(DamageModelTest, SavingGraceLeavesOneShownPointAndRespawnSavesOnce)
{
    std::vector<std::string> log;
    GetDamageContext().game_log = [&log](const std::string& line) { log.push_back(line); };
    GetDamageContext().game_log_important = [&log](const std::string& title, const std::string& text) {
        log.push_back(title + "|" + text);
    };
    ZEF::Entity* graced = Mortal(4.0f);
    GiveEffect(graced, GAME_EFFECT::SAVING_GRACE);
    Damage big = Hit(graced);
    big.damage_by_type.melee = 10.0f;
    TakeDamage(big);
    // 0.04 hit points are shown to the player as 1, since shown numbers are 25 times the inner
    // ones: 0.04 * 25 = 1.
    EXPECT_FLOAT_EQ(Model(graced)->hp, 0.04f);
    EXPECT_FALSE(graced->IsKilled());

    ZEF::Entity* respawning = Mortal(4.0f);
    GameEffectComponent* respawn = GiveEffect(respawning, GAME_EFFECT::RESPAWN);
    Model(respawning)->hp = 1.0f;
    big.target = respawning;
    // The hit of 10 against 1 hit point would kill. The effect restores the full 4 instead and
    // counts its use.
    TakeDamage(big);
    EXPECT_FLOAT_EQ(Model(respawning)->hp, 4.0f);
    EXPECT_EQ(respawn->mCounter, 1);
    // With the use counted, the same hit now kills. The log must hold one line for each rescue and
    // none for this death.
    TakeDamage(big);
    EXPECT_TRUE(respawning->IsKilled());
    EXPECT_EQ(log, (std::vector<std::string>{"$log_gamefx_savinggrace",
                                             "$log_gamefx_respawn|$logdesc_gamefx_respawn"}));
}

// A fall is measured from the highest point reached since the ground was left. Here that is 95, so
// landing at 95 + 160 = 255 is a fall of 160 and costs 0.65; a fall of 70 costs nothing.
TEST_F(DamageModelTest, FallDamageCountsFromTheSecondLanding)
{
    struct Case
    {
        float drop;
        float expected;
    };
    for (const Case& test : {Case{160.0f, 0.65f}, Case{300.0f, 1.2f}, Case{70.0f, 0.0f}}) {
        ZEF::Entity* entity = Mortal(4.0f, "", Vec2(50.5f, 10.5f));
        auto* data = new CharacterDataComponent();
        mEntities->AddComponent(entity, data, true);
        DamageModelComponent* model = Model(entity);
        // One gather for each position: the fall is pieced together from what successive gathers
        // see, so the gathers in the air are needed as well as those on the ground.
        const auto at = [&](float y, bool ground) {
            entity->SetPosition(Vec2(50.5f, y));
            data->is_on_ground = ground;
            Gather(entity);
        };
        at(10.0f, true);
        at(10.0f, false);
        at(300.0f, true);
        EXPECT_EQ(model->mFallDamageThisFrame, 0.0f) << "the first fall is free";
        at(100.0f, false);
        at(100.0f - 5.0f, false);
        at(95.0f + test.drop, true);
        EXPECT_NEAR(model->mFallDamageThisFrame, test.expected, 1e-5f) << test.drop;
        // The gather only notes the damage; the component update deals it and clears the note, so
        // that one landing is not paid for twice.
        mSystem->UpdateComponent(entity, model);
        EXPECT_EQ(model->mFallDamageThisFrame, 0.0f);
        if (test.expected > 0.0f) {
            EXPECT_NEAR(model->hp, 4.0f - test.expected, 1e-5f);
        }
    }
}

// Four acid cells give 4 * 0.1 = 0.4, while three give nothing at all and not 0.3: below the
// minimum the contact does not count.
TEST_F(DamageModelTest, DamagingMaterialsCountFromTheMinimumCellCount)
{
    for (int cells : {3, 4}) {
        // Each case gets a column of its own, 160 and 180, so the acid of the first is out of the
        // second's reach.
        ZEF::Entity* entity = Mortal(4.0f, "", Vec2(100.5f + cells * 20.0f, 100.5f));
        const int32_t x = 100 + cells * 20;
        Fill(x, 95, 1, cells, "acid");
        Gather(entity);
        DamageModelComponent* model = Model(entity);
        ASSERT_EQ(model->mMaterialDamageThisFrame.size(), 1u);
        EXPECT_NEAR(model->mMaterialDamageThisFrame[0], cells == 4 ? 0.4f : 0.0f, 1e-6f) << cells;
    }
}

// A list of damaging materials has no length limit: the 65th collects as the first does.
TEST_F(DamageModelTest, EveryDamagingMaterialOfALongListCollects)
{
    ZEF::Entity* entity = Mortal(4.0f);
    DamageModelComponent* model = Model(entity);
    model->mDamageMaterials.clear();
    for (int32_t i = 0; i < 64; ++i) {
        model->mDamageMaterials.push_back(-1000 + i); // no cell is of these
    }
    model->mDamageMaterials.push_back(Material("acid"));
    // The three lists belong together by index, so all must have 65 entries; the acid's result is
    // looked for at index 64.
    model->mDamageMaterialsHowMuch.assign(65, 0.1f);
    model->mMaterialDamageThisFrame.assign(65, 0.0f);
    Fill(100, 95, 1, 4, "acid");
    Gather(entity);
    EXPECT_NEAR(model->mMaterialDamageThisFrame[64], 0.4f, 1e-6f);
}

// The box holds 5 * 17 = 85 cells. 52 of them liquid is a share of 0.612 and counts as being in
// water; 51 is exactly 0.6 and does not.
TEST_F(DamageModelTest, InWaterNeedsMoreThanSixTenthsLiquidAndLittleAir)
{
    for (int liquid : {52, 51}) {
        const int32_t x0 = liquid == 52 ? 98 : 198;
        ZEF::Entity* entity = Mortal(4.0f, "", Vec2(static_cast<float>(x0) + 2.5f, 112.5f));
        int placed = 0;
        for (int32_t y = 100; y <= 116; ++y) {
            for (int32_t x = x0; x < x0 + 5; ++x, ++placed) {
                // The first 11 cells stay empty, a share of about 0.13, which is little enough to
                // count as having no air. After the liquid the rest of the box is sand: 22 or 23
                // cells.
                if (placed < 11) {
                    continue;
                }
                mWorld->CreateCell(x, y, Material(placed < 11 + liquid ? "water" : "sand"), true);
            }
        }
        Gather(entity);
        DamageModelComponent* model = Model(entity);
        EXPECT_EQ(model->mTotalCells, 85);
        EXPECT_EQ(model->mLiquidCount, liquid);
        EXPECT_FALSE(model->mAirDoWeHave);
        EXPECT_EQ(model->mAirAreWeInWater, liquid == 52) << liquid;
    }
}

TEST_F(DamageModelTest, BodyHitsGrowWithTheSquareOfTheSpeedAboveFive)
{
    // Only the speed above 5 counts, squared and times the last argument: (7 - 5) * (7 - 5) * 2 =
    // 8. The first vector gives a direction alone; its length of 3 does not enter.
    EXPECT_FLOAT_EQ(PhysicsHitStrength(Vec2(0.0f, 3.0f), Vec2(0.0f, 7.0f), 2.0f), 8.0f);
    EXPECT_EQ(PhysicsHitStrength(Vec2(0.0f, 3.0f), Vec2(0.0f, 5.0f), 2.0f), 0.0f);
    // A body moving away from the entity gives a negative strength, which callers can tell from a
    // hit.
    EXPECT_LT(PhysicsHitStrength(Vec2(0.0f, -3.0f), Vec2(0.0f, 7.0f), 2.0f), 0.0f);
}

TEST_F(DamageModelTest, AMovingBodyPushesTheCharactersItTouchesButNotItsKickerForAWhile)
{
    // A wooden block beside two characters standing on one spot, flying off west: its cells in their
    // gather boxes push both west, until one of them kicks it; then it leaves the kicker alone for the
    // kick's grace and pushes the other on.
    grid::IntMap mask(4, 8);
    for (int32_t i = 0; i < 32; ++i) {
        mask.GetData()[i] = 1;
    }
    b2Body* block = mBodies->CreatePhysicsBody(96, 92, mask, Material("wood"), true, nullptr);
    ASSERT_NE(block, nullptr);
    // Without gravity the block's velocity is just what the test sets, with nothing added on y.
    block->SetGravityScale(0.0f);
    ZEF::Entity* kicker = Mortal(4.0f);
    ZEF::Entity* other = Mortal(4.0f);
    for (ZEF::Entity* entity : {kicker, other}) {
        mEntities->AddComponent(entity, new CharacterDataComponent(), true);
    }
    // Puts the block and the character back into the same state, runs one gather and returns the
    // push on x. The world is not stepped here, so the block keeps touching both characters from
    // call to call.
    auto push_of = [this, block](ZEF::Entity* entity) {
        // Set again each time, because earlier pushes and the kick change the block's velocity.
        block->SetLinearVelocity(b2Vec2(-20.0f, 0.0f));
        block->SetAwake(true);
        auto* data = mEntities->GetFirstComponent<CharacterDataComponent>(entity);
        data->mVelocity = Vec2(0.0f, 0.0f);
        // A gather of an entity resting where it stood is skipped for 20 frames: this one looks again.
        Model(entity)->mLastCheckTime = mFrame - 100;
        DamageModelSystem::UpdateMaterialsGather(entity, Model(entity), mFrame);
        return data->mVelocity.x;
    };
    EXPECT_LT(push_of(kicker), -30.0f);
    // The kick carries the kicker's id and the first frame in which the body may push it again.
    const KickSource source{kicker->mId, mFrame + kKickIgnoreCollisionFrames};
    ASSERT_TRUE(KickPhysicsBodies(&mBodies->GetPhysicsWorld(), Vec2(98.0f, 96.0f), kKickBodyRadius,
                                  Vec2(-28.0f, 0.0f), kKickMaxImpulse, source));
    mFrame += 1;
    EXPECT_EQ(push_of(kicker), 0.0f);
    EXPECT_LT(push_of(other), -30.0f);
    // The kick spares the kicker the body's push, not the touch of its material.
    DamageModelComponent* model = Model(kicker);
    model->materials_create_messages = true;
    // The material and its count are two lists matched by index, so both get exactly one entry.
    model->mCollisionMessageMaterials = {Material("wood")};
    model->mCollisionMessageMaterialCountsThisFrame = {0};
    EXPECT_EQ(push_of(kicker), 0.0f);
    EXPECT_GT(model->mCollisionMessageMaterialCountsThisFrame[0], 0);
    // The end of the grace is exclusive: one frame before it the kicker is still spared, and in
    // the frame itself it is pushed again.
    mFrame = source.grace_until - 1;
    EXPECT_EQ(push_of(kicker), 0.0f);
    mFrame = source.grace_until;
    EXPECT_LT(push_of(kicker), -30.0f);
}

// A body hurts an entity that takes no damage from bodies only when its bridge says it hurts whatever it
// hits, as a falling chunk of loose ground does.
TEST_F(DamageModelTest, AFallingChunkHurtsWhatBodiesOtherwiseSpare)
{
    grid::IntMap mask(4, 8);
    for (int32_t i = 0; i < 32; ++i) {
        mask.GetData()[i] = 1;
    }
    b2Body* block = mBodies->CreatePhysicsBody(96, 92, mask, Material("wood"), true, nullptr);
    ASSERT_NE(block, nullptr);
    block->SetGravityScale(0.0f);
    ZEF::Entity* entity = Mortal(4.0f);
    // With damage from bodies switched off, the first hit gives 0; the same hit counts once the
    // body's bridge is marked.
    Model(entity)->physics_objects_damage = false;
    const auto hit = [&] {
        block->SetLinearVelocity(b2Vec2(20.0f, 0.0f));
        block->SetAwake(true);
        // The amount is cleared for each call, so the result is this hit's alone and not a sum.
        Model(entity)->mPhysicsDamageThisFrame = 0.0f;
        Model(entity)->mLastCheckTime = mFrame - 100;
        DamageModelSystem::UpdateMaterialsGather(entity, Model(entity), mFrame);
        return Model(entity)->mPhysicsDamageThisFrame;
    };
    EXPECT_EQ(hit(), 0.0f);
    GetPhysicsBridge(block)->mDamagesWhatItHits = true;
    EXPECT_GT(hit(), 0.0f);

    // The hit aims at the hit box's centre, its offset mirrored with the entity: a box 10 pixels ahead
    // of a mirrored entity lies behind the body's cells, and the body moving east moves away from it.
    auto* box = new HitboxComponent();
    box->offset = Vec2(10.0f, 0.0f);
    mEntities->AddComponent(entity, box, true);
    // The entity stands at 100.5 and the block in columns 96 to 99. The box centre at 110.5 lies
    // ahead of the eastward block, so it is hit; mirrored, the centre is at 90.5 and the block is
    // leaving it.
    EXPECT_GT(hit(), 0.0f);
    entity->SetScale(Vec2(-1.0f, 1.0f));
    EXPECT_EQ(hit(), 0.0f);
}

TEST_F(DamageModelTest, MaterialListsKeepTheirAmountsByPosition)
{
    std::vector<std::pair<int32_t, float>> pairs;
    // Three materials but only two amounts: the last gets the fallback of 0.03, and the lack is
    // logged with the material's name.
    DamageModelSystem::ParseMaterialDamageLists("acid, water, lava", "0.1,0.2", &mMaterials, pairs, nullptr);
    ASSERT_EQ(pairs.size(), 3u);
    EXPECT_EQ(pairs[0], std::make_pair(Material("acid"), 0.1f));
    EXPECT_EQ(pairs[1], std::make_pair(Material("water"), 0.2f));
    EXPECT_EQ(pairs[2], std::make_pair(Material("lava"), 0.03f));
    EXPECT_NE(TakeLog().find("Warning, couldn't find damage for material:  lava - "), std::string::npos);

    pairs.clear();
    // An unknown material is dropped together with its amount of 0.5, so lava still gets the third
    // amount. Names match whatever their case and with spaces around them.
    DamageModelSystem::ParseMaterialDamageLists("ACID, nothing_like_it ,lava", "0.1,0.5,0.2", &mMaterials,
                                                pairs, nullptr);
    ASSERT_EQ(pairs.size(), 2u);
    EXPECT_EQ(pairs[1], std::make_pair(Material("lava"), 0.2f));

    std::vector<int32_t> ids;
    // A tag in square brackets is not a material name, so it adds nothing to this list.
    DamageModelSystem::ParseMaterialList("meat, [fire]", &mMaterials, ids);
    EXPECT_EQ(ids, std::vector<int32_t>{Material("meat")});
}

TEST_F(DamageModelTest, MaterialDamageIsDealtOnTheEntitysFifteenthFrames)
{
    ReceivedProbe received;
    ZEF::Entity* entity = Mortal(4.0f);
    DamageModelComponent* model = Model(entity);
    model->mMaterialDamageThisFrame[0] = 0.3f;
    // The first frame whose sum with the entity's id divides by 15. For id 7 that is 15 - 7 = 8,
    // and 8 + 7 = 15. The offset by id spreads the work of many entities over different frames.
    const int32_t first = 15 - entity->mId % 15;
    for (int32_t frame = first - 5; frame < first; ++frame) {
        DamageModelSystem::UpdateMaterialDamage(entity, model, frame);
    }
    EXPECT_TRUE(received.bits.empty());
    DamageModelSystem::UpdateMaterialDamage(entity, model, first);
    ASSERT_EQ(received.bits, std::vector<int>{32});
    // The gathered 0.3 is dealt in one hit, 4 - 0.3 = 3.7, and the entry goes back to 0 so that it
    // can collect for the next turn.
    EXPECT_FLOAT_EQ(model->hp, 3.7f);
    EXPECT_EQ(model->mMaterialDamageThisFrame[0], 0.0f);
}

TEST_F(DamageModelTest, KillMeActsOnceAndSilencesQuietDeaths)
{
    DeathProbe deaths;
    ZEF::Entity* entity = Mortal(1.0f);
    DamageModelSystem::KillMe(entity, Model(entity), "$damage_melee", damage_bits::kMelee, Damage());
    // A body can be struck again in the frame it dies. The repeat must bring no second message and
    // no second sound.
    DamageModelSystem::KillMe(entity, Model(entity), "$damage_melee", damage_bits::kMelee, Damage());
    EXPECT_EQ(deaths.messages.size(), 1u);
    EXPECT_TRUE(entity->IsKilled());
    EXPECT_EQ(std::count(mSounds.begin(), mSounds.end(), "death"), 1);

    ZEF::Entity* player = Mortal(1.0f, "player_unit");
    // Fire, poison and drowning kill without the death sound. A player's death is quiet even for
    // melee, which is not one of the three.
    for (uint32_t bits : {damage_bits::kFire, damage_bits::kPoison, damage_bits::kDrowning}) {
        EXPECT_FALSE(DeathPlaysSound(entity, bits)) << bits;
    }
    EXPECT_FALSE(DeathPlaysSound(player, damage_bits::kMelee));
    EXPECT_TRUE(DeathPlaysSound(entity, damage_bits::kProjectile));
}

TEST_F(DamageModelTest, DeathsNobodyCausedDropMoneyByTheTrickKillMultiplier)
{
    ZEF::Entity* world_state = mEntities->CreateEntity();
    // The world state is found by its tag, so the entity needs it before the multiplier can be
    // read.
    mEntities->AddTag(world_state, "world_state");
    auto* state = new WorldStateComponent();
    mEntities->AddComponent(world_state, state, false);
    struct Case
    {
        int multiplier;
        uint32_t responsible;
        std::string script;
    };
    // The number in the script's name need not equal the multiplier: 64 leads to the 32x script
    // and 128 to the 64x one. Any responsible entity, here 12345, leaves the plain script in
    // place.
    for (const Case& test : {Case{2, 0u, "data/scripts/items/drop_money2x.lua"},
                             Case{64, 0u, "data/scripts/items/drop_money32x.lua"},
                             Case{128, 0u, "data/scripts/items/drop_money64x.lua"},
                             Case{2, 12345u, "data/scripts/items/drop_money.lua"}}) {
        state->trick_kill_gold_multiplier.value = test.multiplier;
        ZEF::Entity* creature = Mortal(1.0f);
        auto* script = new LuaComponent();
        script->script_death = "data/scripts/items/drop_money.lua";
        mEntities->AddComponent(creature, script, false);
        Damage damage;
        damage.entity_thats_responsible = test.responsible;
        DamageModelSystem::KillMe(creature, Model(creature), "$damage_fire", damage_bits::kFire, damage);
        EXPECT_EQ(script->script_death, test.script) << test.multiplier << " " << test.responsible;
    }
}

TEST_F(DamageModelTest, RagdollChoiceForPlayersEmptyFilesAndForcedEffects)
{
    ZEF::Entity* player = Mortal(1.0f, "player_unit");
    Damage damage;
    damage.ragdoll_fx = RAGDOLL_FX::NORMAL;
    // A player's ordinary ragdoll is exchanged for the one that carries the camera.
    EXPECT_EQ(ChooseRagdoll(mEntities.get(), player, *Model(player), damage_bits::kMelee, damage).effect,
              RAGDOLL_FX::PLAYER_RAGDOLL_CAMERA);

    ZEF::Entity* creature = Mortal(1.0f);
    Model(creature)->ragdoll_filenames_file = "";
    EXPECT_EQ(ChooseRagdoll(mEntities.get(), creature, *Model(creature), damage_bits::kMelee, damage).effect,
              RAGDOLL_FX::NO_RAGDOLL_FILE);
    // A forced effect is stronger than the missing file: the same creature with its empty file
    // name now gets the forced one.
    Model(creature)->ragdoll_fx_forced = RAGDOLL_FX::DISINTEGRATED;
    EXPECT_EQ(ChooseRagdoll(mEntities.get(), creature, *Model(creature), damage_bits::kMelee, damage).effect,
              RAGDOLL_FX::DISINTEGRATED);
}

TEST_F(DamageModelTest, TheDummyFallsApartIntoJoinedWoodenParts)
{
    ZEF::Entity* dummy = Mortal(0.5f, "", Vec2(200.0f, 200.0f));
    Model(dummy)->ragdoll_filenames_file = "data/ragdolls/target_dummy/filenames.txt";
    Model(dummy)->ragdoll_material = "wood";
    const size_t before = mBodies->GetBodies().size();
    const size_t joints_before = mBodies->GetJoints().size();
    // One damage against half a hit point kills, and the death makes the parts at once, within
    // this call. That is why bodies and joints are counted before and after it.
    InflictDamage(dummy, Model(dummy), 1.0f, damage_bits::kProjectile, "$damage_projectile",
                  RAGDOLL_FX::NORMAL, Vec2(10.0f, 0.0f), nullptr, dummy->GetPosition(), 0.0f);
    EXPECT_TRUE(dummy->IsKilled());
    EXPECT_EQ(mBodies->GetBodies().size(), before + 3);
    EXPECT_EQ(mBodies->GetJoints().size(), joints_before + 2)
        << "the post holds one pixel of the bar and of the head";
}

TEST_F(DamageModelTest, PlayerDiesAtZeroUnlessTheDebugSettingKeepsIt)
{
    DeathProbe deaths;
    bool never_dies = true;
    // The hook reads the local variable by reference, so changing it further down changes the
    // answer for the second hit.
    GetDamageContext().player_never_dies = [&never_dies] { return never_dies; };
    ZEF::Entity* player = Mortal(1.0f, "player_unit");
    InflictDamage(player, Model(player), 1.0f, damage_bits::kFire, "$damage_fire", RAGDOLL_FX::NORMAL, Vec2(),
                  nullptr, player->GetPosition(), 0.0f);
    // The setting prevents only the death: the hit points still fall to 0, and no death message
    // goes out.
    EXPECT_LE(Model(player)->hp, 0.0f);
    EXPECT_FALSE(player->IsKilled());
    EXPECT_TRUE(deaths.messages.empty());

    never_dies = false;
    // The hit points are set above 0 again, so that the second hit is what takes them below.
    Model(player)->hp = 0.5f;
    InflictDamage(player, Model(player), 1.0f, damage_bits::kFire, "$damage_fire", RAGDOLL_FX::NORMAL, Vec2(),
                  nullptr, player->GetPosition(), 0.0f);
    EXPECT_TRUE(player->IsKilled());
    EXPECT_EQ(deaths.messages, std::vector<std::string>{"$damage_fire"});
    EXPECT_TRUE(std::find(mSounds.begin(), mSounds.end(), "death") == mSounds.end());
}

// With 0.25 of air left the first update without air does no harm. Within four more the hits
// begin, marked with the drowning bit and each a sixtieth of 0.2, one frame's share.
TEST_F(DamageModelTest, DrowningStartsWhenTheLungsAreNearlyEmpty)
{
    ReceivedProbe received;
    ZEF::Entity* entity = Mortal(4.0f);
    DamageModelComponent* model = Model(entity);
    model->air_in_lungs = 0.25f;
    model->mAirDoWeHave = false;
    mSystem->UpdateDrowning(entity, model);
    EXPECT_TRUE(received.bits.empty());
    for (int i = 0; i < 4; ++i) {
        mSystem->UpdateDrowning(entity, model);
    }
    ASSERT_FALSE(received.bits.empty());
    EXPECT_EQ(received.bits.back(), 256);
    EXPECT_NEAR(received.amounts.back(), 0.2f / 60.0f, 1e-6f);
}

TEST_F(DamageModelTest, DamageNumbersRoundHalfAwayAndShowSmallHitsByChance)
{
    // Shown numbers are 25 times the inner ones: 0.2 shows as 5, 0.02 is 0.5 and rounds up to 1,
    // 0.01 is 0.25 and rounds to 0. Healing keeps its minus sign.
    EXPECT_EQ(DamageNumberValue(0.2f, 0.0f), 5);
    EXPECT_EQ(DamageNumberValue(0.02f, 0.039f), 1);
    EXPECT_EQ(DamageNumberValue(0.01f, 0.02f), 0);
    EXPECT_LT(DamageNumberValue(-0.4f, 0.0f), 0);
}

// Every hit shows its own rounded number, also when the same kind of hit repeats every frame: sixty
// drowning hits of 0.02 (0.5 shown) show sixty 1s; hits of 0.004 (0.1 shown) round to 0 and show a 1
// only by chance, about one in ten; healing shows nothing.
TEST_F(DamageModelTest, EachHitShowsItsOwnRoundedNumber)
{
    std::vector<DamageNumber> shown;
    DamageContext& context = GetDamageContext();
    context.report_damage = [] { return true; };
    // With the damage type left out, the text is the bare number and can be compared with "1".
    context.tunables.report_damage_type = false;
    context.show_damage_number = [&shown](const DamageNumber& number) { shown.push_back(number); };
    // Sixty hits of 0.02 take only 1.2 in all, so the entity lives through the whole test and
    // every hit is dealt alike.
    ZEF::Entity* entity = Mortal(100.0f);
    for (const float amount : {0.02f, 0.004f}) {
        shown.clear();
        for (int i = 0; i < 60; ++i) {
            TakeDamage_Impl(entity, Model(entity), amount, "$damage_drowning", damage_bits::kDrowning,
                            Hit(entity));
        }
        for (const DamageNumber& number : shown) {
            EXPECT_EQ(number.text, "1") << amount;
        }
        if (amount == 0.02f) {
            EXPECT_EQ(shown.size(), 60u);
        } else {
            // At one chance in ten, about 6 of the 60 hits show a number. The bounds are wide
            // because the draws are random; they only rule out never and nearly always.
            EXPECT_GT(shown.size(), 0u);
            EXPECT_LT(shown.size(), 20u);
        }
    }
    shown.clear();
    TakeDamage_Impl(entity, Model(entity), -0.5f, "$damage_healing", damage_bits::kHealing, Hit(entity));
    EXPECT_TRUE(shown.empty());
}

} // namespace

// A stain is what the status table marks as one, active from 0.15: a strong poison is none, a wet or a
// radioactive body at 0.15 is stained.
TEST(DamageModelStains, AnyStainIsWhatTheTableMarksActiveFromItsThreshold)
{
    FillStatusEffectTable();
    StatusEffectDataComponent status;
    // Ids start at 1 and index the list directly, so it needs one entry more than there are
    // effects; entry 0 goes unused.
    status.stain_effects.assign(kStatusEffectCount + 1, 0.0f);
    for (int32_t id = 1; id <= kStatusEffectCount; ++id) {
        // One effect at a time is set and then cleared, so each answer speaks for that id alone
        // and must agree with the table's mark.
        status.stain_effects[static_cast<size_t>(id)] = 1.0f;
        EXPECT_EQ(HasAnyStainStatusEffect(&status), GetStatusEffectInfo(id).is_stain) << "id " << id;
        status.stain_effects[static_cast<size_t>(id)] = 0.0f;
    }
    const int32_t poisoned = StatusEffectBitToId(STATUSEFFECT_TYPE::POISONED);
    status.stain_effects[static_cast<size_t>(poisoned)] = 100.0f;
    EXPECT_FALSE(HasAnyStainStatusEffect(&status));
    for (const uint32_t bit : {STATUSEFFECT_TYPE::WET, STATUSEFFECT_TYPE::RADIOACTIVE}) {
        // The threshold is inclusive: 0.15 already stains, 0.149 does not yet.
        status.stain_effects[static_cast<size_t>(StatusEffectBitToId(bit))] = 0.15f;
        EXPECT_TRUE(HasAnyStainStatusEffect(&status));
        status.stain_effects[static_cast<size_t>(StatusEffectBitToId(bit))] = 0.149f;
        EXPECT_FALSE(HasAnyStainStatusEffect(&status));
    }
    // An entity without status data has no stains, so a null pointer is a valid question with the
    // answer no.
    EXPECT_FALSE(HasAnyStainStatusEffect(nullptr));
}
