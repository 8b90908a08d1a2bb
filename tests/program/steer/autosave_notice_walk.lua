-- The autosave notice of a start after a killed session, pictured and answered as in
-- autosave_notice.lua; then a few steps east in the continued game.
dofile( "data/scripts/scenario/steer.lua" )

local kOk = { 638, 364 }

function steer.run()
	steer.wait_until( "the loading screen", 10, function() return steer.state() == "loading" end )
	steer.wait( 2 )
	steer.tap( "F2" )
	steer.click( kOk[1], kOk[2] )
	steer.wait_for_player( 300 )
	steer.log( "the game plays after the notice" )
	steer.key_down( "D" )
	steer.wait( 50 )
	steer.key_up( "D" )
	steer.wait( 5 )
end
