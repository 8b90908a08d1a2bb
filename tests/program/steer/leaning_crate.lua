-- World 777's walk east: onto the pressure plate, which opens the brick gate beyond it, then on past
-- the crate of the hills leaning on the slope east of the gate; hops only where the walker stalls (a
-- hop over the plate would miss it, and the closed gate is a wall).
dofile( "data/scripts/scenario/steer.lua" )

function steer.run()
	steer.wait_for_standing_player()
	local x, y = steer.player_pos()
	local plate = steer.wait_until( "the pressure plate", 600, function()
		return steer.nearest_named( "prop", "pressure_plate", x, y )
	end )
	local plate_x = EntityGetTransform( plate )
	steer.walk_to( plate_x, 3, 1200 )
	steer.wait_until( "the gate open", 120, function()
		return GlobalsGetValue( "plate_gate_open", "0" ) == "1"
	end )
	steer.log( string.format( "gate open with the walker at x %.1f", steer.player_pos() ) )
	local crate = steer.nearest_named( "prop", "crate", 876, y )
	if crate == nil then
		error( "no crate of the hills east of the gate", 0 )
	end
	local cx, cy = EntityGetTransform( crate )
	steer.log( string.format( "crate at %.1f %.1f", cx, cy ) )
	steer.walk_to( cx + 50, 4, 900 )
	steer.log( string.format( "past the crate at x %.1f", steer.player_pos() ) )
end
