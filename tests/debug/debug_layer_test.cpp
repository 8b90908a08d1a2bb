// The inspector of the debug layer (its transform ranges, the address file, the component chooser, the
// removal of a component from its own close button) and the debug-mode switch with its banner and key
// help.
#include "component_framework/component_buffer.h"
#include "component_framework/component_registration.h"
#include "component_framework/entity_manager_templates.h"
#include "debug/debug_settings.h"
#include "debug/layer/config_slider_factory.h"
#include "debug/layer/config_slider_panel.h"
#include "debug/layer/debug_capture_tool.h"
#include "debug/layer/debug_keys.h"
#include "debug/layer/debug_layer.h"
#include "debug/profiler/debug_overlays.h"
#include "debug/profiler/frame_profiler_viewer.h"
#include "game_utils/actionscript/sprite.h"
#include "game_utils/tween/tween.h"
#include "persistence/magic_numbers.h"
#include "zoru/gfx_test_support.h"
#include "zoru/keyboard.h"

#include <fstream>
#include <gtest/gtest.h>

#define INSPECTOR_PROBE_COMPONENT_MEMBERS(X) X(float, speed, 2.0f, kuvo::meta::Range(0.0f, 5.0f), "")

class InspectorProbeComponent : public ZEF::Component
{
    ZEF_INLINE_COMPONENT(InspectorProbeComponent, INSPECTOR_PROBE_COMPONENT_MEMBERS)
};
ZEF_REGISTER_COMPONENT(InspectorProbeComponent);

namespace {

class InspectorTest : public gfx_test::GfxTest
{
protected:
    void SetUp() override
    {
        GfxTest::SetUp();
        InitEntitySystem(false);
        manager = GetGlobalEntityManager();
        InstallConfigSlidersFactory();
    }
    void TearDown() override
    {
        layer.reset();
        for (ZEF::Entity* entity : entities) {
            manager->DestroyEntity(entity);
        }
        // A removed component waits for the buffers' deferred delete.
        ZEF::FlushDeferredComponentDeletes();
    }
    ZEF::Entity* NewEntity(float x, float y)
    {
        ZEF::Entity* entity = manager->CreateEntity();
        entity->SetPosition({x, y});
        entities.push_back(entity);
        return entity;
    }
    // The value the named slider writes at the end of its track.
    float SliderTop(const std::string& name, const float* member)
    {
        for (as::Sprite* row : layer->GetPanel()->mRows) {
            auto* slider = dynamic_cast<SimpleSlider*>(row);
            if (slider && slider->as::Sprite::GetName() == name) {
                layer->GetPanel()->OnSliderValueChanged(slider, 1.0f);
                const float top = *member;
                layer->GetPanel()->OnSliderValueChanged(slider, 0.0f);
                return top - *member;
            }
        }
        ADD_FAILURE() << "no slider " << name;
        return 0.0f;
    }

