-- A player wedged in rubble that the game holds fast gets out. Down the start's shaft, and on down off
-- each ground that has no room, the run makes the rubble itself on the nearest fixed ground with open
-- space over it: clods of rock (a shipped collapse mask laid as rock by the game's LoadPixelScene, then
-- loosened by LooseChunk with the same mask, as ground does that a blast loosens) drop side by side onto
-- the ground and lie there until the game holds them fast. The player is set down among them where the
-- rubble lies round his box further up and to each side than the game looks when it puts a buried
-- player back in the open, and the game counts him stuck there. He struggles as a player does: W, A and
-- D in turn, each held a while, and once the game kicks the clods about him, W and the side away from
-- the way he came, so that they fly off that way and do not come down on him again, until his moves go
-- through again; then, W held, he goes out the way he came, kicking where held clods stall him and
-- letting W go while his flight comes back, until no clod lies by him.
dofile( "data/scripts/scenario/steer.lua" )

local SHAFT_X, SHAFT_FOOT_Y = 26, 20
-- The player's box about his feet, and what a walker steps over: rows above his feet.
local BOX_W, BOX_H, KNEE = 2, 11, 4
-- The clods: the collapse mask and its solid part within its square (columns and the bottom row); a
-- clod's middle, solid in the mask, tells that its rock has been laid; the clods' material once loose.
local MASK, MASK_LEFT, MASK_RIGHT, MASK_BOTTOM = "data/collapse_masks/big/7.png", 4, 31, 32
local MIDDLE_X, MIDDLE_Y, MATERIAL = 17, 20, "concrete_collapsed"
-- The rubble: clods side by side this far apart (their solid parts two cells apart, so that cutting one
-- loose leaves the next whole), set this far from the player's box, sunk this many rows into the ground.
local CLODS, APART, GAP, SUNK = 2, 30, 14, 4
-- Rows of fixed ground under the sunk part of each clod.
local DEEP = 6
-- How far from the player the rubble may lie (looked for first this near, then in wider steps up to
-- WIDEST times as far, before he goes on down), and how far below his feet the ground under each clod
-- may lie at most; the rows over the clods that have to be open; at most one cell in this many of the
-- space a clod takes, and of that over it, may be filled already.
local SEARCH, WIDEST, LEVEL, HEADROOM, TAKEN = 60, 4, 16, KNEE, 10
-- Loose ground that lies still this long is held fast by the game (it has to be older than 600 frames).
local IDLE = 700
-- The player is set down this many rows above the ground under the clods, or more: in reach of his
-- struggle the rock under them would be dug away (the game clears a box struggling in fixed ground).
local ABOVE = 6
-- How far the game looks for an open place for a buried player: a box's height and one up, a box's
-- width and one to the side; the rubble has to hold him a margin beyond that.
local LIFT_UP, LIFT_SIDE, BEYOND = BOX_H + 1, 2 * BOX_W + 1, 4
-- How far a long struggle grows the box the game digs loose grains out of, and a row more.
local GROWTH = 3
-- Frames stuck that tell he is wedged (past the 10 the game waits before its rescue starts, which
-- lets go of the clods held about him and pushes them off); frames each struggling key is held; frames
-- his moves must go through to count him free; the limit of the struggle.
local WEDGED, HOLD, FREE, STRUGGLE = 15, 30, 60, 1500
local STRUGGLE_KEYS = { "W", "A", "D" }
-- Frames stuck after which the game kicks the bodies by the player the way he holds, harder each frame:
-- with W alone held it throws the clods straight up, and they come down again where he is.
local KICKED = 200
-- Places in the rubble tried for the player, at most; grounds on the way down looked at for the
-- rubble's, at most; frames for a walk on the ground.
local TRIES, GROUNDS, DOWN = 10, 4, 600
-- Out of the rubble: no clod's cell this near the player's box, this far from where he was wedged,
-- within this many frames.
local MARGIN, AWAY, FLIGHT = 3, 12, 2400
-- Frames between the hops that free a player loose grains hold; frames a player at rest stands still.
local HOP, REST = 30, 20
-- On the way out: every this many frames he looks whether he has stalled (moved less than this), and
-- kicks at a place this far up and out if so.
local KICK, STALLED, AIM = 40, 3, 20
-- How far to each side the player looks for a way down off the ground he stands on, at first; he
-- looks up to WIDEST times as far where none lies that near.
local REACH = 60

