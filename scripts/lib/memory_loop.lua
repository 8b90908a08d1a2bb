-- The steering of the long-session memory loop (scripts/memory-per-minute.sh): a live player for the
-- whole run, by the start, shooting bolts and bombs far ahead, whose blasts dig the hills there deeper
-- and deeper. The script that starts the game sets `memory_minutes` above this file.
--
-- The player walks a few steps east and west of where it first stood (short of the crate and the sign
-- beside it, whose wood its shots would set alight), hopping when held; a shot twice a second at a
-- point ahead and above, so that the bombs fly far before they burst, the bolt and the bomb in turns
-- of 10 s. What it meets decides the rest: a creature hunting it nearby is shot with the bolt; fire
-- within a few steps is walked away from, and nothing is shot while it burns there; a player that has
-- sunk into a hole, swims, is short of air or stands in something burning flies back up toward its
-- place; after a loss of hit points (logged with what it stood in) it throws no bomb for ten seconds.
-- At the end of every game minute a screenshot (F2) and a line with the player's state and where that
-- minute's bombs burst; a player lost fails the run.
dofile( "data/scripts/scenario/steer.lua" )

local minutes = memory_minutes or 5
local frames_a_minute = 3600
local reach = 8 -- how far east and west of its place the player walks: not as far as the props by it
local creature_range = 140

local home_x, home_y = 0, 0
local first_frame = 0
local last_hp = nil
local careful_until = 0
local last_shots = {}
local quiet_until = 0

local function hit_points()
	local player = steer.player()
	local model = player and EntityGetFirstComponent( player, "DamageModelComponent" )
	if model == nil then
		return nil, nil
	end
	return ComponentGetValueFloat( model, "hp" ), ComponentGetValueFloat( model, "max_hp" )
end

local function state_line( minute )
	local x, y = steer.player_pos()
	if x == nil then
		return string.format( "minute %d: the player is gone (%s)", minute, steer.state() )
	end
	local hp, max_hp = hit_points()
	return string.format( "minute %d: alive, hp %.2f of %.2f, at %.1f %.1f (its place %.1f %.1f)", minute,
		hp or 0, max_hp or 0, x, y, home_x, home_y )
end

-- The nearest creature hunting for players within range, or nil.
local function creature_near( x, y )
	for _, id in ipairs( steer.with_tag( "enemy", x, y ) ) do
		local ex, ey = EntityGetTransform( id )
		if math.abs( ex - x ) < creature_range and math.abs( ey - y ) < creature_range then
			return id, ex, ey
		end
		return nil
	end
	return nil
end

-- Whether the player is out of its place: sunk into a hole, in a liquid, in something burning, or
-- short of air.
local function in_trouble( x, y )
	if y > home_y + 10 or steer.swim.swimming() then
		return true
	end
	local model = EntityGetFirstComponent( steer.player(), "DamageModelComponent" )
	if ComponentGetValueFloat( model, "air_in_lungs" ) < ComponentGetValueFloat( model, "air_in_lungs_max" ) then
		return true
	end
	local _, burns = SteerCellAt( math.floor( x ), math.floor( y ) - 2 )
	return burns == true
end

-- Which side of the player fire is on, within a few steps: the sum of the burning cells' offsets
-- (fire, sparks, or anything alight), or nil where nothing burns.
local function fire_side( x, y )
	local fx, fy = math.floor( x ), math.floor( y )
	local side, found = 0, false
	for dy = -14, 3, 2 do
		for dx = -20, 20, 2 do
			local material, burns = SteerCellAt( fx + dx, fy + dy )
			if burns or material == "fire" or material == "spark" then
				side = side + ( dx == 0 and 1 or dx )
				found = true
			end
		end
	end
	return found and side or nil
end

-- What the player stands in as it is hurt, for the log: fire, the material touching it, air.
local function what_hurts( x, y, f )
	local model = EntityGetFirstComponent( steer.player(), "DamageModelComponent" )
	local parts = {}
	if ComponentGetValueBool( model, "mIsOnFire" ) then
		table.insert( parts, "on fire" )
	end
	if ComponentGetValueInt( model, "mLastMaterialDamageFrame" ) >= f - 1 then
		table.insert( parts, "hurt by a material" )
	end
	local fx, fy = math.floor( x ), math.floor( y )
	table.insert( parts, "at its feet " .. tostring( SteerCellAt( fx, fy + 1 ) ) .. ", at its chest "
		.. tostring( SteerCellAt( fx, fy - 5 ) ) )
	table.insert( parts, string.format( "air %.1f", ComponentGetValueFloat( model, "air_in_lungs" ) ) )
	local creature, cx, cy = nil, nil, nil
	for _, id in ipairs( steer.with_tag( "mortal", x, y ) ) do
		if id ~= steer.player() then
			creature = id
			cx, cy = EntityGetTransform( id )
			break
		end
	end
	if creature ~= nil then
		table.insert( parts, string.format( "nearest mortal %s at %.0f %.0f", EntityGetName( creature ), cx, cy ) )
	end
	return table.concat( parts, ", " )
