/*
 * Serves Lua scripts that draw a biome map image, and answers two questions about the world
 * generator's biomes. RunBiomeMapScript binds an image to a fresh manager for one run, during
 * which the pixel functions find it through ImageOf and the calling state. Functions that take
 * arguments check them before using the image or the generator. Each returns how many results it
 * pushed, 0 after a refused argument. Pixels written outside the map are dropped, so scripts may
 * draw across its edges.
 */
#include "lua/biome_map_script.h"

#include "grid/generation/procedural_terrain.h"
#include "lua/lua_binding.h"
#include "lua/lua_builtin_functions.h"
#include "lua/lua_script_loading.h"
#include "lua/script_services.h"
#include "procedural_utils/biome/biome_map_script.h"
#include "utils/logger/logger.h"
#include "zoru/image_file.h"

#include <algorithm>
#include <initializer_list>
#include <lua.hpp>

namespace {

using MapImage = kuvo::CArray2D<uint32_t>;

// Biggest map a script may ask for, in tiles: far beyond any world, and small enough that the pixel
// count fits the image's int.
constexpr int64_t kMostMapPixels = int64_t{1} << 24;

// The map of the calling state; null outside a map script.
MapImage* ImageOf(lua_State* state)
{
    // A state with no manager and one with a manager of another kind both end as null, since
    // dynamic_cast passes null through.
    auto* manager = dynamic_cast<BiomeMapLuaManager*>(LuaManager::FindByState(state));
    return manager ? manager->GetImage() : nullptr;
}

// Copies source pixel (ix, iy) to map pixel (ix + dx, iy + dy) when both lie inside their images.
void CopyPixel(const MapImage& source, MapImage& map, int32_t ix, int32_t iy, int64_t dx, int64_t dy)
{
    // The sums are 64-bit, so an offset of 2147483647 plus a column cannot wrap round to an index
    // that looks valid.
    const int64_t tx = ix + dx;
    const int64_t ty = iy + dy;
    if (!source.IsValid(ix, iy) || tx < 0 || ty < 0 || tx >= map.GetWidth() || ty >= map.GetHeight()) {
        return;
    }
    map.GetData()[tx + ty * map.GetWidth()] = source.Get(ix, iy);
}

// The path argument as the runtime gives it; empty when it is no text or names a file outside the data
// folder (logged).
std::string PathArgument(lua_State* state, int position, const char* signature)
{
    // lua_tolstring accepts a number too, turning the stack value into a string, and gives null
    // for other types. The length keeps embedded zero bytes.
    size_t length = 0;
    const char* text = lua_tolstring(state, position, &length);
    const std::string path = text ? std::string(text, length) : std::string();
    if (NamesFileUnderDataRoot(path)) {
        return path;
    }
    logger_error << "LUA Error in (" << GetLuaCallerLabel(state) << "): " << signature << " refused '" << path
                 << "': scripts read files under data/ only\n";
    return std::string();
}

// The integer arguments at `positions` into `out`, in order; false when one was refused (reported).
bool ReadIntegerArguments(lua_State* state, const char* signature, std::initializer_list<int> positions,
                          int32_t* out)
{
    // There is no early exit: each argument is read even after a refusal, and out is filled to the
    // end with 0 in the refused places. It needs room for one value per position.
    bool all = true;
    for (const int position : positions) {
        const std::optional<int32_t> value = ReadCheckedInteger(state, position, signature);
        all = all && value.has_value();
        *out++ = value.value_or(0);
    }
    return all;
}

// The same for coordinates of the world.
bool ReadNumberArguments(lua_State* state, const char* signature, std::initializer_list<int> positions,
                         double* out)
{
    bool all = true;
    for (const int position : positions) {
        const std::optional<double> value = ReadFiniteNumber(state, position, signature);
        all = all && value.has_value();
        *out++ = value.value_or(0.0);
    }
    return all;
}

} // namespace

BiomeMapLuaManager::BiomeMapLuaManager(MapImage* image) : LuaManager("BiomeMapLuaManager"), mImage(image) {}

