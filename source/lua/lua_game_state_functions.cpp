// The game state functions: the frame, the camera, the world state's end-game record and symbols, the
// orbs, the daily-run and trailer switches, the world-state and player-statistics entities, whether an
// entity is a player, whether the intro plays, and translated texts.

#include "component_framework/entity.h"
#include "component_framework/entity_manager.h"
#include "components/world_props/world_state_component.h"
#include "gameplay_utils/contexts/item_context.h"
#include "grid/cells/cell_data.h"
#include "grid/cells/cell_factory.h"
#include "lua/lua_binding.h"
#include "lua/lua_builtin_functions.h"
#include "lua/script_services.h"
#include "lua/script_update_context.h"
#include "utils/logger/logger.h"
#include "zoru/iplatform.h"
#include "zoru/joystick.h"

#include <lua.hpp>
#include <string>
#include <vector>

namespace {

// The symbol's name: "tutorial" for -2, the file name without folders and extension of the world
// state's spell for that symbol, else empty.
std::string SymbolName(const WorldStateComponent& state, int32_t symbol)
{
    // Must come before the range check, which would turn -2 into an empty name like any other
    // negative number.
    if (symbol == -2) {
        return "tutorial";
    }
    // Tests both ends, since the subscript below checks nothing itself.
    if (symbol < 0 || static_cast<std::size_t>(symbol) >= state.symbol_spells.size()) {
        return "";
    }
    std::string name = state.symbol_spells[static_cast<std::size_t>(symbol)];
    // Folders go first and the extension second, so a dot in a folder name is not taken for the
    // extension: "a.b/c" gives "c", and "a/b/c.d" becomes "c.d", then "c".
    if (const std::size_t slash = name.find_last_of("/\\"); slash != std::string::npos) {
        name = name.substr(slash + 1);
    }
    if (const std::size_t dot = name.find_last_of('.'); dot != std::string::npos) {
        name = name.substr(0, dot);
    }
    return name;
}

// Gives empty text when no translation service is set, so callers need no test of their own.
std::string Translate(const std::string& key)
{
    const auto& translate = GetScriptServices().translate_key;
    return translate ? translate(key) : std::string();
}

// Every placeholder in turn, the search going on after each inserted text.
void ReplaceAll(std::string& text, const std::string& placeholder, const std::string& value)
{
    // Going on at at + value.size() keeps the loop finite when the value contains the placeholder:
    // replacing "$0" by "$0x" does not find its own result again. The placeholder must not be
    // empty, because find would then match at every step without end.
    for (std::size_t at = text.find(placeholder); at != std::string::npos;
         at = text.find(placeholder, at + value.size())) {
        text.replace(at, placeholder.size(), value);
    }
}

// An unset service counts as off. Calling an empty std::function would throw, so it is tested
// first.
bool Switch(const std::function<bool()>& service)
{
    return service && service();
}

} // namespace

int lua_GameGetFrameNum(lua_State* state)
{
    PushInteger(state, ScriptFrameNumber());
    return 1;
}

int lua_GameGetOrbCountAllTime(lua_State* state)
{
    const auto& count = GetScriptServices().orb_count_all_time;
    // 0 stands both for no orbs and for a count service that is not set.
    PushInteger(state, count ? count() : 0);
    return 1;
}

int lua_GameOnCompleted(lua_State*)
{
    if (const auto& completed = GetScriptServices().game_completed) {
        completed();
    }
    return 0;
}

int lua_GameIsIntroPlaying(lua_State* state)
{
    lua_pushboolean(state, Switch(GetScriptServices().intro_playing));
    return 1;
}

int lua_GameGetCameraPos(lua_State* state)
{
    const kuvo::math::CVector2<float> centre = ScriptCameraCenter();
    PushNumber(state, centre.x);
    PushNumber(state, centre.y);
    return 2;
}

int lua_GameSetCameraPos(lua_State* state)
{
    if (!CheckArgumentCount(state, 2, "Lua_GameSetCameraPos( x, y )")) {
        return 0;
    }
    if (const auto& set = GetScriptServices().set_camera_pos) {
        set({ReadFloat(state, 1), ReadFloat(state, 2)});
    }
    return 0;
}

