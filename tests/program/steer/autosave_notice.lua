-- The autosave notice of a start after a killed session: it stands over the loading screen from the
-- first frames, so it is pictured there and its OK clicked (window pixels of a run's window); the
-- game it opens onto has a player in its world.
dofile( "data/scripts/scenario/steer.lua" )

local kOk = { 638, 364 }

function steer.run()
	steer.wait_until( "the loading screen", 10, function() return steer.state() == "loading" end )
	steer.wait( 2 )
	steer.tap( "F2" )
	steer.click( kOk[1], kOk[2] )
	steer.wait_for_player( 300 )
	steer.log( "the game plays after the notice" )
	steer.wait( 5 )
end
