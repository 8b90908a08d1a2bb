-- The jump run: once the player stands, one turn of the wheel takes the teleport wand, and once it is in
-- the hand one teleport bolt goes up and to the east, over the dummies. The run waits until the player has
-- been set down far east of where it stood and has landed there.
dofile( "data/scripts/scenario/steer.lua" )

function steer.run()
	local player = steer.wait_for_standing_player()
	steer.wait_until_settled( player )
	local x, y = steer.player_pos()
	steer.aim_at( x + 117, y - 112 )
	steer.wait_for_aim()
	steer.wheel( "down" )
	steer.wait_until( "the teleport wand in the hand", 60, function()
		local held = steer.held_item()
		return held and string.find( steer.images_of( held ), "wand_teleport", 1, true )
	end )
	steer.shoot()
	steer.aim( nil )
	steer.wait_until( "the player set down away from its place", 120, function()
		local px = steer.player_pos()
		return px ~= nil and math.abs( px - x ) > 60
	end )
	local px, py = steer.player_pos()
	steer.log( string.format( "the player was set down at %.1f %.1f", px, py ) )
	steer.wait_until_settled( player, 10, 300 )
	px, py = steer.player_pos()
	steer.log( string.format( "the player landed at %.1f %.1f", px, py ) )
end
