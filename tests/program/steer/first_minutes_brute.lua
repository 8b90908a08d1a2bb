-- The first minutes, the fight: from the plate east through the opened gate, with a hop over the
-- tripwire beyond it, on east until the cave brute that waits two chunks east of the start's comes at
-- the player; there the player stands, hopping now and then, until the brute has clubbed it to death
-- (a brute that keeps away ten seconds, gone after a grazer, the player goes after). On the
-- game-over screen the next button shows the statistics page, whose New game (above Quit) restarts
-- the program. A screenshot (F2) at each step.
dofile( "data/scripts/scenario/steer.lua" )

-- The buttons of the game-over screen and of its statistics page, in the shipped window.
local NEXT_BUTTON_X, NEXT_BUTTON_Y = 639, 305
local NEW_GAME_X, NEW_GAME_Y = 639, 465

-- How near the brute comes to count as beside the player, how long the walk east may take to meet it,
-- how long it may keep away before the player goes after it, and how long the fight may last.
local BESIDE = 40
local WALK_FRAMES = 3600
local AWAY_FRAMES = 600
local FIGHT_FRAMES = 4800

local function press_button( x, y )
	steer.mouse_to( x, y )
	steer.wait( 5 )
	steer.mouse_down( "left" )
	steer.wait( 2 )
	steer.mouse_up( "left" )
	steer.frame()
end

-- The cave brute nearest the player within `reach` pixels of it, or nil.
local function brute_near( reach )
	local x, y = steer.player_pos()
	if x == nil then
		return nil
	end
	local brute = steer.nearest_named( "enemy", "cave_brute", x, y )
	if brute == nil then
		return nil
	end
	local bx, by = EntityGetTransform( brute )
	return math.sqrt( ( bx - x ) ^ 2 + ( by - y ) ^ 2 ) <= reach and brute or nil
end

function steer.run()
	local player = steer.wait_for_standing_player()
	local x, y = steer.player_pos()
	-- The props east of the plate come into the world with their chunk, a little after the player.
	local wire = steer.wait_until( "the tripwire by the gate", 600, function()
		return steer.nearest_named( "prop", "tripwire", x, y )
	end )
	local wire_x = EntityGetTransform( wire )
	steer.log( string.format( "player at %.1f %.1f, tripwire at %.1f", x, y, wire_x ) )
	steer.hop_over( wire_x, 12, 18 )
	steer.key_up( "D" )
	steer.tap( "F2" )

	-- On east, hopping where held up, until the brute of the hills two chunks east comes at the player.
	local brute = steer.walk_until( "D", "the cave brute beside the player", WALK_FRAMES, function()
		return brute_near( BESIDE )
	end )
	x, y = steer.player_pos()
	steer.log( string.format( "the cave brute %d beside the player at %.1f %.1f", brute, x, y ) )
	steer.tap( "F2" )

	-- The fight, a frame at a time until the player is dead: standing while the brute is beside it, and,
	-- when the brute has kept away for ten seconds, after it. A hop and a screenshot every five seconds.
	local away = 0
	for frame = 1, FIGHT_FRAMES do
		x, y = steer.player_pos()
		if x == nil then
			break
		end
		if not steer.alive( brute ) then
			error( "the cave brute died before the player", 0 )
		end
		local bx, by = EntityGetTransform( brute )
		local distance = math.sqrt( ( bx - x ) ^ 2 + ( by - y ) ^ 2 )
		if distance <= BESIDE then
			away = 0
			steer.key_up( "A" )
			steer.key_up( "D" )
		else
			away = away + 1
			if away > AWAY_FRAMES then
				if bx < x then
					steer.key_up( "D" )
					steer.key_down( "A" )
				else
					steer.key_up( "A" )
					steer.key_down( "D" )
				end
			end
		end
		if frame % 300 == 0 then
			steer.key_down( "F2" )
			steer.key_down( "W" )
		elseif frame % 300 == 1 then
			steer.key_up( "F2" )
		elseif frame % 300 == 10 then
			steer.key_up( "W" )
		end
		steer.frame()
	end
	if steer.player() ~= nil then
		error( "the player still lives after " .. FIGHT_FRAMES .. " frames beside the brute", 0 )
	end
	steer.log( "the player is dead" )
	steer.let_go()
	steer.aim( nil )

	steer.wait_until( "the game-over screen", 600, function()
		return steer.state() == "game_over"
	end )
	steer.log( "the game is over" )
	steer.wait( 50 )
	steer.tap( "F2" )
	press_button( NEXT_BUTTON_X, NEXT_BUTTON_Y )
	steer.wait( 45 )
	steer.tap( "F2" )
	steer.wait( 45 )
	steer.log( "clicking New game" )
	press_button( NEW_GAME_X, NEW_GAME_Y )
	-- New game restarts the program: this game ends here, and the steering with it.
	steer.wait_until( "the restart after New game", 600, function()
		return false
	end )
end
