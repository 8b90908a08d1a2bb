-- The relic scenario's hills: only the relic, on the ground beside the start, and its pedestal a few
-- steps east of it.
local function on_ground( file, px, y, h, lift )
	local hit, gx, gy = Raytrace( px, y + 80, px, y + h )
	if hit then
		EntityLoad( file, gx, gy - lift )
	end
end

function init(x, y, w, h)
	if x == 0 and y == -512 then
		on_ground( "data/entities/items/relic.xml", 230, y, h, 6 )
		on_ground( "data/entities/props/relic_pedestal.xml", 290, y, h, 1 )
	end
end

function spawn_small_enemies(x, y)
end

function spawn_items(x, y)
end
