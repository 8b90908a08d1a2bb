-- The test-save browser's ordinary start: its button clicked once the browser is up, and the continued
-- game pictured once its player is in the world.
dofile( "data/scripts/scenario/steer.lua" )

-- Window pixels of the 1280 x 720 window: the browser's start of the saved game.
local kStart = { 356, 150 }

function steer.run()
	steer.wait_until( "the browser over the loading screen", 10, function()
		return steer.state() == "loading"
	end )
	steer.wait( 15 )
	steer.click( kStart[1], kStart[2] )
	steer.wait_for_player( 600 )
	steer.wait( 30 )
	steer.tap( "F2" )
	steer.wait( 5 )
end
