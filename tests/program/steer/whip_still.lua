-- The whip at rest: the player walks to the whip, picks it up with E, takes it in hand with the wheel
-- and then stands still beside the dummy for three seconds.
dofile( "data/scripts/scenario/steer.lua" )

function steer.run()
	steer.wait_for_player()
	local x, y = steer.player_pos()
	-- The start's items come into the world a few frames after the player.
	local whip = steer.wait_until( "the whip", 120, function()
		return steer.nearest_looking( "item", "items/whip.png", x, y )
	end )
	steer.walk_to( EntityGetTransform( whip ), 3 )
	steer.pick_up( whip )
	steer.log( "the whip in hand after " .. steer.take_in_hand( whip, "up", 1 ) .. " notches" )
	steer.wait( 180 )
end
