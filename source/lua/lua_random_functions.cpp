// The scripts' random numbers and their line test through the cells. One generator serves every script
// state, so that a spawn script that seeds it from its position (SetRandomSeed) makes the same choices
// at the same place of the same world, on any number of workers: scripts run one at a time.

#include "gameplay_utils/contexts/physics_context.h"
#include "grid/world/grid_world.h"
#include "lua/lua_binding.h"
#include "lua/lua_builtin_functions.h"
#include "lua/script_random.h"
#include "lua/script_services.h"
#include "physics/ray_casts/cell_raytracer.h"
#include "procedural_utils/position_random.h"

#include <cmath>
#include <lua.hpp>

namespace {

// Where the generator is seeded at each game start, and when a script draws before any seeding.
constexpr double kFirstSeedX = 129.0;
constexpr double kFirstSeedY = 4385.0;
constexpr int kShapeTries = 100;
constexpr float kShapePi = 3.1415f;

// One instance is shared by the drawing functions below, so a draw by one script moves the
// sequence on for the next.
struct ScriptRandom
{
    kuvo::RandomGenerator generator;
    bool seeded = false;
};

ScriptRandom& ScriptGenerator()
{
    static ScriptRandom random;
    return random;
}

// Replaces the whole generator, dropping whatever was left of the old sequence. The same position
// and world seed start the same sequence again.
void SeedScriptGenerator(double x, double y, uint32_t world_seed)
{
    ScriptGenerator().generator = worldgen::PositionSeededRandom(x, y, world_seed);
    ScriptGenerator().seeded = true;
}

void SeedScriptGenerator(double x, double y)
{
    SeedScriptGenerator(x, y, ScriptWorldSeed());
}

// Shared draws go through here, so the first one finds a seeded generator even if no game start or
// script has seeded it.
double ScriptNext()
{
    if (!ScriptGenerator().seeded) {
        SeedScriptGenerator(kFirstSeedX, kFirstSeedY);
    }
    return ScriptGenerator().generator.Next();
}

// A draw in [0, 1] bunched round x: a sine bump to the power of sharpness, with a floor of baseline.
float RandomDistributionShape(float x, float sharpness, float baseline)
{
    // Rejection sampling: each try spends two draws, a candidate r and a height u that decides
    // whether r is kept. The number of draws therefore varies, up to 200 for the tries and one
    // more for the plain draw after them, and later results in the same sequence depend on it.
    for (int i = 0; i < kShapeTries; ++i) {
        const float r = static_cast<float>(ScriptNext());
        const float u = static_cast<float>(ScriptNext());
        const float d = std::fabs(r - x);
        // The floor lets candidates far from x through now and then. With baseline 0.005 and r at
        // 0.2 from x, r is kept when u is below 0.004.
        if ((1.0f - d) * baseline > u) {
            return r;
        }
        // The sine peaks at about 1 where r equals x and falls to about 0 half a unit away. For x
        // = 0.5 and r = 0.75 it is sin(0.75 * pi), about 0.707; sharpness 2 squares that, so r is
        // kept when u is at most about 0.5.
        const double bump = std::sin(static_cast<double>((0.5f - x + r) * kShapePi));
        // The distance test comes first because beyond half a unit the sine turns negative, and a
        // fractional power of a negative number is not a number.
        if (d < 0.5f && u <= static_cast<float>(std::pow(static_cast<double>(static_cast<float>(bump)),
                                                         static_cast<double>(sharpness)))) {
            return r;
        }
    }
    return static_cast<float>(ScriptNext());
}

} // namespace

// Takes the world seed from the caller instead of asking ScriptWorldSeed for it.
void SeedScriptRandomForGame(uint32_t world_seed)
{
    SeedScriptGenerator(kFirstSeedX, kFirstSeedY, world_seed);
}

// The argument count picks the form: none gives a fraction, one gives a whole number from 0 to n,
// two give one from a to b, both ends included. For a draw of 0.5, Random(5) is trunc(0.5 * 6) = 3
// and Random(3, 7) is 3 + trunc(0.5 * 5) = 5.
int lua_Random(lua_State* state)
{
    const int count = lua_gettop(state);
    if (count == 0) {
        lua_pushnumber(state, static_cast<float>(ScriptNext()));
        return 1;
    }
    if (count == 1) {
        const int32_t n = ReadInteger(state, 1);
        PushInteger(state, static_cast<int64_t>(std::trunc(ScriptNext() * (static_cast<double>(n) + 1.0))));
        return 1;
    }
    const int32_t a = ReadInteger(state, 1);
    const int32_t b = ReadInteger(state, 2);
    // Worked out in double, because the difference of two 32-bit integers, plus one, may not fit
    // in 32 bits.
    const double span = static_cast<double>(b) - static_cast<double>(a) + 1.0;
    PushInteger(state, a + static_cast<int64_t>(std::trunc(ScriptNext() * span)));
    return 1;
}

