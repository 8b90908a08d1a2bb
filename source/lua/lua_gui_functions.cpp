// The immediate-mode GUI functions: a script creates a context, starts a frame of it each game frame,
// places text, buttons and layouts, and destroys it when done. A handle is a light userdata that the
// script owns; every call checks it against the contexts made here and still alive, so a destroyed or
// foreign value is never used as a context.

#include "lua/lua_binding.h"
#include "lua/lua_builtin_functions.h"
#include "lua/script_gui.h"

#include <lua.hpp>
#include <set>

namespace {

IScriptGui* gGui = nullptr;
std::set<void*> gLive;

// The live context of argument 1, or null.
void* GuiAt(lua_State* state)
{
    void* gui = lua_touserdata(state, 1);
    return gGui && gui && gLive.count(gui) != 0 ? gui : nullptr;
}

// The common shape of the calls that take only the handle.
template <typename F> int WithGui(lua_State* state, const char* signature, F&& call)
{
    if (!CheckArgumentCount(state, 1, signature)) {
        return 0;
    }
    if (void* gui = GuiAt(state)) {
        call(gui);
    }
    return 0;
}

int TextCall(lua_State* state, const char* signature, bool centred)
{
    if (!CheckArgumentCount(state, 4, signature)) {
        return 0;
    }
    void* gui = GuiAt(state);
    const float x = ReadFloat(state, 2);
    const float y = ReadFloat(state, 3);
    const std::string text = ReadString(state, 4, signature);
    if (gui) {
        gGui->Text(gui, x, y, text, centred);
    }
    return 0;
}

int LayoutCall(lua_State* state, const char* signature, bool horizontal)
{
    if (!CheckArgumentCount(state, 3, signature)) {
        return 0;
    }
    if (void* gui = GuiAt(state)) {
        gGui->LayoutBegin(gui, horizontal, ReadInteger(state, 2), ReadInteger(state, 3));
    }
    return 0;
}

} // namespace

void SetScriptGui(IScriptGui* gui)
{
    // Contexts the scripts never destroyed go with the interface that made them.
    if (gGui) {
        for (void* live : gLive) {
            gGui->Destroy(live);
        }
    }
    gGui = gui;
    gLive.clear();
}

int lua_GuiCreate(lua_State* state)
{
    void* gui = gGui ? gGui->Create() : nullptr;
    if (!gui) {
        return 0;
    }
    gLive.insert(gui);
    LuaCheckStackFailed(state, 1);
    lua_pushlightuserdata(state, gui);
    return 1;
}

int lua_GuiDestroy(lua_State* state)
{
    return WithGui(state, "GuiDestroy( gui )", [](void* gui) {
        gLive.erase(gui);
        gGui->Destroy(gui);
    });
}

int lua_GuiStartFrame(lua_State* state)
{
    return WithGui(state, "GuiStartFrame( gui )", [](void* gui) { gGui->StartFrame(gui); });
}

int lua_GuiText(lua_State* state)
{
    return TextCall(state, "GuiText( gui, x, y, text )", false);
}

int lua_GuiTextCentered(lua_State* state)
{
    return TextCall(state, "GuiTextCentered( gui, x, y, text )", true);
}

int lua_GuiButton(lua_State* state)
{
    constexpr const char* kSignature = "GuiButton( gui, x, y, text, id )";
    if (!CheckArgumentCount(state, 5, kSignature)) {
        return 0;
    }
    void* gui = GuiAt(state);
    const float x = ReadFloat(state, 2);
    const float y = ReadFloat(state, 3);
    const std::string text = ReadString(state, 4, kSignature);
    const int id = ReadInteger(state, 5);
    PushBool(state, gui && gGui->Button(gui, x, y, text, id));
    return 1;
}

int lua_GuiLayoutBeginHorizontal(lua_State* state)
{
    return LayoutCall(state, "GuiLayoutBeginHorizontal( gui, x_rel, y_rel )", true);
}

int lua_GuiLayoutBeginVertical(lua_State* state)
{
    return LayoutCall(state, "GuiLayoutBeginVertical( gui, x_rel, y_rel  )", false);
}

int lua_GuiLayoutAddHorizontalSpacing(lua_State* state)
{
    return WithGui(state, "GuiLayoutAddHorizontalSpacing( gui )",
                   [](void* gui) { gGui->LayoutAddSpacing(gui, true); });
}

int lua_GuiLayoutAddVerticalSpacing(lua_State* state)
{
    return WithGui(state, "GuiLayoutAddVerticalSpacing( gui )",
                   [](void* gui) { gGui->LayoutAddSpacing(gui, false); });
}

int lua_GuiLayoutEnd(lua_State* state)
{
    return WithGui(state, "GuiLayoutEnd( gui )", [](void* gui) { gGui->LayoutEnd(gui); });
}