    ZEF::EntityManager* manager = nullptr;
    std::vector<ZEF::Entity*> entities;
    std::unique_ptr<DebugLayer> layer = std::make_unique<DebugLayer>();
};

TEST_F(InspectorTest, PositionRangesGrowWithTheValue)
{
    layer->SetManagers(nullptr, manager);
    ZEF::Entity* far = NewEntity(5000.0f, 0.0f);
    layer->Inspect(far);
    ASSERT_NE(layer->GetPanel(), nullptr);
    // [0, 20000]: the full travel is 20000.
    EXPECT_FLOAT_EQ(SliderTop("position.x", &far->GetPosition().x), 20000.0f);
    ZEF::Entity* left = NewEntity(-100.0f, 0.0f);
    layer->Inspect(left);
    // [-25, 1024].
    EXPECT_FLOAT_EQ(SliderTop("position.x", &left->GetPosition().x), 1049.0f);
}

TEST_F(InspectorTest, TheAddressFileListsTheTransformThenEachComponent)
{
    layer->SetManagers(nullptr, manager);
    ZEF::Entity* entity = NewEntity(10.0f, 10.0f);
    manager->AddComponent(entity, new InspectorProbeComponent(), false);
    layer->Inspect(entity);
    std::ifstream file("profiler_addresses.txt");
    std::string first;
    std::string second;
    std::string third;
    std::getline(file, first);
    std::getline(file, second);
    EXPECT_EQ(first.rfind("Transform 0x", 0), 0u) << first;
    EXPECT_EQ(second.rfind("InspectorProbeComponent 0x", 0), 0u) << second;
    EXPECT_FALSE(std::getline(file, third));
}

TEST_F(InspectorTest, TheChooserListsTypesFromZToA)
{
    const std::vector<std::string> names = InspectorComponentChoices();
    ASSERT_GE(names.size(), 2u);
    EXPECT_TRUE(std::is_sorted(names.begin(), names.end(), std::greater<>()));
    EXPECT_NE(std::find(names.begin(), names.end(), "InspectorProbeComponent"), names.end());
}

// The close button removes at once but rebuilds only at the next update, after the click's dispatch.
TEST_F(InspectorTest, RemovingAComponentRebuildsAfterTheClick)
{
    layer->SetManagers(nullptr, manager);
    ZEF::Entity* entity = NewEntity(10.0f, 10.0f);
    auto* probe = new InspectorProbeComponent();
    manager->AddComponent(entity, probe, false);
    layer->Inspect(entity);
    DebugConfigSliders* before = layer->GetPanel();
    layer->OnRemoveComponent(probe);
    EXPECT_EQ(layer->GetPanel(), before);
    layer->Update(0.0f);
    EXPECT_NE(layer->GetPanel(), nullptr);
    EXPECT_TRUE(manager->GetAllComponents(entity).empty());
    // The transform's header carries no close button.
    layer->OnRemoveComponent(nullptr);
    layer->Update(0.0f);
    EXPECT_NE(layer->GetInspectedEntity(), nullptr);
}

TEST_F(InspectorTest, AnEntityDestroyedWhileInspectedClosesTheView)
{
    layer->SetManagers(nullptr, manager);
    ZEF::Entity* entity = manager->CreateEntity();
    layer->Inspect(entity);
    ASSERT_NE(layer->GetPanel(), nullptr);
    manager->DestroyEntity(entity);
    layer->Update(0.0f);
    EXPECT_EQ(layer->GetPanel(), nullptr);
    EXPECT_EQ(layer->GetInspectedEntity(), nullptr);
}

// Closing the panel (inspecting nothing, or a null panel) gives the cursor back as it was when the
// panel opened; with the game's GUI disabled it stays shown.
TEST_F(InspectorTest, ClosingThePanelRestoresTheCursorOrKeepsItWhileTheGuiIsDisabled)
{
    bool cursor = false;
    layer->mIsCursorVisible = [&cursor] { return cursor; };
    layer->mSetCursorVisible = [&cursor](bool visible) { cursor = visible; };
    const bool kept_gui_disabled = GetDebugSettings()->mGuiDisabled;
    struct Case
    {
        bool visible_before;
        bool gui_disabled;
        bool visible_after;
    };
    const Case cases[] = {{false, false, false}, {true, false, true}, {false, true, true}};
    for (const Case& c : cases) {
        GetDebugSettings()->mGuiDisabled = c.gui_disabled;
        cursor = c.visible_before;
        layer->Inspect(NewEntity(1.0f, 2.0f));
        EXPECT_TRUE(cursor);
        layer->Inspect(nullptr);
        EXPECT_EQ(cursor, c.visible_after) << c.visible_before << c.gui_disabled;

        cursor = c.visible_before;
        layer->OpenConfigPanel(GetDebugSettingsToviks());
        EXPECT_TRUE(cursor);
        layer->SetPanel(nullptr);
        EXPECT_EQ(cursor, c.visible_after) << c.visible_before << c.gui_disabled;
    }
    GetDebugSettings()->mGuiDisabled = kept_gui_disabled;
}

class DebugKeysTest : public gfx_test::GfxTest
{
protected:
    void SetUp() override
    {
        GfxTest::SetUp();
        ResetDebugKeysForTests();
        GetDebugSettingsToviks()->mDebugEnabled = false;
        std::ofstream("debug_keys.txt") << "F5 debug mode\n";
    }
    void TearDown() override
    {
        KillAllTweens();
        ResetDebugKeysForTests();
        GetDebugSettingsToviks()->mDebugEnabled = false;
    }
    int CountNamed(const std::string& name)
    {
        as::Sprite* root = FindDebugRootSprite();
        int count = 0;
        for (as::DisplayObjectContainer* child :
             root ? root->GetChildren() : std::vector<as::DisplayObjectContainer*>{}) {
            auto* sprite = dynamic_cast<as::Sprite*>(child);
            count += sprite && !sprite->dead && sprite->GetName() == name ? 1 : 0;
        }
        return count;
    }
    // Advances the tweens and the root sprite by seconds, in frames of 1/60 s.
    void Run(float seconds)
    {
        for (int i = 0; i < static_cast<int>(seconds * 60.0f + 0.5f); ++i) {
            UpdateAllTweens(1.0f / 60.0f);
            if (as::Sprite* root = FindDebugRootSprite()) {
                root->Update(1.0f / 60.0f);
                as::DrawSprite(root, graphics, 0);
            }
        }
    }
};

TEST_F(DebugKeysTest, TheFirstSwitchOnShowsTheBannerOnceAndTheHelpUntilTwoPointSevenSeconds)
{
    SetDebugKeysEnabled(true);
    SetDebugKeysEnabled(true);
    EXPECT_TRUE(GetDebugSettingsToviks()->mDebugEnabled);
    EXPECT_EQ(CountNamed("flashing_sprite"), 1);
    EXPECT_EQ(CountNamed("not_debug_keys"), 1);
    Run(2.5f);
    EXPECT_EQ(CountNamed("not_debug_keys"), 1);
    EXPECT_EQ(CountNamed("flashing_sprite"), 0);
    Run(0.3f);
    EXPECT_EQ(CountNamed("not_debug_keys"), 0);
    SetDebugKeysEnabled(false);
    SetDebugKeysEnabled(true);
    EXPECT_EQ(CountNamed("not_debug_keys") + CountNamed("debug_keys"), 0);
    EXPECT_EQ(CountNamed("flashing_sprite"), 2);
}

TEST_F(DebugKeysTest, TheHelpToggleShowsThenHidesAndAThirdCallShowsAgain)
{
    ToggleDebugKeysHelp();
    EXPECT_EQ(CountNamed("debug_keys"), 1);
    ToggleDebugKeysHelp();
    EXPECT_EQ(CountNamed("debug_keys"), 0);
    EXPECT_EQ(CountNamed("not_debug_keys"), 1);
    ToggleDebugKeysHelp();
    EXPECT_EQ(CountNamed("debug_keys"), 1);
    EXPECT_EQ(ReadWholeTextFile("debug_keys.txt"), "F5 debug mode\n");
    EXPECT_EQ(ReadWholeTextFile("no_such_file.txt"), "");
}

} // namespace

