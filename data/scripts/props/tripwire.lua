-- The tripwire: pulled, it warns; its timer run out, three rocks fall from 70 pixels above the wire
-- (its position kept in the globals "tripwire_x" and "tripwire_y" by whoever placed it), spread a
-- little so they tumble apart.

function collision_trigger( colliding_entity )
	GamePrint( "$log_tripwire_pulled" )
	print( "tripwire: pulled" )
end

function collision_trigger_timer_finished()
	local x = tonumber( GlobalsGetValue( "tripwire_x", "" ) )
	local y = tonumber( GlobalsGetValue( "tripwire_y", "" ) )
	if x == nil or y == nil then
		return
	end
	for i = -1, 1 do
		EntityLoad( "data/entities/props/rock.xml", x + i * 14, y - 70 - math.abs( i ) * 8 )
	end
	GamePrint( "$log_tripwire_rocks" )
	print( "tripwire: rocks dropped" )
end
