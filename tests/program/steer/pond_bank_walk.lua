-- Out of the camp's pond and back east up its bank: west from the start to the pond's water (hopping
-- where the walker is held up, as walk_to does), then D held alone, without a hop, until the walker
-- stands up on the flasks' rock ledge east of the bank; a second without a pixel of way made east ends
-- the run as a failure. The ledge is found in the world: its floor is the first ground from the sky
-- down at the column the walker reaches. A picture (F2) once up.
dofile( "data/scripts/scenario/steer.lua" )

-- In the pond: west of the bank, where the walk west ends.
local POND_X = 115
-- Up on the ledge: this far east, over its floor.
local LEDGE_X = 150
-- Frames without a pixel of way east that tell the walker is held.
local HELD = 60

-- The first row with a cell at column x, from `from` down to the row `to`.
local function first_ground( x, from, to )
	for y = from, to do
		if SteerCellAt( x, y ) ~= nil then
			return y
		end
	end
	return nil
end

function steer.run()
	local player = steer.wait_for_standing_player()
	steer.walk_to( POND_X, 4, 900 )
	steer.wait( 30 )
	local x, y = steer.player_pos()
	steer.log( string.format( "in the pond at %.1f %.1f", x, y ) )
	local best, since = x, 0
	steer.key_down( "D" )
	steer.wait_until( "the walker up on the ledge", 600, function()
		local now, ny = steer.player_pos()
		if now > best + 1 then
			best, since = now, 0
		else
			since = since + 1
		end
		if since >= HELD then
			error( string.format( "the walker was held at %.1f %.1f on its way east", now, ny ), 0 )
		end
		if now < LEDGE_X then
			return false
		end
		local floor = first_ground( math.floor( now ), math.floor( ny ) - 20, math.floor( ny ) + 20 )
		return floor ~= nil and ny < floor and steer.on_ground( player )
	end )
	steer.key_up( "D" )
	x, y = steer.player_pos()
	steer.log( string.format( "up on the ledge at %.1f %.1f", x, y ) )
	steer.tap( "F2" )
end
