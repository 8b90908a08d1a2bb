-- The creature weapons scenario's hills: the shipped biome's crates, and in the start's chunk one armed
-- creature a little east of the player (who starts at x 210), set on the ground below it. The scenario
-- names the creature and its place in the table.
function init(x, y, w, h)
	if y ~= -512 then
		return
	end
	EntityLoadCameraBound( "data/entities/props/crate.xml", x + 400, y + 100 )
	if x ~= 0 then
		return
	end
	for _, spot in ipairs( { { "wand_hunter", 330 } } ) do
		local hit, gx, gy = Raytrace( spot[2], y + 80, spot[2], y + h )
		if hit then
			local id = EntityLoad( "data/entities/animals/" .. spot[1] .. ".xml", gx, gy )
			print( "creature placed " .. spot[1] .. " " .. id )
		end
	end
end

function spawn_small_enemies(x, y)
end

function spawn_items(x, y)
end
