-- The multicast run: once the player stands, one click up and to the east; the picture is taken as soon
-- as the shot is in the world.
dofile( "data/scripts/scenario/steer.lua" )

function steer.run()
	local player = steer.wait_for_standing_player()
	steer.wait_until_settled( player )
	local x, y = steer.player_pos()
	steer.aim_at( x + 154, y - 86 )
	steer.wait_for_aim()
	steer.shoot()
	steer.tap( "F2" )
	steer.wait_for_no_shots()
end
