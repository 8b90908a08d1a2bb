-- F2 once the player is in the world; the frame it is pressed on is logged for the check of the file's
-- name.
dofile( "data/scripts/scenario/steer.lua" )

function steer.run()
	steer.wait_for_player()
	steer.wait( 10 )
	steer.key_down( "F2" )
	steer.log( "F2 down" )
	steer.frame()
	steer.key_up( "F2" )
	steer.wait( 20 )
end
