-- The caverns biome's spawn functions. World generation calls init once for every new chunk of the
-- biome (x, y: the chunk's top-left corner; w, h: its size), and the functions of the wang script
-- table at the spawn pixels of the biome's map.

-- The caverns' chunk below the start holds orb 0, on the floor of the cave there.
function init(x, y, w, h)
	if x == 0 and y == 0 then
		local hit, gx, gy = Raytrace( x + 150, y + 100, x + 150, y + 200 )
		if hit then
			EntityLoad( "data/entities/items/orb.xml", gx, gy - 6 )
		end
	end
end

-- A spawn pixel of the caves' tiles: now and then a cave brute or a spear hunter on the ground below
-- it. The choice is seeded from the pixel, so the same world has the same cave folk.
function spawn_small_enemies(x, y)
	SetRandomSeed( x, y )
	local roll = Random( 0, 5 )
	local file = nil
	if roll <= 1 then
		file = "data/entities/animals/cave_brute.xml"
	elseif roll == 2 then
		file = "data/entities/animals/spear_hunter.xml"
	end
	if file == nil then
		return
	end
	local hit, gx, gy = Raytrace( x, y - 4, x, y + 60 )
	if hit then
		EntityLoad( file, gx, gy )
	end
end

function spawn_items(x, y)
end
