// Game effects: the countdown and its end, the lens changes on the owner, the poison tick, the block of
// a protection, loading effect files onto an entity, and the area that strikes what enters it.

#include "component_framework/entityserializer/entity_binary.h"
#include "component_updators/damage/damage_step.h"
#include "component_updators/explosions/game_effect_loading.h"
#include "component_updators/explosions/game_effect_polymorph.h"
#include "component_updators/explosions/game_effect_system.h"
#include "component_updators/explosions/polymorph_candidates.h"
#include "component_updators/projectiles/game_area_effect_system.h"
#include "components/player/character_platforming_component.h"
#include "components/projectiles/projectile_component.h"
#include "components/sprites/particle_emitter_component.h"
#include "components/sprites/sprite_stains_component.h"
#include "components/status/status_effect_data_component.h"
#include "gameplay_utils/contexts/explosion_context.h"
#include "gameplay_utils/contexts/sprite_world_context.h"
#include "gameplay_utils/contexts/status_context.h"
#include "gameplay_utils/queries/game_effect_queries.h"
#include "gameplay_utils/tables/status_effect_table.h"
#include "named_events_probe.h"
#include "projectile_fixture.h"
#include "reflection/serializer.h"
#include "support/scratch_working_folder.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <set>

namespace {

// Steps a real GameEffectSystem by hand over the fixture's entities and reads back hit points,
// speeds, sounds, events and log lines. A test puts effects on an owner, hands the component
// buffer to the system and then calls Tick, which runs one update and moves the frame count on by
// one. The frame the system sees and the frame the tests check against are the same mFrame. Hooks
// in the global contexts are replaced by recorders where a test needs to see a call, and tests
// that load effects from files go through the attach and load functions instead of the Effect
// helper.
class GameEffectTest : public DamageFixture
{
protected:
    // The base fixture comes first because the contexts and the system take its entity manager. A
    // fresh ExplosionContext means that settings and hooks changed by one test do not reach the
    // next.
    void SetUp() override
    {
        DamageFixture::SetUp();
        GetDamageContext().entities = mEntities.get();
        GetExplosionContext() = ExplosionContext();
        // Captures this fixture, so TearDown has to replace the context before the fixture is
        // gone.
        GetSpriteWorldContext().frame = [this] { return mFrame; };
        mEffects = std::make_unique<GameEffectSystem>(GetGlobalEventManager(), mEntities.get());
        mEffects->InitSelf();
    }
    void TearDown() override
    {
        GetSpriteWorldContext() = SpriteWorldContext();
        GetExplosionContext() = ExplosionContext();
        DamageFixture::TearDown();
        mEffects.reset();
    }
    // Gives the owner an effect without an effect file and sets its countdown; the tests pass -1
    // for an effect that lasts. The buffer is handed over after the component is made, so the next
    // Tick works on it.
    GameEffectComponent* Effect(ZEF::Entity* owner, GAME_EFFECT::Enum kind, int32_t frames)
    {
        GameEffectComponent* c = GiveEffect(owner, kind);
        c->frames = frames;
        c->report_block_msg = false;
        HandBuffer<GameEffectComponent>(*mEffects);
        return c;
    }
    // The update runs at the old frame and the count moves afterwards. What a tick wrote therefore
    // belongs to mFrame - 1 once this returns, which is why the speed checks read that frame.
    void Tick()
    {
        mEffects->Update(1.0f / 60.0f);
        ++mFrame;
    }
    // Returns the hit points lost to one projectile hit of 0.5: zero means the hit was blocked,
    // above zero that it got through.
    float Hurt(ZEF::Entity* target)
    {
        const float before = Model(target)->hp;
        Damage hit = Hit(target);
        hit.damage_by_type.projectile = 0.5f;
        TakeDamage(hit);
        return before - Model(target)->hp;
    }

