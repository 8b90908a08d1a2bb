-- The worms scenario's hills: the shipped biome's crates, and in the start's chunk a grazer a little east
-- of the player (who starts at x 210) set on the ground below it, and a rock worm 60 pixels under it.
function init(x, y, w, h)
	if y ~= -512 then
		return
	end
	EntityLoadCameraBound( "data/entities/props/crate.xml", x + 400, y + 100 )
	if x ~= 0 then
		return
	end
	local hit, gx, gy = Raytrace( 286, y + 80, 286, y + h )
	if hit then
		local id = EntityLoad( "data/entities/animals/grazer.xml", gx, gy )
		print( "creature placed grazer " .. id )
		local worm = EntityLoad( "data/entities/animals/rock_worm.xml", gx, gy + 60 )
		print( "creature placed rock_worm " .. worm )
	end
end

function spawn_small_enemies(x, y)
end

function spawn_items(x, y)
end
