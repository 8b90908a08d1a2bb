// Electricity: the ten-frame window of a stamped cell, the bolt's walk and search, its split and death,
// the set-fire and crack modes, and the charges, sources and receivers that start and notice bolts.

#include "component_framework/message_handler.h"
#include "component_framework/message_types_world.h"
#include "component_updators/electricity/electric_cells.h"
#include "component_updators/electricity/electric_charge_system.h"
#include "component_updators/electricity/electricity_receiver_system.h"
#include "component_updators/electricity/electricity_source_system.h"
#include "component_updators/electricity/electricity_system.h"
#include "components/sprites/sprite_particle_emitter_component.h"
#include "gameplay_utils/contexts/electricity_context.h"
#include "grid/cells/cell.h"
#include "physics/bridge/physics_bridge.h"
#include "physics/rigid_bodies/physics_world.h"
#include "physics_systems_fixture.h"
#include "utils/random/random.h"

#include <cmath>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace {

// A bolt from this file has 1000 energy and does not walk until a test gives it a speed.
constexpr const char* kStillBolt = "tests/gameplay/data/test_bolt_still.xml";

// Keeps the reported states in order of arrival, so a test can check both how many messages came
// and what they said.
struct SwitchMessages : public IMessageHandler<Message_ElectricityReceiverSwitched>
{
    void HandleMessage(ZEF::Entity* /*entity*/, Message_ElectricityReceiverSwitched* message) override
    {
        states.push_back(message->is_electrified);
    }
    std::vector<bool> states;
};

// Runs the four electricity systems against a real cell world with a frame number the tests
// control. Entities are built with the helpers below, then advanced by Step or by updating one
// system alone.
class ElectricityTest : public PhysicsSystemsFixture
{
protected:
    void SetUp() override
    {
        PhysicsSystemsFixture::SetUp();
        // A fixed seed makes the random choices of the bolts repeat from run to run.
        SetFastRandSeed(11);
        // The systems read the frame number through this pointer, so changing mFrame in a test
        // changes their clock at once.
        GetPhysicsContext().game_frame = &mFrame;
        mBolts = std::make_unique<ElectricitySystem>(GetGlobalEventManager(), mEntities.get());
        mBolts->InitSelf();
        mCharges = std::make_unique<ElectricChargeSystem>(GetGlobalEventManager(), mEntities.get());
        mCharges->InitSelf();
        mSources = std::make_unique<ElectricitySourceSystem>(GetGlobalEventManager(), mEntities.get());
        mSources->InitSelf();
        mReceivers = std::make_unique<ElectricityReceiverSystem>(GetGlobalEventManager(), mEntities.get());
        mReceivers->InitSelf();
    }
    void TearDown() override
    {
        // The entities and their deferred component deletions go first, while the four systems
        // still exist. The systems follow, and the base teardown comes last.
        mEntities->DestroyAllEntities();
        ZEF::FlushDeferredComponentDeletes();
        mBolts.reset();
        mCharges.reset();
        mSources.reset();
        mReceivers.reset();
        PhysicsSystemsFixture::TearDown();
    }
    // Hands the systems their component buffers. The helpers repeat it after adding components,
    // since a buffer may not exist before the first component of its type.
    void Buffers()
    {
        HandBuffer<ElectricityComponent>(*mBolts);
        HandBuffer<ElectricChargeComponent>(*mCharges);
        HandBuffer<ElectricitySourceComponent>(*mSources);
        HandBuffer<ElectricityReceiverComponent>(*mReceivers);
    }
    // Returns the component it was given, so a test can create it, attach it and go on configuring
    // it through one pointer.
    template <typename C> C* Add(ZEF::Entity* entity, C* component)
    {
        mEntities->AddComponent(entity, component, true);
        Buffers();
        return component;
    }
    ZEF::Entity* At(float x, float y)
    {
        ZEF::Entity* entity = mEntities->CreateEntity();
        entity->SetPosition({x, y});
        return entity;
    }
    // A bolt from the still bolt's file, so that split children keep what the split gave them.
    ElectricityComponent* Bolt(float x, float y, ZEF::Entity** entity = nullptr)
    {
        ZEF::Entity* e = LoadEntity(kStillBolt, mEntities.get(), {x, y});
        Buffers();
        if (entity) {
            *entity = e;
        }
        return mEntities->GetFirstComponent<ElectricityComponent>(e);
    }
    std::vector<ElectricityComponent*> LiveBolts()
    {
        std::vector<ElectricityComponent*> out;
        ZEF::ComponentBufferBase* buffer =
            mEntities->GetComponentBuffer(GetComponentTypeId<ElectricityComponent>());
        // Slots can be empty, and a killed entity may still occupy one, so both are skipped. The
        // result follows slot order, and the buffer itself may be missing.
        for (int32_t slot = 0; buffer && slot < buffer->SlotCount(); ++slot) {
            ZEF::Entity* entity = buffer->EntityAt(slot);
            if (entity && !entity->IsKilled()) {
                out.push_back(static_cast<ElectricityComponent*>(buffer->ComponentAt(slot)));
            }
        }
        return out;
    }
    grid::ICell* Cell(int32_t x, int32_t y) { return mWorld->GetChunkMap()->GetCell(x, y); }
    // One frame of the electricity systems alone, at the fixture's frame number, which then moves on.
    void Step()
    {
        // Charges and sources run before the bolts, and receivers look at the cells before the
        // bolts move in this frame.
        mCharges->Update(1.0f / 60.0f);
        mSources->Update(1.0f / 60.0f);
        mReceivers->Update(1.0f / 60.0f);
        mBolts->Update(1.0f / 60.0f);
        ZEF::FlushDeferredComponentDeletes();
        // The frame advances last, so after a Step the frame that was just simulated is mFrame -
        // 1.
        mFrame += 1;
    }

