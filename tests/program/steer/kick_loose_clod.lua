-- A kick knocks a loose clod out of its place: the player kicks west and up at the clod by its feet,
-- which has lain in its place for more than ten seconds (steer/loose_clod.lua). The clod has no entity:
-- the steering sees it as what stands above the outline of the ground west of the player, taken before
-- the kick. The clod flies up and comes to a stop; the highest it went and where it stopped are logged,
-- with pictures, while the player steps out from under its flight. Then the player walks back, kicks again,
-- and how far the clod's outline moved
-- in the next 90 frames is logged: a clod the game holds fast moves only when the kick frees it.
dofile( "data/scripts/scenario/steer.lua" )
dofile( "data/scripts/scenario/loose_clod.lua" )

-- The columns watched (from 120 to 5 pixels west of the player) and how high above the player.
local WEST, NEAR, SKY = 120, 5, 60
-- How far east of its place the player stands while the kicked clod flies.
local DODGE = 40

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

-- The highest point of what stands more than 3 pixels above the outline, or nil.
local function clod_top( outline, y )
	local highest = nil
	for cx, top in pairs( outline ) do
		local now = top_at( cx, y )
		if now ~= nil and now < top - 3 and ( highest == nil or now < highest ) then
			highest = now
		end
	end
	return highest
end

function steer.run()
	local x, y = loosen_a_clod()
	local outline = {}
	for cx = math.floor( x ) - WEST, math.floor( x ) - NEAR do
		outline[cx] = top_at( cx, y ) or ( y + 60 )
	end
	steer.tap( "F", 2 )
	local peak = nil
	steer.wait_until( "the clod flying", 60, function()
		peak = clod_top( outline, y )
		return peak ~= nil
	end )
	steer.log( string.format( "the clod flies, its top at %.1f", peak ) )
	steer.tap( "F2" )
	-- The player steps east out from under the clod's flight, which may fall back where it stood.
	local dodging = true
	steer.key_down( "D" )
	local last, still, frames = peak, 0, 0
	steer.wait_until( "the clod at rest", 600, function()
		frames = frames + 1
		local px = steer.player_pos()
		if dodging and ( px == nil or px >= x + DODGE ) then
			steer.key_up( "D" )
			dodging = false
		end
		local now = clod_top( outline, y )
		if now ~= nil and now < peak then
			peak = now
		end
		if frames == 20 then
			steer.tap( "F2" )
		end
		still = ( now ~= nil and last ~= nil and math.abs( now - last ) < 0.5 ) and still + 1 or 0
		last = now
		return still >= 30
	end )
	steer.key_up( "D" )
	steer.log( string.format( "the clod rose to %.1f and came to rest with its top at %.1f", peak, last ) )
	steer.tap( "F2" )
	-- Back to where it kicked from, beside the clod again.
	steer.walk_to( x, 3, 300 )
	steer.wait( 10 )
	-- Slowed to a stop while awake, long after it came loose, the clod is held fast by the game now: a
	-- second kick frees it, and it moves again.
	local before = {}
	for cx, _ in pairs( outline ) do
		before[cx] = top_at( cx, y ) or ( y + 60 )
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
	steer.log( string.format( "the second kick moved the clod by %.1f", moved ) )
	steer.tap( "F2" )
end
