/*
 * Runs the entity side of the audio against a real engine without a device, using the sounds of
 * the test's folder. Entities get audio components, the systems are called by hand with messages
 * and updates, and the engine's handles show what played. The engine and a fake ground are
 * installed as globals for each test, and must be withdrawn before the objects behind them die.
 */
#include "audio/audio_context.h"
#include "audio/audio_systems.h"
#include "audio/entity_audio.h"
#include "audio/impact_audio_output.h"
#include "audio/material_relations.h"
#include "audio_test_bank.h"
#include "component_framework/entity.h"
#include "component_framework/entity_manager.h"
#include "component_framework/entity_manager_templates.h"
#include "component_framework/event_manager.h"
#include "components/items/material_inventory_component.h"
#include "grid/cells/collision_event_table.h"
#include "grid/cells/material_xml.h"
#include "physics/bridge/physics_bridge.h"

#include <gtest/gtest.h>

namespace {

// Ground of group 2 ("wood") from y 10 down, liquid where asked, fog everywhere at one value.
class FakeGroundContext : public IAudioContext
{
public:
    float SampleFog(float /*x*/, float /*y*/) const override { return fog; }
    // The rectangle is an origin and a size, not two corners: -100 + 200 puts the right edge at x
    // 100, which the visibility test relies on.
    bool GetSimulatedWindow(float rect[4]) const override
    {
        rect[0] = -100.0f;
        rect[1] = -100.0f;
        rect[2] = 200.0f;
        rect[3] = 200.0f;
        return true;
    }
    AudioGroundCell GetGroundCell(int32_t /*x*/, int32_t y) const override
    {
        AudioGroundCell cell;
        // Flames are tested before liquid, so they win where both bands overlap, and neither
        // reaches below y 9. The starting value 1000 switches a band off, since no y is both at
        // least 1000 and below 10.
        if (y >= fire_from && y < 10) {
            cell.empty = false;
            cell.group = 1;
        } else if (y >= liquid_from && y < 10) {
            cell.empty = false;
            // A liquid cell is known by this flag; its group stays at the default.
            cell.liquid = true;
        } else if (y >= 10) {
            cell.empty = false;
            cell.group = 2;
        }
        return cell;
    }

    float fog = 0.0f;
    int32_t liquid_from = 1000;
    int32_t fire_from = 1000; // flames of the rock group from here down to the wood
};

class EntityAudioTest : public audio_test::AudioBankTest
{
protected:
    void SetUp() override
    {
        AudioBankTest::SetUp();
        InitEntitySystem(false);
        mEntities = GetGlobalEntityManager();
        // The engine reads the folder that the base SetUp has just written, so it is built after
        // that call.
        mAudio = std::make_unique<AudioEngine>(true, PullDef());
        SetAudioEngine(mAudio.get());
        SetAudioContext(&mContext);
        // Cell (column c, row r): the sound of group c meeting group r; wood meeting wood is "T", wood
        // meeting liquid "L".
        GetMaterialRelations().LoadText(",rock,wood,liquid\nrock,rr,wr,lr\nwood,rw,T,lw\nliquid,rl,L,ll\n");
    }
    void TearDown() override
    {
        // Entities go first, while the engine and the context are still installed. The globals are
        // then cleared before the engine is freed, and the folder is removed last.
        mEntities->DestroyAllEntities();
        SetAudioContext(nullptr);
        SetAudioEngine(nullptr);
        mAudio.reset();
        AudioBankTest::TearDown();
    }

    ZEF::Entity* At(float x, float y)
    {
        ZEF::Entity* entity = mEntities->CreateEntity();
        entity->SetPosition({x, y});
        return entity;
    }
    // The name of the event a handle plays; "" for none.
    std::string Played(int32_t handle)
    {
        const audio_impl::PlayingEvent* event = mAudio->GetImpl()->FindPlayingEvent(handle);
        return event && event->info ? event->info->name : std::string();
    }
    AudioComponent* GiveAudio(ZEF::Entity* entity, const std::string& group, bool only_if_visible)
    {
        auto* component = new AudioComponent();
        component->file = "data/audio/Desktop/materials.snd";
        component->event_root = "props";
        component->audio_physics_material = group;
        component->play_only_if_visible = only_if_visible;
        // Added only after its fields are set, because adding it turns the group's name into the
        // number kept in m_audio_physics_material.
        mEntities->AddComponent(entity, component, true);
        return component;
    }

