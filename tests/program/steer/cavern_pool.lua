-- A newcomer in the caverns' first pool: west to the shaft, down it, and east with D held, hopping
-- where it stalls, until it falls into the pool there. It keeps pushing east in the water for fifteen
-- seconds, as a newcomer who has not found the way out does, and must keep its breath all the while
-- (the run fails the moment its lungs run empty); then it gets out as a player would, swimming back
-- west and flying up (A and W) over the bank it fell from, then walking west until it stands on dry
-- ground.
dofile( "data/scripts/scenario/steer.lua" )

local SHAFT_X = 26
-- The shaft's foot: below it the player is in the caverns.
local SHAFT_FOOT_Y = 30
-- How long the newcomer pushes on in the water, in frames.
local PUSHING_FRAMES = 900
-- How far above the water it flies before it walks on: the height of the bank it fell from.
local CLIMB = 70

local function component( name )
	return EntityGetFirstComponent( steer.player(), name )
end

local function swimming()
	local platforming = steer.player() and component( "CharacterPlatformingComponent" )
	return platforming ~= nil and ComponentGetValueInt( platforming, "mFramesSwimming" ) > 0
end

local function frames_out_of_water()
	return ComponentGetValueInt( component( "CharacterPlatformingComponent" ), "mFramesNotSwimming" )
end

-- Fails the run when the player's lungs have run empty (drowning damage starts at 0.2).
local function check_breath()
	if steer.player() == nil then
		error( "the player died in the pool", 0 )
	end
	local air = ComponentGetValueFloat( component( "DamageModelComponent" ), "air_in_lungs" )
	if air <= 0.2 then
		error( string.format( "the player's lungs ran empty in the pool at %.1f %.1f", steer.player_pos() ), 0 )
	end
end

function steer.run()
	steer.wait_for_standing_player()
	steer.walk_to( SHAFT_X, 4, 900 )
	steer.wait_until( "the player down the shaft", 600, function()
		local _, y = steer.player_pos()
		return y ~= nil and y > SHAFT_FOOT_Y
	end )
	steer.walk_until( "D", "the player in the pool", 1800, swimming )
	steer.log( string.format( "in the pool at %.1f %.1f", steer.player_pos() ) )
	local pushed = 0
	steer.walk_until( "D", "fifteen seconds of pushing on in the water", PUSHING_FRAMES + 1, function()
		check_breath()
		pushed = pushed + 1
		return pushed > PUSHING_FRAMES
	end )
	steer.log( string.format( "still breathing at %.1f %.1f", steer.player_pos() ) )
	local _, water_y = steer.player_pos()
	steer.key_down( "A" )
	steer.key_down( "W" )
	steer.wait_until( "the player flown up out of the pool", 600, function()
		check_breath()
		local _, y = steer.player_pos()
		return y < water_y - CLIMB and frames_out_of_water() > 0
	end )
	steer.key_up( "W" )
	steer.walk_until( "A", "the player on dry ground", 900, function()
		check_breath()
		return steer.on_ground( steer.player() ) and frames_out_of_water() > 30
	end )
	steer.log( string.format( "out of the pool at %.1f %.1f", steer.player_pos() ) )
end
