/*
 * Draws an immediate-mode list of a script's functions and runs the one that is clicked. The names
 * are read once, in the constructor, while the script itself is run again for each call. Frame
 * must be called every frame until IsDone reports true; a click on a function or on Cancel
 * destroys the GUI context and ends the menu.
 */
#include "debug/tools/script_function_menu.h"

#include "gameplay_utils/tables/script_function_names.h"
#include "lua/lua_manager.h"
#include "lua/script_sandbox.h"
#include "ui/imgui_context.h"
#include "utils/logger/logger.h"

#include <lua.hpp>

namespace {

constexpr int kScriptMenuPriority = 60;
constexpr float kScriptMenuDepth = -10.0f;
const kuvo::CColorFloat kScriptMenuColour{0.0f, 0.0f, 0.0f, 0.0f}; // the theme's own

} // namespace

ScriptFunctionMenu::ScriptFunctionMenu(const std::string& script_file)
    : mContext(std::make_unique<ImGuiContext>(kScriptMenuPriority, "Debug lua function lister")),
      mScriptFile(script_file), mFunctionNames(ReadScriptFunctionNames(script_file))
{
}

// Defined here because the header only forward-declares ImGuiContext, and unique_ptr needs the
// complete type to delete it.
ScriptFunctionMenu::~ScriptFunctionMenu() = default;

bool ScriptFunctionMenu::CallScriptFunction(const std::string& script_file, const std::string& name)
{
    // The state lives only for this call, so the file's top-level code runs on each call and no
    // globals carry over from an earlier one.
    LuaManager manager("debug_layer - debug script");
    if (!manager.DoFile(script_file)) {
        logger_error << "Script menu - " << script_file << " did not run; nothing called\n";
        return false;
    }
    lua_State* state = manager.GetState();
    lua_getglobal(state, name.c_str());
    if (!lua_isfunction(state, -1)) {
        lua_pop(state, 1);
        logger_error << "Script menu - " << script_file << " has no global function '" << name << "'\n";
        return false;
    }
    if (ScriptProtectedCall(state, 0, 0) != 0) {
        // The message belongs to the Lua stack, so it is logged before the pop. It is null when
        // the error value is neither a string nor a number.
        const char* message = lua_tostring(state, -1);
        logger_error << "Script menu - " << name << "(): " << (message ? message : "") << "\n";
        lua_pop(state, 1);
        return false;
    }
    return true;
}

void ScriptFunctionMenu::Frame()
{
    // The context is gone once the menu is done, so a later call must not reach the dereference
    // below.
    if (mDone) {
        return;
    }
    ImGuiContext& gui = *mContext;
    gui.StartFrame(1);
    gui.Button(kHeaderId, 100.0f, 100.0f, "CLICK THE FUNCTION TO CALL:", ImGuiFlags::kNotClickable,
               kScriptMenuDepth, 1.0f, ImGuiFontRef{}, kScriptMenuColour);
    bool called = false;
    float y = 110.0f;
    for (size_t i = 0; i < mFunctionNames.size(); ++i, y += 10.0f) {
        if (gui.Button(kFirstFunctionId + i, 110.0f, y, mFunctionNames[i] + " ()", 0, kScriptMenuDepth, 1.0f,
                       ImGuiFontRef{}, kScriptMenuColour)
                .clicked) {
            CallScriptFunction(mScriptFile, mFunctionNames[i]);
            called = true;
        }
    }
    // After the loop y is one step past the last button. Three functions sit at 110, 120 and 130,
    // y ends at 140 and Cancel goes to 150, leaving one blank row.
    const float cancel_y = mFunctionNames.empty() ? 120.0f : y - 10.0f + 20.0f;
    const bool cancelled = gui.Button(kCancelId, 110.0f, cancel_y, "Cancel", 0, kScriptMenuDepth, 1.0f,
                                      ImGuiFontRef{}, kScriptMenuColour)
                               .clicked;
    // Closing waits until all buttons are drawn, as they still use the context. A call that failed
    // closes the menu as well.
    if (cancelled || called) {
        mContext.reset();
        mDone = true;
    }
}
