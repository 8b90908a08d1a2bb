#pragma once
// What the game functions need from the layers beside and above the script host (tunables, statistics,
// persistent flags, the game's frame clock, material names, sound and music) and from the running game's
// systems (sprite animations, the world generator and the camera). The game installs them at start-up; a
// service left unset gives its neutral answer (empty text, false, frame 0, "unknown"), so the script host
// works alone in tests and tools.
//
// Main thread only: set before scripts run, read by the functions while they run.

#include "utils/math/vector2.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class CellFactory;
class ProceduralTerrain;
namespace ZEF {
class Entity;
}
namespace worldgen {
struct PixelScene;
}

struct ScriptServices
{
    // The game's frame number.
    std::function<int32_t()> frame_number;
    // Seconds on the platform's clock, which the time-outs fall due by (the game sets it). Unset (a
    // tool or a test): the game's frames of 1/60 s.
    std::function<float()> platform_time;
    // The tunable of that name as text; empty for an unknown name.
    std::function<std::string(const std::string&)> magic_number_text;
    // Whether the tunable DEBUG_LUA is on.
    std::function<bool()> debug_lua;
    // The current session statistics' member of that name as text, and the same of the statistics
    // since the mark; the mark set to the current statistics; one more kill by the player.
    std::function<std::string(const std::string&)> stats_value;
    std::function<std::string(const std::string&)> stats_biome_value;
    std::function<void()> stats_biome_reset;
    std::function<void()> log_player_kill;
    // Persistent flags: add gives true when the flag was not set before.
    std::function<bool(const std::string&)> add_flag_persistent;
    std::function<bool(const std::string&)> has_flag_persistent;
    std::function<void(const std::string&)> remove_flag_persistent;
    // The name of a material id; unset: "unknown".
    std::function<std::string(int32_t)> material_name;
    // The running game's world seed; unset: 0.
    std::function<uint32_t()> world_seed;
    // The running game's world generator (null outside a game) and the centre of its camera.
    std::function<const ProceduralTerrain*()> world_generator;
    std::function<kuvo::math::CVector2<float>()> camera_center;
    // A screen shake of the strength from the world position. Unset: the camera stays still.
    std::function<void(float strength, const kuvo::math::CVector2<float>& position)> screen_shake;
    // Sound and music through the game's audio: an event of a bank at a place, an entity's named
    // sound on its audio components, a music event, and fading out all music. Unset: silence.
    std::function<void(const std::string& bank, const std::string& event, float x, float y)> play_sound;
    std::function<void(ZEF::Entity* entity, const std::string& event)> play_entity_sound;
    std::function<void(const std::string& event, bool can_be_faded, float x, float y)> trigger_music_event;
    std::function<void(float relative_fade_speed)> fade_out_all_music;
    // An entity's sprite animator plays `name` at the priority, then the follow-up (empty: none). Unset:
    // nothing plays.
    std::function<void(ZEF::Entity* entity, const std::string& name, int32_t priority,
                       const std::string& followup_name, int32_t followup_priority)>
        play_animation;
    // Writes the entity as an entity file at the path (a path under data/, checked by the caller).
    // Unset: nothing is written.
    std::function<void(ZEF::Entity* entity, const std::string& path)> save_entity;
    // Switches the tunable DEBUG_ENABLE_AUTOSAVE off. Unset: nothing changes.
    std::function<void()> disable_autosave;
    // The saved bones items that apparitions carry, as entity file paths. Unset: none.
    std::function<std::vector<std::string>()> bones_files;
    // The text of a "$key" in the current language (empty for an unknown key). Unset: empty.
    std::function<std::string(const std::string& key)> translate_key;
    // Moves the camera centre, not forced. Unset: the camera stays.
    std::function<void(const kuvo::math::CVector2<float>& centre)> set_camera_pos;
    // The debug settings' trailer mode. Unset: off.
    std::function<bool()> trailer_mode;
    // The number of materials in the material list. Unset: 0.
    std::function<int32_t()> material_count;
    // The material list itself, for the lists by kind. Unset or null: no materials.
    std::function<const CellFactory*()> cell_factory;
    // The material id of a name; unset: -1.
    std::function<int32_t(const std::string& name)> material_type;
    // The number of orbs ever collected (the flags of the "orbs_new" folder). Unset: 0.
    std::function<int32_t()> orb_count_all_time;
    // The player beat the game: the store's first achievement. Unset: nothing is reported.
    std::function<void()> game_completed;
    // The game application's camera-free switch: while on, the camera does not follow the players.
    // Unset: nothing changes.
    std::function<void(bool is_free)> set_camera_free;
    // Hands the scene to the running game's world generator. Unset: nothing is placed.
    std::function<void(const worldgen::PixelScene& scene)> add_pixel_scene;
    // A permanent developer marker (a circle of size 5 with the text) at the world position in the colour
    // (alpha 1). Unset: nothing is marked.
    std::function<void(const kuvo::math::CVector2<float>& position, const std::string& text, float r, float g,
                       float b)>
        debug_mark;
    // The mouse position in world coordinates. Unset: the origin.
    std::function<kuvo::math::CVector2<float>()> mouse_world;
    // Whether the intro sequence of a new game runs. Unset: it does not.
    std::function<bool()> intro_playing;
};

// Replaces every service at once.
void SetScriptServices(ScriptServices services);
ScriptServices& GetScriptServices();

// [SECTION] The services as the functions use them, each with its neutral answer.
int32_t ScriptFrameNumber();
// The time-outs' clock in seconds: the platform's clock when one is set, else the game's frames.
double ScriptClockSeconds();
bool ScriptDebugLua();
std::string ScriptMaterialName(int32_t material);
const ProceduralTerrain* ScriptWorldGenerator();
uint32_t ScriptWorldSeed();
kuvo::math::CVector2<float> ScriptCameraCenter();
