// Wands through real LuaJIT: a gun holder's script state runs the gun script, the use messages fire what
// it draws, charging spreads the draws, mana and reloads come back from the script; the shipped gun
// script deals and plays the bolt wand's deck and spends a limited card. A shot flashes the wand in the
// colour of its light; a card whose uses run out shows its icon rising and fading.

#include "component_framework/component_registry.h"
#include "component_framework/entity_manager_templates.h"
#include "component_framework/event_manager.h"
#include "component_updators/items/action_cards.h"
#include "component_updators/wands/ability_system.h"
#include "component_updators/wands/gun_shot_state.h"
#include "component_updators/wands/shot_feedback.h"
#include "component_updators/wands/wand_context.h"
#include "components/audio/audio_loop_component.h"
#include "components/items/item_action_component.h"
#include "components/items/item_component.h"
#include "components/physics/velocity_component.h"
#include "components/player/platform_shooter_player_component.h"
#include "components/projectiles/projectile_component.h"
#include "components/sprites/sprite_component.h"
#include "game_utils/actionscript/sprite.h"
#include "game_utils/tween/tween.h"
#include "gameplay_utils/contexts/physics_context.h"
#include "gameplay_utils/hooks/game_text_hooks.h"
#include "gameplay_utils/sprites/sprite_layers.h"
#include "gameplay_utils/sprites/sprite_render_list.h"
#include "gameplay_utils/tables/gun_action_table.h"
#include "lua/gun_script_functions.h"
#include "lua/gun_system.h"
#include "lua/script_sandbox.h"
#include "lua_test_fixture.h"
#include "support/test_paths.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <gtest/gtest.h>

namespace {

using Vec2 = kuvo::math::CVector2<float>;

// The projectile has no gravity and no friction and one fixed launch speed, so its velocity shows
// nothing but the direction it was fired in. The angle checks depend on that.
constexpr const char* kShot = R"(<Entity name="shot" serialize="0">
  <VelocityComponent gravity_y="0" air_friction="0" />
  <ProjectileComponent speed_min="100" speed_max="100" />
</Entity>
)";

// A gun script of the test: the draw is given, the rest answers plainly.
std::string GunScript(const std::string& draw, const std::string& reload = "return 50")
{
    // The draw and reload texts are pasted in as function bodies, so they must be whole Lua
    // statements and may use locals. The counter goes up before the draw body runs, so a body that
    // tests draws == 1 means the first draw. What _handle_reload returns becomes the wand's mana:
    // with the default text a successful shot leaves 50.
    return "draws = 0\n"
           "function _clear_deck(is_player) end\n"
           "function _start_shot(mana) end\n"
           "function _draw_actions_for_shot(at_once)\n draws = draws + 1\n" +
           draw + "\nend\nfunction _handle_reload()\n" + reload + "\nend\n";
}

} // namespace

// Holds a small world made by hand: a holder entity with the script state, a wand as its child,
// and the two systems that link them. A test puts a gun script in place, builds the pair, then
// sends use messages to the wand and reads the result from the ability, the living projectile
// entities, the script's globals or the log. Time is the plain number mFrame, which moves when a
// test changes it. No test here updates the systems, so whatever counts down per frame stays where
// a shot left it.
class GunSystemTest : public LuaTest
{
protected:
    // The shared shot state, action table and physics context are emptied first, because they
    // outlive a single test. The context then gets the address of mFrame, so a later change of
    // mFrame is at once the new game frame. The entity manager has to exist before the systems,
    // which take its pointer.
    void SetUp() override
    {
        LuaTest::SetUp();
        InitEntitySystem(false);
        GetGunShotState() = GunShotState();
        ResetGunActionTable();
        GetPhysicsContext() = PhysicsContext();
        GetPhysicsContext().game_frame = &mFrame;
        mEntities = std::make_unique<ZEF::EntityManager>(GetGlobalEventManager());
        mGuns = std::make_unique<GunSystem>(GetGlobalEventManager(), mEntities.get());
        mGuns->InitSelf();
        mAbilities = std::make_unique<AbilitySystem>(GetGlobalEventManager(), mEntities.get());
        mAbilities->InitSelf();
        Write("data/entities/shot.xml", kShot);
        mFrame = 100;
    }
    // Goes backwards through the setup: entities die while the systems still exist, deferred
    // component deletes are flushed while the manager still exists, and the manager goes last
    // because the systems hold its raw pointer. The physics context is reset so that it does not
    // keep the address of mFrame, and the collector and table are reset so that one test's actions
    // do not reach the next.
    void TearDown() override
    {
        mEntities->DestroyAllEntities();
        ZEF::FlushDeferredComponentDeletes();
        mAbilities.reset();
        mGuns.reset();
        mEntities.reset();
        GetPhysicsContext() = PhysicsContext();
        GetGunShotState() = GunShotState();
        SetGunActionCollector(nullptr);
        ResetGunActionTable();
        LuaTest::TearDown();
    }
    // A holder running the gun script with a wand in its hand.
    void MakeWand(const std::string& script, int32_t max_charged = 0)
    {
        // The script file has to be written before the holder is made: adding the gun component
        // creates the script state, and tests read its globals straight afterwards.
        Write("data/scripts/gun/gun.lua", script);
        MakeHolderWithWand(max_charged);
    }
    // The holder and its wand, running whatever gun script is in place.
    void MakeHolderWithWand(int32_t max_charged = 0)
    {
        // Leaves mHolder, mGun, mWand and mAbility pointing at the new pair. A second call in the
        // same test points them at another pair, while the earlier entities live on until teardown
        // and their shots still count. The ability is added before the caller can set its fields,
        // so a test that needs child actions turned into cards on adding builds its wand itself.
        mHolder = mEntities->CreateEntity();
        mHolder->SetPosition({100.0f, 100.0f});
        mGun = new GunComponent();
        mEntities->AddComponent(mHolder, mGun, true);
        mWand = mEntities->CreateEntity();
        mWand->SetPosition({100.0f, 100.0f});
        mHolder->AddChild(mWand);
        mAbility = new AbilityComponent();
        mAbility->use_gun_script = true;
        mAbility->max_charged_actions = max_charged;
        mAbility->charge_wait_frames = 10;
        mEntities->AddComponent(mWand, mAbility, true);
        HandBuffers();
    }
    // Systems made by hand get their buffers from the test.
    void HandBuffers()
    {
        // Runs after the gun and ability components have been added. A test that builds its own
        // wand, or adds another gun holder, has to call it again before the next use.
        mGuns->SetComponentBuffer(mEntities->GetComponentBuffer(GetComponentTypeId<GunComponent>()));
        mAbilities->SetComponentBuffer(mEntities->GetComponentBuffer(GetComponentTypeId<AbilityComponent>()));
    }
    // A use message towards the right; charge: the input is held.
    void Use(bool charge, bool started = false)
    {
        // Aims from (100, 100) to (200, 100), which is straight along the x axis, so an unturned
        // shot has angle 0. The message goes to the wand, while the script that answers it lives
        // in the holder's gun component.
        Message_UseItem use;
        use.mCharge = charge;
        use.mStartedUsingThisFrame = started;
        use.mPos = Vec2(100.0f, 100.0f);
        use.mTarget = Vec2(200.0f, 100.0f);
        mEntities->SendMessage(mWand, &use);
    }
    std::vector<ZEF::Entity*> Shots()
    {
        // Collects each living entity with a projectile component, in the manager's entity order,
        // skipping empty entries. Earlier shots stay in the list, so the counts add up over a
        // test: a test that wants one use's shots compares with the size before it.
        std::vector<ZEF::Entity*> shots;
        for (ZEF::Entity* e : mEntities->GetEntities()) {
            if (e && mEntities->GetFirstComponent<ProjectileComponent>(e)) {
                shots.push_back(e);
            }
        }
        return shots;
    }
    // Needs a script that sets the global draws to a number, as those from GunScript do; std::stoi
    // throws on other text.
    int32_t Draws() { return std::stoi(Global(*mGun->mLuaManager, "draws")); }

