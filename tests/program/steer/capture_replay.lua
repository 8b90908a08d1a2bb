-- The replay editor in play: three seconds after the player is placed (the recorder then holds more than
-- a second of frames), F11 opens the editor over the paused game, F2 pictures it, Enter saves the whole
-- clip, and the export is waited out, pictured once on the way.
dofile( "data/scripts/scenario/steer.lua" )

function steer.run()
	steer.wait_for_player()
	steer.wait( 180 )
	steer.tap( "F11" )
	steer.wait_until( "the clip editor's pause", 60, function() return steer.state() == "paused" end )
	steer.wait( 10 )
	steer.tap( "F2" )
	steer.wait( 10 )
	-- The export writes one recorded frame a game frame, and the clip holds at most a frame for each frame
	-- played: as many frames as the game has run see it written.
	local played = GameGetFrameNum()
	steer.log( "saving the clip of at most " .. played .. " frames" )
	steer.tap( "Return" )
	steer.wait( 30 )
	steer.tap( "F2" )
	steer.wait( played )
end
