-- The barrels at hand (barrels_at_hand.lua), then half a minute of standing where the blasts left the
-- player, which must be alive all the while.
dofile( "data/scripts/scenario/barrels_at_hand.lua" )

local shoot_barrels = steer.run

function steer.run()
	shoot_barrels()
	for frame = 1, 1800 do
		if steer.player() == nil then
			error( "the player died after the blasts", 0 )
		end
		steer.frame()
	end
end
