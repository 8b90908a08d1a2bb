-- The x-ray runs: once the player stands, one click up and to the west (the x-ray flash, or a plain
-- bolt); a picture as soon as the shot has left, and the end once it is gone.
dofile( "data/scripts/scenario/steer.lua" )

function steer.run()
	local player = steer.wait_for_standing_player()
	steer.wait_until_settled( player )
	local x, y = steer.player_pos()
	steer.aim_at( x - 64, y - 86 )
	steer.wait_for_aim()
	steer.shoot()
	steer.tap( "F2" )
	steer.wait_for_no_shots()
	steer.log( "the shot ended" )
	steer.wait( 30 )
end
