// The 29 LUI_ functions: registered only in the state of a LuaUI, which each finds from its state. Ids
// are read as integers, coordinates, angles, colours and times as numbers, names and texts as strings;
// an unknown id gives 0 (-1 or "" where said) and changes nothing.

#include "game/application/room_wiring/lua_ui.h"
#include "game_utils/actionscript/sprite_loader.h"
#include "game_utils/font/text_sprite.h"
#include "game_utils/tween/sprite_tweens.h"
#include "gameplay_utils/sprites/world_sprites.h"
#include "lua/lua_binding.h"
#include "utils/easing/easing.h"

#include <algorithm>
#include <lua.hpp>
#include <vector>

namespace {

using Vec2 = kuvo::math::CVector2<float>;

// The state's LuaUI and the sprite of argument 1; null when either is missing.
as::Sprite* SpriteArgument(lua_State* state, LuaUI** ui = nullptr)
{
    LuaUI* owner = LuaUI::FindByState(state);
    // The LuaUI goes out even when the id is unknown, so a caller can still use it to look up a
    // second id. The sprite is null whenever the LuaUI is, so a caller that has tested the sprite
    // may use ui without a test of its own.
    if (ui) {
        *ui = owner;
    }
    return owner ? owner->GetSprite(ReadInteger(state, 1)) : nullptr;
}

// Pushes 1 or 0 and returns 1, the number of results Lua takes from the stack, whatever the
// answer. Some callers hand in a bare pointer, which converts to true when it is not null. Scripts
// have to compare the answer with a number, since 0 counts as true in Lua.
int PushFound(lua_State* state, bool found)
{
    PushInteger(state, found ? 1 : 0);
    return 1;
}

// Turns the easing name at the given position into the object the tweens take. The position is the
// Lua index, counted from 1 with the sprite id first, so it depends on how many numbers come
// before the name: 5 for a move, 4 for a rotation.
const kuvo::easing::IEasingFunc* EasingArgument(lua_State* state, int position, const char* signature)
{
    return kuvo::easing::GetEasingByName(ReadString(state, position, signature));
}

// The ShadedSprite is made first and the file loaded into it, so the result has that type whatever
// the file describes. It comes back as a bare pointer: the caller must hand it to a LuaUI, as both
// callers do with AddSprite, or nothing keeps hold of it.
as::Sprite* LoadShadedSprite(const std::string& file)
{
    auto* sprite = new ShadedSprite(0, 0);
    as::LoadSpriteTo(file, sprite);
    return sprite;
}

// A sprite under itself would leave the tree in a loop.
bool IsAncestorOrSelf(as::Sprite* sprite, as::Sprite* of)
{
    std::vector<as::DisplayObjectContainer*> chain;
    of->GetAncestors(chain);
    // Compares pointers, so two sprites with the same name are still told apart.
    return std::find(chain.begin(), chain.end(), sprite) != chain.end();
}

// [SECTION] Callbacks, time-outs and values

int LUI_SetTimeOut(lua_State* state)
{
    constexpr const char* kSignature = "LUI_SetTimeOut( float time_to_execute, string callback_function )";
    // The callback is given by name, not as a Lua function. lua_isstring also accepts a number;
    // for a table, function or nil lua_tostring below would give null, so those stop here. A call
    // that stops here returns no result, so the script reads nil and not 0; the same holds for the
    // argument count checks in the other functions.
    if (!CheckArgumentCount(state, 2, kSignature) || !lua_isstring(state, 2)) {
        return 0;
    }
    if (LuaUI* ui = LuaUI::FindByState(state)) {
        ui->AddTimeout(ReadFloat(state, 1), lua_tostring(state, 2));
    }
    return PushFound(state, true);
}

// Answers 1 only when the state has a LuaUI and SetCallback accepts the pair, so a refused
// callback name reaches the script as 0.
int LUI_SetCallbacks(lua_State* state)
{
    constexpr const char* kSignature = "LUI_SetCallbacks( callback_name, callback_function )";
    if (!CheckArgumentCount(state, 2, kSignature)) {
        return 0;
    }
    LuaUI* ui = LuaUI::FindByState(state);
    const std::string key = ReadString(state, 1, kSignature);
    const std::string function = ReadString(state, 2, kSignature);
    return PushFound(state, ui && ui->SetCallback(key, function));
}

// Counterpart of LUI_GetValue: both go through the LuaUI of the calling state, and key and value
// both travel as strings.
int LUI_StoreValue(lua_State* state)
{
    constexpr const char* kSignature = "LUI_StoreValue( key, value )";
    if (!CheckArgumentCount(state, 2, kSignature)) {
        return 0;
    }
    if (LuaUI* ui = LuaUI::FindByState(state)) {
        ui->StoreValue(ReadString(state, 1, kSignature), ReadString(state, 2, kSignature));
    }
    return PushFound(state, true);
}

// Past the count check the answer is a string, so a script that stored a number has to convert it
// back before it calculates with it.
int LUI_GetValue(lua_State* state)
{
    constexpr const char* kSignature = "LUI_GetValue( key )";
    if (!CheckArgumentCount(state, 1, kSignature)) {
        return 0;
    }
    LuaUI* ui = LuaUI::FindByState(state);
    PushString(state, ui ? ui->GetValue(ReadString(state, 1, kSignature)) : std::string());
    return 1;
}

// [SECTION] Making and killing sprites

int LUI_LoadSprite(lua_State* state)
{
    constexpr const char* kSignature = "LUI_LoadSprite( filename )";
    if (!CheckArgumentCount(state, 1, kSignature)) {
        return 0;
    }
    LuaUI* ui = LuaUI::FindByState(state);
    // Tested before the file is loaded: without a LuaUI the new sprite would have no holder. The
    // script then gets no result in place of an id.
    if (!ui) {
        return 0;
    }
    // The id that AddSprite returns is what the script passes as sprite_id to the other functions;
    // the pointer itself never reaches Lua.
    PushInteger(state, ui->AddSprite(LoadShadedSprite(ReadString(state, 1, kSignature)), true));
    return 1;
}

// Uses the text loader in place of LoadShadedSprite, because LUI_SpriteSetText works only on a
// sprite that is a TextSprite.
int LUI_LoadTextSprite(lua_State* state)
{
    constexpr const char* kSignature = "LUI_LoadTextSprite( filename )";
    if (!CheckArgumentCount(state, 1, kSignature)) {
        return 0;
    }
    LuaUI* ui = LuaUI::FindByState(state);
    if (!ui) {
        return 0;
    }
    PushInteger(state, ui->AddSprite(as::LoadTextSprite(ReadString(state, 1, kSignature)), true));
    return 1;
}

int LUI_LoadSlider(lua_State* state)
{
    constexpr const char* kSignature = "LUI_LoadSlider( filename, start_x, start_y, end_x, end_y )";
    if (!CheckArgumentCount(state, 1, kSignature)) {
        return 0;
    }
    LuaUI* ui = LuaUI::FindByState(state);
    if (!ui) {
        return 0;
    }
    // The check above asks for the file name alone, and each missing coordinate falls back by
    // itself. A call with the name, 10 and 20 gives a track from (10, 20) to (100, 0); the name
    // alone gives one from (0, 0) to (100, 0).
    const int count = lua_gettop(state);
    const Vec2 start(count >= 2 ? ReadFloat(state, 2) : 0.0f, count >= 3 ? ReadFloat(state, 3) : 0.0f);
    const Vec2 end(count >= 4 ? ReadFloat(state, 4) : 100.0f, count >= 5 ? ReadFloat(state, 5) : 0.0f);
    // The image takes an id of its own and hangs under the slider, which takes the next.
    as::Sprite* image = LoadShadedSprite(ReadString(state, 1, kSignature));
    // The return value is dropped because the script is given only the slider's id. The image gets
    // its parent from the slider's AddChild below.
    ui->AddSprite(image, false);
    image->SetName("slider_image");
    auto* slider = new SimpleSlider(ui);
    slider->AddChild(image);
    slider->SetTrack(start, end);
    slider->SetValue(0.0f, false);
    PushInteger(state, ui->AddSprite(slider, true));
    return 1;
}

int LUI_SpriteKill(lua_State* state)
{
    constexpr const char* kSignature = "LUI_SpriteKill( sprite_id )";
    if (!CheckArgumentCount(state, 1, kSignature)) {
        return 0;
    }
    if (LuaUI* ui = LuaUI::FindByState(state)) {
        ui->KillSprite(ReadInteger(state, 1));
    }
    return PushFound(state, true);
}

// [SECTION] The tree

int LUI_SpriteAddAsChild(lua_State* state)
{
    constexpr const char* kSignature = "LUI_SpriteAddAsChild( sprite_father, sprite_child )";
    if (!CheckArgumentCount(state, 2, kSignature)) {
        return 0;
    }
    LuaUI* ui = nullptr;
    as::Sprite* father = SpriteArgument(state, &ui);
    // Looks the child up in the same LuaUI as the father, so sprites of two different LuaUIs
    // cannot be joined by their ids.
    as::Sprite* child = ui ? ui->GetSprite(ReadInteger(state, 2)) : nullptr;
    // If A already holds B, a call with father B and child A finds A among the ancestors of B and
    // answers 0, with the tree unchanged. Both pointers are tested first, since the ancestor walk
    // starts from the father.
    if (!father || !child || IsAncestorOrSelf(child, father)) {
        return PushFound(state, false);
    }
    // A child that already hangs under this father is left as it is, and the answer is still 1.
    if (child->GetParent() != father) {
        father->AddChild(child);
    }
    return PushFound(state, true);
}

int LUI_SpriteBringToFront(lua_State* state)
{
    constexpr const char* kSignature = "LUI_SpriteBringToFront( sprite_id )";
    if (!CheckArgumentCount(state, 1, kSignature)) {
        return 0;
    }
    LuaUI* ui = nullptr;
    as::Sprite* sprite = SpriteArgument(state, &ui);
    // The sprite test comes first and also guards ui, which is not null when a sprite was found.
    // The answer is 0 for a missing sprite and also when BringToFront itself reports false.
    return PushFound(state, sprite && ui->BringToFront(sprite));
}

int LUI_SpriteSendToBack(lua_State* state)
{
    constexpr const char* kSignature = "LUI_SpriteSendToBack( sprite_id )";
    if (!CheckArgumentCount(state, 1, kSignature)) {
        return 0;
    }
    LuaUI* ui = nullptr;
    as::Sprite* sprite = SpriteArgument(state, &ui);
    // Same order of tests as in LUI_SpriteBringToFront: ui is used only once a sprite has been
    // found.
    return PushFound(state, sprite && ui->SendToBack(sprite));
}

// [SECTION] Transform, colour, text and names

int LUI_SpriteMoveTo(lua_State* state)
{
    if (!CheckArgumentCount(state, 3, "LUI_SpriteMoveTo( sprite_id, x, y )")) {
        return 0;
    }
    // The pattern of the setters that follow: find the sprite, read the other arguments and apply
    // them only if it exists, then answer whether it was found.
    as::Sprite* sprite = SpriteArgument(state);
    if (sprite) {
        sprite->SetPosition(ReadFloat(state, 2), ReadFloat(state, 3));
    }
    return PushFound(state, sprite);
}

int LUI_SpriteSetScale(lua_State* state)
{
    if (!CheckArgumentCount(state, 3, "LUI_SpriteSetScale( sprite_id, x, y )")) {
        return 0;
    }
    as::Sprite* sprite = SpriteArgument(state);
    if (sprite) {
        // The two axes are separate, so an even scale needs the same number twice.
        sprite->SetScale(ReadFloat(state, 2), ReadFloat(state, 3));
    }
    return PushFound(state, sprite);
}

int LUI_SpriteSetRotation(lua_State* state)
{
    if (!CheckArgumentCount(state, 2, "LUI_SpriteSetRotation( sprite_id, rotation )")) {
        return 0;
    }
    as::Sprite* sprite = SpriteArgument(state);
    if (sprite) {
        // The angle goes on unconverted, in the unit SetRotation takes.
        sprite->SetRotation(ReadFloat(state, 2));
    }
    return PushFound(state, sprite);
}

int LUI_SpriteSetAlpha(lua_State* state)
{
    if (!CheckArgumentCount(state, 2, "LUI_SpriteSetAlpha( sprite_id, alpha )")) {
        return 0;
    }
    as::Sprite* sprite = SpriteArgument(state);
    if (sprite) {
        // The number goes on as the script gave it; no range is enforced at this point.
        sprite->SetAlpha(ReadFloat(state, 2));
    }
    return PushFound(state, sprite);
}

int LUI_SpriteSetColor(lua_State* state)
{
    if (!CheckArgumentCount(state, 4, "LUI_SpriteSetColor( sprite_id, r, g, b )")) {
        return 0;
    }
    as::Sprite* sprite = SpriteArgument(state);
    if (sprite) {
        for (int channel = 0; channel < 3; ++channel) {
            // Channels 0 to 2 come from Lua arguments 2 to 4, as argument 1 is the id: (id, 1,
            // 0.5, 0) sets color[0] to 1, color[1] to 0.5 and color[2] to 0. Alpha has a function
            // of its own.
            sprite->color[channel] = ReadFloat(state, 2 + channel);
        }
    }
    return PushFound(state, sprite);
}

int LUI_SpriteSetCenterOffset(lua_State* state)
{
    if (!CheckArgumentCount(state, 3, "LUI_SpriteSetCenterOffset( sprite_id, x, y )")) {
        return 0;
    }
    as::Sprite* sprite = SpriteArgument(state);
    if (sprite) {
        // Written straight to the field, so both coordinates are replaced together and the old
        // offset is not added to.
        sprite->centre_offset = Vec2(ReadFloat(state, 2), ReadFloat(state, 3));
    }
    return PushFound(state, sprite);
}

int LUI_SpriteSetText(lua_State* state)
{
    constexpr const char* kSignature = "LUI_SpriteSetText( sprite_id, text )";
    if (!CheckArgumentCount(state, 2, kSignature)) {
        return 0;
    }
    // The cast gives null for a null sprite and for one of another type, so an unknown id and an
    // id without a text both answer 0.
    auto* text = dynamic_cast<as::TextSprite*>(SpriteArgument(state));
    if (text) {
        text->SetText(ReadString(state, 2, kSignature));
    }
    return PushFound(state, text);
}

int LUI_SpriteSetName(lua_State* state)
{
    constexpr const char* kSignature = "LUI_SpriteSetName( sprite_id, name )";
    if (!CheckArgumentCount(state, 2, kSignature)) {
        return 0;
    }
    as::Sprite* sprite = SpriteArgument(state);
    if (sprite) {
        sprite->SetName(ReadString(state, 2, kSignature));
    }
    return PushFound(state, sprite);
}

int LUI_SpritePlayRectAnimation(lua_State* state)
{
    constexpr const char* kSignature = "LUI_SpritePlayRectAnimation( sprite_id, rect_animation )";
    if (!CheckArgumentCount(state, 2, kSignature)) {
        return 0;
    }
    as::Sprite* sprite = SpriteArgument(state);
    if (sprite) {
        sprite->PlayRectAnimation(ReadString(state, 2, kSignature));
    }
    return PushFound(state, sprite);
}

int LUI_SpritePauseRectAnimation(lua_State* state)
{
    if (!CheckArgumentCount(state, 1, "LUI_SpritePauseRectAnimation( sprite_id )")) {
        return 0;
    }
    as::Sprite* sprite = SpriteArgument(state);
    if (sprite) {
        // Takes no animation name, so it acts on the sprite as a whole, unlike
        // LUI_SpritePlayRectAnimation.
        sprite->PauseRectAnimation();
    }
    return PushFound(state, sprite);
}

// [SECTION] Sliders

int LUI_SetSliderValue(lua_State* state)
{
    if (!CheckArgumentCount(state, 2, "LUI_SetSliderValue( sprite_id, value )")) {
        return 0;
    }
    // The id must be the one LUI_LoadSlider returned. The image under the slider has an id too,
    // but it is not a SimpleSlider, so the cast gives null and the answer is 0.
    auto* slider = dynamic_cast<SimpleSlider*>(SpriteArgument(state));
    if (slider) {
        slider->SetValue(ReadFloat(state, 2), false);
    }
    // Pushed as a number where PushFound pushes an integer; a script that compares the answer with
    // 1 or 0 sees no difference.
    PushNumber(state, slider ? 1.0 : 0.0);
    return 1;
}

int LUI_GetSliderValue(lua_State* state)
{
    if (!CheckArgumentCount(state, 1, "LUI_GetSliderValue( sprite_id )")) {
        return 0;
    }
    auto* slider = dynamic_cast<SimpleSlider*>(SpriteArgument(state));
    // An unknown id and a sprite that is no slider both give -1, so the script can tell them from
    // a slider resting at 0.
    PushNumber(state, slider ? static_cast<double>(slider->GetValue()) : -1.0);
    return 1;
}

// [SECTION] Tweens

int LUI_TweenSpriteTo(lua_State* state)
{
    constexpr const char* kSignature =
        "LUI_TweenSpriteTo( sprite_id, target_x, target_y, time, easing_name )";
    if (!CheckArgumentCount(state, 5, kSignature)) {
        return 0;
    }
    as::Sprite* sprite = SpriteArgument(state);
    if (sprite) {
        // Arguments 2 and 3 are the target and 4 is the time. The call only sets the tween up, so
        // the answer says that the sprite was found, not that it has arrived.
        TweenSpritePosition(sprite, Vec2(ReadFloat(state, 2), ReadFloat(state, 3)), ReadFloat(state, 4),
                            EasingArgument(state, 5, kSignature), true);
    }
    return PushFound(state, sprite);
}

int LUI_TweenSpriteRotationTo(lua_State* state)
{
    constexpr const char* kSignature = "LUI_TweenSpriteRotationTo( sprite_id, rotation, time, easing_name )";
    if (!CheckArgumentCount(state, 4, kSignature)) {
        return 0;
    }
    as::Sprite* sprite = SpriteArgument(state);
    if (sprite) {
        // There is a single target number here, so the time is argument 3 and the easing name 4,
        // one place earlier than for a move or a scale.
        TweenSpriteRotation(sprite, ReadFloat(state, 2), ReadFloat(state, 3),
                            EasingArgument(state, 4, kSignature), true);
    }
    return PushFound(state, sprite);
}

int LUI_TweenSpriteScaleTo(lua_State* state)
{
    constexpr const char* kSignature =
        "LUI_TweenSpriteScaleTo( sprite_id, scale_x, scale_y, time, easing_name )";
    if (!CheckArgumentCount(state, 5, kSignature)) {
        return 0;
    }
    as::Sprite* sprite = SpriteArgument(state);
    if (sprite) {
        // Same argument layout as LUI_TweenSpriteTo, with the scale of each axis in place of the
        // position.
        TweenSpriteScale(sprite, Vec2(ReadFloat(state, 2), ReadFloat(state, 3)), ReadFloat(state, 4),
                         EasingArgument(state, 5, kSignature), true);
    }
    return PushFound(state, sprite);
}

int LUI_TweenSpriteAlphaTo(lua_State* state)
{
    constexpr const char* kSignature = "LUI_TweenSpriteAlphaTo( sprite_id, alpha, time, easing_name )";
    if (!CheckArgumentCount(state, 4, kSignature)) {
        return 0;
    }
    as::Sprite* sprite = SpriteArgument(state);
    if (sprite) {
        // Same argument layout as LUI_TweenSpriteRotationTo, with the target alpha as argument 2.
        TweenSpriteAlpha(sprite, ReadFloat(state, 2), ReadFloat(state, 3),
                         EasingArgument(state, 4, kSignature), true);
    }
    return PushFound(state, sprite);
}

// Walks the list of GTween objects and kills those that hold this sprite, so a tween started on it
// from elsewhere ends as well. A tween that holds other objects too is killed as a whole.
int LUI_TweenClearAll(lua_State* state)
{
    if (!CheckArgumentCount(state, 1, "LUI_TweenClearAll( sprite_id )")) {
        return 0;
    }
    as::Sprite* sprite = SpriteArgument(state);
    if (sprite) {
        for (GTween* tween : GTween::GetList()) {
            if (tween->HasObject(sprite)) {
                tween->Kill();
            }
        }
    }
    return PushFound(state, sprite);
}

// Forwards to the TweenReverse function for sprites and pushes the integer it returns, not a plain
// found flag. An unknown id gives 0.
int LUI_TweenReverse(lua_State* state)
{
    if (!CheckArgumentCount(state, 1, "LUI_TweenReverse( sprite_id )")) {
        return 0;
    }
    as::Sprite* sprite = SpriteArgument(state);
    PushInteger(state, sprite ? TweenReverse(sprite) : 0);
    return 1;
}

// Pairs the global name scripts call with the C function behind it. A lua_CFunction receives
// nothing but the state, which is why the functions have to find their LuaUI from it.
struct LuaUiFunction
{
    const char* name;
    lua_CFunction function;
};

// A function can be called from scripts only if it stands in this table. The order has no effect,
// but the names must stay as they are, since scripts use them.
constexpr LuaUiFunction kLuaUiFunctions[] = {
    {"LUI_SetTimeOut", LUI_SetTimeOut},
    {"LUI_SetCallbacks", LUI_SetCallbacks},
    {"LUI_LoadSprite", LUI_LoadSprite},
    {"LUI_LoadTextSprite", LUI_LoadTextSprite},
    {"LUI_LoadSlider", LUI_LoadSlider},
    {"LUI_SpriteKill", LUI_SpriteKill},
    {"LUI_SpriteAddAsChild", LUI_SpriteAddAsChild},
    {"LUI_SpriteBringToFront", LUI_SpriteBringToFront},
    {"LUI_SpriteSendToBack", LUI_SpriteSendToBack},
    {"LUI_SpriteMoveTo", LUI_SpriteMoveTo},
    {"LUI_SpriteSetScale", LUI_SpriteSetScale},
    {"LUI_SpriteSetRotation", LUI_SpriteSetRotation},
    {"LUI_SpriteSetAlpha", LUI_SpriteSetAlpha},
    {"LUI_SpriteSetColor", LUI_SpriteSetColor},
    {"LUI_SpriteSetCenterOffset", LUI_SpriteSetCenterOffset},
    {"LUI_SpriteSetText", LUI_SpriteSetText},
    {"LUI_SpriteSetName", LUI_SpriteSetName},
    {"LUI_SpritePlayRectAnimation", LUI_SpritePlayRectAnimation},
    {"LUI_SpritePauseRectAnimation", LUI_SpritePauseRectAnimation},
    {"LUI_SetSliderValue", LUI_SetSliderValue},
    {"LUI_GetSliderValue", LUI_GetSliderValue},
    {"LUI_TweenSpriteTo", LUI_TweenSpriteTo},
    {"LUI_TweenSpriteRotationTo", LUI_TweenSpriteRotationTo},
    {"LUI_TweenSpriteScaleTo", LUI_TweenSpriteScaleTo},
    {"LUI_TweenSpriteAlphaTo", LUI_TweenSpriteAlphaTo},
    {"LUI_TweenClearAll", LUI_TweenClearAll},
    {"LUI_TweenReverse", LUI_TweenReverse},
    {"LUI_StoreValue", LUI_StoreValue},
    {"LUI_GetValue", LUI_GetValue},
};
// Stops the build when an entry is added or lost without this count being changed along with it.
static_assert(std::size(kLuaUiFunctions) == 29);

} // namespace

// Needs mLua to be set already, and has to run before the script makes its first LUI_ call.
void LuaUI::RegisterLuaUiApi()
{
    for (const LuaUiFunction& entry : kLuaUiFunctions) {
        mLua->RegisterLuaFunction(entry.name, entry.function);
    }
}
