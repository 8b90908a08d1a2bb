-- The surroundings scenario's report: the player's own light, every time the yard's script runs.
local players = EntityGetWithTag( "player_unit" ) or {}
local player = players[1]
if player then
	local light = EntityGetFirstComponent( player, "LightComponent" )
	if light then
		print( "scenario player light " .. ComponentGetValue( light, "mAlpha" ) .. " frame " .. GameGetFrameNum() )
	end
end
