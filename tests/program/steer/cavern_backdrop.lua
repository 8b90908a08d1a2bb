-- Down the start's shaft into the caverns, where the camera shows the rock's open spaces from below
-- their roofs: logs, in the records' screen space, the places of the open cells in view that lie under
-- rock (a roof within ROOF cells above them), away from the player and the other creatures and things
-- drawn in front of the backdrop (a dusk moth's wings are a sky's lavender), from the open cells' edges and
-- from the lamps of the props (a generator's blue light on the rock is not the sky), and takes a screenshot
-- there; a continued game does the same where it starts, below the shaft. The run
-- checks that the picture shows no sky at those places.
dofile( "data/scripts/scenario/steer.lua" )

local SHAFT_X = 26
local SHAFT_FOOT_Y = 30
-- How far above an open cell rock must lie for it to be under a roof, and the spacing of the samples.
local ROOF = 160
local STEP = 6
-- The caverns' top row: above it the open cells may be the hills' open air.
local CAVERNS_TOP = 0
-- How near a prop's lamp the light's own colour covers the backdrop.
local LAMP_REACH = 30
-- How near a creature or a thing (any mortal entity) its picture may cover the backdrop, in the frame the
-- places are read and the next, when the picture is taken.
local BODY_REACH = 12

local function open( x, y )
	return SteerCellAt( x, y ) == nil
end

-- Open all round, so that the pixel shows what lies behind the cells, not a cell's filtered edge.
local function open_about( x, y )
	for dy = -2, 2, 2 do
		for dx = -2, 2, 2 do
			if not open( x + dx, y + dy ) then
				return false
			end
		end
	end
	return true
end

local function under_roof( x, y )
	for up = 3, ROOF do
		if not open( x, y - up ) then
			return true
		end
	end
	return false
end

-- The places of the entities with the tag that `keep` takes.
local function places_of( tag, keep )
	local found = {}
	for _, id in ipairs( EntityGetWithTag( tag ) or {} ) do
		if keep( id ) then
			local x, y = EntityGetTransform( id )
			found[#found + 1] = { x, y }
		end
	end
	return found
end

-- Whether (x, y) lies within `reach` of one of the places, each way.
local function near_one_of( places, reach, x, y )
	for _, place in ipairs( places ) do
		if math.abs( x - place[1] ) < reach and math.abs( y - place[2] ) < reach then
			return true
		end
	end
	return false
end

local function holes_in_view( px, py, player )
	local cx, cy, cw, ch = SteerCamera()
	-- The props that carry a light, and the mortal entities but the player: creatures, flasks, chests.
	local lit = places_of( "prop", function( id ) return EntityGetFirstComponent( id, "LightComponent" ) end )
	local near = places_of( "mortal", function( id ) return id ~= player end )
	local holes = {}
	for y = math.floor( cy ) + STEP, math.floor( cy + ch ) - STEP, STEP do
		for x = math.floor( cx ) + STEP, math.floor( cx + cw ) - STEP, STEP do
			local near_player = math.abs( x - px ) < 16 and y > py - 24 and y < py + 8
			if y > CAVERNS_TOP and not near_player and not near_one_of( lit, LAMP_REACH, x, y )
				and not near_one_of( near, BODY_REACH, x, y ) and open_about( x, y )
				and under_roof( x, y ) then
				local sx, sy = SteerScreenOf( x, y )
				-- The bottom rows are left out: a continued game writes its build and seed there.
				if sx > 8 and sx < 1272 and sy > 8 and sy < 600 then
					holes[#holes + 1] = { sx, sy, x, y }
				end
			end
		end
	end
	return holes
end

function steer.run()
	local player = steer.wait_for_standing_player()
	-- A continued game starts where the last one was saved, in the caverns.
	local _, start_y = steer.player_pos()
	if start_y <= SHAFT_FOOT_Y then
		steer.walk_to( SHAFT_X, 4, 900 )
		steer.down_the_shaft( SHAFT_FOOT_Y, 1500 )
	end
	local standing = 0
	steer.wait_until( "the player on the caverns' ground", 600, function()
		standing = steer.on_ground( player ) and standing + 1 or 0
		return standing >= 10
	end )
	local px, py = steer.player_pos()
	-- A player who came down the shaft burning may go on into the pool at its foot, where he bobs and
	-- the camera with him by a tenth of a cell a frame: a still frame is one the camera moved less than
	-- a screen pixel in, well inside the two open cells all round each place read.
	steer.wait_for_camera_at_rest( px, py, 20, 1.0 )
	px, py = steer.player_pos()
	local holes = holes_in_view( px, py, player )
	if #holes == 0 then
		error( string.format( "no open space under rock in view of the player at %.1f %.1f", px, py ), 0 )
	end
	steer.key_down( "F2" )
	steer.log( string.format( "F2 down at %.1f %.1f with %d open places under rock in view", px, py, #holes ) )
	for _, h in ipairs( holes ) do
		print( string.format( "steer: open under rock at %d %d (cell %d %d)", h[1], h[2], h[3], h[4] ) )
	end
	steer.frame()
	steer.key_up( "F2" )
	steer.wait( 10 )
end
