-- The wands run: once the player stands, the bolt wand fires up and to the west with the left
-- button held for three seconds; one turn of the wheel takes the bomb wand, and once it is in the hand one
-- click throws a bomb. The run ends when every shot has left the world.
dofile( "data/scripts/scenario/steer.lua" )

function steer.run()
	local player = steer.wait_for_standing_player()
	steer.wait_until_settled( player )
	local x, y = steer.player_pos()
	steer.aim_at( x - 107, y - 117 )
	steer.wait_for_aim()
	steer.mouse_down( "left" )
	steer.wait( 180 )
	steer.mouse_up( "left" )
	steer.wheel( "down" )
	steer.wait_until( "the bomb wand in the hand", 60, function()
		local held = steer.held_item()
		return held and string.find( steer.images_of( held ), "wand_bomb", 1, true )
	end )
	steer.log( "the bomb wand is held" )
	steer.shoot()
	steer.wait_for_no_shots()
	steer.log( "every shot is gone" )
end