    // The manager is declared before the systems, so it is also destroyed after them if the
    // members are ever released by the destructor instead of by the teardown.
    std::unique_ptr<ZEF::EntityManager> mEntities;
    std::unique_ptr<GunSystem> mGuns;
    std::unique_ptr<AbilitySystem> mAbilities;
    // These four are plain pointers to things the entity manager deletes. They are not to be used
    // after the teardown has destroyed the entities.
    ZEF::Entity* mHolder = nullptr;
    ZEF::Entity* mWand = nullptr;
    GunComponent* mGun = nullptr;
    AbilityComponent* mAbility = nullptr;
};

TEST_F(GunSystemTest, ATriggerNestedInAProjectileBecomesItsTree)
{
    // The file b.xml is never written: the inner projectile is to be recorded by name in the
    // trigger tree and not fired with the outer one. This is why one shot is expected, with b.xml
    // found one level down.
    MakeWand(
        GunScript("BeginProjectile('data/entities/shot.xml') BeginTriggerHitWorld()"
                  " BeginProjectile('data/entities/b.xml') EndProjectile() EndTrigger() EndProjectile()"));
    Use(true);
    const std::vector<ZEF::Entity*> shots = Shots();
    ASSERT_EQ(shots.size(), 1u);
    const ProjectileTriggers& triggers =
        mEntities->GetFirstComponent<ProjectileComponent>(shots[0])->mTriggers;
    ASSERT_EQ(triggers.hit_world_triggers.size(), 1u);
    ASSERT_EQ(triggers.hit_world_triggers[0].projectiles.size(), 1u);
    EXPECT_EQ(triggers.hit_world_triggers[0].projectiles[0].entity_file, "data/entities/b.xml");
    EXPECT_TRUE(triggers.timer_triggers.empty());
    EXPECT_FLOAT_EQ(mAbility->mana, 50.0f);
}

TEST_F(GunSystemTest, APatternOfThreeFansOutAtThirtyDegrees)
{
    // Member 25 of the action record is the pattern angle. The explicit range 1 to 55 in unpack
    // matters, because the table is almost empty and its length would not cover the unset members;
    // they must arrive as nil arguments.
    MakeWand(
        GunScript("for i = 1, 3 do BeginProjectile('data/entities/shot.xml') EndProjectile() end\n"
                  " local a = {} a[25] = 30 RegisterGunAction(unpack(a, 1, 55)) SetProjectileConfigs()"));
    Use(true);
    std::vector<float> angles;
    for (ZEF::Entity* e : Shots()) {
        const Vec2 v = mEntities->GetFirstComponent<VelocityComponent>(e)->mVelocity;
        // Turns the velocity into degrees. With the aim at 0 and a pattern of 30, the three shots
        // come out at -30, 0 and 30 in entity order.
        angles.push_back(std::atan2(v.y, v.x) * 180.0f / 3.14159265f);
    }
    ASSERT_EQ(angles.size(), 3u);
    EXPECT_NEAR(angles[0], -30.0f, 1e-3f);
    EXPECT_NEAR(angles[1], 0.0f, 1e-3f);
    EXPECT_NEAR(angles[2], 30.0f, 1e-3f);
}

