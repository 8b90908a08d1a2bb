// The game actions that reach into the world: cell particles, shots, the free camera and pixel scenes.

#include "component_framework/entity_manager.h"
#include "component_updators/projectiles/projectile_launch.h"
#include "gameplay_utils/contexts/physics_context.h"
#include "grid/cells/cell_factory.h"
#include "grid/particles/grid_particles.h"
#include "grid/world/grid_world.h"
#include "lua/lua_binding.h"
#include "lua/lua_builtin_functions.h"
#include "lua/script_services.h"
#include "procedural_utils/pixel_scenes/pixel_scene.h"
#include "utils/logger/logger.h"
#include "utils/random/random.h"
#include "utils/string/string_cast.h"

#include <lua.hpp>
#include <map>

namespace {

// A visual particle is drawn as a streak along its motion of at most this many pixels.
constexpr float kVisualStreakLength = 12.0f;

} // namespace

// Spawns the particles one at a time, all at the same point and each with a freshly drawn
// velocity. Nothing is pushed for the script on any path, so a script cannot tell a spawn from a
// call that did nothing.
int lua_GameCreateParticle(lua_State* state)
{
    constexpr const char* kSignature =
        "Lua_GameCreateParticle( string material_name, x, y, how_many, xvel, yvel, just_visual )";
    if (!CheckArgumentCount(state, 7, kSignature)) {
        return 0;
    }
    const std::string name = ReadString(state, 1, kSignature);
    const float x = ReadFloat(state, 2);
    const float y = ReadFloat(state, 3);
    const int32_t how_many = ReadInteger(state, 4);
    const float xvel = ReadFloat(state, 5);
    const float yvel = ReadFloat(state, 6);
    const bool just_visual = ReadBool(state, 7);
    grid::GridWorld* world = GetPhysicsContext().grid_world;
    // A zero or negative count ends here, before the material name is looked up.
    if (!world || how_many <= 0) {
        return 0;
    }
    const int32_t material = world->GetCellFactory()->GetType(name);
    // A negative type means the name matched no material; the call then ends without a log line.
    if (material < 0) {
        return 0;
    }
    GridParticles* particles = world->GetGridParticles();
    // The particles pointer is tested in the loop condition, so a null one ends the loop before
    // its first pass.
    for (int32_t i = 0; i < how_many && particles; ++i) {
        // The velocity arguments are bounds, not a direction: an xvel of 20 gives bounds of -20
        // and 20 for each particle.
        const float vx = RandomFloat(-xvel, xvel);
        const float vy = RandomFloat(-yvel, yvel);
        grid::CellParticle* particle =
            particles->CreateParticle(material, x, y, vx, vy, just_visual, 0, false);
        // Creation can yield null, so the pointer is tested before use. The flag is added with OR
        // to keep those the particle already has.
        if (particle && just_visual) {
            particle->mStreakLength = kVisualStreakLength;
            particle->mFlags |= grid::particle_flags::kStreak;
        }
    }
    return 0;
}

int lua_GameShootProjectile(lua_State* state)
{
    constexpr const char* kSignature =
        "GameShootProjectile( who_shot, x, y, target_x, target_y, projectile_entity, send_message )";
    // Six arguments are enough although the signature names seven; send_message is optional.
    if (!CheckArgumentCount(state, 6, kSignature)) {
        return 0;
    }
    ZEF::EntityManager* entities = GetGlobalEntityManager();
    if (!entities) {
        return 0;
    }
    // Unknown ids are not reported: the shot simply has no shooter, or does not happen.
    ZEF::Entity* shooter = entities->GetEntity(ReadInteger(state, 1));
    const kuvo::math::CVector2<float> start(ReadFloat(state, 2), ReadFloat(state, 3));
    const float target_x = ReadFloat(state, 4);
    const float target_y = ReadFloat(state, 5);
    ZEF::Entity* projectile = entities->GetEntity(ReadInteger(state, 6));
    // Only an omitted argument defaults to true. An explicit nil still counts towards the stack
    // top and goes through ReadBool.
    const bool send_message = lua_gettop(state) >= 7 ? ReadBool(state, 7) : true;
    LaunchProjectile(*entities, shooter, start, target_x, target_y, projectile, nullptr, kLoneProjectileIndex,
                     true, send_message);
    return 0;
}

int lua_GameSetCameraFree(lua_State* state)
{
    if (!CheckArgumentCount(state, 1, "Lua_GameSetCameraFree( is_free )")) {
        return 0;
    }
    // The service is a callable that may be unset; the call then does nothing and its argument is
    // not read.
    if (const auto& set_free = GetScriptServices().set_camera_free) {
        set_free(ReadBool(state, 1));
    }
    return 0;
}

// Builds a scene description from the Lua stack and hands it to the installed service. Arguments
// past the fourth are read only if the stack reaches them.
int lua_LoadPixelScene(lua_State* state)
{
    constexpr const char* kSignature =
        "Lua_LoadPixelScene( string materials_filename, string colors_filename, x, y, string "
        "background_file, "
        "skip_biome_checks = false, skip_edge_textures = false, color_to_material_table = {} )";
    if (!CheckArgumentCount(state, 4, kSignature)) {
        return 0;
    }
    const int count = lua_gettop(state);
    worldgen::PixelScene scene;
    scene.material_filename = ReadString(state, 1, kSignature);
    scene.colors_filename = ReadString(state, 2, kSignature);
    scene.pos_x = ReadInteger(state, 3);
    scene.pos_y = ReadInteger(state, 4);
    scene.background_filename = count >= 5 ? ReadString(state, 5, kSignature) : std::string();
    scene.skip_biome_checks = count >= 6 && ReadBool(state, 6);
    scene.skip_edge_textures = count >= 7 && ReadBool(state, 7);
    // An eighth argument that is not a table is ignored without a report.
    if (count >= 8 && lua_istable(state, 8)) {
        std::map<std::string, std::string> table;
        lua_readtable(state, 8, table);
        grid::GridWorld* world = GetPhysicsContext().grid_world;
        // The map iterates in string order, so if two keys reduce to the same colour, the later
        // string wins, whatever order Lua walked its table in.
        for (const auto& [colour, material] : table) {
            // Without a world each listed colour maps to -1. A failed lookup is stored too, so the
            // entry exists even when its material is unknown.
            const int32_t index = world ? world->GetCellFactory()->GetType(material) : -1;
            // The mask drops the top byte, so 0xFF112233 and 0x00112233 both become the key
            // 0x112233.
            scene.ColorsToMaterial[HexStringToColor(colour) & 0xFFFFFFu] = index;
        }
    }
    // Only the material file is required; empty colour or background names pass through.
    if (scene.material_filename.empty()) {
        logger_error << "LUA - " << kSignature
                     << " material_filename is empty, we require a material_filename\n";
        return 0;
    }
    scene.mGridWorld = GetPhysicsContext().grid_world;
    // The scene is a local of this function, so the service must not hold a reference to it after
    // returning.
    if (const auto& add = GetScriptServices().add_pixel_scene) {
        add(scene);
    }
    return 0;
}
