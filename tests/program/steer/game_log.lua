-- The mouse over the screen once the player is in the world: a left click low on the left, a right
-- click in the middle, a turn of the wheel, and a click in the bottom-left corner (internal pixels).
dofile( "data/scripts/scenario/steer.lua" )

function steer.run()
	steer.wait_for_player()
	steer.wait( 10 )
	steer.mouse_to( 100, 600 )
	steer.wait( 10 )
	steer.click( 100, 600 )
	steer.wait( 8 )
	steer.mouse_to( 640, 360 )
	steer.wait( 10 )
	steer.click( 640, 360, "right" )
	steer.wait( 8 )
	steer.wheel( "down" )
	steer.wait( 18 )
	steer.click( 40, 690 )
	steer.wait( 100 )
end
