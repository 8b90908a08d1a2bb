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

-- A walker's hops: W held for 12 frames whenever the player has not moved for 6, as a player hops
-- over a step. The function it gives takes the player's x once a frame; a steering script walking in
-- a loop of its own hops with it as walk_to does.
function steer.hops_when_held()
	local last_x = nil
	local still = 0
	local hop = 0
	return function( px )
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
	end
end

-- The player walks to world x: A or D held until it is within `within` pixels (4 by default), with a
-- hop (W) whenever it has not moved for a few frames, as a player hops over a step. Gives up after
-- `limit` frames (600 by default). Returns the player's x.
function steer.walk_to( x, within, limit )
	within = within or 4
	limit = limit or 600
	local hop = steer.hops_when_held()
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
		hop( px )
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

-- Until the player has burned to death in a pool of lava whose middle is at world x `middle` (the
-- scenarios' pool, 190 to 230, by default): the burst of the fall may throw a player out onto the rim
-- with less than a hit point, and the hill's soil sliding in may cover the lava under it for a while, so
-- a player standing out of the lava walks back into its middle, as one who means to end the run there
-- would. Gives up after `limit` frames (3600 by default).
function steer.die_in_the_lava( middle, limit )
	middle = middle or 210
	local hop = steer.hops_when_held()
	steer.wait_until( "the player's death in the lava", limit or 3600, function()
		local x, y = steer.player_pos()
		if x == nil then
			steer.let_go()
			return true
		end
		local fx, fy = math.floor( x ), math.floor( y )
		if SteerCellAt( fx, fy ) == "lava" or SteerCellAt( fx, fy + 2 ) == "lava" or math.abs( x - middle ) <= 3 then
			steer.let_go()
		else
			steer.key_up( x < middle and "A" or "D" )
			steer.key_down( x < middle and "D" or "A" )
			hop( x )
		end
		return false
	end )
end

-- Whether the entity's character stands on the ground (false for one gone or without a character).
function steer.on_ground( id )
	local data = steer.alive( id ) and EntityGetFirstComponent( id, "CharacterDataComponent" )
	return data ~= nil and data ~= false and ComponentGetValueBool( data, "is_on_ground" )
end

-- Waits until the game plays with the player standing on the ground; returns the player.
function steer.wait_for_standing_player( limit )
	return steer.wait_until( "the player on the ground", limit or 1200, function()
		local player = steer.state() == "playing" and steer.player()
		return player and steer.on_ground( player ) and player
	end )
end

-- Waits until the entity has stood on the ground for `frames` frames in a row (10 by default).
function steer.wait_until_settled( id, frames, limit )
	frames = frames or 10
	local standing = 0
	return steer.wait_until( "a character settled on the ground", limit or 600, function()
		standing = steer.on_ground( id ) and standing + 1 or 0
		return standing >= frames
	end )
end

-- The ids of the player's shots in the world, as a set.
function steer.shot_ids()
	local ids = {}
	for _, id in ipairs( EntityGetWithTag( "player_projectile" ) or {} ) do
		ids[id] = true
	end
	return ids
end

-- The item in the player's hand (its inventory's active item), or nil.
function steer.held_item()
	local player = steer.player()
	local inventory = player and EntityGetFirstComponent( player, "Inventory2Component" )
	local id = inventory and tonumber( ComponentGetValue( inventory, "mActiveItem" ) )
	if id == nil or id == 0 then
		return nil
	end
	return id
end

-- The frame from which the held wand may fire again (it moves on every shot), or nil.
local function held_wand_next_use()
	local wand = steer.held_item()
	local ability = wand and EntityGetFirstComponent( wand, "AbilityComponent" )
	return ability and ComponentGetValue( ability, "mNextFrameUsable" )
end

