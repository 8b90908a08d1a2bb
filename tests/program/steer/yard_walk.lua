-- The walk through the yard: east from the start, hopping over the bodies where the walker stalls; a
-- picture as it comes to the barrels, and one at x 420, past the dummies, where the walk ends.
dofile( "data/scripts/scenario/steer.lua" )

function steer.run()
	steer.wait_for_standing_player()
	local x, y = steer.player_pos()
	local barrel = steer.nearest_looking( "prop", "explosive_barrel", x, y )
	if barrel == nil then
		error( "no barrel in the yard", 0 )
	end
	local bx, by = EntityGetTransform( barrel )
	steer.log( string.format( "first barrel at %.1f %.1f", bx, by ) )
	steer.walk_until( "D", "the player by the barrels", 600, function()
		return steer.player_pos() >= bx - 16
	end )
	steer.tap( "F2" )
	steer.log( string.format( "picture by the barrels at %.1f %.1f", steer.player_pos() ) )
	steer.walk_to( 420, 4, 600 )
	steer.tap( "F2" )
	steer.log( string.format( "picture at the end at %.1f %.1f", steer.player_pos() ) )
end
