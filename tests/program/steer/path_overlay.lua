-- The walk under the grid overlay: the player walks 150 pixels east from the start while the overlay
-- and the routes are drawn.
dofile( "data/scripts/scenario/steer.lua" )

function steer.run()
	steer.wait_for_player()
	local x = steer.player_pos()
	steer.walk_to( x + 150, 4, 600 )
	steer.wait( 30 )
end
