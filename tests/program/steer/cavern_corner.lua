-- A newcomer in the corner of a cavern pool, under the rock over its water: down the shaft, out of the
-- hall one way and into the first pool it comes over (steer/cavern_pool_way.lua). In the water it swims
-- towards the side where rock overhangs the pool until that side's wall stops it under the rock, and
-- there it holds W (with its key still held) for ten seconds, as a newcomer who wants out does: all the
-- while it must keep its breath (the run fails the moment its lungs run empty) and at the end have its
-- lungs more than half full. Then it gets out as a player would, back the way it came
-- (cavern_pool_get_out), unless W has carried it out of the water already. Every step goes by what the
-- player meets: its place, its swimming and the cells around it.
dofile( "data/scripts/scenario/cavern_pool_way.lua" )

-- The way out of the hall to the pool (cavern_pool_ways).
local WAY = cavern_pool_ways.west
-- How far over its feet the player looks for the rock over the pool.
local LOOK_UP = 30
-- Frames in which a swimmer that gains less than a pixel its way has met a wall.
local STOPPED_FRAMES = 60
-- How long the newcomer holds W in the corner, in frames.
local HOLDING_FRAMES = 600

local check_breath = steer.swim.check_breath
local air = steer.swim.air

local function under_rock( x, y )
	return steer.swim.under_rock( x, y, LOOK_UP )
end

-- A condition that turns true once the player has gained less than a pixel the side `step` over the
-- last STOPPED_FRAMES frames of being asked.
local function stopped( step )
	local xs = {}
	return function()
		local x = steer.player_pos()
		xs[#xs + 1] = x
		return #xs > STOPPED_FRAMES and ( x - xs[#xs - STOPPED_FRAMES] ) * step < 1
	end
end

function steer.run()
	local surface = cavern_pool_way( WAY, 2400 )
	local push = cavern_pool_rock_side( surface, LOOK_UP )
	local at_wall = stopped( push == "A" and -1 or 1 )
	steer.key_down( push )
	steer.wait_until( "the player in the pool's corner under the rock", 1200, function()
		check_breath()
		local x, y = steer.player_pos()
		return at_wall() and cavern_pool_in_water() and under_rock( x, y )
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
	local model = EntityGetFirstComponent( steer.player(), "DamageModelComponent" )
	if air() < 0.5 * ComponentGetValueFloat( model, "air_in_lungs_max" ) then
		error( string.format( "the player's lungs were less than half full after holding W: %.2f", air() ), 0 )
	end
	local held_x, held_y = steer.player_pos()
	steer.log( string.format( "still breathing at %.1f %.1f, air %.2f", held_x, held_y, air() ) )
	steer.tap( "F2" )
	steer.key_up( push )
	-- W may have carried it out of the water already, over the wall beside the corner.
	if steer.swim.swimming() or steer.swim.frames_out_of_water() < 30 then
		cavern_pool_get_out( -WAY.step, surface )
	else
		steer.key_up( "W" )
		steer.wait_until( "the player on dry ground", 300, function()
			check_breath()
			return steer.on_ground( steer.player() ) and steer.swim.frames_out_of_water() > 30
		end )
		steer.log( string.format( "out of the pool at %.1f %.1f", steer.player_pos() ) )
	end
end
