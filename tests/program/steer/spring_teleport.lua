-- Teleportatium at the spring: the player, once it stands, holds down (a crouching player drinks once down
-- has been held for half a second, and the stain on its legs starts the jumps as it wades in), walks west
-- into the spring until the liquid stains its legs, and keeps crouching until it has jumped; then it lets
-- go and a picture (F2) is taken.
dofile( "data/scripts/scenario/steer.lua" )

local function jumps( player )
	local effect = steer.alive( player ) and GameGetGameEffect( player, "TELEPORTATION" ) or 0
	return effect ~= 0 and ComponentGetValueInt( effect, "teleportations_num" ) or 0
end

function steer.run()
	local player = steer.wait_for_standing_player()
	steer.key_down( "S" )
	steer.wait( 14 )
	steer.key_down( "A" )
	steer.wait_until( "the spring's liquid on the player's legs", 180, function()
		return steer.stained( player ) > 0
	end )
	steer.key_up( "A" )
	steer.wait_until( "the player's first jump", 400, function()
		return jumps( player ) > 0
	end )
	steer.key_up( "S" )
	steer.log( string.format( "jumped %d times", jumps( player ) ) )
	steer.wait( 10 )
	steer.tap( "F2" )
	steer.wait( 10 )
end
