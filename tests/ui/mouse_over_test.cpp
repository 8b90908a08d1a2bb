/*
 * Checks the text a MouseOverUtility gives for the cell under the pointer in a made-up world. The
 * fixture supplies two callbacks, one turning screen points into world points and one returning
 * the cell there. The test moves the pointer, or changes a flag or the cell and calls Refresh,
 * then reads the text.
 */
#include "gui_test_support.h"
#include "support/data_set_root.h"
#include "ui/mouse_over_utility.h"
#include "zoru/gfx_test_support.h"

namespace {

// The text sprite's font loads its texture: a real device is needed.
class MouseOverTest : public gui_test::GuiFixture
{
protected:
    void SetUp() override
    {
        gui_test::GuiFixture::SetUp();
        config = zoru_test::SmallConfig();
        platform->Init(&app, config.graphics_settings, &config);
    }

    MouseOverWorld World()
    {
        MouseOverWorld world;
        world.screen_to_world = [](const GuiVec2& screen) {
            // The half units show that the text drops fractions: (10, 20) becomes (110.5, 19.5)
            // and reads 110, 19.
            return GuiVec2{screen.x + 100.5f, screen.y - 0.5f};
        };
        world.cell_at = [this](int32_t x, int32_t) -> std::optional<MouseOverCell> {
            // The cell is read through the fixture at each call, so a test can change it after
            // building the utility.
            return x >= 200 ? solid : MouseOverCell{};
        };
        return world;
    }
    gfx_test::TempWorkingDir folder;
    DataSetRoot root;
    zoru_test::ScopedPlatform<> platform;
    zoru::AppConfig config;
    gfx_test::IdleApp app;
    MouseOverCell solid{MouseOverCell::State::Material, "rock", 37, 60};
};

TEST_F(MouseOverTest, NamesTheCellUnderThePointerOnlyWhileAsked)
{
    MouseOverUtility utility(World());
    utility.MouseMove({10.0f, 20.0f});
    EXPECT_EQ(utility.GetText(), "");
    GetGuiEnvironment().show_mouse_material = true;
    utility.Refresh();
    EXPECT_EQ(utility.GetText(), "air - 110, 19");
    utility.MouseMove({150.0f, 20.0f});
    EXPECT_EQ(utility.GetText(), "rock: hp(37), durability( 60)");
    // A still pointer sees the world change under it.
    solid.hit_points = 12;
    utility.Refresh();
    EXPECT_EQ(utility.GetText(), "rock: hp(12), durability( 60)");
    // show_mouse_material is still on here, so gui_disabled outranks it.
    GetGuiEnvironment().gui_disabled = true;
    utility.Refresh();
    EXPECT_EQ(utility.GetText(), "");
}

} // namespace
