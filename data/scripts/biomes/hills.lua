-- The hills biome's spawn functions. World generation calls init once for every new chunk of the
-- biome (x, y: the chunk's top-left corner; w, h: its size), and the functions of the wang script
-- table at the spawn pixels of the biome's map.

-- The chunks of this row hold the hills' surface; the sky above it starts at the row's top.
local SURFACE_ROW_TOP = -512

-- Every surface chunk gets a crate, dropped from the sky onto the hills. Crates live only near the
-- camera: the first one is made at once, the others wait until the camera comes near.
function init(x, y, w, h)
	if y == SURFACE_ROW_TOP then
		EntityLoadCameraBound( "data/entities/props/crate.xml", x + 400, y + 100 )
	end
end

function spawn_small_enemies(x, y)
end

function spawn_items(x, y)
end
