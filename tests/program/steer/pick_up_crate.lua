-- The crate by the start grabbed and thrown: the player, once it stands, walks west until the crate on
-- the crest stops it, gives a short hop and, standing again, waits for the crate to lie still; then, Alt
-- held and the mouse up and to the west, it grabs the crate with a right click once its hands' reach
-- runs into the crate's side (out of reach, it backs off east and walks at the crate again, the grab in
-- the first frame the reach takes it); once the crate rises with the hands, the next right click throws
-- it at the mouse.
dofile( "data/scripts/scenario/steer.lua" )

-- The left hand's reach, from the player's place as the grab takes it (whole pixels, toward zero).
local REACH_X, REACH_Y = -10, -4
-- Half the crate's side: its image is 20 pixels square, centred on its place.
local HALF_SIDE = 10

local function whole( v )
	return v >= 0 and math.floor( v ) or math.ceil( v )
end

-- A world point in the crate's own frame (its centre at 0, 0, turned back by its rotation).
local function in_crate_frame( crate, x, y )
	local cx, cy, rotation = EntityGetTransform( crate )
	local dx, dy = x - cx, y - cy
	local c, s = math.cos( rotation ), math.sin( rotation )
	return dx * c + dy * s, -dx * s + dy * c
end

-- Whether a grab now takes the crate: the first cell the hand's line meets is one of the crate's side,
-- and the line runs at least `depth` pixels on into the crate. A line that grazes a corner, or meets
-- ground first, takes nothing, and this run allows no failed grab; the line here stops at any cell, grass
-- too, which the grab's own passes through, so it errs toward waiting.
local function within_reach( crate, depth )
	local px, py = steer.player_pos()
	if px == nil then
		return false
	end
	local ax, ay = whole( px ), whole( py )
	local bx, by = ax + REACH_X, ay + REACH_Y
	local hit, hx, hy = Raytrace( ax, ay, bx, by )
	if not hit then
		return false
	end
	local u, v = in_crate_frame( crate, hx, hy )
	if math.max( math.abs( u ), math.abs( v ) ) > HALF_SIDE + 1 then
		return false
	end
	local deepest = -HALF_SIDE
	for i = 0, 20 do
		local su, sv = in_crate_frame( crate, ax + ( bx - ax ) * i / 20, ay + ( by - ay ) * i / 20 )
		deepest = math.max( deepest, HALF_SIDE - math.max( math.abs( su ), math.abs( sv ) ) )
	end
	return deepest >= depth
end

-- Waits until the crate has moved less than half a pixel and turned less than a fiftieth of a turn over
-- ten frames: a crate still tipping over on the crest moves between the look at the reach and the grab.
local function wait_for_crate_still( crate )
	local places = {}
	steer.wait_until( "the crate lying still", 300, function()
		local x, y, rotation = EntityGetTransform( crate )
		table.insert( places, { x, y, rotation } )
		if #places <= 10 then
			return false
		end
		local first = table.remove( places, 1 )
		return math.abs( x - first[1] ) < 0.5 and math.abs( y - first[2] ) < 0.5
			and math.abs( rotation - first[3] ) < 0.12
	end )
end

function steer.run()
	local player = steer.wait_for_standing_player()
	local px, py = steer.player_pos()
	local crate = steer.nearest_looking( "prop", "crate.png", px, py )
	if crate == nil then
		error( "no crate by the start", 0 )
	end
	local cx, cy = EntityGetTransform( crate )
	steer.log( string.format( "player at %.1f %.1f, the crate at %.1f %.1f", px, py, cx, cy ) )
	if cx > px then
		error( "the crate lies east of the player", 0 )
	end
	-- A body is ground to the walk: the player stops against the crate.
	steer.key_down( "A" )
	local last_x, still = nil, 0
	steer.wait_until( "the walk west stopped by the crate", 180, function()
		local x = steer.player_pos()
		still = ( last_x ~= nil and math.abs( x - last_x ) < 0.2 ) and still + 1 or 0
		last_x = x
		return still >= 3
	end )
	steer.key_up( "A" )
	steer.wait_until_settled( player, 5 )
	steer.tap( "W" )
	steer.wait_until( "the hop", 30, function()
		return not steer.on_ground( player )
	end )
	steer.wait_until_settled( player, 3 )
	wait_for_crate_still( crate )
	steer.key_down( "Left_Alt" )
	steer.mouse_to( 300, 60 )
	-- Out of reach (or wedged against the crate, which may have slid onto the player's feet), the player
	-- backs off east and walks west at the crate again, the grab in the first frame its reach takes it.
	local grabbed = within_reach( crate, 3 )
	for approach = 1, 3 do
		if grabbed then
			break
		end
		steer.key_down( "D" )
		steer.wait( 15 )
		steer.key_up( "D" )
		steer.key_down( "A" )
		local last_x, still = nil, 0
		for frame = 1, 120 do
			if within_reach( crate, 3 ) then
				grabbed = true
				break
			end
			local x = steer.player_pos()
			still = ( last_x ~= nil and math.abs( x - last_x ) < 0.2 ) and still + 1 or 0
			last_x = x
			if still >= 20 then
				break
			end
			steer.frame()
		end
		steer.key_up( "A" )
	end
	if not grabbed then
		error( "the crate never came within the hands' reach in three walks at it", 0 )
	end
	px, py = steer.player_pos()
	cx, cy = EntityGetTransform( crate )
	steer.log( string.format( "grabbing from %.1f %.1f, the crate at %.1f %.1f", px, py, cx, cy ) )
	steer.mouse_down( "right" )
	steer.frame()
	steer.mouse_up( "right" )
	-- The grips pull the crate up to the hands, 4 pixels above the feet.
	steer.wait_until( "the crate rising with the hands", 120, function()
		local _, y = EntityGetTransform( crate )
		return y < cy - 3
	end )
	steer.log( "the crate rises with the hands" )
	steer.mouse_down( "right" )
	steer.frame()
	steer.mouse_up( "right" )
	steer.key_up( "Left_Alt" )
	steer.wait( 60 )
end
