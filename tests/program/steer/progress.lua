-- The progress page of the pause menu: Escape once the player is in the world, Progress, the pointer on
-- the first spell's icon and a picture of its card, Escape back, and Save and quit, which ends the game
-- itself. Window pixels of the shipped 1280 x 720 window; each page is given a few frames to come up.
dofile( "data/scripts/scenario/steer.lua" )

function steer.run()
	steer.open_pause_menu()
	steer.click( 640, 242 ) -- Progress
	steer.wait( 15 )
	steer.mouse_to( 362, 98 ) -- the first spell's icon
	steer.wait( 15 )
	steer.tap( "F2" )
	steer.wait( 15 )
	steer.tap( "Escape" )
	steer.wait( 20 )
	steer.mouse_to( 640, 380 ) -- Save and quit
	steer.frame()
	steer.mouse_down()
	steer.frame()
	steer.mouse_up()
	steer.log( "Save and quit clicked" )
	steer.done_as_the_game_quits()
end
