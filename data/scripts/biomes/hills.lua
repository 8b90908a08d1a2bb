-- The hills biome's spawn functions. World generation calls init once for every new chunk of the
-- biome (x, y: the chunk's top-left corner; w, h: its size), and the functions of the wang script
-- table at the spawn pixels of the biome's map.

-- The chunks of this row hold the hills' surface; the sky above it starts at the row's top.
local SURFACE_ROW_TOP = -512

-- The ground under (px, top of the search): the last empty cell above the first filled one, or nil.
local function ground_below( px, top, h )
	local hit, gx, gy = Raytrace( px, top, px, top + h )
	if hit then
		return gx, gy
	end
	return nil
end

local function place_on_ground( file, px, top, h )
	local gx, gy = ground_below( px, top, h )
	if gx ~= nil then
		EntityLoad( file, gx, gy )
	end
end

-- A few grazers east of the start (the oil pit and the pond lie west of it), none in the chunk of the
-- props east of it, a cave brute two chunks east of the start's, past the gate and the tripwire, and on
-- the other surface chunks now and then a grazer, or, two chunks and more from the start, a brute. A
-- brute hunts once the camera comes near it, so a new player about the start, the shop and the yard
-- meets only the hills' grazers. Each chunk seeds the choices from its own place, so the same world
-- always has the same creatures in the same places.
local function spawn_animals( x, y, w, h )
	SetRandomSeed( x, y )
	local grazer = "data/entities/animals/grazer.xml"
	local brute = "data/entities/animals/cave_brute.xml"
	if x == 0 then
		for i = 1, 2 + Random( 0, 1 ) do
			place_on_ground( grazer, x + 380 + Random( 0, 100 ), y + 80, h )
		end
		return
	end
	if x == w then
		return
	end
	if x == 2 * w then
		place_on_ground( brute, x + Random( 160, 340 ), y + 80, h )
		return
	end
	if Random( 0, 2 ) == 0 then
		place_on_ground( grazer, x + Random( 40, w - 40 ), y + 80, h )
	end
	if Random( 0, 3 ) == 0 and math.abs( x ) >= 2 * w then
		place_on_ground( brute, x + Random( 40, w - 40 ), y + 80, h )
	end
end

-- Two or three dusk moths drift over every surface chunk, set 30 to 70 pixels above the ground at
-- places seeded from the chunk (apart from the seed of the other creatures).
local function spawn_moths( x, y, w, h )
	SetRandomSeed( x, y + 1 )
	for i = 1, 2 + Random( 0, 1 ) do
		local px = x + Random( 40, w - 40 )
		local gx, gy = ground_below( px, y + 80, h )
		if gx ~= nil then
			EntityLoad( "data/entities/animals/dusk_moth.xml", gx, gy - Random( 30, 70 ) )
		end
	end
end

-- One surface chunk in three has a loose card lying on the grass; the card is picked by the place and
-- the world's seed, so it is always the same card there. Two chunks and more from the start, one such spot
-- in four holds a found wand of level 1 instead.
local function spawn_card( x, y, w, h )
	SetRandomSeed( x, y + 3 )
	if Random( 0, 2 ) ~= 0 then
		return
	end
	local gx, gy = ground_below( x + Random( 60, w - 60 ), y + 80, h )
	if gx == nil then
		return
	end
	if math.abs( x ) >= 2 * w and Random( 0, 3 ) == 0 then
		EntityLoad( "data/entities/items/wand_level_1.xml", gx, gy - 8 )
	else
		SpawnActionItem( gx, gy - 4, 1 )
	end
end

-- Gold dust sprinkled on the grass: a dense drift a few steps east of the start, where a new player
-- lands (enough for the shop's flask), and a patch on every other surface chunk at a place seeded from
-- the chunk.
local function spawn_gold_dust( x, y, w, h )
	local file = "data/entities/misc/gold_dust.xml"
	if x == 0 then
		local gx, gy = ground_below( 262, y + 80, h )
		if gx ~= nil then
			EntityLoad( "data/entities/misc/gold_dust_start.xml", gx, gy - 6 )
		end
		return
	end
	SetRandomSeed( x, y + 5 )
	if Random( 0, 1 ) == 0 then
		local gx, gy = ground_below( x + Random( 40, w - 40 ), y + 80, h )
		if gx ~= nil then
			EntityLoad( file, gx, gy - 6 )
		end
	end
end

-- The props east of the start, past the yard (in the chunk east of the start's): a sacrifice stone
-- and the altar beside it, a pressure plate and the brick gate it opens, a tripwire that drops rocks
-- behind them, and past the wire a building tool. The plate's and the wire's scripts find the gate
-- and the wire through the globals set here.
local function place_start_props( y, h )
	place_on_ground( "data/entities/props/altar.xml", 600, y + 80, h )
	local sx, sy = ground_below( 566, y + 80, h )
	if sx ~= nil then
		EntityLoad( "data/entities/props/sacrifice_stone.xml", sx, sy - 4 )
	end
	place_on_ground( "data/entities/props/pressure_plate.xml", 636, y + 80, h )
	local gx, gy = ground_below( 660, y + 80, h )
	if gx ~= nil then
		EntityLoad( "data/entities/props/plate_gate.xml", gx, gy + 1 )
		GlobalsSetValue( "plate_gate_x", tostring( gx ) )
		GlobalsSetValue( "plate_gate_y", tostring( gy + 1 ) )
	end
	gx, gy = ground_below( 690, y + 80, h )
	if gx ~= nil then
		EntityLoad( "data/entities/props/tripwire.xml", gx, gy )
		GlobalsSetValue( "tripwire_x", tostring( gx ) )
		GlobalsSetValue( "tripwire_y", tostring( gy ) )
	end
	place_on_ground( "data/entities/items/building_tool.xml", 716, y + 80, h )
end

-- Where a surface chunk's crate lies, from the chunk's west edge, or nil for none: 400 pixels in, off
-- the places laid out by hand. The start's chunk has none: from the shaft to the practice yard its
-- ground is the camp, the bench, the gantry and the shop, and the yard brings crates of its own (one
-- here lay on the shop's floor among the goods). West of it the crate keeps off the spring and the
-- healing basin, which are stamped into the ground after this runs and would take it in, and at the
-- outpost it lies west of the waystone instead of among the pylons and the thorn bushes.
local function crate_spot( x, w )
	if x == 0 then
		return nil
	end
	if x == -w then
		return x + 300
	end
	if x == -3 * w then
		return x + 40
	end
	return x + 400
end

-- A surface chunk's crate, set on the ground below its spot (its position is its picture's centre,
-- 10 pixels above its bottom) instead of falling out of the sky in front of the player.
local function spawn_crate( x, y, w, h )
	local spot = crate_spot( x, w )
	if spot == nil then
		return
	end
	local gx, gy = ground_below( spot, y + 80, h )
	if gx ~= nil then
		EntityLoadCameraBound( "data/entities/props/crate.xml", gx, gy - 10 )
	end
end

-- The outpost of the west hills, three chunks west of the start's: a waystone with the chronicle of the
-- world lying by it, a ward stone and a steady charm, a pair of storm pylons that arc between them and
-- thorn bushes along the way, and a lantern post at its east edge.
local function place_outpost( x, y, h )
	local top = y + 80
	place_on_ground( "data/entities/props/waystone.xml", x + 120, top, h )
	for i, item in ipairs( { "book_chronicle", "shield_ward", "charm_steady" } ) do
		local gx, gy = ground_below( x + 120 + i * 16, top, h )
		if gx ~= nil then
			EntityLoad( "data/entities/items/" .. item .. ".xml", gx, gy - 6 )
		end
	end
	place_on_ground( "data/entities/props/storm_pylon.xml", x + 240, top, h )
	place_on_ground( "data/entities/props/storm_pylon.xml", x + 320, top, h )
	place_on_ground( "data/entities/props/thorn_bush.xml", x + 220, top, h )
	place_on_ground( "data/entities/props/thorn_bush.xml", x + 380, top, h )
	-- The lantern hangs by its ring right below the hook at the end of the post's arm.
	local gx, gy = ground_below( x + 480, top, h )
	if gx ~= nil then
		EntityLoad( "data/entities/props/lantern_post.xml", gx, gy )
		EntityLoad( "data/entities/props/lantern.xml", gx + 7, gy - 17 )
	end
end

-- Every surface chunk but the start's gets a crate, lying on the hills (see crate_spot). Crates live
-- only near the camera: the first one is made at once, the others wait until the camera comes near. Gold dust lies on
-- the grass here and there (see spawn_gold_dust). Over the start's
-- chunk a rain cloud gathers, west of the start stands the wand bench and embers lie in the camp's oil
-- pit; the chunk east of it holds the
-- props. Two chunks west of the start's a thunderstorm hangs over the hills; the chunk west of that
-- holds the outpost.
function init(x, y, w, h)
	if y == SURFACE_ROW_TOP then
		spawn_crate( x, y, w, h )
		spawn_animals( x, y, w, h )
		spawn_moths( x, y, w, h )
		spawn_card( x, y, w, h )
		spawn_gold_dust( x, y, w, h )
		if x == w then
			place_start_props( y, h )
		end
		if x == -2 * w then
			EntityLoad( "data/entities/misc/thunderstorm.xml", x + 256, y + 40 )
		end
		if x == -3 * w then
			place_outpost( x, y, h )
		end
		if x == 0 then
			EntityLoad( "data/entities/misc/rain_cloud.xml", x + 256, y + 40 )
			-- A wand maker's bench a few steps west of the start, where cards are moved between wands.
			place_on_ground( "data/entities/props/workshop.xml", 180, y + 80, h )
			-- Marsh gas bubbles up from the floor of the camp's pond, west of the start.
			EntityLoad( "data/entities/props/bubble_vent.xml", 102, -99 )
			-- Embers in the camp's oil pit keep it alight, also in a world loaded from its files.
			EntityLoad( "data/entities/props/pit_embers.xml", 63, -104 )
		end
	end
end

function spawn_small_enemies(x, y)
end

function spawn_items(x, y)
end
