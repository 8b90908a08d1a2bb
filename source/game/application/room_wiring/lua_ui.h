#pragma once
// LuaUI: a node of the sprite tree whose content and behaviour come from one script file. The script
// runs in the node's own script state ("Lua UI"), which holds the built-in game functions and, only
// there, the 29 LUI_ functions: it loads sprites, text sprites and sliders, gets small integer ids for
// them, moves, colours and tweens them by id, keeps string values, sets time-outs and names global
// functions that the node calls on mouse, keyboard, slider and per-frame events. The file is watched;
// a changed file rebuilds the whole UI from scratch, keeping the stored values, the callback names and
// the pending time-outs.
//
// A host creates one, adds it to its sprite tree (which draws it and calls Update every frame) and
// calls DoFile. Callbacks and time-outs run protected: a missing function or a script error is logged
// and the game goes on.
//
// Main thread only: the registry of states is a plain map.

#include "debug/layer/simple_widgets.h"
#include "game_utils/actionscript/sprite.h"
#include "lua/lua_manager.h"
#include "ui/game_mouse.h"
#include "zoru/fileio/hot_reloader.h"
#include "zoru/keyboard.h"

#include <array>
#include <map>
#include <memory>
#include <string>
#include <vector>

struct lua_State;

// The events a script may name a function for, in the order of their names (LuaUiCallbackName).
enum class LuaUiCallback {
    kMouseOver,
    kMouseOut,
    kMouseDown,
    kMouseUp,
    kMouseDownGlobal,
    kMouseUpGlobal,
    kKeyDown,
    kKeyUp,
    kUpdate,
    kSliderTo,
    kSliderEnd,
    kCount
};

class LuaUI : public as::Sprite,
              public SimpleUIListener,
              public GameMouseListener,
              public zoru::IKeyboardListener,
              public kuvo::IHotloaderListener
{
public:
    // Registers with the platform keyboard and the game mouse (priority 100, "LuaUI"), then resets, so a
    // fresh state with the LUI_ functions exists at once.
    LuaUI();
    ~LuaUI() override;
    LuaUI(const LuaUI&) = delete;
    LuaUI& operator=(const LuaUI&) = delete;

    // The 29 LUI_ functions, in the current state.
    virtual void RegisterLuaUiApi();
    // Deletes the children, restores the transform and colour (scale 2), forgets the ids and the
    // hovered and pressed sprites, and replaces the state with a fresh one.
    virtual void Reset();
    // Resets, watches only this file and runs it; false when it could not be run.
    virtual bool DoFile(const std::string& file);

    // The children's animations, the file watch, "OnUpdate", then the time-outs that fell due.
    void Update(float dt) override;
    void RunTimeouts();

    // [SECTION] What the LUI_ functions use
    // The node that owns the state; null for a state of no LuaUI.
    static LuaUI* FindByState(lua_State* state);
    LuaManager* GetLuaManager() const { return mLua.get(); }
    // Takes the next id, names the sprite by it and enters it in the id map; `attach` appends it to the
    // children.
    int AddSprite(as::Sprite* sprite, bool attach);
    // Null for an unknown id.
    as::Sprite* GetSprite(int id) const;
    // 0 for none or a sprite without an id.
    int GetId(const as::Sprite* sprite) const;
    // Deletes the sprite and drops its id, and its hold as the hovered or pressed sprite.
    void KillSprite(int id);
    // False for a key outside the eleven names (exact, case included).
    bool SetCallback(const std::string& key, const std::string& function);
    const std::string& GetCallback(LuaUiCallback callback) const;
    // Due `delay` seconds of the platform's clock (PlatformScriptSeconds) from now; after every
    // time-out due no later. A delay that is not finite is refused (logged).
    void AddTimeout(float delay, const std::string& function);
    size_t GetTimeoutCount() const { return mTimeouts.size(); }
    void StoreValue(const std::string& key, const std::string& value) { mValues[key] = value; }
    // "" for a key never stored.
    std::string GetValue(const std::string& key) const;
    as::Sprite* GetHoveredSprite() const { return mHoveredSprite; }
    as::Sprite* GetPressedSprite() const { return mPressedSprite; }

    // [SECTION] Events
    void OnSliderValueChanged(SimpleSlider* slider, float value) override;
    void OnSliderReleased(SimpleSlider* slider, float value) override;
    bool OnMouseMove(const zoru::MousePos& position) override;
    bool OnMouseDown(const zoru::MousePos& position, uint32_t bit) override;
    bool OnMouseUp(const zoru::MousePos& position, uint32_t bit) override;
    void OnKeyDown(int key, int keycode) override;
    void OnKeyUp(int key, int keycode) override;
    void OnFileChanged(const std::string& name) override;

private:
    // Calls the callback's global function with integer (or number) arguments, when it is named.
    void Call(LuaUiCallback callback, const std::vector<double>& arguments = {});
    void SetHoveredSprite(as::Sprite* sprite);
    void SetPressedSprite(as::Sprite* sprite);
    void DropState();

    zoru::Keyboard* mKeyboard = nullptr; // the one registered with, not owned
    std::unique_ptr<LuaManager> mLua;
    std::unique_ptr<FileHotReloader> mReloader;
    std::map<int, as::Sprite*> mSprites; // the sprites are owned by the sprite tree
    int mIdCounter = 0;
    as::Sprite* mHoveredSprite = nullptr; // not owned
    as::Sprite* mPressedSprite = nullptr; // not owned
    std::array<std::string, static_cast<size_t>(LuaUiCallback::kCount)> mCallbacks;
    std::map<std::string, std::string> mValues;
    std::vector<LuaTimeout> mTimeouts; // sorted by due time
};

// The text LUI_SetCallbacks accepts for the callback.
const char* LuaUiCallbackName(LuaUiCallback callback);
