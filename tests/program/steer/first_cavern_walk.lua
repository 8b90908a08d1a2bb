-- A newcomer's way on from the shaft's foot through the first cavern: from the shaft's last ledge, where
-- the run sets the player down (a walker from the start crosses the camp's oil pit and may burn all the
-- way, which is not the caverns' doing), down to the foot, then one way with its key held, hopping off
-- every edge where the ground ahead drops away (a hop lifts the top of a fall, the worst a walker does
-- to itself) and where it stalls, until it stands at the hall's far side that way: east here, west in
-- first_cavern_west.lua, which plays this file's walk. Every landing is logged with the rows it fell
-- from its top and the hit points the walker has then; the run fails at once if the way from the foot
-- on costs more than a few hit points or the player dies, or if it stands still for a second short of
-- the far side.
dofile( "data/scripts/scenario/steer.lua" )

-- The shaft's foot: below it the player is in the caverns.
local SHAFT_FOOT_Y = 30
-- The most the way may cost from the foot on, in `hp` (the game shows 25 for each point): ten shown.
local FAIR_LOSS = 10 / 25
-- Columns ahead where the walker looks for the ground dropping away, and rows under its feet that must
-- be open there for a drop.
local AHEAD, DROP_ROWS = 5, 6
-- Frames held on W for a hop, and frames without a move that tell the walker is held up.
local HOP_FRAMES = 12
local STALLED = 60

-- The ways: the key, the side, the hall's far side (where it opens into the generated caverns, by
-- data/biome/_pixel_scenes.xml) and how far below the foot it lies at least (the way went down, not
-- along).
first_cavern_ways = {
	east = { key = "D", step = 1, far_side = 292, down = 60 },
	west = { key = "A", step = -1, far_side = -142, down = 40 },
}

-- Whether the ground drops away ahead of (x, y) on the side `step`.
local function drop_ahead( x, y, step )
	local column = math.floor( x ) + step * AHEAD
	for row = math.floor( y ) + 1, math.floor( y ) + DROP_ROWS do
		if SteerCellAt( column, row ) ~= nil then
			return false
		end
	end
	return true
end

local function past( x, way )
	return ( x - way.far_side ) * way.step >= 0
end

-- Walks the way from the foot to the far side; returns the hit points it cost (in `hp`).
local function walk( player, way, start_hp )
	local hop = steer.hops_when_held()
	local hopping = 0
	local was_on_ground = true
	local last_x, top = steer.player_pos()
	local still = 0
	steer.key_down( way.key )
	steer.wait_until( "the walker at the hall's far side", 1800, function()
		local x, y = steer.player_pos()
		local hp = steer.health( player )
		if x == nil or hp == nil or hp <= 0 then
			error( "the player died on the way", 0 )
		end
		if start_hp - hp > FAIR_LOSS then
			error( string.format( "the way cost %.0f by %.1f %.1f", ( start_hp - hp ) * 25, x, y ), 0 )
		end
		local on_ground = steer.on_ground( player )
		top = math.min( top, y )
		if on_ground and not was_on_ground then
			steer.log( string.format( "landed at %.1f %.1f, %.0f rows under the fall's top, with %.0f", x, y,
				y - top, hp * 25 ) )
		end
		was_on_ground = on_ground
		if on_ground then
			top = y
		end
		still = math.abs( x - last_x ) < 0.05 and still + 1 or 0
		last_x = x
		if still >= STALLED then
			steer.tap( "F2" )
			error( string.format( "held up at %.1f %.1f on the way", x, y ), 0 )
		end
		if hopping > 0 then
			hopping = hopping - 1
			if hopping == 0 then
				steer.key_up( "W" )
			end
		elseif on_ground and drop_ahead( x, y, way.step ) then
			steer.key_down( "W" )
			hopping = HOP_FRAMES
		else
			hop( x )
		end
		return past( x, way ) and on_ground
	end )
	steer.key_up( way.key )
	steer.key_up( "W" )
	steer.wait_until_settled( player )
	return start_hp - steer.health( player )
end

function first_cavern_walk( way )
	local player = steer.wait_for_standing_player()
	steer.down_the_shaft( SHAFT_FOOT_Y, 900 )
	steer.wait_until_settled( player )
	local fx, fy = steer.player_pos()
	local start_hp = steer.health( player )
	steer.log( string.format( "at the foot: %.1f %.1f with %.0f", fx, fy, start_hp * 25 ) )
	local lost = walk( player, way, start_hp )
	local x, y = steer.player_pos()
	steer.tap( "F2" )
	if y < fy + way.down then
		error( string.format( "the far side at %.1f %.1f lies no lower than the foot", x, y ), 0 )
	end
	if lost > FAIR_LOSS then
		error( string.format( "the way cost %.0f by the far side", lost * 25 ), 0 )
	end
	steer.log( string.format( "at the far side: %.1f %.1f with %.0f, %.0f lost from the foot", x, y,
		steer.health( player ) * 25, lost * 25 ) )
end

function steer.run()
	first_cavern_walk( first_cavern_ways.east )
end
