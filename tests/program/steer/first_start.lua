-- A first start played as a newcomer would play it: from the game's first frame, over the title movie
-- and the wake-up intro, the keys and buttons a player tries to get on (Return, space, the left button,
-- F and E) are pressed in turn; first_start_idle.lua sets `first_start_presses` false first and loads
-- this file, and then nothing is pressed. Either way the controls come when the intro hands them over;
-- the frame of the hand-over is logged.
dofile( "data/scripts/scenario/steer.lua" )

if first_start_presses == nil then
	first_start_presses = true
end

local keys = { "Return", "Space", "F", "E" }

local function controls_enabled()
	local player = steer.player()
	local controls = player and EntityGetFirstComponent( player, "ControlsComponent" )
	return controls ~= nil and ComponentGetValueBool( controls, "enabled" )
end

local function in_control()
	return steer.state() == "playing" and controls_enabled()
end

-- One round of the keys and a click in the middle of the screen; stops early once in control.
local function press_round()
	for _, key in ipairs( keys ) do
		if in_control() then
			return
		end
		steer.tap( key, 2 )
		steer.wait( 8 )
	end
	if not in_control() then
		steer.click( 213, 121 )
		steer.wait( 8 )
	end
end

function steer.run()
	steer.wait_until( "the game's first frame", 60, function() return steer.state() ~= "loading" end )
	local first = GameGetFrameNum()
	steer.log( "the first frame of the game, state " .. steer.state() )
	local limit = first + 6000
	local rounds = 0
	while not in_control() do
		if GameGetFrameNum() > limit then
			error( "no control within 6000 frames of the first", 0 )
		end
		if first_start_presses then
			press_round()
			rounds = rounds + 1
			steer.log( "pressed round " .. rounds .. ", state " .. steer.state() )
		else
			steer.frame()
		end
	end
	steer.log( string.format( "in control %d frames after the first frame of the game", GameGetFrameNum() - first ) )
end
