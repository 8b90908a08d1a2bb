-- The keep-alive scenario's hills: in the start's chunk, the post by the water tank, three chunks east
-- of the camera.
function init(x, y, w, h)
	if x ~= 0 or y ~= -512 then
		return
	end
	EntityLoad( "data/entities/scenario/keep_alive_post.xml", 1620, -330 )
end

function spawn_small_enemies(x, y)
end

function spawn_items(x, y)
end
