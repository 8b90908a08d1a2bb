-- The thunderstorm scenario's hills: the shipped storm hangs over the start, so the view at the start
-- looks at the hills under it.
function init(x, y, w, h)
	if x == 0 and y == -512 then
		EntityLoad( "data/entities/misc/thunderstorm.xml", 210, -472 )
	end
end

function spawn_small_enemies(x, y)
end

function spawn_items(x, y)
end
