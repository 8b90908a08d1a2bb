-- The first minutes, the fight: from the plate east through the opened gate, with a hop over the
-- tripwire beyond it, past the dip to 12 pixels west of the chunk's crate (within the kick's reach of
-- its cells); there the player waits, hopping now and then, for the cave brute, kicks the crate off
-- east should it hold the brute off beyond it a while, and stands until the brute has clubbed it to
-- death (a brute that keeps away ten seconds, gone after a grazer, the player goes after). On the
-- game-over screen the next button shows the statistics page, whose New game (above Quit) restarts
-- the program. A screenshot (F2) at each step.
dofile( "data/scripts/scenario/steer.lua" )

-- The buttons of the game-over screen and of its statistics page, in the shipped window.
local NEXT_BUTTON_X, NEXT_BUTTON_Y = 639, 305
local NEW_GAME_X, NEW_GAME_Y = 639, 465

-- How near the brute comes to count as beside the player, and how long the crate holds it off beyond
-- itself before the kick.
local BESIDE = 40
local BESIDE_FRAMES = 120
-- How long the brute may keep away before the player goes after it, and how long the fight may last.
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

-- The nearest crate east of the point, or nil.
local function crate_east_of( x, y )
	for _, id in ipairs( steer.with_tag( "prop", x, y ) ) do
		if EntityGetName( id ) == "crate" and EntityGetTransform( id ) > x then
			return id
		end
	end
	return nil
end

function steer.run()
	local player = steer.wait_for_standing_player()
	local x, y = steer.player_pos()
	-- The props east of the plate come into the world with their chunk, a little after the player, and
	-- the crate settles on the ground: the walk starts once it lies still.
	local wire = steer.wait_until( "the tripwire by the gate", 600, function()
		return steer.nearest_named( "prop", "tripwire", x, y )
	end )
	local crate = steer.wait_until( "a crate east of the player", 600, function()
		return crate_east_of( x, y )
	end )
	local crate_x, crate_y = EntityGetTransform( crate )
	local still = 0
	steer.wait_until( "the crate to lie still", 600, function()
		local nx, ny = EntityGetTransform( crate )
		still = ( math.abs( nx - crate_x ) < 0.1 and math.abs( ny - crate_y ) < 0.1 ) and still + 1 or 0
		crate_x, crate_y = nx, ny
		return still >= 20
	end )
	local wire_x = EntityGetTransform( wire )
	steer.log( string.format( "player at %.1f %.1f, tripwire at %.1f, crate %d at %.1f %.1f", x, y, wire_x,
		crate, crate_x, crate_y ) )
	steer.hop_over( wire_x, 12, 18 )
	steer.key_up( "D" )
	steer.tap( "F2" )

	for attempt = 1, 3 do
		steer.walk_to( crate_x - 12, 3, 900 )
		steer.wait_until_settled( player, 10, 300 )
		crate_x = EntityGetTransform( crate )
		x, y = steer.player_pos()
		if math.abs( crate_x - 12 - x ) <= 4 then
			break
		end
	end
	steer.log( string.format( "by the crate: player at %.1f %.1f, crate at %.1f", x, y, crate_x ) )
	steer.aim_at_entity( crate )

	-- The brute of the low ground, nearest the crate.
	local brute = steer.wait_until( "the cave brute", 600, function()
		return steer.nearest_named( "enemy", "cave_brute", crate_x, y )
	end )
	steer.log( "the cave brute is " .. brute )

	-- The fight, a frame at a time until the player is dead: standing while the brute is beside it, the
	-- crate kicked off east once it has held the brute off beyond it a while, and, when the brute has
	-- kept away for ten seconds, after it. A hop and a screenshot every five seconds.
	local held, away, kick_at = 0, 0, nil
	local met = false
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
			if not met then
				met = true
				steer.log( string.format( "the cave brute beside the player at %.1f %.1f", x, y ) )
			end
			away = 0
			steer.key_up( "A" )
			steer.key_up( "D" )
			local cx = steer.alive( crate ) and EntityGetTransform( crate ) or nil
			if cx ~= nil and math.abs( cx - x ) < 20 and ( cx - x ) * ( bx - cx ) > 0 then
				held = held + 1
			else
				held = 0
			end
			if held == BESIDE_FRAMES and kick_at == nil then
				steer.key_down( "F" )
				kick_at = frame
				steer.log( "kicking the crate off from between the player and the brute" )
			end
		else
			held = 0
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
		if kick_at ~= nil and frame == kick_at + 2 then
			steer.key_up( "F" )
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
		error( "the player still lives after " .. FIGHT_FRAMES .. " frames by the crate", 0 )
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
