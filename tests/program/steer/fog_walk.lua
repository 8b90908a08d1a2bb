-- The fog of war's walk: west to the shaft (x 26), down it into the caverns, and on east through them
-- until the player is 200 px east of the shaft, hopping over what stands in the way.
dofile( "data/scripts/scenario/steer.lua" )

local SHAFT_X = 26
-- The shaft's foot: below it the player is in the caverns.
local SHAFT_FOOT_Y = 30

function steer.run()
	steer.wait_for_standing_player()
	steer.walk_to( SHAFT_X, 4, 900 )
	steer.log( string.format( "at the shaft, y %.1f", select( 2, steer.player_pos() ) ) )
	steer.down_the_shaft( SHAFT_FOOT_Y, 900 )
	steer.log( string.format( "down the shaft at %.1f %.1f", steer.player_pos() ) )
	steer.walk_until( "D", "the player 200 px east of the shaft", 1800, function()
		return steer.player_pos() >= SHAFT_X + 200
	end )
	steer.log( string.format( "through the caverns to %.1f %.1f", steer.player_pos() ) )
end