local function stuck()
	local component = steer.component_with( steer.player(), "stuck_in_ground_counter" )
	return component and ComponentGetValueInt( component, "stuck_in_ground_counter" ) or 0
end

-- Whether the cell at (x, y) is one the player cannot stand in: a clod's, or rock.
local function blocks( x, y )
	local material = SteerCellAt( x, y )
	return material == MATERIAL or material == "rock"
end

-- How many cells of the player's box at feet (x, y) block him.
local function blocked_in_box( x, y )
	local count = 0
	for cy = y - BOX_H, y do
		for cx = x - BOX_W, x + BOX_W do
			if blocks( cx, cy ) then
				count = count + 1
			end
		end
	end
	return count
end

-- Whether no place the game would try for a buried player at feet (x, y), nor any a margin beyond
-- them (up, and to each side), is open: the rubble holds him deeper than the game's own lift-out.
local function no_way_out( x, y )
	for d = 1, LIFT_UP + BEYOND do
		if blocked_in_box( x, y - d ) == 0 then
			return false
		end
	end
	for d = 1, LIFT_SIDE + BEYOND do
		if blocked_in_box( x - d, y ) == 0 or blocked_in_box( x + d, y ) == 0 then
			return false
		end
	end
	return true
end

-- Whether a cell of the material lies in the player's box at feet (x, y) grown by `margin` on every side.
local function material_about( x, y, material, margin )
	x, y = math.floor( x ), math.floor( y )
	for cy = y - BOX_H - margin, y + margin do
		for cx = x - BOX_W - margin, x + BOX_W + margin do
			if SteerCellAt( cx, cy ) == material then
				return true
			end
		end
	end
	return false
end

-- Whether rock lies within reach of the struggle of the player at feet (x, y): the box, grown by the
-- struggle, and a row more.
local function rock_near( x, y )
	return material_about( x, y, "rock", GROWTH )
end

-- The places in the rubble that hold the player (his box mostly in the clods, no rock in reach of his
-- struggle) with no way out,
-- nearest to (x, y) first, each a box's width from those before it; at most TRIES of them, within
-- `reach` of (x, y).
local function places_in_the_rubble( x, y, reach )
	local found = {}
	local full = ( 2 * BOX_W + 1 ) * ( BOX_H + 1 )
	for off = 0, reach do
		for dy = -off, off do
			for dx = -off, off do
				local px, py = x + dx, y + dy
				local apart = true
				for _, p in ipairs( found ) do
					apart = apart and math.abs( p[1] - px ) + math.abs( p[2] - py ) > 2 * BOX_W
				end
				if math.max( math.abs( dx ), math.abs( dy ) ) == off and apart
					and blocked_in_box( px, py ) * 2 > full and not rock_near( px, py ) and no_way_out( px, py ) then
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

-- The materials that are no ground to lay a clod on: what flows, falls, burns or drifts; and of them
-- what flows, which no clod is laid in.
local loose, liquid = {}, {}

local function note_loose_materials()
	for _, list in ipairs( { CellFactory_GetAllLiquids( false ), CellFactory_GetAllSands( false ),
		CellFactory_GetAllGases(), CellFactory_GetAllFires() } ) do
		for _, name in ipairs( list ) do
			loose[name] = true
		end
	end
	for _, name in ipairs( CellFactory_GetAllLiquids( false ) ) do
		liquid[name] = true
	end
end

-- The top of the fixed ground (rock, not water, soil or a grain falling) under column x, looking
-- down from row y within `depth` rows, through loose grains heaped on it; nil where water or nothing
-- lies that near.
local function ground_under( x, y, depth )
	for cy = y, y + depth do
		local material = SteerCellAt( x, cy )
		if material ~= nil and not loose[material] then
			return cy
		end
		if liquid[material] then
			return nil
		end
	end
	return nil
end

