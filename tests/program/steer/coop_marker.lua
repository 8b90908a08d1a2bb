-- Coop in the running game: once the new player stands, a gamepad is plugged in (it takes the first
-- player's slot: nobody joins) and then a second one, whose slot gets a player where the first stands.
-- Every player follows the first connected gamepad (the game's rule), so the run holds the second one
-- where it landed by switching its controls off, as a script can; the first walks east on the first
-- gamepad's stick, hopping on its left trigger wherever it is held up, until the camera, which follows
-- the middle of the two, has lost sight of the second one, and 60 pixels more. The arrow to it must stand inside the
-- screen's edge on the second player's side, turned from the camera's centre towards the player; the
-- poses are logged. A screenshot (F2) shows the two players together, and one the arrows.
dofile( "data/scripts/scenario/steer.lua" )

local function position( id )
	local x, y = EntityGetTransform( id )
	return x, y
end

-- The arrow to the slot's player, checked against the camera and the player it points to.
local function check_marker( slot, player )
	local marker = steer.player_marker( slot )
	if marker == nil then
		error( "no arrow to the player of slot " .. slot, 0 )
	end
	local cx, cy, cw, ch = SteerCamera()
	local px, py = position( player )
	local left, right = cx + 2 + 7, cx + cw - 2 - 7
	local top, bottom = cy + 34 + 7, cy + ch - 34 - 7
	if marker.x < left - 0.5 or marker.x > right + 0.5 or marker.y < top - 0.5 or marker.y > bottom + 0.5 then
		error( string.format( "the arrow to slot %d at %.1f %.1f lies outside the screen's band", slot,
			marker.x, marker.y ), 0 )
	end
	local towards = math.atan2( py - ( cy + ch / 2 ), px - ( cx + cw / 2 ) )
	local off = math.abs( math.atan2( math.sin( marker.rotation - towards ), math.cos( marker.rotation - towards ) ) )
	steer.log( string.format( "arrow %d at %.1f %.1f turned %.3f, player at %.1f %.1f seen at %.3f, camera %.1f %.1f %.1f %.1f",
		slot, marker.x, marker.y, marker.rotation, px, py, towards, cx, cy, cw, ch ) )
	if off > 0.01 then
		error( string.format( "the arrow to slot %d is turned %.3f away from its player", slot, off ), 0 )
	end
	return marker
end

function steer.run()
	local first = steer.wait_for_standing_player()
	if steer.player_in_slot( 0 ) ~= first then
		error( "the standing player is not the first slot's", 0 )
	end
	local x, y = position( first )
	steer.log( string.format( "first player stands at %.1f %.1f", x, y ) )

	local pad = steer.gamepad_connect()
	steer.wait_until( "the first gamepad to be connected", 60, function()
		return GameGetIsGamepadConnected()
	end )
	steer.wait( 10 )
	if steer.player_in_slot( 1 ) ~= nil then
		error( "a second player came with the first gamepad", 0 )
	end

	steer.gamepad_connect()
	local second = steer.wait_for_player_in_slot( 1, 60 )
	x, y = position( second )
	steer.log( string.format( "second player spawned at %.1f %.1f", x, y ) )
	steer.wait_until_settled( second, 10, 240 )
	ComponentSetValue( EntityGetFirstComponent( second, "ControlsComponent" ), "enabled", "0" )
	local sx, sy = position( second )
	steer.log( string.format( "second player stands at %.1f %.1f", sx, sy ) )
	steer.tap( "F2" )

	-- East on the stick, a hop whenever the walker has not moved for a few frames, until the camera has
	-- lost sight of the second player and the walker has gone 60 pixels further.
	steer.gamepad_axis( pad, "leftx", 1 )
	local last_x, still, hop, lost_at = nil, 0, 0, nil
	steer.wait_until( "the camera to lose sight of the second player", 900, function()
		local px = position( first )
		if lost_at == nil and steer.player_marker( 1 ) ~= nil then
			lost_at = px
		end
		still = ( last_x ~= nil and math.abs( px - last_x ) < 0.2 ) and still + 1 or 0
		last_x = px
		if hop > 0 then
			hop = hop - 1
			if hop == 0 then
				steer.gamepad_axis( pad, "lefttrigger", 0 )
			end
		elseif still >= 6 then
			steer.gamepad_axis( pad, "lefttrigger", 1 )
			hop, still = 12, 0
		end
		return lost_at ~= nil and px >= lost_at + 60
	end )
	steer.gamepad_axis( pad, "leftx", 0 )
	steer.gamepad_axis( pad, "lefttrigger", 0 )
	x, y = position( first )
	steer.log( string.format( "first player walked to %.1f %.1f", x, y ) )
	steer.wait_until_settled( first, 10, 240 )
	local marker = check_marker( 1, second )
	local cx = SteerCamera()
	if not ( sx < cx and math.abs( marker.x - ( cx + 9 ) ) < 0.5 ) then
		error( string.format( "the arrow to the second player at x %.1f is not at the west edge %.1f", marker.x,
			cx + 9 ), 0 )
	end
	steer.log( "the arrow to the second player stands at the screen's west edge" )
	if steer.player_marker( 0 ) ~= nil then
		check_marker( 0, first )
	end
	steer.tap( "F2" )
	steer.wait( 5 )
end
