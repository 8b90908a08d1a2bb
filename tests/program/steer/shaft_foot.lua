-- A newcomer at the shaft's foot: west to the shaft (x 26), down it, then east with D held, no hops,
-- out from under the well's east wall into the hall under the foot, where no rock holds it: it must
-- walk on until it stands `AWAY` pixels past the wall's outer column. Then it flies back as a player
-- heads home, W held: west along under the hall's roof with A until it is under the well, then steering
-- for the gap beside the last ledge (A or D, as its place asks); it must come back in under the well's
-- wall and up into the well, held neither where the roof meets the wall nor under the ledge.
dofile( "data/scripts/scenario/steer.lua" )

local SHAFT_X = 26
-- The shaft's foot: below it the player is in the caverns.
local SHAFT_FOOT_Y = 30
-- The well's east wall: its inner column ends the well's inside, its outer one is the last it covers.
local WELL_EAST = 33
local WALL_OUTSIDE = 37
-- The gap beside the last ledge, where a walker's middle clears the ledge and the wall.
local GAP_WEST, GAP_EAST = 30, 32
-- How far past the wall's outer column the walker must get before it turns back.
local AWAY = 12
-- Frames without a move that tell the walker is held.
local STALLED = 30

function steer.run()
	steer.wait_for_standing_player()
	steer.walk_to( SHAFT_X, 4, 900 )
	steer.down_the_shaft( SHAFT_FOOT_Y, 900 )
	steer.wait_until_settled( steer.player() )
	local last_x = nil
	local still = 0
	steer.key_down( "D" )
	steer.wait_until( "the walker out from under the well's east wall", 600, function()
		local x, y = steer.player_pos()
		if x > WALL_OUTSIDE + AWAY then
			return true
		end
		still = ( last_x ~= nil and math.abs( x - last_x ) < 0.05 ) and still + 1 or 0
		last_x = x
		if still >= STALLED then
			steer.tap( "F2" )
			error( string.format( "the walker was held at %.1f %.1f on its way east from the foot", x, y ), 0 )
		end
		return false
	end )
	steer.key_up( "D" )
	steer.log( string.format( "out from under the well's wall at %.1f %.1f", steer.player_pos() ) )
	steer.key_down( "W" )
	steer.wait_until( "the player flown back up into the well", 300, function()
		local x, y = steer.player_pos()
		if y < SHAFT_FOOT_Y and x <= WELL_EAST then
			return true
		end
		local key = ( x > GAP_EAST and "A" ) or ( x < GAP_WEST and "D" ) or nil
		for _, side in ipairs( { "A", "D" } ) do
			if side == key then
				steer.key_down( side )
			else
				steer.key_up( side )
			end
		end
		return false
	end )
	steer.log( string.format( "flown up into the well at %.1f %.1f", steer.player_pos() ) )
	steer.let_go()
end
