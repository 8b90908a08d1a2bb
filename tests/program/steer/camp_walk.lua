-- The camp walk: once the crate beside the start lies still, A is held, without a hop; where the crate
-- stops the walker, or it comes within its reach, a kick (F) aimed west a little up sends the crate out
-- of the way, and A is held on until the walker is west of x 125, over the camp's rock ledge and the
-- flasks against its west post. The walk must take no more than four and a half seconds.
dofile( "data/scripts/scenario/steer.lua" )

local WALK_FRAMES = 270

function steer.run()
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
	local cx, cy = EntityGetTransform( crate )
	local still = 0
	steer.wait_until( "the crate to lie still", 600, function()
		local nx, ny = EntityGetTransform( crate )
		still = ( math.abs( nx - cx ) < 0.1 and math.abs( ny - cy ) < 0.1 ) and still + 1 or 0
		cx, cy = nx, ny
		return still >= 20
	end )
	steer.log( string.format( "player at %.1f %.1f, crate at %.1f %.1f", x, y, cx, cy ) )

	local start = GameGetFrameNum()
	steer.key_down( "A" )
	-- At the crate: within 14 pixels of its centre, or held up (off its place and still a tenth of a second).
	local start_x, last = x, x
	still = 0
	steer.wait_until( "the walker at the crate", WALK_FRAMES, function()
		local now = steer.player_pos()
		still = ( now < start_x - 3 and math.abs( now - last ) < 0.2 ) and still + 1 or 0
		last = now
		cx, cy = EntityGetTransform( crate )
		return still >= 6 or now - cx < 14
	end )
	x, y = steer.player_pos()
	steer.log( string.format( "kicking at %.1f %.1f, the crate at %.1f %.1f", x, y, cx, cy ) )
	steer.aim_at( cx - 30, cy - 15 )
	steer.wait( 2 )
	steer.tap( "F", 2 )
	steer.aim( nil )
	steer.wait_until( "the walker west of x 125", WALK_FRAMES - ( GameGetFrameNum() - start ), function()
		return steer.player_pos() < 125
	end )
	steer.key_up( "A" )
	x, y = steer.player_pos()
	steer.log( string.format( "walker at %.1f %.1f after %d frames of A", x, y, GameGetFrameNum() - start ) )
end