// Three kinds of answer: "" without a world state, a location name for the values 0 and 1, and nil
// for any other value.
int lua_GameGetEndGameLocation(lua_State* state)
{
    const WorldStateComponent* world_state = GetWorldStateComponent();
    if (!world_state) {
        PushString(state, "");
        return 1;
    }
    if (world_state->endgame_location == 0 || world_state->endgame_location == 1) {
        PushString(state, world_state->endgame_location == 0 ? "location_pyramid" : "location_village");
        return 1;
    }
    lua_pushnil(state);
    return 1;
}

int lua_GameGetEndGameTime(lua_State* state)
{
    const WorldStateComponent* world_state = GetWorldStateComponent();
    if (!world_state) {
        PushString(state, "");
        return 1;
    }
    // The cast drops a fraction, so 0.9 would still count as midnight; 1 and above give midday.
    // Every value other than 0 after the cast is midday.
    PushString(state, static_cast<int>(world_state->endgame_time) == 0 ? "time_midnight" : "time_midday");
    return 1;
}

// Looks up in two steps: the index selects an entry of endgame_symbols, and that entry is the
// symbol number SymbolName turns into a name. With entries {4, -2}, index 1 gives "tutorial" and
// index 2 gives "". Any step that fails leaves the name empty.
int lua_GameGetEndGameSymbolName(lua_State* state)
{
    if (!CheckArgumentCount(state, 1, "GameGetEndGameSymbolName()")) {
        return 0;
    }
    const int32_t index = ReadInteger(state, 1);
    const WorldStateComponent* world_state = GetWorldStateComponent();
    std::string name;
    if (world_state && index >= 0 && static_cast<std::size_t>(index) < world_state->endgame_symbols.size()) {
        name = SymbolName(*world_state, world_state->endgame_symbols[static_cast<std::size_t>(index)]);
    }
    PushString(state, name);
    return 1;
}

// Takes the symbol number itself, not an index into endgame_symbols, so -2 gives "tutorial"
// directly. Without a world state even that gives "".
int lua_GameGetSymbolMagicName(lua_State* state)
{
    if (!CheckArgumentCount(state, 1, "GameGetSymbolMagicName()")) {
        return 0;
    }
    const int32_t symbol = ReadInteger(state, 1);
    const WorldStateComponent* world_state = GetWorldStateComponent();
    PushString(state, world_state ? SymbolName(*world_state, symbol) : std::string());
    return 1;
}

int lua_GameGetOrbCollectedAllTime(lua_State* state)
{
    if (!CheckArgumentCount(state, 1, "Lua_GameGetOrbCollectedAllTimes( int orb_id_zero_based )")) {
        return 0;
    }
    const uint32_t orb = static_cast<uint32_t>(ReadInteger(state, 1));
    const auto& has = GetItemContext().has_orb_flag;
    // Orb flags are looked up by the decimal text of the id, so orb 3 is asked for as "3". Without
    // the service the answer is false.
    PushBool(state, has && has(std::to_string(orb)));
    return 1;
}

int lua_GameGetOrbCountThisRun(lua_State* state)
{
    const WorldStateComponent* world_state = GetWorldStateComponent();
    // Counts the entries the world state holds for this run, or gives 0 when there is no world
    // state.
    PushInteger(state, world_state ? static_cast<int64_t>(world_state->orbs_found_thisrun.size()) : 0);
    return 1;
}

int lua_GameIsDailyRun(lua_State* state)
{
    // This switch comes from the item context, while trailer mode and the intro come from the
    // script services.
    PushBool(state, Switch(GetItemContext().is_daily_run));
    return 1;
}

int lua_GameGetIsTrailerModeEnabled(lua_State* state)
{
    PushBool(state, Switch(GetScriptServices().trailer_mode));
    return 1;
}

// Trailer mode belongs to the developer's debug settings: scripts only ask about it.
int lua_DebugEnableTrailerMode(lua_State* /*state*/)
{
    return 0;
}

