-- A kick knocks a loose clod out of its place: the player kicks up at the clod by its feet, which has
-- lain in its place for more than ten seconds (steer/loose_clod.lua). The clod has no entity:
-- the steering follows it by its cells (the loose ground's material) that were not there before the
-- kick, read on a grid of every other column and row about the player, and counts its cells in its
-- place. The clod flies up and comes to a stop; the highest it went and where it stopped are logged,
-- with pictures, while the player steps out from under its flight. Then the player walks up to it,
-- kicks again, and how far the clod's cells moved in the next 90 frames is logged: a clod the game holds
-- fast moves only when the kick frees it.
--
-- Where a kicked clod goes is the world's chance, not the game's: the kick lands on a body wedged in its
-- gap, and which wall of the gap it leaves by, how it spins and how far it flies go by the order in
-- which the rigid-body step meets its contacts, which every other body in the world changes. The kick's
-- spin can throw a clod of this size a hundred pixels and more either way and up out of the cells the
-- game keeps, so the clod is followed wherever it comes down about the player. The run takes the kick
-- it can use and retries the others: a clod left in its place (it fell back into its gap, or something
-- lying on it took the kick) is kicked again, from another side, and one flung beyond the ground
-- followed or at rest out of the kick's reach is left, and a new clod is loosened.
--
-- The kick lands beside the feet, so it reaches the clod only from where its top lies about as high as
-- they: the hill's turf stays where it grew while the loose soil under it settles into the gap cut
-- around the clod, and a player standing on that turf kicks over a clod that has sunk under it. So
-- every kick, the first ones and the second, goes from a stance read off the clod's cells and the
-- ground about it (beside it or on it, facing it), from which the kick's reach holds most of them, each
-- retry from the next such stance (the same kick from the same place meets the clod the same way); a
-- clod no stance reaches is given up without a kick, and new clods are loosened on bare ground, where
-- no turf lies over the loose soil, within the first steps east.
dofile( "data/scripts/scenario/steer.lua" )
dofile( "data/scripts/scenario/loose_clod.lua" )

-- How far either side of the player, and above and below its feet, the clod is followed, and the grid
-- its cells are read on.
local REACH, ABOVE, BELOW, STEP = 320, 260, 80, 2
-- How far about its last centre a followed clod is looked for from one reading to the next, and how
-- often the whole ground followed is read while the clod is out of sight.
local NEAR_CLOD, LOST_EVERY = 50, 5
-- Fewer cells read than this, and the clod is out of sight (a few cells of a body passing the edge of
-- the cells the game keeps).
local SEEN = 12
-- A clod above the player's feet whose centre is nearer the player's x than this is by the player: a
-- clod falling back beside it may roll on over it by half its width and more.
local DODGE = 64
-- The clod's place: the collapse mask's square, and the clod's material.
local PLACE, MATERIAL = 34, "concrete_collapsed"
-- Kicks at one clod, and clods, before the run gives up.
local KICKS, CLODS = 4, 9
-- Fewer cells of the loose ground than this in a new clod's place (the idle clod has more, as the
-- checks ask) and it is no clod to kick.
local FEWEST = 150
-- The kick lands this many pixels ahead of the player's feet, a pixel above them, and reaches bodies
-- this far about that point (the bodies' pieces are met by boxes a pixel larger than their cells).
local KICK_AHEAD, KICK_REACH = 3, 4
-- The hill's ground that comes loose, bare of turf.
local LOOSE_GROUND = "soil"

-- The cells of the clod's material on the grid in the box, as "x y" keys.
local function cells_in_box( x0, y0, x1, y1 )
	local found = {}
	for cy = math.floor( y0 / STEP ) * STEP, y1, STEP do
		for cx = math.floor( x0 / STEP ) * STEP, x1, STEP do
			if SteerCellAt( cx, cy ) == MATERIAL then
				found[cx .. " " .. cy] = { cx, cy }
			end
		end
	end
	return found
end

-- The ground followed about the player's place (x, y).
local function followed_box( x, y )
	return x - REACH, y - ABOVE, x + REACH, y + BELOW
end

-- What lies of the clod's material about the player before the kick, outside the clod's place: old
-- clods and their pieces, which are not the kicked clod.
local function cells_before( x, y, px, py )
	local old = {}
	for key, at in pairs( cells_in_box( followed_box( x, y ) ) ) do
		if at[1] < px or at[1] >= px + PLACE or at[2] < py or at[2] >= py + PLACE then
			old[key] = true
		end
	end
	return old
end

-- The kicked clod as it lies now: its cells read (new since the kick) in the box, their count, centre,
-- top and the columns they span; nil when fewer than SEEN are read.
local function clod_in( x0, y0, x1, y1, old )
	local n, sx, sy, top, west, east = 0, 0, 0, nil, nil, nil
	for key, at in pairs( cells_in_box( x0, y0, x1, y1 ) ) do
		if not old[key] then
			n = n + 1
			sx, sy = sx + at[1], sy + at[2]
			top = ( top == nil or at[2] < top ) and at[2] or top
			west = ( west == nil or at[1] < west ) and at[1] or west
			east = ( east == nil or at[1] > east ) and at[1] or east
		end
	end
	if n < SEEN then
		return nil
	end
	return { n = n, x = sx / n, y = sy / n, top = top, west = west, east = east }
end

-- Follows the clod from one reading to the next: about its last centre while it is in sight, else over
-- the whole ground followed every LOST_EVERY frames (nil between those readings).
local function follower( x, y, old, from )
	local last, frames = from, 0
	return function()
		frames = frames + 1
		local now
		if last ~= nil then
			now = clod_in( last.x - NEAR_CLOD, last.y - NEAR_CLOD, last.x + NEAR_CLOD, last.y + NEAR_CLOD, old )
		elseif frames % LOST_EVERY == 0 then
			local x0, y0, x1, y1 = followed_box( x, y )
			now = clod_in( x0, y0, x1, y1, old )
		end
		last = now
		return now
	end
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

local function place_clod( px, py, old )
	return clod_in( px, py, px + PLACE - 1, py + PLACE - 1, old )
end

-- Whether the kick of a player standing where it stands, facing `side` (-1 west, 1 east), reaches
-- cells of the clod (new since the kick's ground was read).
local function kick_reaches( old, side )
	local at, feet = steer.player_pos()
	local kx, ky = math.floor( at ) + KICK_AHEAD * side, math.floor( feet ) - 1
	for key in pairs( cells_in_box( kx - KICK_REACH, ky - KICK_REACH, kx + KICK_REACH, ky + KICK_REACH ) ) do
		if not old[key] then
			return true
		end
	end
	return false
end

-- Where the player's feet would rest at column x: over the first cell of any kind (the clod's own among
-- them) in the rows from `from` down to `to` about the column, or nil.
local function feet_at( x, from, to )
	for y = from, to do
		for dx = -1, 1 do
			if SteerCellAt( x + dx, y ) ~= nil then
				return y - 1
			end
		end
	end
	return nil
end

-- How many of the clod's cells (new since the kick's ground was read) the kick reaches from feet at
-- (x, feet), facing `side`.
local function reached_from( x, feet, side, old )
	local kx, ky = x + KICK_AHEAD * side, feet - 1
	local n = 0
	for key in pairs( cells_in_box( kx - KICK_REACH, ky - KICK_REACH, kx + KICK_REACH, ky + KICK_REACH ) ) do
		if not old[key] then
			n = n + 1
		end
	end
	return n
