-- The first minutes, the plate: east past the gantry, the yard and the shop, hopping where something
-- holds the walker up, until the pressure plate east of the altar is in the world; then onto the plate,
-- each step measured from where the player stands after the last (it slides a little once the key is
-- let go), until it stands within 4 pixels of the plate's centre and the gate has opened. A screenshot
-- (F2) at each step.
dofile( "data/scripts/scenario/steer.lua" )

function steer.run()
	local player = steer.wait_for_standing_player()
	local x, y = steer.player_pos()
	steer.log( string.format( "player at %.1f %.1f", x, y ) )
	local plate = nil
	for leg = 1, 40 do
		plate = steer.nearest_named( "prop", "pressure_plate", x, y )
		if plate ~= nil then
			break
		end
		x = steer.walk_to( x + 40, 4, 600 )
	end
	if plate == nil then
		error( "no pressure plate on the walk east", 0 )
	end
	local plate_x, plate_y = EntityGetTransform( plate )
	steer.log( string.format( "plate at %.1f %.1f seen from %.1f", plate_x, plate_y, x ) )
	steer.tap( "F2" )
	for step = 1, 4 do
		steer.walk_to( plate_x, 2, 900 )
		steer.wait_until_settled( player, 10, 300 )
		x, y = steer.player_pos()
		if math.abs( x - plate_x ) < 4 then
			break
		end
	end
	steer.log( string.format( "on the plate: player at %.1f %.1f, plate at %.1f %.1f", x, y, plate_x, plate_y ) )
	steer.wait_until( "the gate to open", 120, function()
		return GlobalsGetValue( "plate_gate_open", "0" ) == "1"
	end )
	steer.log( "the gate opened" )
	steer.tap( "F2" )
	steer.wait( 30 )
end