end

-- The wand in hand: "Digit1" the bolt, "Digit2" the bomb.
local held = nil
local function hold( key )
	if held ~= key then
		steer.tap( key )
		held = key
	end
end

-- The left button held (a shot) or let go, sent only when it changes.
local pressed = false
local function trigger( down )
	if down ~= pressed then
		pressed = down
		if down then
			steer.mouse_down( "left" )
		else
			steer.mouse_up( "left" )
		end
	end
end

-- The bombs in flight (id: last place), and those that burst this minute.
local bombs_flying = {}
local bursts = {}
local function follow_bombs( bomb_in_hand )
	for id, place in pairs( bombs_flying ) do
		if steer.alive( id ) then
			place[1], place[2] = EntityGetTransform( id )
		else
			table.insert( bursts, place )
			bombs_flying[id] = nil
		end
	end
	-- A shot new since the last frame, with the bomb in hand, is a bomb.
	local shots = steer.shot_ids()
	if bomb_in_hand then
		for id, _ in pairs( shots ) do
			if not last_shots[id] then
				local bx, by = EntityGetTransform( id )
				bombs_flying[id] = { bx, by }
			end
		end
	end
	last_shots = shots
end

local function bursts_line()
	if #bursts == 0 then
		return "no bomb burst"
	end
	local sx, sy = 0, 0
	for _, place in ipairs( bursts ) do
		sx, sy = sx + place[1], sy + place[2]
	end
	return string.format( "%d bombs burst, about %.0f %.0f", #bursts, sx / #bursts, sy / #bursts )
end

-- One frame of the loop: where to walk, where to aim, whether to shoot.
local hop = nil
local heading = 1
local flying = false
local function frame( f )
	local x, y = steer.player_pos()
	if x == nil then
		error( "the player died at frame " .. GameGetFrameNum() .. " (" .. steer.state() .. ")", 0 )
	end
	follow_bombs( held == "Digit2" )
	local hp = hit_points()
	if last_hp ~= nil and hp < last_hp - 0.001 then
		if f >= quiet_until then
			steer.log( string.format( "the player lost %.2f hit points at %.1f %.1f (%s)", last_hp - hp, x, y,
				what_hurts( x, y, f ) ) )
			quiet_until = f + 60
		end
		careful_until = f + 600
	end
	last_hp = hp

	if in_trouble( x, y ) then
		-- Up and back to its place.
		steer.key_down( "W" )
		steer.key_up( x < home_x and "A" or "D" )
		steer.key_down( x < home_x and "D" or "A" )
		trigger( false )
		careful_until = math.max( careful_until, f + 300 )
		flying = true
		return
	elseif flying then
		steer.key_up( "W" )
		flying = false
	end
	-- Away from a fire, as far as it takes, and no shot that might feed it; otherwise to and fro about
	-- its place.
	local fire = fire_side( x, y )
	if fire ~= nil then
		heading = fire > 0 and -1 or 1
		careful_until = math.max( careful_until, f + 300 )
	elseif x > home_x + reach then
		heading = -1
	elseif x < home_x - reach then
		heading = 1
	end
	steer.key_up( heading > 0 and "A" or "D" )
	steer.key_down( heading > 0 and "D" or "A" )
	hop( x )
	if fire ~= nil then
		trigger( false )
		return
	end

	local creature = creature_near( x, y )
	if creature ~= nil then
		hold( "Digit1" )
		steer.aim_at_entity( creature, 0, -4 )
	else
		local bombs = f < careful_until and 1 or ( math.floor( ( f - first_frame ) / 600 ) % 2 )
		hold( bombs == 0 and "Digit2" or "Digit1" )
		steer.aim_at( x + 150, y - 50 )
	end
	if ( f - first_frame ) % 30 == 0 then
		trigger( true )
	elseif ( f - first_frame ) % 30 == 2 then
		trigger( false )
	end
end

function steer.run()
	steer.wait_for_standing_player()
	home_x, home_y = steer.player_pos()
	first_frame = GameGetFrameNum()
	steer.log( string.format( "the player stands at %.1f %.1f", home_x, home_y ) )
	hop = steer.hops_when_held()
	for minute = 1, minutes do
		local f = GameGetFrameNum()
		while f - first_frame < minute * frames_a_minute do
			frame( f )
			coroutine.yield()
			f = GameGetFrameNum()
		end
		trigger( false )
		steer.let_go()
		held = nil
		flying = false
		steer.aim( nil )
		steer.wait( 2 )
		steer.tap( "F2" )
		steer.log( state_line( minute ) .. "; " .. bursts_line() )
		bursts = {}
	end
end
