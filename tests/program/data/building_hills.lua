-- The building scenario's hills: only the building tool, on the ground beside the start.
function init(x, y, w, h)
	if x == 0 and y == -512 then
		local hit, gx, gy = Raytrace( 230, y + 80, 230, y + h )
		if hit then
			EntityLoad( "data/entities/items/building_tool.xml", gx, gy - 4 )
		end
	end
end

function spawn_small_enemies(x, y)
end

function spawn_items(x, y)
end
