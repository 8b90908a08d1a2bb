-- The first minutes, the wand: east to the homing wand by the start, which is taken with E, and the
-- card beside it; the wheel brings the wand to the hand, and it is fired at the first dummy until the
-- dummy's hit points fall. A screenshot (F2) at each step.
dofile( "data/scripts/scenario/steer.lua" )

function steer.run()
	steer.wait_for_standing_player()
	local x, y = steer.player_pos()
	local wand = steer.nearest_looking( "wand", "wand_homing.png", x, y )
	if wand == nil then
		error( "no homing wand near the start", 0 )
	end
	local wx, wy = EntityGetTransform( wand )
	local card = nil
	for _, id in ipairs( steer.with_tag( "card_action", wx, wy ) ) do
		if not steer.carried( id ) then
			card = id
			break
		end
	end
	if card == nil then
		error( "no card lying by the wand", 0 )
	end
	local cx, cy = EntityGetTransform( card )
	steer.log( string.format( "player at %.1f %.1f, wand at %.1f %.1f, card at %.1f %.1f", x, y, wx, wy, cx, cy ) )
	steer.walk_to( wx, 4, 300 )
	steer.pick_up( wand )
	-- The wand's E may have taken the card beside it too.
	if not steer.carried( card ) then
		steer.walk_to( cx, 4, 300 )
		steer.pick_up( card )
	end
	steer.log( "took the wand and the card" )
	steer.tap( "F2" )

	-- The dummy east of the player nearest it, and the wand to the hand.
	x, y = steer.player_pos()
	local dummy = nil
	for _, id in ipairs( steer.all_looking( "prop", "target_dummy.png", x, y ) ) do
		local dx = EntityGetTransform( id )
		if dx > x then
			dummy = id
			break
		end
	end
	if dummy == nil then
		error( "no dummy east of the player", 0 )
	end
	local hp = steer.health( dummy )
	local dx, dy = EntityGetTransform( dummy )
	steer.log( string.format( "dummy %d at %.1f %.1f with hp %.2f", dummy, dx, dy, hp ) )
	steer.take_in_hand( wand, "up" )
	steer.aim_at_entity( dummy, 0, -8 )
	steer.wait( 20 )
	steer.mouse_down( "left" )
	steer.wait_until( "the dummy's hit points to fall", 300, function()
		local now = steer.health( dummy )
		return now ~= nil and now < hp
	end )
	steer.mouse_up( "left" )
	steer.log( "dummy's hp fell to " .. tostring( steer.health( dummy ) ) )
	steer.tap( "F2" )
	-- The bolts on their way land (or fade) before the quit: the dummy's hit points stay as they are
	-- for a second and a half.
	local last, same = steer.health( dummy ), 0
	steer.wait_until( "the dummy's hits to end", 900, function()
		local now = steer.health( dummy )
		same = now == last and same + 1 or 0
		last = now
		return same >= 90
	end )
	steer.log( string.format( "dummy's hp at %s after the shots", tostring( last ) ) )
	steer.aim( nil )
	steer.tap( "F2" )
end
