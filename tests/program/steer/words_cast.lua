-- The word runs: once the player stands in the hills, one click up and to the east (the word of sand, or a
-- plain bolt); the picture and the end come once the shot has ended and the ground round the player has
-- had a second to settle.
dofile( "data/scripts/scenario/steer.lua" )

function steer.run()
	local player = steer.wait_for_standing_player()
	steer.wait_until_settled( player )
	local x, y = steer.player_pos()
	steer.aim_at( x + 154, y - 112 )
	steer.wait_for_aim()
	steer.shoot()
	steer.wait_for_no_shots()
	steer.log( "the shot ended" )
	steer.wait( 60 )
	steer.tap( "F2" )
	steer.wait( 10 )
end