int lua_GameGetIsGamepadConnected(lua_State* state)
{
    zoru::IPlatform* platform = zoru::IPlatform::Instance();
    bool connected = false;
    if (platform && platform->GetJoysticksEnabled()) {
        // Stops at the first connected joystick. The count alone does not decide, because an entry
        // may be null or not connected.
        for (int i = 0; i < platform->GetJoystickCount() && !connected; ++i) {
            const zoru::Joystick* joystick = platform->GetJoystick(i);
            connected = joystick && joystick->GetConnected();
        }
    }
    PushBool(state, connected);
    return 1;
}

int lua_GameGetWorldStateEntity(lua_State* state)
{
    ZEF::EntityManager* entities = GetGlobalEntityManager();
    std::vector<ZEF::Entity*>* tagged = entities ? entities->GetEntitiesWithTag("world_state") : nullptr;
    // When several entities carry the tag, the first in the manager's list is used. The list may
    // be null or empty, so both are tested before front(); 0 means none was found.
    PushInteger(state, tagged && !tagged->empty() ? tagged->front()->mId : 0);
    return 1;
}

int lua_GameGetPlayerStatsEntity(lua_State* state)
{
    if (!CheckArgumentCount(state, 1, "Lua_GameGetPlayerStatsEntity()")) {
        return 0;
    }
    // A zero-based number among the children named "player_stats". It is a local copy because the
    // search below counts it down.
    int32_t n = ReadInteger(state, 1);
    ZEF::EntityManager* entities = GetGlobalEntityManager();
    std::vector<ZEF::Entity*>* tagged = entities ? entities->GetEntitiesWithTag("world_state") : nullptr;
    int32_t found = 0;
    // The world state entity may have no child list, so mChildren is tested before the loop. A
    // negative number finds nothing and leaves the result at 0.
    if (tagged && !tagged->empty() && tagged->front()->mChildren && n >= 0) {
        for (ZEF::Entity* child : *tagged->front()->mChildren) {
            // The name is tested first, so n goes down only for matching children and others do
            // not use up a number. With n = 1, the first match compares 1 and leaves 0, and the
            // second match compares 0 and is taken.
            if (child->mName == "player_stats" && n-- == 0) {
                found = child->mId;
                break;
            }
        }
    }
    PushInteger(state, found);
    return 1;
}

int lua_IsPlayer(lua_State* state)
{
    if (!CheckArgumentCount(state, 1, "IsPlayer( entity )")) {
        return 0;
    }
    ZEF::EntityManager* entities = GetGlobalEntityManager();
    ZEF::Entity* entity = entities ? entities->GetEntity(ReadInteger(state, 1)) : nullptr;
    // A player is an entity with this tag; an unknown id gives false.
    PushBool(state, entity && entity->HasTag("player_unit"));
    return 1;
}

int lua_GameTextGet(lua_State* state)
{
    constexpr const char* kSignature =
        "GameTextGet( key, [optional] param0, [optional] param1, [optional] param2 )";
    if (!CheckArgumentCount(state, 1, kSignature)) {
        return 0;
    }
    const int count = lua_gettop(state);
    // The key and up to three parameters make four arguments at most. More are reported and give
    // empty text, not a partly filled one.
    if (count >= 5) {
        logger_error << "LUA Error in (" << GetLuaContextLabel(state) << "): Invalid number of parameters to "
                     << kSignature << "\n";
        PushString(state, "");
        return 1;
    }
    const std::string key = ReadString(state, 1, kSignature);
    // An empty key skips the translation and gives empty text.
    std::string text = key.empty() ? std::string() : Translate(key);
    for (int i = 2; i <= count; ++i) {
        // Argument 2 fills $0, argument 3 fills $1 and argument 4 fills $2: "$0 of $1" with "3"
        // and "10" becomes "3 of 10". Each pass searches the whole text again, including what
        // earlier passes inserted. Placeholders without an argument stay as they are.
        ReplaceAll(text, "$" + std::to_string(i - 2), ReadString(state, i, kSignature));
    }
    PushString(state, text);
    return 1;
}

int lua_GameTextGetTranslatedOrNot(lua_State* state)
{
    constexpr const char* kSignature = "GameTextGetTranslatedOrNot( text_or_key )";
    if (!CheckArgumentCount(state, 1, kSignature)) {
        return 0;
    }
    const std::string text = ReadString(state, 1, kSignature);
    // A leading '$' marks a key, which goes to Translate with the '$' still on it. Other text
    // comes back unchanged, so a script can pass either kind.
    PushString(state, !text.empty() && text[0] == '$' ? Translate(text) : text);
    return 1;
}