bool RunBiomeMapScript(const std::string& file, MapImage& image)
{
    // An empty image has no valid pixels, so a script must call BiomeMapSetSize before its drawing
    // shows.
    image.SetSize(0, 0);
    BiomeMapLuaManager manager(&image);
    return manager.DoFile(file);
}

void InstallBiomeMapScripts()
{
    worldgen::SetBiomeMapScriptRunner(
        [](const std::string& file, worldgen::ColorImage& image) { return RunBiomeMapScript(file, image); });
}

// [SECTION] The pixel functions

int lua_BiomeMapSetSize(lua_State* state)
{
    constexpr const char* kSignature = "BiomeMapSetSize( w, h )";
    if (!CheckArgumentCount(state, 2, kSignature)) {
        return 0;
    }
    MapImage* map = ImageOf(state);
    int32_t size[2] = {};
    // Arguments are read before the map is tested, so a bad one is reported even where there is no
    // image.
    if (!ReadIntegerArguments(state, kSignature, {1, 2}, size)) {
        return 0;
    }
    const int32_t w = size[0];
    const int32_t h = size[1];
    if (map == nullptr) {
        return 0;
    }
    // The product is 64-bit, as 65536 x 65536 would wrap to 0 in 32 bits. The limit is 16777216
    // pixels: 4096 x 4096 passes, 4097 x 4096 does not. The sign tests are needed too, because -2
    // x -3 gives 6.
    if (w < 0 || h < 0 || int64_t{w} * h > kMostMapPixels) {
        logger_error << "LUA - BiomeMapSetSize( w, h ) - refused size " << w << " x " << h << "\n";
        return 0;
    }
    map->SetSize(w, h);
    return 0;
}

int lua_BiomeMapGetSize(lua_State* state)
{
    const MapImage* map = ImageOf(state);
    PushInteger(state, map ? map->GetWidth() : 0);
    PushInteger(state, map ? map->GetHeight() : 0);
    return 2;
}

int lua_BiomeMapSetPixel(lua_State* state)
{
    constexpr const char* kSignature = "BiomeMapSetPixel( x, y, color_int )";
    if (!CheckArgumentCount(state, 3, kSignature)) {
        return 0;
    }
    MapImage* map = ImageOf(state);
    int32_t values[3] = {};
    if (!ReadIntegerArguments(state, kSignature, {1, 2, 3}, values)) {
        return 0;
    }
    const int32_t x = values[0];
    const int32_t y = values[1];
    const auto color = static_cast<uint32_t>(values[2]);
    if (map != nullptr && map->IsValid(x, y)) {
        // The cast kept the bits, so the script's -16776961 is 0xFF0000FF, opaque red, and is
        // stored as 0xFFFF0000.
        map->GetData()[x + y * map->GetWidth()] = worldgen::ExchangeRedAndBlue(color);
    }
    return 0;
}

int lua_BiomeMapGetPixel(lua_State* state)
{
    constexpr const char* kSignature = "color_int BiomeMapGetPixel( x, y )";
    if (!CheckArgumentCount(state, 2, kSignature)) {
        return 0;
    }
    const MapImage* map = ImageOf(state);
    int32_t at[2] = {};
    if (!ReadIntegerArguments(state, kSignature, {1, 2}, at)) {
        return 0;
    }
    const uint32_t stored = map ? map->Get(at[0], at[1]) : 0u;
    // The reverse of BiomeMapSetPixel: a stored 0xFFFF0000 comes back as -16776961, negative
    // because the top alpha bit becomes the sign.
    PushInteger(state, static_cast<int32_t>(worldgen::ExchangeRedAndBlue(stored)));
    return 1;
}

