-- A newcomer at the shaft's foot walks out of it with D or A alone, never W: west to the shaft (x 26),
-- down it, then east with D held. Where the caverns' rock stands as a wall across the way (a walker
-- climbs no more than a few rows), it turns and holds A. The way out is walked once the walker stands
-- `AWAY` pixels from where it landed; a walker that stands still for a second short of a wall, or is
-- held up both ways, fails the run with the place it stood at. A picture (F2) at the end of each way.
dofile( "data/scripts/scenario/steer.lua" )

local SHAFT_X = 26
-- The shaft's foot: below it the player is in the caverns.
local SHAFT_FOOT_Y = 30
-- How far from where it landed a way counts as walked: past the well's walls, out under the caverns.
local AWAY = 40
-- Frames without a move that tell the walker is held up.
local STALLED = 60
-- A wall: ground (the caverns' rock, the well's wall) in every row from the walker's feet up to this
-- many rows above them, in one of the columns this far ahead (the walker's half width, and a hollow of a
-- few columns at the wall's foot that it stands over).
local WALL_ROWS, WALL_AHEAD = 12, 8

-- Whether a wall stands ahead of (x, y), `step` giving the side.
local function wall_ahead( x, y, step )
	for d = 1, WALL_AHEAD do
		local cx = math.floor( x ) + d * step
		local solid = true
		for cy = math.floor( y ) - WALL_ROWS, math.floor( y ) - 1 do
			if SteerCellAt( cx, cy ) == nil then
				solid = false
				break
			end
		end
		if solid then
			return true
		end
	end
	return false
end

-- Holds `key` alone until `done( x )` (true) or until the walker stands still at a wall (false); fails
-- where it stands still with no wall ahead.
local function hold( key, step, what, done )
	steer.key_down( key )
	local last = nil
	local still = 0
	local walked = false
	steer.wait_until( what, 900, function()
		local x, y = steer.player_pos()
		if x == nil then
			error( "the player is gone on the way: " .. what, 0 )
		end
		if done( x ) then
			walked = true
			return true
		end
		still = ( last ~= nil and math.abs( x - last ) < 0.05 ) and still + 1 or 0
		last = x
		if still >= STALLED then
			if wall_ahead( x, y, step ) then
				return true
			end
			steer.tap( "F2" )
			error( string.format( "held up at %.1f %.1f on the way: %s", x, y, what ), 0 )
		end
		return false
	end )
	steer.key_up( key )
	local x, y = steer.player_pos()
	steer.log( string.format( "%s: %s at %.1f %.1f", what, walked and "out" or "a wall", x, y ) )
	steer.tap( "F2" )
	return walked
end

function steer.run()
	steer.wait_for_standing_player()
	steer.walk_to( SHAFT_X, 4, 900 )
	steer.down_the_shaft( SHAFT_FOOT_Y, 900 )
	steer.wait_until_settled( steer.player() )
	local x, y = steer.player_pos()
	steer.log( string.format( "at the foot: %.1f %.1f", x, y ) )
	if hold( "D", 1, "east from the foot", function( px ) return px > x + AWAY end ) then
		return
	end
	if not hold( "A", -1, "west from the foot", function( px ) return px < x - AWAY end ) then
		error( "walls both ways at the shaft's foot", 0 )
	end
end
