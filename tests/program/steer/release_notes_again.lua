-- The next start, straight into the game: pictured a little after its player is in the world.
dofile( "data/scripts/scenario/steer.lua" )

function steer.run()
	steer.wait_for_player( 120 )
	steer.wait( 20 )
	steer.tap( "F2" )
	steer.wait( 5 )
end
