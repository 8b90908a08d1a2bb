-- The closed gate: the player walks east with hops, hops over the pressure plate (which would open the
-- gate) and stands pushing against the gate; a cave brute is set down on the low ground beyond it (the
-- hills keep theirs two chunks farther east, out of a newcomer's way), and the player pushes on until
-- the brute stands on the gate's far side within a club's reach of it; then it goes on pushing there for
-- a while, in which a brute that could club through the wall would.
dofile( "data/scripts/scenario/steer.lua" )

local function gate_open()
	return GlobalsGetValue( "plate_gate_open", "0" ) == "1"
end

-- Where the brute is set down beyond the gate: far enough that it comes to the wall on its own, near
-- enough that its wandering brings it there in a minute or two (from 60 away it took over two minutes
-- once the hills' turf stayed where it grew), and how high over the ground there (it falls the rest).
local BRUTE_BEYOND = 36
local BRUTE_OVER_GROUND = 12

-- The ground's top at world x, cast down from well above the player at height y, or nil where the cast
-- meets nothing (its chunk not in the world).
local function ground_at( x, y )
	local hit, _, gy = Raytrace( x, y - 120, x, y + 200 )
	return hit and gy or nil
end

-- The hills' creatures wander, and one that walks or settles onto the plate opens the gate as the
-- player would (a grazer, a dusk moth come down by it): the run is about the brute beyond the gate, so
-- any other creature that comes near the plate is taken out of the world.
local function keep_wanderers_off( plate )
	local x = EntityGetTransform( plate )
	for _, id in ipairs( steer.with_tag( "mortal", x, -120 ) ) do
		local gx = EntityGetTransform( id )
		local name = EntityGetName( id )
		if name ~= "player" and name ~= "cave_brute" and math.abs( gx - x ) < 48 then
			steer.log( string.format( "a %s near the plate taken out", name ) )
			EntityKill( id )
		end
	end
end

function steer.run()
	steer.wait_for_player()
	-- The gate's chunk comes in a few frames after the player's.
	local gate_x = steer.wait_until( "the plate's gate", 300, function()
		return tonumber( GlobalsGetValue( "plate_gate_x", "" ) )
	end )
	-- The plate before the gate would open it: the walk hops over it and comes down at the wall.
	local plate = steer.wait_until( "the pressure plate", 300, function()
		return steer.nearest_named( "prop", "pressure_plate", gate_x, 0 )
	end )
	steer.hop_over( EntityGetTransform( plate ), 26, 13 )
	steer.wait_until( "the gate", 120, function()
		local px = steer.player_pos()
		return px ~= nil and px >= gate_x - 12
	end )
	if gate_open() then
		error( "the plate opened the gate", 0 )
	end
	local px, py = steer.player_pos()
	steer.log( string.format( "at the gate (x %.1f) at %.1f %.1f", gate_x, px, py ) )
	local ground = ground_at( gate_x + BRUTE_BEYOND, py )
	if ground == nil then
		error( "no ground beyond the gate to set the brute down on", 0 )
	end
	local set = EntityLoad( "data/entities/animals/cave_brute.xml", gate_x + BRUTE_BEYOND, ground - BRUTE_OVER_GROUND )
	steer.log( string.format( "a cave brute set down beyond the gate: %d, on ground at %.1f", set, ground ) )
	-- Within a club's reach beyond the closed gate, as the brute report in the player's file reads it, for
	-- 31 frames in a row: the report reads every 30.
	steer.key_down( "D" )
	local near = 0
	local brute = steer.wait_until( "a cave brute beyond the closed gate", 9000, function()
		keep_wanderers_off( plate )
		if gate_open() then
			error( "the gate opened", 0 )
		end
		local px, py = steer.player_pos()
		for _, id in ipairs( steer.with_tag( "enemy", px, py ) ) do
			local x, y = EntityGetTransform( id )
			if EntityGetName( id ) == "cave_brute" and px < gate_x - 4 and x > gate_x + 3 and x - px <= 24
				and math.abs( y - py ) < 16 then
				near = near + 1
				return near >= 31 and id
			end
		end
		near = 0
		return nil
	end )
	local bx, by = EntityGetTransform( brute )
	steer.log( string.format( "a cave brute beyond the gate at %.1f %.1f", bx, by ) )
	steer.key_down( "D" )
	for frame = 1, 300 do
		keep_wanderers_off( plate )
		steer.wait( 1 )
	end
	steer.key_up( "D" )
	if gate_open() then
		error( "the gate opened", 0 )
	end
end
