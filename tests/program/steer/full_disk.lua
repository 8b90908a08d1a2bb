-- A session on a full disk: the player walks west once it is in the world, is pictured after the first
-- autosave (a second into play) has failed and the game log has told it so, and walks on through more
-- of them before the quit.
dofile( "data/scripts/scenario/steer.lua" )

function steer.run()
	steer.wait_for_player()
	local placed = GameGetFrameNum()
	steer.key_down( "A" )
	-- The autosaves fall every 60 game frames: the first one's message shows a little after it.
	steer.wait_until( "the first autosave's moment", 120, function() return GameGetFrameNum() >= 90 end )
	steer.log( "the told player pictured, placed at frame " .. placed )
	steer.tap( "F2" )
	steer.wait( 110 )
	steer.key_up( "A" )
	steer.wait( 10 )
end
