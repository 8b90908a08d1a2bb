-- The walk over the shipped hills: once the new player stands, D is held (with a hop whenever the
-- walker is held up) until it is 410 pixels east of where it stood; the walk must take no more than
-- ten seconds, after which the walker is left to land.
dofile( "data/scripts/scenario/steer.lua" )

function steer.run()
	local player = steer.wait_for_standing_player()
	local x, y = steer.player_pos()
	local start = GameGetFrameNum()
	steer.log( string.format( "walker stands at %.1f %.1f", x, y ) )
	local reached = steer.walk_to( x + 410, 4, 600 )
	steer.log( string.format( "walker at %.1f after %d frames of walking", reached, GameGetFrameNum() - start ) )
	steer.wait_until_settled( player, 20, 240 )
	x, y = steer.player_pos()
	steer.log( string.format( "walker stands at %.1f %.1f", x, y ) )
end
