-- The steering of a scenario run: the run plays as a player would, deciding each press from what it
-- finds in the world as it stands (where the player and the things it looks for are, their health, the
-- game's state), never from frame numbers worked out beforehand.
--
-- A run's script loads this file and sets steer.run to a function of steps; each step waits inside for
-- what it looks for, a frame at a time, and gives up with an error after its limit of frames. The game
-- calls steer_frame() once a frame (the -steer option); the run is a coroutine resumed there. When the
-- run returns, "steer: done" is printed and the game is quit with Escape (the runs' tunable
-- ESC_QUITS_GAME); when a step fails or gives up, "steer: failed: <why>" is printed and the game quits
-- the same way, so the check of the run sees it at once.
steer = {}

local run_coroutine = nil
local finished = false
local escape_released = false
local held_keys = {}
local mouse_x, mouse_y = 0, 0
local aim_target = nil

local function send( record )
	if not SteerInput( record ) then
		error( "the game refused the input record '" .. record .. "'", 0 )
	end
end

function steer.log( text )
	print( "steer: " .. text .. " at frame " .. GameGetFrameNum() )
end

-- [SECTION] Time

-- One frame passes.
function steer.frame()
	coroutine.yield()
end

function steer.wait( frames )
	for i = 1, frames do
		coroutine.yield()
	end
end

-- Waits until condition() gives a true value, and returns it; gives up after `limit` frames, naming
-- `what`.
function steer.wait_until( what, limit, condition )
	for i = 0, limit do
		local found = condition()
		if found then
			return found
		end
		coroutine.yield()
	end
	error( "gave up waiting for " .. what .. " after " .. limit .. " frames", 0 )
end

-- [SECTION] Keys and the mouse

function steer.key_down( key )
	if not held_keys[key] then
		send( "kd " .. key )
		held_keys[key] = true
	end
end

function steer.key_up( key )
	if held_keys[key] then
		send( "ku " .. key )
		held_keys[key] = nil
	end
end

-- The key held for `frames` frames (1 by default), then let go.
function steer.tap( key, frames )
	steer.key_down( key )
	steer.wait( frames or 1 )
	steer.key_up( key )
	coroutine.yield()
end

-- The mouse to a place in the game's internal pixels (the screen); a world aim is dropped.
function steer.mouse_to( x, y )
	aim_target = nil
	mouse_x, mouse_y = x, y
	send( string.format( "mm %.2f %.2f", x, y ) )
end

function steer.mouse_down( button )
	send( string.format( "md %.2f %.2f %s", mouse_x, mouse_y, button or "left" ) )
end

function steer.mouse_up( button )
	send( string.format( "mu %.2f %.2f %s", mouse_x, mouse_y, button or "left" ) )
end

-- A click at a place of the screen (menus and the interface).
function steer.click( x, y, button )
	steer.mouse_to( x, y )
	coroutine.yield()
	steer.mouse_down( button )
	coroutine.yield()
	steer.mouse_up( button )
	coroutine.yield()
end

-- One turn of the wheel: "down" takes the next item, "up" the one before.
function steer.wheel( direction )
	local button = "wheel_" .. direction
	steer.mouse_down( button )
	coroutine.yield()
	steer.mouse_up( button )
	coroutine.yield()
end

-- The mouse follows a place of the world each frame, as the camera moves: target() gives its x and y
-- (nil, nil keeps the last aim). Without a target, the aim stops following.
function steer.aim( target )
	aim_target = target
	steer.refresh_aim()
end

-- The mouse on a fixed place of the world (it follows as the camera moves).
function steer.aim_at( x, y )
	steer.aim( function() return x, y end )
end

-- The mouse on an entity's place each frame, while it lives.
function steer.aim_at_entity( id, dx, dy )
	steer.aim( function()
		if not steer.alive( id ) then
			return nil, nil
		end
		local x, y = EntityGetTransform( id )
		return x + ( dx or 0 ), y + ( dy or 0 )
	end )
end

-- The aim of a lob from (x0, y0) that comes down at (x, y): a shot of `speed` pixels a second under
-- `gravity` (pixels a second squared, down), the high arc with `high`. Returns a world point along the
-- launch direction, or nil when the target is out of reach.
function steer.lob( x0, y0, x, y, speed, gravity, high )
	local dx = x - x0
	local rise = y0 - y
	local distance = math.abs( dx )
	local v2 = speed * speed
	local root = v2 * v2 - gravity * ( gravity * distance * distance + 2 * rise * v2 )
	if root < 0 or distance < 1 then
		return nil, nil
	end
	local tangent = ( v2 + ( high and 1 or -1 ) * math.sqrt( root ) ) / ( gravity * distance )
	local side = dx < 0 and -1 or 1
	return x0 + side * 50, y0 - 50 * tangent
end

function steer.refresh_aim()
	if aim_target == nil then
		return
	end
	local x, y = aim_target()
	if x ~= nil then
		mouse_x, mouse_y = SteerScreenOf( x, y )
		send( string.format( "mm %.2f %.2f", mouse_x, mouse_y ) )
	end
end

-- [SECTION] The world

function steer.state()
	return SteerGameState()
end

function steer.alive( id )
	return id ~= nil and id ~= 0 and EntityGetIsAlive( id )
end

-- The player's entity, or nil (before it is placed, and once it died).
function steer.player()
	local players = EntityGetWithTag( "player_unit" )
	if players ~= nil and #players > 0 then
		return players[1]
	end
	return nil
end

function steer.player_pos()
	local player = steer.player()
	if player == nil then
		return nil, nil
	end
	local x, y = EntityGetTransform( player )
	return x, y
end

-- Waits until the game plays with a player in the world; returns the player.
function steer.wait_for_player( limit )
	return steer.wait_until( "the player", limit or 1200, function()
		return steer.state() == "playing" and steer.player()
	end )
end

-- The entities with the tag, nearest the point first.
function steer.with_tag( tag, x, y )
	local found = EntityGetWithTag( tag ) or {}
	if x ~= nil then
		local function distance( id )
			local ex, ey = EntityGetTransform( id )
			return ( ex - x ) ^ 2 + ( ey - y ) ^ 2
		end
		table.sort( found, function( a, b ) return distance( a ) < distance( b ) end )
	end
	return found
end

-- The image files an entity is drawn or shaped from (its sprites' and its body images'), joined by
-- spaces: entities placed by a scene file keep no name of their own, but their look tells them apart.
function steer.images_of( id )
	local images = {}
	for _, kind in ipairs( { "SpriteComponent", "PhysicsImageShapeComponent" } ) do
		for _, component in ipairs( EntityGetComponent( id, kind ) or {} ) do
			table.insert( images, ComponentGetValue( component, "image_file" ) or "" )
		end
	end
	return table.concat( images, " " )
end

-- The entity with the tag nearest the point that is drawn from an image whose path holds `image_part`
-- ("explosive_barrel", "target_dummy.png"), or nil.
function steer.nearest_looking( tag, image_part, x, y )
	for _, id in ipairs( steer.with_tag( tag, x, y ) ) do
		if string.find( steer.images_of( id ), image_part, 1, true ) then
			return id
		end
	end
	return nil
end

-- Every entity with the tag drawn from an image whose path holds `image_part`, nearest the point first.
function steer.all_looking( tag, image_part, x, y )
	local found = {}
	for _, id in ipairs( steer.with_tag( tag, x, y ) ) do
		if string.find( steer.images_of( id ), image_part, 1, true ) then
			table.insert( found, id )
		end
	end
	return found
end

-- The entity with the tag nearest the point whose name is `name`, or nil.
function steer.nearest_named( tag, name, x, y )
	for _, id in ipairs( steer.with_tag( tag, x, y ) ) do
		if EntityGetName( id ) == name then
			return id
		end
	end
	return nil
end

-- An entity's hit points (its first damage model's), or nil.
function steer.health( id )
	if not steer.alive( id ) then
		return nil
	end
	local model = EntityGetFirstComponent( id, "DamageModelComponent" )
	if model == nil then
		return nil
	end
	return ComponentGetValueFloat( model, "hp" )
