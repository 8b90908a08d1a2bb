-- The walk west from the start: a hop over the shaft's mouth (x 14 to 38) from its east rim to past its
-- west rim, hops where it stalls, and on over the spring and the healing basin to x -110; the walk
-- fails if the walker falls into the shaft or the caverns.
dofile( "data/scripts/scenario/steer.lua" )

local SHAFT_WEST, SHAFT_EAST = 14, 38

function steer.run()
	steer.wait_for_standing_player()
	local _, start_y = steer.player_pos()
	local function on_the_surface()
		local x, y = steer.player_pos()
		if y > start_y + 60 then
			error( string.format( "the walker fell in at %.1f %.1f", x, y ), 0 )
		end
		return x, y
	end
	steer.walk_until( "A", "the shaft's east rim", 600, function()
		return on_the_surface() <= SHAFT_EAST + 6
	end )
	steer.log( string.format( "hop over the shaft from %.1f %.1f", steer.player_pos() ) )
	-- Up on the jetpack, west, until past the mouth's west rim.
	steer.key_down( "A" )
	steer.key_down( "W" )
	steer.wait_until( "the walker over the shaft's west rim", 120, function()
		return on_the_surface() <= SHAFT_WEST - 4
	end )
	steer.key_up( "W" )
	steer.walk_until( "A", "the walker at x -110", 900, function()
		return on_the_surface() <= -110
	end )
	steer.log( string.format( "west at %.1f %.1f", steer.player_pos() ) )
end
