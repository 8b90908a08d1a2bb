-- The wake-up intro of a new world, pictured at its beats as they come: a constellation of the night
-- sky, the player asleep, the player standing once the controls are its own; then D walks the player
-- east (the jetpack, from a run-up, over the intro's torch stand) until it stands against what lies
-- beyond, the yard's barrels, where a last picture is taken.
dofile( "data/scripts/scenario/steer.lua" )

-- The animation the player's character sprite shows, or nil.
local function player_animation()
	local player = steer.player()
	if player == nil then
		return nil
	end
	for _, sprite in ipairs( EntityGetComponent( player, "SpriteComponent" ) or {} ) do
		if string.find( ComponentGetValue( sprite, "image_file" ) or "", "player_sprite", 1, true ) then
			return ComponentGetValue( sprite, "rect_animation" )
		end
	end
	return nil
end

local function controls_enabled()
	local player = steer.player()
	local controls = player and EntityGetFirstComponent( player, "ControlsComponent" )
	return controls ~= nil and ComponentGetValueBool( controls, "enabled" )
end

function steer.run()
	steer.wait_until( "the intro", 300, function() return steer.state() == "intro" end )
	-- The first figure fades in over its beats; the second shows at full strength from its start.
	steer.wait_until( "the second constellation", 1500, function()
		return steer.nearest_named( "intro", "constellation01" )
	end )
	steer.wait( 20 )
	steer.log( "constellation pictured" )
	steer.tap( "F2" )

	steer.wait_until( "the player asleep", 3000, function() return player_animation() == "intro_sleep" end )
	steer.wait( 20 )
	steer.log( "asleep pictured" )
	steer.tap( "F2" )

	steer.wait_until( "the controls handed over", 900, function()
		return steer.state() == "playing" and controls_enabled()
	end )
	steer.log( "standing pictured, animation " .. tostring( player_animation() ) )
	steer.tap( "F2" )

	local stand = steer.nearest_named( "prop", "physics_torch_stand_intro" )
	if stand == nil then
		error( "no torch stand in the world", 0 )
	end
	local stand_x, stand_y = EntityGetTransform( stand )
	-- The stand's picture, 26 pixels tall, is centred on its place.
	local stand_top = stand_y - 13
	local start_x = steer.player_pos()
	steer.log( string.format( "walking east from %.1f, the torch stand at %.1f", start_x, stand_x ) )
	-- D held; the jetpack from a run-up before the stand (its bowl overhangs the pole: a player that
	-- rises from against the pole is caught under it) until the player's feet are above the bowl, so that
	-- it drops just beyond; stopped beyond it, the walk is over.
	steer.key_down( "D" )
	local last_x = start_x
	local still = 0
	local moved = false
	local flying = 0
	local flown = false
	local limit = GameGetFrameNum() + 900
	while true do
		steer.frame()
		if GameGetFrameNum() > limit then
			error( "the walk east did not come to a stop within 900 frames", 0 )
		end
		local x = steer.player_pos()
		if x == nil then
			error( "the player is gone while walking", 0 )
		end
		-- Still counts only once the walk is under way: the first frames of D only start it.
		if math.abs( x - last_x ) < 0.2 then
			still = moved and still + 1 or 0
		else
			moved = true
			still = 0
		end
		last_x = x
		if flying > 0 then
			flying = flying + 1
			local _, y = steer.player_pos()
			if x > stand_x + 6 or y < stand_top - 3 then
				steer.key_up( "W" )
				steer.log( string.format( "over the torch stand after %d frames of the jetpack, at %.1f %.1f",
					flying, x, y ) )
				flying = 0
				flown = true
				still = 0
			elseif flying > 120 then
				error( "two seconds of the jetpack did not take the player over the torch stand", 0 )
			end
		elseif not flown and x >= stand_x - 27 then
			steer.key_down( "W" )
			flying = 1
		elseif flown and still >= 30 then
			break
		elseif still >= 30 then
			error( string.format( "the walk stopped at %.1f, before the torch stand", x ), 0 )
		end
	end
	steer.log( string.format( "the walk stopped at %.1f", last_x ) )
	steer.tap( "F2" )
	steer.key_up( "D" )
	steer.wait( 2 )
end