int lua_SetRandomSeed(lua_State* state)
{
    if (!CheckArgumentCount(state, 2, "SetRandomSeed(x,y)")) {
        return 0;
    }
    SeedScriptGenerator(ReadNumber(state, 1), ReadNumber(state, 2));
    return 0;
}

int lua_ProceduralRandom(lua_State* state)
{
    if (!CheckArgumentCount(state, 2, "ProceduralRandom( x, y, (min,max) )")) {
        return 0;
    }
    const int count = lua_gettop(state);
    // A generator of its own, so the result depends on the position, the world seed and the range
    // alone, and the shared sequence is not moved on.
    worldgen::PositionSeededRandom generator(ReadNumber(state, 1), ReadNumber(state, 2), ScriptWorldSeed());
    if (count == 3) {
        const int32_t n = ReadInteger(state, 3);
        PushInteger(state,
                    static_cast<int64_t>(std::trunc(generator.Next() * (static_cast<double>(n) + 1.0))));
    } else if (count == 4) {
        const float low = ReadFloat(state, 3);
        const float high = ReadFloat(state, 4);
        // Scales the draw to the range: from 2 to 4, a draw of 0.25 gives 2.5.
        lua_pushnumber(state, static_cast<float>(generator.Next()) * (high - low) + low);
    } else {
        lua_pushnumber(state, generator.Next());
    }
    return 1;
}

int lua_RandomDistribution(lua_State* state)
{
    if (!CheckArgumentCount(state, 3,
                            "RandomDistribution( min, max, mean, (sharpness=1.f), (baseline=0.005) )")) {
        return 0;
    }
    const int32_t low = ReadInteger(state, 1);
    const int32_t high = ReadInteger(state, 2);
    const int32_t mean = ReadInteger(state, 3);
    const float sharpness = ReadFloatOr(state, 4, 1.0f);
    const float baseline = ReadFloatOr(state, 5, 0.005f);
    // Zero sharpness means an even spread, made with a single draw; mean and baseline then play no
    // part.
    if (sharpness == 0.0f) {
        const double span = static_cast<double>(high) - static_cast<double>(low) + 1.0;
        PushInteger(state, low + static_cast<int64_t>(std::trunc(ScriptNext() * span)));
        return 1;
    }
    const float width = static_cast<float>(high - low);
    // The mean becomes a fraction of the range. With low 10, high 20 and mean 12, x is 0.2; a
    // shape of 0.37 then gives 3.7, rounded to 4, so the result is 14. When low equals high the
    // width is 0, and the result is low whatever the mean.
    const float shape = RandomDistributionShape(static_cast<float>(mean - low) / width, sharpness, baseline);
    PushInteger(state, low + static_cast<int64_t>(std::trunc(std::roundf(width * shape))));
    return 1;
}

int lua_RandomDistributionf(lua_State* state)
{
    if (!CheckArgumentCount(state, 3,
                            "RandomDistributionf( min, max, mean, (sharpness=1.f), (baseline=0.005) )")) {
        return 0;
    }
    const float low = ReadFloat(state, 1);
    const float high = ReadFloat(state, 2);
    const float mean = ReadFloat(state, 3);
    const float sharpness = ReadFloatOr(state, 4, 1.0f);
    const float baseline = ReadFloatOr(state, 5, 0.005f);
    if (sharpness == 0.0f) {
        lua_pushnumber(state, low + (high - low) * static_cast<float>(ScriptNext()));
        return 1;
    }
    // Works as in the whole-number form, but the result is not rounded.
    const float shape = RandomDistributionShape((mean - low) / (high - low), sharpness, baseline);
    lua_pushnumber(state, shape * (high - low) + low);
    return 1;
}

int lua_Raytrace(lua_State* state)
{
    if (!CheckArgumentCount(state, 4, "Lua_Raytrace( pos1_x, pos1_y, pos2_x, pos2_y )")) {
        return 0;
    }
    const kuvo::math::CVector2<float> from(ReadFloat(state, 1), ReadFloat(state, 2));
    const kuvo::math::CVector2<float> to(ReadFloat(state, 3), ReadFloat(state, 4));
    // Starts as the end point, so without a world the script gets false and the point it aimed at.
    kuvo::math::CVector2<float> at = to;
    bool hit = false;
    if (grid::GridWorld* world = GetPhysicsContext().grid_world) {
        CellRaytracer tracer(world->GetChunkMap());
        // The filter answers true just where there is no cell; whatever the material, a present
        // cell gets false.
        hit = tracer.RaytraceFiltered(
            from, to, at, [](const CellRaytracer::Vec2i&, grid::ICell* cell) { return cell == nullptr; });
    }
    PushBool(state, hit);
    lua_pushnumber(state, at.x);
    lua_pushnumber(state, at.y);
    return 3;
}
