-- The start run: once the new player stands, a few steps east, Space, and a click of the left button
-- on the world; then the player is left to land before the quit saves it.
dofile( "data/scripts/scenario/steer.lua" )

function steer.run()
	local player = steer.wait_for_standing_player()
	local x, y = steer.player_pos()
	steer.log( string.format( "player stands at %.1f %.1f", x, y ) )
	steer.walk_to( x + 25, 4, 240 )
	steer.tap( "Space" )
	steer.click( 200, 100 )
	steer.wait_until( "the player on the ground after the click", 240, function()
		return steer.on_ground( player )
	end )
	x, y = steer.player_pos()
	steer.log( string.format( "player stands at %.1f %.1f before the quit", x, y ) )
end
