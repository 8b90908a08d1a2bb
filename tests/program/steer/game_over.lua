-- The game-over screen of a player who died in the lava of its start: the first page pictured once its
-- title has faded in, the next button, the statistics page pictured, then Quit, which ends the game
-- itself (no Escape after it).
dofile( "data/scripts/scenario/steer.lua" )

-- Window pixels of the 1280 x 720 window over the 1024 x 576 picture (the interface stands still).
local kNext = { 639, 305 }
local kQuit = { 639, 479 }

function steer.run()
	steer.wait_for_player()
	steer.die_in_the_lava()
	steer.wait_until( "the game-over screen", 900, function() return steer.state() == "game_over" end )
	steer.log( "game over" )
	-- The title fades in over a second.
	steer.wait( 70 )
	steer.tap( "F2" )
	steer.click( kNext[1], kNext[2] )
	-- The statistics fade and pop in.
	steer.wait( 40 )
	steer.tap( "F2" )
	steer.mouse_to( kQuit[1], kQuit[2] )
	steer.frame()
	steer.mouse_down()
	steer.frame()
	steer.mouse_up()
	steer.log( "Quit clicked" )
	steer.done_as_the_game_quits()
end