    int32_t mFrame = 100;
    std::unique_ptr<ElectricitySystem> mBolts;
    std::unique_ptr<ElectricChargeSystem> mCharges;
    std::unique_ptr<ElectricitySourceSystem> mSources;
    std::unique_ptr<ElectricityReceiverSystem> mReceivers;
};

TEST_F(ElectricityTest, StampedCellIsElectrifiedForTenFramesUnlessKeptActive)
{
    Fill(10, 10, 1, 1, "water");
    grid::ICell* cell = Cell(10, 10);
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(cell->GetFrameStamp(), grid::kNoFrameStamp);
    EXPECT_FALSE(IsCellElectrified(cell, 0)) << "a new cell was never stamped";
    cell->SetFrameStamp(50);
    const struct
    {
        int32_t frame;
        bool electrified;
    } cases[] = {{49, true}, {50, true}, {59, true}, {60, false}};
    for (const auto& c : cases) {
        EXPECT_EQ(IsCellElectrified(cell, c.frame), c.electrified) << "frame " << c.frame;
    }
    // Keeping a cell active hides its stamp from the check but does not stop it from conducting,
    // as the checks below show.
    cell->mKeepActive = 1;
    EXPECT_FALSE(IsCellElectrified(cell, 50));
    EXPECT_FALSE(IsCellElectrified(nullptr, 50));
    EXPECT_TRUE(IsCellConductive(cell));
    Fill(11, 10, 1, 1, "sand");
    EXPECT_FALSE(IsCellConductive(Cell(11, 10))) << "a powder does not conduct";
}

