-- A newcomer in the corner of a cavern pool, under the rock over its water: west to the shaft, down it,
-- and east with D held until it comes over the pool's water or a wall stops it (then back west until it
-- does), where it drops in. In the water it keeps pushing east until the pool's far wall stops it under
-- the rock, and there it holds W (with D still held) for ten seconds, as a newcomer who wants out does:
-- all the while it must keep its breath (the run fails the moment its lungs run empty) and at the end
-- have its lungs more than half full. Then it gets out as a player would: unless W has carried it out
-- of the water already, it swims back west and flies up (A and W) until a ledge lies ahead; then it
-- walks west until it stands on dry ground. Every step goes by what the player meets: its place, its swimming and the cells around it.
dofile( "data/scripts/scenario/steer.lua" )

local SHAFT_X = 26
-- The shaft's foot: below it the player is in the caverns.
local SHAFT_FOOT_Y = 30
-- How far below its feet the player looks for the pool's water through an opening.
local LOOK_DOWN = 80
-- Frames of swimming in a row that tell water from a splash of a drop or two.
local IN_WATER = 10
-- How far over its feet the player looks for the rock over the pool.
local LOOK_UP = 30
-- Frames in which a walker or swimmer that gains less than a pixel eastwards has met a wall.
local STOPPED_FRAMES = 60
-- How long the newcomer holds W in the corner, in frames.
local HOLDING_FRAMES = 600
-- How far ahead (west) the player looks for a ledge to step onto as it flies up out of the pool.
local AHEAD = 6
-- The player's height, in cells, that a ledge must leave open over it.
local PLAYER_HEIGHT = 12

local swimming = steer.swim.swimming
local frames_swimming = steer.swim.frames_swimming
local frames_out_of_water = steer.swim.frames_out_of_water
local check_breath = steer.swim.check_breath

local function component( name )
	return EntityGetFirstComponent( steer.player(), name )
end

local function water_below( x, y )
	return steer.swim.water_below( x, y, LOOK_DOWN )
end

local function under_rock( x, y )
	return steer.swim.under_rock( x, y, LOOK_UP )
end

local function ledge_west( x, y )
	return steer.swim.ledge_west( x, y, AHEAD, PLAYER_HEIGHT )
end

local air = steer.swim.air

-- A condition that turns true once the player has gained less than a pixel eastwards over the last
-- STOPPED_FRAMES frames of being asked.
local function stopped_eastwards()
	local xs = {}
	return function()
		local x = steer.player_pos()
		xs[#xs + 1] = x
		return #xs > STOPPED_FRAMES and x - xs[#xs - STOPPED_FRAMES] < 1
	end
end

function steer.run()
	steer.wait_for_standing_player()
	steer.walk_to( SHAFT_X, 4, 900 )
	steer.down_the_shaft( SHAFT_FOOT_Y, 900 )
	local stopped = stopped_eastwards()
	local surface = steer.walk_until( "D", "the player over water or at a wall", 1800, function()
		return water_below( steer.player_pos() ) or ( stopped() and -1 )
	end )
	if surface == -1 then
		steer.log( string.format( "stopped by a wall at %.1f %.1f", steer.player_pos() ) )
		surface = steer.walk_until( "A", "the player over the pool's water", 1800, function()
			return water_below( steer.player_pos() )
		end )
	end
	local over_x, over_y = steer.player_pos()
	steer.log( string.format( "over the pool at %.1f %.1f, its water at %d", over_x, over_y, surface ) )
	steer.wait_until( "the player in the pool", 300, function()
		check_breath()
		return frames_swimming() > IN_WATER
	end )
	steer.log( string.format( "in the pool at %.1f %.1f", steer.player_pos() ) )
	stopped = stopped_eastwards()
	steer.key_down( "D" )
	steer.wait_until( "the player in the pool's far corner under the rock", 1200, function()
		check_breath()
		local x, y = steer.player_pos()
		return stopped() and swimming() and under_rock( x, y )
	end )
	steer.log( string.format( "in the corner at %.1f %.1f", steer.player_pos() ) )
	steer.tap( "F2" )
	steer.key_down( "W" )
	local held = 0
	steer.wait_until( "ten seconds of W held in the corner", HOLDING_FRAMES + 1, function()
		check_breath()
		held = held + 1
		return held > HOLDING_FRAMES
	end )
	if air() < 0.5 * ComponentGetValueFloat( component( "DamageModelComponent" ), "air_in_lungs_max" ) then
		error( string.format( "the player's lungs were less than half full after holding W: %.2f", air() ), 0 )
	end
	local held_x, held_y = steer.player_pos()
	steer.log( string.format( "still breathing at %.1f %.1f, air %.2f", held_x, held_y, air() ) )
	steer.tap( "F2" )
	steer.key_up( "D" )
	-- W may have carried it out of the water already; otherwise it swims back west and flies up.
	if swimming() or frames_out_of_water() < 30 then
		steer.key_down( "A" )
		steer.wait_until( "the player flown up out of the pool", 900, function()
			check_breath()
			local x, y = steer.player_pos()
			return y < surface and frames_out_of_water() > 0 and ledge_west( x, y )
		end )
	end
	steer.key_up( "W" )
	steer.walk_until( "A", "the player on dry ground", 900, function()
		check_breath()
		return steer.on_ground( steer.player() ) and frames_out_of_water() > 30
	end )
	steer.log( string.format( "out of the pool at %.1f %.1f", steer.player_pos() ) )
	steer.tap( "F2" )
end
