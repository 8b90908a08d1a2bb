#pragma once
// Lightning from the sky for scripts: a storm's script strikes a bolt, a branched bolt or a death ray
// down from the top of the view above a world column, with the look and the blast of its entity's
// LightningComponent. Registered in every script state beside the built-in functions.
//
//   GameStrikeLightningFromSky( entity_id, x, [kind] )   kind: "bolt" (default), "branched", "death_ray"

class LuaManager;
struct lua_State;

void RegisterLightningScriptFunctions(LuaManager& manager);
int lua_GameStrikeLightningFromSky(lua_State* state);