TEST_F(ElectricityTest, BoltWithoutSpeedWaitsAndOneWithLastEnergyDiesOnItsFirstStep)
{
    Fill(90, 90, 30, 30, "water");
    // This bolt keeps the speed from its file, so its energy must still be 1000 after the update.
    ElectricityComponent* idle = Bolt(100.0f, 100.0f);
    ZEF::Entity* dying_entity = nullptr;
    ElectricityComponent* dying = Bolt(105.0f, 105.0f, &dying_entity);
    dying->speed = 32;
    dying->energy = 1;
    // Updating the bolts alone leaves mFrame unchanged, so the stamps can be compared with it
    // directly.
    mBolts->Update(1.0f / 60.0f);
    EXPECT_EQ(idle->energy, 1000);
    ASSERT_EQ(LiveBolts().size(), 1u);
    EXPECT_EQ(LiveBolts()[0], idle);
    int32_t stamped = 0;
    // The scan covers the whole pool, from 90 to 119 on both axes. Each of these cells was filled
    // with water, so none of the lookups needs a null check.
    for (int32_t y = 90; y < 120; ++y) {
        for (int32_t x = 90; x < 120; ++x) {
            stamped += Cell(x, y)->GetFrameStamp() == mFrame ? 1 : 0;
        }
    }
    EXPECT_EQ(stamped, 1) << "the one hop it made before its energy ran out";
}

TEST_F(ElectricityTest, SearchPrefersTheFreeConductorAheadAndElectrifiesAroundWhereItStood)
{
    // Two neighbours conduct: one lies straight ahead of the bolt's heading, the other to the side
    // and kept active. With a speed of 1 the bolt makes a single choice between them.
    Fill(101, 100, 1, 1, "water");
    Fill(100, 101, 1, 1, "water");
    Cell(100, 101)->mKeepActive = 1; // made by magic, as a sea's cells are
    ElectricityComponent* bolt = Bolt(100.5f, 100.5f);
    bolt->speed = 1;
    bolt->energy = 10;
    bolt->mAvgDir = {1.0f, 0.0f};
    mBolts->Update(1.0f / 60.0f);
    const std::vector<ElectricityComponent*> live = LiveBolts();
    ASSERT_EQ(live.size(), 1u);
    ZEF::Entity* entity =
        mEntities->GetComponentBuffer(GetComponentTypeId<ElectricityComponent>())->EntityAt(0);
    EXPECT_EQ(entity->GetPosition().x, 101.0f) << "the fraction of the old place is dropped";
    EXPECT_EQ(entity->GetPosition().y, 100.0f);
    EXPECT_EQ(bolt->mAvgDir.x, 1.0f);
    EXPECT_EQ(bolt->mAvgDir.y, 0.0f);
    EXPECT_EQ(Cell(101, 100)->GetFrameStamp(), mFrame);
    EXPECT_EQ(Cell(100, 101)->GetFrameStamp(), mFrame) << "the block around the old place is stamped";
    EXPECT_FALSE(IsCellElectrified(Cell(100, 101), mFrame)) << "a cell kept active never counts as electrified";
    EXPECT_EQ(Cell(100, 101)->mKeepActive, 1) << "and it keeps its update area awake after the bolt";
    // One hop costs one unit of energy.
    EXPECT_EQ(bolt->energy, 9);
}

TEST_F(ElectricityTest, BoltWithNoConductorWithinFourCellsDies)
{
    // The water is five cells from the bolt, one beyond its reach. The bolt dies although it has
    // energy left.
    Fill(105, 100, 1, 1, "water");
    ElectricityComponent* bolt = Bolt(100.0f, 100.0f);
    bolt->speed = 4;
    mBolts->Update(1.0f / 60.0f);
    EXPECT_TRUE(LiveBolts().empty());
}