TEST_F(GunSystemTest, ChargingDrawsOnItsFramesAndFiresWhenFullOrReleased)
{
    MakeWand(GunScript("BeginProjectile('data/entities/shot.xml') EndProjectile()"), 2);
    // With a wait of 10 and room for two charges, the first draw at frame 100 sets the next one to
    // 110. The use at 105 is too early and draws nothing. The draw at 110 sets 130, a wait of 20,
    // so the second wait is twice the first.
    Use(true, true);
    EXPECT_EQ(Draws(), 1);
    EXPECT_EQ(mAbility->mNextChargeFrame, 110);
    mFrame = 105;
    Use(true);
    EXPECT_EQ(Draws(), 1);
    mFrame = 110;
    Use(true);
    EXPECT_EQ(Draws(), 2);
    EXPECT_EQ(mAbility->mNextChargeFrame, 130);
    EXPECT_TRUE(Shots().empty());
    mFrame = 111;
    // Frame 111 is before 130, but a full wand does not wait for that frame. Firing makes no draw
    // of its own: the total of 3 further down is these two and the one at frame 200.
    Use(true); // the charges are full: both draws fly
    EXPECT_EQ(Shots().size(), 2u);
    EXPECT_EQ(mAbility->mChargeCount, 0);

    mFrame = 200;
    mAbility->mNextChargeFrame = 0;
    Use(true, true);
    mFrame = 205;
    // The release at 205 comes before the second charge could be drawn, so one charge flies. The
    // total is then 2 + 1 = 3 shots from 3 draws.
    Use(false); // released before the second charge
    EXPECT_EQ(Draws(), 3);
    EXPECT_EQ(Shots().size(), 3u);
}

TEST_F(GunSystemTest, AReloadFromTheScriptHoldsTheWandBack)
{
    MakeWand(GunScript("BeginProjectile('data/entities/shot.xml') EndProjectile() StartReload(30)"));
    Use(true);
    EXPECT_EQ(mAbility->reload_time_frames, 30);
    EXPECT_EQ(mAbility->mReloadFramesLeft, 30);
    // The frame has not moved and nothing has counted the reload down, so this use is refused
    // before the script is asked: the draw count stays at 1.
    Use(true);
    EXPECT_EQ(Draws(), 1);
    EXPECT_EQ(Shots().size(), 1u);
}

TEST_F(GunSystemTest, AFailingReloadLeavesNoManaButTheShotFlies)
{
    MakeWand(GunScript("BeginProjectile('data/entities/shot.xml') EndProjectile()", "error('no mana here')"));
    // A value other than 0 is set first, so that the 0 checked below can be put down to the failed
    // reload and not to a starting value.
    mAbility->mana = 40.0f;
    // Taking the log empties it, so the search after the shot sees what this use wrote and nothing
    // older.
    TakeLog();
    Use(true);
    EXPECT_NE(TakeLog().find("Lua error in GunSystem: "), std::string::npos);
    EXPECT_EQ(mAbility->mana, 0.0f);
    EXPECT_EQ(Shots().size(), 1u);
}

// What a script describes between shots flies with the next firing; the engine-only reader changes
// nothing. The firing leaves the registered actions for the next start or draw to empty.
TEST_F(GunSystemTest, ScriptCallsOutsideAShotFlyWithTheNextFiring)
{
    MakeWand(GunScript("BeginProjectile('data/entities/shot.xml') EndProjectile()"
                       " local a = {} a[25] = 30 RegisterGunAction(unpack(a, 1, 55))"));
    // Runs in the gun's own state but outside any shot, so the calls land in the shared shot
    // state. The projectile pair accounts for the two records expected below; the reader call adds
    // none and leaves a log line.
    ASSERT_TRUE(Run(*mGun->mLuaManager, "BeginProjectile('data/entities/shot.xml') EndProjectile()"
                                        " _ConfigGunActionInfo_ReadToGame('X')"));
    EXPECT_EQ(GetGunShotState().script_records.size(), 2u);
    EXPECT_NE(TakeLog().find("_ConfigGunActionInfo_ReadToGame"), std::string::npos);
    Use(true);
    // One projectile comes from the loose calls above and one from the draw of this use. The
    // records are then gone, while the registered action with its 30 degrees is still there.
    EXPECT_EQ(Shots().size(), 2u);
    EXPECT_TRUE(GetGunShotState().script_records.empty());
    ASSERT_EQ(GetGunShotState().registered_actions.size(), 1u);
    EXPECT_EQ(GetGunShotState().registered_actions[0].pattern_degrees, 30.0f);
}

TEST_F(GunSystemTest, ChildActionsBecomeCardsOnceAndFillTheMana)
{
    // The template has to be in place before the ability is added, because the cards are made at
    // that moment.
    Write("data/entities/misc/custom_cards/action.xml",
          "<Entity name=\"card\"><ItemComponent /><ItemActionComponent /></Entity>\n");
    MakeWand(GunScript(""));
    ZEF::Entity* wand = mEntities->CreateEntity();
    auto* ability = new AbilityComponent();
    ability->add_these_child_actions = "LIGHT_BULLET,DIGGER";
    ability->mana_max = 80.0f;
    // Adding the component runs its first setup: each id in the list becomes a child card, slots
    // are numbered 0 and 1 in list order, and the mana goes up to mana_max.
    mEntities->AddComponent(wand, ability, true);
    ASSERT_EQ(wand->GetChildCount(), 2);
    const char* ids[] = {"LIGHT_BULLET", "DIGGER"};
    for (int32_t i = 0; i < 2; ++i) {
        ZEF::Entity* card = (*wand->mChildren)[static_cast<size_t>(i)];
        EXPECT_EQ(mEntities->GetFirstComponentIncludingDisabled<ItemActionComponent>(card)->action_id,
                  ids[i]);
        EXPECT_EQ(mEntities->GetFirstComponentIncludingDisabled<ItemComponent>(card)->inventory_slot.y, i);
    }
    EXPECT_EQ(ability->mana, 80.0f);
    EXPECT_TRUE(ability->mIsInitialized);
    ability->mana = 10.0f;
    ability->add_these_child_actions = "DIGGER";
    // The list now names a further card and the mana is 10, so a repeated setup would show as a
    // third child or as mana 80. The initialized mark makes this call leave both alone.
    InitAbility(*mEntities, wand, ability); // a loaded wand keeps its state
    EXPECT_EQ(wand->GetChildCount(), 2);
    EXPECT_EQ(ability->mana, 10.0f);
    // An id that is a path out of the card folder gives no entity, and the caller gets null.
    EXPECT_EQ(LoadItemActionEntity(*mEntities, "../secret", {0.0f, 0.0f}), nullptr);
}

