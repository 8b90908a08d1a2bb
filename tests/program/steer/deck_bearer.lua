-- The bearer bolt run: once the player stands in the hills, one click down and to the east into the slope
-- beside it; the picture and the end come once the bolt and what it carried are gone.
dofile( "data/scripts/scenario/steer.lua" )

function steer.run()
	local player = steer.wait_for_standing_player()
	steer.wait_until_settled( player )
	local x, y = steer.player_pos()
	steer.aim_at( x + 197, y + 27 )
	steer.wait_for_aim()
	local bolt = steer.shoot()
	steer.wait_until( "the bearer bolt to strike", 120, function() return bolt == true or not steer.alive( bolt ) end )
	steer.log( "the bearer bolt struck" )
	steer.wait_for_no_shots()
	-- What a carried bomb blows loose settles before the picture and the save.
	steer.wait( 30 )
	steer.tap( "F2" )
end