end

-- [SECTION] Walking

-- The player walks to world x: A or D held until it is within `within` pixels (4 by default), with a
-- hop (W) whenever it has not moved for a few frames, as a player hops over a step. Gives up after
-- `limit` frames (600 by default). Returns the player's x.
function steer.walk_to( x, within, limit )
	within = within or 4
	limit = limit or 600
	local last_x = nil
	local still = 0
	local hop = 0
	for i = 0, limit do
		local px = steer.player_pos()
		if px == nil then
			error( "the player is gone while walking to x " .. x, 0 )
		end
		if math.abs( px - x ) <= within then
			steer.key_up( "A" )
			steer.key_up( "D" )
			steer.key_up( "W" )
			return px
		end
		if px < x then
			steer.key_up( "A" )
			steer.key_down( "D" )
		else
			steer.key_up( "D" )
			steer.key_down( "A" )
		end
		if last_x ~= nil and math.abs( px - last_x ) < 0.2 then
			still = still + 1
		else
			still = 0
		end
		last_x = px
		if hop > 0 then
			hop = hop - 1
			if hop == 0 then
				steer.key_up( "W" )
			end
		elseif still >= 6 then
			steer.key_down( "W" )
			hop = 12
			still = 0
		end
		coroutine.yield()
	end
	steer.key_up( "A" )
	steer.key_up( "D" )
	steer.key_up( "W" )
	error( "gave up walking to x " .. x .. " after " .. limit .. " frames", 0 )
end

-- Every held key and button let go.
function steer.let_go()
	for key, _ in pairs( held_keys ) do
		send( "ku " .. key )
	end
	held_keys = {}
end

-- [SECTION] The frame

local function finish( text )
	finished = true
	aim_target = nil
	steer.log( text )
	steer.let_go()
	send( "kd Escape" )
end

function steer_frame()
	if finished then
		-- Escape's key up, a frame after its key down; the game quits on it.
		if not escape_released then
			escape_released = true
			SteerInput( "ku Escape" )
		end
		return
	end
	if run_coroutine == nil then
		if type( steer.run ) ~= "function" then
			finished = true
			print( "steer: failed: the script sets no steer.run" )
			return
		end
		run_coroutine = coroutine.create( steer.run )
	end
	steer.refresh_aim()
	local ok, problem = coroutine.resume( run_coroutine )
	if not ok then
		finish( "failed: " .. tostring( problem ) )
	elseif coroutine.status( run_coroutine ) == "dead" then
		finish( "done" )
	end
end
