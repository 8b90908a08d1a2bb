-- The explosive tip run: the player rises on W from where it stood until some 58 cells up, and fires
-- steeply down at the ground a few steps east of that place; the picture comes once the bolt is gone.
dofile( "data/scripts/scenario/steer.lua" )

function steer.run()
	local player = steer.wait_for_standing_player()
	steer.wait_until_settled( player )
	local x, y = steer.player_pos()
	steer.aim_at( x + 80, y + 123 )
	steer.key_down( "W" )
	steer.wait_until( "the player to rise", 120, function()
		local _, py = steer.player_pos()
		return py ~= nil and py <= y - 58
	end )
	steer.key_up( "W" )
	steer.frame()
	local _, py = steer.player_pos()
	steer.log( string.format( "firing from %.1f cells up", y - py ) )
	steer.shoot()
	steer.wait_for_no_shots()
	steer.wait( 30 )
	steer.tap( "F2" )
end
