/*
 * Steps the script function menu once per frame and gathers the platform's input and timing into
 * one plain OverlayInput. The one-argument Update reads the menu key and passes it to the
 * two-argument one, which steps and opens the menu. The host's one piece of state is mScriptMenu:
 * set means a menu is open.
 */
#include "debug/profiler/debug_overlays.h"

#include "debug/tools/script_function_menu.h"
#include "game_utils/actionscript/particles.h"
#include "gameplay_utils/sprites/sprite_layers.h"
#include "zoru/iplatform.h"
#include "zoru/keyboard.h"
#include "zoru/mouse.h"

namespace {

constexpr int kSpaceKey = 44;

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
    // Without a mouse or a keyboard, the fields of that device keep OverlayInput's defaults.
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

// Defined here, where ScriptFunctionMenu is a complete type: the unique_ptr cannot delete a class
// that is merely declared, as in the header.
DebugOverlays::DebugOverlays() = default;
DebugOverlays::~DebugOverlays() = default;

void DebugOverlays::CloseAll()
{
    mScriptMenu.reset();
}

void DebugOverlays::OpenScriptMenu(const std::string& script_file)
{
    // The new menu is built before the assignment destroys an old one, so both can exist for a
    // moment.
    mScriptMenu = std::make_unique<ScriptFunctionMenu>(script_file);
}

void DebugOverlays::Update(bool debug_mode)
{
    // Nothing to open and nothing open: the platform is not even asked.
    if (!debug_mode && !mScriptMenu) {
        return;
    }
    zoru::Keyboard* keyboard = zoru::IPlatform::Instance()->GetKeyboard();
    Update(debug_mode, keyboard && keyboard->IsKeyJustDown(kScriptMenuKey));
}

void DebugOverlays::Update(bool debug_mode, bool menu_key)
{
    // An open menu is stepped before the key is looked at: one opened below gets its first Frame
    // on the next call, and a press in the call that finishes a menu opens a fresh one.
    if (mScriptMenu) {
        mScriptMenu->Frame();
        if (mScriptMenu->IsDone()) {
            mScriptMenu.reset();
        }
    }
    if (debug_mode && menu_key && !mScriptMenu) {
        OpenScriptMenu(kDevFunctionsScript);
    }
}

DebugOverlays& GetDebugOverlays()
{
    static DebugOverlays overlays;
    return overlays;
}
