// The sound and music functions: each reads its arguments and hands them to the game's audio through the
// script services; without them a call is silent.

#include "component_framework/entity_manager.h"
#include "lua/lua_binding.h"
#include "lua/lua_builtin_functions.h"
#include "lua/script_services.h"
#include "utils/logger/logger.h"

#include <lua.hpp>

int lua_GamePlaySound(lua_State* state)
{
    constexpr const char* kSignature = "GamePlaySound( bank_filename, event_path, x, y )";
    if (!CheckArgumentCount(state, 4, kSignature)) {
        // With fewer than four arguments nothing is read or played; the shortfall has already been
        // logged against the signature.
        return 0;
    }
    const std::string bank = ReadString(state, 1, kSignature);
    const std::string event = ReadString(state, 2, kSignature);
    const std::optional<float> x = ReadFiniteFloat(state, 3, kSignature);
    const std::optional<float> y = ReadFiniteFloat(state, 4, kSignature);
    // Both coordinates are read before this test, so when x and y are both refused each gets its
    // own log line. NaN, infinity or a value beyond float range stops the call here. A text that
    // is no number reads as 0 and still plays. A bank or event that is no string goes on as an
    // empty text.
    if (!x || !y) {
        return 0;
    }
    // The service is an optional callable: when none is installed the test is false and the call
    // ends without a report.
    if (const auto& play = GetScriptServices().play_sound) {
        play(bank, event, *x, *y);
    }
    return 0;
}

int lua_GameEntityPlaySound(lua_State* state)
{
    constexpr const char* kSignature = "GameEntityPlaySound( entity, event_name )";
    if (!CheckArgumentCount(state, 2, kSignature)) {
        return 0;
    }
    // Ids pass through the checked reader, so 4294967295 wraps to -1 before the lookup, while
    // 4294967296 is refused.
    const std::optional<int32_t> id = ReadCheckedInteger(state, 1, kSignature);
    const std::string event = ReadString(state, 2, kSignature);
    if (!id) {
        return 0;
    }
    ZEF::EntityManager* entities = GetGlobalEntityManager();
    // No global entity manager and an unknown id both end up as a null entity, so the two cases
    // share one log line.
    ZEF::Entity* entity = entities ? entities->GetEntity(*id) : nullptr;
    if (entity == nullptr) {
        logger_error << "LUA - " << kSignature << " - couldn't find entity with id: " << *id << "\n";
        return 0;
    }
    if (const auto& play = GetScriptServices().play_entity_sound) {
        play(entity, event);
    }
    return 0;
}

int lua_GameTriggerMusicEvent(lua_State* state)
{
    constexpr const char* kSignature = "GameTriggerMusicEvent( event_path, can_be_faded, x, y )";
    if (!CheckArgumentCount(state, 4, kSignature)) {
        return 0;
    }
    const std::string event = ReadString(state, 1, kSignature);
    // Only nil and false count as false in Lua, so a script passing 0 here gets true.
    const bool can_be_faded = ReadBool(state, 2);
    const std::optional<float> x = ReadFiniteFloat(state, 3, kSignature);
    const std::optional<float> y = ReadFiniteFloat(state, 4, kSignature);
    if (!x || !y) {
        return 0;
    }
    if (const auto& trigger = GetScriptServices().trigger_music_event) {
        trigger(event, can_be_faded, *x, *y);
    }
    return 0;
}

int lua_GameTriggerMusicCue(lua_State* state)
{
    constexpr const char* kSignature = "GameTriggerMusicCue( name )";
    if (CheckArgumentCount(state, 1, kSignature)) {
        // Cues are named by scripts but start nothing.
        ReadString(state, 1, kSignature);
    }
    return 0;
}

int lua_GameTriggerMusicFadeOutAndDequeueAll(lua_State* state)
{
    constexpr float kNormalSpeed = 1.0f;
    // The default applies only when no argument is given. An explicit nil counts as one argument
    // and reads as 0, so the fade is then asked for with speed 0 and not 1.
    const std::optional<float> speed =
        lua_gettop(state) >= 1 ? ReadFiniteFloat(state, 1, "GameTriggerMusicFadeOutAndDequeueAll( speed )")
                               : kNormalSpeed;
    if (!speed) {
        return 0;
    }
    if (const auto& fade = GetScriptServices().fade_out_all_music) {
        fade(*speed);
    }
    return 0;
}
