-- The pressure plate's answer to going down: the gate the world placed with it (its bottom centre kept
-- in the globals "plate_gate_x" and "plate_gate_y") crumbles away, once, and the game log says so.
-- Coming up again changes nothing: an open gate stays open.

function pressure_plate_change( new_state )
	if new_state ~= 1 or GlobalsGetValue( "plate_gate_open", "0" ) == "1" then
		return
	end
	local x = tonumber( GlobalsGetValue( "plate_gate_x", "" ) )
	local y = tonumber( GlobalsGetValue( "plate_gate_y", "" ) )
	if x == nil or y == nil then
		return
	end
	GlobalsSetValue( "plate_gate_open", "1" )
	EntityLoad( "data/entities/props/plate_gate_opener.xml", x, y - 18 )
	GamePrint( "$log_gate_opened" )
	print( "pressure plate: gate opened" )
end
