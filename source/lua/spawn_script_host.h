#pragma once
// The script side of the biome spawn scripts: one "BiomeSpawnScripts" state per spawn script file,
// which the world generator's holder (worldgen::BiomeSpawnScripts) makes through the host factory and
// calls by function name. The script function RegisterSpawnFunction adds a colour to the holder's
// manager of the calling state.
//
// The holder makes, runs and calls these states under its own lock, so each is driven by one thread
// at a time (world generation on a loading job, the queued calls on the main thread).

#include "lua/lua_manager.h"
#include "procedural_utils/biome/biome_spawn_scripts.h"

#include <cstdint>
#include <string>

class SpawnScriptLuaManager : public LuaManager, public worldgen::ISpawnScriptHost
{
public:
    SpawnScriptLuaManager();

    // Runs the file as LuaManager::DoFile does, then keeps its name for error reports, whatever the
    // outcome.
    bool DoFile(const std::string& file) override;

    bool RunFile(const std::string& file) override { return DoFile(file); }
    // Calls the global function with (x, y, w, h, flag), protected; a nil global calls nothing. A run
    // error is logged with the script file and the function name.
    void CallSpawnFunction(const std::string& name, int32_t x, int32_t y, int32_t w, int32_t h,
                           bool flag) override;
    bool DefinesFunction(const std::string& name) const override;
    void SetColorRegistry(worldgen::ISpawnColorRegistry* registry) override { mRegistry = registry; }

    worldgen::ISpawnColorRegistry* GetColorRegistry() const { return mRegistry; }
    const std::string& GetScriptFile() const { return mScriptFile; }

private:
    std::string mScriptFile;
    worldgen::ISpawnColorRegistry* mRegistry = nullptr;
};

// Makes the holder's new managers run their scripts in real states from now on.
void InstallSpawnScriptHosts();

// A colour as scripts write it (0xRRGGBB, alpha on top) to the form the images deliver (red lowest).
uint32_t SpawnColorToStoredForm(uint32_t written);
