-- The wake-up intro of a new world, pictured at its beats as they come: a constellation of the night
-- sky, the player asleep, the player standing once the controls are its own; then D walks the player
-- east until it stands over the intro's torch stand in its niche under the ground, where a last
-- picture is taken.
dofile( "data/scripts/scenario/steer.lua" )

-- Logs the torch stand's place and turn; its x.
local function log_stand( stand, moment )
	local x, y, rotation = EntityGetTransform( stand )
	steer.log( string.format( "the torch stand %s at %.1f %.1f turned %.2f", moment, x, y, rotation ) )
	return x
end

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
	local stand_x = log_stand( stand, "as the walk starts" )
	local start_x = steer.player_pos()
	steer.log( string.format( "walking east from %.1f", start_x ) )
	-- D alone, until the player stands over the stand in its niche under the ground: nothing on the way
	-- stops a walker.
	steer.key_down( "D" )
	local last_x = start_x
	local still = 0
	local moved = false
	local limit = GameGetFrameNum() + 900
	while true do
		steer.frame()
		if GameGetFrameNum() > limit then
			error( "the walk east did not come over the torch stand within 900 frames", 0 )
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
		if x >= stand_x then
			break
		elseif still >= 30 then
			error( string.format( "the walk stopped at %.1f, before the torch stand", x ), 0 )
		end
	end
	steer.key_up( "D" )
	steer.wait( 20 )
	last_x = steer.player_pos()
	steer.log( string.format( "the walk stopped at %.1f", last_x ) )
	log_stand( stand, "where the walk stopped" )
	steer.tap( "F2" )
	steer.wait( 2 )
end
