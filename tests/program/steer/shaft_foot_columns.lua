-- Wherever a drop down the shaft sets a walker down on the ground of its foot, D then W with D still
-- held takes it back up into the well: down the shaft, then set down in turn at each of the well's
-- columns beside its east wall (x 30 to 33) on the ground found there under the foot, it walks east with
-- D into the wall's underside, and W must lift it over the foot within a few seconds.
dofile( "data/scripts/scenario/steer.lua" )

local SHAFT_X = 26
-- The shaft's foot: below it the player is in the caverns.
local SHAFT_FOOT_Y = 30
-- How far under the foot the ground is looked for.
local LOOK_DOWN = 60
local PRESSING = 60
local FLYING = 200

-- The top of the ground two cells wide under the foot at column x, or nil.
local function ground_under_foot( x )
	for y = SHAFT_FOOT_Y + 4, SHAFT_FOOT_Y + LOOK_DOWN do
		if SteerCellAt( x, y ) ~= nil and SteerCellAt( x - 1, y ) ~= nil then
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
	for x = 30, 33 do
		local ground = ground_under_foot( x )
		if ground == nil then
			error( "no ground under the foot at x " .. x, 0 )
		end
		EntitySetTransform( player, x, ground - 0.1 )
		steer.wait_until_settled( player )
		steer.key_down( "D" )
		steer.wait( PRESSING )
		local px, py = steer.player_pos()
		steer.key_down( "W" )
		steer.wait_until( string.format( "the player flown up from %.1f %.1f", px, py ), FLYING, function()
			local _, y = steer.player_pos()
			return y < SHAFT_FOOT_Y
		end )
		steer.key_up( "W" )
		steer.key_up( "D" )
		steer.log( string.format( "set down at %d %d, held D at %.1f %.1f, flown up", x, ground, px, py ) )
		steer.wait_until( "the player down at the foot again", 300, function()
			local _, y = steer.player_pos()
			return y > SHAFT_FOOT_Y and steer.on_ground( player )
		end )
	end
end
