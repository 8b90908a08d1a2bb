-- The charged door's answer to current at its foot: it crumbles to smoke, once.

function electricity_receiver_switched( is_electrified )
	if not is_electrified then
		return
	end
	local door = GetUpdatedEntityID()
	local x, y = EntityGetTransform( door )
	EntityLoad( "data/entities/props/charged_door_opener.xml", x, y - 16 )
	print( "charged door: opened" )
	EntityKill( door )
end