-- A shot of the held wand at the aim: the left button held until the wand fires (a new shot of the
-- player's in the world, or the wand's next use moved: a shot that ends in the frame it leaves is never
-- seen), at most `limit` frames (60 by default), then let go. Returns the new shot, or true for one gone.
function steer.shoot( limit )
	limit = limit or 60
	local before = steer.shot_ids()
	local next_use = held_wand_next_use()
	steer.mouse_down( "left" )
	for i = 1, limit do
		coroutine.yield()
		for _, id in ipairs( EntityGetWithTag( "player_projectile" ) or {} ) do
			if not before[id] then
				steer.mouse_up( "left" )
				return id
			end
		end
		if held_wand_next_use() ~= next_use then
			steer.mouse_up( "left" )
			return true
		end
	end
	steer.mouse_up( "left" )
	error( "gave up waiting for a shot of the player's after " .. limit .. " frames", 0 )
end

-- Waits until the mouse holds still on the screen under the aim (the camera has stopped leaning toward it).
function steer.wait_for_aim( limit )
	local last_x, last_y = nil, nil
	return steer.wait_until( "the aim to hold still", limit or 120, function()
		local still = last_x ~= nil and math.abs( mouse_x - last_x ) < 0.5 and math.abs( mouse_y - last_y ) < 0.5
		last_x, last_y = mouse_x, mouse_y
		return still
	end )
end

-- Waits until no shot of the player's is left in the world.
function steer.wait_for_no_shots( limit )
	return steer.wait_until( "the player's shots to end", limit or 600, function()
		return next( steer.shot_ids() ) == nil
	end )
end

-- The run's end when its last step quits the game itself (a Quit button): "done", and no Escape after.
function steer.done_as_the_game_quits()
	finished = true
	escape_released = true
	aim_target = nil
	steer.let_go()
	steer.log( "done" )
	coroutine.yield()
end

-- The player walks with `key` held ("A" west, "D" east), hopping as walk_to does when it has not moved
-- for a few frames, until condition() gives a true value, which it returns; gives up after `limit`
-- frames, naming `what`.
function steer.walk_until( key, what, limit, condition )
	local hop = steer.hops_when_held()
	local function stop()
		steer.key_up( key )
		steer.key_up( "W" )
	end
	for i = 0, limit do
		local found = condition()
		if found then
			stop()
			return found
		end
		local px = steer.player_pos()
		if px == nil then
			stop()
			error( "the player is gone while walking until " .. what, 0 )
		end
		steer.key_down( key )
		hop( px )
		coroutine.yield()
	end
	stop()
	error( "gave up walking until " .. what .. " after " .. limit .. " frames", 0 )
end

-- Whether the player's inventory screen is open.
function steer.inventory_open()
	local player = steer.player()
	local gui = player and EntityGetFirstComponent( player, "InventoryGuiComponent" )
	return gui ~= nil and gui ~= false and ComponentGetValueBool( gui, "mActive" )
end

-- A drag on the screen, the button held: points { x, y, frames there, text logged on getting there }.
function steer.drag( points, button, released )
	for i, point in ipairs( points ) do
		steer.mouse_to( point[1], point[2] )
		if point[4] then
			steer.log( point[4] )
		end
		if i == 1 then
			coroutine.yield()
			steer.mouse_down( button )
		end
		steer.wait( point[3] or 1 )
	end
	steer.mouse_up( button )
	if released then
		steer.log( released )
	end
	coroutine.yield()
end

-- The first card in the item (a wand) whose action is `action` ("LIGHT_BULLET"), or nil.
function steer.card_in( item, action )
	for _, child in ipairs( EntityGetAllChildren( item ) or {} ) do
		local card = EntityGetFirstComponent( child, "ItemActionComponent" )
		if card ~= nil and ComponentGetValue( card, "action_id" ) == action then
			return child
		end
	end
	return nil
end

-- The entity's child named `name` ("inventory_quick"), or nil.
function steer.child_named( id, name )
	for _, child in ipairs( EntityGetAllChildren( id ) or {} ) do
		if EntityGetName( child ) == name then
			return child
		end
	end
	return nil
end

