// The shipped player lands audibly: its "land" named event over any shipped material plays an event of
// the shipped player bank.

#include "audio/audio_context.h"
#include "audio/audio_engine.h"
#include "audio/audio_engine_impl.h"
#include "audio/audio_systems.h"
#include "audio/material_relations.h"
#include "component_framework/entity.h"
#include "component_framework/entity_manager.h"
#include "component_framework/entity_manager_templates.h"
#include "component_framework/entityserializer/entity_loading.h"
#include "component_framework/event_manager.h"
#include "components/audio/audio_component.h"
#include "grid/cells/cell_factory.h"
#include "grid/cells/material_xml.h"
#include "physics/collision_event_table.h"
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
        const std::string relations = ReadText("data/audio/material_relations.csv");
        std::vector<std::string> header;
        std::stringstream first(relations.substr(0, relations.find('\n')));
        for (std::string name; std::getline(first, name, ',');) {
            header.push_back(name);
        }
        grid::SetAudioMaterialNames(header);
        GetMaterialRelations().LoadText(relations);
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
        std::string expected = "player/land";
        if (mGround.material && mGround.material->cell_type != grid::kCellTypeGas) {
            const int32_t group =
                mGround.material->cell_type == grid::kCellTypeLiquid && !mGround.material->liquid_sand
                    ? GetPhysicsAudioMaterialGroup("liquid")
                    : mGround.AudioGroup();
            expected += "_" + *GetPhysicsAudioMaterialRelation(own_group, group);
        }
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

} // namespace
