-- The walk through the caverns: the player goes west to the start's shaft, flying over whatever stops
-- it on the way (the crate by the start, tilted against it as it fell, and the rise), and goes down it
-- ledge by ledge; once it has landed at the bottom it walks east through the caverns, hopping where it
-- is stopped, for sixty seconds.
dofile( "data/scripts/scenario/steer.lua" )

-- The middle of the start's shaft, and its foot: below it the player is in the caverns.
local SHAFT_X = 26
local SHAFT_FOOT_Y = 30

function steer.run()
	steer.wait_for_player()
	local sx, sy = steer.player_pos()
	steer.log( string.format( "player at %.1f %.1f", sx, sy ) )
	-- West, W held from the moment it is stopped until it has gone on 10 pixels (a short hop leaves it
	-- against the crate), until it is over the shaft, which is narrow enough to run across.
	local last_x = nil
	local still = 0
	local flying_from = nil
	steer.key_down( "A" )
	steer.wait_until( "the walk to the shaft", 1200, function()
		local px = steer.player_pos()
		if px <= SHAFT_X + 1 then
			return true
		end
		if last_x ~= nil and math.abs( px - last_x ) < 0.2 then
			still = still + 1
		else
			still = 0
		end
		last_x = px
		if flying_from == nil and still >= 3 then
			steer.key_down( "W" )
			flying_from = px
		elseif flying_from ~= nil and px < flying_from - 10 then
			steer.key_up( "W" )
			flying_from = nil
		end
		return false
	end )
	steer.key_up( "W" )
	steer.key_up( "A" )
	steer.down_the_shaft( SHAFT_FOOT_Y, 900 )
	local last_y = nil
	steer.wait_until( "the bottom of the shaft", 900, function()
		local _, py = steer.player_pos()
		local landed = last_y ~= nil and math.abs( py - last_y ) < 0.05
		last_y = py
		return landed
	end )
	local px, py = steer.player_pos()
	steer.log( string.format( "at the bottom of the shaft at %.1f %.1f", px, py ) )
	local frames = 0
	steer.walk_until( "D", "sixty seconds of walking", 3700, function()
		frames = frames + 1
		return frames >= 3600
	end )
	px, py = steer.player_pos()
	steer.log( string.format( "walked to %.1f %.1f", px, py ) )
end
