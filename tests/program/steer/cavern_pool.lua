-- A newcomer in the first pool of the caverns beyond the hall under the shaft: down the shaft, out of the
-- hall one way and into the first pool it comes over (steer/cavern_pool_way.lua). In the water it pushes
-- on for fifteen seconds, its key alone held, towards the side where rock overhangs the pool, as a
-- newcomer who has not found the way out does, and must keep its breath and stay in the water all the
-- while (the run fails the moment its lungs run empty), and it must come under that rock; then it gets
-- out as a player would, back the way it came (cavern_pool_get_out). Every step goes by what the player
-- meets: its place, its swimming and the cells around it, not by places worked out beforehand.
dofile( "data/scripts/scenario/cavern_pool_way.lua" )

-- The way out of the hall to the pool (cavern_pool_ways).
local WAY = cavern_pool_ways.west
-- How long the newcomer pushes on in the water, in frames.
local PUSHING_FRAMES = 900
-- How far over its feet the player looks for the rock that overhangs the pool: the pools leave two rows
-- of air over their water, so that rock lies higher over a swimmer's feet than its own height.
local LOOK_UP = 60

local check_breath = steer.swim.check_breath

local function under_rock( x, y )
	return steer.swim.under_rock( x, y, LOOK_UP )
end

function steer.run()
	local surface = cavern_pool_way( WAY, 2400 )
	local push = cavern_pool_rock_side( surface, LOOK_UP )
	local pushed = 0
	local dry = 0
	local under = 0
	-- The key alone, no hops: a hop in the water lifts a swimmer at the wall out over it, through the
	-- air the pools leave over their walls.
	steer.key_down( push )
	steer.wait_until( "fifteen seconds of pushing on in the water", PUSHING_FRAMES + 1, function()
		check_breath()
		local wet = cavern_pool_in_water()
		dry = wet and 0 or dry + 1
		if dry > 60 then
			error( string.format( "the player left the water while pushing on, at %.1f %.1f", steer.player_pos() ), 0 )
		end
		if wet and under_rock( steer.player_pos() ) then
			under = under + 1
		end
		pushed = pushed + 1
		return pushed > PUSHING_FRAMES
	end )
	steer.key_up( push )
	-- Most of the pushing goes on under the rock, or the run would not be testing breath there.
	if under < PUSHING_FRAMES / 2 then
		error( string.format( "the player came under the rock over the pool for only %d frames", under ), 0 )
	end
	local still_x, still_y = steer.player_pos()
	steer.log( string.format( "still breathing at %.1f %.1f, %d frames under the rock", still_x, still_y, under ) )
	steer.tap( "F2" )
	cavern_pool_get_out( -WAY.step, surface )
end
