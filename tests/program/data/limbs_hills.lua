-- The limbs scenario's hills: the shipped biome's crates, and in the start's chunk a target dummy beside
-- the player (who starts at x 210) set on the ground below it, and a stilt walker 24 pixels above the
-- ground at x 390, east of the gantry: the gantry's scene, placed after this, lays its own floor over
-- and under the hills' ground between x 284 and 379, where a walker set down on the hills would stand.
function init(x, y, w, h)
	if y ~= -512 then
		return
	end
	EntityLoadCameraBound( "data/entities/props/crate.xml", x + 400, y + 100 )
	if x ~= 0 then
		return
	end
	local hit, gx, gy = Raytrace( 224, y + 80, 224, y + h )
	if hit then
		local id = EntityLoad( "data/entities/props/target_dummy.xml", gx, gy )
		print( "creature placed target_dummy " .. id )
	end
	hit, gx, gy = Raytrace( 390, y + 80, 390, y + h )
	if hit then
		local id = EntityLoad( "data/entities/animals/stilt_walker.xml", gx, gy - 24 )
		print( "creature placed stilt_walker " .. id )
	end
end

function spawn_small_enemies(x, y)
end

function spawn_items(x, y)
end