-- The player hops over world x (a pressure plate it must not step on): it walks to `run_up` pixels
-- short of it, then holds W for `held` frames while walking on; the walking key stays held.
function steer.hop_over( x, run_up, held )
	local px = steer.player_pos()
	local key = px < x and "D" or "A"
	local side = px < x and -1 or 1
	steer.walk_to( x + side * run_up, 2 )
	steer.key_down( key )
	steer.key_down( "W" )
	steer.wait( held )
	steer.key_up( "W" )
end

-- How many columns from a player standing at (x, y) the ground under its feet ends on the side `step`
-- (-1 west, 1 east) in a drop of four cells at least (not a dent in a heap of soil), within `reach` and
-- before a wall up to its knees (three cells filled over the ground, not a grain falling past); nil
-- for none.
local function ledge_end( x, y, step, reach )
	local row = math.floor( y ) + 1
	for d = 1, reach do
		local column = math.floor( x ) + step * d
		if SteerCellAt( column, row - 1 ) and SteerCellAt( column, row - 2 ) and SteerCellAt( column, row - 3 ) then
			return nil
		end
		if SteerCellAt( column, row ) == nil and SteerCellAt( column, row + 1 ) == nil
			and SteerCellAt( column, row + 2 ) == nil and SteerCellAt( column, row + 3 ) == nil then
			return d
		end
	end
	return nil
end

-- Frames a walker may stand held on a ledge before it turns the other way.
local HELD_ON_THE_LEDGE = 90

-- How many of the two columns on one side of the player's middle (`step` -1 west, 1 east) hold the
-- ground under its feet at (x, y).
local function footing( x, y, step )
	local count = 0
	for d = 1, 2 do
		if SteerCellAt( math.floor( x ) + step * d, math.floor( y ) + 1 ) then
			count = count + 1
		end
	end
	return count
end

-- The key ("A" or "D") towards the nearer end of the ledge a player stands on at (x, y), or nil. A drop
-- as near on both sides is mostly one gap under the player's middle, its feet on the ledge's edge: it
-- walks off away from the ground it stands on (walking onto that ground it would never fall).
local function ledge_edge( x, y, reach )
	local west = ledge_end( x, y, -1, reach )
	local east = ledge_end( x, y, 1, reach )
	if west ~= nil and west == east then
		return footing( x, y, 1 ) > footing( x, y, -1 ) and "A" or "D"
	end
	if west ~= nil and ( east == nil or west < east ) then
		return "A"
	end
	return east ~= nil and "D" or nil
end

-- The game looks at a walker that stays within one cell only every 21 frames, and only then sees it
-- land: one that walks off a ledge sooner falls on, to the game, from the last ground it saw it leave,
-- and the drops down the shaft add up to a fall that hurts. Waits (at most that long) until the game
-- has seen the player stand, it has stepped off, or `done()` holds.
local function wait_for_the_landing_seen( done )
	local player = steer.player()
	local model = EntityGetFirstComponent( player, "DamageModelComponent" )
	if model == nil or not ComponentGetValueBool( model, "falling_damages" ) then
		return
	end
	steer.wait_until( "the landing seen by the game", 30, function()
		return done() or ComponentGetValueBool( model, "mFallIsOnGround" ) or not steer.on_ground( player )
	end )
end

-- Frames a falling player that does not move has come to rest in loose ground heaped on a ledge or at
-- the foot, which holds it without the game counting it on the ground; and how many cells it must get
-- away from there, struggling with hops, before it is counted out of it.
local HELD_FRAMES = 30
local HELD_AWAY = 3

