-- The first minutes, the fight: from the plate east through the opened gate, with a hop over the
-- tripwire beyond it, on east until the cave brute that waits two chunks east of the start's comes at
-- the player; there the player stands, hopping now and then, until the brute has clubbed it to death
-- (a brute that keeps away ten seconds, gone after a grazer, the player goes after, hopping where held
-- up). A brute held off by something between (a body lying between them, or no blow for a while though
-- it stands near) the player deals with as a player would: it kicks the body off, and failing that hops
-- over towards the brute. On the game-over screen the next button shows the statistics page, whose New
-- game (above Quit) restarts the program. A screenshot (F2) at each step.
dofile( "data/scripts/scenario/steer.lua" )

-- The buttons of the game-over screen and of its statistics page, in the shipped window.
local NEXT_BUTTON_X, NEXT_BUTTON_Y = 639, 305
local NEW_GAME_X, NEW_GAME_Y = 639, 465

-- How near the brute comes to count as beside the player, how long the walk east may take to meet it,
-- how long it may keep away before the player goes after it, and how long the fight may last.
local BESIDE = 40
local WALK_FRAMES = 3600
local AWAY_FRAMES = 600
local FIGHT_FRAMES = 7200
-- How long a brute near the player may land no blow before the player takes it as held off, how long
-- the player waits on a held-off brute before dealing with it, and how near a body's centre must be to
-- kick it (a crate is 20 pixels wide; the kick reaches a few pixels ahead of the player).
local NO_BLOW_FRAMES = 480
local HELD_FRAMES = 90
local KICK_REACH = 14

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

-- A body (a prop with a rigid body: a crate, a barrel) lying between the player at (x, y) and the brute
-- at (bx, by), nearest the player first, or nil.
local function body_between( x, y, bx, by )
	local low, high = math.min( x, bx ), math.max( x, bx )
	for _, id in ipairs( steer.with_tag( "prop", x, y ) ) do
		if EntityGetFirstComponent( id, "PhysicsBodyComponent" ) ~= nil then
			local cx, cy = EntityGetTransform( id )
			if cx > low and cx < high and math.abs( cy - ( y + by ) / 2 ) < 24 then
				return id
			end
		end
	end
	return nil
end

-- The steps the player takes on a brute held off beyond something: to the body between and a kick at it
-- (twice at the most), then a hop over towards the brute. Each call gives the next step: the key to
-- hold, for how many frames, and whether with a hop (W); the fight loop lets them go.
local function dealer()
	local kicks = 0
	return function( x, y, bx, by )
		local body = body_between( x, y, bx, by )
		local towards = bx < x and "A" or "D"
		if body ~= nil and kicks < 2 then
			local cx = EntityGetTransform( body )
			if math.abs( cx - x ) > KICK_REACH then
				return towards, 8, false
			end
			kicks = kicks + 1
			steer.aim_at_entity( body )
			steer.log( string.format( "kicking body %d off from between the player and the brute", body ) )
			return "F", 2, false
		end
		steer.log( string.format( "hopping over towards the brute at %.1f %.1f from %.1f %.1f", bx, by, x, y ) )
		return towards, 24, true
	end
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

	-- The fight, a frame at a time until the player is dead: standing while the brute is beside it and
	-- can reach it, dealing with what holds it off, and, when the brute has kept away for ten seconds,
	-- after it. A hop and a screenshot every five seconds.
	local away, held, last_blow = 0, 0, 0
	local hp = steer.health( player )
	local deal = dealer()
	-- Going after the brute the player hops where held up (a step, a body in the way).
	local chase_hop = steer.hops_when_held()
	local step_key, step_end = nil, 0
	for frame = 1, FIGHT_FRAMES do
		x, y = steer.player_pos()
		if x == nil then
			break
		end
		if not steer.alive( brute ) then
			error( "the cave brute died before the player", 0 )
		end
		local now = steer.health( steer.player() )
		if now ~= nil and hp ~= nil and now < hp then
			last_blow = frame
		end
		hp = now
		local bx, by = EntityGetTransform( brute )
		local distance = math.sqrt( ( bx - x ) ^ 2 + ( by - y ) ^ 2 )
		if step_key ~= nil then
			if frame >= step_end then
				steer.key_up( step_key )
				steer.key_up( "W" )
				step_key = nil
			end
		elseif distance <= BESIDE then
			if away > AWAY_FRAMES then
				steer.key_up( "W" )
				chase_hop = steer.hops_when_held()
			end
			away = 0
			steer.key_up( "A" )
			steer.key_up( "D" )
			if body_between( x, y, bx, by ) ~= nil or frame - last_blow > NO_BLOW_FRAMES then
				held = held + 1
			else
				held = 0
			end
			if held >= HELD_FRAMES then
				held = 0
				last_blow = frame
				local key, frames, hop = deal( x, y, bx, by )
				steer.key_down( key )
				if hop then
					steer.key_down( "W" )
				end
				step_key, step_end = key, frame + frames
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
				chase_hop( x )
			end
		end
		if frame % 300 == 0 then
			steer.key_down( "F2" )
			if step_key == nil then
				steer.key_down( "W" )
			end
		elseif frame % 300 == 1 then
			steer.key_up( "F2" )
		elseif frame % 300 == 10 and step_key == nil then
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
