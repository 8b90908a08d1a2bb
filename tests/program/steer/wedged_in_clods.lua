-- A player wedged among loose clods struggles out. Two clods of the ground east of the start come loose
-- side by side, as ground does that a blast loosens (the game's LooseChunk with a shipped collapse mask),
-- and lie in their gap until the game holds them fast; then the player is set down deep in the east one,
-- the west one beside it, his box in its cells. He is stuck there, and struggles as a player
-- does: W, A and D in turn, each held a while, until his moves go through again; then he walks back west
-- to where he stood.
dofile( "data/scripts/scenario/steer.lua" )

-- The clods: the collapse mask's square, and how far east of the player the first one's west edge lies.
local MASK, PLACE, EAST = "data/collapse_masks/big/7.png", 34, 12
-- Loose ground that lies still this long is held fast by the game (it has to be older than 600 frames).
local IDLE = 700
-- The clods' material, and the player's box about his feet.
local MATERIAL, BOX_W, BOX_H = "concrete_collapsed", 2, 11
-- Frames stuck that tell he is wedged; frames each struggling key is held; frames his moves must go
-- through to count him free; the limit of the struggle.
local WEDGED, HOLD, FREE, STRUGGLE = 30, 30, 60, 1500

local function stuck()
	local component = steer.component_with( steer.player(), "stuck_in_ground_counter" )
	return component and ComponentGetValueInt( component, "stuck_in_ground_counter" ) or 0
end

-- Loosens a clod with its mask's top-left at x on the ground's top there; the place's top.
local function loosen( x, y )
	local hit, _, top = Raytrace( x + PLACE / 2, y - 40, x + PLACE / 2, y + 40 )
	if not hit then
		error( "no ground for a clod at " .. x, 0 )
	end
	local place_y = math.floor( top ) - 1
	LooseChunk( x, place_y, MASK, 20 )
	return place_y
end

-- Whether the player's box at feet (x, y) lies in the clods' cells, both sides of x in them.
local function in_clods( x, y )
	for cy = y - BOX_H, y do
		if SteerCellAt( x - BOX_W, cy ) ~= MATERIAL or SteerCellAt( x + BOX_W, cy ) ~= MATERIAL then
			return false
		end
	end
	return true
end

-- The place nearest to (x, y) whose box lies in the clods' cells, or nil.
local function in_the_clods_near( x, y )
	for off = 0, PLACE / 2 do
		for dy = -off, off do
			for dx = -off, off do
				if math.max( math.abs( dx ), math.abs( dy ) ) == off and in_clods( x + dx, y + dy ) then
					return x + dx, y + dy
				end
			end
		end
	end
	return nil
end

local function struggle_free()
	local keys = { "W", "A", "D" }
	local pressed, free = 0, 0
	steer.wait_until( "the player to struggle free", STRUGGLE, function()
		if pressed % HOLD == 0 then
			steer.let_go()
			steer.key_down( keys[( pressed / HOLD ) % #keys + 1] )
		end
		pressed = pressed + 1
		free = stuck() == 0 and free + 1 or 0
		return free >= FREE
	end )
	steer.let_go()
	return pressed
end

function steer.run()
	local player = steer.wait_for_standing_player()
	local x, y = steer.player_pos()
	local west = math.floor( x ) + EAST
	local top = math.min( loosen( west, y ), loosen( west + PLACE, y ) )
	steer.log( string.format( "clods loose at %d and %d, top %d", west, west + PLACE, top ) )
	steer.wait( IDLE )
	local sx, sy = in_the_clods_near( west + PLACE * 3 / 2, top + ( PLACE + BOX_H ) / 2 )
	if sx == nil then
		error( "the east clod holds no place for the player", 0 )
	end
	EntitySetTransform( player, sx, sy )
	steer.wait_until( "the player wedged in the clods", 120, function()
		return stuck() >= WEDGED
	end )
	steer.log( string.format( "wedged at %.1f %.1f", sx, sy ) )
	steer.tap( "F2" )
	local frames = struggle_free()
	local fx, fy = steer.player_pos()
	steer.log( string.format( "struggled free at %.1f %.1f after %d frames", fx, fy, frames ) )
	steer.walk_to( x, 4, 900 )
	steer.log( string.format( "walked off to %.1f %.1f", steer.player_pos() ) )
	steer.tap( "F2" )
end
