-- The credits of a completed game, from the player's death in the lava of its start. They scroll at
-- their own pace from the moment the game-over screen opens, so their moments are counted from there:
-- a picture while the world behind them is still bright, Space held to speed them to their end, a
-- picture as they fade out there, and one of the game-over screen after them.
dofile( "data/scripts/scenario/steer.lua" )

function steer.run()
	steer.wait_for_player()
	steer.die_in_the_lava()
	steer.wait_until( "the game-over screen", 900, function() return steer.state() == "game_over" end )
	steer.log( "game over" )
	steer.wait( 250 )
	steer.tap( "F2" )
	steer.wait( 400 )
	steer.key_down( "Space" )
	steer.wait( 150 )
	steer.log( "the credits' end pictured" )
	steer.tap( "F2" )
	steer.wait( 100 )
	steer.tap( "F2" )
	steer.wait( 5 )
end
