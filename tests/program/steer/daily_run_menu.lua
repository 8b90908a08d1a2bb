-- The pause menu's daily run: Escape once the player is in the world, Daily run, and Yes on the question
-- whether to abandon this run (window pixels of the shipped 1280 x 720 window). Yes ends this game and
-- the day's world starts in its place, without the playback and the steering.
dofile( "data/scripts/scenario/steer.lua" )

local kDailyRun = { 640, 352 }
local kYes = { 600, 364 }

function steer.run()
	steer.open_pause_menu()
	steer.click( kDailyRun[1], kDailyRun[2] )
	steer.wait( 30 )
	steer.log( "clicking Yes" )
	steer.click( kYes[1], kYes[2] )
	steer.wait_until( "the day's world after Yes", 600, function()
		return false
	end )
end
