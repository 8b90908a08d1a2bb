-- The release notes of a first start: pictured while they stand over the still world, closed with
-- Space, and the world pictured again once it has played a second with its player.
dofile( "data/scripts/scenario/steer.lua" )

function steer.run()
	steer.wait_until( "the release notes over the loading screen", 10, function()
		return steer.state() == "loading"
	end )
	steer.wait( 20 )
	steer.tap( "F2" )
	steer.wait( 10 )
	steer.tap( "Space" )
	steer.wait_for_player( 300 )
	steer.wait( 60 )
	steer.log( "the world pictured after the notes" )
	steer.tap( "F2" )
	steer.wait( 5 )
end
