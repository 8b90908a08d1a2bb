-- The camera after the run ended: the player dies in the lava of its start; the camera centre is logged
-- as the death is seen and two seconds later (with a picture of the screen then), for the check that
-- the death camera moved it.
dofile( "data/scripts/scenario/steer.lua" )

local function log_camera( what )
	local x, y = GameGetCameraPos()
	steer.log( string.format( "camera %s %.2f %.2f", what, x, y ) )
end

function steer.run()
	steer.wait_for_player()
	steer.die_in_the_lava()
	steer.frame()
	log_camera( "at the death" )
	steer.wait( 120 )
	log_camera( "after two seconds" )
	steer.tap( "F2" )
	steer.wait( 5 )
end