-- The player, over the start's shaft (walk_to its x first), goes down it as a walker does: it falls,
-- and each time it lands on a ledge above `foot_y` it stands until the game has seen it land (see
-- wait_for_the_landing_seen), then walks off the ledge's open side, until it is
-- below `foot_y`. Where loose ground holds it (it rests without standing), it walks with hops towards
-- the open side until it stands or has got away, and goes on from there. Gives up after `limit` frames (1200 by default); `watch`, when given, is called every
-- frame on the way. Returns the player's place.
function steer.down_the_shaft( foot_y, limit, watch )
	local last = GameGetFrameNum() + ( limit or 1200 )
	local function left()
		return math.max( 1, last - GameGetFrameNum() )
	end
	local function below()
		if watch then
			watch()
		end
		local _, y = steer.player_pos()
		return y ~= nil and y > foot_y
	end
	while true do
		local still = 0
		local last_x, last_y = steer.player_pos()
		steer.wait_until( "the player landed in the shaft", left(), function()
			local px, py = steer.player_pos()
			if px ~= nil and last_x ~= nil and math.abs( px - last_x ) < 0.2 and math.abs( py - last_y ) < 0.2 then
				still = still + 1
			else
				still = 0
			end
			last_x, last_y = px, py
			return below() or steer.on_ground( steer.player() ) or still >= HELD_FRAMES
		end )
		local held = not below() and not steer.on_ground( steer.player() )
		if not below() and not held then
			wait_for_the_landing_seen( below )
		end
		local x, y = steer.player_pos()
		if below() then
			return x, y
		end
		local key = ledge_edge( x, y, 16 )
		-- A grain of soil falling past may fill the drop for a frame: look again a while.
		for i = 1, 60 do
			if key ~= nil then
				break
			end
			coroutine.yield()
			x, y = steer.player_pos()
			key = ledge_edge( x, y, 16 )
		end
		if key == nil then
			error( string.format( "no way on down the shaft from %.1f %.1f", x, y ), 0 )
		end
		-- The look along the ledge sees only the rows by the feet: rock over the walker's head on that
		-- side holds it, so a walker still standing after a while turns the other way.
		steer.key_down( key )
		local hop = steer.hops_when_held()
		local standing = 0
		steer.wait_until( "the player off the ledge at " .. math.floor( y ), left(), function()
			if below() then
				return true
			end
			if not held then
				standing = standing + 1
				if standing % HELD_ON_THE_LEDGE == 0 then
					steer.key_up( key )
					key = key == "A" and "D" or "A"
					steer.key_down( key )
				end
				return not steer.on_ground( steer.player() )
			end
			-- Held in loose ground, it struggles out with hops until it stands or has got away.
			local px, py = steer.player_pos()
			hop( px )
			return steer.on_ground( steer.player() ) or math.abs( px - x ) + math.abs( py - y ) > HELD_AWAY
		end )
		steer.key_up( key )
		steer.key_up( "W" )
	end
end

-- The player, standing on a ledge, walks off its nearer open side (within `reach` columns, 16 by
-- default), hopping where it stalls (a grain lying in the way), and lands on what lies below. Returns
-- the place it landed, or nil where the ground it stands on has no open side that near. Gives up after
-- `limit` frames (600 by default).
function steer.off_the_ledge( reach, limit )
	local x, y = steer.player_pos()
	local key = ledge_edge( x, y, reach or 16 )
	if key == nil then
		return nil
	end
	limit = limit or 600
	local hop = steer.hops_when_held()
	steer.key_down( key )
	steer.wait_until( "the player off the ledge at " .. math.floor( y ), limit, function()
		local px = steer.player_pos()
		hop( px )
		return not steer.on_ground( steer.player() ) and not held_keys["W"]
	end )
	steer.key_up( key )
	steer.key_up( "W" )
	steer.wait_until( "the player landed below the ledge at " .. math.floor( y ), limit, function()
		return steer.on_ground( steer.player() )
	end )
	return steer.player_pos()
end

-- From the shaft's foot, with D held, flies (W) back up until the player is above `foot_y`, then lets
-- go of both; logs where it got.
function steer.fly_up_into_the_well( foot_y )
	steer.key_down( "W" )
	steer.wait_until( "the player flown up into the well", 300, function()
		local _, py = steer.player_pos()
		return py < foot_y
	end )
	steer.log( string.format( "flown up into the well at %.1f %.1f", steer.player_pos() ) )
	steer.key_up( "W" )
	steer.key_up( "D" )
