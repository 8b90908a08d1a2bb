#include "debug/profiler/debug_overlays.h"

#include "debug/profiler/frame_profiler_viewer.h"
#include "debug/profiler/profiler_bars.h"
#include "debug/profiler/simple_profiler_viewer.h"
#include "debug/tools/script_function_menu.h"
#include "game_utils/actionscript/particles.h"
#include "gameplay_utils/sprites/sprite_layers.h"
#include "zoru/frame_profiler.h"
#include "zoru/iplatform.h"
#include "zoru/keyboard.h"
#include "zoru/mouse.h"

namespace {

constexpr int kSpaceKey = 44;

bool OverlayKeyPressed(zoru::Keyboard* keyboard, int key)
{
    return keyboard && keyboard->IsKeyJustDown(key);
}

} // namespace

int CountWorldParticles()
{
    const CParticleList* particles = GetSpriteLayers().particles;
    return particles ? static_cast<int>(particles->GetParticles().size()) : 0;
}

OverlayInput ReadOverlayInput()
{
    OverlayInput input;
    zoru::IPlatform* platform = zoru::IPlatform::Instance();
    if (zoru::Mouse* mouse = platform->GetMouse()) {
        input.mouse_x = mouse->GetMousePos().x;
        input.mouse_y = mouse->GetMousePos().y;
        input.wheel = -mouse->GetWheelDelta();
        input.wheel_up = mouse->IsButtonJustDown(zoru::Mouse::BUTTON_WHEEL_UP);
        input.wheel_down = mouse->IsButtonJustDown(zoru::Mouse::BUTTON_WHEEL_DOWN);
    }
    if (zoru::Keyboard* keyboard = platform->GetKeyboard()) {
        input.ctrl = keyboard->IsCtrlDown();
        input.alt = keyboard->IsAltDown();
        input.space_pressed = keyboard->IsKeyJustDown(kSpaceKey);
        input.f12_pressed = keyboard->IsKeyJustDown(kFrameViewerKey);
    }
    input.frame_rate = platform->GetFrameRate();
    input.last_frame_time = platform->GetLastFrameExecutionTime();
    input.average_frame_time = platform->GetAverageFrameExecutionTime();
    input.frame_number = platform->GetFrameNum();
    input.particle_count = CountWorldParticles();
    input.internal_width = platform->GetInternalWidth();
    input.internal_height = platform->GetInternalHeight();
    return input;
}

DebugOverlays::DebugOverlays() = default;
DebugOverlays::~DebugOverlays() = default;

void DebugOverlays::CloseAll()
{
    mFrameViewer.reset();
    mBars.reset();
    mSimpleViewer.reset();
    mScriptMenu.reset();
}

void DebugOverlays::CreateFrameProfilerViewer()
{
    mFrameViewer = std::make_unique<FrameProfilerViewer>(GetFrameProfiler(), &mSelection);
}

void DebugOverlays::CreateProfilerBars()
{
    mBars = std::make_unique<ProfilerBars>();
}

void DebugOverlays::CreateSimpleProfilerViewer()
{
    mSimpleViewer = std::make_unique<SimpleProfilerViewer>(GetFrameProfiler(), &mSelection);
}

void DebugOverlays::OpenScriptMenu(const std::string& script_file)
{
    mScriptMenu = std::make_unique<ScriptFunctionMenu>(script_file);
}

void DebugOverlays::Update(bool debug_mode)
{
    // Nothing to open and nothing open: the platform is not even asked.
    if (!debug_mode && !mFrameViewer && !mBars && !mSimpleViewer && !mScriptMenu) {
        return;
    }
    zoru::Keyboard* keyboard = zoru::IPlatform::Instance()->GetKeyboard();
    Update(debug_mode, ReadOverlayInput(), OverlayKeyPressed(keyboard, kBarsKey),
           OverlayKeyPressed(keyboard, kSimpleViewerKey), OverlayKeyPressed(keyboard, kScriptMenuKey));
}

void DebugOverlays::Update(bool debug_mode, const OverlayInput& input, bool bars_key, bool simple_key,
                           bool menu_key)
{
    mInput = input;
    if (mFrameViewer) {
        mFrameViewer->Update(input);
    }
    if (mBars) {
        mBars->Update(input);
    }
    if (mSimpleViewer) {
        mSimpleViewer->Update(input);
    }
    if (mScriptMenu) {
        mScriptMenu->Frame();
        if (mScriptMenu->IsDone()) {
            mScriptMenu.reset();
        }
    }
    if (!debug_mode) {
        return;
    }
    // A viewer opened now waits for the next frame's F12 to hide again.
    if (input.f12_pressed && !mFrameViewer) {
        CreateFrameProfilerViewer();
    }
    if (bars_key) {
        mBars ? mBars.reset() : CreateProfilerBars();
    }
    if (simple_key) {
        mSimpleViewer ? mSimpleViewer.reset() : CreateSimpleProfilerViewer();
    }
    if (menu_key && !mScriptMenu) {
        OpenScriptMenu(kDevFunctionsScript);
    }
}

void DebugOverlays::DrawBars(zoru::IGraphics* graphics)
{
    if (graphics && mBars) {
        mBars->Draw(graphics, mInput);
    }
}

void DebugOverlays::DrawViewers(zoru::IGraphics* graphics)
{
    if (!graphics) {
        return;
    }
    if (mSimpleViewer) {
        mSimpleViewer->Draw(graphics, mInput);
    }
    if (mFrameViewer) {
        mFrameViewer->Draw(graphics, mInput);
    }
}

DebugOverlays& GetDebugOverlays()
{
    static DebugOverlays overlays;
    return overlays;
}