// The shipped gun script and actions: the bolt wand's three cards fly in turn, each spends its mana, and
// after the last one the wand reloads.
TEST_F(GunSystemTest, TheShippedBoltWandPlaysItsDeckInTurnAndReloads)
{
    const std::filesystem::path shipped(TOLVEK_DATA_DIR);
    for (const char* file :
         {"scripts/gun/gun.lua", "scripts/gun/gun_actions.lua", "scripts/gun/gun_extra_modifiers.lua",
          "scripts/gun/gun_collect_metadata.lua", "entities/misc/custom_cards/action.xml",
          "entities/projectiles/deck/light_bullet.xml", "entities/projectiles/deck/digger.xml"}) {
        // copy_file does not create folders, so the parent has to exist first. The files go under
        // the test's relative data folder, where the script state will look for them, and so must
        // be there before the gun component is added.
        std::filesystem::create_directories(std::filesystem::path("data") /
                                            std::filesystem::path(file).parent_path());
        std::filesystem::copy_file(shipped / file, std::filesystem::path("data") / file);
    }
    mHolder = mEntities->CreateEntity();
    mGun = new GunComponent();
    mEntities->AddComponent(mHolder, mGun, true);
    mWand = mEntities->CreateEntity();
    mHolder->AddChild(mWand);
    mAbility = new AbilityComponent();
    mAbility->use_gun_script = true;
    mAbility->mana_max = 100.0f;
    mAbility->gun_config.reload_time = 10;
    // Set before the ability is added, since adding it turns the ids into cards. This is why the
    // wand is built here and not by MakeHolderWithWand.
    mAbility->add_these_child_actions = "LIGHT_BULLET,LIGHT_BULLET,DIGGER";
    mEntities->AddComponent(mWand, mAbility, true);
    HandBuffers();
    // Hands the finished cards to the script as its deck, so it comes after both the cards and the
    // holder's script state exist.
    InitItemActionEntity(*mEntities, mHolder, mWand);

    std::vector<std::string> names;
    for (int32_t i = 0; i < 4; ++i) {
        const size_t before = Shots().size();
        // Moves well past the wait between two shots, so that wait cannot be what stops a use.
        mFrame += 60;
        Use(true);
        const std::vector<ZEF::Entity*> shots = Shots();
        // A new shot is the last projectile in the entity list, so its name tells which card was
        // played. A dash stands for a use that fired nothing.
        names.push_back(shots.size() > before ? shots.back()->mName : "-");
    }
    EXPECT_EQ(names, (std::vector<std::string>{"light_bullet", "light_bullet", "digger", "-"}));
    // Two bolts at 12 and one digger at 20 leave 100 - 44 = 56. The fourth use costs nothing: it
    // is held back by the reload count, which still stands at 10 because it does not follow
    // mFrame.
    EXPECT_FLOAT_EQ(mAbility->mana, 100.0f - 12.0f - 12.0f - 20.0f);
    EXPECT_EQ(mAbility->mReloadFramesLeft, 10);
    EXPECT_EQ(TakeLog().find("Lua error"), std::string::npos);
}

// The player's statistics count projectiles, but not the diggers, whatever the case of their ids.
TEST_F(GunSystemTest, ThePlayersShotCountSkipsDiggersInAnyCase)
{
    // The first draw names the action DIGGER in capitals and later draws name LIGHT_BULLET, while
    // the projectile file is the same. So the difference in the count comes from the action id
    // alone.
    MakeWand(GunScript("BeginProjectile('data/entities/shot.xml') EndProjectile()\n"
                       " local a = {} a[1] = (draws == 1) and 'DIGGER' or 'LIGHT_BULLET'\n"
                       " RegisterGunAction(unpack(a, 1, 55)) SetProjectileConfigs()"));
    // This component is what makes the holder count as the player. It can be added after the gun,
    // because it is looked for when the shot is made.
    mEntities->AddComponent(mHolder, new PlatformShooterPlayerComponent(), true);
    int32_t counted = 0;
    GetWandContext().count_projectile_shot = [&counted]() { ++counted; };
    Use(true);
    EXPECT_EQ(counted, 0);
    mFrame += 10;
    Use(true);
    EXPECT_EQ(counted, 1);
    // The hook refers to a local variable of this test, so it has to be removed before the test
    // returns.
    GetWandContext() = WandContext();
}

// A player's shot whose action names a sound loop keeps the wand's loop of that tag playing at full
// intensity; a creature's shot feeds no loop.
TEST_F(GunSystemTest, APlayersShotFeedsTheWandsSoundLoopOfItsActionsTag)
{
    MakeWand(GunScript("BeginProjectile('data/entities/shot.xml') EndProjectile()\n"
                       " local a = {} a[1] = 'BUZZ' a[54] = 'sound_buzz'\n"
                       " RegisterGunAction(unpack(a, 1, 55)) SetProjectileConfigs()"));
    // A loop with another tag is added first, so that simply taking the wand's first loop would
    // fail the check below.
    auto* other = new AudioLoopComponent();
    other->AddTag("sound_hum");
    mEntities->AddComponent(mWand, other, true);
    auto* buzz = new AudioLoopComponent();
    buzz->AddTag("sound_buzz");
    mEntities->AddComponent(mWand, buzz, true);
    std::vector<std::pair<AudioLoopComponent*, float>> fed;
    GetWandContext().feed_audio_loop = [&fed, this](ZEF::Entity* entity, AudioLoopComponent* loop,
                                                    float intensity) {
        EXPECT_EQ(entity, mWand);
        fed.emplace_back(loop, intensity);
    };
    Use(true);
    EXPECT_TRUE(fed.empty()) << "a creature's shot";
    mEntities->AddComponent(mHolder, new PlatformShooterPlayerComponent(), true);
    mFrame += 10;
    Use(true);
    ASSERT_EQ(fed.size(), 1u);
    EXPECT_EQ(fed[0].first, buzz);
    EXPECT_EQ(fed[0].second, 1.0f);
    GetWandContext() = WandContext();
}