end

-- Waits until the banner of the first biome the player entered has gone: the player's game log records
-- the biome as the banner comes up, and the game shows the banner for 240 frames.
function steer.wait_for_biome_banner_gone( limit )
	local player = steer.wait_for_player( limit )
	local log = EntityGetFirstComponent( player, "GameLogComponent" )
	if log == nil then
		error( "the player keeps no game log", 0 )
	end
	steer.wait_until( "a biome entered", limit or 600, function()
		return ( ComponentGetVectorSize( log, "mVisitiedBiomes", "string" ) or 0 ) > 0
	end )
	steer.wait( 240 )
end

-- The first live entity named `name` among the ids 1 to `up_to` (4000 by default), or nil: for one with no tag.
function steer.find_named( name, up_to )
	for id = 1, up_to or 4000 do
		if EntityGetIsAlive( id ) and EntityGetName( id ) == name then
			return id
		end
	end
	return nil
end

-- The first of the entity's components, disabled ones too (an item's while it is held or in a wand), that
-- has the member `member`: the component and the member's value as text, or nil.
function steer.component_with( id, member )
	for _, component in ipairs( EntityGetAllComponents( id ) or {} ) do
		local members = ComponentGetMembers( component )
		if members ~= nil and members[member] ~= nil then
			return component, tostring( members[member] )
		end
	end
	return nil
end

-- How much the entity is stained: the effects of the liquids on its body, summed (0 for none).
function steer.stained( id )
	local data = steer.alive( id ) and EntityGetFirstComponent( id, "StatusEffectDataComponent" )
	local sum = 0
	for _, amount in ipairs( data and ComponentGetVector( data, "stain_effects", "float" ) or {} ) do
		sum = sum + amount
	end
	return sum
end

-- I pressed, and waited for the inventory to show.
function steer.open_inventory()
	steer.tap( "I" )
	steer.wait_until( "the inventory to open", 30, steer.inventory_open )
end

-- Whether the entity is carried by the player (the player is among its parents).
function steer.carried( id )
	local player = steer.player()
	local parent = steer.alive( id ) and EntityGetParent( id ) or 0
	for depth = 1, 8 do
		if player == nil or parent == nil or parent == 0 then
			return false
		end
		if parent == player then
			return true
		end
		parent = EntityGetParent( parent )
	end
	return false
end

-- E pressed, as a player tries again, until the item is carried; returns the presses, and gives up
-- after `tries` (10 by default).
function steer.pick_up( id, tries )
	tries = tries or 10
	for i = 1, tries do
		steer.tap( "E" )
		for wait = 1, 15 do
			if steer.carried( id ) then
				return i
			end
			coroutine.yield()
		end
	end
	error( "the item " .. tostring( id ) .. " was not picked up after " .. tries .. " presses of E", 0 )
end

-- Notches of the wheel ("up" or "down") until the item is in the player's hand; returns the notches
-- turned, and gives up after `notches` (12 by default).
function steer.take_in_hand( id, direction, notches )
	notches = notches or 12
	for i = 1, notches do
		steer.wheel( direction )
		for wait = 1, 10 do
			if steer.held_item() == id then
				return i
			end
			coroutine.yield()
		end
	end
	error( "the item " .. tostring( id ) .. " is not in hand after " .. notches .. " notches of the wheel", 0 )
end

-- Waits until the item may be picked up: a new item takes none before the frame its item part names.
function steer.wait_until_pickable( id, limit )
	local _, from = steer.component_with( id, "next_frame_pickable" )
	from = tonumber( from ) or 0
	return steer.wait_until( "the item to become pickable", limit or 120, function()
		return GameGetFrameNum() >= from
	end )
end

