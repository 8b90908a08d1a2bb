-- The mason link runs: once the player stands in the hills, one click steeply up and to the east, over the
-- hill beside the start; the picture and the end come once the bolts are gone.
dofile( "data/scripts/scenario/steer.lua" )

function steer.run()
	local player = steer.wait_for_standing_player()
	steer.wait_until_settled( player )
	local x, y = steer.player_pos()
	steer.aim_at( x + 203, y - 133 )
	steer.wait_for_aim()
	steer.shoot()
	steer.wait_for_no_shots()
	steer.log( "the bolts are gone" )
	steer.tap( "F2" )
end
