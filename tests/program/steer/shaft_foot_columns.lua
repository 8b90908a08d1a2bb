-- Wherever a drop down the shaft sets a walker down on the ground of its foot, D then W with D still
-- held takes it back up into the well: down the shaft, then set down in turn at each of the well's
-- columns beside its east wall (x 30 to 33) on the ground found there under the foot, it walks east with
-- D into the wall's underside, and W must lift it over the foot within a few seconds.
dofile( "data/scripts/scenario/steer.lua" )

local SHAFT_X = 26
-- How far over and under the place the walker landed at the foot the ground is looked for.
local LOOK_UP = 12
local LOOK_DOWN = 60
local FLYING = 200

-- The top of the ground two cells wide at column x near the foot's landing row, or nil.
local function ground_under_foot( x, landed )
	for y = math.floor( landed ) - LOOK_UP, math.floor( landed ) + LOOK_DOWN do
		if SteerCellAt( x, y ) ~= nil and SteerCellAt( x - 1, y ) ~= nil then
			return y
		end
	end
	return nil
end

function steer.run()
	local player = steer.wait_for_standing_player()
	steer.walk_to( SHAFT_X, 4, 900 )
	local _, landed = steer.down_the_shaft( 1500 )
	steer.wait_until_settled( player )
	for x = 30, 33 do
		local ground = ground_under_foot( x, landed )
		if ground == nil then
			error( "no ground under the foot at x " .. x, 0 )
		end
		EntitySetTransform( player, x, ground - 0.1 )
		steer.wait_until_settled( player )
		local _, px, py = steer.on_from_the_foot( nil, FLYING )
		steer.log( string.format( "set down at %d %d, held D at %.1f %.1f, flown up", x, ground, px, py ) )
		steer.wait_until( "the player down at the foot again", 300, function()
			local px, py = steer.player_pos()
			return steer.on_ground( player ) and not steer.in_the_shaft( px, py )
		end )
	end
end
