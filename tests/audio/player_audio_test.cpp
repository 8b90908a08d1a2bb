// The shipped player is heard moving: its "land" named event and the steps its walk and run send over
// any shipped material play events of the shipped player bank, and its jetpack's loop is one of them.

#include "audio/audio_context.h"
#include "audio/audio_engine.h"
#include "audio/audio_engine_impl.h"
#include "audio/audio_systems.h"
#include "audio/bank_manifest.h"
#include "audio/entity_audio.h"
#include "audio/material_relations.h"
#include "audio/mixer.h"
#include "component_framework/entity.h"
#include "component_framework/entity_manager.h"
#include "component_framework/entity_manager_templates.h"
#include "component_framework/entityserializer/entity_loading.h"
#include "component_framework/event_manager.h"
#include "components/audio/audio_component.h"
#include "components/audio/audio_loop_component.h"
#include "game_utils/actionscript/sprite_data.h"
#include "game_utils/actionscript/sprite_loader.h"
#include "grid/cells/cell_factory.h"
#include "grid/cells/collision_event_table.h"
#include "grid/cells/material_xml.h"
#include "support/data_set_root.h"
#include "support/log_capture.h"

#include <fstream>
#include <gtest/gtest.h>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

// One material below y 10 (liquid cells counted as liquid, as the game's context reports them).
class OneMaterialGround : public IAudioContext
{
public:
    float SampleFog(float /*x*/, float /*y*/) const override { return 0.0f; }
    AudioGroundCell GetGroundCell(int32_t /*x*/, int32_t y) const override
    {
        AudioGroundCell cell;
        if (y >= 10 && material) {
            cell.empty = false;
            cell.liquid = material->cell_type == grid::kCellTypeLiquid && !material->liquid_sand;
            cell.gas = material->cell_type == grid::kCellTypeGas;
            cell.group = AudioGroup();
        }
        return cell;
    }
    int32_t AudioGroup() const
    {
        return material->audio_physics_material_event != 0 ? material->audio_physics_material_event
                                                           : material->audio_physics_material_solid;
    }
    // The suffix of a "meat" figure's event over this ground: none over nothing or gas.
    std::string Suffix() const
    {
        if (!material || material->cell_type == grid::kCellTypeGas) {
            return "";
        }
        const int32_t group = material->cell_type == grid::kCellTypeLiquid && !material->liquid_sand
                                  ? GetPhysicsAudioMaterialGroup("liquid")
                                  : AudioGroup();
        return "_" + *GetPhysicsAudioMaterialRelation(GetPhysicsAudioMaterialGroup("meat"), group);
    }

    const grid::CellData* material = nullptr;
};