    ZEF::EntityManager* mEntities = nullptr;
    std::unique_ptr<AudioEngine> mAudio;
    FakeGroundContext mContext;
};

TEST_F(EntityAudioTest, NamedEventOnGroundPlaysTheRelationSuffixedEvent)
{
    AudioSystem system(GetGlobalEventManager(), mEntities);
    ZEF::Entity* entity = At(0.0f, 5.0f);
    AudioComponent* component = GiveAudio(entity, "wood", false);
    // Groups are numbered by their column in the relations table, rock 1 and wood 2.
    EXPECT_EQ(component->m_audio_physics_material, 2);
    Message_NamedEvent land;
    land.name = "land";
    land.check_physics_material = true;
    // The wood begins at y 10, five cells below the entity and within the probe's reach of eight.
    // Wood on wood is "T", so "props" and "land" become "props/land_T".
    system.OnMessage(entity, component, &land);
    EXPECT_EQ(Played(component->m_latest_source), "props/land_T");
    land.check_physics_material = false;
    system.OnMessage(entity, component, &land);
    EXPECT_EQ(Played(component->m_latest_source), "props/land");
}

TEST_F(EntityAudioTest, TwoLiquidCellsSelectTheLiquidGroupAndGroundWithoutAGroupTheDiagonal)
{
    ZEF::Entity* entity = At(0.0f, 5.0f);
    std::string suffix;
    // Cells 8 and 9 are liquid. Two in one probe choose the liquid row, where the wood column
    // holds "L".
    mContext.liquid_from = 8; // two liquid cells above the wood, in the straight-down probe
    ASSERT_TRUE(FindMaterialSuffix(entity, 2, true, suffix));
    EXPECT_EQ(suffix, "_L");
    // A single liquid cell is too little for the liquid group, and the cell has no group of its
    // own. The component's group is then paired with itself, which gives "T" for wood.
    mContext.liquid_from = 9; // one liquid cell per downward probe; the others find nothing
    ASSERT_TRUE(FindMaterialSuffix(entity, 2, true, suffix));
    EXPECT_EQ(suffix, "_T");
    EXPECT_FALSE(FindMaterialSuffix(At(0.0f, -50.0f), 2, true, suffix)) << "nothing within eight cells";

    mContext.liquid_from = 1000;
    // The walk ends at y 6 in the rock group; the rock row holds "wr" in the wood column.
    mContext.fire_from = 6; // flames between the entity and the wood end the walk, as any cell does
    ASSERT_TRUE(FindMaterialSuffix(entity, 2, true, suffix));
    EXPECT_EQ(suffix, "_wr");
}

TEST_F(EntityAudioTest, OnlyVisibleComponentsAreSilentInFogAndOutsideTheWindow)
{
    AudioSystem system(GetGlobalEventManager(), mEntities);
    struct Case
    {
        float x;
        float fog;
        bool plays;
    };
    // Each pair brackets a limit: fog of 239 still plays and 240 does not, x 100 lies on the
    // window's edge and 101 is outside.
    const Case cases[] = {
        {0.0f, 239.0f, true}, {0.0f, 240.0f, false}, {100.0f, 0.0f, true}, {101.0f, 0.0f, false}};
    for (const Case& c : cases) {
        mContext.fog = c.fog;
        ZEF::Entity* entity = At(c.x, 5.0f);
        AudioComponent* component = GiveAudio(entity, "wood", true);
        // Cleared so that another value after the message can only come from a play.
        component->m_latest_source = -1;
        Message_NamedEvent land;
        land.name = "land";
        system.OnMessage(entity, component, &land);
        EXPECT_EQ(component->m_latest_source != -1, c.plays) << c.x << " fog " << c.fog;
    }
}

TEST_F(EntityAudioTest, LoopWithAutofadeQuarterPlaysThreeUpdatesThenStops)
{
    AudioLoopSystem system(GetGlobalEventManager(), mEntities);
    ZEF::Entity* entity = At(0.0f, 0.0f);
    auto* loop = new AudioLoopComponent();
    loop->file = "data/audio/Desktop/materials.snd";
    loop->event_name = "materials/hum";
    loop->volume_autofade_speed = 0.25f;
    mEntities->AddComponent(entity, loop, true);
    PlayAudioLoop(entity, loop, 1.0f);
    // Kept apart because the component forgets its handle when the loop stops, while the engine is
    // still asked about it below.
    const int32_t handle = loop->m_source;
    ASSERT_NE(handle, -1);
    // Each update takes 0.25 from the starting volume 1. The fourth would reach 0, so it stops the
    // loop instead of leaving it playing unheard.
    for (float expected : {0.75f, 0.5f, 0.25f}) {
        system.UpdateComponent(entity, loop);
        ASSERT_NE(mAudio->GetEventInstance(handle), nullptr);
        EXPECT_FLOAT_EQ(mAudio->GetEventInstance(handle)->volume, expected);
    }
    system.UpdateComponent(entity, loop);
    EXPECT_EQ(loop->m_source, -1);
    mAudio->Update(1.0f / 60.0f);
    EXPECT_EQ(mAudio->GetEventInstance(handle), nullptr) << "stopped and released";
}

TEST_F(EntityAudioTest, AttachingFollowsTheEntityAndNullDetachesAndStops)
{
    AudioSystem system(GetGlobalEventManager(), mEntities);
    ZEF::Entity* entity = At(0.0f, 5.0f);
    AudioComponent* component = GiveAudio(entity, "", false);
    const int32_t handle =
        mAudio->PlayEvent("data/audio/Desktop/materials.snd", "materials/hum", AudioPlayParams(0.0f, 0.0f));
    EntityAudioAttach(entity, handle, true, true);
    entity->SetPosition({40.0f, 7.0f});
    // The component's update carries the entity's new position over to the playing event.
    system.UpdateComponent(entity, component);
    EXPECT_EQ(mAudio->GetEventInstance(handle)->x, 40.0f);
    // Handle -1 stands for no sound: the component lets go of the hum, and the hum is stopped.
    EntityAudioAttach(entity, -1, false, true);
    EXPECT_EQ(component->m_latest_source, -1);
    mAudio->Update(1.0f / 60.0f);
    EXPECT_EQ(mAudio->GetEventInstance(handle), nullptr);
}

} // namespace

