-- The inventory screen's darkening at a 960 x 540 window: once the start's important message has gone,
-- F2 takes a picture of the world, I opens the screen and F2 takes a second picture once it has
-- darkened.
dofile( "data/scripts/scenario/steer.lua" )

function steer.run()
	steer.wait_for_player()
	steer.mouse_to( 640, 100 )
	steer.wait_for_biome_banner_gone()
	steer.wait( 40 )
	steer.tap( "F2" )
	steer.wait( 2 )
	steer.open_inventory()
	steer.wait( 40 )
	steer.tap( "F2" )
	-- The picture is written before the quit.
	steer.wait( 20 )
end
