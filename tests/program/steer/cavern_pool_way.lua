-- The way a newcomer takes to the first pool of the generated caverns beyond the hall under the shaft,
-- shared by the pool runs (their FILES copy it beside them): west to the shaft, down it, then one way
-- with its key held through the hall and out of its opening into the caves, hopping where it stalls and
-- flying over what a hop does not clear, until it comes over water with nothing but open space between
-- (the hall's own pool, which it wades through on the way west, is not that pool). Then it lets go and
-- drops in. In the water it reads which way the rock overhangs the pool: along the water's top, the
-- side where more columns have rock over them within `look_up` rows.
dofile( "data/scripts/scenario/steer.lua" )

local SHAFT_X = 26
-- The shaft's foot: below it the player is in the caverns.
local SHAFT_FOOT_Y = 30
-- Where the hall opens into the generated caverns (data/biome/_pixel_scenes.xml, first_cavern.png).
local HALL_WEST, HALL_EAST = -150, 300
-- How far below its feet the player looks for a pool's water.
local LOOK_DOWN = 100
-- Frames of swimming in a row that tell water from a splash of a drop or two.
local IN_WATER = 10
-- Frames without a pixel gained the way it goes, hops and all, that tell a wall a hop does not clear,
-- and the most frames the jetpack is held to fly over one.
local STALLED, FLYING = 60, 90

-- The ways out of the hall: the key held, the side, and where beyond the opening the caves begin.
cavern_pool_ways = {
	east = { key = "D", step = 1, beyond = function( x ) return x >= HALL_EAST end },
	west = { key = "A", step = -1, beyond = function( x ) return x < HALL_WEST end },
}

-- Down the shaft, out of the hall `way`, on to the first water below and into it; returns the water's
-- top where it was seen.
function cavern_pool_way( way, limit )
	steer.wait_for_standing_player()
	steer.walk_to( SHAFT_X, 4, 900 )
	steer.down_the_shaft( SHAFT_FOOT_Y, 900 )
	local hop = steer.hops_when_held()
	local best, still, flying = nil, 0, 0
	steer.key_down( way.key )
	local surface = steer.wait_until( "the player over a pool beyond the hall", limit, function()
		local x, y = steer.player_pos()
		if x == nil then
			error( "the player is gone on the way to the pool", 0 )
		end
		if way.beyond( x ) then
			local found = steer.swim.water_below( x, y, LOOK_DOWN )
			if found then
				return found
			end
		end
		local gained = best == nil or x * way.step > best + 1
		if gained then
			best = x * way.step
		end
		still = gained and 0 or still + 1
		if flying > 0 then
			flying = flying - 1
			if flying == 0 or gained then
				flying = 0
				steer.key_up( "W" )
			end
		elseif still >= STALLED then
			steer.log( string.format( "flying over a wall at %.1f %.1f", x, y ) )
			steer.key_down( "W" )
			flying = FLYING
			still = 0
		else
			hop( x )
		end
		return false
	end )
	steer.key_up( way.key )
	steer.key_up( "W" )
	local over_x, over_y = steer.player_pos()
	steer.log( string.format( "over the pool at %.1f %.1f, its water at %d", over_x, over_y, surface ) )
	steer.wait_until( "the player in the pool", 300, function()
		steer.swim.check_breath()
		return steer.swim.frames_swimming() > IN_WATER
	end )
	steer.log( string.format( "in the pool at %.1f %.1f", steer.player_pos() ) )
	return surface
end

-- The key ("A" or "D") towards the side of the pool where more columns along the water's top at
-- `surface` have rock over them within `look_up` rows, read from the player's place to the pool's
-- walls.
function cavern_pool_rock_side( surface, look_up )
	local x = math.floor( steer.player_pos() )
	local function covered( step )
		local n = 0
		local column = x
		while SteerCellAt( column, surface + 1 ) == "water" do
			if steer.swim.under_rock( column, surface, look_up ) then
				n = n + 1
			end
			column = column + step
		end
		return n
	end
	local west, east = covered( -1 ), covered( 1 )
	steer.log( string.format( "rock over %d columns of the pool west of the player and %d east", west, east ) )
	return west > east and "A" or "D"
end

-- In the water: swimming, or standing on a bump of the pool's wall or floor with water up to its middle
-- (the game counts a swimmer only while the water reaches its chest).
function cavern_pool_in_water()
	local x, y = steer.player_pos()
	return steer.swim.swimming() or SteerCellAt( math.floor( x ), math.floor( y ) - 3 ) == "water"
end

-- How far ahead the player looks for a ledge to step onto as it flies up out of a pool, and the
-- player's height, in cells, that a ledge must leave open over it.
local AHEAD, PLAYER_HEIGHT = 6, 12

-- A ledge `AHEAD` cells to the side `step` (-1 west, 1 east) of (x, y): ground to stand on beside the
-- player's feet, open space over it as high as the player stands (a dent in a wall is no ledge). Water
-- is no ground.
function cavern_pool_ledge_ahead( x, y, step )
	local under = SteerCellAt( x + step * AHEAD, y + 2 )
	if steer.swim.empty( under ) or under == "water" then
		return false
	end
	for dy = 2, PLAYER_HEIGHT do
		if not steer.swim.empty( SteerCellAt( x + step * AHEAD, y - dy ) ) then
			return false
		end
	end
	return true
end

-- Out of the pool whose water's top is at `surface`, the side `step`, as a player gets out: it swims
-- that way with the key alone, afloat, until a ledge lies ahead or the pool's side stops it (W in the
-- water with the jetpack spent sinks a swimmer), then flies up with W until it is over the water with
-- a ledge ahead, and walks on until it stands on dry ground.
function cavern_pool_get_out( step, surface )
	local key = step < 0 and "A" or "D"
	local frames_out_of_water = steer.swim.frames_out_of_water
	steer.key_up( "W" )
	steer.key_down( key )
	local xs = {}
	steer.wait_until( "the player swum to the pool's side", 1200, function()
		steer.swim.check_breath()
		local x, y = steer.player_pos()
		xs[#xs + 1] = x
		local stopped = #xs > STALLED and ( x - xs[#xs - STALLED] ) * step < 1
		return stopped or cavern_pool_ledge_ahead( x, y, step )
	end )
	steer.key_down( "W" )
	steer.wait_until( "the player flown up out of the pool", 600, function()
		steer.swim.check_breath()
		local x, y = steer.player_pos()
		return y < surface and frames_out_of_water() > 0 and cavern_pool_ledge_ahead( x, y, step )
	end )
	steer.key_up( "W" )
	steer.walk_until( key, "the player on dry ground", 900, function()
		steer.swim.check_breath()
		return steer.on_ground( steer.player() ) and frames_out_of_water() > 30
	end )
	steer.key_up( key )
	steer.log( string.format( "out of the pool at %.1f %.1f", steer.player_pos() ) )
	steer.tap( "F2" )
end
