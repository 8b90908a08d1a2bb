-- The caverns biome's spawn functions. World generation calls init once for every new chunk of the
-- biome (x, y: the chunk's top-left corner; w, h: its size), and the functions of the wang script
-- table at the spawn pixels of the biome's map.

-- The hall under the shaft's foot is a pixel scene laid over the generated caves after they spawned
-- (data/biome/_pixel_scenes.xml): cave folk, finds and fish of the caves' own tiles inside it would
-- stand buried in its rock or in the air over its steps, so only the scene's own spawn pixels spawn
-- there. One of its item pixels is orb 0's place, on a step's floor the scene has laid by then.
local FIRST_CAVERN = { left = -150, top = 40, right = 300, bottom = 230 }
local FIRST_CAVERN_ORB = "170,116"
local FIRST_CAVERN_OWN = { ["-50,90"] = true, ["-114,135"] = true, [FIRST_CAVERN_ORB] = true }

local function place_of( x, y )
	return math.floor( x ) .. "," .. math.floor( y )
end

local function in_first_cavern( x, y )
	return x >= FIRST_CAVERN.left and x < FIRST_CAVERN.right and y >= FIRST_CAVERN.top
		and y < FIRST_CAVERN.bottom
end

local function spawns_here( x, y )
	return not in_first_cavern( x, y ) or FIRST_CAVERN_OWN[place_of( x, y )] == true
end

-- Below the first row of caverns, one chunk in four has a rock worm asleep in its rock: at the first of
-- a few tries seeded from the chunk's corner that lies inside the ground.
local function spawn_rock_worm( x, y, w, h )
	if y < 512 then
		return
	end
	SetRandomSeed( x + 3, y + 7 )
	if Random( 0, 3 ) ~= 0 then
		return
	end
	for i = 1, 8 do
		local px = x + Random( 32, w - 32 )
		local py = y + Random( 32, h - 32 )
		if Raytrace( px, py, px, py ) then
			EntityLoad( "data/entities/animals/rock_worm.xml", px, py )
			return
		end
	end
end

-- The relic's pedestal stands on a floor at the far west end of the dragon's cave: the first of a row of
-- places from the chunk's west edge eastwards that is open air with ground within 200 pixels below it.
local function place_relic_pedestal( x, y )
	for i = 0, 11 do
		local px = x + 40 + i * 16
		for py = y + 64, y + 448, 64 do
			local hit, gx, gy = Raytrace( px, py, px, py + 200 )
			if not Raytrace( px, py, px, py ) and hit and gy > py then
				EntityLoad( "data/entities/props/relic_pedestal.xml", gx, gy - 1 )
				return
			end
		end
	end
end

-- A hunting party of three cavefolk walks a cave floor together, one behind the other: in the cave of
-- orb 0 below the start, east of the orb, and in one chunk in four elsewhere, on the first floor found
-- at a few places seeded from the chunk's corner (open air with ground within 200 pixels below), never
-- one inside the hall under the shaft's foot, which is laid over that ground later. The three set off
-- the same way, seeded from their floor: left to its own walking brain, each hunter would choose its
-- first way alone, and most parties would part at once.
local PARTY_PLACES = { 0, 12, 24, -12, -24, 36, -36 }

-- The ground under a hunter standing at x on a floor whose top is near gy, or nil where that place is
-- in the rock, off the floor's end or too low for a hunter (16 pixels) to stand in.
local function party_member_ground( x, gy )
	if Raytrace( x, gy - 8, x, gy - 8 ) then
		return nil
	end
	local hit, _, ground = Raytrace( x, gy - 8, x, gy + 8 )
	if not hit or Raytrace( x, ground - 1, x, ground - 16 ) then
		return nil
	end
	return ground
end

local function place_hunting_party( px, y, h )
	for py = y + 64, y + h - 64, 64 do
		local hit, gx, gy = Raytrace( px, py, px, py + 200 )
		if not Raytrace( px, py, px, py ) and hit and gy > py and not in_first_cavern( gx, gy ) then
			SetRandomSeed( gx, gy )
			local button = Random( 0, 1 ) == 0 and "mButtonDownLeft" or "mButtonDownRight"
			-- One behind the other along the floor: where the floor ends or a wall stands, behind the first.
			local members = 0
			for _, offset in ipairs( PARTY_PLACES ) do
				local ground = members < 3 and party_member_ground( gx + offset, gy )
				if ground then
					local hunter = EntityLoad( "data/entities/animals/party_hunter.xml", gx + offset, ground - 1 )
					local controls = hunter and EntityGetFirstComponent( hunter, "ControlsComponent" )
					if controls then
						ComponentSetValue( controls, button, "1" )
					end
					members = members + 1
				end
			end
			return true
		end
	end
	return false
end

local function spawn_hunting_party( x, y, w, h )
	if x == 0 and y == 0 then
		place_hunting_party( x + 400, y, h )
		return
	end
	SetRandomSeed( x + 11, y + 5 )
	if Random( 0, 3 ) ~= 0 then
		return
	end
	for i = 1, 6 do
		if place_hunting_party( x + Random( 64, w - 96 ), y, h ) then
			return
		end
	end
end

function init(x, y, w, h)
	spawn_rock_worm( x, y, w, h )
	spawn_hunting_party( x, y, w, h )
	-- The deep dragon sleeps at the far west end of the lowest row of caverns, well away from the shaft
	-- below the start: once its cave is streamed in, it hunts the player wherever it is.
	if x == -1024 and y == 1024 then
		EntityLoad( "data/entities/animals/boss_dragon.xml", x + 256, y + 256 )
		place_relic_pedestal( x, y )
	end
end

-- A spawn pixel of the caves' tiles: now and then a cave brute or a hunter on the ground below
-- it, a wall crawler clinging to the ceiling above it, or a loose slab in the ceiling. The choice
-- is seeded from the pixel, so the same world has the same cave folk.
function spawn_small_enemies(x, y)
	if not spawns_here( x, y ) then
		return
	end
	SetRandomSeed( x, y )
	local roll = Random( 0, 5 )
	if roll >= 3 and roll <= 4 then
		local hit, gx, gy = Raytrace( x, y, x, y - 80 )
		if hit then
			EntityLoad( "data/entities/animals/wall_crawler.xml", gx, gy )
		end
		return
	end
	local file = nil
	if roll <= 1 then
		file = "data/entities/animals/cave_brute.xml"
	elseif roll == 2 then
		-- One hunter in three carries a bolt wand in place of its spears.
		if Random( 0, 2 ) == 0 then
			file = "data/entities/animals/wand_hunter.xml"
		else
			file = "data/entities/animals/spear_hunter.xml"
		end
	end
	if file == nil then
		-- Where no cave folk wait, now and then the ceiling over the passage is loose.
		if roll == 5 then
			EntityLoad( "data/entities/props/loose_slab.xml", x, y )
		end
		return
	end
	local hit, gx, gy = Raytrace( x, y - 4, x, y + 60 )
	if hit then
		EntityLoad( file, gx, gy )
	end
end

-- The fish pixel deep in a pool of the caves' tiles: a school of three to five shoal fish, or now and
-- then a pair of minnows, spread about it. Seeded from the pixel like the cave folk.
function spawn_fish(x, y)
	if not spawns_here( x, y ) then
		return
	end
	SetRandomSeed( x, y )
	local file = "data/entities/animals/shoal_fish.xml"
	local count = 3 + Random( 0, 2 )
	if Random( 0, 2 ) == 0 then
		file = "data/entities/animals/minnow.xml"
		count = 2
	end
	for i = 1, count do
		EntityLoad( file, x + Random( -20, 20 ), y + Random( -4, 4 ) )
	end
	-- The deeper pools now and then hold a pool worm as well.
	if y >= 512 and Random( 0, 3 ) == 0 then
		EntityLoad( "data/entities/animals/pool_worm.xml", x, y )
	end
	-- In the western caverns one pool in four has a charged door standing on its floor: current in the
	-- water takes it down.
	if x < -1024 and Random( 0, 3 ) == 0 then
		local hit, gx, gy = Raytrace( x, y, x, y + 40 )
		if hit then
			EntityLoad( "data/entities/props/charged_door.xml", gx + 8, gy + 1 )
		end
	end
end

-- An item pixel of the caves' tiles: one time in five a generator on the floor below it, which floods
-- its own pool; as often a chest of the caverns (cards, a found wand and gold), as often a found wand of
-- level 1 lying loose, and in the western caverns (more than two chunks west of the start) as often a
-- spark stone and as often a traveller's satchel of two cards. Seeded from the pixel, like the cave folk.
-- At the first cavern's orb place, orb 0 on the floor below it.
function spawn_items(x, y)
	if not spawns_here( x, y ) then
		return
	end
	if place_of( x, y ) == FIRST_CAVERN_ORB then
		local hit, gx, gy = Raytrace( x, y, x, y + 60 )
		if hit then
			EntityLoad( "data/entities/items/orb.xml", gx, gy - 6 )
		end
		return
	end
	SetRandomSeed( x + 17, y )
	local roll = Random( 0, 4 )
	local file = nil
	if roll == 0 then
		file = "data/entities/props/generator.xml"
	elseif roll == 1 then
		file = "data/entities/items/chest_caverns.xml"
	elseif roll == 2 then
		file = "data/entities/items/wand_level_1.xml"
	elseif roll == 3 and x < -1024 then
		file = "data/entities/items/spark_stone.xml"
	elseif roll == 4 and x < -1024 then
		file = "data/entities/items/satchel.xml"
	end
	if file == nil then
		return
	end
	local hit, gx, gy = Raytrace( x, y - 4, x, y + 60 )
	if hit then
		if roll >= 2 then
			gy = gy - 8
		end
		EntityLoad( file, gx, gy )
	end
end
