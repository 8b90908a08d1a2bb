-- The ruins' hall: the player, set down in it, lands, and once the biome's banner has gone (the hall
-- has long come out of the dark by then) a picture (F2) is kept of the hall and the fish skeleton under
-- its floor.
dofile( "data/scripts/scenario/steer.lua" )

function steer.run()
	local player = steer.wait_for_standing_player()
	steer.wait_until_settled( player )
	steer.wait_for_biome_banner_gone()
	steer.tap( "F2" )
	steer.wait( 10 )
end