TEST_F(EntityAudioTest, AFullerContainerSoundsBiggerOnImpact)
{
    // The addition is the square root of the filled share times the modifier, with the counts of
    // all materials summed. A capacity of zero or below is replaced by 300, so 75 gives sqrt(75 /
    // 300) = 0.5.
    const struct
    {
        float modifier;
        double capacity;
        std::vector<double> counts;
        bool enabled;
        bool killed;
        float addition;
    } cases[] = {
        {0.5f, 400.0, {50.0, 50.0}, true, false, 0.25f}, // sqrt(100 / 400) x 0.5
        {1.0f, -1.0, {75.0}, true, false, 0.5f},         // without a capacity 300 is full
        {1.0f, 0.0, {75.0}, true, false, 0.5f},
        {0.0f, 100.0, {100.0}, true, false, 0.0f}, // no modifier
        {1.0f, 100.0, {100.0}, false, false, 0.0f},
        {1.0f, 100.0, {100.0}, true, true, 0.0f},
        {1.0f, 100.0, {-50.0}, true, false, 0.0f}, // a negative count holds nothing
    };
    FacadeImpactAudioOutput output;
    for (const auto& c : cases) {
        ZEF::Entity* entity = At(0.0f, 0.0f);
        auto* inventory = new MaterialInventoryComponent();
        inventory->audio_collision_size_modifier_amount = c.modifier;
        inventory->max_capacity = c.capacity;
        inventory->count_per_material_type = c.counts;
        mEntities->AddComponent(entity, inventory, true);
        inventory->SetEnabled(entity, c.enabled);
        // The container is full in this case, so the expected 0 comes from the entity's death
        // alone.
        if (c.killed) {
            entity->Kill();
        }
        grid::PhysicsBridge bridge;
        // The bridge refers to its entity by id, and the output finds the inventory through that
        // id.
        bridge.mEntityId = entity->mId;
        EXPECT_FLOAT_EQ(output.GetContainerSizeAddition(&bridge), c.addition)
            << c.modifier << " " << c.capacity << " " << c.enabled << " " << c.killed;
    }

    // The addition reaches the side's size in units before the size multiplier.
    ZEF::Entity* flask = At(0.0f, 0.0f);
    auto* inventory = new MaterialInventoryComponent();
    inventory->audio_collision_size_modifier_amount = 0.5f;
    inventory->max_capacity = 100.0;
    // A quarter full gives a root of 0.5, and the modifier 0.5 makes the addition 0.25.
    inventory->count_per_material_type = {25.0};
    mEntities->AddComponent(flask, inventory, true);
    grid::PhysicsBridge bridge;
    bridge.mEntityId = flask->mId;
    ImpactAudio impacts(nullptr, nullptr, &output);
    CollisionAudioSide side;
    side.size = 10.0f;
    side.bridge = &bridge;
    impacts.AddMaterialInventoryFullness(side);
    // Dividing by the multiplier cancels the later multiplication: (10 + 0.25 / m) x m = 10m +
    // 0.25, so the addition counts in full whatever m is.
    EXPECT_FLOAT_EQ(side.size, 10.0f + 0.25f / impacts.mTunables.size_multiplier);

    // A bridge with no entity set and a null bridge both add nothing.
    grid::PhysicsBridge ownerless;
    EXPECT_EQ(output.GetContainerSizeAddition(&ownerless), 0.0f);
    EXPECT_EQ(output.GetContainerSizeAddition(nullptr), 0.0f);
}