TEST_F(GunSystemTest, AWandsSlotDurabilityComesFromItsScriptFunctionOnceItWorks)
{
    // This script has no draw function since no shot is fired; it defines what loading a deck and
    // the two calls under test need. The global recharged is added to, not replaced, so a second
    // call would show in its text.
    MakeWand("function _clear_deck() end\nfunction _set_gun() end\n"
             "function doubled(capacity) return capacity * 2 end\n"
             "recharged = ''\n"
             "function _change_action_uses_remaining(uid, uses) recharged = recharged .. uid .. ':' .. uses "
             "end\n");
    mAbility->gun_config.deck_capacity = 3;
    mAbility->slot_consumption_function = "missing";
    InitItemActionEntity(*mEntities, mHolder, mWand);
    // A failed call leaves -1, which marks the durability as not yet known, so the next equip asks
    // again. The working function then gets the deck capacity 3 and returns 6.
    EXPECT_EQ(mAbility->current_slot_durability, -1);
    EXPECT_NE(TakeLog().find("Lua error in GunSystem: missing- "), std::string::npos);
    mAbility->slot_consumption_function = "doubled";
    InitItemActionEntity(*mEntities, mHolder, mWand);
    EXPECT_EQ(mAbility->current_slot_durability, 6) << "a failed call is made again at the next equip";

    mGuns->ChangeActionUsesRemaining(*mGun, 7, 2);
    EXPECT_EQ(Global(*mGun->mLuaManager, "recharged"), "7:2");
}

TEST_F(GunSystemTest, AWandsCardsReachTheDeckInSlotOrderWithTheirNumbersAndUses)
{
    // Clearing the deck creates the text that the cards are added to, so it has to run before the
    // first card; adding to a missing value would be a Lua error. The entity number is reduced to
    // whether it is above 0, because its exact value is of no interest here.
    MakeWand("function _clear_deck() deck = '' end\nfunction _set_gun() end\n"
             "function _add_card_to_deck(id, uid, uses, identified)\n"
             "  deck = deck .. id .. '/' .. tostring(uid > 0) .. '/' .. uses .. ' '\nend\n");
    // The cards are attached in the slot order 2, 0, 1, so a deck dealt in child order would read
    // THIRD, FIRST, SECOND. Only slot 1 has limited uses, which shows that the uses travel with
    // their own card.
    const std::pair<const char*, int> cards[] = {{"THIRD", 2}, {"FIRST", 0}, {"SECOND", 1}};
    for (const auto& [id, slot] : cards) {
        ZEF::Entity* card = mEntities->CreateEntity();
        auto* item = new ItemComponent();
        item->inventory_slot.y = slot;
        item->uses_remaining = slot == 1 ? 4 : -1;
        // A number the game frame of 100 would not produce, so a deck load that treats the cards
        // as newly spawned would be seen to change it.
        item->next_frame_pickable = 7;
        mEntities->AddComponent(card, item, true);
        auto* action = new ItemActionComponent();
        action->action_id = id;
        mEntities->AddComponent(card, action, true);
        mWand->AddChild(card);
    }
    InitItemActionEntity(*mEntities, mHolder, mWand);
    EXPECT_EQ(Global(*mGun->mLuaManager, "deck"), "FIRST/true/-1 SECOND/true/4 THIRD/true/-1 ");
    // Loading the deck leaves the cards as they are: it is no spawning.
    for (ZEF::Entity* card : *mWand->mChildren) {
        EXPECT_EQ(mEntities->GetFirstComponentIncludingDisabled<ItemComponent>(card)->next_frame_pickable, 7);
    }
}

// The wand's sprites flash for two frames in the colour that its projectiles' light flashes add up to,
// the brightest channel brought to 1; a shot that fires nothing leaves the sprites as they were.
TEST_F(GunSystemTest, AShotFlashesTheWandInItsLightsColourForTwoFrames)
{
    const auto shot = [](const char* rgb) {
        return std::string("<Entity><VelocityComponent gravity_y=\"0\" /><ProjectileComponent ") + rgb +
               " /></Entity>\n";
    };
    Write("data/entities/red.xml",
          shot("shoot_light_flash_r=\"200\" shoot_light_flash_g=\"100\" shoot_light_flash_b=\"0\""));
    Write("data/entities/blue.xml",
          shot("shoot_light_flash_r=\"0\" shoot_light_flash_g=\"0\" shoot_light_flash_b=\"250\""));
    // Only the first draw describes projectiles. The second use therefore goes through the script
    // but fires nothing.
    MakeWand(GunScript("if draws == 1 then BeginProjectile('data/entities/red.xml') EndProjectile()"
                       " BeginProjectile('data/entities/blue.xml') EndProjectile() end"));
    SpriteRenderList list;
    auto* sprite = new SpriteComponent();
    mEntities->AddComponent(mWand, sprite, true);
    // The sprite is tied to a list made in this test, since nothing else here registers it for
    // drawing; the handle tells which entry the flash goes to.
    sprite->mRenderList = &list;
    sprite->mRenderListHandle = list.Add(nullptr, 0.0f);
    Use(true);
    ASSERT_EQ(Shots().size(), 2u);
    const SpriteShaderSlot& slot = list.GetEntries()[0].slots[kWandFlashSlot];
    EXPECT_EQ(slot.program, kWandFlashProgram);
    EXPECT_TRUE(slot.has_data);
    // The two lights add up to 200, 100, 250. Dividing by the brightest, 250, gives 0.8, 0.4 and
    // 1.
    EXPECT_FLOAT_EQ(slot.data[0], 0.8f);
    EXPECT_FLOAT_EQ(slot.data[1], 0.4f);
    EXPECT_FLOAT_EQ(slot.data[2], 1.0f);
    EXPECT_FLOAT_EQ(slot.data[3], 0.0f);
    // The shot was fired at frame 100, so the flash covers 100 and 101; the end frame itself no
    // longer counts.
    EXPECT_TRUE(slot.IsActiveAt(101));
    EXPECT_FALSE(slot.IsActiveAt(102));

    // The first shot's flash is wiped by hand, so a slot that is filled after the second use could
    // only come from that use.
    list.SetShaderSlot(sprite->mRenderListHandle, SpriteShaderSlot(), kWandFlashSlot);
    mFrame += 60;
    Use(true);
    EXPECT_EQ(list.GetEntries()[0].slots[kWandFlashSlot].program, kSpriteShaderSlotEmpty);
    // The list is a local variable and the sprite lives until the teardown, so the pointer has to
    // be cleared before the list goes.
    sprite->mRenderList = nullptr;
}

