-- The seeker wand run: once the player stands, the left button is held half a second from the wand's
-- first shot, up and to the east; a picture once it is let go.
dofile( "data/scripts/scenario/steer.lua" )

function steer.run()
	local player = steer.wait_for_standing_player()
	steer.wait_until_settled( player )
	local x, y = steer.player_pos()
	steer.aim_at( x + 154, y - 86 )
	steer.wait_for_aim()
	steer.mouse_down( "left" )
	steer.wait_until( "the seeker wand's first shot", 60, function() return next( steer.shot_ids() ) ~= nil end )
	steer.log( "the first shot left" )
	steer.wait( 30 )
	steer.mouse_up( "left" )
	steer.log( "the button is let go" )
	steer.wait( 2 )
	steer.tap( "F2" )
	steer.wait( 10 )
end
