// Drug effects (wear-off, smoothing, the blend of the presets and who drives the screen), the eaters'
// once-a-second reports and eaten containers, and the wallet's infinite-gold race.

#include "component_framework/message_handler.h"
#include "component_updators/status/drug_effect_system.h"
#include "component_updators/status/ingestion_system.h"
#include "component_updators/status/wallet_systems.h"
#include "components/explosions/game_effect_component.h"
#include "components/items/item_action_component.h"
#include "components/items/item_component.h"
#include "components/items/material_inventory_component.h"
#include "components/sprites/particle_emitter_component.h"
#include "components/status/status_effect_data_component.h"
#include "gameplay_utils/contexts/status_context.h"
#include "physics_systems_fixture.h"

#include <array>
#include <gtest/gtest.h>
#include <limits>

namespace {

// Flattens the effect settings into an array so they can be compared in a loop. The order here
// fixes the meaning of the columns in the expected rows, so a reordering must be made in both
// places.
std::array<float, 6> Values(const ConfigDrugFx& fx)
{
    return {fx.distortion_amount,     fx.strobe_amount,           fx.after_image_amount,
            fx.after_image_zoom_mult, fx.after_image_zoom_amount, fx.nightvision_amount};
}

class DrugEffectsTest : public PhysicsSystemsFixture
{
protected:
    void SetUp() override
    {
        PhysicsSystemsFixture::SetUp();
        mDrugs = std::make_unique<DrugEffectSystem>(GetGlobalEventManager(), mEntities.get());
        // The status context is shared global state, so it is reset before and after each test.
        // Otherwise tunables or callbacks set by one test would reach the next.
        GetStatusContext() = StatusContext();
    }
    void TearDown() override
    {
        // A test may have installed callbacks that capture its local variables by reference. Those
        // locals are gone by now, so the callbacks are dropped before the rest of the teardown
        // runs.
        GetStatusContext() = StatusContext();
        PhysicsSystemsFixture::TearDown();
        mDrugs.reset();
    }
    std::unique_ptr<DrugEffectSystem> mDrugs;
};

TEST_F(DrugEffectsTest, PresetsBlendBySmoothedAmounts)
{
    // The rows cover no drug at all, one at full strength, two at once, and one at half strength.
    // The last row also shows that blended values may be negative.
    const struct
    {
        float alcohol, hallucinogen, nightvision;
        std::array<float, 6> expected;
    } cases[] = {
        {0.0f, 0.0f, 0.0f, {0, 0, 0, 0, 0, 0}},
        {1.0f, 0.0f, 0.0f, {0.1f, 0.1f, 0.9f, 1.0f, 0.2f, 0.0f}},
        {1.0f, 0.0f, 1.0f, {0.25f, 0.6f, 1.62f, 2.0f, 0.4f, 1.0f}},
        {0.0f, 0.5f, 0.0f, {0.4f, 1.25f, 0.495f, -0.495f, -0.5f, 0.2f}},
    };
    for (const auto& c : cases) {
        DrugEffectComponent drugs;
        drugs.change_speed = 0.0f; // the smoothed amounts stay as set
        // The blend is driven through the smoothed members, while the raw amounts keep their
        // defaults. With a change speed of zero, the step cannot pull the smoothed values towards
        // them.
        drugs.mAlcoholAmount = c.alcohol;
        drugs.mHallucinogenAmount = c.hallucinogen;
        drugs.mNightvisionAmount = c.nightvision;
        StepDrugs(drugs, 1.0f / 60.0f);
        const std::array<float, 6> got = Values(drugs.mDrugFxCurrent);
        for (size_t i = 0; i < got.size(); ++i) {
            EXPECT_NEAR(got[i], c.expected[i], 1e-5f)
                << c.alcohol << " " << c.hallucinogen << " member " << i;
        }
    }
}

TEST_F(DrugEffectsTest, AmountsWearOffToZeroAndTheSmoothedCopyFollows)
{
    DrugEffectComponent drugs;
    drugs.alcohol_amount = 1.0f;
    StepDrugs(drugs, 1.0f / 60.0f);
    // One step of a sixtieth of a second takes 1/3000 off the amount, so a full dose lasts 3000
    // such steps.
    EXPECT_NEAR(drugs.alcohol_amount, 1.0f - 1.0f / 3000.0f, 1e-6f);
    // The smoothed amount starts at zero and covers a sixtieth of the distance in this step. It
    // aims at the amount after wear-off: aiming at the old 1.0 would be off by about 5.6e-6, more
    // than the tolerance of 1e-6.
    EXPECT_NEAR(drugs.mAlcoholAmount, drugs.alcohol_amount / 60.0f, 1e-6f);
    // With the step above this makes 3101 steps, about a hundred more than the dose lasts. The
    // exact comparison with zero below therefore shows that the amount stops there and does not
    // turn negative.
    for (int i = 0; i < 3100; ++i) {
        StepDrugs(drugs, 1.0f / 60.0f);
    }
    EXPECT_EQ(drugs.alcohol_amount, 0.0f);
    // A negative wear-off speed makes the amount grow: at -1 over one second it rises from zero to
    // 1.
    drugs.stoned_wear_off_speed = -1.0f;
    StepDrugs(drugs, 1.0f);
    EXPECT_FLOAT_EQ(drugs.stoned_amount, 1.0f);
}

TEST_F(DrugEffectsTest, OnlyThePlayersDrugsReachTheScreenAndTheSound)
{
    std::vector<float> screen;
    std::vector<float> sound;
    // One member is enough to tell the calls apart, as a sober player gives a distortion of
    // exactly zero.
    GetStatusContext().show_drugs = [&](const ConfigDrugFx& fx) { screen.push_back(fx.distortion_amount); };
    GetStatusContext().drugged_sound = [&](float intensity) { sound.push_back(intensity); };
    ZEF::Entity* creature = mEntities->CreateEntity();
    ZEF::Entity* player = mEntities->CreateEntity();
    mEntities->AddTag(player, "player_unit");
    DrugEffectComponent creature_drugs;
    // The creature is heavily drugged and updated first, while the player is sober. If the
    // creature's effects leaked through, the lists would hold a further entry ahead of the
    // player's zero.
    creature_drugs.mHallucinogenAmount = 1.0f;
    creature_drugs.hallucinogen_amount = 1.0f;
    DrugEffectComponent player_drugs;
    mDrugs->UpdateComponent(creature, &creature_drugs);
    mDrugs->UpdateComponent(player, &player_drugs);
    // A single zero also shows that a sober player still reports, which lets the screen and the
    // sound return to normal.
    EXPECT_EQ(screen, std::vector<float>{0.0f});
    EXPECT_EQ(sound, std::vector<float>{0.0f});
}

// Collects the reports as pairs of material and count in the order they arrive. Nothing below
// passes the probe to the system: being alive as a handler is enough to receive the messages.
struct IngestedProbe : IMessageHandler<Message_IngestedMaterial>
{
    void HandleMessage(ZEF::Entity* /*entity*/, Message_IngestedMaterial* message) override
    {
        reports.emplace_back(message->material, message->count);
    }
    std::vector<std::pair<int, int>> reports;
};

TEST_F(DrugEffectsTest, EatersReportOnceASecondStaggeredByIdAndClearTheirCounts)
{
    const struct
    {
        uint32_t frame, id;
        // A report is due when frame plus id leaves 1 after division by 60. Frame 59 with id 2
        // gives 61 and reports, while frame 0 with id 2 gives 2 and does not.
        bool reports;
    } cases[] = {{0, 1, true}, {60, 1, true}, {1, 1, false}, {59, 2, true}, {119, 2, true}, {0, 2, false}};
    for (const auto& c : cases) {
        EXPECT_EQ(IsIngestionReportFrame(c.frame, c.id), c.reports) << c.frame << " " << c.id;
    }

    IngestionSystem system(GetGlobalEventManager(), mEntities.get());
    IngestedProbe probe;
    int32_t frame = 0;
    // The context keeps a pointer to this local variable, so later assignments to it move the
    // game's clock. The pointer has to be cleared before the function ends.
    GetPhysicsContext().game_frame = &frame;
    ZEF::Entity* eater = mEntities->CreateEntity();
    auto* ingestion = new IngestionComponent();
    // The three amounts test truncation, a count below one and a negative amount.
    ingestion->ingested_materials = {3.7, 0.5, -1.0};
    mEntities->AddComponent(eater, ingestion, false);
    // This call grows the short list to one entry per material type and leaves the given amounts
    // in place, as the reports below show.
    system.OnComponentAddedToEntity(eater, ingestion);
    EXPECT_EQ(ingestion->ingested_materials.size(), static_cast<size_t>(mMaterials.GetTypeCount()));
    // Picks a report frame for whatever id the entity received. For an id of 7 it gives 61 - 7 =
    // 54, and 54 + 7 = 61 leaves 1 after division by 60.
    frame = static_cast<int32_t>(61 - static_cast<uint32_t>(eater->mId) % 60);
    system.UpdateComponent(eater, ingestion);
    // 3.7 is reported as 3, and 0.5 is still reported although it truncates to 0. The negative
    // amount gives no report but is cleared along with the others.
    EXPECT_EQ(probe.reports, (std::vector<std::pair<int, int>>{{0, 3}, {1, 0}}));
    EXPECT_EQ(ingestion->ingested_materials[2], 0.0);
    GetPhysicsContext().game_frame = nullptr;
}

TEST_F(DrugEffectsTest, AnEatenContainerGivesOneDosePerCarriedEffectAndEmpties)
{
    IngestionSystem system(GetGlobalEventManager(), mEntities.get());
    ZEF::Entity* eater = mEntities->CreateEntity();
    auto* status = new StatusEffectDataComponent();
    // The effect list must be long enough for the indices 6 and 7 that are read below.
    status->ingestion_effects.assign(16, 0.0f);
    mEntities->AddComponent(eater, status, true);
    auto* ingestion = new IngestionComponent();
    mEntities->AddComponent(eater, ingestion, true);
    ZEF::Entity* flask = mEntities->CreateEntity();
    auto* contents = new MaterialInventoryComponent();
    // Sized to the number of material types, because the list is indexed by material id.
    contents->count_per_material_type.assign(static_cast<size_t>(mMaterials.GetTypeCount()), 0.0);
    contents->count_per_material_type[static_cast<size_t>(Material("alcohol"))] = 500.0;
    // The amounts differ widely, 500 against 2, yet both effects must end at 1.0: the dose does
    // not scale with the amount carried.
    contents->count_per_material_type[static_cast<size_t>(Material("toxic_gas"))] = 2.0;
    mEntities->AddComponent(flask, contents, true);
    Message_ItemAboutToBeEaten eaten;
    eaten.item = flask;
    system.OnMessage(eater, ingestion, &eaten);
    EXPECT_FLOAT_EQ(status->ingestion_effects[6], 1.0f); // alcoholic
    EXPECT_FLOAT_EQ(status->ingestion_effects[7], 1.0f); // poisoned
    EXPECT_EQ(contents->count_per_material_type[static_cast<size_t>(Material("alcohol"))], 0.0);
    EXPECT_FALSE(eaten.eating_succeeded); // not a card
}

// A container has room while its capacity is above its total truncated to whole cells; a negative
// capacity has no end.
TEST(MaterialInventoryRoom, TheTruncatedTotalMeetsTheCapacity)
{
    // 60.7 + 39.9 is 100.6, cut to 100, which is not below a capacity of 100. 60.7 + 39.2 is 99.9,
    // cut to 99, which leaves room. A capacity of 0 has no room even when nothing is carried.
    const struct
    {
        double capacity;
        std::vector<double> counts;
        bool room;
    } cases[] = {
        {-1.0, {1e9}, true}, {100.0, {60.7, 39.9}, false}, {100.0, {60.7, 39.2}, true}, {0.0, {}, false}};
    for (const auto& c : cases) {
        MaterialInventoryComponent inventory;
        inventory.max_capacity = c.capacity;
        inventory.count_per_material_type = c.counts;
        EXPECT_EQ(MaterialInventoryHasRoom(inventory), c.room) << c.capacity;
    }
}

// A spell card can be eaten while the design lets items be eaten, unless it is fixed to its wand or
// frozen; the eater is told the munching worked (so the card goes), and nothing else can be munched.
TEST_F(DrugEffectsTest, AnEatenCardIsMunchedUnlessFixedFrozenOrEatingIsOff)
{
    IngestionSystem system(GetGlobalEventManager(), mEntities.get());
    ZEF::Entity* eater = mEntities->CreateEntity();
    auto* ingestion = new IngestionComponent();
    mEntities->AddComponent(eater, ingestion, true);
    const struct
    {
        const char* what;
        bool can_eat;
        bool card;
        bool attached;
        bool frozen;
        // The expected outcome, which stands both for the success flag in the message and for the
        // one new child the eater gains.
        bool munched;
    } cases[] = {{"a card", true, true, false, false, true},
                 {"eating off", false, true, false, false, false},
                 {"fixed to its wand", true, true, true, false, false},
                 {"frozen", true, true, false, true, false},
                 {"no card", true, false, false, false, false}};
    for (const auto& c : cases) {
        // Set afresh for each case, so the row that turns eating off does not affect the ones
        // after it.
        GetStatusContext().tunables.items_can_be_eaten = c.can_eat;
        ZEF::Entity* item = mEntities->CreateEntity();
        auto* own = new ItemComponent();
        own->permanently_attached = c.attached;
        own->is_frozen = c.frozen;
        mEntities->AddComponent(item, own, true);
        if (c.card) {
            mEntities->AddComponent(item, new ItemActionComponent(), true);
        }
        own->SetEnabled(item, false); // a card in a wand rests; it is eaten all the same
        Message_ItemAboutToBeEaten eaten;
        eaten.item = item;
        // The child list may be null until the first child is attached, which counts as no
        // children. The eater is shared by the cases, so the check compares growth, not the total.
        const size_t effects_before = eater->mChildren ? eater->mChildren->size() : 0;
        system.OnMessage(eater, ingestion, &eaten);
        EXPECT_EQ(eaten.eating_succeeded, c.munched) << c.what;
        const size_t effects_after = eater->mChildren ? eater->mChildren->size() : 0;
        // Stops the test on a mismatch, because the code below takes the last child as the one
        // just added.
        ASSERT_EQ(effects_after, effects_before + (c.munched ? 1u : 0u)) << c.what;
        if (c.munched) {
            // The munching shows for a moment as sparks out of the eater's mouth.
            ZEF::Entity* munching = eater->mChildren->back();
            const auto* effect = mEntities->GetFirstComponent<GameEffectComponent>(munching);
            ASSERT_NE(effect, nullptr);
            EXPECT_EQ(effect->effect, GAME_EFFECT::CUSTOM);
            EXPECT_GT(effect->frames, 0);
            const auto* sparks = mEntities->GetFirstComponent<ParticleEmitterComponent>(munching);
            ASSERT_NE(sparks, nullptr);
            EXPECT_EQ(sparks->emitted_material_name, "spark");
            EXPECT_TRUE(sparks->emit_cosmetic_particles);
        }
    }
}

TEST(WalletRace, EachGainStepsTowardsTheMaximumAndTheMaximumHolds)
{
    constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
    WalletComponent wallet;
    wallet.money = 10;
    StepWallet(wallet, true);
    // A gain moves the wallet a twentieth of the way to the maximum, counted from one above its
    // balance. From 10 this gives 2147483636 * 0.05 + 11 = 107374192.8, stored as 107374192.
    EXPECT_EQ(wallet.money, static_cast<int32_t>((2147483647.0 - 11.0) * 0.05 + 11.0));
    // The raised balance is what gets remembered, so the step itself does not count as a gain on
    // the next frame.
    EXPECT_EQ(wallet.mMoneyPrevFrame, wallet.money);
    const int32_t after_one = wallet.money;
    StepWallet(wallet, true); // no gain, no step
    EXPECT_EQ(wallet.money, after_one);
    int32_t steps = 1;
    // One unit is added per round, because without a gain the wallet would stay put. The limit of
    // 400 ends the loop even if the maximum is never reached.
    while (!wallet.mHasReachedInf && steps < 400) {
        ++wallet.money;
        StepWallet(wallet, true);
        ++steps;
    }
    EXPECT_EQ(steps, 297);
    EXPECT_EQ(wallet.money, kMax);

    WalletComponent near;
    near.money = kMax - 647;
    StepWallet(near, true);
    // Near the top the remaining distance is 646, a twentieth of which is 32.3. Added to the
    // balance plus one and truncated, this raises the wallet by 33 in total.
    EXPECT_EQ(near.money, kMax - 647 + 33);
    EXPECT_FALSE(near.mHasReachedInf);

    WalletComponent loaded;
    loaded.money = 5;
    // With the flag already set, the wallet is filled to the maximum even though the second
    // argument is false and the balance was just 5.
    loaded.mHasReachedInf = true;
    StepWallet(loaded, false);
    EXPECT_EQ(loaded.money, kMax);

    WalletComponent plain;
    plain.money = 40;
    StepWallet(plain, false);
    EXPECT_EQ(plain.money, 40);
    // Without the race the balance is left alone, but it is still remembered for the next
    // comparison.
    EXPECT_EQ(plain.mMoneyPrevFrame, 40);
}

} // namespace
