-- A kick knocks a loose clod out of its place: the player kicks west and up at the clod by its feet,
-- which has lain in its place for more than ten seconds (steer/loose_clod.lua). The clod has no entity:
-- the steering follows its body by the body's own number (the body with the most cells in its place
-- before the first kick), so that no other body lying or landing in its columns (the yard's dummies and
-- barrels stand by) is taken for it, and counts that body's cells in its place. The clod flies up and comes
-- to a stop; the highest it went and where it stopped are logged, with pictures, while the player steps
-- out from under its flight. Then the player walks up beside it, kicks again, and how far the clod's
-- centre moved in the next 90 frames is logged: a clod the game holds fast moves only when the kick
-- frees it.
--
-- Where a kicked clod goes is the world's chance, not the game's: the kick lands on a body wedged in its
-- gap, and which wall of the gap it leaves by, how it spins and how far it flies go by the order in
-- which the rigid-body step meets its contacts, which every other body in the world changes. So the run
-- takes the kick it can use and retries the others: a clod left in its place (it fell back into its gap,
-- or something lying on it took the kick) is kicked again, and one flung out of sight (the
-- kick's spin can throw a clod of this size hundreds of pixels; thrown out of the loaded ground, it waits
-- at its edge) or at rest out of the kick's reach is left, and a new clod is loosened.
dofile( "data/scripts/scenario/steer.lua" )
dofile( "data/scripts/scenario/loose_clod.lua" )

-- How far either side of the player the clod is followed (its own body, wherever it flies or lands among
-- the yard's bodies): about as far as the walk to it after it came to rest goes.
local SIGHT = 600
-- How far east of its place the player stands while the kicked clod flies.
local DODGE = 40
-- The clod's place: the collapse mask's square, and the clod's material.
local PLACE, MATERIAL = 34, "concrete_collapsed"
-- Kicks at one clod, and clods, before the run gives up.
local KICKS, CLODS = 4, 6
-- Fewer cells of the loose ground than this in a new clod's place (the idle clod has more, as the
-- checks ask) and it is no clod to kick.
local FEWEST = 150

-- The body with the most cells of the loose ground in the clod's place: the clod, loosened there as one
-- body.
local function clod_body( px, py )
	local count, best, most = {}, nil, 0
	for cy = py, py + PLACE - 1 do
		for cx = px, px + PLACE - 1 do
			local number = SteerBodyAt( cx, cy )
			if number ~= nil and SteerCellAt( cx, cy ) == MATERIAL then
				count[number] = ( count[number] or 0 ) + 1
				if count[number] > most then
					best, most = number, count[number]
				end
			end
		end
	end
	return best
end

-- The top of the clod's cells and the columns they span while it is in sight: within SIGHT of x and in
-- the loaded ground (a clod that waits at its edge is out of sight); nil else.
local function clod_top( clod, x )
	local body = SteerBody( clod )
	if body == nil or body.waiting or body.min_y == nil or body.max_x < x - SIGHT or body.min_x > x + SIGHT then
		return nil
	end
	return body.min_y, body.min_x, body.max_x
end

-- The clod's cells in its place.
local function cells_in_place( clod, px, py )
	local body = SteerBody( clod, px, py, PLACE, PLACE )
	return body ~= nil and body.inside or 0
end

-- One kick at the clod: whether it left its place within the frames after the kick lands (18 after
-- the press; the clod leaves its place within a second or not at all), and its highest top meanwhile.
local function kick_and_watch( clod, x, y, px, py, full )
	steer.aim_at( x - 40, y - 30 )
	steer.tap( "F", 2 )
	local peak = nil
	for _ = 1, 80 do
		local now = clod_top( clod, x )
		if now ~= nil and ( peak == nil or now < peak ) then
			peak = now
		end
		if cells_in_place( clod, px, py ) * 10 < full then
			return true, peak
		end
		steer.wait( 1 )
	end
	return false, peak
end

