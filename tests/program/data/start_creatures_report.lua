-- Twice a second: where the player stands with its hit points, and every cave brute in the world with
-- its place, for the checks of the newcomer's rounds.
local players = EntityGetWithTag( "player_unit" ) or {}
if players[1] == nil then
	return
end
local frame = GameGetFrameNum()
local px, py = EntityGetTransform( players[1] )
local model = EntityGetFirstComponent( players[1], "DamageModelComponent" )
print( string.format( "rounds %d player %.1f %.1f hp %s", frame, px, py, model and ComponentGetValue( model, "hp" ) or "?" ) )
for _, id in ipairs( EntityGetWithTag( "enemy" ) or {} ) do
	if EntityGetName( id ) == "cave_brute" then
		local x, y = EntityGetTransform( id )
		print( string.format( "rounds %d cave_brute %d %.1f %.1f", frame, id, x, y ) )
	end
end
