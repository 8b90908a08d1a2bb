-- A newcomer in the caverns' first pool: west to the shaft, down it, and east with D held, hopping
-- where it stalls, until it comes over the opening in the corridor's floor with the pool's water below;
-- there it lets go and drops in. It keeps pushing east in the water for fifteen seconds, under the rock
-- that overhangs the pool, as a newcomer who has not found the way out does, and must keep its breath
-- and stay in the water all the while (the run fails the moment its lungs run empty), and it must come
-- under that rock; then it gets out as a player would, swimming back west and flying up (A and W) out
-- of the water and through the opening until a ledge lies ahead, then walking west until it stands on
-- dry ground. Every step goes by what the player meets: its place, its swimming and the cells around
-- it, not by places worked out beforehand.
dofile( "data/scripts/scenario/steer.lua" )

local SHAFT_X = 26
-- The shaft's foot: below it the player is in the caverns.
local SHAFT_FOOT_Y = 30
-- How long the newcomer pushes on in the water, in frames.
local PUSHING_FRAMES = 900
-- How far below its feet the player looks for the pool's water through an opening.
local LOOK_DOWN = 80
-- Frames of swimming in a row that tell water from a splash of a drop or two.
local IN_WATER = 10
-- How far over its feet the player looks for the rock that overhangs the pool: the pools leave two rows
-- of air over their water, so that rock lies higher over a swimmer's feet than its own height.
local LOOK_UP = 60
-- How far ahead (west) the player looks for a ledge to step onto as it flies up out of the pool.
local AHEAD = 6
-- The player's height, in cells, that a ledge must leave open over it.
local PLAYER_HEIGHT = 12

local swimming = steer.swim.swimming
local frames_swimming = steer.swim.frames_swimming
local frames_out_of_water = steer.swim.frames_out_of_water
local check_breath = steer.swim.check_breath

local function water_below( x, y )
	return steer.swim.water_below( x, y, LOOK_DOWN )
end

local function under_rock( x, y )
	return steer.swim.under_rock( x, y, LOOK_UP )
end

local function ledge_west( x, y )
	return steer.swim.ledge_west( x, y, AHEAD, PLAYER_HEIGHT )
end

function steer.run()
	steer.wait_for_standing_player()
	steer.walk_to( SHAFT_X, 4, 900 )
	steer.down_the_shaft( SHAFT_FOOT_Y, 900 )
	local surface = steer.walk_until( "D", "the player over the pool's water", 1800, function()
		return water_below( steer.player_pos() )
	end )
	local over_x, over_y = steer.player_pos()
	steer.log( string.format( "over the pool at %.1f %.1f, its water at %d", over_x, over_y, surface ) )
	steer.wait_until( "the player in the pool", 300, function()
		check_breath()
		return frames_swimming() > IN_WATER
	end )
	steer.log( string.format( "in the pool at %.1f %.1f", steer.player_pos() ) )
	local pushed = 0
	local dry = 0
	local under = 0
	steer.walk_until( "D", "fifteen seconds of pushing on in the water", PUSHING_FRAMES + 1, function()
		check_breath()
		dry = swimming() and 0 or dry + 1
		if dry > 60 then
			error( string.format( "the player left the water while pushing on, at %.1f %.1f", steer.player_pos() ), 0 )
		end
		if swimming() and under_rock( steer.player_pos() ) then
			under = under + 1
		end
		pushed = pushed + 1
		return pushed > PUSHING_FRAMES
	end )
	-- Most of the pushing goes on under the rock, or the run would not be testing breath there.
	if under < PUSHING_FRAMES / 2 then
		error( string.format( "the player came under the rock over the pool for only %d frames", under ), 0 )
	end
	local still_x, still_y = steer.player_pos()
	steer.log( string.format( "still breathing at %.1f %.1f, %d frames under the rock", still_x, still_y, under ) )
	steer.tap( "F2" )
	steer.key_down( "A" )
	steer.key_down( "W" )
	steer.wait_until( "the player flown up out of the pool", 900, function()
		check_breath()
		local x, y = steer.player_pos()
		return y < surface and frames_out_of_water() > 0 and ledge_west( x, y )
	end )
	steer.key_up( "W" )
	steer.walk_until( "A", "the player on dry ground", 900, function()
		check_breath()
		return steer.on_ground( steer.player() ) and frames_out_of_water() > 30
	end )
	steer.log( string.format( "out of the pool at %.1f %.1f", steer.player_pos() ) )
	steer.tap( "F2" )
end
