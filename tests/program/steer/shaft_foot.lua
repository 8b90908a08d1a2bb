-- A newcomer at the shaft's foot: west to the shaft (x 26), down it, then east with D held, no hops,
-- until the way ends; where the cave's rock closes it in under the well's wall, W (D still held, as a
-- player keeps it) must fly the player up and back into the well, not hold it under the rock.
dofile( "data/scripts/scenario/steer.lua" )

local SHAFT_X = 26
-- The well's inside ends at this column; a player whose x is past it stands partly under the east wall.
local WELL_EAST = 33

function steer.run()
	steer.wait_for_standing_player()
	steer.walk_to( SHAFT_X, 4, 900 )
	steer.down_the_shaft( 900 )
	steer.wait_until_settled( steer.player() )
	local way, x = steer.on_from_the_foot()
	if way ~= "ended" or x <= WELL_EAST then
		error( string.format( "the way east ended inside the well, at %.1f, not under its wall", x or -1 ), 0 )
	end
end
