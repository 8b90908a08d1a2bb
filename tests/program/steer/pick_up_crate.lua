-- The crate by the start grabbed and thrown: the player, once it stands, walks west until the crate on
-- the crest stops it, gives a short hop and, standing again, waits for the crate to lie still; then, Alt
-- held and the mouse up and to the east, it grabs the crate with a right click once its hands' reach
-- runs into the crate's side (out of reach, it backs off east and walks at the crate again, the grab in
-- the first frame the reach takes it); once the crate rises with the hands, the next right click throws
-- it at the mouse. The grab is made only where it lifts the crate: the grip swings up around the player,
-- so one at its feet lifts nothing. The knife that lay on the crate slides off as the crate tips and
-- mostly sticks into it where its tip meets it; a grab that meets it first takes it, and the crate with
-- it, and a loose knife in the hands' way is waited out. A player jammed where it stands (it does not
-- back off) grabs there.
dofile( "data/scripts/scenario/steer.lua" )

-- The hands' reach from the player's place as the grab takes it (whole pixels, toward zero): the grab
-- follows a line to each and takes the lighter of the bodies the two lines meet.
local LEFT_X, RIGHT_X, REACH_Y = -10, 10, -4
-- Half the crate's side: its image is 20 pixels square, centred on its place.
local HALF_SIDE = 10
-- How far from the knife's place its cells lie: its image is 9 pixels long, centred on its place.
local KNIFE_REACH = 6
-- The materials of the crate's and the knife's cells (their entity files').
local CRATE_MATERIAL, KNIFE_MATERIAL = "wood", "metal"
-- Walks at the crate before the run gives up.
local APPROACHES = 3
-- How far a grip must lift what it holds, at least: the grip swings up around the player by a quarter
-- turn, so one dx west of the player and dy below its feet rises by dx + dy (a grip at the feet does not
-- rise), and the run looks for the crate more than 3 pixels up. A player jammed where it stands (under
-- the knife stuck in the crate, say) has only the grab there, which mostly lifts the crate enough.
local GRIP_RISE, JAMMED_RISE = 4, 2
-- The cells the grab looks down the body from the cell its line met, for the grip's lowest cell.
local GRIP_DEPTH = 19

local function whole( v )
	return v >= 0 and math.floor( v ) or math.ceil( v )
end

-- The cells the grab's line from (ax, ay) to (bx, by) steps through, in its order: a step of one pixel
-- at a time along the line, each new cell the point's whole pixels (toward zero), up to the line's end.
local function cells_on_line( ax, ay, bx, by )
	local dx, dy = bx - ax, by - ay
	local squared = dx * dx + dy * dy
	local length = math.sqrt( squared )
	local x, y, lx, ly = ax, ay, ax, ay
	local cells = {}
	while ( lx - ax ) ^ 2 + ( ly - ay ) ^ 2 < math.floor( squared + 0.5 ) do
		x, y = x + dx / length, y + dy / length
		local cx, cy = whole( x ), whole( y )
		if cx ~= lx or cy ~= ly then
			lx, ly = cx, cy
			table.insert( cells, { cx, cy } )
		end
	end
	return cells
end

-- A world point in the crate's own frame (its centre at 0, 0, turned back by its rotation).
local function in_crate_frame( crate, x, y )
	local cx, cy, rotation = EntityGetTransform( crate )
	local dx, dy = x - cx, y - cy
	local c, s = math.cos( rotation ), math.sin( rotation )
	return dx * c + dy * s, -dx * s + dy * c
end

-- Whether the cell at (x, y) is the crate's: wood within a pixel of its square.
local function is_crate_cell( crate, x, y )
	local u, v = in_crate_frame( crate, x + 0.5, y + 0.5 )
	return SteerCellAt( x, y ) == CRATE_MATERIAL and math.max( math.abs( u ), math.abs( v ) ) <= HALF_SIDE + 1
end

-- Whether the knife has stuck into a body (the crate, which it lay on: it slid off as the crate tipped).
local function knife_stuck( knife )
	local throwable = EntityGetFirstComponent( knife, "PhysicsThrowableComponent" )
	return throwable ~= nil and ComponentGetValueBool( throwable, "mHasJoint" )
end

-- Whether the cell at (x, y) is the knife's: metal within its reach of its place.
local function is_knife_cell( knife, x, y )
	if knife == nil or not steer.alive( knife ) then
		return false
	end
	local kx, ky = EntityGetTransform( knife )
	local near = ( x + 0.5 - kx ) ^ 2 + ( y + 0.5 - ky ) ^ 2 <= KNIFE_REACH ^ 2
	return near and SteerCellAt( x, y ) == KNIFE_MATERIAL
end

-- Whether a grab now lifts the crate: the left hand's line meets the crate's side first and runs at
-- least `depth` pixels on into it, or it meets first the knife stuck in the crate (the grab takes the
-- knife, and the crate with it), where the grip rises `rise` pixels at least. A line that meets ground
-- first takes nothing, and this run allows no failed grab; the line here stops at any cell, grass too,
-- so it errs toward waiting. A loose knife on the right hand's line
-- or first on the left one is what the grab would take (the lighter body its lines meet): no grab then.
local function grab_lifts_crate( crate, knife, depth, rise )
	local px, py = steer.player_pos()
	if px == nil then
		return false
	end
	local ax, ay = whole( px ), whole( py )
	local stuck = knife ~= nil and steer.alive( knife ) and knife_stuck( knife )
	for _, cell in ipairs( cells_on_line( ax, ay, ax + RIGHT_X, ay + REACH_Y ) ) do
		if not stuck and is_knife_cell( knife, cell[1], cell[2] ) then
			return false
		end
	end
	local bx, by = ax + LEFT_X, ay + REACH_Y
	local first = nil
	for _, cell in ipairs( cells_on_line( ax, ay, bx, by ) ) do
		if SteerCellAt( cell[1], cell[2] ) ~= nil then
			first = cell
			break
		end
	end
	if first == nil then
		return false
	end
	local knife_first = is_knife_cell( knife, first[1], first[2] )
	if knife_first and not stuck or not knife_first and not is_crate_cell( crate, first[1], first[2] ) then
		return false
	end
	-- The grip: the cell met, walked on down to the lowest cell of the same body below it.
	local body, of_body = crate, is_crate_cell
	if knife_first then
		body, of_body = knife, is_knife_cell
	end
	local grip_y = first[2]
	for y = first[2] + 1, first[2] + GRIP_DEPTH do
		if of_body( body, first[1], y ) then
			grip_y = y
		end
	end
	if ( ax - first[1] ) + ( grip_y - ay ) < rise then
		return false
	end
	if knife_first then
		return true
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

-- Walks west at the crate until a grab would lift it; false when the walk stopped short of that
-- (wedged against the crate or standing on the knife) or took too long.
local function walk_at_crate( crate, knife )
	steer.key_down( "A" )
	local last_x, still, lifts = nil, 0, false
	for frame = 1, 120 do
		lifts = grab_lifts_crate( crate, knife, 3, GRIP_RISE )
		if lifts then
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
	return lifts
end

-- Backs off east, D held for 15 frames, hopping when the player does not move (wedged against the crate
-- or under it, it does not walk).
local function back_off()
	local hop = steer.hops_when_held()
	steer.key_down( "D" )
	for frame = 1, 15 do
		hop( steer.player_pos() )
		steer.frame()
	end
	steer.key_up( "D" )
	steer.key_up( "W" )
end

-- One Alt and right click, Alt held.
local function right_click()
	steer.mouse_down( "right" )
	steer.frame()
	steer.mouse_up( "right" )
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
	-- The knife that lay on the crate (the run minds only the crate when the yard has none).
	local knife = steer.nearest_looking( "prop", "throwing_knife.png", cx, cy )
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
	-- backs off east and walks west at the crate again, the grab in the first frame it lifts the crate.
	local grabbed = grab_lifts_crate( crate, knife, 3, GRIP_RISE )
	for approach = 1, APPROACHES do
		if grabbed then
			break
		end
		local x = steer.player_pos()
		back_off()
		if math.abs( steer.player_pos() - x ) < 1 then
			grabbed = grab_lifts_crate( crate, knife, 3, JAMMED_RISE )
		else
			grabbed = walk_at_crate( crate, knife )
		end
	end
	if not grabbed then
		error( "the crate never came within the hands' reach in " .. APPROACHES .. " walks at it", 0 )
	end
	px, py = steer.player_pos()
	cx, cy = EntityGetTransform( crate )
	steer.log( string.format( "grabbing from %.1f %.1f, the crate at %.1f %.1f", px, py, cx, cy ) )
	right_click()
	-- The grips pull the crate up to the hands, 4 pixels above the feet.
	steer.wait_until( "the crate rising with the hands", 120, function()
		local _, y = EntityGetTransform( crate )
		return y < cy - 3
	end )
	steer.log( "the crate rises with the hands" )
	right_click()
	steer.key_up( "Left_Alt" )
	steer.wait( 60 )
end
