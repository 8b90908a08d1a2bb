-- The electricity scenario's receiver prints each switch.
function electricity_receiver_switched( is_electrified )
	print( "scenario receiver switched " .. tostring( is_electrified ) )
end