-- Escape once the player has been in the world a moment, and the pause menu waited for; its page is
-- given a few frames to come up before a click.
function steer.open_pause_menu()
	steer.wait_for_player()
	steer.wait( 20 )
	steer.tap( "Escape" )
	steer.wait_until( "the pause menu", 30, function() return steer.state() == "paused" end )
	steer.wait( 15 )
end

-- In the debug mode (F5 on), the inspector opened on the entity `id`: I held while it is clicked, then
-- tapped again once the panel has come up, as a developer does.
function steer.open_inspector_on( id )
	steer.aim_at_entity( id, 0, -6 )
	steer.wait( 10 )
	steer.key_down( "I" )
	steer.wait( 2 )
	steer.mouse_down( "left" )
	steer.frame()
	steer.mouse_up( "left" )
	steer.frame()
	steer.key_up( "I" )
	steer.aim( nil )
	steer.wait( 15 )
	steer.tap( "I" )
end

-- [SECTION] The frame

-- The creature drawn from an image whose path holds `image_part` that plays the player's part (its
-- statistics are the player's): a polymorphed player; nil when there is none.
function steer.player_in_form( image_part )
	for _, id in ipairs( steer.all_looking( "animal", image_part ) ) do
		local stats = EntityGetFirstComponent( id, "GameStatsComponent" )
		if stats ~= nil and ComponentGetValueBool( stats, "is_player" ) then
			return id
		end
	end
	return nil
end

