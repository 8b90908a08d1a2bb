-- A kick knocks a loose clod out of its place: the player kicks west and up at the clod by its feet,
-- which has lain in its place for more than ten seconds (steer/loose_clod.lua). The clod has no entity:
-- the steering follows it by its cells (the loose ground's material), wherever its body takes them,
-- and counts those in its place. The clod flies up and comes to a stop; the highest it went and where it
-- stopped are logged, with pictures, while the player steps out from under its flight. Then the player
-- walks up beside it, kicks again, and how far the clod moved in the next 90 frames is logged: a clod the
-- game holds fast moves only when the kick frees it.
--
-- Where a kicked clod goes is the world's chance, not the game's: the kick lands on a body wedged in its
-- gap, and which wall of the gap it leaves by, how it spins and how far it flies go by the order in
-- which the rigid-body step meets its contacts, which every other body in the world changes. So the run
-- loosens its clods where open ground lies on the side the kick sends them, counts a kick that empties
-- the clod's place as one that knocked it out whichever way the clod went, kicks again at a clod left in
-- its place, and loosens a new clod when one flies out of the loaded ground or comes to rest out of the
-- kick's reach: the checks of the falling back and the second kick are of a clod that stayed in view.
dofile( "data/scripts/scenario/steer.lua" )
dofile( "data/scripts/scenario/loose_clod.lua" )

-- The ground the kick sends the clod over (from WEST to NEAR pixels west of the player: east of it the
-- yard's bodies move), how much sky it needs over that ground, and how far the ground there may lie
-- above or below the player's feet.
local WEST, NEAR, SKY, RISE, DROP = 120, 5, 110, 30, 50
-- How far east of its place the player stands while the kicked clod flies.
local DODGE = 40
-- The clod's place: the collapse mask's square, and the clod's material.
local PLACE, MATERIAL = 34, "concrete_collapsed"
-- Kicks at one clod, and clods, before the run gives up.
local KICKS, CLODS = 4, 6
-- Fewer cells of the loose ground than this in a new clod's place (the idle clod has more, as the
-- checks ask) and it is no clod to kick.
local FEWEST = 150
-- How far from where the clod was last seen its cells are looked for, and the fewest (of every other
-- row and column) that still show it: a clod in flight moves a few pixels a frame, and one sunk in
-- the ground shows only the cells the ground leaves it.
local REACH, SEEN = 30, 8
-- Frames unseen before a clod counts as gone beyond the loaded ground, and frames still for at rest.
local UNSEEN, STILL = 30, 30

-- The top of the first thing in the column at x from 60 pixels above y down, 9 pixels deep at least.
local function top_at( x, y )
	local from = y - 60
	for _ = 1, 40 do
		local hit, _, top = Raytrace( x, from, x, y + 60 )
		if not hit then
			return nil
		end
		local deep, _, below = Raytrace( x, top + 8, x, top + 9 )
		if deep and below < top + 8.5 then
			return top
		end
		from = top + 1
	end
	return nil
end

-- The clod's cells about (cx, cy), every other (even) row and column: how many, their middle, top and
-- west and east edges; nil where none are. The rows and columns are the same wherever the search is
-- centred, so a clod at rest shows the same middle from frame to frame.
local function cells_about( cx, cy )
	local n, sx, sy, top, west, east = 0, 0, 0, math.huge, math.huge, -math.huge
	local x0, y0 = 2 * math.floor( cx / 2 ), 2 * math.floor( cy / 2 )
	for y = y0 - REACH, y0 + REACH, 2 do
		for x = x0 - REACH, x0 + REACH, 2 do
			if SteerCellAt( x, y ) == MATERIAL then
				n, sx, sy = n + 1, sx + x, sy + y
				top, west, east = math.min( top, y ), math.min( west, x ), math.max( east, x )
			end
		end
	end
	if n < SEEN then
		return nil
	end
	return { n = n, x = sx / n, y = sy / n, top = top, west = west, east = east, vx = 0, vy = 0 }
end

-- The clod a frame on: looked for where it was headed, then about the middle of what was found there.
local function follow( clod )
	local seen = cells_about( clod.x + clod.vx, clod.y + clod.vy )
	seen = seen and ( cells_about( seen.x, seen.y ) or seen )
	if seen then
		seen.vx, seen.vy = seen.x - clod.x, seen.y - clod.y
	end
	return seen
end

-- The cells of the clod's material in its place.
local function cells_in_place( px, py )
	local n = 0
	for cy = py, py + PLACE - 1 do
		for cx = px, px + PLACE - 1 do
			if SteerCellAt( cx, cy ) == MATERIAL then
				n = n + 1
			end
		end
	end
	return n
end

-- Whether the clod loosened here can leave its place and land in view: ground in every watched column
-- west of the player, near the height of its feet (no pit it falls out of sight into, no wall it meets),
-- bare (no flask, plank or body lying on it that takes the kick or the clod's fall) under open sky (no
-- gantry, ramp or overhang it would strike or lodge on), and none of an old clod's cells, which would
-- pass for this one's.
local function open_ground( x, y )
	for cx = math.floor( x ) - WEST, math.floor( x ) - NEAR, 3 do
		local top = top_at( cx, y )
		if top == nil or top < y - RISE or top > y + DROP then
			return false
		end
		local _, _, first = Raytrace( cx, y - 60, cx, y + 60 )
		if first < top - 1 or Raytrace( cx, top - 2, cx, top - SKY ) then
			return false
		end
		for cy = math.floor( top ) - 20, math.floor( top ) + 20, 3 do
			if SteerCellAt( cx, cy ) == MATERIAL then
				return false
			end
		end
	end
	return true
end

-- One kick at the clod: whether it left its place within the frames after the kick lands (18 after
-- the press; the clod leaves its place within a second or not at all), and the clod as last seen.
local function kick_and_watch( x, y, px, py, full, clod )
	steer.aim_at( x - 40, y - 30 )
	steer.tap( "F", 2 )
	for _ = 1, 80 do
		clod = follow( clod ) or clod
		if cells_in_place( px, py ) * 10 < full then
			return true, clod
		end
		steer.wait( 1 )
	end
	return false, clod
end

-- The clod followed from the kick until it is at rest ("in place" or "out") or has gone beyond the
-- loaded ground ("lost"), with the highest its top went and the clod as last seen.
local function watch_the_flight( x, px, py, full, clod )
	steer.log( string.format( "the clod flies, its top at %d", clod.top ) )
	steer.tap( "F2" )
	-- The player steps east out from under the clod's flight, which may fall back where it stood.
	local dodging = true
	steer.key_down( "D" )
	local peak, still, unseen, frames = clod.top, 0, 0, 0
	local outcome = nil
	steer.wait_until( "the clod at rest", 900, function()
		frames = frames + 1
		local at = steer.player_pos()
		if dodging and ( at == nil or at >= x + DODGE ) then
			steer.key_up( "D" )
			dodging = false
		end
		if frames == 20 then
			steer.tap( "F2" )
		end
		local now = follow( clod )
		if now == nil then
			-- Out of the loaded ground its cells are nowhere: looked for where it was headed.
			unseen = unseen + 1
			clod.x, clod.y = clod.x + clod.vx, clod.y + clod.vy
			outcome = unseen >= UNSEEN and "lost" or nil
			return outcome
		end
		unseen = 0
		peak = math.min( peak, now.top )
		still = ( math.abs( now.vx ) < 0.25 and math.abs( now.vy ) < 0.25 ) and still + 1 or 0
		clod = now
		if still >= STILL then
			outcome = cells_in_place( px, py ) * 10 >= full and "in place" or "out"
		end
		return outcome
	end )
	steer.key_up( "D" )
	return outcome, peak, clod
end

-- Kicks at the clod until one knocks it out of its place: whether one did and the clod, at rest in view,
-- with the highest its top went (nil for a clod that went beyond the loaded ground).
local function knock_out( x, y, px, py, hp )
	local full = cells_in_place( px, py )
	-- Ground that does not come loose as the loose ground's material (a prop's cells where it was cut)
	-- gives no clod the run can count: a new one is loosened.
	if full <= FEWEST then
		steer.log( string.format( "the clod holds %d cells of the loose ground: not a clod to kick", full ) )
		return false
	end
	local clod = cells_about( px + PLACE / 2, py + PLACE / 2 )
	for kick = 1, KICKS do
		-- Hurt where it stands (what pools in the clod's gap or drifts by can burn), the player would
		-- not live through the kicks: it walks on and loosens a new clod.
		local player = steer.player()
		if player == nil or steer.health( player ) < hp then
			steer.log( "the player is hurt where it stands: it walks on" )
			return false
		end
		local left
		left, clod = kick_and_watch( x, y, px, py, full, clod )
		if not left then
			steer.log( string.format( "kick %d left the clod in its place (%d cells)", kick,
				cells_in_place( px, py ) ) )
		else
			local outcome, highest
			outcome, highest, clod = watch_the_flight( x, px, py, full, clod )
			if outcome == "lost" then
				steer.log( string.format( "kick %d knocked the clod out of its place and beyond the loaded ground",
					kick ) )
				return true
			elseif outcome == "out" then
				steer.log( string.format( "kick %d knocked the clod out of its place: at rest at %.1f %.1f", kick,
					clod.x, clod.y ) )
				steer.tap( "F2" )
				return true, clod, highest
			end
			steer.log( string.format( "kick %d: the clod came to rest in its place (%d cells)", kick,
				cells_in_place( px, py ) ) )
		end
		-- Back beside the clod, which the game may hold fast by now: a kick frees it.
		steer.walk_to( x, 3, 300 )
		steer.wait( 10 )
	end
	return false
end

-- How far the clod moves in the 90 frames after a kick.
local function moved_by_a_kick( clod )
	local from_x, from_y = clod.x, clod.y
	steer.tap( "F", 2 )
	local moved, watched = 0, 0
	steer.wait_until( "the clod watched after the second kick", 100, function()
		clod = follow( clod ) or clod
		moved = math.max( moved, math.sqrt( ( clod.x - from_x ) ^ 2 + ( clod.y - from_y ) ^ 2 ) )
		watched = watched + 1
		return watched >= 90
	end )
	return moved, clod
end

-- Slowed to a stop while awake, long after it came loose, the clod is held fast by the game now: a
-- second kick frees it, and it moves again. The player kicks it from beside where it rests, on the side
-- the player is on: the kick lands a few pixels from the player's feet, and a clod that came to rest on a
-- bump reaches down to them from one place and not from another, so the player kicks up to three times,
-- pressed against it the longer the later, until one moves it.
local function second_kick( clod )
	local at = steer.player_pos()
	local side = at >= clod.x and 1 or -1
	local moved = 0
	for try = 1, 3 do
		-- A clod resting across a gap the walk cannot cross is out of reach as well.
		if not pcall( steer.walk_to, side > 0 and clod.east + 4 or clod.west - 4, 3, 400 ) then
			steer.let_go()
			return moved, clod
		end
		if try > 1 then
			local key = side > 0 and "A" or "D"
			steer.key_down( key )
			steer.wait( 10 * ( try - 1 ) )
			steer.key_up( key )
		end
		steer.wait( 10 )
		local here, here_y = steer.player_pos()
		steer.aim_at( here - 40 * side, here_y - 30 )
		steer.wait( 5 )
		moved, clod = moved_by_a_kick( clod )
		if moved > 10 then
			break
		end
	end
	return moved, clod
end

-- Before a new clod, the player walks east past every clod it gave up, their gaps and where they lie
-- (a clod loosened on an old one's remains is that clod's cells again, and the kick meets it where the
-- last kicks did), then on to where the ground just west of its feet lies level with them, so that the
-- kick reaches the new clod, and the ground the kick sends it over is open.
local function to_fresh_ground( used_east )
	local x = steer.player_pos()
	local past = used_east + 26 + 8
	if x < past then
		steer.walk_to( past, 3, 600 )
	end
	for _ = 1, 60 do
		steer.wait_for_standing_player()
		local y
		x, y = steer.player_pos()
		local hit, _, top = Raytrace( x - 10, y - 40, x - 10, y + 40 )
		if hit and math.abs( top - y ) <= 8 and open_ground( x, y ) then
			return
		end
		steer.walk_to( x + 15, 3, 300 )
	end
	steer.log( "no open ground found: the clod is loosened where the player stands" )
end

function steer.run()
	-- The east edge of what the clods given up left: their places and where they came to rest.
	local used_east = nil
	local knocked = 0
	for clod = 1, CLODS do
		local hp = steer.health( steer.wait_for_standing_player() )
		if clod > 1 then
			to_fresh_ground( used_east )
		elseif not open_ground( steer.player_pos() ) then
			to_fresh_ground( steer.player_pos() - 34 )
		end
		local x, y, px, py = loosen_a_clod()
		used_east = math.max( used_east or px, px + PLACE )
		local out, rested, highest = knock_out( x, y, px, py, hp )
		knocked = knocked + ( out and 1 or 0 )
		if rested and highest < py then
			local moved, at_rest = 0, rested.top
			moved, rested = second_kick( rested )
			if moved > 10 or clod == CLODS then
				steer.log( string.format( "the clod rose to %.1f and came to rest with its top at %.1f", highest,
					at_rest ) )
				steer.log( string.format( "the second kick moved the clod by %.1f", moved ) )
				steer.tap( "F2" )
				return
			end
			-- At rest on a bump above the player's feet, where the kick lands, it is out of the kick's reach.
			steer.log( string.format( "the kicks at the clod at rest moved it by %.1f: out of reach", moved ) )
		elseif rested then
			steer.log( string.format( "the clod left its place no higher than its top (%d): it slid out", highest ) )
		end
		if rested then
			used_east = math.max( used_east, rested.east )
		end
		if clod == CLODS then
			error( knocked > 0 and "no knocked-out clod came to rest in view"
				or "no kick knocked a clod out of its place", 0 )
		end
	end
end
