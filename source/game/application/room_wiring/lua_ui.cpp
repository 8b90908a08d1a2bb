/*
 * Turns mouse, keyboard, slider, frame and timer events into calls of global script functions, and
 * keeps the sprites those scripts make. An event handler finds the id of the sprite concerned, and
 * Call passes it to the function the script named. In the other direction a state leads back to
 * its node through a shared registry, and small ids lead to sprites through a map. Neither map
 * owns what it points to, so Reset, DropState and KillSprite must remove entries in step with what
 * they destroy.
 */
#include "game/application/room_wiring/lua_ui.h"

#include "game/application/room_wiring/script_clock.h"
#include "utils/logger/logger.h"
#include "zoru/iplatform.h"

#include <algorithm>
#include <cmath>
#include <lua.hpp>

namespace {

constexpr int kMousePriority = 100;
constexpr float kReloadCheckSeconds = 0.03f;
// The node is scaled by this, so a sprite that a script puts at x = 50 stands 100 parent units
// from the node's origin.
constexpr float kScriptUnitPixels = 2.0f;
constexpr uint32_t kLeftButton = 1;

// Indexed by LuaUiCallback, so the names must keep the enum's order. The assertion below checks
// only that the number of names agrees; two swapped names would still compile.
constexpr const char* kCallbackNames[] = {
    "OnMouseOver", "OnMouseOut", "OnMouseDown", "OnMouseUp",  "OnMouseDownGlobal", "OnMouseUpGlobal",
    "OnKeyDown",   "OnKeyUp",    "OnUpdate",    "OnSliderTo", "OnSliderEnd",
};
static_assert(std::size(kCallbackNames) == static_cast<size_t>(LuaUiCallback::kCount));

// Maps each live state to its node: Reset adds the entry and DropState removes it.
std::map<lua_State*, LuaUI*>& Registry()
{
    static std::map<lua_State*, LuaUI*> registry;
    return registry;
}

zoru::Keyboard* PlatformKeyboard()
{
    zoru::IPlatform* platform = zoru::IPlatform::Instance();
    return platform ? platform->GetKeyboard() : nullptr;
}

// The sprite and every sprite below it.
void CollectSubtree(as::Sprite* sprite, std::vector<as::Sprite*>& out)
{
    out.push_back(sprite);
    for (as::DisplayObjectContainer* child : sprite->GetChildren()) {
        // The cast holds only for display type 1. A child of another type is passed over together
        // with whatever hangs below it.
        if (child->GetDisplayType() == 1) {
            CollectSubtree(static_cast<as::Sprite*>(child), out);
        }
    }
}

} // namespace

// Must not be given kCount, which lies one past the last name.
const char* LuaUiCallbackName(LuaUiCallback callback)
{
    return kCallbackNames[static_cast<size_t>(callback)];
}

// [SECTION] Life cycle

LuaUI::LuaUI() : GameMouseListener(kMousePriority, "LuaUI"), mReloader(std::make_unique<FileHotReloader>())
{
    // The keyboard is remembered so that the destructor unregisters from the same one. Without a
    // keyboard the node works but gets no key events.
    if (zoru::Keyboard* keyboard = PlatformKeyboard()) {
        keyboard->AddKeyboardListener(this);
        mKeyboard = keyboard;
    }
    mReloader->RefreshListenerFiles(this);
    mReloader->SetInterval(kReloadCheckSeconds);
    // During construction virtual calls stay in this class, so a derived class's RegisterLuaUiApi
    // is not reached here, only in a later Reset.
    Reset();
}

LuaUI::~LuaUI()
{
    // Done explicitly because destroying the manager alone would close the state but leave its
    // registry entry pointing at a dead node.
    DropState();
    if (mKeyboard) {
        mKeyboard->RemoveKeyboardListener(this);
    }
}

void LuaUI::DropState()
{
    // Empty at the first Reset, which the constructor makes before there is a state.
    if (mLua) {
        Registry().erase(mLua->GetState());
        mLua.reset();
    }
}

void LuaUI::Reset()
{
    // Deleting a child deletes its subtree; each leaves this list as it goes.
    while (!children.empty()) {
        delete children.back();
    }
    SetPosition(0.0f, 0.0f);
    SetScale(kScriptUnitPixels, kScriptUnitPixels);
    color = {1.0f, 1.0f, 1.0f, 1.0f};
    centre_offset = as::Vec2(0.0f, 0.0f);
    mSprites.clear();
    // Set directly, not through SetHoveredSprite, because the sprites are already deleted and no
    // script function should be called for them.
    mHoveredSprite = nullptr;
    mPressedSprite = nullptr;
    // The first sprite gets id 1 again, so a reloaded script that makes its sprites in the same
    // order gets the same ids.
    mIdCounter = 0;
    // The old state leaves the registry before it closes, so no entry ever names a closed state.
    DropState();
    mLua = std::make_unique<LuaManager>("Lua UI");
    Registry().emplace(mLua->GetState(), this);
    RegisterLuaUiApi();
}

