-- The arc bolt scenario's hills: a shooter in the air over the pond west of the start.
function init(x, y, w, h)
	if x == 0 and y == -512 then
		EntityLoad( "data/entities/props/arc_shooter.xml", 114, -140 )
	end
end

function spawn_small_enemies(x, y)
end

function spawn_items(x, y)
end
