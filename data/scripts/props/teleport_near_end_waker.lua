-- The way home from the relic's ruins opens where the waker lies, once a player has come near it; the
-- waker itself is gone with the trigger.

function collision_trigger( colliding_entity )
	local x, y = EntityGetTransform( GetUpdatedEntityID() )
	EntityLoad( "data/entities/buildings/teleport_near_end.xml", x, y )
	print( "teleport home: the near end opens at " .. math.floor( x ) .. " " .. math.floor( y ) )
end
