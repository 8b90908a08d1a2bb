-- Back: the player, set down on the near end in the ruins, is carried home; once it has landed and the
-- far end above it has rested, W flies it up into the far end, which carries it back to the near end.
-- Once it stands there again a picture (F2) is kept and the run ends.
dofile( "data/scripts/scenario/steer.lua" )

function steer.run()
	local player = steer.wait_for_player()
	local nx, ny = steer.player_pos()
	local function distance_to_near_end()
		local x, y = steer.player_pos()
		return math.sqrt( ( x - nx ) ^ 2 + ( y - ny ) ^ 2 )
	end
	steer.wait_until( "the trip home", 600, function()
		return distance_to_near_end() > 500
	end )
	local x, y = steer.player_pos()
	local far_end = steer.wait_until( "the far end", 300, function()
		return steer.nearest_named( "prop", "teleport_other_end", x, y )
	end )
	steer.wait_until_settled( player )
	local pad = EntityGetFirstComponent( far_end, "ConsumableTeleportComponent" )
	steer.wait_until( "the far end's rest", 600, function()
		return GameGetFrameNum() >= ComponentGetValueInt( pad, "mNextUsableFrame" )
	end )
	local fx, fy = EntityGetTransform( far_end )
	x, y = steer.player_pos()
	steer.log( string.format( "flying up from %.1f %.1f into the far end at %.1f %.1f", x, y, fx, fy ) )
	steer.key_down( "W" )
	steer.wait_until( "the trip back", 180, function()
		return distance_to_near_end() < 40
	end )
	steer.key_up( "W" )
	x, y = steer.player_pos()
	steer.log( string.format( "carried back to %.1f %.1f", x, y ) )
	steer.wait_until_settled( player )
	steer.tap( "F2" )
	steer.wait( 20 )
end
