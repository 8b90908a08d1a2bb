-- The charged door scenario's hills: nothing of the shipped hills' own (no creatures, items or props), so
-- that only the door and the shooter the run lays stand by the pond (tests/program/steer/door_watch.lua).

function init(x, y, w, h)
end

function spawn_small_enemies(x, y)
end

function spawn_items(x, y)
end
