// The material panel's particle-effect editor: which materials have settings to edit, the panel that
// edits them live, and the file the settings are written to.
#include "debug/layer/config_slider_factory.h"
#include "debug/layer/config_slider_panel.h"
#include "debug/layer/debug_layer.h"
#include "debug/layer/particle_effect_editor.h"
#include "grid/cells/cell_factory.h"
#include "grid/cells/cosmetic_particle_config.h"
#include "support/data_set_root.h"
#include "support/scratch_working_folder.h"
#include "zoru/gfx_test_support.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <memory>
#include <sstream>

namespace {

// The fixture prepares what the editor needs in a fixed order: graphics, the slider factory, the
// materials, and last the scratch folder. The materials are read by a relative path, so they load
// inside the short scope of the data set root, before the scratch folder becomes the place where
// relative paths lead.
class ParticleEffectEditorTest : public gfx_test::GfxTest
{
protected:
    void SetUp() override
    {
        GfxTest::SetUp();
        InstallConfigSlidersFactory();
        {
            DataSetRoot root;
            mCells.LoadMaterials("data/materials.xml");
        }
        mFolder = std::make_unique<ScratchWorkingFolder>("particle_effect_editor");
    }
    void TearDown() override { mFolder.reset(); }

    CellFactory mCells;
    std::unique_ptr<ScratchWorkingFolder> mFolder;
};

TEST_F(ParticleEffectEditorTest, AMaterialsSettingsOpenInThePanelAndAreWrittenOnce)
{
    const int32_t meat = mCells.GetType("rotten_meat");
    ASSERT_GE(meat, 0);
    grid::CosmeticParticleConfig* effect = MaterialParticleEffect(mCells, meat);
    ASSERT_NE(effect, nullptr);
    // Sand is a real material without settings. The next two ids lie just outside the valid range,
    // one below the first and one past the last, and give null as well.
    EXPECT_EQ(MaterialParticleEffect(mCells, mCells.GetType("sand")), nullptr);
    EXPECT_EQ(MaterialParticleEffect(mCells, -1), nullptr);
    EXPECT_EQ(MaterialParticleEffect(mCells, mCells.GetTypeCount()), nullptr);

    DebugLayer layer;
    // The folder has to exist before the editor opens, because opening already writes to disk.
    std::filesystem::create_directories(mFolder->Root() / "temptemp");
    OpenParticleEffectEditor(layer, *effect);
    DebugConfigSliders* panel = layer.GetPanel();
    ASSERT_NE(panel, nullptr);
    // The panel holds the very object that the material uses, not a copy, which is what makes the
    // edits live.
    EXPECT_EQ(panel->GetTarget(), effect);
    EXPECT_FALSE(panel->mRows.empty());

    // No slider has moved and no frame has run since the editor opened, so a file found here comes
    // from the opening itself.
    std::ifstream file(mFolder->Root() / kParticleEffectEditorFile);
    ASSERT_TRUE(file.good());
    std::stringstream text;
    text << file.rdbuf();
    EXPECT_NE(text.str().find("<ParticleEffect"), std::string::npos) << text.str();
    EXPECT_NE(text.str().find("probability=\"0.05\""), std::string::npos) << text.str();
}

} // namespace
