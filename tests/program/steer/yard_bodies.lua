-- The yard's bodies as a new game or a continued one leaves them: four seconds after the player stands,
-- when everything has settled, no barrel or crate of the yard lies inside the ground or inside another
-- body (more than half of its cells shut out of the grid by what is around them; a body resting on the
-- hills' soil sinks a few rows into it), no two of them nor a barrel and the target board overlap (their
-- inner circles cross: that holds at any angle), and every target dummy stands on the ground. A world
-- that plays its wake-up intro first waits out the intro (the player's controls come with its end).
dofile( "data/scripts/scenario/steer.lua" )

-- The yard lies on the hills' surface, above this height; the caverns below have crates of their own.
local YARD_BOTTOM_Y = -60
-- The radius of the circle inside each kind of body, from its picture's narrower side; the board's disc.
local INNER_RADIUS = { explosive_barrel = 5, crate = 9 }
local BOARD_RADIUS = 7

local function where( id )
	return string.format( "%s at %.1f %.1f", steer.images_of( id ), EntityGetTransform( id ) )
end

local function distance( a, b )
	local ax, ay = EntityGetTransform( a )
	local bx, by = EntityGetTransform( b )
	return math.sqrt( ( ax - bx ) ^ 2 + ( ay - by ) ^ 2 )
end

local function yard_bodies()
	local bodies = {}
	for kind, radius in pairs( INNER_RADIUS ) do
		for _, id in ipairs( steer.all_looking( "prop", kind ) ) do
			local _, y = EntityGetTransform( id )
			if y > YARD_BOTTOM_Y then
				steer.log( "not in the yard: " .. where( id ) )
			else
				table.insert( bodies, { id = id, radius = radius, kind = kind } )
			end
		end
	end
	return bodies
end

local function check_in_ground( bodies )
	for _, body in ipairs( bodies ) do
		local cells, shut_out = SteerBodyCells( body.id )
		steer.log( string.format( "%s: %d of %d cells shut out", where( body.id ), shut_out, cells ) )
		if cells == 0 or shut_out * 2 > cells then
			error( "a body lies inside the ground: " .. where( body.id ), 0 )
		end
	end
end

local function check_overlaps( bodies )
	for i, a in ipairs( bodies ) do
		for j = i + 1, #bodies do
			local b = bodies[j]
			if distance( a.id, b.id ) < a.radius + b.radius then
				error( "two bodies lie inside each other: " .. where( a.id ) .. " and " .. where( b.id ), 0 )
			end
		end
	end
	local board = nil
	for _, id in ipairs( EntityGetWithTag( "prop" ) or {} ) do
		local sprite = EntityGetFirstComponent( id, "PixelSpriteComponent" )
		if sprite and string.find( ComponentGetValue( sprite, "image_file" ) or "", "target_board", 1, true ) then
			board = id
		end
	end
	if not board then
		error( "the yard has no target board", 0 )
	end
	local board_x, board_y = EntityGetTransform( board )
	steer.log( string.format( "the target board at %.1f %.1f", board_x, board_y ) )
	for _, body in ipairs( bodies ) do
		if body.kind == "explosive_barrel" and distance( body.id, board ) < body.radius + BOARD_RADIUS then
			error( string.format( "a barrel lies inside the target board at %.1f %.1f: %s", board_x, board_y,
				where( body.id ) ), 0 )
		end
	end
end

local function check_dummies()
	for _, id in ipairs( steer.all_looking( "prop", "target_dummy.png" ) ) do
		local x, y = EntityGetTransform( id )
		local hit, _, gy = Raytrace( x, y - 1, x, y + 100 )
		local gap = hit and ( gy - y ) or 100
		steer.log( string.format( "%s: gap under the foot %.1f", where( id ), gap ) )
		if gap > 1 then
			error( "a dummy hangs over the ground: " .. where( id ), 0 )
		end
	end
end

function steer.run()
	steer.wait_until( "the end of the intro", 6000, function()
		return steer.state() ~= "intro" and steer.state() ~= "loading"
	end )
	steer.wait_for_standing_player()
	steer.wait( 240 )
	local bodies = yard_bodies()
	check_in_ground( bodies )
	check_overlaps( bodies )
	check_dummies()
end
