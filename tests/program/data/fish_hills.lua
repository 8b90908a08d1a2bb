-- The fish scenario's hills: in the start's chunk a minnow on the dry ground east of the player (who
-- starts at x 210), and a spawner that puts another minnow into the test pool two seconds later, once
-- the pool's scene has been placed.
function init(x, y, w, h)
	if x ~= 0 or y ~= -512 then
		return
	end
	local hit, gx, gy = Raytrace( 260, y + 80, 260, y + h )
	if hit then
		EntityLoad( "data/entities/animals/dry_minnow.xml", gx, gy - 2 )
		print( "dry minnow placed" )
	end
	EntityLoad( "data/entities/scenario/pool_fish_spawner.xml", 170, -440 )
end

function spawn_small_enemies(x, y)
end

function spawn_items(x, y)
end
