-- The game-over screen with the replay recorder on: "Save replay" on the first page opens the clip
-- editor over the paused game, Enter saves the clip, and the export is waited out before the quit.
dofile( "data/scripts/scenario/steer.lua" )

-- Window pixels of the 1280 x 720 window: the first page's "Save replay" below its next button.
local kSaveReplay = { 640, 359 }

function steer.run()
	steer.wait_for_player()
	steer.die_in_the_lava()
	steer.wait_until( "the game-over screen", 900, function() return steer.state() == "game_over" end )
	steer.log( "game over" )
	steer.wait( 70 )
	steer.click( kSaveReplay[1], kSaveReplay[2] )
	-- The game's state stays "game_over" under the editor; its pause shows as a world frame that stands.
	local last_frame = nil
	local standing = 0
	steer.wait_until( "the clip editor's pause", 60, function()
		local frame = GameGetFrameNum()
		standing = frame == last_frame and standing + 1 or 0
		last_frame = frame
		return standing >= 5
	end )
	-- The export writes one recorded frame a game frame, and the clip holds at most a frame for each frame
	-- played: as many frames as the game has run see it written.
	local played = GameGetFrameNum()
	steer.log( "saving the clip of at most " .. played .. " frames" )
	steer.tap( "Return" )
	steer.wait( played + 30 )
end