-- What the entity carries in its two inventories, each item by its name and its look, sorted, joined by
-- commas (an item loaded from a base file keeps no name of its own).
function steer.kit( id )
	local names = {}
	for _, inventory in ipairs( { "inventory_quick", "inventory_full" } ) do
		local held = steer.child_named( id, inventory )
		for _, item in ipairs( held and EntityGetAllChildren( held ) or {} ) do
			names[#names + 1] = EntityGetName( item ) .. "[" .. steer.images_of( item ) .. "]"
		end
	end
	table.sort( names )
	return table.concat( names, "," )
end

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

-- The card lying nearest the point whose action is `action` ("ARC_BOLT"), or nil.
function steer.card_lying_near( action, x, y )
	for _, id in ipairs( steer.with_tag( "card_action", x, y ) ) do
		local card = EntityGetFirstComponent( id, "ItemActionComponent" )
		if card ~= nil and ComponentGetValue( card, "action_id" ) == action then
			return id
		end
	end
	return nil
end

-- [SECTION] Gamepads and coop players
-- A gamepad made in software (SteerGamepadConnect): the game meets it as a plugged-in controller, in its
-- slot among the platform's gamepads, in the frames after.

-- Plugs in a gamepad; returns its pad number.
function steer.gamepad_connect()
	local pad = SteerGamepadConnect()
	if pad == nil then
		error( "the game plugged in no gamepad", 0 )
	end
	return pad
end

function steer.gamepad_disconnect( pad )
	if not SteerGamepadDisconnect( pad ) then
		error( "the game has no gamepad " .. tostring( pad ) .. " to unplug", 0 )
	end
end

-- A button by its controller name ("a", "start", "dpleft") held or let go.
function steer.gamepad_button( pad, button, down )
	if not SteerGamepadButton( pad, button, down ) then
		error( "the gamepad " .. tostring( pad ) .. " has no button '" .. tostring( button ) .. "'", 0 )
	end
end

-- An axis by its controller name: a stick's "leftx" .. "righty" from -1 (left, up) to 1, a trigger's
-- "lefttrigger", "righttrigger" from 0 to 1.
function steer.gamepad_axis( pad, axis, value )
	if not SteerGamepadAxis( pad, axis, value ) then
		error( "the gamepad " .. tostring( pad ) .. " has no axis '" .. tostring( axis ) .. "'", 0 )
	end
end

-- The player in the slot (0 the first slot, whose player plays without a gamepad too), or nil.
function steer.player_in_slot( slot )
	local id = SteerPlayers()[slot + 1]
	return steer.alive( id ) and id or nil
end

-- Waits until the slot holds a player; returns it.
function steer.wait_for_player_in_slot( slot, limit )
	return steer.wait_until( "a player in slot " .. slot, limit or 600, function()
		return steer.player_in_slot( slot )
	end )
end

-- The arrow that points to the slot's player off the screen, as the camera step placed it this frame:
-- { slot, x, y, rotation } (world pixels, radians), or nil while there is none.
function steer.player_marker( slot )
	for _, marker in ipairs( SteerPlayerMarkers() ) do
		if marker.slot == slot then
			return marker
		end
	end
	return nil
end

-- Waits until a world place keeps its screen position for `frames` frames: the camera has stopped
-- following the player, so the screenshot shows the world where the positions are read. A frame counts
-- as still when the place moved less than `tolerance` screen pixels (0.01 by default).
function steer.wait_for_camera_at_rest( x, y, frames, tolerance )
	tolerance = tolerance or 0.01
	local last_x, last_y = SteerScreenOf( x, y )
	local still = 0
	steer.wait_until( "the camera at rest", 900, function()
		local sx, sy = SteerScreenOf( x, y )
		if math.abs( sx - last_x ) < tolerance and math.abs( sy - last_y ) < tolerance then
			still = still + 1
		else
			still = 0
		end
		last_x, last_y = sx, sy
		return still >= frames
	end )
end

-- [Swimming] The player in water and the cells about it, for the runs in the caverns' pools.
steer.swim = {}

local function player_component( name )
	return EntityGetFirstComponent( steer.player(), name )
end

-- Whether the player swims this frame (false while there is no player).
function steer.swim.swimming()
	local platforming = steer.player() and player_component( "CharacterPlatformingComponent" )
	return platforming ~= nil and ComponentGetValueInt( platforming, "mFramesSwimming" ) > 0
end

function steer.swim.frames_swimming()
	return ComponentGetValueInt( player_component( "CharacterPlatformingComponent" ), "mFramesSwimming" )
end

function steer.swim.frames_out_of_water()
	return ComponentGetValueInt( player_component( "CharacterPlatformingComponent" ), "mFramesNotSwimming" )
end

function steer.swim.air()
	return ComponentGetValueFloat( player_component( "DamageModelComponent" ), "air_in_lungs" )
end

function steer.swim.empty( material )
	return material == nil or material == "air"
end

-- The y of the water's surface straight under (x, y) within look_down cells, when nothing but open
-- space lies between.
function steer.swim.water_below( x, y, look_down )
	for dy = 2, look_down do
		local material = SteerCellAt( x, y + dy )
		if material == "water" then
			return y + dy
		end
		if not steer.swim.empty( material ) then
			return nil
		end
	end
	return nil
end

-- Rock, not open space or water, within look_up cells over (x, y).
function steer.swim.under_rock( x, y, look_up )
	for dy = 1, look_up do
		local material = SteerCellAt( x, y - dy )
		if not steer.swim.empty( material ) and material ~= "water" then
			return true
		end
	end
	return false
end

-- A ledge ahead cells west of (x, y): ground to stand on beside the player's feet, open space over it
-- as high as the player stands (a dent in a wall is no ledge). Water is no ground.
function steer.swim.ledge_west( x, y, ahead, height )
	local under = SteerCellAt( x - ahead, y + 2 )
	if steer.swim.empty( under ) or under == "water" then
		return false
	end
	for dy = 2, height do
		if not steer.swim.empty( SteerCellAt( x - ahead, y - dy ) ) then
			return false
		end
	end
	return true
end

-- Fails the run when the player has died or its lungs have run empty (drowning damage starts at 0.2).
function steer.swim.check_breath()
	if steer.player() == nil then
		error( "the player died in the pool", 0 )
	end
	if steer.swim.air() <= 0.2 then
		error( string.format( "the player's lungs ran empty in the pool at %.1f %.1f", steer.player_pos() ), 0 )
	end
end