TEST(WandFlashSlot, AShotWithoutLightFlashesBlack)
{
    const float none[3] = {0.0f, 0.0f, 0.0f};
    // With no light the brightest channel is 0, so scaling by it must be left out; the colour has
    // to stay 0 and not become a division of 0 by 0. The end frame is 40 + 2 = 42.
    const SpriteShaderSlot slot = WandFlashSlot(none, 40);
    EXPECT_EQ(slot.until_frame, 42);
    for (float value : slot.data) {
        EXPECT_EQ(value, 0.0f);
    }
}

TEST(ShotVibration, TheStrengthFollowsTheRecoilBetweenTheMinimumAndOne)
{
    struct Case
    {
        ShotVibrationTunables tunables;
        float recoil;
        float strength;
    };
    // The first tunable is the minimum and the second the coefficient; the third does not enter
    // the strength. The cap of 1 is applied before the minimum: 0.1 x 5 gives 0.5, 0.1 x 1 is
    // lifted to 0.2, and a minimum of 1.5 stands although it is above the cap.
    const Case cases[] = {
        {{}, 0.0f, 0.2f}, // no recoil: the minimum
        {{}, 0.5f, 0.5f}, // within: coefficient x recoil
        {{}, 3.0f, 1.0f}, // never above 1
        {{0.2f, 0.1f, 0.05f}, 5.0f, 0.5f},
        {{0.2f, 0.1f, 0.05f}, 1.0f, 0.2f}, // 0.1 is below the minimum
        {{1.5f, 1.0f, 0.05f}, 0.3f, 1.5f}, // a minimum above 1 wins over the cap
    };
    for (const Case& c : cases) {
        EXPECT_FLOAT_EQ(ShotVibrationStrength(c.tunables, c.recoil), c.strength) << "recoil " << c.recoil;
    }
}

// A card of limited uses: the shipped gun script spends one per play and tells the engine; at 0 the card
// shows its icon over the wand, rising from 20 to 50 pixels above it while it fades over 1.2 seconds,
// and is passed over after that.
TEST_F(GunSystemTest, ALimitedCardRunsOutAndShowsItsIconRisingAndFading)
{
    const std::filesystem::path shipped(TOLVEK_DATA_DIR);
    for (const char* file :
         {"scripts/gun/gun.lua", "scripts/gun/gun_actions.lua", "scripts/gun/gun_extra_modifiers.lua",
          "entities/projectiles/deck/light_bullet.xml"}) {
        std::filesystem::create_directories(std::filesystem::path("data") /
                                            std::filesystem::path(file).parent_path());
        std::filesystem::copy_file(shipped / file, std::filesystem::path("data") / file);
    }
    // The icon's image name is looked up in the action table, which is filled here directly with
    // one entry. It is put in both the list and the map, so that a lookup by id finds it.
    SetGunActionCollector(
        [](std::vector<ConfigGunActionInfo>& list, std::map<std::string, ConfigGunActionInfo>& by_id) {
            ConfigGunActionInfo info;
            info.action_id = "LIGHT_BULLET";
            info.action_sprite_filename = "data/ui_gfx/gun_actions/light_bullet.png";
            list.push_back(info);
            by_id[info.action_id] = info;
        });
    as::Sprite world;
    // The icon is added to this local sprite, so the test can inspect it. The layers are reset at
    // the end, because the pointer must not outlive the sprite.
    GetSpriteLayers().world = &world;
    MakeHolderWithWand();
    mAbility->mana_max = 100.0f;
    mAbility->gun_config.reload_time = 0;
    ZEF::Entity* card = mEntities->CreateEntity();
    auto* item = new ItemComponent();
    item->uses_remaining = 2;
    mEntities->AddComponent(card, item, true);
    auto* action = new ItemActionComponent();
    action->action_id = "LIGHT_BULLET";
    mEntities->AddComponent(card, action, true);
    // The card is made and attached by hand, so it has to be a child of the wand before the next
    // call deals the deck.
    mWand->AddChild(card);
    InitItemActionEntity(*mEntities, mHolder, mWand);

    Use(true);
    EXPECT_EQ(item->uses_remaining, 1);
    EXPECT_TRUE(world.GetChildren().empty()) << "a card with uses left shows nothing";
    mFrame += 60;
    Use(true);
    EXPECT_EQ(item->uses_remaining, 0);
    ASSERT_EQ(world.GetChildren().size(), 1u);
    auto* icon = static_cast<as::Sprite*>(world.GetChildren()[0]);
    // The wand stands at y 100 and y grows downwards, so 20 pixels above it is 80.
    EXPECT_FLOAT_EQ(icon->GetY(), 80.0f);
    EXPECT_FLOAT_EQ(icon->GetAlpha(), 1.0f);
    // Half of the 1.2 seconds. The fade is even, giving 0.5, while the rise follows the square of
    // the elapsed part: 0.5 x 0.5 = 0.25 of the 30 pixels, so y is 72.5.
    UpdateAllTweens(0.6f);
    EXPECT_NEAR(icon->GetAlpha(), 0.5f, 1e-4f);
    EXPECT_NEAR(icon->GetY(), 80.0f - 30.0f * 0.25f, 1e-3f) << "the rise eases in";
    UpdateAllTweens(0.5f);
    EXPECT_NEAR(icon->GetY(), 80.0f - 30.0f * (1.1f / 1.2f) * (1.1f / 1.2f), 1e-3f);
    // The total is now 1.3 seconds, past the end. The extra update of zero length means the icon
    // need not be gone within the very update that finishes the tween.
    UpdateAllTweens(0.2f);
    UpdateAllTweens(0.0f);
    EXPECT_TRUE(world.GetChildren().empty()) << "the faded icon leaves the world";

    const size_t before = Shots().size();
    mFrame += 60;
    Use(true);
    EXPECT_EQ(Shots().size(), before) << "a spent card is passed over";
    EXPECT_EQ(TakeLog().find("Lua error"), std::string::npos);
    GetSpriteLayers() = SpriteLayers();
}

