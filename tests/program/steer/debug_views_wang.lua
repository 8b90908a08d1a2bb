-- The wang map over the world: F5, its check box in the view settings, F2 once it shows.
dofile( "data/scripts/scenario/steer.lua" )
dofile( "data/scripts/scenario/debug_keys.lua" )

function steer.run()
	debug_keys.debug_mode()
	debug_keys.view_settings( { "wang" } )
	steer.wait( 20 )
	steer.tap( "F2" )
	steer.wait( 5 )
end