TEST_F(ElectricityTest, SplitAtItsEnergyMakesTwoBoltsOfHalfTheEnergyHeadingAlike)
{
    Fill(50, 50, 300, 300, "water");
    ElectricityComponent* bolt = Bolt(200.0f, 200.0f);
    // 500 steps in one update bring the energy from 1000 down to 500, exactly the level at which
    // the split is due.
    bolt->speed = 500;
    bolt->mSplittingsLeft = 1;
    bolt->mSplittingEnergy = 500;
    mBolts->Update(1.0f / 60.0f);
    const std::vector<ElectricityComponent*> children = LiveBolts();
    ASSERT_EQ(children.size(), 2u) << "the parent is gone after 500 steps";
    for (const ElectricityComponent* child : children) {
        // The 500 left is shared as 250 each, and the splitting level is halved in the same way.
        // The children have spent nothing yet, since they come from the file of the bolt that
        // waits.
        EXPECT_EQ(child->energy, 250);
        EXPECT_EQ(child->mSplittingEnergy, 250);
        // The parent had one split left and passes on none, so these children cannot split again.
        EXPECT_EQ(child->mSplittingsLeft, 0);
        EXPECT_NEAR(std::hypot(child->mAvgDir.x, child->mAvgDir.y), 30.0f, 1e-3f);
    }
    const float a = std::atan2(children[0]->mAvgDir.y, children[0]->mAvgDir.x);
    const float b = std::atan2(children[1]->mAvgDir.y, children[1]->mAvgDir.x);
    float turn = std::fabs(a - b);
    // Takes the shorter way round the circle. Headings of 3.1 and -3.1 differ by 6.2 as plain
    // numbers but by just 0.08 as a turn.
    turn = std::min(turn, 6.2831855f - turn);
    EXPECT_LE(turn, 0.2f) << "each within 0.1 of the parent's heading";
}

TEST_F(ElectricityTest, SetFireBoltIgnitesTheCellUnderItUntilItsEnergyEnds)
{
    const struct
    {
        int32_t energy;
        int32_t frames_alive;
    } cases[] = {{3, 2}, {0, 0}};
    for (const auto& c : cases) {
        Fill(100, 100, 1, 1, "oil");
        ElectricityComponent* bolt = Bolt(100.0f, 100.0f);
        bolt->hack_is_set_fire = true;
        bolt->energy = c.energy;
        int32_t alive = 0;
        for (int32_t frame = 0; frame < 5 && !LiveBolts().empty(); ++frame) {
            Step();
            alive += LiveBolts().empty() ? 0 : 1;
        }
        EXPECT_EQ(alive, c.frames_alive) << "energy " << c.energy;
        // The burning cell may already be gone, so an empty place is accepted as well as a flame.
        EXPECT_TRUE(Cell(100, 100) == nullptr || Cell(100, 100)->IsOnFire());
        // Clears the place so that the next case starts with fresh oil, not a cell that is already
        // alight.
        mWorld->RemoveCell(Cell(100, 100), 100, 100);
    }
}

TEST_F(ElectricityTest, CrackDamagesAndWhitensCellsAndBreaksThemOffTheBody)
{
    // A full square of 40 by 40 cells. Placed at (200, 200), it puts the crack's start at (220,
    // 220) in the middle of the glass.
    grid::IntMap mask(40, 40);
    for (int32_t i = 0; i < 40 * 40; ++i) {
        mask.GetData()[i] = 1;
    }
    b2Body* body = mBodies->CreatePhysicsBody(200, 200, mask, Material("glass"), false, nullptr);
    ASSERT_NE(body, nullptr);
    // Without gravity the body stays where it is, so the fixed cell coordinates keep pointing into
    // the glass.
    body->SetGravityScale(0.0f);
    grid::PhysicsBridge* bridge = GetPhysicsBridge(body);
    ASSERT_NE(bridge, nullptr);
    // Kept as a number, because the body and its cells are about to be broken up.
    const size_t cells_before = bridge->mCells.size();
    const uint32_t color_before = Cell(220, 220)->GetColor();
    ElectricityComponent* crack = Bolt(220.5f, 220.5f);
    crack->hack_is_material_crack = true;
    // The speed is far above the limit of ten sub-steps a frame, so the limit decides how far the
    // crack gets.
    crack->speed = 100;
    crack->energy = 1000;
    crack->mAvgDir = {1.0f, 0.0f};
    Step();
    // Ten sub-steps at most cannot leave a body twenty cells deep: the crack lives on.
    ASSERT_EQ(LiveBolts().size(), 1u);
    grid::ICell* first = Cell(220, 220);
    ASSERT_NE(first, nullptr);
    // The starting cell loses one point of health, compared with the full value in its material
    // data.
    EXPECT_EQ(first->GetHp(), first->GetCellData()->hp - 1) << "the cell the first sub-step started from";
    EXPECT_NE(first->GetColor(), color_before);
    // The bound of 60 frames keeps the test from running forever if the crack never leaves the
    // glass.
    for (int32_t frame = 0; frame < 60 && !LiveBolts().empty(); ++frame) {
        Step();
    }
    EXPECT_TRUE(LiveBolts().empty()) << "the crack leaves the glass and ends";
    mBodies->FreeSolids();
    size_t cells_after = 0;
    int32_t damaged_left = 0;
    // The crack may have cut the glass into several bodies, so the cells of every piece are added
    // up before the comparison with the old total.
    for (b2Body* b = mBodies->GetPhysicsWorld().GetWorld()->GetBodyList(); b; b = b->GetNext()) {
        if (grid::PhysicsBridge* piece = GetPhysicsBridge(b)) {
            cells_after += piece->mCells.size();
            for (grid::CSolidCell* cell : piece->mCells) {
                damaged_left += cell->GetHp() < cell->GetCellData()->hp ? 1 : 0;
            }
        }
    }
    EXPECT_LT(cells_after, cells_before) << "the damaged cells broke off";
    // Fewer cells alone could hide damaged ones still attached, so this asks that no remaining
    // piece holds any.
    EXPECT_EQ(damaged_left, 0);
}

