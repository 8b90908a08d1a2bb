-- The crate by the start grabbed and thrown: the player, once it stands, walks west until the crate on
-- the crest stops it, gives a short hop and, standing again, grabs it with Alt and a right click (the
-- mouse up and to the west); once the crate rises with the hands, the next right click throws it at the
-- mouse.
dofile( "data/scripts/scenario/steer.lua" )

function steer.run()
	local player = steer.wait_for_standing_player()
	local px, py = steer.player_pos()
	local crate = steer.nearest_looking( "prop", "crate.png", px, py )
	if crate == nil then
		error( "no crate by the start", 0 )
	end
	local cx, cy = EntityGetTransform( crate )
	steer.log( string.format( "player at %.1f %.1f, the crate at %.1f %.1f", px, py, cx, cy ) )
	if cx > px then
		error( "the crate lies east of the player", 0 )
	end
	-- A body is ground to the walk: the player stops against the crate.
	steer.key_down( "A" )
	local last_x, still = nil, 0
	steer.wait_until( "the walk west stopped by the crate", 180, function()
		local x = steer.player_pos()
		still = ( last_x ~= nil and math.abs( x - last_x ) < 0.2 ) and still + 1 or 0
		last_x = x
		return still >= 3
	end )
	steer.key_up( "A" )
	steer.wait_until_settled( player, 5 )
	steer.tap( "W" )
	steer.wait_until( "the hop", 30, function()
		return not steer.on_ground( player )
	end )
	steer.wait_until_settled( player, 3 )
	px, py = steer.player_pos()
	cx, cy = EntityGetTransform( crate )
	steer.log( string.format( "grabbing from %.1f %.1f, the crate at %.1f %.1f", px, py, cx, cy ) )
	steer.key_down( "Left_Alt" )
	steer.mouse_to( 300, 60 )
	steer.frame()
	steer.mouse_down( "right" )
	steer.frame()
	steer.mouse_up( "right" )
	-- The grips pull the crate up to the hands, 4 pixels above the feet.
	steer.wait_until( "the crate rising with the hands", 120, function()
		local _, y = EntityGetTransform( crate )
		return y < cy - 3
	end )
	steer.log( "the crate rises with the hands" )
	steer.mouse_down( "right" )
	steer.frame()
	steer.mouse_up( "right" )
	steer.key_up( "Left_Alt" )
	steer.wait( 60 )
end
