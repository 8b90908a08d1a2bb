-- Standing over the homing wand by the start: its information box shows beside it (a picture), E opens
-- the wand choice screen, which pauses the game (a picture), and E again there takes the wand.
dofile( "data/scripts/scenario/steer.lua" )

function steer.run()
	steer.wait_for_standing_player()
	local x, y = steer.player_pos()
	local wand = steer.nearest_looking( "wand", "wand_homing.png", x, y )
	if wand == nil then
		error( "no homing wand near the start", 0 )
	end
	local wx, wy = EntityGetTransform( wand )
	steer.log( string.format( "player at %.1f %.1f, wand at %.1f %.1f", x, y, wx, wy ) )
	steer.walk_to( wx, 4, 300 )
	steer.wait_until_pickable( wand )
	steer.wait( 20 )
	steer.log( "standing over the wand" )
	steer.tap( "F2" )
	steer.wait( 5 )

	steer.tap( "E" )
	steer.wait_until( "the wand choice screen's pause", 30, function() return steer.state() == "paused" end )
	if steer.carried( wand ) then
		error( "the wand was taken before the choice", 0 )
	end
	steer.log( "the wand choice screen is open" )
	steer.wait( 20 )
	steer.tap( "F2" )
	steer.wait( 5 )

	steer.tap( "E" )
	steer.wait_until( "the wand to be carried", 60, function() return steer.carried( wand ) end )
	steer.wait_until( "the game to play on", 30, function() return steer.state() == "playing" end )
	steer.log( "took the wand from the choice screen" )
end