TEST_F(ElectricityTest, ChargeBuildsInWaterEmitsOnTheIntervalAndDrainsOutside)
{
    Fill(90, 90, 20, 20, "water");
    ZEF::Entity* entity = At(100.0f, 100.0f);
    auto* fx = new SpriteParticleEmitterComponent();
    fx->AddTag("charge_indicator");
    // The emitter starts switched off, so finding it enabled later shows that the charge turned it
    // on.
    fx->mIsEnabled = false;
    mEntities->AddComponent(entity, fx, true);
    auto* charge = Add(entity, new ElectricChargeComponent());
    charge->charge_time_frames = 120;
    mFrame = 1;
    Step();
    EXPECT_EQ(charge->charge, 1);
    EXPECT_TRUE(fx->mIsEnabled);
    // Jumps close to half of the 120 frames, so the next step lands on 60 and the indicator can be
    // checked at mid charge.
    charge->charge = 59;
    Step();
    EXPECT_EQ(charge->charge, 60);
    EXPECT_FLOAT_EQ(fx->randomize_velocity.max_x, 60.0f);
    EXPECT_FLOAT_EQ(fx->randomize_velocity.min_y, -60.0f);
    EXPECT_EQ(fx->emission_interval_min_frames, 1);
    EXPECT_EQ(fx->emission_interval_max_frames, 7);
    charge->charge = 120;
    charge->electricity_emission_interval_frames = 0; // counts as 1: a bolt every frame, no fault
    // Without a buffer the bolt system leaves the new bolts alone, so none moves or dies before
    // they are counted. Two steps at an interval of one frame must leave two.
    mBolts->SetComponentBuffer(nullptr);
    Step();
    Step();
    EXPECT_EQ(LiveBolts().size(), 2u);
    // This place lies outside the pool, which covers 90 to 109 on both axes, so the charge now
    // drains.
    entity->SetPosition({300.0f, 300.0f});
    charge->charge = 3;
    Step();
    // Draining takes 2 a step: 3 becomes 1, with the indicator still on, and 1 becomes -1, which
    // turns it off. There it stays.
    EXPECT_EQ(charge->charge, 1);
    EXPECT_TRUE(fx->mIsEnabled);
    Step();
    EXPECT_EQ(charge->charge, -1);
    EXPECT_FALSE(fx->mIsEnabled);
    Step();
    EXPECT_EQ(charge->charge, -1) << "it never falls further out of liquid";
}