namespace {

using DebugLayerDrawTest = gfx_test::GfxTest;

// The layer draws the profiler's viewers itself, after its sprites and the capture overlay: the
// timeline drawn there hovers its bar under the mouse.
TEST_F(DebugLayerDrawTest, TheLayerDrawsTheProfilersTimelineAfterItsOwnSprites)
{
    DebugLayer layer;
    layer.CreateFrameProfilerViewer();
    FrameProfilerViewer* viewer = layer.GetFrameViewer();
    viewer->mFrozen = true;
    viewer->mFrozenCopyTaken = true;
    viewer->mFrozenFrame = {{ProfilerEntry{0.0, 0.010, "drawn by the layer", 1}}};
    OverlayInput input;
    input.mouse_x = 300.0f;
    input.mouse_y = 28.0f;
    layer.UpdateViewers(input, {});
    layer.GetSelection().name.clear();
    layer.Draw(graphics);
    EXPECT_EQ(layer.GetSelection().name, "drawn by the layer");
}

// The layer owns its viewers: the keys open them (F9 and F10 close theirs again, F12 leaves an open
// timeline to hide itself), and its shutdown deletes them with its panel and leaves the keyboard.
TEST_F(DebugLayerDrawTest, TheLayerOpensItsViewersOnTheirKeysAndDeletesThemAtItsShutdown)
{
    DebugLayer layer;
    EXPECT_EQ(layer.GetFrameViewer(), nullptr);
    layer.UpdateViewers({}, {true, true, true});
    ASSERT_NE(layer.GetFrameViewer(), nullptr);
    EXPECT_NE(layer.GetBars(), nullptr);
    EXPECT_NE(layer.GetSimpleViewer(), nullptr);
    FrameProfilerViewer* timeline = layer.GetFrameViewer();
    layer.UpdateViewers({}, {true, true, false});
    EXPECT_EQ(layer.GetFrameViewer(), timeline);
    EXPECT_EQ(layer.GetBars(), nullptr);
    EXPECT_NE(layer.GetSimpleViewer(), nullptr);

    // While the keys are not live (outside debug mode) the layer's own update reads none.
    zoru::Keyboard* keyboard = platform->GetKeyboard();
    ASSERT_NE(keyboard, nullptr);
    layer.mViewerKeysLive = [] { return false; };
    keyboard->SetKeyState(kBarsKey, true);
    layer.Update(1.0f / 60.0f);
    EXPECT_EQ(layer.GetBars(), nullptr);
    layer.mViewerKeysLive = [] { return true; };
    layer.Update(1.0f / 60.0f);
    EXPECT_NE(layer.GetBars(), nullptr);
    keyboard->SetKeyState(kBarsKey, false);

    layer.Shutdown();
    EXPECT_EQ(layer.GetFrameViewer(), nullptr);
    EXPECT_EQ(layer.GetSimpleViewer(), nullptr);
    EXPECT_EQ(layer.GetPanel(), nullptr);
    layer.Draw(graphics);
}

class ExitCountingPlatform final : public zoru::IPlatform
{
public:
    ExitCountingPlatform() : mPrevious(zoru::IPlatform::SetInstance(this))
    {
        mInternalWidth = 1024.0f;
        mInternalHeight = 768.0f;
    }
    ~ExitCountingPlatform() override { zoru::IPlatform::SetInstance(mPrevious); }
    void StartMainLoop() override {}
    zoru::IGraphics* GetGraphics() override { return nullptr; }
    void* GetAuxiliaryDevice() override { return nullptr; }
    zoru::FileSystem* GetFileSystem() override { return nullptr; }
    zoru::Mouse* GetMouse() override { return nullptr; }
    zoru::Keyboard* GetKeyboard() override { return &keyboard; }
    std::string GetKeyName(int /*keycode*/) override { return ""; }
    void Exit() override { exits += 1; }