bool LuaUI::DoFile(const std::string& file)
{
    Reset();
    ClearWatchedFiles();
    // Watched before it is run, so a script that fails is still reloaded once its file changes.
    mReloader->AddFileListener(file, this);
    return mLua->DoFile(file);
}

void LuaUI::OnFileChanged(const std::string& name)
{
    // Leaves the watch list alone, so the same file can trigger again. The result of the run is
    // not passed on.
    Reset();
    mLua->DoFile(name);
}

void LuaUI::Update(float dt)
{
    as::Sprite::Update(dt);
    // The file watch comes before the script calls, so after a reload both "OnUpdate" and the
    // time-outs run in the new state.
    mReloader->Update(dt);
    Call(LuaUiCallback::kUpdate);
    RunTimeouts();
}

// [SECTION] Time-outs

void LuaUI::AddTimeout(float delay, const std::string& function)
{
    // A time-out due at no number would stand first for ever and hold back every later one.
    if (!std::isfinite(delay)) {
        logger_error << "LuaUI - time-out of " << function << " refused: its delay is " << delay << "\n";
        return;
    }
    LuaTimeout timeout;
    // At clock 10 a delay of 0.5 falls due at 10.5. A zero or negative delay is accepted and
    // simply runs in a coming RunTimeouts, ahead of later ones.
    timeout.due = PlatformScriptSeconds() + delay;
    timeout.function = function;
    timeout.state = mLua->GetState();
    // After every record due no later, so equal due times keep their order of arrival.
    auto place = std::upper_bound(mTimeouts.begin(), mTimeouts.end(), timeout.due,
                                  [](float due, const LuaTimeout& other) { return due < other.due; });
    mTimeouts.insert(place, std::move(timeout));
}

void LuaUI::RunTimeouts()
{
    // The live clock, read afresh for each record.
    while (!mTimeouts.empty() && PlatformScriptSeconds() > mTimeouts.front().due) {
        // Copied and removed before the call, because the script function may itself add time-outs
        // and so move the records. One added this way can still run in the same pass if the clock
        // has gone beyond its due time.
        const std::string function = mTimeouts.front().function;
        mTimeouts.erase(mTimeouts.begin());
        if (function.empty()) {
            continue;
        }
        // Looked up now, in the state that exists now.
        if (!mLua->PassToLuaPrepare(function)) {
            // A failed lookup leaves one value on the Lua stack; without the pop, repeated
            // failures would fill it.
            lua_pop(mLua->GetState(), 1);
            continue;
        }
        mLua->PassToLua(function, 0);
    }
}

// [SECTION] Ids, callbacks and values

LuaUI* LuaUI::FindByState(lua_State* state)
{
    const auto found = Registry().find(state);
    return found == Registry().end() ? nullptr : found->second;
}

int LuaUI::AddSprite(as::Sprite* sprite, bool attach)
{
    // Counting starts at 1, which leaves 0 free for GetId to mean no sprite.
    const int id = ++mIdCounter;
    // The name also makes the sprite reachable by the mouse: OnMouseMove passes over sprites with
    // an empty name.
    sprite->SetName(std::to_string(id));
    mSprites[id] = sprite;
    if (attach) {
        AddChild(sprite);
    }
    return id;
}

as::Sprite* LuaUI::GetSprite(int id) const
{
    const auto found = mSprites.find(id);
    return found == mSprites.end() ? nullptr : found->second;
}

int LuaUI::GetId(const as::Sprite* sprite) const
{
    if (!sprite) {
        return 0;
    }
    // Searches by pointer through the whole map, so the cost grows with the number of sprites.
    for (const auto& [id, known] : mSprites) {
        if (known == sprite) {
            return id;
        }
    }
    return 0;
}

void LuaUI::KillSprite(int id)
{
    as::Sprite* sprite = GetSprite(id);
    if (!sprite) {
        return;
    }
    // The sprites below it go with it: their ids and holds are dropped as well.
    std::vector<as::Sprite*> going;
    // Collected while the subtree is still alive; the delete at the end takes all of it, and by
    // then no id, hover or press may refer to it.
    CollectSubtree(sprite, going);
    for (as::Sprite* gone : going) {
        if (const int gone_id = GetId(gone)) {
            mSprites.erase(gone_id);
        }
        if (gone == mHoveredSprite) {
            mHoveredSprite = nullptr;
        }
        if (gone == mPressedSprite) {
            mPressedSprite = nullptr;
        }
    }
    delete sprite;
}

