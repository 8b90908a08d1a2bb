/*
 * Holds one process-wide set of callbacks that the game installs and the script functions read
 * through the accessors here. The accessors test a callback before calling it, because calling an
 * empty std::function throws std::bad_function_call.
 */
#include "lua/script_services.h"

namespace {

constexpr double kScriptFramesPerSecond = 60.0; // the game's fixed step

ScriptServices& Services()
{
    // Built on first use, so a call during another file's static initialisation still finds it
    // constructed.
    static ScriptServices services;
    return services;
}

} // namespace

void SetScriptServices(ScriptServices services)
{
    Services() = std::move(services);
}

ScriptServices& GetScriptServices()
{
    return Services();
}

int32_t ScriptFrameNumber()
{
    return Services().frame_number ? Services().frame_number() : 0;
}

double ScriptClockSeconds()
{
    if (Services().platform_time) {
        return Services().platform_time();
    }
    // Frame 90 gives 1.5 s; the double divisor keeps the fraction.
    return ScriptFrameNumber() / kScriptFramesPerSecond;
}

bool ScriptDebugLua()
{
    return Services().debug_lua && Services().debug_lua();
}

std::string ScriptMaterialName(int32_t material)
{
    return Services().material_name ? Services().material_name(material) : std::string("unknown");
}

const ProceduralTerrain* ScriptWorldGenerator()
{
    return Services().world_generator ? Services().world_generator() : nullptr;
}

uint32_t ScriptWorldSeed()
{
    return Services().world_seed ? Services().world_seed() : 0;
}

kuvo::math::CVector2<float> ScriptCameraCenter()
{
    return Services().camera_center ? Services().camera_center() : kuvo::math::CVector2<float>(0.0f, 0.0f);
}
