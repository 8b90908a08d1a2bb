-- Twice a second: a cave brute standing just beyond the plate's gate (x 656 to 663 while it is closed)
-- from a player on the near side, close enough to club it were the wall not there.
local players = EntityGetWithTag( "player_unit" ) or {}
if players[1] == nil or GlobalsGetValue( "plate_gate_open", "0" ) == "1" then
	return
end
local px, py = EntityGetTransform( players[1] )
for _, id in ipairs( EntityGetWithTag( "enemy" ) or {} ) do
	local x, y = EntityGetTransform( id )
	if EntityGetName( id ) == "cave_brute" and px < 656 and x > 663 and x - px <= 24 and math.abs( y - py ) < 16 then
		print( string.format( "brute beyond the closed gate at frame %d: player x %.1f, brute x %.1f", GameGetFrameNum(), px, x ) )
	end
end