    zoru::Keyboard keyboard;
    int exits = 0;

private:
    zoru::IPlatform* mPrevious;
};

// The layer listens to the platform keyboard from its start until its shutdown: Escape quits while
// ESC_QUITS_GAME is set, and nothing else does.
TEST(DebugLayerKeys, EscapeQuitsOnlyWhileTheTunableSaysSo)
{
    ExitCountingPlatform platform;
    const bool kept = ESC_QUITS_GAME;
    {
        DebugLayer layer;
        ESC_QUITS_GAME = false;
        platform.keyboard.FireKeyDownEvent(41, 27);
        platform.keyboard.FireKeyUpEvent(41, 27);
        EXPECT_EQ(platform.exits, 0);
        ESC_QUITS_GAME = true;
        platform.keyboard.FireKeyDownEvent(40, 13);
        platform.keyboard.FireKeyUpEvent(40, 13);
        EXPECT_EQ(platform.exits, 0);
        platform.keyboard.FireKeyDownEvent(41, 27);
        platform.keyboard.FireKeyUpEvent(41, 27);
        EXPECT_EQ(platform.exits, 1);
        layer.Shutdown();
        platform.keyboard.FireKeyDownEvent(41, 27);
        platform.keyboard.FireKeyUpEvent(41, 27);
        EXPECT_EQ(platform.exits, 1);
    }
    ESC_QUITS_GAME = kept;
}

} // namespace

namespace {

// A capture tool that counts what the layer asks of it.
struct CountingCaptureTool final : IDebugCaptureTool
{
    explicit CountingCaptureTool(int& ends) : ends(ends) {}
    ~CountingCaptureTool() override { ++ends; }
    void FrameStep(float /*dt*/) override { ++steps; }
    void DrawOverlay(zoru::IGraphics* /*graphics*/) override { ++draws; }
    int& ends;
    int steps = 0;
    int draws = 0;
};

// The layer makes the capture tool at its start through the installed maker, steps it once in each of
// its updates, draws it, and deletes it at its shutdown; without a maker it has none.
TEST_F(DebugLayerDrawTest, TheLayerMakesStepsDrawsAndEndsItsCaptureTool)
{
    {
        DebugLayer layer;
        EXPECT_EQ(layer.GetCaptureTool(), nullptr);
        layer.Update(1.0f / 60.0f);
        layer.Draw(graphics);
    }
    int ends = 0;
    SetDebugCaptureToolMaker([&ends] { return std::make_unique<CountingCaptureTool>(ends); });
    {
        DebugLayer layer;
        auto* tool = dynamic_cast<CountingCaptureTool*>(layer.GetCaptureTool());
        ASSERT_NE(tool, nullptr);
        layer.Update(1.0f / 60.0f);
        // A frame steps the tool once, whoever asks: the layer's update again, or the game's frame.
        layer.Update(1.0f / 60.0f);
        layer.StepCaptureTool(1.0f / 60.0f);
        layer.Draw(graphics);
        EXPECT_EQ(tool->steps, 1);
        EXPECT_EQ(tool->draws, 1);
        layer.Shutdown();
        EXPECT_EQ(ends, 1);
        EXPECT_EQ(layer.GetCaptureTool(), nullptr);
    }
    EXPECT_EQ(ends, 1);
    SetDebugCaptureToolMaker(nullptr);
}

} // namespace
