-- A newcomer who walks west into the start's shaft and lets go of A as soon as the floor has gone from
-- under it, falling from the rim it came in over; then down and on as shaft_descent.lua plays it.
dofile( "data/scripts/scenario/shaft_descent.lua" )

-- Open rows under the player's feet, down to a place between the shaft's walls, that tell it is over
-- the well, not over a dip in the hills; and how far down that place is looked for.
local OVER_THE_WELL = 20
local LOOK_DOWN = 200

-- The player's x once it is over the well (it may be in a hop over a bump by its rim), or nil.
local function over_the_well()
	local x, y = steer.player_pos()
	if steer.on_ground( steer.player() ) then
		return nil
	end
	for d = 1, LOOK_DOWN do
		if SteerCellAt( math.floor( x ), math.floor( y ) + d ) ~= nil then
			return d > OVER_THE_WELL and steer.in_the_shaft( x, math.floor( y ) + d - 0.5 ) and x
		end
	end
	return nil
end

steer.run = function()
	shaft_descent( function()
		local x = steer.walk_until( "A", "the player over the well", 900, over_the_well )
		local _, y = steer.player_pos()
		steer.log( string.format( "let go of A at %.1f %.1f", x, y ) )
	end )
end