end

-- The stances from which the kick would reach the clod where it lies, read off the ground about it:
-- each column from a few beside its west edge to a few beside its east edge where the player's feet
-- would rest, facing either way, most cells reached first.
local function stances( clod, old )
	local list = {}
	for x = clod.west - 2 * KICK_AHEAD, clod.east + 2 * KICK_AHEAD do
		local feet = feet_at( x, clod.top - math.floor( 3 * PLACE / 4 ), clod.top + math.floor( PLACE / 2 ) )
		for _, side in ipairs( { -1, 1 } ) do
			local n = feet and reached_from( x, feet, side, old ) or 0
			if n > 0 then
				list[#list + 1] = { x = x, side = side, n = n }
			end
		end
	end
	table.sort( list, function( a, b ) return a.n > b.n or ( a.n == b.n and a.x > b.x ) end )
	return list
end

-- The player takes the next stance after the `last` it kicked from (the list read anew) from which its
-- kick reaches the clod (as `clod` read it) as it stands there: that stance's number and side, or nil
-- when the kick reaches the clod from none (or too few of its cells were read to tell one).
local function take_a_stance( clod, old, last )
	if clod == nil then
		return nil
	end
	local list = stances( clod, old )
	for i = 1, math.min( #list, 6 ) do
		local number = ( last + i - 1 ) % #list + 1
		local stance = list[number]
		-- Where the walk is held (by the clod itself, taller than a step), the player kicks from there
		-- whichever way reaches it.
		if not pcall( steer.walk_to, stance.x + 0.5, 0.5, 150 ) then
			steer.let_go()
		end
		steer.wait( 10 )
		for _, side in ipairs( { stance.side, -stance.side } ) do
			if kick_reaches( old, side ) then
				return number, side
			end
		end
	end
	return nil
end

-- One kick at the clod, facing `side`: whether it left its place within the frames after the kick
-- lands (18 after the press; the clod leaves its place within a second or not at all), its highest top
-- meanwhile and the follower that saw it.
local function kick_and_watch( x, y, side, px, py, old, full )
	local here, here_y = steer.player_pos()
	steer.aim_at( here + 40 * side, here_y - 30 )
	local follow = follower( x, y, old, place_clod( px, py, old ) )
	steer.tap( "F", 2 )
	local peak = nil
	for _ = 1, 80 do
		local now = follow()
		if now ~= nil and ( peak == nil or now.top < peak ) then
			peak = now.top
		end
		if cells_in_place( px, py ) * 10 < full then
			return true, peak, follow
		end
		steer.wait( 1 )
	end
	return false, peak
end

-- The player keeps away from the clod while it flies by or hangs above it: a body of this size that
-- falls on the player or hits it in flight kills it. The clod goes either way off the kick, so the
-- player steps away from it, and stands where nothing flies or hangs by it.
-- A player walking away whose x stays put (ground rising more than it steps, the far wall of a dip)
-- flies off as well: under a falling clod it has a few frames.
local dodge_from, dodge_held = nil, 0
local function keep_from_under( clod )
	local at, feet = steer.player_pos()
	if at == nil then
		error( "the player is gone under the kicked clod", 0 )
	end
	local over = clod ~= nil and clod.top < feet - 2 and math.abs( clod.x - at ) < DODGE
	local away = over and ( clod.x > at and "A" or "D" ) or nil
	for _, key in ipairs( { "A", "D" } ) do
		if key == away then
			steer.key_down( key )
		else
			steer.key_up( key )
		end
	end
	dodge_held = ( over and dodge_from ~= nil and math.abs( at - dodge_from ) < 0.5 ) and dodge_held + 1 or 0
	dodge_from = over and at or nil
	if dodge_held >= 3 then
		steer.key_down( "W" )
	else
		steer.key_up( "W" )
	end
end

-- Follows the kicked clod until it is at rest: "in place" (back in its gap), "out" (at rest out of its
-- place within the ground followed), "lost" (out of sight or still moving for too long) or "far" (at
-- rest beyond the ground followed). Also its highest top and where it rests.
local function watch_the_flight( x, px, py, full, peak, follow )
	steer.log( string.format( "the clod flies, its top at %s", peak and string.format( "%.1f", peak ) or "out of sight" ) )
	steer.tap( "F2" )
	local last, still, unseen = nil, 0, 0
	local outcome = nil
	for frame = 1, 900 do
		local now = follow()
		keep_from_under( now or last )
		if now ~= nil and ( peak == nil or now.top < peak ) then
			peak = now.top
		end
		if frame == 20 then
			steer.tap( "F2" )
		end
		unseen = now == nil and unseen + 1 or 0
		local steady = now ~= nil and last ~= nil and math.abs( now.x - last.x ) < 0.5 and
			math.abs( now.y - last.y ) < 0.5 and now.top == last.top
		still = steady and still + 1 or 0
		if now ~= nil or unseen > LOST_EVERY then
			last = now
		end
		if still >= 30 then
			local back = cells_in_place( px, py ) * 10 >= full
			outcome = back and "in place" or ( math.abs( now.x - x ) <= REACH and "out" or "far" )
			break
		elseif unseen >= 600 then
			break
		end
		steer.frame()
	end
	steer.let_go()
	return outcome or "lost", peak, last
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
	local old = cells_before( x, y, px, py )
	local stance = 0
	for kick = 1, KICKS do
		-- Hurt where it stands (what pools in the clod's gap or drifts by can burn), the player would
		-- not live through the kicks: it walks on and loosens a new clod.
		local player = steer.player()
		if player == nil or steer.health( player ) < hp then
			steer.log( "the player is hurt where it stands: it walks on" )
			return false
		end
		-- Each kick goes from the next stance that reaches the clod as it lies now (the game may hold it
		-- fast by then, which a kick frees): the same kick again from the same stance meets the clod the
		-- same way.
		local side
		stance, side = take_a_stance( place_clod( px, py, old ), old, stance )
		if stance == nil then
			steer.log( string.format( "no kick reaches the clod in its place (%d cells), from beside it or on it",
				cells_in_place( px, py ) ) )
			steer.tap( "F2" )
			return false, old
		end
		local left, peak, follow = kick_and_watch( x, y, side, px, py, old, full )
		if not left then
			steer.log( string.format( "kick %d (stance %d) left the clod in its place (%d cells)", kick, stance,
				cells_in_place( px, py ) ) )
		else
			local outcome, highest, rest = watch_the_flight( x, px, py, full, peak, follow )
			if outcome == "out" and highest ~= nil and highest < py then
				steer.log( string.format( "the clod at rest about %.1f %.1f, over columns %d to %d", rest.x, rest.y,
					rest.west, rest.east ) )
				steer.tap( "F2" )
				return true, old, rest, highest, full
			end
			steer.log( string.format( "kick %d: the clod %s (%d cells in its place)", kick,
				( { lost = "was lost to sight or never came to rest", far = "came to rest beyond the ground followed" } )[outcome]
					or "came to rest in or by its place",
				cells_in_place( px, py ) ) )
			if outcome ~= "in place" then
				return false, old, rest
			end
		end
	end
	return false, old
end

-- How far the clod's centre moves in the 90 frames after a kick (while it is in sight: a clod knocked
-- out of sight moved at least as far as it was last seen).
local function moved_by_a_kick( x, y, old, rest )
	local follow = follower( x, y, old, rest )
	steer.tap( "F", 2 )
	local moved, watched = 0, 0
	steer.wait_until( "the clod watched after the second kick", 100, function()
		local now = follow()
		if now ~= nil then
			moved = math.max( moved, math.sqrt( ( now.x - rest.x ) ^ 2 + ( now.y - rest.y ) ^ 2 ) )
		end
		watched = watched + 1
		return watched >= 90
	end )
	return moved
end

-- Slowed to a stop while awake, long after it came loose, the clod is held fast by the game now: a
-- second kick frees it, and it moves again. The player kicks it from a stance read off its cells where
-- it rests, as the first kicks went (a clod at rest on a bump reaches down to the feet from one place
-- and not from another), up to three times from stances in turn until one moves it.
local function second_kick( x, y, old, rest )
	local moved, stance, side = 0, 0, nil
	for try = 1, 3 do
		stance, side = take_a_stance( rest, old, stance )
		if stance == nil then
			steer.log( "no kick reaches the clod at rest, from beside it or on it" )
			return moved
		end
		local here, here_y = steer.player_pos()
		steer.aim_at( here + 40 * side, here_y - 30 )
		steer.wait( 5 )
		moved = moved_by_a_kick( x, y, old, rest )
		if moved > 10 then
			break
		end
	end
	return moved
end

-- The player goes east to x: it walks, and where the walk is held up (by a clod at rest across the way
-- or over its head in an old clod's gap, whose walls are too high to hop) it steps back west from under
-- what holds it, flies straight up on the jetpack until well above its feet, then east with D held
-- until past x, and lets go and lands. False when it did not get there.
local function east_to( x, limit )
	if pcall( steer.walk_to, x, 3, limit ) then
		return true
	end
	steer.let_go()
	local at, feet = steer.player_pos()
	if not pcall( steer.walk_to, at - 12, 2, 120 ) then
		steer.let_go()
	end
	steer.key_down( "W" )
	pcall( steer.wait_until, "the player flown up out of the way", 90, function()
		local _, y = steer.player_pos()
		return y ~= nil and y < feet - 60
	end )
	steer.key_down( "D" )
	local past = pcall( steer.wait_until, "the player flown east past x " .. x, 120, function()
		local now = steer.player_pos()
		return now ~= nil and now >= x - 3
	end )
	steer.let_go()
	steer.wait_for_standing_player()
	steer.log( string.format( "held up on the way east: %s at %.1f %.1f", past and "flown over" or "still held",
		steer.player_pos() ) )
	return past
end

-- Whether the player at (x, y) stands on the loose ground itself, no turf under its feet: turf stays
-- where it grew while the ground under it settles.
local function bare_underfoot( x, y )
	for dx = -1, 1 do
		if SteerCellAt( math.floor( x ) + dx, math.floor( y ) + 1 ) ~= LOOSE_GROUND then
			return false
		end
	end
	return true
end

-- Before a new clod, the player goes east past every clod it gave up, their gaps and where they lie
-- (a clod loosened on an old one's remains is that clod's cells again, and the kick meets it where the
-- last kicks did), then on to where the ground just west of its feet lies level with them and, within
-- its first steps, it stands on bare loose ground, so that the kick reaches the new clod: loosened on
-- ground lower than the feet, or settling under the turf the player stands on, it lies under the kick.
-- Where the player cannot get on, the clod is loosened where it stands, and its count of cells and the
-- stances tell whether that is fresh ground.
local function to_fresh_ground( used_east )
	local x = steer.player_pos()
	local past = used_east + 26 + 8
	if x < past and not east_to( past, 600 ) then
		return
	end
	for step = 1, 12 do
		steer.wait_for_standing_player()
		local y
		x, y = steer.player_pos()
		local hit, _, top = Raytrace( x - 10, y - 40, x - 10, y + 40 )
		-- The kick reaches from a pixel above the feet three pixels either way, and the feet settle
		-- with the clod only on the loose ground itself.
		if hit and math.abs( top - y ) <= 4 and ( bare_underfoot( x, y ) or step > 6 ) then
			return
		end
		if not east_to( x + 15, 300 ) then
			return
		end
	end
end

-- The east edge of what a clod given up left (its place, and where it lies when that is close by east
-- of it: one thrown farther lies among the yard's bodies, where the walk to fresh ground would follow).
local function east_of_what_is_left( used_east, rest )
	if rest ~= nil and rest.east > used_east and rest.east <= used_east + 2 * PLACE then
		return rest.east
	end
	return used_east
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
		local out, old, rest, highest, full = knock_out( x, y, px, py, hp )
		if out then
			local moved = second_kick( x, y, old, rest )
			-- Kicked from the side away from its place, the clod can fly back over its gap and lie in
			-- it again: that is a clod left in its place, and a new one is loosened.
			local back = cells_in_place( px, py )
			if moved > 10 and back * 10 >= full and clod < CLODS then
				steer.log( string.format( "the second kick sent the clod back into its place (%d cells)", back ) )
			elseif moved > 10 or clod == CLODS then
				steer.log( string.format( "the clod rose to %.1f and came to rest with its top at %.1f", highest,
					rest.top ) )
				steer.log( string.format( "the second kick moved the clod by %.1f", moved ) )
				steer.tap( "F2" )
				return
			else
				-- At rest on a bump above the player's feet, where the kick lands, it is out of the kick's
				-- reach.
				steer.log( string.format( "the kicks at the clod at rest moved it by %.1f: out of reach", moved ) )
			end
		end
		used_east = east_of_what_is_left( used_east, rest )
		if clod == CLODS then
			error( "no kick knocked a clod out of its place", 0 )
		end
	end
end
