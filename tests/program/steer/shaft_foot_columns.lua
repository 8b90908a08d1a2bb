-- Wherever a drop down the shaft sets a walker down at its foot, flight takes it back up into the well:
-- down the shaft, then set down in turn at each column of the foot that the drop past the last ledge
-- reaches (the six-column gap beside the ledge, x 28 to 33) and under the well's east wall as far as the
-- walker stands clear of the hall's roof beyond it (x 34 to 36, under the wall's underside that rises
-- towards the well), on the hall's floor found there, it holds W alone, and within a few seconds it
-- must be over the foot, not held under the wall or the ledge.
dofile( "data/scripts/scenario/steer.lua" )

local SHAFT_X = 26
-- The shaft's foot: below it the player is in the caverns.
local SHAFT_FOOT_Y = 30
-- The columns the walker is set down at: from the gap beside the last ledge to the last one under the
-- wall from which the walker's box does not reach under the hall's roof.
local FIRST_COLUMN, LAST_COLUMN = 28, 36
-- How far under the foot the ground is looked for.
local LOOK_DOWN = 60
local FLYING = 200

-- The top of the ground two cells wide and three deep under the foot at column x, or nil: a grain or
-- a spark falling past is no ground.
local function ground_under_foot( x )
	local function filled( y )
		return SteerCellAt( x, y ) ~= nil and SteerCellAt( x - 1, y ) ~= nil
	end
	for y = SHAFT_FOOT_Y + 4, SHAFT_FOOT_Y + LOOK_DOWN do
		if filled( y ) and filled( y + 1 ) and filled( y + 2 ) then
			return y
		end
	end
	return nil
end

function steer.run()
	local player = steer.wait_for_standing_player()
	steer.walk_to( SHAFT_X, 4, 900 )
	steer.down_the_shaft( SHAFT_FOOT_Y, 1500 )
	steer.wait_until_settled( player )
	for x = FIRST_COLUMN, LAST_COLUMN do
		local ground = ground_under_foot( x )
		if ground == nil then
			error( "no ground under the foot at x " .. x, 0 )
		end
		EntitySetTransform( player, x, ground - 0.1 )
		steer.wait_until_settled( player )
		local px, py = steer.player_pos()
		steer.key_down( "W" )
		steer.wait_until( string.format( "the player flown up from %.1f %.1f", px, py ), FLYING, function()
			local _, y = steer.player_pos()
			return y < SHAFT_FOOT_Y
		end )
		steer.key_up( "W" )
		steer.log( string.format( "set down at %d %d, flown up from %.1f %.1f", x, ground, px, py ) )
		steer.wait_until( "the player down at the foot again", 300, function()
			local _, y = steer.player_pos()
			return y > SHAFT_FOOT_Y and steer.on_ground( player )
		end )
	end
end
