-- A player wedged in rubble that the game holds fast gets out. Down the start's shaft to its foot, the
-- rock beside the player and over him comes loose in clods, as ground does that a blast loosens (the
-- game's LooseChunk with a shipped collapse mask), and the clods fall on and round him and lie there
-- until the game holds them fast; where none fell about him (on a ledge they may rest on the rock under
-- them), he walks off its open side and they are cut round him on the ground below. A player they have
-- not shut in is set down in the rubble, his box in
-- the cells of clods that fell where the foot was open (not in one still lying in its place in the
-- rock, which has nowhere to go). He is
-- stuck there, and struggles as a player does: W, A and D in turn, each held a while, until his moves go
-- through again; then, W held, he flies on, keeping to the middle of the open way, until no clod lies
-- by him.
dofile( "data/scripts/scenario/steer.lua" )

local SHAFT_X, SHAFT_FOOT_Y = 26, 20
-- The clods: the collapse mask's square; a ceiling further over the player's feet than the first is
-- high, and one further than the second none.
local MASK, PLACE, LOW_CEILING, FAR_CEILING = "data/collapse_masks/big/7.png", 34, 60, 120
-- Loose ground that lies still this long is held fast by the game (it has to be older than 600 frames).
local IDLE = 700
-- The clods' material, and the player's box about his feet.
local MATERIAL, BOX_W, BOX_H = "concrete_collapsed", 2, 11
-- Frames stuck that tell he is wedged; frames each struggling key is held; frames his moves must go
-- through to count him free; the limit of the struggle.
local WEDGED, HOLD, FREE, STRUGGLE = 30, 30, 60, 1500
-- Places in the rubble tried for a player the fall did not shut in, and how far apart.
local TRIES, SPREAD = 6, 6
-- The grounds on the way down the clods are cut round the player on, at most.
local CUTS = 4
-- Out of the rubble: no clod's cell this near the player's box, this far from where he was wedged,
-- within this many frames of flight.
local MARGIN, AWAY, FLIGHT = 3, 12, 600
-- How far to each side he looks for the open way as he flies.
local REACH = 30

local function stuck()
	local component = steer.component_with( steer.player(), "stuck_in_ground_counter" )
	return component and ComponentGetValueInt( component, "stuck_in_ground_counter" ) or 0
end

-- The places about the player's feet that were open before the clods came loose, as "x y" keys: the
-- rubble is what fell into them.
local open = {}

local function note_open( x, y )
	for cy = y - 3 * PLACE, y + PLACE do
		for cx = x - 2 * PLACE, x + 2 * PLACE do
			if SteerCellAt( cx, cy ) == nil then
				open[cx .. " " .. cy] = true
			end
		end
	end
end

local function rubble_at( x, y )
	return open[x .. " " .. y] and SteerCellAt( x, y ) == MATERIAL
end

-- Whether the player's box at feet (x, y) lies in the rubble, both sides of x in it.
local function in_clods( x, y )
	for cy = y - BOX_H, y do
		if not rubble_at( x - BOX_W, cy ) or not rubble_at( x + BOX_W, cy ) then
			return false
		end
	end
	return true
end

-- The places whose box lies in the rubble, nearest to (x, y) first, each at least SPREAD from those
-- before it; at most TRIES of them.
local function places_in_the_rubble( x, y )
	local found = {}
	for off = 0, 2 * PLACE do
		for dy = -off, off do
			for dx = -off, off do
				local px, py = x + dx, y + dy
				local apart = true
				for _, p in ipairs( found ) do
					apart = apart and math.abs( p[1] - px ) + math.abs( p[2] - py ) >= SPREAD
				end
				if math.max( math.abs( dx ), math.abs( dy ) ) == off and apart and in_clods( px, py ) then
					found[#found + 1] = { px, py }
					if #found == TRIES then
						return found
					end
				end
			end
		end
	end
	return found
end

-- Whether no cell of the clods lies in the player's box at feet (x, y) or within MARGIN of it.
local function clear_of_rubble( x, y )
	for cy = math.floor( y ) - BOX_H - MARGIN, math.floor( y ) + MARGIN do
		for cx = math.floor( x ) - BOX_W - MARGIN, math.floor( x ) + BOX_W + MARGIN do
			if SteerCellAt( cx, cy ) == MATERIAL then
				return false
			end
		end
	end
	return true
end

-- The ceiling over the player's head at (x, y) within FAR_CEILING, if any: only solid ground or powder
-- is one, so the ray up goes on past the sparks and flames about a burning player.
local function ceiling_over( x, y )
	local ground = {}
	for _, names in ipairs( { CellFactory_GetAllSolids(), CellFactory_GetAllSands() } ) do
		for _, name in ipairs( names ) do
			ground[name] = true
		end
	end
	local from = y - BOX_H - 1
	while true do
		local hit, _, top = Raytrace( x, from, x, y - FAR_CEILING )
		local above = math.floor( top )
		local cell = SteerCellAt( x, above ) or SteerCellAt( x, above - 1 )
		if not hit or ground[cell] or above - 2 <= y - FAR_CEILING then
			return hit, top
		end
		from = above - 2
	end
end

-- Loosens the clods: the rock on both sides of the player at (x, y), two clods high, and the ceiling
-- over him when it is near enough for the clods to fall on him. From a high ceiling the clods spread as
-- they fall, so three side by side are cut there where one does under a low one.
local function loosen_round( x, y )
	for _, up in ipairs( { 2, 2 - PLACE } ) do
		LooseChunk( x + 2, y - PLACE + up, MASK, 20 )
		LooseChunk( x - PLACE - 2, y - PLACE + up, MASK, 20 )
	end
	local hit, top = ceiling_over( x, y )
	local high = hit and y - top > LOW_CEILING
	if hit then
		for _, left in ipairs( high and { -3 * PLACE / 2, -PLACE / 2, PLACE / 2 } or { -PLACE / 2 } ) do
			LooseChunk( x + left, math.floor( top ) - PLACE + 1, MASK, 20 )
		end
	end
	steer.log( string.format( "clods loose round %d %d, %s", x, y,
		hit and string.format( "%s ceiling at %.1f", high and "high" or "low", top ) or "no ceiling near" ) )
end

-- Open cells from the player's middle at feet (x, y) towards `step` (-1 west, 1 east), at most REACH.
local function open_towards( x, y, step )
	local row = math.floor( y ) - math.floor( BOX_H / 2 )
	for d = 1, REACH do
		if SteerCellAt( math.floor( x ) + step * d, row ) then
			return d - 1
		end
	end
	return REACH
end

-- While he flies up, the player keeps to the middle of the way open beside him, as a player flies up a
-- shaft clear of its walls (here clods the game holds in them): A or D towards the wider side, neither
-- once he is about midway.
local function toward_the_open( x, y )
	local west, east = open_towards( x, y, -1 ), open_towards( x, y, 1 )
	if east > west + 2 then
		steer.key_up( "A" )
		steer.key_down( "D" )
	elseif west > east + 2 then
		steer.key_up( "D" )
		steer.key_down( "A" )
	else
		steer.key_up( "A" )
		steer.key_up( "D" )
	end
end

local function struggle_free()
	local keys = { "W", "A", "D" }
	local pressed, free = 0, 0
	steer.wait_until( "the player to struggle free", STRUGGLE, function()
		if pressed % HOLD == 0 then
			steer.let_go()
			steer.key_down( keys[( pressed / HOLD ) % #keys + 1] )
		end
		pressed = pressed + 1
		free = stuck() == 0 and free + 1 or 0
		return free >= FREE
	end )
	steer.let_go()
	return pressed
end

-- Cuts the clods round the player where he has settled and waits until the game holds them fast.
-- Returns how long he has been stuck then, and, when the fall did not shut him in, the places in the
-- rubble to set him down in.
local function cut_round( player )
	steer.wait_until_settled( player )
	local x, y = steer.player_pos()
	x, y = math.floor( x ), math.floor( y )
	open = {}
	note_open( x, y )
	-- The clods are cut from the rock over the floor, whatever grain the player stands on.
	local floored, _, floor_top = Raytrace( x, y - 1, x, y + PLACE )
	loosen_round( x, floored and math.floor( floor_top ) or y )
	steer.wait( IDLE )
	steer.tap( "F2" )
	local shut = stuck()
	return shut, shut < WEDGED and places_in_the_rubble( x, y ) or {}
end

-- Sets the player down in each place in turn until one wedges him: a place near the rubble's edge, where
-- the game puts a buried player back in the open at once, wedges no one. He counts as wedged the moment
-- he has been stuck long enough, before the game's rescue starts pushing him out. Returns whether one did.
local function set_down_in( player, places )
	for _, p in ipairs( places ) do
		EntitySetTransform( player, p[1], p[2] )
		local frames = 0
		while stuck() < WEDGED and frames < WEDGED + 10 do
			steer.frame()
			frames = frames + 1
		end
		if stuck() >= WEDGED then
			return true
		end
	end
	return false
end

function steer.run()
	local player = steer.wait_for_standing_player()
	steer.walk_to( SHAFT_X, 4, 900 )
	steer.down_the_shaft( SHAFT_FOOT_Y, 1500 )
	-- On a ledge the clods cut beside the player may rest on the rock under them, and rubble lying
	-- thin may wedge no one: on down to the next ground, and cut there.
	local shut = 0
	for i = 1, CUTS do
		local places
		shut, places = cut_round( player )
		if shut >= WEDGED or set_down_in( player, places ) then
			break
		end
		steer.log( string.format( "no rubble about the player wedged him at %.1f %.1f", steer.player_pos() ) )
		if i == CUTS or steer.off_the_ledge() == nil then
			error( "no rubble fell about the player", 0 )
		end
	end
	steer.wait_until( "the player wedged in the rubble", 1, function()
		return stuck() >= WEDGED
	end )
	local wx, wy = steer.player_pos()
	steer.log( string.format( "wedged at %.1f %.1f (%s)", wx, wy, shut >= WEDGED and "shut in by the fall" or "set down in it" ) )
	steer.tap( "F2" )
	local frames = struggle_free()
	local fx, fy = steer.player_pos()
	steer.log( string.format( "struggled free at %.1f %.1f after %d frames", fx, fy, frames ) )
	steer.key_down( "W" )
	steer.wait_until( "the player out of the rubble", FLIGHT, function()
		local px, py = steer.player_pos()
		toward_the_open( px, py )
		return math.abs( px - wx ) + math.abs( py - wy ) > AWAY and clear_of_rubble( px, py )
	end )
	steer.let_go()
	steer.log( string.format( "out of the rubble at %.1f %.1f", steer.player_pos() ) )
	steer.tap( "F2" )
end