    std::unique_ptr<GameEffectSystem> mEffects;
};

TEST_F(GameEffectTest, ProtectionOfTenFramesBlocksForElevenTicksThenEnds)
{
    NamedEvents events;
    ZEF::Entity* owner = Mortal(100.0f);
    Effect(owner, GAME_EFFECT::PROTECTION_ALL, 10);
    // Hits in the frame it came and after each of its ten counted ticks: eleven frames of protection.
    for (int32_t tick = 0; tick < 10; ++tick) {
        EXPECT_FLOAT_EQ(Hurt(owner), 0.0f) << tick;
        Tick();
    }
    EXPECT_FLOAT_EQ(Hurt(owner), 0.0f);
    EXPECT_TRUE(events.names.empty());
    // The eleventh tick, not the tenth, ends the effect: it sends the event and takes the
    // component away, so the lookup gives null and the same hit now hurts.
    Tick();
    EXPECT_EQ(events.names, (std::vector<std::string>{"game_effect_end"}));
    EXPECT_EQ(GetGameEffectComponent(mEntities.get(), owner, GAME_EFFECT::PROTECTION_ALL), nullptr);
    EXPECT_GT(Hurt(owner), 0.0f);
}

TEST_F(GameEffectTest, TwoHastesMultiplyTheSpeedsAndTheyLapseTwoFramesAfterTheEnd)
{
    ZEF::Entity* owner = Mortal(100.0f);
    auto* platforming = new CharacterPlatformingComponent();
    mEntities->AddComponent(owner, platforming, true);
    // The plain value is the base speed, without what effects lay over it; Get(frame) gives the
    // speed with them.
    const float run = platforming->run_velocity.value;
    Effect(owner, GAME_EFFECT::MOVEMENT_FASTER, 1);
    // Two effects of the same kind both count: 1.5 * 1.5 = 2.25 times the base speed.
    Effect(owner, GAME_EFFECT::MOVEMENT_FASTER, 1);
    // Kept before the tick because Tick moves mFrame on, and the checks below are relative to the
    // frame of the first update.
    const int32_t frame = mFrame;
    Tick();
    EXPECT_FLOAT_EQ(platforming->run_velocity.Get(frame), run * 2.25f);
    // The speed written in the first update is still read one frame later. The second tick ends
    // both effects without renewing it, so at frame + 2 the base speed shows again with nothing
    // having to restore it.
    EXPECT_FLOAT_EQ(platforming->run_velocity.Get(frame + 1), run * 2.25f);
    Tick(); // both end
    EXPECT_FLOAT_EQ(platforming->run_velocity.Get(frame + 2), run);
}

TEST_F(GameEffectTest, ASlowingEffectFollowsTheSlimeStainAndNeedsAStainRecord)
{
    ZEF::Entity* owner = Mortal(100.0f);
    auto* platforming = new CharacterPlatformingComponent();
    mEntities->AddComponent(owner, platforming, true);
    const float run = platforming->run_velocity.value;
    Effect(owner, GAME_EFFECT::MOVEMENT_SLOWER, -1);
    Tick();
    EXPECT_FLOAT_EQ(platforming->run_velocity.Get(mFrame - 1), run); // no stain record: no slowing

    auto* status = new StatusEffectDataComponent();
    mEntities->AddComponent(owner, status, true);
    // The haste is lasting and multiplies with the slowing, so both checks below carry its 1.5.
    Effect(owner, GAME_EFFECT::MOVEMENT_FASTER, -1);
    // Below the threshold the strength is negative: a clean owner is slowed a little less than at it.
    Tick();
    // The numbers fit a slowing factor of 0.85 - 0.25 * (stain - 0.15) / 0.85. With no stain the
    // strength is -0.15 / 0.85, about -0.176, so the factor is about 0.894 and the whole about
    // 1.341 times the base speed. Holding the strength at zero would give 0.85 and fail here.
    EXPECT_NEAR(platforming->run_velocity.Get(mFrame - 1), run * 1.5f * (0.85f + 0.25f * 0.15f / 0.85f),
                1e-3f);
    // The list needs its slots before one is written by index.
    status->stain_effects.assign(16, 0.0f);
    status->stain_effects[StatusEffectBitToId(STATUSEFFECT_TYPE::SLIMY)] = 1.0f;
    Tick();
    // A full stain has strength (1 - 0.15) / 0.85 = 1, so the factor is 0.85 - 0.25 = 0.6 and the
    // two effects together give 0.9 of the base speed.
    EXPECT_NEAR(platforming->run_velocity.Get(mFrame - 1), run * 1.5f * 0.6f, 1e-3f);
}

TEST_F(GameEffectTest, AnInvisiblePlayerShowsAgainWhileStainedOrAfterAShotAndEachChangeIsHeard)
{
    std::vector<std::string> sounds;
    // Records the names in order and drops the position. The tests below read both the last name
    // and the total, so a sound repeated while nothing changes would be caught.
    GetDamageContext().play_event_at = [&](const std::string& name, float, float) { sounds.push_back(name); };
    ZEF::Entity* player = Mortal(1.0f, "player_unit");
    auto* stains = new SpriteStainsComponent();
    mEntities->AddComponent(player, stains, true);
    auto* status = new StatusEffectDataComponent();
    status->stain_effects.assign(16, 0.0f);
    mEntities->AddComponent(player, status, true);
    GameEffectComponent* c = Effect(player, GAME_EFFECT::INVISIBILITY, -1);
    Tick();
    EXPECT_TRUE(c->mInvisible);
    EXPECT_EQ(stains->mState, 1); // the stain page is drawn again, see-through
    EXPECT_EQ(sounds, std::vector<std::string>{"game_effect/invisibility/activate"});

    // Its own stain does not show it; any other does, at once.
    status->stain_effects[StatusEffectBitToId(STATUSEFFECT_TYPE::INVISIBILITY)] = 1.0f;
    Tick();
    EXPECT_TRUE(c->mInvisible);
    // A stain of 0.2 is enough to show the player, and taking it back to zero hides the player
    // again on the next tick, with no cooldown in between.
    status->stain_effects[StatusEffectBitToId(STATUSEFFECT_TYPE::WET)] = 0.2f;
    Tick();
    EXPECT_FALSE(c->mInvisible);
    EXPECT_EQ(sounds.back(), "game_effect/invisibility/deactivate");
    status->stain_effects[StatusEffectBitToId(STATUSEFFECT_TYPE::WET)] = 0.0f;
    Tick();
    EXPECT_TRUE(c->mInvisible);

    // A hit keeps it visible for the cooldown; a creature's is a fifth of a player's.
    GetExplosionContext().game_effects.invisibility_shot_cooldown_frames = 3;
    Damage hit = Hit(player);
    hit.damage_by_type.projectile = 0.1f;
    TakeDamage(hit);
    EXPECT_EQ(c->mCooldown, 3);
    // The hit leaves a cooldown of 3. The first two ticks still find the player visible, and the
    // third, which uses it up, hides the player again.
    for (int32_t i = 0; i < 2; ++i) {
        Tick();
        EXPECT_FALSE(c->mInvisible) << i;
    }
    Tick();
    EXPECT_TRUE(c->mInvisible);
    // Activate at first, deactivate when wet, activate when dry, deactivate after the hit,
    // activate after the cooldown: five changes in ten or so ticks, and no sound for a tick
    // without a change.
    EXPECT_EQ(sounds.size(), 5u);
}

// A stronger shot multiplies its damage by the factor, but its explosion's ray energy only by the factor's
// whole part: the second berserk's 1.5 leaves the rays as they were.
TEST_F(GameEffectTest, AStrongerShotsRayEnergyGrowsByTheWholePartOfItsFactor)
{
    // times_handled is how many effects have dealt with the shot before this one. A first berserk
    // doubles the damage and turns 100 ray energy into 200; a second one has the factor 1.5, whose
    // whole part 1 leaves 100.
    const struct
    {
        GAME_EFFECT::Enum effect;
        int32_t times_handled;
        float damage;
        int32_t ray_energy;
    } cases[] = {
        {GAME_EFFECT::BERSERK, 0, 2.0f, 200},
        {GAME_EFFECT::BERSERK, 1, 1.5f, 100},
        {GAME_EFFECT::DAMAGE_MULTIPLIER, 0, 5.0f, 500},
    };
    ZEF::Entity* shooter = Mortal(1.0f, "mortal");
    for (const auto& c : cases) {
        // The shooter keeps the effects of the earlier cases. They do not disturb the later ones,
        // because the handler is called directly with the one effect under test.
        GameEffectComponent* effect = Effect(shooter, c.effect, -1);
        // A new shot for each case, since the handler changes the projectile's damage and ray
        // energy in place.
        ZEF::Entity* shot = mEntities->CreateEntity();
        auto* p = new ProjectileComponent();
        p->damage = 1.0f;
        p->config_explosion.ray_energy = 100;
        mEntities->AddComponent(shot, p, true);
        Message_Shot message;
        message.projectile_entity = shot;
        message.times_handled = c.times_handled;
        mEffects->OnMessage(shooter, effect, &message);
        EXPECT_FLOAT_EQ(p->damage, c.damage) << c.times_handled;
        EXPECT_EQ(p->config_explosion.ray_energy, c.ray_energy) << c.damage;
        // The handler counts itself in the message, which is how the next effect on the same shot
        // learns its turn.
        EXPECT_EQ(message.times_handled, c.times_handled + 1);
    }
}

TEST_F(GameEffectTest, FlatulencePuffsInBurstsFromItsTaggedEmitter)
{
    ZEF::Entity* owner = Mortal(1.0f);
    GameEffectComponent* c = GetGameEffectLoadTo(*mEntities, owner, GAME_EFFECT::FARTS, false);
    ASSERT_NE(c, nullptr);
    // This effect came from a file and not through Effect, so its buffer has to be handed over
    // here or the ticks would not reach it.
    HandBuffer<GameEffectComponent>(*mEffects);
    // The loaded effect is an entity of its own, the owner's first child, and the emitter sits on
    // that child and not on the owner.
    ZEF::Entity* effect = (*owner->mChildren)[0];
    auto* emitter = mEntities->GetFirstComponentWithTag<ParticleEmitterComponent>(effect, "fart");
    ASSERT_NE(emitter, nullptr);
    std::set<bool> states;
    // The test does not fix when a burst starts or how long it lasts; it asks that both states
    // turn up within 3000 ticks and that the counter rises by one a tick.
    for (int32_t i = 0; i < 3000; ++i) {
        Tick();
        states.insert(emitter->is_emitting);
    }
    EXPECT_EQ(c->mCounter, 3000);
    EXPECT_EQ(states, (std::set<bool>{false, true}));
}

TEST_F(GameEffectTest, BlindnessDarkensAPlayersScreenByItsCountdownAndClearsOnceWhenItEnds)
{
    std::vector<float> darkness;
    GetStatusContext().set_darkness = [&](float alpha) { darkness.push_back(alpha); };
    Effect(Mortal(1.0f), GAME_EFFECT::BLINDNESS, 600); // a creature's blindness darkens nothing
    ZEF::Entity* player = Mortal(1.0f, "player_unit");
    GameEffectComponent* blind = Effect(player, GAME_EFFECT::BLINDNESS, 601);
    Tick();
    // Both blindnesses were updated in this tick, but one call was made: the creature's did not
    // touch the screen.
    ASSERT_EQ(darkness.size(), 1u);
    EXPECT_FLOAT_EQ(darkness[0], 1.0f);
    // The countdown sets the strength: a count of 151 going into the tick gives half darkness,
    // while 601 gave the full 1.
    blind->frames = 151;
    Tick();
    EXPECT_FLOAT_EQ(darkness.back(), 0.5f);
    blind->frames = -1; // lasting blindness gives a factor below zero: no dark, cleared once
    Tick();
    Tick();
    // Two more ticks add one call, not two: the screen is cleared on the first and left alone
    // after that.
    EXPECT_EQ(darkness.size(), 3u);
    EXPECT_FLOAT_EQ(darkness.back(), 0.0f);
    // The hook writes to this test's own vector, so it must not stay in the global context after
    // the test returns.
    GetStatusContext() = StatusContext();
}

TEST_F(GameEffectTest, PoisonTakesAFiftiethEveryNinetyFramesDownToATwentieth)
{
    ZEF::Entity* owner = Mortal(4.0f);
    Effect(owner, GAME_EFFECT::POISON, -1);
    for (int32_t i = 0; i < 90; ++i) {
        Tick();
    }
    // One bite is a fiftieth of the full 4 hit points: 4 / 50 = 0.08.
    EXPECT_NEAR(Model(owner)->hp, 4.0f - 0.08f, 1e-4f);
    // Sixty more bites would take 4.8, more than is left, so the loss must stop at the floor of 4
    // / 20 = 0.2. The bite stays a share of the maximum: a fiftieth of the current hit points
    // would still leave more than 1 after this loop.
    for (int32_t i = 0; i < 90 * 60; ++i) {
        Tick();
    }
    EXPECT_NEAR(Model(owner)->hp, 0.2f, 1e-4f);
}

TEST_F(GameEffectTest, EffectFilesLoadOnceAndAnExclusiveGroupReplacesItsMember)
{
    ZEF::Entity* owner = Mortal(4.0f);
    GameEffectComponent* shield = GetGameEffectLoadTo(*mEntities, owner, GAME_EFFECT::PROTECTION_ALL, false);
    ASSERT_NE(shield, nullptr);
    EXPECT_EQ(shield->frames, 300);
    // Asking again for a kind the owner has returns the same component and adds no second child.
    EXPECT_EQ(GetGameEffectLoadTo(*mEntities, owner, GAME_EFFECT::PROTECTION_ALL, false), shield);
    EXPECT_EQ(owner->GetChildCount(), 1);

    ZEF::Entity* wet = nullptr;
    // The 7 and the 3 are the caster and its herd, which end up on the effect component, as
    // checked below for the oil.
    ASSERT_NE(
        AttachGameEffectEntity(*mEntities, owner, "data/entities/misc/effect_wet.xml", 7, 3, &wet, false),
        nullptr);
    ZEF::Entity* oiled = nullptr;
    GameEffectComponent* oil =
        AttachGameEffectEntity(*mEntities, owner, "data/entities/misc/effect_oiled.xml", 7, 3, &oiled, false);
    ASSERT_NE(oil, nullptr);
    EXPECT_EQ(oil->mCaster, 7u);
    EXPECT_EQ(oil->mCasterHerdId, 3);
    // Wet and oiled exclude each other, so attaching the second kills the entity of the first.
    // Code that keeps a pointer to an attached effect has to expect this.
    EXPECT_TRUE(wet->IsKilled());
    EXPECT_EQ(GetGameEffectComponent(mEntities.get(), owner, GAME_EFFECT::OILED), oil);
    // Empties the log gathered so far, so the search below can match only what the next load
    // writes.
    TakeLog();
    // For this kind the file name is built from the kind's name in lower case. With no such file
    // the load gives null and logs the path it tried.
    EXPECT_EQ(GetGameEffectLoadTo(*mEntities, owner, GAME_EFFECT::EDIT_WANDS_EVERYWHERE, false), nullptr);
    EXPECT_NE(TakeLog().find("couldn't find file for game_effect: EDIT_WANDS_EVERYWHERE at "
                             "data/entities/misc/effect_edit_wands_everywhere.xml"),
              std::string::npos);
}

// A path relative to the working folder. The polymorph in this file ends on its second tick, and
// the test of the return counts on that.
constexpr const char* kPolymorphFile = "tests/gameplay/data/test_polymorph_grazer.xml";

// Finds the first entity of that name that is still alive, or null. Empty slots are skipped, and
// so are killed entities, because a killed one may still be in the list under its old name.
ZEF::Entity* FindLive(ZEF::EntityManager& manager, const std::string& name)
{
    for (ZEF::Entity* entity : manager.GetEntities()) {
        if (entity && !entity->IsKilled() && entity->mName == name) {
            return entity;
        }
    }
    return nullptr;
}

TEST_F(GameEffectTest, APolymorphKeepsTheTargetInsideItsEffectAndTheTargetComesBackWhenItEnds)
{
    ZEF::Entity* target = Mortal(3.0f, "", Vec2(40.5f, 60.5f));
    // Named before the polymorph, so the name is stored with the target and the restored entity
    // can be found by it.
    target->mName = "victim";
    ZEF::Entity* attached = nullptr;
    GameEffectComponent* c =
        AttachGameEffectEntity(*mEntities, target, kPolymorphFile, 0, -1, &attached, false);
    ASSERT_NE(c, nullptr);
    HandBuffer<GameEffectComponent>(*mEffects);
    // The target is not hidden or paused but killed; what remains of it is the text in
    // mSerializedData. The tag marks this death as a polymorph's.
    EXPECT_TRUE(target->IsKilled());
    EXPECT_TRUE(target->HasTag("HAX_polymorph_death"));
    // The effect entity hangs on the new form, not on the target it was attached to, so its parent
    // leads to the form.
    ZEF::Entity* form = attached->mParent;
    ASSERT_NE(form, nullptr);
    EXPECT_TRUE(form->HasTag("polymorphed"));
    // Mostly the file's grazer; now and then a flying sheep or a bat sheep.
    EXPECT_TRUE(
        (std::set<std::string>{"grazer", "$animal_sheep_fly", "$animal_sheep_bat"}).count(form->mName))
        << form->mName;
    EXPECT_FALSE(c->mSerializedData.empty());

    // A form is polymorphed already: a second polymorph is refused.
    EXPECT_EQ(AttachGameEffectEntity(*mEntities, form, kPolymorphFile, 0, -1, nullptr, false), nullptr);

    // Moved away from the target's (40.5, 60.5), to show that the target comes back where the form
    // stands at the end and not where it was changed.
    form->SetPosition(Vec2(90.5f, 20.5f));
    // The ids are kept because the ticks below may destroy both entities, after which the pointers
    // could not be read.
    const int32_t form_id = form->mId;
    const int32_t effect_id = attached->mId;
    Tick();
    EXPECT_EQ(FindLive(*mEntities, "victim"), nullptr) << "two frames left, then one";
    Tick(); // the last frame, from one to none
    // A new entity read back from the stored text, with the name and the 3 hit points it had
    // before.
    ZEF::Entity* back = FindLive(*mEntities, "victim");
    ASSERT_NE(back, nullptr);
    EXPECT_FLOAT_EQ(back->GetPosition().x, 90.5f);
    EXPECT_FLOAT_EQ(back->GetPosition().y, 20.5f);
    EXPECT_FLOAT_EQ(Model(back)->hp, 3.0f);
    // The form and its effect are killed, or destroyed already.
    for (int32_t id : {form_id, effect_id}) {
        ZEF::Entity* entity = mEntities->GetEntity(id);
        EXPECT_TRUE(!entity || entity->IsKilled()) << id;
    }
}

TEST_F(GameEffectTest, APolymorphIsRefusedByTheTagOrAnEffectOfTheKindAndAPlayerBecomesASheep)
{
    ZEF::Entity* refusing = Mortal(1.0f, "polymorphable_NOT");
    EXPECT_EQ(AttachGameEffectEntity(*mEntities, refusing, kPolymorphFile, 0, -1, nullptr, false), nullptr);
    EXPECT_FALSE(refusing->IsKilled());
    // A target refused by its tag still hands back the effect of the kind it carries.
    GiveEffect(refusing, GAME_EFFECT::POLYMORPH);
    ZEF::Entity* carried = nullptr;
    EXPECT_EQ(AttachGameEffectEntity(*mEntities, refusing, kPolymorphFile, 0, -1, &carried, false), nullptr);
    // The entity is filled in although the call returned null, so a caller must judge success by
    // the returned component and not by this pointer.
    EXPECT_EQ(carried, (*refusing->mChildren)[0]);

    ZEF::Entity* affected = Mortal(1.0f);
    GiveEffect(affected, GAME_EFFECT::POLYMORPH);
    ZEF::Entity* existing = nullptr;
    EXPECT_EQ(AttachGameEffectEntity(*mEntities, affected, kPolymorphFile, 0, -1, &existing, false), nullptr);
    EXPECT_EQ(existing, (*affected->mChildren)[0]);
    EXPECT_FALSE(affected->IsKilled());

    std::vector<std::pair<ZEF::Entity*, ZEF::Entity*>> handed;
    std::vector<std::string> lines;
    GetExplosionContext().polymorph_player = [&](ZEF::Entity* from, ZEF::Entity* to) {
        handed.emplace_back(from, to);
    };
    GetExplosionContext().log_line = [&](const std::string& key) { lines.push_back(key); };
    ZEF::Entity* player = Mortal(1.0f, "player_unit");
    ZEF::Entity* attached = nullptr;
    ASSERT_NE(AttachGameEffectEntity(*mEntities, player, kPolymorphFile, 0, -1, &attached, false), nullptr);
    ZEF::Entity* form = attached->mParent;
    // A player never gets the grazer named in the file, only one of the two sheep.
    EXPECT_TRUE(form->mName == "$animal_sheep_fly" || form->mName == "$animal_sheep_bat") << form->mName;
    // The hook is called once, with the old player first and the new form second.
    EXPECT_EQ(handed, (std::vector<std::pair<ZEF::Entity*, ZEF::Entity*>>{{player, form}}));
    EXPECT_EQ(lines, std::vector<std::string>{"$log_polymorph"});

    // With the setting off, a player is refused even without the tag or an effect of the kind.
    GetExplosionContext().game_effects.player_polymorph_enabled = false;
    ZEF::Entity* other = Mortal(1.0f, "player_unit");
    EXPECT_EQ(AttachGameEffectEntity(*mEntities, other, kPolymorphFile, 0, -1, nullptr, false), nullptr);
    GiveEffect(other, GAME_EFFECT::POLYMORPH);
    // Cleared so that the pointer checked next must come from this call.
    carried = nullptr;
    EXPECT_EQ(AttachGameEffectEntity(*mEntities, other, kPolymorphFile, 0, -1, &carried, false), nullptr);
    EXPECT_EQ(carried, (*other->mChildren)[0]);
}

// The same file goes onto both, and the effect attaches to both; the player tag alone decides
// whether the line is logged.
TEST_F(GameEffectTest, ABlindedPlayerIsToldSoAndACreatureIsNot)
{
    std::vector<std::string> lines;
    GetExplosionContext().log_line = [&](const std::string& key) { lines.push_back(key); };
    const char* file = "tests/gameplay/data/test_blindness.xml";
    ASSERT_NE(AttachGameEffectEntity(*mEntities, Mortal(1.0f), file, 0, -1, nullptr, false), nullptr);
    EXPECT_TRUE(lines.empty());
    ASSERT_NE(AttachGameEffectEntity(*mEntities, Mortal(1.0f, "player_unit"), file, 0, -1, nullptr, false),
              nullptr);
    EXPECT_EQ(lines, std::vector<std::string>{"$log_blindness"});
}

TEST_F(GameEffectTest, AStoredFormThatDoesNotReadBackLeavesThePolymorphedFormInPlace)
{
    ZEF::Entity* target = Mortal(2.0f);
    ZEF::Entity* attached = nullptr;
    GameEffectComponent* c =
        AttachGameEffectEntity(*mEntities, target, kPolymorphFile, 0, -1, &attached, false);
    ASSERT_NE(c, nullptr);
    ZEF::Entity* form = attached->mParent;
    c->mSerializedData = "QUJD"; // three bytes: no entity record
    TakeLog();
    // Called directly, without waiting for the countdown. On unreadable text the form stays alive,
    // the failure is logged and the stored text is dropped, so a later call has nothing left to
    // try.
    RestorePolymorphed(*mEntities, attached, *c);
    EXPECT_FALSE(form->IsKilled());
    EXPECT_NE(TakeLog().find("could not be read back"), std::string::npos);
    EXPECT_TRUE(c->mSerializedData.empty());
}

// Only a polymorph's form throws its items out when the stored entity comes back; the form of any other
// kind that carries stored text keeps them.
TEST_F(GameEffectTest, TheFormDropsItsItemsOnARestoreOnlyForThePolymorphKinds)
{
    for (GAME_EFFECT::Enum kind :
         {GAME_EFFECT::POLYMORPH, GAME_EFFECT::POLYMORPH_RANDOM, GAME_EFFECT::CUSTOM}) {
        ZEF::Entity* stored = Mortal(1.0f);
        network_utils::CSerialSaver saver;
        // Stored the way a polymorph stores its target: the entity's bytes, then base64 text
        // further down, which is what RestorePolymorphed reads.
        SerializeEntity(stored, mEntities.get(), saver);
        ZEF::Entity* form = Mortal(1.0f);
        // The item sits two levels down, in the child named inventory_quick, so dropping it means
        // taking it out of that container.
        ZEF::Entity* quick = mEntities->CreateEntity();
        quick->mName = "inventory_quick";
        form->AddChild(quick);
        ZEF::Entity* item = mEntities->CreateEntity();
        quick->AddChild(item);
        GameEffectComponent* c = GiveEffect(form, kind);
        c->mSerializedData = EncodeBase64(saver.mBuffer);
        // The container was added first, so the effect entity is the second child, index 1.
        RestorePolymorphed(*mEntities, (*form->mChildren)[1], *c);
        EXPECT_TRUE(form->IsKilled()) << GAME_EFFECT::ToString(kind);
        const bool polymorph = kind != GAME_EFFECT::CUSTOM;
        // No parent means the item was thrown out before the form died; otherwise it is still in
        // the container.
        EXPECT_EQ(item->mParent, polymorph ? nullptr : quick) << GAME_EFFECT::ToString(kind);
    }
}

// The three kinds with files of their own are loaded at once, so a missing one is reported as a file
// without the effect; a kind named after its file is looked for first.
TEST_F(GameEffectTest, AnEffectFileThatIsMissingOrUnreadableIsReportedByHowItsKindFindsIt)
{
    // Moves the test to a folder of its own, where the effect files do not exist except for the
    // broken one written below. It has to live until the end of the test.
    ScratchWorkingFolder folder("game_effect_files");
    std::filesystem::create_directories("data/entities/misc");
    std::ofstream("data/entities/misc/effect_edit_wands_everywhere.xml") << "<Entity><broken";
    // Two faults and two ways of finding a file: a missing file of a kind loaded at once, a file
    // that is there but does not parse, and a missing file of a kind that is looked for first.
    const struct
    {
        GAME_EFFECT::Enum kind;
        const char* text;
        int32_t children;
    } cases[] = {
        {GAME_EFFECT::ON_FIRE, "couldn't find the proper game_effect: ", 0},
        {GAME_EFFECT::EDIT_WANDS_EVERYWHERE, "couldn't find the proper game_effect: ", 1},
        {GAME_EFFECT::MOVEMENT_FASTER, "couldn't find file for game_effect: MOVEMENT_FASTER at ", 0},
    };
    for (const auto& c : cases) {
        ZEF::Entity* owner = Mortal(1.0f);
        TakeLog();
        EXPECT_EQ(GetGameEffectLoadTo(*mEntities, owner, c.kind, false), nullptr);
        const std::string log = TakeLog();
        EXPECT_NE(log.find(std::string(c.text)), std::string::npos) << GAME_EFFECT::ToString(c.kind) << log;
        // The unreadable file leaves an entity without the effect on the owner although the load
        // returned null; a missing file leaves none.
        EXPECT_EQ(owner->GetChildCount(), c.children) << GAME_EFFECT::ToString(c.kind);
    }
}

} // namespace