local function watch_the_flight( clod, x, y, px, py, full, peak )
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
		local now, w, e = clod_top( clod, x )
		if now ~= nil and ( peak == nil or now < peak ) then
			peak = now
		end
		if frames == 20 then
			steer.tap( "F2" )
		end
		unseen = now == nil and unseen + 1 or 0
		still = ( now ~= nil and last ~= nil and math.abs( now - last ) < 0.5 ) and still + 1 or 0
		last, west, east = now, w, e
		local back = cells_in_place( clod, px, py ) * 10 >= full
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
	local clod = clod_body( px, py )
	if clod == nil then
		steer.log( "no body lies in the clod's place: not a clod to kick" )
		return false
	end
	local full = cells_in_place( clod, px, py )
	-- Ground that does not come loose as the loose ground's material (a prop's or an old clod's cells
	-- where it was cut) gives no clod the run can count: a new one is loosened.
	if full <= FEWEST then
		steer.log( string.format( "the clod holds %d cells of the loose ground: not a clod to kick", full ) )
		return false
	end
	for kick = 1, KICKS do
		-- Hurt where it stands (what pools in the clod's gap or drifts by can burn), the player would
		-- not live through the kicks: it walks on and loosens a new clod.
		local player = steer.player()
		if player == nil or steer.health( player ) < hp then
			steer.log( "the player is hurt where it stands: it walks on" )
			return false
		end
		local left, peak = kick_and_watch( clod, x, y, px, py, full )
		if not left then
			steer.log( string.format( "kick %d left the clod in its place (%d cells)", kick,
				cells_in_place( clod, px, py ) ) )
		else
			local outcome, highest, last, west, east = watch_the_flight( clod, x, y, px, py, full, peak )
			if outcome == "out" and highest ~= nil and highest < py then
				local body = SteerBody( clod )
				if body ~= nil and body.x ~= nil then
					steer.log( string.format( "the clod at rest: its centre at %.1f %.1f, its cells from %d %d to %d %d",
						body.x, body.y, body.min_x, body.min_y, body.max_x, body.max_y ) )
				end
				steer.tap( "F2" )
				return true, clod, west, east, highest, last
			end
			steer.log( string.format( "kick %d: the clod %s (%d cells in its place)", kick,
				outcome == "lost" and "went out of sight" or "came to rest in or by its place",
				cells_in_place( clod, px, py ) ) )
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

-- How far the clod's centre moves in the 90 frames after a kick, the most along either axis (gone
-- meanwhile, it moved no further than it was last seen to).
local function moved_by_a_kick( clod )
	local before = SteerBody( clod )
	steer.tap( "F", 2 )
	local moved, watched = 0, 0
	steer.wait_until( "the clod watched after the second kick", 100, function()
		local now = SteerBody( clod )
		if before ~= nil and before.x ~= nil and now ~= nil and now.x ~= nil then
			moved = math.max( moved, math.abs( now.x - before.x ), math.abs( now.y - before.y ) )
		end
		watched = watched + 1
		return watched >= 90
	end )
	local now = SteerBody( clod )
	if before ~= nil and before.x ~= nil then
		steer.log( string.format( "the clod's centre was at %.1f %.1f before the kick, %s after", before.x, before.y,
			now ~= nil and now.x ~= nil and string.format( "at %.1f %.1f", now.x, now.y ) or "gone" ) )
	end
	return moved
end

-- Slowed to a stop while awake, long after it came loose, the clod is held fast by the game now: a
-- second kick frees it, and it moves again. The player kicks it from beside where it rests, on the side
-- the player is on: the kick lands a few pixels from the player's feet, and a clod that came to rest on a
-- bump reaches down to them from one place and not from another, so the player kicks up to three times,
-- pressed against it the longer the later, until one moves it.
local function second_kick( clod, west, east )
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
		moved = moved_by_a_kick( clod )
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
	for try = 1, CLODS do
		if try > 1 then
			to_fresh_ground( used_east )
		end
		local hp = steer.health( steer.wait_for_standing_player() )
		local x, y, px, py = loosen_a_clod()
		used_east = math.max( used_east or px, px + PLACE )
		local out, clod, west, east, highest, last = knock_out( x, y, px, py, hp )
		if out then
			local moved = second_kick( clod, west, east )
			if moved > 10 or try == CLODS then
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
		if try == CLODS then
			error( "no kick knocked a clod out of its place", 0 )
		end
	end
end