int lua_BiomeMapLoadImage(lua_State* state)
{
    constexpr const char* kSignature = "BiomeMapLoadImage( x, y, path )";
    if (!CheckArgumentCount(state, 3, kSignature)) {
        return 0;
    }
    MapImage* map = ImageOf(state);
    int32_t at[2] = {};
    if (!ReadIntegerArguments(state, kSignature, {1, 2}, at)) {
        return 0;
    }
    const int32_t x = at[0];
    const int32_t y = at[1];
    const std::string path = PathArgument(state, 3, kSignature);
    MapImage source;
    // The tests run left to right, so no file is read without a map or with a refused path.
    if (map == nullptr || path.empty() || !zoru::LoadImage(path, source, true)) {
        return 0;
    }
    for (int32_t iy = 0; iy < source.GetHeight(); ++iy) {
        for (int32_t ix = 0; ix < source.GetWidth(); ++ix) {
            // The image's top left corner lands on (x, y). With x -3, source column 3 falls on map
            // column 0 and the first three are dropped.
            CopyPixel(source, *map, ix, iy, x, y);
        }
    }
    return 0;
}

int lua_BiomeMapLoadImageCropped(lua_State* state)
{
    constexpr const char* kSignature =
        "BiomeMapLoadImageCropped( x, y, path, image_x, image_y, image_w, image_h )";
    if (!CheckArgumentCount(state, 7, kSignature)) {
        return 0;
    }
    MapImage* map = ImageOf(state);
    int32_t values[6] = {};
    if (!ReadIntegerArguments(state, kSignature, {1, 2, 4, 5, 6, 7}, values)) {
        return 0;
    }
    const int32_t x = values[0];
    const int32_t y = values[1];
    const std::string path = PathArgument(state, 3, kSignature);
    // The last two are the last column and row of the source rectangle, inclusive.
    const int32_t first_x = values[2];
    const int32_t first_y = values[3];
    const int32_t last_x = values[4];
    const int32_t last_y = values[5];
    MapImage source;
    if (map == nullptr || path.empty() || !zoru::LoadImage(path, source, true)) {
        return 0;
    }
    // The rectangle is cut to the source before the loops, so huge bounds cost no extra time;
    // reversed bounds copy nothing.
    const int32_t x0 = std::max(first_x, 0);
    const int32_t y0 = std::max(first_y, 0);
    const int32_t x1 = std::min(last_x, source.GetWidth() - 1);
    const int32_t y1 = std::min(last_y, source.GetHeight() - 1);
    for (int32_t iy = y0; iy <= y1; ++iy) {
        for (int32_t ix = x0; ix <= x1; ++ix) {
            // The offset uses the uncut corner, so trimming does not shift the picture: with x 10
            // and first_x -2, source column 0 lands on map column 12.
            CopyPixel(source, *map, ix, iy, int64_t{x} - first_x, int64_t{y} - first_y);
        }
    }
    return 0;
}

// [SECTION] The world generator's biomes

int lua_BiomeMapGetVerticalPositionInsideBiome(lua_State* state)
{
    constexpr const char* kSignature = "BiomeMapGetVerticalPositionInsideBiome( x, y )";
    if (!CheckArgumentCount(state, 2, kSignature)) {
        return 0;
    }
    double at[2] = {};
    if (!ReadNumberArguments(state, kSignature, {1, 2}, at)) {
        return 0;
    }
    const ProceduralTerrain* terrain = ScriptWorldGenerator();
    // No map image is needed here, so the calling state need not be a map script's; without a
    // generator the answer is 0.
    PushNumber(state, terrain ? terrain->GetVerticalPositionInsideBiome(at[0], at[1]) : 0.0f);
    return 1;
}

// Missing coordinates are the camera centre's.
int lua_BiomeMapGetName(lua_State* state)
{
    const kuvo::math::CVector2<float> centre = ScriptCameraCenter();
    double at[2] = {centre.x, centre.y};
    // Further arguments are ignored. A single argument replaces x and leaves y at the camera's; an
    // explicit nil counts as given and is read as a number.
    const int given = std::min(lua_gettop(state), 2);
    for (int i = 0; i < given; ++i) {
        const std::optional<double> value = ReadFiniteNumber(state, i + 1, "BiomeMapGetName( x, y )");
        if (!value) {
            return 0;
        }
        at[i] = *value;
    }
    const ProceduralTerrain* terrain = ScriptWorldGenerator();
    PushString(state, terrain ? terrain->GetBiomeNameAt(at[0], at[1]) : std::string());
    return 1;
}