TEST_F(GunSystemTest, AStuckGunScriptIsStoppedAtItsTimeLimitAndDisabledAfterTheSecond)
{
    // The limit holds for all script calls, not just this wand's, so it is put back at the end of
    // the test.
    SetScriptCallTimeLimit(0.05);
    MakeWand(GunScript("while true do end"));
    TakeLog();
    for (int i = 0; i < 4; ++i) {
        // Both waits are cleared before each use, so the third and fourth uses can be stopped by
        // nothing but the disabled script.
        mAbility->mReloadFramesLeft = 0;
        mAbility->mNextFrameUsable = 0;
        Use(true);
    }
    const std::string log = TakeLog();
    size_t stopped = 0;
    // Steps on by one character after each hit to count them all. The closing message speaks of a
    // time or memory limit, so it does not match this text and is not counted as a third stop.
    for (size_t at = log.find("ran past its time limit"); at != std::string::npos;
         at = log.find("ran past its time limit", at + 1)) {
        ++stopped;
    }
    EXPECT_EQ(stopped, 2u) << log;
    EXPECT_NE(log.find("the gun script ran past its time or memory limit 2 times: this wand's script is "
                       "disabled\n"),
              std::string::npos)
        << log;
    EXPECT_TRUE(Shots().empty());
    SetScriptCallTimeLimit(kScriptCallTimeLimitSeconds);
}

TEST_F(GunSystemTest, AReloadThatIsNoNumberLeavesNoManaAndSaysSo)
{
    // Not a number, infinity, and a finite value far below zero: all three are refused in the same
    // way. Each round makes a new holder and wand, so a state left by the round before has no
    // influence.
    for (const char* reload : {"return 0/0", "return 1/0", "return -1e30"}) {
        SCOPED_TRACE(reload);
        MakeWand(GunScript("BeginProjectile('data/entities/shot.xml') EndProjectile()", reload));
        mAbility->mana = 40.0f;
        TakeLog();
        Use(true);
        EXPECT_NE(TakeLog().find("_handle_reload gave mana"), std::string::npos);
        EXPECT_EQ(mAbility->mana, 0.0f);
    }
}

// An action record the script registers keeps the default of every number that is no number or lies
// outside its member's type, with one line naming the member: a mana drain of 0/0 cost nothing and
// was saved as "-nan".
TEST_F(GunSystemTest, AnActionRecordsNumbersThatAreNoNumbersKeepTheirDefaults)
{
    struct Case
    {
        const char* mana_drain; // member 12
        const char* max_uses;   // member 10
        float drain;
        int uses;
    };
    const ConfigGunActionInfo defaults;
    // The refused values differ in kind: 1e10 is too big for an int, and 1e39 is finite in Lua but
    // too big for a float. The last row has two valid numbers and shows that those are taken over,
    // negative drain included.
    for (const Case& c : {Case{"0/0", "1e10", defaults.action_mana_drain, defaults.action_max_uses},
                          Case{"1/0", "-1e30", defaults.action_mana_drain, defaults.action_max_uses},
                          Case{"1e39", "0/0", defaults.action_mana_drain, defaults.action_max_uses},
                          Case{"-3.5", "7", -3.5f, 7}}) {
        SCOPED_TRACE(c.mana_drain);
        // A bare Lua state is enough, as the reader takes its values from the stack. Asking pcall
        // for 55 results leaves the members at stack places 1 to 55, just as the arguments of a
        // registering call would lie.
        lua_State* state = luaL_newstate();
        luaL_openlibs(state);
        const std::string code = std::string("local a = {} a[12] = ") + c.mana_drain +
                                 " a[10] = " + c.max_uses + " return unpack(a, 1, 55)";
        ASSERT_EQ(luaL_loadstring(state, code.c_str()), 0);
        ASSERT_EQ(lua_pcall(state, 0, 55, 0), 0);
        TakeLog();
        const ConfigGunActionInfo record = ReadGunActionInfoFromLua(state);
        lua_close(state);
        EXPECT_EQ(record.action_mana_drain, c.drain);
        EXPECT_EQ(record.action_max_uses, c.uses);
        const std::string log = TakeLog();
        // A use count of 7 marks the row with valid numbers; the other rows must each name both
        // members in the log.
        if (c.uses != 7) {
            EXPECT_NE(log.find("RegisterGunAction - action_mana_drain="), std::string::npos) << log;
            EXPECT_NE(log.find("RegisterGunAction - action_max_uses="), std::string::npos) << log;
            EXPECT_NE(log.find("refused (not finite or outside its type): kept its default\n"),
                      std::string::npos);
        }
    }
}

