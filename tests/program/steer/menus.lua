-- The pause menu, Escape opening it once the player is in the world: the options, the music slider
-- dragged down, kick bound to K in the controls page, back twice, and Save and quit, which ends the game
-- itself. Window pixels of the shipped 1280 x 720 window (the menus draw at 2 pixels a unit); each page
-- is given a few frames to come up before its next click.
dofile( "data/scripts/scenario/steer.lua" )

function steer.run()
	steer.open_pause_menu()
	steer.click( 640, 265 ) -- Options
	steer.wait( 15 )
	-- The music slider, from its knob leftwards.
	steer.mouse_to( 732, 339 )
	steer.frame()
	steer.mouse_down()
	for _, x in ipairs( { 716, 700, 684, 668 } ) do
		steer.wait( 3 )
		steer.mouse_to( x, 339 )
	end
	steer.wait( 3 )
	steer.mouse_up()
	steer.wait( 15 )
	steer.click( 640, 411 ) -- Controls
	steer.wait( 15 )
	steer.click( 565, 291 ) -- kick's binding
	steer.wait( 8 )
	steer.tap( "14" ) -- K, by its scancode
	steer.wait( 8 )
	steer.click( 78, 681 ) -- back to the options
	steer.wait( 15 )
	steer.click( 640, 693 ) -- back to the menu
	steer.wait( 15 )
	steer.mouse_to( 640, 380 ) -- Save and quit
	steer.frame()
	steer.mouse_down()
	steer.frame()
	steer.mouse_up()
	steer.log( "Save and quit clicked" )
	steer.done_as_the_game_quits()
end
