-- The electricity scenario's hills: the pool and its receiver on the ground east of the start.
function init(x, y, w, h)
	if x == 0 and y == -512 then
		local hit, gx, gy = Raytrace( 380, y + 80, 380, y + h )
		if hit then
			EntityLoad( "data/entities/props/electric_pool.xml", gx, gy )
			EntityLoad( "data/entities/props/pool_receiver.xml", gx + 20, gy - 4 )
		end
	end
end

function spawn_small_enemies(x, y)
end

function spawn_items(x, y)
end