namespace {

// Takes its targets, frame count and entities from the projectile fixture and adds nothing; the
// test makes its own system.
class GameAreaEffectTest : public ProjectileFixture
{
};

TEST_F(GameAreaEffectTest, AnAreaStrikesWhatEntersItAgainOnlyAfterItsFrameLength)
{
    GameAreaEffectSystem system(GetGlobalEventManager(), mEntities.get());
    system.InitSelf();
    ZEF::Entity* area = mEntities->CreateEntity();
    area->SetPosition({100.0f, 100.0f});
    auto* hits = new ProjectileComponent();
    hits->damage = 0.1f;
    // Without these two settings the first hit could end the area, and the later frames would have
    // nothing to strike.
    hits->on_collision_die = false;
    hits->penetrate_entities = true;
    mEntities->AddComponent(area, hits, true);
    auto* field = new GameAreaEffectComponent();
    field->radius = 4.0f;
    // With a length of 1, the hit in frame 0 rules out frame 1, as 1 is not more than 1, and
    // allows frame 2.
    field->frame_length = 1;
    mEntities->AddComponent(area, field, true);
    HandBuffer<GameAreaEffectComponent>(system);
    // Its centre is 6 pixels from the area's, beyond the radius of 4, so it is struck because its
    // body reaches in. The other target is 30 pixels away and stays out.
    ZEF::Entity* inside = Target({106.0f, 100.0f}, 10.0f);
    ZEF::Entity* outside = Target({130.0f, 100.0f}, 10.0f);
    std::vector<float> hp;
    for (int32_t i = 0; i < 5; ++i) {
        system.Update(1.0f / 60.0f);
        hp.push_back(Model(inside)->hp);
        ++mFrame;
    }
    // Struck in the first frame, then every second one: more than one frame must pass between hits.
    EXPECT_LT(hp[0], 10.0f);
    EXPECT_FLOAT_EQ(hp[1], hp[0]);
    EXPECT_LT(hp[2], hp[1]);
    EXPECT_FLOAT_EQ(hp[3], hp[2]);
    EXPECT_FLOAT_EQ(Model(outside)->hp, 10.0f);
    EXPECT_FALSE(area->IsKilled());
}

} // namespace
