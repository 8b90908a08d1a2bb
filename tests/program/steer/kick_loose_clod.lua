-- A kick knocks a loose clod out of its place: the player kicks west and up at the clod by its feet,
-- which has lain in its place for more than ten seconds (steer/loose_clod.lua). The clod has no entity:
-- the steering sees it as what stands above the outline of the ground about the player, taken before
-- the kick, and counts its cells (the loose ground's material) in its place. The clod flies up and comes
-- to a stop; the highest it went and where it stopped are logged, with pictures, while the player steps
-- out from under its flight. Then the player walks up beside it, kicks again, and how far the clod's
-- outline moved in the next 90 frames is logged: a clod the game holds fast moves only when the kick
-- frees it.
--
-- Where a kicked clod goes is the world's chance, not the game's: the kick lands on a body wedged in its
-- gap, and which wall of the gap it leaves by, how it spins and how far it flies go by the order in
-- which the rigid-body step meets its contacts, which every other body in the world changes. So the run
-- takes the kick it can use and retries the others: a clod left in its place (it fell back into its gap,
-- or something lying on it took the kick) is kicked again, and one flung beyond the watched columns (the
-- kick's spin can throw a clod of this size hundreds of pixels) or at rest out of the kick's reach is
-- left, and a new clod is loosened.
dofile( "data/scripts/scenario/steer.lua" )
dofile( "data/scripts/scenario/loose_clod.lua" )

-- The columns watched (from WEST to NEAR pixels west of the player: east of it the yard's bodies move)
-- and how high above the player.
local WEST, NEAR, SKY = 120, 5, 60
-- How far east of its place the player stands while the kicked clod flies.
local DODGE = 40
-- The clod's place: the collapse mask's square, and the clod's material.
local PLACE, MATERIAL = 34, "concrete_collapsed"
-- Kicks at one clod, and clods, before the run gives up.
local KICKS, CLODS = 4, 6
-- Fewer cells of the loose ground than this in a new clod's place (the idle clod has more, as the
-- checks ask) and it is no clod to kick.
local FEWEST = 150

-- The top of the first thing in the column at x from SKY pixels above y down, 9 pixels deep at least.
local function top_at( x, y )
	local from = y - SKY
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

-- The highest point of what stands more than 3 pixels above the outline and the columns it spans, or
-- nil.
local function clod_top( outline, y )
	local highest, west, east = nil, nil, nil
	for cx, top in pairs( outline ) do
		local now = top_at( cx, y )
		if now ~= nil and now < top - 3 then
			if highest == nil or now < highest then
				highest = now
			end
			west = ( west == nil or cx < west ) and cx or west
			east = ( east == nil or cx > east ) and cx or east
		end
	end
	return highest, west, east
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

local function outline_about( x, y )
	local outline = {}
	for cx = math.floor( x ) - WEST, math.floor( x ) - NEAR do
		outline[cx] = top_at( cx, y ) or ( y + 60 )
	end
	return outline
end

-- One kick at the clod: whether it left its place within the frames after the kick lands (18 after
-- the press; the clod leaves its place within a second or not at all), and its highest top meanwhile.
local function kick_and_watch( x, y, px, py, outline, full )
	steer.aim_at( x - 40, y - 30 )
	steer.tap( "F", 2 )
	local peak = nil
	for _ = 1, 80 do
		local now = clod_top( outline, y )
		if now ~= nil and ( peak == nil or now < peak ) then
			peak = now
		end
		if cells_in_place( px, py ) * 10 < full then
			return true, peak
		end
		steer.wait( 1 )
	end
	return false, peak
end

local function watch_the_flight( x, y, px, py, outline, full, peak )
	steer.log( string.format( "the clod flies, its top at %s", peak and string.format( "%.1f", peak ) or "out of sight" ) )
	steer.tap( "F2" )
	-- The player steps east out from under the clod's flight, which may fall back where it stood.
	local dodging = true
	steer.key_down( "D" )
	local last, still, unseen, frames = nil, 0, 0, 0
	local west, east
	local outcome = nil
	steer.wait_until( "the clod at rest", 600, function()
		frames = frames + 1
		local at = steer.player_pos()
		if dodging and ( at == nil or at >= x + DODGE ) then
			steer.key_up( "D" )
			dodging = false
		end
		local now, w, e = clod_top( outline, y )
		if now ~= nil and ( peak == nil or now < peak ) then
			peak = now
		end
		if frames == 20 then
			steer.tap( "F2" )
		end
		unseen = now == nil and unseen + 1 or 0
		still = ( now ~= nil and last ~= nil and math.abs( now - last ) < 0.5 ) and still + 1 or 0
		last, west, east = now, w, e
		local back = cells_in_place( px, py ) * 10 >= full
		if still >= 30 then
			outcome = back and "in place" or "out"
		elseif back and unseen >= 30 then
			-- Fallen back into its gap, where it stands no higher than the ground about it.
			outcome = "in place"
		elseif unseen >= 240 then
			outcome = "lost"
		end
		return outcome
	end )
	steer.key_up( "D" )
	return outcome, peak, last, west, east
end

-- Kicks at the clod until one knocks it out of its place; false when the clod is lost or every kick
-- left it in its place.
local function knock_out( x, y, px, py, hp )
	local full = cells_in_place( px, py )
	-- Ground that does not come loose as the loose ground's material (a prop's or an old clod's cells
	-- where it was cut) gives no clod the run can count: a new one is loosened.
	if full <= FEWEST then
		steer.log( string.format( "the clod holds %d cells of the loose ground: not a clod to kick", full ) )
		return false
	end
	local outline = outline_about( x, y )
	for kick = 1, KICKS do
		-- Hurt where it stands (what pools in the clod's gap or drifts by can burn), the player would
		-- not live through the kicks: it walks on and loosens a new clod.
		local player = steer.player()
		if player == nil or steer.health( player ) < hp then
			steer.log( "the player is hurt where it stands: it walks on" )
			return false
		end
		local left, peak = kick_and_watch( x, y, px, py, outline, full )
		if not left then
			steer.log( string.format( "kick %d left the clod in its place (%d cells)", kick,
				cells_in_place( px, py ) ) )
		else
			local outcome, highest, last, west, east = watch_the_flight( x, y, px, py, outline, full, peak )
			if outcome == "out" and highest ~= nil and highest < py then
				steer.tap( "F2" )
				return true, outline, west, east, highest, last
			end
			steer.log( string.format( "kick %d: the clod %s (%d cells in its place)", kick,
				outcome == "lost" and "went beyond the watched columns" or "came to rest in or by its place",
				cells_in_place( px, py ) ) )
			if outcome ~= "in place" then
				return false
			end
		end
		-- Back beside the clod, which the game may hold fast by now: a kick frees it.
		steer.walk_to( x, 3, 300 )
		steer.wait( 10 )
	end
	return false
end

-- How far the clod's outline moves in the 90 frames after a kick, in the columns it rests over (a
-- freed clod leaves them; the yard's dummies and barrels that the kick or the clod knocks about stand
-- beside them).
local function moved_by_a_kick( y, outline, west, east )
	local before = {}
	for cx, _ in pairs( outline ) do
		if cx >= west - 2 and cx <= east + 2 then
			before[cx] = top_at( cx, y ) or ( y + 60 )
		end
	end
	steer.tap( "F", 2 )
	local moved, watched = 0, 0
	steer.wait_until( "the clod watched after the second kick", 100, function()
		for cx, top in pairs( before ) do
			local now = top_at( cx, y ) or ( y + 60 )
			moved = math.max( moved, math.abs( now - top ) )
		end
		watched = watched + 1
		return watched >= 90
	end )
	return moved
end

-- Slowed to a stop while awake, long after it came loose, the clod is held fast by the game now: a
-- second kick frees it, and it moves again. The player kicks it from beside where it rests, on the side
-- the player is on: the kick lands a few pixels from the player's feet, and a clod that came to rest on a
-- bump reaches down to them from one place and not from another, so the player kicks up to three times,
-- pressed against it the longer the later, until one moves it.
local function second_kick( y, outline, west, east )
	local at = steer.player_pos()
	local side = at >= east and 1 or -1
	local moved = 0
	for try = 1, 3 do
		-- A clod resting across a gap the walk cannot cross is out of reach as well.
		if not pcall( steer.walk_to, side > 0 and east + 4 or west - 4, 3, 400 ) then
			steer.let_go()
			return moved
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
		moved = moved_by_a_kick( y, outline, west, east )
		if moved > 10 then
			break
		end
	end
	return moved
end

-- Before a new clod, the player walks east past every clod it gave up, their gaps and where they lie
-- (a clod loosened on an old one's remains is that clod's cells again, and the kick meets it where the
-- last kicks did), then on to where the ground just west of its feet lies level with them, so that the
-- kick reaches the new clod.
local function to_fresh_ground( used_east )
	local x = steer.player_pos()
	local past = used_east + 26 + 8
	if x < past then
		steer.walk_to( past, 3, 600 )
	end
	for _ = 1, 12 do
		steer.wait_for_standing_player()
		x = steer.player_pos()
		local y = select( 2, steer.player_pos() )
		local hit, _, top = Raytrace( x - 10, y - 40, x - 10, y + 40 )
		if hit and math.abs( top - y ) <= 8 then
			return
		end
		steer.walk_to( x + 15, 3, 300 )
	end
end

function steer.run()
	-- The east edge of what the clods given up left: their places and where they came to rest.
	local used_east = nil
	for clod = 1, CLODS do
		if clod > 1 then
			to_fresh_ground( used_east )
		end
		local hp = steer.health( steer.wait_for_standing_player() )
		local x, y, px, py = loosen_a_clod()
		used_east = math.max( used_east or px, px + PLACE )
		local out, outline, west, east, highest, last = knock_out( x, y, px, py, hp )
		if out then
			local moved = second_kick( y, outline, west, east )
			if moved > 10 or clod == CLODS then
				steer.log( string.format( "the clod rose to %.1f and came to rest with its top at %.1f", highest,
					last ) )
				steer.log( string.format( "the second kick moved the clod by %.1f", moved ) )
				steer.tap( "F2" )
				return
			end
			-- At rest on a bump above the player's feet, where the kick lands, it is out of the kick's reach.
			steer.log( string.format( "the kicks at the clod at rest moved it by %.1f: out of reach", moved ) )
			used_east = math.max( used_east, east or used_east )
		end
		if clod == CLODS then
			error( "no kick knocked a clod out of its place", 0 )
		end
	end
end