std::string ReadText(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

class PlayerAudioTest : public LogCapture
{
protected:
    void SetUp() override
    {
        LogCapture::SetUp();
        InitEntitySystem(false);
        // Other tests of this program install tables of their own: take the shipped ones.
        GetMaterialRelations().LoadText(ReadText("data/audio/material_relations.csv"));
        mMaterials.LoadMaterials("data/materials.xml");
        AudioEngineDef def;
        def.root = std::filesystem::current_path().string() + "/";
        def.open_device = false;
        mAudio = std::make_unique<AudioEngine>(true, def);
        SetAudioEngine(mAudio.get());
        SetAudioContext(&mGround);
        // Entity sounds look their components up in the global entity manager.
        mEntities = GetGlobalEntityManager();
        mSystem = std::make_unique<AudioSystem>(GetGlobalEventManager(), mEntities);
        mSystem->InitSelf();
    }
    void TearDown() override
    {
        mEntities->DestroyAllEntities();
        mSystem.reset();
        SetAudioContext(nullptr);
        SetAudioEngine(nullptr);
        mAudio.reset();
        LogCapture::TearDown();
    }
    std::string Played(int32_t handle)
    {
        const audio_impl::PlayingEvent* event = mAudio->GetImpl()->FindPlayingEvent(handle);
        return event && event->info ? event->info->name : std::string();
    }

    DataSetRoot mRoot;
    CellFactory mMaterials;
    OneMaterialGround mGround;
    std::unique_ptr<AudioEngine> mAudio;
    ZEF::EntityManager* mEntities = nullptr;
    std::unique_ptr<AudioSystem> mSystem;
};

TEST_F(PlayerAudioTest, LandingOnEveryShippedMaterialAndOnNothingPlaysAPlayerBankEvent)
{
    ZEF::Entity* player = LoadEntity("data/entities/player.xml", mEntities, {0.0f, 5.0f});
    ASSERT_NE(player, nullptr);
    mSystem->SetComponentBuffer(mEntities->GetComponentBuffer(GetComponentTypeId<AudioComponent>()));
    AudioComponent* audio = mEntities->GetFirstComponent<AudioComponent>(player);
    ASSERT_NE(audio, nullptr);
    const int32_t own_group = GetPhysicsAudioMaterialGroup("meat");
    ASSERT_EQ(audio->m_audio_physics_material, own_group);
    TakeLog();
    for (int32_t type = -1; type < mMaterials.GetTypeCount(); ++type) {
        mGround.material = type < 0 ? nullptr : mMaterials.GetCellData(type);
        const std::string expected = "player/land" + mGround.Suffix();
        const std::string name = mGround.material ? mGround.material->name : "nothing";
        audio->m_latest_source = -1;
        Message_NamedEvent land;
        land.name = "land";
        land.check_physics_material = true;
        mEntities->SendMessage(player, &land);
        EXPECT_EQ(Played(audio->m_latest_source), expected) << "landing on " << name;
    }
    EXPECT_EQ(TakeLog(), "") << "no audio errors";
}

// Every step of the walk and the run over shipped ground plays the player bank's event for that foot and
// ground; a step with nothing under it (the walk the flying player falls back to) plays nothing.
TEST_F(PlayerAudioTest, EveryStepOfTheWalkAndRunPlaysThePlayerBanksStepForItsGround)
{
    ZEF::Entity* player = LoadEntity("data/entities/player.xml", mEntities, {0.0f, 5.0f});
    ASSERT_NE(player, nullptr);
    mSystem->SetComponentBuffer(mEntities->GetComponentBuffer(GetComponentTypeId<AudioComponent>()));
    AudioComponent* audio = mEntities->GetFirstComponent<AudioComponent>(player);
    ASSERT_NE(audio, nullptr);
    const as::SpriteData* sprite = as::GetSpriteData("data/entities/player/player_sprite.xml");
    ASSERT_NE(sprite, nullptr);
    TakeLog();
    for (const char* moving : {"walk", "run"}) {
        std::vector<as::RectAnimationEvent> steps;
        for (const as::RectAnimation& animation : sprite->rect_animations) {
            if (animation.name == moving) {
                steps = animation.events;
            }
        }
        ASSERT_EQ(steps.size(), 2u) << moving << ": a step for each foot";
        EXPECT_NE(steps[0].frame, steps[1].frame) << moving;
        for (const as::RectAnimationEvent& step : steps) {
            EXPECT_TRUE(step.check_physics_material) << moving << " " << step.name;
            for (int32_t type = -1; type < mMaterials.GetTypeCount(); ++type) {
                mGround.material = type < 0 ? nullptr : mMaterials.GetCellData(type);
                const std::string suffix = mGround.Suffix();
                const std::string expected = suffix.empty() ? "" : "player/" + step.name + suffix;
                audio->m_latest_source = -1;
                Message_NamedEvent event;
                event.name = step.name;
                event.check_physics_material = step.check_physics_material;
                mEntities->SendMessage(player, &event);
                EXPECT_EQ(Played(audio->m_latest_source), expected)
                    << moving << " " << step.name << " on "
                    << (mGround.material ? mGround.material->name : "nothing");
            }
        }
    }
    EXPECT_EQ(TakeLog(), "") << "no audio errors";
}

// The jetpack's loop, which the platforming system keeps playing at the share of flying energy left, is
// a looping event of the player bank whose volume follows that share.
TEST_F(PlayerAudioTest, TheJetpacksLoopIsALoopingPlayerBankEventThatFollowsTheEnergyLeft)
{
    ZEF::Entity* player = LoadEntity("data/entities/player.xml", mEntities, {0.0f, 5.0f});
    ASSERT_NE(player, nullptr);
    auto* loop = mEntities->GetFirstComponentWithTag<AudioLoopComponent>(player, "sound_jetpack");
    ASSERT_NE(loop, nullptr);
    EXPECT_GT(loop->volume_autofade_speed, 0.0f) << "it falls silent once the jetpack stops";
    PlayAudioLoop(player, loop, 0.5f);
    const audio_impl::PlayingEvent* event = mAudio->GetImpl()->FindPlayingEvent(loop->m_source);
    ASSERT_TRUE(event && event->info && event->info->setup) << loop->event_name;
    EXPECT_EQ(event->info->name, "player/flying");
    EXPECT_TRUE(event->info->setup->loop);
    const std::vector<BankParameter>& parameters = event->info->setup->parameters;
    ASSERT_EQ(parameters.size(), 1u);
    EXPECT_EQ(parameters[0].name, "intensity");
    EXPECT_EQ(parameters[0].effect, ParameterEffect::Volume);
}

} // namespace