// A later function replaces the earlier one, and an empty name switches the callback off, since
// Call returns at once for it.
bool LuaUI::SetCallback(const std::string& key, const std::string& function)
{
    for (size_t i = 0; i < mCallbacks.size(); ++i) {
        if (key == kCallbackNames[i]) {
            mCallbacks[i] = function;
            return true;
        }
    }
    return false;
}

const std::string& LuaUI::GetCallback(LuaUiCallback callback) const
{
    return mCallbacks[static_cast<size_t>(callback)];
}

std::string LuaUI::GetValue(const std::string& key) const
{
    const auto found = mValues.find(key);
    return found == mValues.end() ? std::string() : found->second;
}

void LuaUI::Call(LuaUiCallback callback, const std::vector<double>& arguments)
{
    // A copy, because the function being called may set this same callback to another name while
    // it runs.
    const std::string function = GetCallback(callback);
    if (function.empty() || !mLua) {
        return;
    }
    lua_State* state = mLua->GetState();
    if (!mLua->PassToLuaPrepare(function)) {
        lua_pop(state, 1);
        return;
    }
    // Lua guarantees only a limited number of free stack slots, so room for the arguments is asked
    // for before they are pushed.
    lua_checkstack(state, static_cast<int>(arguments.size()));
    for (double argument : arguments) {
        lua_pushnumber(state, argument);
    }
    mLua->PassToLua(function, static_cast<int>(arguments.size()));
}

// [SECTION] Events

void LuaUI::SetHoveredSprite(as::Sprite* sprite)
{
    if (sprite == mHoveredSprite) {
        return;
    }
    if (const int old_id = GetId(mHoveredSprite)) {
        Call(LuaUiCallback::kMouseOut, {static_cast<double>(old_id)});
    }
    mHoveredSprite = sprite;
    Call(LuaUiCallback::kMouseOver, {static_cast<double>(GetId(sprite))});
}

// Both calls are made on each change, with 0 for no sprite: pressing sprite 3 gives OnMouseUp(0)
// and OnMouseDown(3), releasing it OnMouseUp(3) and OnMouseDown(0).
void LuaUI::SetPressedSprite(as::Sprite* sprite)
{
    if (sprite == mPressedSprite) {
        return;
    }
    Call(LuaUiCallback::kMouseUp, {static_cast<double>(GetId(mPressedSprite))});
    mPressedSprite = sprite;
    Call(LuaUiCallback::kMouseDown, {static_cast<double>(GetId(sprite))});
}

bool LuaUI::OnMouseMove(const zoru::MousePos& position)
{
    const std::vector<as::Sprite*> hits = GetSpritesAtPoint(this, ScreenToLocal(position));
    as::Sprite* hovered = nullptr;
    // Walked from the end, so the last named hit wins, and unnamed sprites in front of it do not
    // block it.
    for (auto it = hits.rbegin(); it != hits.rend(); ++it) {
        if (!(*it)->GetName().empty()) {
            hovered = *it;
            break;
        }
    }
    SetHoveredSprite(hovered);
    return false;
}

bool LuaUI::OnMouseDown(const zoru::MousePos& /*position*/, uint32_t bit)
{
    // The global callback comes first and may kill the hovered sprite; KillSprite then clears the
    // hover, and the test below sees no sprite. The press goes to the sprite found by the last
    // mouse move, not to a new hit test.
    Call(LuaUiCallback::kMouseDownGlobal, {static_cast<double>(bit)});
    if (bit != kLeftButton || !mHoveredSprite) {
        return false;
    }
    SetPressedSprite(mHoveredSprite);
    return true;
}

bool LuaUI::OnMouseUp(const zoru::MousePos& /*position*/, uint32_t bit)
{
    Call(LuaUiCallback::kMouseUpGlobal, {static_cast<double>(bit)});
    if (bit == kLeftButton) {
        // The press ends wherever the pointer is, so a sprite dragged off still gets its OnMouseUp
        // with its own id.
        SetPressedSprite(nullptr);
    }
    return false;
}

void LuaUI::OnKeyDown(int key, int /*keycode*/)
{
    Call(LuaUiCallback::kKeyDown, {static_cast<double>(key)});
}

void LuaUI::OnKeyUp(int key, int /*keycode*/)
{
    Call(LuaUiCallback::kKeyUp, {static_cast<double>(key)});
}

void LuaUI::OnSliderValueChanged(SimpleSlider* slider, float value)
{
    // A slider without an id is reported as 0.
    Call(LuaUiCallback::kSliderTo, {static_cast<double>(GetId(slider)), static_cast<double>(value)});
}

void LuaUI::OnSliderReleased(SimpleSlider* slider, float value)
{
    Call(LuaUiCallback::kSliderEnd, {static_cast<double>(GetId(slider)), static_cast<double>(value)});
}