int lua_CellFactory_GetName(lua_State* state)
{
    if (!CheckArgumentCount(state, 1, "Lua_CellFactory_GetName( int material_id )")) {
        return 0;
    }
    PushString(state, ScriptMaterialName(ReadInteger(state, 1)));
    return 1;
}

int lua_CellFactory_GetType(lua_State* state)
{
    constexpr const char* kSignature = "Lua_CellFactory_GetType( string material_name )";
    if (!CheckArgumentCount(state, 1, kSignature)) {
        return 0;
    }
    const std::string name = ReadString(state, 1, kSignature);
    const auto& type = GetScriptServices().material_type;
    // -1 means that no lookup service is set; otherwise the service's own answer is passed on.
    PushInteger(state, type ? type(name) : -1);
    return 1;
}

// [SECTION] Material lists

namespace {

// Liquid and Sand share one cell type and differ only in the liquid_sand flag, so these kinds do
// not map one to one onto cell types.
enum class MaterialKind { Liquid, Sand, Gas, Fire, Solid };

bool IsOfKind(const grid::CellData& data, MaterialKind kind)
{
    switch (kind) {
    case MaterialKind::Liquid:
        return data.cell_type == grid::kCellTypeLiquid && !data.liquid_sand;
    case MaterialKind::Sand:
        return data.cell_type == grid::kCellTypeLiquid && data.liquid_sand;
    case MaterialKind::Gas:
        return data.cell_type == grid::kCellTypeGas;
    case MaterialKind::Fire:
        return data.cell_type == grid::kCellTypeFire;
    case MaterialKind::Solid:
        return data.cell_type == grid::kCellTypeSolid;
    }
    // Reached only for a value outside the enumerators, since each case returns.
    return false;
}

// Solids record being static in a field of their own; liquids, sands, gases and fires all use
// liquid_static.
bool IsStatic(const grid::CellData& data)
{
    return data.cell_type == grid::kCellTypeSolid ? data.solid_static_type != 0 : data.liquid_static;
}

// The names of the kind from index 1 in list order; statics only when asked for (the default).
int PushMaterialsOfKind(lua_State* state, MaterialKind kind)
{
    // The argument count is tested before the value is read, so a call without arguments includes
    // statics and passing false leaves them out.
    const bool include_statics = lua_gettop(state) < 1 || ReadBool(state, 1);
    const auto& factory_service = GetScriptServices().cell_factory;
    const CellFactory* factory = factory_service ? factory_service() : nullptr;
    std::vector<std::string> names;
    // Starts at 1, so type 0 is not listed. Without a factory the loop does not run and the script
    // gets the list with no names in it.
    for (int32_t i = 1; factory && i < factory->GetTypeCount(); ++i) {
        const grid::CellData* data = factory->GetCellData(i);
        // A type without data is skipped, so gaps among the ids do no harm; the list is packed and
        // its positions are not material ids.
        if (data && IsOfKind(*data, kind) && (include_statics || !IsStatic(*data))) {
            names.push_back(factory->GetName(i));
        }
    }
    PushLuaStringList(state, names);
    return 1;
}

} // namespace

// Leaves out the materials flagged as sand, although they have the same cell type;
// lua_CellFactory_GetAllSands lists those.
int lua_CellFactory_GetAllLiquids(lua_State* state)
{
    return PushMaterialsOfKind(state, MaterialKind::Liquid);
}

int lua_CellFactory_GetAllSands(lua_State* state)
{
    return PushMaterialsOfKind(state, MaterialKind::Sand);
}

int lua_CellFactory_GetAllGases(lua_State* state)
{
    return PushMaterialsOfKind(state, MaterialKind::Gas);
}

int lua_CellFactory_GetAllFires(lua_State* state)
{
    return PushMaterialsOfKind(state, MaterialKind::Fire);
}

// Passing false leaves out the solids whose solid_static_type is not 0.
int lua_CellFactory_GetAllSolids(lua_State* state)
{
    return PushMaterialsOfKind(state, MaterialKind::Solid);
}
