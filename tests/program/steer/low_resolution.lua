-- The Options page's "Low resolution rendering" turned on in a running game: the pause menu, Options,
-- the toggle clicked, the world pictured at the new resolution, then "Apply and return" and Save and
-- quit. Window pixels of the 1280 x 720 window (the menus draw at 2 pixels a unit); each page is given a
-- few frames to come up before its next click.
dofile( "data/scripts/scenario/steer.lua" )

function steer.run()
	steer.open_pause_menu()
	steer.click( 640, 265 ) -- Options
	steer.wait( 15 )
	steer.click( 640, 194 ) -- Low resolution rendering: Off
	steer.wait( 15 )
	steer.tap( "F2" )
	steer.wait( 5 )
	steer.click( 640, 693 ) -- Apply and return
	steer.wait( 15 )
	steer.mouse_to( 640, 380 ) -- Save and quit
	steer.frame()
	steer.mouse_down()
	steer.frame()
	steer.mouse_up()
	steer.log( "Save and quit clicked" )
	steer.done_as_the_game_quits()
end
