-- A newcomer at the shaft's foot: west to the shaft (x 26), down it, then east with D held, no hops,
-- until the way ends; where the cave's rock closes it in under the well's wall, W (D still held, as a
-- player keeps it) must fly the player up and back into the well, not hold it under the rock.
dofile( "data/scripts/scenario/steer.lua" )

local SHAFT_X = 26
-- The shaft's foot: below it the player is in the caverns.
local SHAFT_FOOT_Y = 30
-- The well's inside ends at this column; a player whose x is past it stands partly under the east wall.
local WELL_EAST = 33
-- Frames without a move that tell the way has ended.
local STALLED = 30

function steer.run()
	steer.wait_for_standing_player()
	steer.walk_to( SHAFT_X, 4, 900 )
	steer.down_the_shaft( SHAFT_FOOT_Y, 900 )
	steer.wait_until_settled( steer.player() )
	local last_x = nil
	local still = 0
	steer.key_down( "D" )
	steer.wait_until( "the way east at the foot to end", 600, function()
		local x = steer.player_pos()
		still = ( last_x ~= nil and math.abs( x - last_x ) < 0.05 ) and still + 1 or 0
		last_x = x
		return still >= STALLED
	end )
	local x, y = steer.player_pos()
	steer.log( string.format( "the way east ends at %.1f %.1f", x, y ) )
	if x <= WELL_EAST then
		error( string.format( "the way east ended inside the well, at %.1f, not under its wall", x ), 0 )
	end
	steer.fly_up_into_the_well( SHAFT_FOOT_Y )
end
