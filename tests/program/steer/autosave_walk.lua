-- A walk east once the player is in the world, through the autosaves of its first seconds.
dofile( "data/scripts/scenario/steer.lua" )

function steer.run()
	steer.wait_for_player()
	steer.key_down( "D" )
	steer.wait( 170 )
	steer.key_up( "D" )
	steer.wait( 10 )
end
