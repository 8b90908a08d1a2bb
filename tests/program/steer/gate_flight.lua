-- The flight over the gate: the player walks east with hops, hops over the pressure plate (which would
-- open the gate) and stands pushing against the gate, then holds W with D still held until it is past
-- the gate, which two seconds of flight must do, and walks on a little.
dofile( "data/scripts/scenario/steer.lua" )

function steer.run()
	steer.wait_for_player()
	-- The gate's chunk comes in a few frames after the player's.
	local gate_x = steer.wait_until( "the plate's gate", 300, function()
		return tonumber( GlobalsGetValue( "plate_gate_x", "" ) )
	end )
	-- The plate before the gate would open it: the walk hops over it and comes down at the wall.
	local plate = steer.wait_until( "the pressure plate", 300, function()
		return steer.nearest_named( "prop", "pressure_plate", gate_x, 0 )
	end )
	steer.hop_over( EntityGetTransform( plate ), 26, 13 )
	local last_x = nil
	steer.wait_until( "the player pushing against the gate", 120, function()
		local px = steer.player_pos()
		local still = last_x ~= nil and math.abs( px - last_x ) < 0.05
		last_x = px
		return still and px >= gate_x - 12
	end )
	if GlobalsGetValue( "plate_gate_open", "0" ) == "1" then
		error( "the plate opened the gate", 0 )
	end
	steer.key_down( "D" )
	-- The hops of the walk are over: the player stands on the ground.
	steer.wait( 20 )
	local px, py = steer.player_pos()
	steer.log( string.format( "pushing against the gate (x %.1f) at %.1f %.1f", gate_x, px, py ) )
	steer.key_down( "W" )
	steer.wait_until( "the flight past the gate", 120, function()
		local x = steer.player_pos()
		return x > gate_x + 12
	end )
	steer.key_up( "W" )
	px, py = steer.player_pos()
	steer.log( string.format( "past the gate at %.1f %.1f", px, py ) )
	steer.wait( 80 )
	steer.key_up( "D" )
	steer.wait( 40 )
end
