-- The levitation runs: once the player stands, one click up and to the west at the yard's crate beside
-- the player (the levitation field, or a plain bolt); three seconds pass while the crate reports its
-- height, and a picture is kept then.
dofile( "data/scripts/scenario/steer.lua" )

function steer.run()
	local player = steer.wait_for_standing_player()
	steer.wait_until_settled( player )
	local x, y = steer.player_pos()
	steer.aim_at( x - 195, y - 35 )
	steer.wait_for_aim()
	steer.shoot()
	-- The crate's heights from here on are the field's doing.
	steer.log( "cast" )
	steer.aim( nil )
	steer.wait( 180 )
	steer.tap( "F2" )
	steer.wait( 10 )
end
