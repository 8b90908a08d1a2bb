-- The ruins biome's spawn functions. World generation calls init once for every new chunk of the
-- biome (x, y: the chunk's top-left corner; w, h: its size), and the functions of the wang script
-- table at the spawn pixels of the biome's map.

-- The ruins' quieter dwellers, seeded apart from the hunters: a plodder on the floor below the first
-- of a few tries that is open air with ground within 80 pixels, and now and then a wisp floating where
-- there is room around it.
local function spawn_dwellers( x, y, w, h )
	SetRandomSeed( x + 1, y )
	for i = 1, 6 do
		local px = x + Random( 32, w - 32 )
		local py = y + Random( 32, h - 32 )
		local filled = Raytrace( px, py, px, py )
		local hit, gx, gy = Raytrace( px, py, px, py + 80 )
		if not filled and hit and gy > py then
			EntityLoad( "data/entities/animals/plodder.xml", gx, gy )
			break
		end
	end
	if Random( 0, 2 ) ~= 0 then
		return
	end
	for i = 1, 6 do
		local px = x + Random( 32, w - 32 )
		local py = y + Random( 32, h - 32 )
		local blocked = Raytrace( px - 12, py, px + 12, py ) or Raytrace( px, py - 12, px, py + 12 )
		if not blocked then
			EntityLoad( "data/entities/animals/wisp.xml", px, py )
			return
		end
	end
end

-- Every other ruins chunk hides a clay stash of two or three cards on a floor, at the first of a few
-- tries seeded from the chunk (apart from the creatures' seeds); the cards repeat for the place and seed.
local function spawn_stash( x, y, w, h )
	SetRandomSeed( x, y + 2 )
	if Random( 0, 1 ) == 0 then
		return
	end
	for i = 1, 6 do
		local px = x + Random( 32, w - 32 )
		local py = y + Random( 32, h - 32 )
		local filled = Raytrace( px, py, px, py )
		local hit, gx, gy = Raytrace( px, py, px, py + 80 )
		if not filled and hit and gy > py then
			SpawnStash( gx, gy, 2, 2 + Random( 0, 1 ) )
			return
		end
	end
end

-- Spear hunters keep the ruins: each chunk tries a few places seeded from its corner and puts a hunter
-- on the floor below the first that is open air with ground within 80 pixels.
function init(x, y, w, h)
	spawn_dwellers( x, y, w, h )
	spawn_stash( x, y, w, h )
	SetRandomSeed( x, y )
	if Random( 0, 1 ) == 0 then
		return
	end
	for i = 1, 6 do
		local px = x + Random( 32, w - 32 )
		local py = y + Random( 32, h - 32 )
		local filled = Raytrace( px, py, px, py )
		local hit, gx, gy = Raytrace( px, py, px, py + 80 )
		if not filled and hit and gy > py then
			EntityLoad( "data/entities/animals/spear_hunter.xml", gx, gy )
			return
		end
	end
end

function spawn_small_enemies(x, y)
end

function spawn_items(x, y)
end
