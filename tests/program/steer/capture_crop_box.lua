-- F3 held drags the capture tool's crop box from (200, 150) to (600, 400); F2 on the way takes a
-- screenshot of the frame with the box drawn over it.
dofile( "data/scripts/scenario/steer.lua" )

function steer.run()
	steer.wait_for_player()
	steer.wait( 10 )
	steer.mouse_to( 200, 150 )
	steer.frame()
	steer.key_down( "F3" )
	steer.frame()
	steer.mouse_to( 600, 400 )
	steer.wait( 10 )
	steer.key_down( "F2" )
	steer.frame()
	steer.key_up( "F2" )
	steer.wait( 5 )
	steer.key_up( "F3" )
	steer.wait( 10 )
end