-- Whether the ground under the clod from column `left`, its top at row `floor`, is fixed a margin deeper
-- than the clod is sunk into it, under each of its solid columns: loosening the clod takes the rows it
-- is sunk in with it, and a thinner layer (a cave's lid over open space) would leave a hole under the
-- rubble that its clods and the struggling player drop through.
local function deep_under( left, floor )
	for cx = left + MASK_LEFT, left + MASK_RIGHT, 2 do
		for cy = floor + SUNK, floor + SUNK + DEEP do
			local material = SteerCellAt( cx, cy )
			if material == nil or loose[material] then
				return false
			end
		end
	end
	return true
end

-- The rubble's clods side by side from column `left` (the first one's square's left), over the ground
-- by the player's feet at row y: each clod's square's top-left, its solid bottom sunk into the ground
-- under its middle. Nil where the ground under one is not fixed or lies far below the player's, or
-- where more than a little lies in the space it would take (the rock is laid only where the space is
-- open) or in the space over it, which the clods pushed off a struggling player and the player on his
-- way out go up into.
local function clods_at( left, y )
	local clods = {}
	for i = 0, CLODS - 1 do
		local l = left + i * APART
		local floor = ground_under( l + MIDDLE_X, y - BOX_H, BOX_H + LEVEL )
		if floor == nil then
			return nil
		end
		if not deep_under( l, floor ) then
			return nil
		end
		local top = floor - MASK_BOTTOM + SUNK
		local taken, cells = 0, 0
		for cy = top + 1 - HEADROOM, floor - SUNK - 1, 2 do
			for cx = l + MASK_LEFT, l + MASK_RIGHT, 2 do
				cells = cells + 1
				taken = SteerCellAt( cx, cy ) ~= nil and taken + 1 or taken
			end
		end
		if taken * TAKEN > cells then
			return nil
		end
		clods[#clods + 1] = { l, top }
	end
	return clods
end

-- Whether the player at feet (x, y) can walk to column x + step * d: no fixed ground higher than his
-- knees stands in the way (loose grains heaped there he hops over or pushes through, and a lone fixed
-- cell, a stray bit of debris in the air, is no wall).
local function way_open( x, y, step, d )
	for i = 1, d do
		local fixed = 0
		for cy = y - BOX_H, y - KNEE do
			local material = SteerCellAt( x + step * i, cy )
			if material ~= nil and not loose[material] then
				fixed = fixed + 1
			end
		end
		if fixed > 1 then
			return false
		end
	end
	return true
end

-- Where the player at feet (x, y) stands clear of the rubble from column `left`, GAP from its clods:
-- x itself, or the nearer column a step beyond either side with ground at his feet's level that he can
-- walk to; nil for none.
local function clear_of( left, x, y )
	local west = left + MASK_LEFT - GAP - BOX_W
	local east = left + ( CLODS - 1 ) * APART + MASK_RIGHT + GAP + BOX_W
	if x < west or x > east then
		return x
	end
	local best = nil
	for _, spot in ipairs( { west - KNEE, east + KNEE } ) do
		local step = spot < x and -1 or 1
		if ground_under( spot, y - KNEE, 2 * KNEE ) ~= nil and way_open( x, y, step, math.abs( spot - x ) )
			and ( best == nil or math.abs( spot - x ) < math.abs( best - x ) ) then
			best = spot
		end
	end
	return best
end

-- Waits until the player stands still (he moves less than a tenth of a cell a frame for a while).
local function wait_at_rest()
	local still, last_x, last_y = 0, steer.player_pos()
	steer.wait_until( "the player at rest", DOWN, function()
		local px, py = steer.player_pos()
		still = math.abs( px - last_x ) + math.abs( py - last_y ) < 0.1 and still + 1 or 0
		last_x, last_y = px, py
		return still >= REST
	end )
end

-- Lays the clods' rock on the ground about the player where they fit (fixed ground, open over it) with
-- the least walk for him to stand clear of them, the nearest of those; he walks there first. Then
-- loosens them and waits until the game holds them fast. Returns the place among them to look for the
-- player's from, low between them; nil where no ground within `search` of him fits them.
local function make_the_rubble( x, y, search )
	local half = CLODS * APART / 2
	local best, spot, walk
	for left = x - search - 2 * half, x + search, 2 do
		local stand = clods_at( left, y ) and clear_of( left, x, y )
		if stand and ( walk == nil or math.abs( stand - x ) < walk
			or ( math.abs( stand - x ) == walk and math.abs( left + half - x ) < math.abs( best + half - x ) ) ) then
			best, spot, walk = left, stand, math.abs( stand - x )
		end
	end
	if best == nil then
		return nil
	end
	if walk > 0 then
		steer.walk_to( spot, 1, DOWN )
		wait_at_rest()
	end
	-- On slippery ground he may slide on past the place he walked to, or off the ground.
	local px, py = steer.player_pos()
	local clods = clods_at( best, y )
	if clods == nil or clear_of( best, px, y ) ~= px or math.abs( py - y ) > KNEE then
		return nil
	end
	for _, c in ipairs( clods ) do
		LoadPixelScene( MASK, "", c[1], c[2], "", true, true, { ffffff = "rock" } )
	end
	steer.wait_until( "the rubble's rock laid", 60, function()
		for _, c in ipairs( clods ) do
			if SteerCellAt( c[1] + MIDDLE_X, c[2] + MIDDLE_Y ) ~= "rock" then
				return false
			end
		end
		return true
	end )
	for _, c in ipairs( clods ) do
		LooseChunk( c[1], c[2], MASK, 20 )
	end
	local first, last = clods[1], clods[#clods]
	steer.log( string.format( "%d clods loose from %d %d to %d %d", #clods, clods[1][1], clods[1][2],
		clods[#clods][1], clods[#clods][2] ) )
	steer.wait( IDLE )
	steer.tap( "F2" )
	return math.floor( ( first[1] + last[1] ) / 2 ) + MIDDLE_X, math.max( first[2], last[2] ) + MASK_BOTTOM - SUNK - ABOVE
end

-- The key ("A" or "D") towards the nearer drop beside the player at feet (x, y): a column within
-- `reach` he can walk to, where the rows under his feet are open a box's width down (grains falling
-- down a shaft there do not close it, nor does anything else that is not fixed ground or water). Nil
-- for none.
local function way_down( x, y, reach )
	for d = 1, reach do
		for _, step in ipairs( { -1, 1 } ) do
			local open = true
			for cy = y + 1, y + 2 * BOX_W + 1 do
				local material = SteerCellAt( x + step * d, cy )
				open = open and ( material == nil or loose[material] and not liquid[material] )
			end
			if open and way_open( x, y, step, d ) then
				return step < 0 and "A" or "D"
			end
		end
	end
	return nil
end

-- The player walks off the ground he stands on at feet (x, y) towards the nearer drop, hopping over
-- what lies in the way, until he stands on ground lower down. False where no drop lies near.
local function on_down( player, x, y )
	local key
	for widen = 1, WIDEST do
		key = key or way_down( x, y, widen * REACH )
	end
	if key == nil then
		return false
	end
	steer.walk_until( key, "the player on lower ground than " .. y, DOWN, function()
		local _, py = steer.player_pos()
		return py > y + 2 * BOX_W + 1 and steer.on_ground( player )
	end )
	return true
end

-- Whether no cell of the clods lies in the player's box at feet (x, y) or within MARGIN of it.
local function clear_of_rubble( x, y )
	return not material_about( x, y, MATERIAL, MARGIN )
end

-- Holds the walking keys of `keys` and lets go of the others.
local function hold( keys )
	for _, key in ipairs( STRUGGLE_KEYS ) do
		local wanted = false
		for _, k in ipairs( keys ) do
			wanted = wanted or k == key
		end
		if wanted then
			steer.key_down( key )
		else
			steer.key_up( key )
		end
	end
end

-- One frame of the struggle, the `pressed`th: W, A and D in turn, each held HOLD frames; once the game
-- kicks the clods about him, W and the key `away` held, so that they fly up and off to that side, away
-- from the way he goes out, rather than straight up and back down onto him.
local function struggle_step( pressed, away )
	if stuck() > KICKED then
		hold( { "W", away } )
	else
		hold( { STRUGGLE_KEYS[math.floor( pressed / HOLD ) % #STRUGGLE_KEYS + 1] } )
	end
end

-- The player struggles, kicking the clods `away`, until the game has counted his moves through for
-- FREE frames; returns the frames it took.
local function struggle_free( away )
	local pressed, free = 0, 0
	steer.wait_until( "the player to struggle free", STRUGGLE, function()
		struggle_step( pressed, away )
		pressed = pressed + 1
		free = stuck() == 0 and free + 1 or 0
		return free >= FREE
	end )
	steer.let_go()
	return pressed
end

-- Frees the player where loose grains heaped about him as he waited hold him (the game counts him
-- stuck): hops, W held a while and let go, until the game counts his moves through again, so that the
-- count starts afresh in the rubble.
local function free_to_be_set_down()
	local frames = 0
	steer.wait_until( "the player free before he is set down", STRUGGLE, function()
		if stuck() == 0 then
			return true
		end
		frames = frames + 1
		if frames % HOP == 0 then
			steer.key_down( "W" )
		elseif frames % HOP == HOP / 2 then
			steer.key_up( "W" )
		end
		return false
	end )
	steer.let_go()
end

-- Sets the player down in each place in turn until one wedges him: the game has counted him stuck
-- there from the set-down on, long enough to be wedged, before its rescue starts pushing the clods off
-- him. Returns the place that did, or nil.
local function set_down_in( player, places )
	for _, p in ipairs( places ) do
		free_to_be_set_down()
		EntitySetTransform( player, p[1], p[2] )
		steer.wait( WEDGED )
		if stuck() >= WEDGED then
			return p
		end
	end
	return nil
end

-- W held while the player has flight left; once it runs out, let go until it is full again, when it has
-- stopped growing on the ground: the game gives it back only while W is up, and a player holding W on
-- never flies again.
local recharging, last_left = false, 0

local function fly_while_he_can( player )
	local data = steer.component_with( player, "mFlyingTimeLeft" )
	if data == nil then
		error( "the player has no flight to watch", 0 )
	end
	local left = ComponentGetValueFloat( data, "mFlyingTimeLeft" )
	if left <= 0 then
		recharging = true
	elseif recharging and left <= last_left and steer.on_ground( player ) then
		recharging = false
	end
	last_left = left
	if recharging then
		steer.key_up( "W" )
	else
		steer.key_down( "W" )
	end
end

-- Out as he came, towards the side `key` of the rubble he stood on before it came loose, until no clod
-- lies by him: W held while his flight lasts, where he stalls among clods the game holds (it does not
-- count him stuck: he is not in them) he kicks up and that way, as a player kicks a held clod loose;
-- where the clods catch him again (the game counts him stuck) he struggles as before.
local function out_of_the_rubble( player, key, wx, wy )
	local step = key == "A" and -1 or 1
	local away = key == "A" and "D" or "A"
	local last_x, last_y = steer.player_pos()
	local frames, struggling = 0, 0
	steer.wait_until( "the player out of the rubble", FLIGHT, function()
		local px, py = steer.player_pos()
		frames = frames + 1
		if stuck() > 0 then
			struggle_step( struggling, away )
			struggling = struggling + 1
		else
			if struggling > 0 then
				steer.let_go()
				struggling = 0
			end
			fly_while_he_can( player )
			steer.key_down( key )
		end
		if frames % KICK == 0 then
			if stuck() == 0 and math.abs( px - last_x ) + math.abs( py - last_y ) < STALLED then
				steer.aim_at( px + step * AIM, py - AIM )
				steer.tap( "F", 2 )
			end
			last_x, last_y = px, py
		end
		return math.abs( px - wx ) + math.abs( py - wy ) > AWAY and clear_of_rubble( px, py )
	end )
	steer.let_go()
end

function steer.run()
	local player = steer.wait_for_standing_player()
	steer.walk_to( SHAFT_X, 4, 900 )
	steer.down_the_shaft( SHAFT_FOOT_Y, 1500 )
	note_loose_materials()
	-- Off each ledge on the way down until a ground with room for the rubble beside the player.
	local mx, my, sx
	for i = 1, GROUNDS do
		steer.wait_until_settled( player )
		wait_at_rest()
		local x, y = steer.player_pos()
		x, y = math.floor( x ), math.floor( y )
		for widen = 1, WIDEST do
			if mx == nil then
				mx, my = make_the_rubble( x, y, widen * SEARCH )
			end
		end
		if mx ~= nil then
			sx = steer.player_pos()
			break
		end
		steer.log( string.format( "no room for the rubble beside the player at %d %d", x, y ) )
		if i == GROUNDS or not on_down( player, x, y ) then
			error( "no ground on the way down had room for the rubble", 0 )
		end
	end
	local places = places_in_the_rubble( mx, my, APART )
	local p = set_down_in( player, places )
	if p == nil then
		error( string.format( "no place in the rubble about %d %d wedged the player (%d tried)", mx, my, #places ), 0 )
	end
	local wx, wy = steer.player_pos()
	steer.log( string.format( "wedged at %.1f %.1f, the rubble round him further than %d up and %d to each side",
		wx, wy, LIFT_UP + BEYOND, LIFT_SIDE + BEYOND ) )
	steer.tap( "F2" )
	local out = sx < mx and "A" or "D"
	local frames = struggle_free( out == "A" and "D" or "A" )
	local fx, fy = steer.player_pos()
	steer.log( string.format( "struggled free at %.1f %.1f after %d frames", fx, fy, frames ) )
	out_of_the_rubble( player, out, wx, wy )
	steer.log( string.format( "out of the rubble at %.1f %.1f", steer.player_pos() ) )
	steer.tap( "F2" )
end
