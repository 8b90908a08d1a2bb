-- Standing over the homing wand by the start: its information box shows beside it, clear of where a
-- player may stand to take it (a picture; that place on the screen is logged), E opens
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
	-- The biome's banner, which crosses the middle of the screen at the start, gone from the picture.
	steer.wait_for_biome_banner_gone()
	steer.wait( 20 )
	steer.log( "standing over the wand" )
	-- Where a player may stand to take the wand (its reach of 15 pixels either side and the player's
	-- half width of 3; the player's 12 pixels of height over its feet) on the screen, for the picture's check.
	local _, py = steer.player_pos()
	local x0, y0 = SteerScreenOf( wx - 18, py - 12 )
	local x1, y1 = SteerScreenOf( wx + 18, py )
	steer.log( string.format( "the wand's reach on the screen from %d %d to %d %d", x0, y0, x1, y1 ) )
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