// The fixed-actions wand through the shipped gun script: every use deals its deck a seeker and a bolt and
// fires its first two cards at no cost, however often it is used in one frame.
TEST_F(GunSystemTest, AFixedActionsWandFiresASeekerBehindItsCardForFree)
{
    const std::filesystem::path shipped(TOLVEK_DATA_DIR);
    for (const char* file :
         {"scripts/gun/gun.lua", "scripts/gun/gun_actions.lua", "scripts/gun/gun_extra_modifiers.lua",
          "scripts/gun/gun_collect_metadata.lua", "entities/misc/custom_cards/action.xml",
          "entities/projectiles/deck/light_bullet.xml", "entities/projectiles/deck/homing.xml",
          "entities/projectiles/deck/digger.xml"}) {
        std::filesystem::create_directories(std::filesystem::path("data") /
                                            std::filesystem::path(file).parent_path());
        std::filesystem::copy_file(shipped / file, std::filesystem::path("data") / file);
    }
    mHolder = mEntities->CreateEntity();
    mGun = new GunComponent();
    mEntities->AddComponent(mHolder, mGun, true);
    mWand = mEntities->CreateEntity();
    mHolder->AddChild(mWand);
    mAbility = new AbilityComponent();
    mAbility->use_gun_script = true;
    mAbility->is_toviks_gun = true;
    mAbility->mana_max = 50.0f;
    mAbility->gun_config.actions_per_round = 2;
    // The reload time and the fire wait are set above 0 on purpose: were they applied, the second
    // and third use would be refused, since the frame stands still.
    mAbility->gun_config.reload_time = 30;
    mAbility->gunaction_config.fire_rate_wait = 20;
    mAbility->add_these_child_actions = "DIGGER";
    mEntities->AddComponent(mWand, mAbility, true);
    HandBuffers();

    for (int32_t use = 0; use < 3; ++use) {
        const size_t before = Shots().size();
        Use(true);
        std::vector<std::string> names;
        const std::vector<ZEF::Entity*> shots = Shots();
        // New entities are expected at the end of the list, so the part from the old size on is
        // what this use fired.
        for (size_t i = before; i < shots.size(); ++i) {
            names.push_back(shots[i]->mName);
        }
        // Sorted because the check is about which two shots fly, not the order in which they were
        // made.
        std::sort(names.begin(), names.end());
        EXPECT_EQ(names, (std::vector<std::string>{"digger", "homing_shot"})) << "use " << use;
    }
    EXPECT_FLOAT_EQ(mAbility->mana, 50.0f);
    EXPECT_LE(mAbility->mNextFrameUsable, mFrame);
    EXPECT_EQ(mAbility->mReloadFramesLeft, 0);
    EXPECT_EQ(TakeLog().find("Lua error"), std::string::npos);
}

// What a shot's script reports about the actions it plays: a player's played actions are flagged for
// good and counted for the run (a creature's are not), a drawn action reaches the game log only while
// the debug switch asks for it, and a new gun holder's deck is cleared knowing whether it is the player.
TEST_F(GunSystemTest, PlayedActionsAreFlaggedAndCountedForThePlayerAndLoggedOnlyWhenAsked)
{
    // The text added after GunScript defines _clear_deck a second time, and in Lua the later
    // definition replaces the earlier one. It notes its argument in a global that the test can
    // read.
    Write("data/scripts/gun/gun.lua", GunScript("LogAction('Bolt') OnActionPlayed('BOLT')") +
                                          "function _clear_deck(is_player)\n"
                                          " cleared_for_player = tostring(is_player)\n"
                                          "end\n");
    std::vector<std::string> flags;
    GetScriptServices().add_flag_persistent = [&flags](const std::string& flag) {
        flags.push_back(flag);
        return true;
    };
    bool show_drawn = false;
    // The switch is captured by reference, so changing the local variable later in the test
    // changes the answer at once. Other names get an empty text.
    GetScriptServices().magic_number_text = [&show_drawn](const std::string& name) {
        return name == "DEBUG_GAME_LOG_SHOW_DRAWN_ACTIONS" ? std::string(show_drawn ? "1" : "0") : "";
    };
    std::vector<std::string> lines;
    GameTextHooks hooks;
    hooks.print = [&lines](const std::string& text) { lines.push_back(text); };
    SetGameTextHooks(std::move(hooks));
    // The counters are shared by the whole program, so they are emptied before the test as well as
    // after it.
    ClearFlagCounters();

    // A creature first: the gun is made before anything says it is the player.
    MakeHolderWithWand();
    EXPECT_EQ(Global(*mGun->mLuaManager, "cleared_for_player"), "false");
    Use(true);
    EXPECT_TRUE(flags.empty());
    EXPECT_EQ(GetFlagCounter("action_BOLT"), 0);

    // The player: its player component comes before its gun, as in the player's file.
    ZEF::Entity* player = mEntities->CreateEntity();
    mEntities->AddTag(player, "player_unit");
    mEntities->AddComponent(player, new PlatformShooterPlayerComponent(), true);
    auto* gun = new GunComponent();
    mEntities->AddComponent(player, gun, true);
    EXPECT_EQ(Global(*gun->mLuaManager, "cleared_for_player"), "true");
    // The wand changes hands: it has to leave its old parent before it becomes the player's child,
    // because the wand's parent decides which script state answers and whether the shot is the
    // player's.
    mWand->mParent->RemoveChild(mWand);
    player->AddChild(mWand);
    mHolder = player;
    mGun = gun;
    HandBuffers();
    mFrame += 60;
    Use(true);
    mFrame += 60;
    show_drawn = true;
    Use(true);
    // The player played the action twice, so the flag call came twice and the counter is 2. The
    // creature's earlier shot is in neither.
    EXPECT_EQ(flags, std::vector<std::string>(2, "action_BOLT"));
    EXPECT_EQ(GetFlagCounter("action_BOLT"), 2);
    EXPECT_EQ(lines, std::vector<std::string>{"Bolt"}) << "only the shot drawn with the switch on";
    ClearFlagCounters();
    EXPECT_EQ(GetFlagCounter("action_BOLT"), 0);
    SetGameTextHooks({});
}
