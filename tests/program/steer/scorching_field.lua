-- The scorching field runs: once the player stands, one click level and to the east, at the yard's first
-- dummy; a picture once the shot has been out for half a second, and the end once the shot is gone.
dofile( "data/scripts/scenario/steer.lua" )

function steer.run()
	local player = steer.wait_for_standing_player()
	steer.wait_until_settled( player )
	local x, y = steer.player_pos()
	steer.aim_at( x + 154, y + 1 )
	steer.wait_for_aim()
	steer.shoot()
	steer.wait( 30 )
	steer.tap( "F2" )
	steer.wait_for_no_shots()
	steer.log( "the shot ended" )
	steer.wait( 10 )
end
