-- The ruins biome's spawn functions. World generation calls init once for every new chunk of the
-- biome (x, y: the chunk's top-left corner; w, h: its size), and the functions of the wang script
-- table at the spawn pixels of the biome's map.

-- A floor in the chunk: the first of six tries (two draws each) that is open air with ground within 80
-- pixels below it; nil when none is.
local function find_floor( x, y, w, h )
	for i = 1, 6 do
		local px = x + Random( 32, w - 32 )
		local py = y + Random( 32, h - 32 )
		local filled = Raytrace( px, py, px, py )
		local hit, gx, gy = Raytrace( px, py, px, py + 80 )
		if not filled and hit and gy > py then
			return gx, gy
		end
	end
	return nil
end

-- The ruins' quieter dwellers, seeded apart from the hunters: a plodder on the floor below the first
-- of a few tries that is open air with ground within 80 pixels, and now and then a wisp floating where
-- there is room around it.
local function spawn_dwellers( x, y, w, h )
	SetRandomSeed( x + 1, y )
	local gx, gy = find_floor( x, y, w, h )
	if gx ~= nil then
		EntityLoad( "data/entities/animals/plodder.xml", gx, gy )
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

-- The limbed creatures: stilt walkers stride over the rubble, two to a chunk at the first of a few
-- tries that is open air with room for the hull and ground 20 to 50 pixels below it; the limb colossus,
-- master of the ruins, waits where there is twice the room.
local function spawn_limbed( x, y, w, h, file, count, room, low, high )
	for i = 1, 12 do
		local px = x + Random( 40, w - 40 )
		local py = y + Random( 40, h - 40 )
		local blocked = Raytrace( px - room, py, px + room, py ) or Raytrace( px, py - room, px, py )
		local hit, gx, gy = Raytrace( px, py, px, py + high )
		if not blocked and hit and gy - py >= low then
			EntityLoad( file, px, py )
			count = count - 1
			if count == 0 then
				return
			end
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
	local gx, gy = find_floor( x, y, w, h )
	if gx ~= nil then
		SpawnStash( gx, gy, 2, 2 + Random( 0, 1 ) )
	end
end

local function spawn_walkers( x, y, w, h )
	SetRandomSeed( x + 5, y + 11 )
	spawn_limbed( x, y, w, h, "data/entities/animals/stilt_walker.xml", 2, 10, 20, 50 )
	spawn_limbed( x, y, w, h, "data/entities/animals/limb_colossus.xml", 1, 24, 40, 90 )
end

-- One ruins chunk in four keeps a stall: a found wand of level 2 for sale on a floor, seeded apart from
-- the rest.
local function spawn_stall( x, y, w, h )
	SetRandomSeed( x + 13, y + 17 )
	if Random( 0, 3 ) ~= 0 then
		return
	end
	local gx, gy = find_floor( x, y, w, h )
	if gx ~= nil then
		EntityLoad( "data/entities/items/shop_wand_found.xml", gx, gy - 10 )
	end
end

-- One ruins chunk in three holds a crypt on a floor, from which wisps rise, and one in three a watching
-- eye hanging in open air; each seeded apart from the rest.
local function spawn_crypt_and_eye( x, y, w, h )
	SetRandomSeed( x + 19, y + 23 )
	if Random( 0, 2 ) == 0 then
		local gx, gy = find_floor( x, y, w, h )
		if gx ~= nil then
			EntityLoad( "data/entities/props/crypt.xml", gx, gy )
		end
	end
	if Random( 0, 2 ) ~= 0 then
		return
	end
	for i = 1, 6 do
		local px = x + Random( 32, w - 32 )
		local py = y + Random( 32, h - 32 )
		if not Raytrace( px - 8, py, px + 8, py ) and not Raytrace( px, py - 8, px, py + 8 ) then
			EntityLoad( "data/entities/props/watching_eye.xml", px, py )
			return
		end
	end
end

-- A stone sentry guards one ruins chunk in three, on the first floor found from a seed of its own.
local function spawn_sentry( x, y, w, h )
	SetRandomSeed( x + 7, y + 3 )
	if Random( 0, 2 ) ~= 0 then
		return
	end
	local gx, gy = find_floor( x, y, w, h )
	if gx ~= nil then
		EntityLoad( "data/entities/animals/sentry.xml", gx, gy )
	end
end

-- Spear hunters keep the ruins: each chunk tries a few places seeded from its corner and puts a hunter
-- on the floor below the first that is open air with ground within 80 pixels.
-- The relic lies in the ruins' chunk east of the caverns, on the first floor found in a few rounds of
-- tries seeded apart from the rest, a copy of the chronicle on the next floor found, the seeker wand
-- on the floor after that and the near end of a teleport home on the next.
local function place_relic( x, y, w, h )
	if x ~= 1024 or y ~= 512 then
		return
	end
	SetRandomSeed( x + 3, y )
	for round = 1, 4 do
		local gx, gy = find_floor( x, y, w, h )
		if gx ~= nil then
			EntityLoad( "data/entities/items/relic.xml", gx, gy - 6 )
			local bx, by = find_floor( x, y, w, h )
			if bx ~= nil then
				EntityLoad( "data/entities/items/book_chronicle.xml", bx, by - 6 )
			end
			local sx, sy = find_floor( x, y, w, h )
			if sx ~= nil then
				EntityLoad( "data/entities/items/wand_seeker.xml", sx, sy - 8 )
			end
			local tx, ty = find_floor( x, y, w, h )
			if tx ~= nil then
				EntityLoad( "data/entities/buildings/teleport_near_end_waker.xml", tx, ty - 4 )
			end
			return
		end
	end
end

function init(x, y, w, h)
	place_relic( x, y, w, h )
	spawn_dwellers( x, y, w, h )
	spawn_walkers( x, y, w, h )
	spawn_stash( x, y, w, h )
	spawn_sentry( x, y, w, h )
	spawn_stall( x, y, w, h )
	spawn_crypt_and_eye( x, y, w, h )
	SetRandomSeed( x, y )
	if Random( 0, 1 ) == 0 then
		return
	end
	local gx, gy = find_floor( x, y, w, h )
	if gx ~= nil then
		EntityLoad( "data/entities/animals/spear_hunter.xml", gx, gy )
	end
end

function spawn_small_enemies(x, y)
end

function spawn_items(x, y)
end
