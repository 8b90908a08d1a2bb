-- A kick knocks a loose clod out of its place: the clod comes loose west of the player's feet and lies
-- in its place for more than ten seconds (steer/loose_clod.lua); then the player steps over it to its
-- west side and kicks east and up, away from the flasks that lie west of the start: a clod thrown into
-- them floods the pond's bank, with polymorphine among it. The clod has no entity: the steering sees it
-- as what stands above the outline of the ground east of the player, taken before the kick. A kick lands
-- where the kicking leg's swing puts it, and where the kicked clod goes hangs on every contact it meets,
-- so the run steers by what it sees after each kick:
-- - a kick that only lifts the clod and drops it back into its gap is tried again from the kicking place,
--   up to four kicks;
-- - a clod that flies is watched to its rest (the highest it went and where it stopped are logged, with
--   pictures) while the player steps west out from under its flight;
-- - then the player goes to the clod's west side and kicks again, and how far the clod's outline moved
--   in the next 90 frames is logged: a clod the game holds fast moves only when the kick frees it; a
--   kick that moves it less is tried again, up to three times.
-- The player never walks into liquid or over a hole holding it: it waits for liquid to settle off its
-- way, and kicks from where it stands when the way stays wet.
dofile( "data/scripts/scenario/steer.lua" )
dofile( "data/scripts/scenario/loose_clod.lua" )

-- The columns watched (from 5 to 120 pixels east of the kicking place) and how high above the player.
local NEAR, EAST, SKY = 5, 120, 60
-- The kicking place west of the clod: the mirror of where the player stood when it came loose, about
-- the clod's middle (its mask's column 17 of 34, 26 pixels west of the player).
local MIRROR = 2 * ( 26 - 17 )
-- How far west of the kicking place the player stands while the kicked clod flies.
local DODGE = 20
-- The rows of the player's body above its feet, and how deep below them a hole is looked into.
local BODY, DEEP = 16, 40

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

-- The highest point of what stands more than 3 pixels above the outline, or nil, and the west-most
-- column where something does.
local function clod_top( outline, y )
	local highest, west = nil, nil
	for cx, top in pairs( outline ) do
		local now = top_at( cx, y )
		if now ~= nil and now < top - 3 then
			if highest == nil or now < highest then
				highest = now
			end
			if west == nil or cx < west then
				west = cx
			end
		end
	end
	return highest, west
end

local function names( list )
	local set = {}
	for _, name in ipairs( list or {} ) do
		set[name] = true
	end
	return set
end
local liquids = names( CellFactory_GetAllLiquids( true ) )
local ground = names( CellFactory_GetAllSolids( true ) )
for name, _ in pairs( names( CellFactory_GetAllSands( true ) ) ) do
	ground[name] = true
end

-- The first column between the player and x where liquid lies at the height of the player's body or
-- below its feet before the ground, or nil when the way is dry.
local function wet_on_the_way( x )
	local px, py = steer.player_pos()
	if px == nil then
		error( "the player is gone", 0 )
	end
	local step = x < px and -1 or 1
	for cx = math.floor( px ), math.floor( x ), step do
		for cy = math.floor( py ) - BODY, math.floor( py ) + DEEP do
			local material = SteerCellAt( cx, cy )
			if material ~= nil and liquids[material] then
				return cx
			end
			if material ~= nil and ground[material] and cy > py then
				break
			end
		end
	end
	return nil
end

-- Walks to x once the way there is dry, waiting up to 600 frames for spilled liquid to settle off it.
-- Returns false, the player staying where it stands, when the way stays wet.
local function walk_dry_to( x )
	local wet = nil
	for _ = 1, 600 do
		wet = wet_on_the_way( x )
		if wet == nil then
			break
		end
		steer.frame()
	end
	if wet ~= nil then
		steer.log( string.format( "liquid at x %d stays on the way to x %.0f", wet, x ) )
		return false
	end
	steer.walk_to( x, 2, 300 )
	steer.wait( 10 )
	return true
end

-- Faces the clod east of the kicking place and aims the kick up at it.
local function face_east( x, y )
	steer.aim_at( x + 40, y - 30 )
	steer.wait( 5 )
end

-- One kick from x: the highest top of the clod, where it came to rest and the west-most column it rests
-- over, the player stepping west out from under its flight (never into liquid); nil when it dropped back
-- into its gap (nothing stands above the outline for 30 frames).
local function kick( x, y, outline )
	steer.tap( "F", 2 )
	local peak = nil
	steer.wait_until( "the clod flying", 60, function()
		peak = clod_top( outline, y )
		return peak ~= nil
	end )
	steer.log( string.format( "the clod flies, its top at %.1f", peak ) )
	steer.tap( "F2" )
	local dodging = wet_on_the_way( x - DODGE ) == nil
	if dodging then
		steer.key_down( "A" )
	end
	local last, west, still, gone, frames = peak, nil, 0, 0, 0
	steer.wait_until( "the clod at rest", 600, function()
		frames = frames + 1
		local px = steer.player_pos()
		if dodging and ( px == nil or px <= x - DODGE or wet_on_the_way( px - 4 ) ~= nil ) then
			steer.key_up( "A" )
			dodging = false
		end
		local now, now_west = clod_top( outline, y )
		if now ~= nil and now < peak then
			peak = now
		end
		if frames == 20 then
			steer.tap( "F2" )
		end
		still = ( now ~= nil and last ~= nil and math.abs( now - last ) < 0.5 ) and still + 1 or 0
		gone = now == nil and gone + 1 or 0
		last, west = now, now_west
		return still >= 30 or gone >= 30
	end )
	steer.key_up( "A" )
	if gone >= 30 then
		steer.log( string.format( "the clod rose to %.1f and dropped back into its gap", peak ) )
		return nil
	end
	return peak, last, west
end

-- How far the outline east of the kicking place moves in the 90 frames after a kick.
local function kick_moves( outline, y )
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
	return moved
end

function steer.run()
	local sx, y = loosen_a_clod()
	-- Over the clod, held in its gap, to its west side.
	local x = sx - MIRROR
	steer.walk_to( x, 2, 300 )
	steer.wait( 10 )
	local outline = {}
	for cx = math.floor( x ) + NEAR, math.floor( x ) + EAST do
		outline[cx] = top_at( cx, y ) or ( y + 60 )
	end
	face_east( x, y )
	local peak, last, west = nil, nil, nil
	for _ = 1, 4 do
		peak, last, west = kick( x, y, outline )
		if peak ~= nil then
			break
		end
		-- Back to the kicking place west of the gap, where the clod lies again.
		walk_dry_to( x )
		face_east( x, y )
	end
	if peak == nil then
		error( "four kicks left the clod in its gap", 0 )
	end
	steer.log( string.format( "the clod rose to %.1f and came to rest with its top at %.1f, its west side at x %d",
		peak, last, west ) )
	steer.tap( "F2" )
	-- Slowed to a stop while awake, long after it came loose, the clod is held fast by the game now: a
	-- second kick, from the clod's west side, as the first one was, frees it, and it moves again.
	local moved = 0
	for _ = 1, 3 do
		local at = math.max( x, west - 3 )
		walk_dry_to( at )
		face_east( at, y )
		moved = math.max( moved, kick_moves( outline, y ) )
		if moved > 10 then
			break
		end
	end
	steer.log( string.format( "the second kick moved the clod by %.1f", moved ) )
	steer.tap( "F2" )
	local player = steer.player()
	if player == nil then
		error( "the player is gone after the kicks", 0 )
	end
	steer.log( string.format( "the player lives, its hp at %.2f", steer.health( player ) or 0 ) )
end
