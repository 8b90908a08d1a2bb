-- A newcomer's rounds about the start: from where it first stands east to the shop, on to the yard's
-- east end, on east past the altar onto the pressure plate (in measured steps until it stands on it and
-- the gate opens, where the gate is still shut) and through the gate to its far side short of the
-- tripwire, back west to the start and again east, standing a while at each place, as a new player looks
-- round, until a minute has passed. A walker held up hops, as a player hops a step. Each round logs where
-- it was bound for and where the newcomer stands on arriving; a walk that cannot get there fails the
-- run. Should the player die on the way, the rounds end there and the run's checks say why.
dofile( "data/scripts/scenario/steer.lua" )

-- The places the rounds go to (world x; "gate" is the gate's far side), how near the newcomer comes to
-- each, how long it stands there, how long a walk may take and how long the rounds go on.
local ROUNDS = { 380, 540, "gate", 380, 250 }
local WITHIN = 6
local BEYOND_GATE = 20
local STAND_FRAMES = 240
local ROUND_LIMIT = 900
local PLAY_FRAMES = 3600

local function gate_open()
	return GlobalsGetValue( "plate_gate_open", "0" ) == "1"
end

-- Onto the plate, each step measured from where the player stands after the last (it slides a little
-- once the key is let go), until the gate opens.
local function press_plate( player, gate_x )
	local plate = steer.wait_until( "the pressure plate", 300, function()
		return steer.nearest_named( "prop", "pressure_plate", gate_x, 0 )
	end )
	local plate_x = EntityGetTransform( plate )
	for step = 1, 4 do
		steer.walk_to( plate_x, 2, ROUND_LIMIT )
		steer.wait_until_settled( player, 10, 300 )
		if gate_open() or math.abs( steer.player_pos() - plate_x ) < 4 then
			break
		end
	end
	steer.wait_until( "the gate to open", 120, gate_open )
	steer.log( string.format( "the gate opened, the newcomer on the plate at %.1f", plate_x ) )
end

-- One round to `to`; the player's x on arriving.
local function round( player, to, gate_x )
	if to == "gate" then
		if not gate_open() then
			press_plate( player, gate_x )
		end
		to = gate_x + BEYOND_GATE
	end
	return to, steer.walk_to( to, WITHIN, ROUND_LIMIT )
end

local function stand( frames )
	for i = 1, frames do
		if steer.player_pos() == nil then
			return false
		end
		steer.frame()
	end
	return true
end

function steer.run()
	local player = steer.wait_for_standing_player()
	local start = GameGetFrameNum()
	local x, y = steer.player_pos()
	-- The gate's chunk comes in a few frames after the player's.
	local gate_x = steer.wait_until( "the plate's gate", 300, function()
		return tonumber( GlobalsGetValue( "plate_gate_x", "" ) )
	end )
	steer.log( string.format( "newcomer stands at %.1f %.1f, the gate at %.1f", x, y, gate_x ) )
	local n = 1
	while GameGetFrameNum() - start < PLAY_FRAMES do
		local ok, to, arrived = pcall( round, player, ROUNDS[( n - 1 ) % #ROUNDS + 1], gate_x )
		if not ok and steer.player_pos() ~= nil then
			error( to, 0 )
		end
		if not ok or not stand( STAND_FRAMES ) then
			steer.log( "the newcomer is gone" )
			return
		end
		steer.log( string.format( "round %d: bound for %.1f, newcomer at %.1f", n, to, arrived ) )
		n = n + 1
	end
	steer.log( "the newcomer's minute is over" )
end
