-- The open inventory screen for a picture: once the start's important message has gone, I opens the
-- screen, and F2 takes the picture when its fade and pop-in are long over.
dofile( "data/scripts/scenario/steer.lua" )

function steer.run()
	steer.wait_for_player()
	-- The mouse out of the way of the boxes.
	steer.mouse_to( 900, 400 )
	-- The banner of the biome entered, and the faint log lines below it, gone.
	steer.wait_for_biome_banner_gone()
	steer.wait( 40 )
	steer.tap( "I" )
	steer.wait_until( "the inventory screen open", 30, steer.inventory_open )
	steer.wait( 40 )
	steer.tap( "F2" )
	-- The picture is written before the quit.
	steer.wait( 20 )
end
