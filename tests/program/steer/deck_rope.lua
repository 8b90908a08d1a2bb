-- The rope hook run: once the player stands under the yard's shelf, one throw straight up; the run waits
-- for the rope let down from the shelf, and keeps its picture when it has hung for over a second.
dofile( "data/scripts/scenario/steer.lua" )

function steer.run()
	local player = steer.wait_for_standing_player()
	steer.wait_until_settled( player )
	local x, y = steer.player_pos()
	steer.aim_at( x - 3, y - 137 )
	steer.wait_for_aim()
	steer.shoot()
	local rope = steer.wait_until( "a rope to hang", 120, function() return steer.with_tag( "rope_hung" )[1] end )
	steer.log( "a rope hangs" )
	steer.wait( 70 )
	if not steer.alive( rope ) then
		error( "the rope fell within a second", 0 )
	end
	steer.tap( "F2" )
end
