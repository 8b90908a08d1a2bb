-- Out of the burning oil pit: the player, set down over the pit, falls in; once it stands in the pit
-- and, when it can catch fire, burns (a picture, F2, then) it jumps out east (W held a third of a
-- second) and runs on (a picture on the way) until it is 45 pixels east of where it was set down.
dofile( "data/scripts/scenario/steer.lua" )

function steer.run()
	local player = steer.wait_for_player()
	local x0 = steer.player_pos()
	local model = EntityGetFirstComponent( player, "DamageModelComponent" )
	local can_burn = ComponentGetValueFloat( model, "fire_probability_of_ignition" ) > 0
	local function burning()
		return GameGetGameEffect( player, "ON_FIRE" ) ~= 0
	end
	steer.wait_until( "the player standing in the pit, on fire if it can burn", 120, function()
		return steer.on_ground( player ) and ( burning() or not can_burn )
	end )
	if can_burn then
		steer.log( "on fire" )
		steer.tap( "F2" )
	end
	steer.log( "jumping out" )
	steer.key_down( "D" )
	steer.key_down( "W" )
	steer.wait( 20 )
	steer.key_up( "W" )
	steer.wait( 20 )
	steer.tap( "F2" )
	-- No hop on the way: one as it wades out would start the measured run from the air.
	steer.wait_until( "the player 45 pixels east of where it was set down", 240, function()
		local x = steer.player_pos()
		return x ~= nil and x > x0 + 45
	end )
	steer.key_up( "D" )
	steer.log( "out and away" )
	steer.wait( 10 )
end
