-- The healing basin: the player, set down in it, crouches once it stands and holds down, drinking, until
-- it has more than three hit points; the frames it crouched are logged.
dofile( "data/scripts/scenario/steer.lua" )

function steer.run()
	local player = steer.wait_for_standing_player()
	steer.log( string.format( "crouching with %.2f hit points", steer.health( player ) ) )
	steer.key_down( "S" )
	steer.wait_until( "more than three hit points", 900, function()
		return steer.health( player ) > 3
	end )
	steer.log( string.format( "healed to %.2f hit points", steer.health( player ) ) )
	steer.key_up( "S" )
	steer.wait( 10 )
end
