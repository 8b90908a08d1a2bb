-- The player scenario's hills: one crate, in the sky east of the start, placed by the chunk that holds it.
function init(x, y, w, h)
	if x == 0 and y == -512 then
		EntityLoadCameraBound( "data/entities/props/crate.xml", 400, -412 )
	end
end

function spawn_small_enemies(x, y)
end

function spawn_items(x, y)
end
