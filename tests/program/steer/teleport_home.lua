-- Home: the player, set down on the near end in the ruins, is carried home; once it has landed by the
-- far end above the start of the hills a picture (F2) is kept and the run ends.
dofile( "data/scripts/scenario/steer.lua" )

function steer.run()
	local player = steer.wait_for_player()
	local nx, ny = steer.player_pos()
	steer.wait_until( "the trip home", 600, function()
		local x, y = steer.player_pos()
		return ( x - nx ) ^ 2 + ( y - ny ) ^ 2 > 500 * 500
	end )
	local x, y = steer.player_pos()
	steer.log( string.format( "carried home to %.1f %.1f", x, y ) )
	steer.wait_until_settled( player )
	steer.tap( "F2" )
	steer.wait( 20 )
end
