#include "lua/biome_map_script.h"

#include "grid/generation/procedural_terrain.h"
#include "lua/lua_binding.h"
#include "lua/lua_builtin_functions.h"
#include "lua/script_services.h"
#include "procedural_utils/biome/biome_map_script.h"
#include "utils/logger/logger.h"
#include "zoru/image_file.h"

#include <algorithm>
#include <lua.hpp>

namespace {

using MapImage = kuvo::CArray2D<uint32_t>;

// Biggest map a script may ask for, in tiles: far beyond any world, and small enough that the pixel
// count fits the image's int.
constexpr int64_t kMostMapPixels = int64_t{1} << 24;

// The map of the calling state; null outside a map script.
MapImage* ImageOf(lua_State* state)
{
    auto* manager = dynamic_cast<BiomeMapLuaManager*>(LuaManager::FindByState(state));
    return manager ? manager->GetImage() : nullptr;
}

// Copies source pixel (ix, iy) to map pixel (ix + dx, iy + dy) when both lie inside their images.
void CopyPixel(const MapImage& source, MapImage& map, int32_t ix, int32_t iy, int64_t dx, int64_t dy)
{
    const int64_t tx = ix + dx;
    const int64_t ty = iy + dy;
    if (!source.IsValid(ix, iy) || tx < 0 || ty < 0 || tx >= map.GetWidth() || ty >= map.GetHeight()) {
        return;
    }
    map.GetData()[tx + ty * map.GetWidth()] = source.Get(ix, iy);
}

// The path argument as the runtime gives it; empty when it is no text.
std::string PathArgument(lua_State* state, int position)
{
    size_t length = 0;
    const char* text = lua_tolstring(state, position, &length);
    return text ? std::string(text, length) : std::string();
}

} // namespace

BiomeMapLuaManager::BiomeMapLuaManager(MapImage* image) : LuaManager("BiomeMapLuaManager"), mImage(image) {}

bool RunBiomeMapScript(const std::string& file, MapImage& image)
{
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
    if (!CheckArgumentCount(state, 2, "BiomeMapSetSize( w, h )")) {
        return 0;
    }
    MapImage* map = ImageOf(state);
    const int32_t w = ReadInteger(state, 1);
    const int32_t h = ReadInteger(state, 2);
    if (map == nullptr) {
        return 0;
    }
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
    if (!CheckArgumentCount(state, 3, "BiomeMapSetPixel( x, y, color_int )")) {
        return 0;
    }
    MapImage* map = ImageOf(state);
    const int32_t x = ReadInteger(state, 1);
    const int32_t y = ReadInteger(state, 2);
    const auto color = static_cast<uint32_t>(ReadInteger(state, 3));
    if (map != nullptr && map->IsValid(x, y)) {
        map->GetData()[x + y * map->GetWidth()] = worldgen::ExchangeRedAndBlue(color);
    }
    return 0;
}

int lua_BiomeMapGetPixel(lua_State* state)
{
    if (!CheckArgumentCount(state, 2, "color_int BiomeMapGetPixel( x, y )")) {
        return 0;
    }
    const MapImage* map = ImageOf(state);
    const int32_t x = ReadInteger(state, 1);
    const int32_t y = ReadInteger(state, 2);
    const uint32_t stored = map ? map->Get(x, y) : 0u;
    PushInteger(state, static_cast<int32_t>(worldgen::ExchangeRedAndBlue(stored)));
    return 1;
}

int lua_BiomeMapLoadImage(lua_State* state)
{
    if (!CheckArgumentCount(state, 3, "BiomeMapLoadImage( x, y, path )")) {
        return 0;
    }
    MapImage* map = ImageOf(state);
    const int32_t x = ReadInteger(state, 1);
    const int32_t y = ReadInteger(state, 2);
    MapImage source;
    if (map == nullptr || !zoru::LoadImage(PathArgument(state, 3), source, true)) {
        return 0;
    }
    for (int32_t iy = 0; iy < source.GetHeight(); ++iy) {
        for (int32_t ix = 0; ix < source.GetWidth(); ++ix) {
            CopyPixel(source, *map, ix, iy, x, y);
        }
    }
    return 0;
}

int lua_BiomeMapLoadImageCropped(lua_State* state)
{
    if (!CheckArgumentCount(state, 7,
                            "BiomeMapLoadImageCropped( x, y, path, image_x, image_y, image_w, image_h )")) {
        return 0;
    }
    MapImage* map = ImageOf(state);
    const int32_t x = ReadInteger(state, 1);
    const int32_t y = ReadInteger(state, 2);
    const std::string path = PathArgument(state, 3);
    // The last two are the last column and row of the source rectangle, inclusive.
    const int32_t first_x = ReadInteger(state, 4);
    const int32_t first_y = ReadInteger(state, 5);
    const int32_t last_x = ReadInteger(state, 6);
    const int32_t last_y = ReadInteger(state, 7);
    MapImage source;
    if (map == nullptr || !zoru::LoadImage(path, source, true)) {
        return 0;
    }
    const int32_t x0 = std::max(first_x, 0);
    const int32_t y0 = std::max(first_y, 0);
    const int32_t x1 = std::min(last_x, source.GetWidth() - 1);
    const int32_t y1 = std::min(last_y, source.GetHeight() - 1);
    for (int32_t iy = y0; iy <= y1; ++iy) {
        for (int32_t ix = x0; ix <= x1; ++ix) {
            CopyPixel(source, *map, ix, iy, int64_t{x} - first_x, int64_t{y} - first_y);
        }
    }
    return 0;
}

// [SECTION] The world generator's biomes

int lua_BiomeMapGetVerticalPositionInsideBiome(lua_State* state)
{
    if (!CheckArgumentCount(state, 2, "BiomeMapGetVerticalPositionInsideBiome( x, y )")) {
        return 0;
    }
    const double x = ReadNumber(state, 1);
    const double y = ReadNumber(state, 2);
    const ProceduralTerrain* terrain = ScriptWorldGenerator();
    PushNumber(state, terrain ? terrain->GetVerticalPositionInsideBiome(x, y) : 0.0f);
    return 1;
}

// Missing coordinates are the camera centre's.
int lua_BiomeMapGetName(lua_State* state)
{
    const int given = lua_gettop(state);
    const kuvo::math::CVector2<float> centre = ScriptCameraCenter();
    const double x = given >= 1 ? ReadNumber(state, 1) : static_cast<double>(centre.x);
    const double y = given >= 2 ? ReadNumber(state, 2) : static_cast<double>(centre.y);
    const ProceduralTerrain* terrain = ScriptWorldGenerator();
    PushString(state, terrain ? terrain->GetBiomeNameAt(x, y) : std::string());
    return 1;
}
