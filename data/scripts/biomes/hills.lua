-- The hills biome's spawn functions. World generation calls init once for every new chunk of the
-- biome (x, y: the chunk's top-left corner; w, h: its size), and the functions of the wang script
-- table at the spawn pixels of the biome's map.

function init(x, y, w, h)
end

function spawn_small_enemies(x, y)
end

function spawn_items(x, y)
end
