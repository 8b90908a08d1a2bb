#pragma once
// Biome maps drawn by scripts: the state that runs a map script ("BiomeMapLuaManager") and the pixel
// functions of the biome map family, which paint the image of the state that calls them.
//
// The image belongs to the state for one run only, so a pixel function called from any other state
// (a component's, a spawn script's) finds no image and does nothing. Map pixels are stored alpha,
// red, green, blue from the top byte down, as images load; scripts see them as color_int, red in the
// lowest byte: the two forms differ by exchanging the lowest and the third byte.

#include "lua/lua_manager.h"
#include "utils/safearray/array2d.h"

#include <cstdint>
#include <string>

class BiomeMapLuaManager : public LuaManager
{
public:
    // The image the script paints; it must outlive the manager.
    explicit BiomeMapLuaManager(kuvo::CArray2D<uint32_t>* image);

    kuvo::CArray2D<uint32_t>* GetImage() const { return mImage; }

private:
    kuvo::CArray2D<uint32_t>* mImage = nullptr;
};

// Runs the map script in a fresh "BiomeMapLuaManager" over `image` (emptied first); false when the
// file did not load or run (reported by the manager). What the script drew before an error stays.
bool RunBiomeMapScript(const std::string& file, kuvo::CArray2D<uint32_t>& image);

// Makes world generation run its map scripts here from now on.
void InstallBiomeMapScripts();
