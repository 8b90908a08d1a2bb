-- The runs into the ground: once the player stands in the hills, one click down and to the east into the
-- soil; the picture and the end come once the shot (a black hole, a ground eater, a digger or a bolt) has
-- ended and what it loosened has settled.
dofile( "data/scripts/scenario/steer.lua" )

function steer.run()
	local player = steer.wait_for_standing_player()
	steer.wait_until_settled( player )
	local x, y = steer.player_pos()
	steer.aim_at( x + 111, y + 120 )
	steer.wait_for_aim()
	steer.shoot()
	steer.wait_for_no_shots()
	steer.log( "the shot ended" )
	steer.wait( 30 )
	steer.tap( "F2" )
end
