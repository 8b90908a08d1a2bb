-- West from the start into the crate on the crest: A held until the crate stops the walker, a kick (F)
-- at it aimed west a little up (again, at where it lies, while the walker is not down), and A held on, without a hop, until the walker is down the slope west
-- of x 160 (a walker left in the hill's soil, or swept along by its kick, never gets there). A picture
-- (F2) at the turn.
dofile( "data/scripts/scenario/steer.lua" )

function start_crate_west()
	local player = steer.wait_for_standing_player()
	local x, y = steer.player_pos()
	local crate = nil
	for _, id in ipairs( steer.all_looking( "prop", "crate.png", x, y ) ) do
		if EntityGetTransform( id ) < x then
			crate = id
			break
		end
	end
	if crate == nil then
		error( "no crate west of the start", 0 )
	end
	-- The crate falls onto the crest with the world: the walk starts once it lies still.
	local cx, cy = EntityGetTransform( crate )
	local still = 0
	steer.wait_until( "the crate to lie still", 600, function()
		local nx, ny = EntityGetTransform( crate )
		still = ( math.abs( nx - cx ) < 0.1 and math.abs( ny - cy ) < 0.1 ) and still + 1 or 0
		cx, cy = nx, ny
		return still >= 20
	end )
	steer.log( string.format( "player at %.1f %.1f, crate at %.1f %.1f", x, y, cx, cy ) )
	steer.key_down( "A" )
	-- Stopped: off its place and not moving for a tenth of a second.
	local start_x, last = x, x
	still = 0
	steer.wait_until( "the crate to stop the walker", 300, function()
		local now = steer.player_pos()
		still = ( now < start_x - 3 and math.abs( now - last ) < 0.2 ) and still + 1 or 0
		last = now
		return still >= 6
	end )
	x, y = steer.player_pos()
	cx, cy = EntityGetTransform( crate )
	steer.log( string.format( "stopped at %.1f %.1f by the crate at %.1f %.1f", x, y, cx, cy ) )
	if x < cx or x > cx + 20 then
		error( "the walker stopped away from the crate", 0 )
	end
	-- Where the kicking leg's swing meets the crate hangs on the world's contacts: while the walker is
	-- not down the slope two seconds after a kick, it kicks again, aimed at where the crate lies now, up
	-- to four kicks.
	local down = false
	for kick = 1, 4 do
		steer.aim_at( cx - 30, cy - 15 )
		steer.wait( 2 )
		steer.tap( "F", 2 )
		for _ = 1, 120 do
			if steer.player_pos() < 155 then
				down = true
				break
			end
			steer.wait( 1 )
		end
		if down then
			break
		end
		cx, cy = EntityGetTransform( crate )
		steer.log( string.format( "after kick %d the walker is at %.1f, the crate at %.1f %.1f", kick,
			steer.player_pos(), cx, cy ) )
	end
	if not down then
		error( "four kicks left the walker up on the crest, east of x 155", 0 )
	end
	steer.key_up( "A" )
	steer.aim( nil )
	steer.wait_until_settled( player, 5, 120 )
	x, y = steer.player_pos()
	steer.log( string.format( "west at %.1f %.1f", x, y ) )
	steer.tap( "F2" )
end

steer.run = start_crate_west
