-- Whichever column of the start shaft's mouth a walker drops from, standing still by its rim, the first
-- thing it meets is near enough not to hurt: set down in turn over each of the well's columns (x 18 to
-- 33) at the height of the rim, it falls, and the landing must take no fall's hit points.
dofile( "data/scripts/scenario/steer.lua" )

local RIM_Y = -110
-- A loss of at least this much `hp` in one frame is a fall's (the least a fall takes is 0.1).
local BLOW = 0.05

function steer.run()
	local player = steer.wait_for_standing_player()
	for x = 18, 33 do
		EntitySetTransform( player, x + 0.5, RIM_Y )
		steer.wait_until( "the player falling from the rim at x " .. x, 60, function()
			return not steer.on_ground( player )
		end )
		local hp = steer.health( player )
		local lost = 0
		steer.wait_until( "the player landed from the rim at x " .. x, 300, function()
			local now = steer.health( player )
			if hp - now >= BLOW then
				lost = lost + hp - now
			end
			hp = now
			return steer.on_ground( player )
		end )
		steer.wait( 10 )
		local px, py = steer.player_pos()
		steer.log( string.format( "dropped at x %d, landed at %.1f %.1f, %.1f hit points lost", x, px, py, lost * 25 ) )
		if lost > 0 then
			error( string.format( "the drop from the rim at x %d cost %.1f hit points", x, lost * 25 ), 0 )
		end
	end
end