TEST_F(ElectricityTest, SourceOfRadiusOneStartsOneBoltInEachRowOfItsDisc)
{
    Fill(90, 90, 20, 20, "water");
    ZEF::Entity* entity = At(100.5f, 100.5f);
    auto* source = Add(entity, new ElectricitySourceComponent());
    source->radius = 1;
    mBolts->SetComponentBuffer(nullptr);
    mSources->Update(1.0f / 60.0f);
    std::vector<std::pair<float, float>> places;
    ZEF::ComponentBufferBase* buffer =
        mEntities->GetComponentBuffer(GetComponentTypeId<ElectricityComponent>());
    for (int32_t slot = 0; buffer && slot < buffer->SlotCount(); ++slot) {
        if (ZEF::Entity* bolt = buffer->EntityAt(slot)) {
            places.emplace_back(bolt->GetPosition().x, bolt->GetPosition().y);
        }
    }
    // The position 100.5 counts as cell 100. The rows above and below hold just the centre column
    // of the disc, while the middle row begins at 99 and gets its bolt there. The comparison also
    // fixes the order of the rows.
    const std::vector<std::pair<float, float>> expected = {
        {100.0f, 99.0f}, {99.0f, 100.0f}, {100.0f, 101.0f}};
    EXPECT_EQ(places, expected);
    EXPECT_EQ(source->mNextFrameEmitElectricity, mFrame + 15);
    // The frame number has not moved, so a second update in the same frame must add nothing.
    mSources->Update(1.0f / 60.0f);
    EXPECT_EQ(buffer->Count(), 3) << "it waits its interval";
}

TEST_F(ElectricityTest, ReceiverReportsTheStartOfEachElectrifiedSpell)
{
    const struct
    {
        int32_t active_time_frames;
        int32_t messages;
    } cases[] = {{3, 1}, {1, 10}};
    for (const auto& c : cases) {
        SwitchMessages messages;
        Fill(101, 100, 1, 1, "water");
        // The stamped cell is next to the receiver's position, not under it, so the receiver must
        // look at its neighbours.
        Cell(101, 100)->SetFrameStamp(mFrame);
        ZEF::Entity* entity = At(100.0f, 100.0f);
        auto* receiver = Add(entity, new ElectricityReceiverComponent());
        receiver->active_time_frames = c.active_time_frames;
        std::vector<int32_t> frames;
        const int32_t stamp = mFrame;
        // Twenty frames reach well past the ten-frame window, so messages sent after its end would
        // be counted too.
        for (int32_t i = 0; i < 20; ++i) {
            const size_t before = messages.states.size();
            Step();
            if (messages.states.size() > before) {
                // Step has already moved the frame on, so one is taken off to get the frame in
                // which the message came.
                frames.push_back(mFrame - 1 - stamp);
            }
        }
        EXPECT_EQ(static_cast<int32_t>(messages.states.size()), c.messages) << c.active_time_frames;
        EXPECT_EQ(frames.front(), 0) << "reported in the stamp's own frame";
        for (bool state : messages.states) {
            EXPECT_TRUE(state);
        }
        // The old receiver is removed before the next case, or it would notice that case's stamp
        // and add messages of its own.
        entity->Kill();
        Step();
    }
}

TEST_F(ElectricityTest, ReceiverIntervalHoldsBackASpellThatStartsTooSoon)
{
    SwitchMessages messages;
    Fill(101, 100, 1, 1, "water");
    ZEF::Entity* entity = At(100.0f, 100.0f);
    auto* receiver = Add(entity, new ElectricityReceiverComponent());
    receiver->active_time_frames = 3;
    receiver->switch_on_msg_interval_frames = 30;
    const int32_t f = mFrame;
    // The first stamp fades after f + 9, so the one at f + 15 starts a new spell, but 15 frames is
    // less than the interval of 30. Its window ends at f + 24, before the interval is over, so it
    // is not reported late. The spell at f + 40 is far enough from the first.
    const int32_t stamps[] = {f, f + 15, f + 40};
    for (int32_t i = 0; i <= 50; ++i) {
        for (int32_t s : stamps) {
            // The cell is stamped before the step of the same frame, so the receiver can notice it
            // without delay.
            if (mFrame == s) {
                Cell(101, 100)->SetFrameStamp(s);
            }
        }
        Step();
    }
    EXPECT_EQ(messages.states.size(), 2u) << "the spells of F and F + 40, not F + 15";
}

} // namespace
